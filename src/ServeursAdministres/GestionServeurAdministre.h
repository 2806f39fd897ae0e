#pragma once
// The administrable entities of the console's main window: each administered server (and the page of the remote
// server list). An entity owns what the window needs to show it (caption, hint, images, its displays, a lock
// flag, a refresh service, its auxiliary objects by class). The administered server adds the application
// information of both sides, the last error, the state record and the texts the window shows. Main thread only.
//
// ServeursAdministres comes before the user interface and the shell: what it needs of them (the console's lock,
// the update client, the tab strip) is declared here or beside, and they register it later.

#include "Application/Fichiers/DossierSpecial.h"
#include "Application/InformationApplication.h"
#include "Application/ServiceTalmeoActualisation.h"
#include "Objets/DictionnaireObjetParClasse.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Serialisation/Services/InvocateurMultiple.h"
#include "ServeursAdministres/MisesAJour/ClientSvcMaj.h"
#include "ServeursAdministres/Sessions/I_GestionSessionsUtilisateurs.h"
#include "ServeursAdministres/I_GestionTraitementDiffere.h"
#include "ServeursAdministres/Sessions/I_NotifieurChangementSession.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class TCollectionAffichage;
class IControleCollectionAffichage;
class TEntiteAdministrable;
class TGestionServeurAdministre;

// The action group of a server's product command.
inline constexpr int GroupeActionProduit = 42;

ORQ_TEXTE(GestionServeurAdministre_RS_ServiceWindowsAssocie_S, "Service système associé : %s")
ORQ_TEXTE(GestionServeurAdministre_RS_Eteint, "Éteint")
ORQ_TEXTE(GestionServeurAdministre_RS_Inaccessible, "Inaccessible")
ORQ_TEXTE(GestionServeurAdministre_RS_EnService, "En service")
ORQ_TEXTE(GestionServeurAdministre_RS_Arrete, "Arrêté")
ORQ_TEXTE(GestionServeurAdministre_RS_NeRepondPas, "Ne répond pas")
ORQ_TEXTE(GestionServeurAdministre_RS_ServeurInaccessible, "Le serveur est inaccessible.")
ORQ_TEXTE(GestionServeurAdministre_RS_VerifierServeur,
          "Veuillez vérifier :\r\nque le serveur est démarré,\r\nque le serveur est administrable à distance,\r\n"
          "que votre adresse IP est autorisée sur le serveur,\r\nque cet applicatif est compatible avec le serveur,\r\n"
          "les paramètres de connexion\r\nVoir la dernière erreur")
ORQ_TEXTE(GestionServeurAdministre_RS_Incompatible_SS,
          "%s ne peut pas administrer à distance %s.\r\nLes deux applications sont incompatibles.")
ORQ_TEXTE(GestionServeurAdministre_RS_PaysDifferents_SS,
          "Les deux applications ne sont pas du même pays de distribution (%s - %s).")
ORQ_TEXTE(GestionServeurAdministre_RS_ServeurIncompatible, "Serveur incompatible")

inline const char* const ImageDiodeVerte = "DiodeVerte";
inline const char* const ImageDiodeRouge = "DiodeRouge";

// The kinds of entity (GetGenre).
enum : uint8_t { geListeServeursDistants = 1, geServeurDistant = 2, geServeurLocal = 3 };
// The kinds of connection problem (GetGenreProbleme).
enum : uint8_t { gpAucun = 0, gpInaccessible = 1, gpProduit = 2 };

// The 7-byte state of a server: connected, Windows service (0 not local, 1 not installed, 2 installed), product
// state, problem kind, the three base-state bytes (all three true: in service).
using TypeEtatServeur = std::array<uint8_t, 7>;

// The options of a version caption as callers give them: member n is bit n.
inline TypeOptionsLibelleVersion OptionsLibelleVersionOctet(uint8_t AOctet) {
  TypeOptionsLibelleVersion options;
  for (TypeOptionLibelleVersion o : {olvSansNom, olvAvecGenre, olvReserve2, olvReserve3, olvAvecPlateforme})
    if (AOctet & (1u << o)) options.Inclure(o);
  return options;
}

// The country names of the messages: "France", "Italie"…
QString NomPaysDistributionAffiche(TypePaysDistribution pays);

// Declared after the server class, whose pointer its methods take (an invocable interface describes its
// parameters' classes).
struct IAbonneGestionServeurAdministre;

ORQ_INTERFACE_INVOCABLE(IAbonneDemandeActionSurEntiteAdministrable, IInterface,
                        "{4EC6FE18-D41B-4DBF-94D1-AF75F947C34B}",
                        (void, BasculerVers, (const QString&, AIdentifiantUnique)),
                        (void, Actualiser, (const QString&, AIdentifiantUnique)))

ORQ_INTERFACE_INVOCABLE(IAbonneAvantDestructionEntiteAdministrable, IInterface,
                        "{9EDBD116-A5E1-4C79-B1D4-8F0428DDCD0F}", (void, AvantDestruction))

// The console's interface lock, served by the shell.
struct IVerrouillageAdministrationAuthentification : IInterface {
  ORQ_INTERFACE(IVerrouillageAdministrationAuthentification, IInterface, "{93865882-AA0F-4021-8D62-758556098E53}")
  // Nothing when already in that state; otherwise as ForcerVerrouille.
  virtual void SetVerrouille(bool AVerrouille) = 0;
  // Updates the lock's display and tells its listeners (every server follows through SetVerrouille).
  virtual void ForcerVerrouille(bool AVerrouille) = 0;
  virtual bool Deverrouiller(TEntiteAdministrable* AEntite, bool AOption) = 0;
  virtual void ActiverSurveillanceActivite(bool AActiver) = 0;
};

// The same lock, for one server: a server locks itself when its connection is made (its user logs in again) and
// unlocks when it is lost (it shows as out of reach). Only that server changes; the lock's listeners are told.
struct IVerrouillageAdminAS : IInterface {
  ORQ_INTERFACE(IVerrouillageAdminAS, IInterface, "{B3D1402D-C9BE-4E7F-8A4A-C35CD952F8C2}")
  virtual void DefinirVerrouillageServeur(TGestionServeurAdministre* AServeur, bool AVerrou) = 0;
};

class TEntiteAdministrable : public TObjetInterfacable {
  ORQ_CLASSE(TEntiteAdministrable, TObjetInterfacable)

 public:
  TEntiteAdministrable(const IPtr<IVerrouillageAdministrationAuthentification>& AVerrouillage,
                       const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere, const QString& ANomImage,
                       const QString& ANomImageGrande);
  ~TEntiteAdministrable() override;

  // Made with Creer or CreerUnique: the displays are made after construction.
  void AfterConstruction() override;

  virtual TCollectionAffichage* CreerCollectionAffichage() = 0;
  virtual void SetVerrouille(bool AVerrouille) { FVerrouille = AVerrouille; }
  virtual uint8_t GetGenre() = 0;
  virtual QString GetInfoBulle();
  virtual QString GetLibelle();
  virtual bool CanalActif() { return false; }
  virtual bool EstAccessible() = 0;
  virtual void DemanderActualisation() { ForcerActualisation(true, 0, 0); }
  virtual QString GetMessageInaccessible() = 0;
  virtual bool Deverrouiller() = 0;
  virtual bool AfficherVerrou() { return EstAccessible(); }
  // The special folders of what the entity stands for; none for an entity that is no server.
  virtual IPtr<IDossierSpecial> DossierSpecial() { return nullptr; }

  void EnregistrerAssistant(TClass AClasse, TObject* AObjet, bool AActualisable, bool APrioritaire, bool ATenirObjet);
  template <class T>
  T* Assistant() const {
    return FAssistants.Get<T>(true);
  }
  void AjouterActualisable(const IPtr<IActualisable>& AObjet, bool APrioritaire);
  void EnleverActualisable(const IPtr<IActualisable>& AObjet, bool APrioritaire);
  void SetActualisationActive(bool AActive);
  // Queues a forced refresh in the main-loop list of the deferred treatments.
  void ForcerActualisation(bool ATout, int64_t AEcheance, int64_t ADelai);
  bool AEteAffiche() const { return FControleAffichage != nullptr; }

  // Shows the display of that identifier when the collection has no current display yet and the entity can be
  // reached: the first display that can be shown instead when that one cannot; nothing for an identifier that no
  // display has. A locked entity only makes it the collection's current display; otherwise the tab strip shows it.
  void SelectionnerAffichage(const QString& AIdentifiant);

  // The multicasts of the subscribers (Serialisation/Services/InvocateurMultiple.h).
  IPtr<IInvocateurMultipleInterface> GetAbonnesDemandeAction() const { return FAbonnesDemandeAction; }
  IPtr<IInvocateurMultipleInterface> GetAbonnesAvantDestruction() const { return FAbonnesAvantDestruction; }
  void AbonnerAvantDestruction(const IPtr<IAbonneAvantDestructionEntiteAdministrable>& AAbonne);
  void DesabonnerAvantDestruction(const IPtr<IAbonneAvantDestructionEntiteAdministrable>& AAbonne);
  void AbonnerDemandeAction(const IPtr<IAbonneDemandeActionSurEntiteAdministrable>& AAbonne);
  void DesabonnerDemandeAction(const IPtr<IAbonneDemandeActionSurEntiteAdministrable>& AAbonne);
  // Asks the action subscribers (the main window) to switch to the entity of that identifier.
  void DemanderBasculerVers(const QString& AIdentifiantUnique);

  const QString& Nom() const { return FNom; }
  const QString& Descriptif() const { return FDescriptif; }
  const QString& IdentifiantUnique() const { return FIdentifiantUnique; }
  void SetIdentifiantUnique(const QString& AIdentifiant) { FIdentifiantUnique = AIdentifiant; }
  bool EstLocal() const { return FEstLocal; }
  bool Verrouille() const { return FVerrouille; }
  const QString& NomImage() const { return FNomImage; }
  const QString& NomImageGrande() const { return FNomImageGrande; }
  IPtr<IInformationApplication> InformationApplication() const { return FInformationApplication; }
  TServiceTalmeoActualisation* ServiceActualisation() const { return FServiceActualisation.get(); }
  TCollectionAffichage* CollectionAffichage() const { return FCollectionAffichage.get(); }
  IControleCollectionAffichage* ControleAffichage() const { return FControleAffichage; }
  void SetControleAffichage(IControleCollectionAffichage* AControle) { FControleAffichage = AControle; }
  IPtr<IGestionTraitementDiffere> GestionTraitementDiffere() const { return FGestionTraitementDiffere; }
  IPtr<IVerrouillageAdministrationAuthentification> Verrouillage() const { return FVerrouillage; }

 protected:
  QString FNom;
  QString FDescriptif;
  QString FIdentifiantUnique;
  bool FEstLocal = false;
  bool FVerrouille = true;
  IPtr<IInformationApplication> FInformationApplication;

 private:
  IPtr<IGestionTraitementDiffere> FGestionTraitementDiffere;
  IPtr<IVerrouillageAdministrationAuthentification> FVerrouillage;
  QString FNomImage;
  QString FNomImageGrande;
  TDictionnaireObjetParClasse FAssistants{true};
  IPtr<TServiceTalmeoActualisation> FServiceActualisation;
  std::unique_ptr<TCollectionAffichage> FCollectionAffichage;
  IControleCollectionAffichage* FControleAffichage = nullptr;
  IPtr<IInvocateurMultipleInterface> FAbonnesDemandeAction;
  IPtr<IInvocateurMultipleInterface> FAbonnesAvantDestruction;
};

// Keeps the tabs of an entity's pages in step with its displays: while the entity is shown, each refresh asks its
// displays again for their access and activity and, when anything changed, has the tab strip rebuild its tabs.
// Made with every server, as one of its auxiliary objects, refreshed by the server's refresh service.
class TGestionActualisationMoteurAffichage : public TObjetInterfacable, public IActualisable {
  ORQ_INTERFACES(TGestionActualisationMoteurAffichage, TObjetInterfacable, IActualisable)

 public:
  explicit TGestionActualisationMoteurAffichage(TEntiteAdministrable* AEntite);
  void Actualiser() override;

 private:
  TEntiteAdministrable* FEntite;
};

class TGestionServeurAdministre : public TEntiteAdministrable {
  ORQ_CLASSE(TGestionServeurAdministre, TEntiteAdministrable)

 public:
  // AGenreApplication: the kind of application the server is until it tells its own information.
  TGestionServeurAdministre(const IPtr<IVerrouillageAdministrationAuthentification>& AVerrouillage,
                            const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                            const IPtr<IInformationApplication>& AInformationApplicationConsole,
                            bool ADemanderCreationSuperAdministrateur, const QString& ANomImage,
                            const QString& ANomImageGrande, TypeGenreApplicationTalmeo AGenreApplication);
  // The sessions are closed and emptied.
  ~TGestionServeurAdministre() override;

  // After the displays: the product's session kinds, then the product's own action.
  void AfterConstruction() override;
  // Registers the product's session instanciators and fillers in GestionSessions.
  virtual void InitialiserGestionSessions() {}
  // The product's own command (action group 42): its state follows the server's each time the server's commands are
  // brought up to date, and its trigger runs ExecuterActionProduit.
  QAction* ActionProduit() const { return FActionProduit.get(); }
  virtual void MettreAJourActionProduit() = 0;
  virtual void ExecuterActionProduit() = 0;

  // The three base-state bytes.
  virtual void GetEtatBase(bool& AEtat1, bool& AEtat2, bool& AEtat3) = 0;
  virtual uint8_t GetGenreProbleme() = 0;
  virtual bool ArretServiceWindowsAutorise() { return false; }
  virtual uint8_t GetEtatProduit() = 0;
  virtual QString GetTexteProbleme() = 0;
  virtual QString GetTexteProblemeLocal() = 0;
  virtual TypeEtatServeur GetEtat() = 0;
  virtual void GetLibelleEtat(QString& AImage, QString& ALibelle);

  QString GetMessageInaccessible() override;
  bool EstInaccessible() { return GetEtat()[0] == 0; }
  void MettreAJourLibelles(const QString& ANom, const QString& ADescriptif);
  // Tells the subscribers that the texts naming the server changed (its address is one of them).
  void SignalerModificationLibelles();
  // The server announced itself again: its texts as its declaration gives them (no label notice), then its
  // subscribers are told of the announcement.
  void AffecterLibellesSignales(const QString& ANom, const QString& ADescriptif) {
    FNom = ANom;
    FDescriptif = ADescriptif;
  }
  void SignalerAnnonce();
  void SetVerrouille(bool AVerrouille) override;
  // The console locks this server: told while the console's user session on it is still current, so that the
  // log-out still runs in it; the session closes right after.
  virtual void SurVerrouillage() {}

  // The multicast of the IAbonneGestionServeurAdministre subscribers.
  IPtr<IInvocateurMultipleInterface> GetAbonnes() const { return FAbonnes; }
  void Abonner(const IPtr<IAbonneGestionServeurAdministre>& AAbonne);
  void Desabonner(const IPtr<IAbonneGestionServeurAdministre>& AAbonne);
  // Connected, but no byte has come back from the server for longer than its calls may wait in silence: the
  // server is taken for not answering until its bytes come again. Never for a server that is not followed.
  virtual bool NeRepondPas() { return false; }

  // The server application's information; InformationApplicationServeur keeps the one made at construction.
  virtual void AffecterInformationApplication(const IPtr<IInformationApplication>& AInformation);
  IPtr<IInformationApplication> InformationApplicationConsole() const { return FInformationApplicationConsole; }
  IPtr<IInformationApplication> InformationApplicationServeur() const { return FInformationApplicationServeur; }
  QString GetMessageIncompatibilite(const IPtr<IInformationApplication>& AInformationServeur);

  const QString& DerniereErreur() const { return FDerniereErreur; }
  void SetDerniereErreur(const QString& AErreur) { FDerniereErreur = AErreur; }
  const TypeVersion& Version() const { return FVersion; }
  TypePaysDistribution PaysDistribution() const { return FPaysDistribution; }
  bool DemanderCreationSuperAdministrateur() const { return FDemanderCreationSuperAdministrateur; }
  const TypeEtatServeur& DernierEtat() const { return FDernierEtat; }
  // The sessions of the console's users on this server, and their two notifiers.
  IPtr<IGestionSessionsUtilisateurs> GestionSessions() const { return FGestionSessions; }
  IPtr<INotifieurChangementSession> NotifieurChangementSession() const { return FNotifieurChangementSession; }
  IPtr<INotifieurEventImpactantSession> NotifieurEventImpactantSession() const {
    return FNotifieurEventImpactantSession;
  }

 protected:
  // An action of the server's menus, named, with its action group.
  static std::unique_ptr<QAction> NouvelleAction(const QString& ANom, int AGroupe);
  void NotifierChangementEtat();
  // Stores the state and notifies when anything but the problem kind changed.
  void MemoriserEtat(const TypeEtatServeur& AEtat);
  // Stores the state without notifying (the caller notifies once).
  void RemplacerDernierEtat(const TypeEtatServeur& AEtat) { FDernierEtat = AEtat; }

  QString FDerniereErreur;

 private:
  IPtr<IAbonneGestionServeurAdministre> Diffuseur() const;

  IPtr<IInformationApplication> FInformationApplicationConsole;
  IPtr<IInformationApplication> FInformationApplicationServeur;
  std::unique_ptr<QAction> FActionProduit;
  TypeVersion FVersion;
  TypePaysDistribution FPaysDistribution;
  bool FDemanderCreationSuperAdministrateur;
  TypeEtatServeur FDernierEtat{};
  IPtr<IInvocateurMultipleInterface> FAbonnes;
  IPtr<INotifieurChangementSession> FNotifieurChangementSession;
  IPtr<INotifieurEventImpactantSession> FNotifieurEventImpactantSession;
  IPtr<IGestionSessionsUtilisateurs> FGestionSessions;
};

ORQ_INTERFACE_INVOCABLE(IAbonneGestionServeurAdministre, IInterface, "{65E0277A-6D48-46FE-B342-B70512BFBB2E}",
                        (void, SurSignalement, (TGestionServeurAdministre*, AGestion)),
                        (void, SurChangementEtat, (TGestionServeurAdministre*, AGestion)),
                        (void, SurModificationLibelles, (TGestionServeurAdministre*, AGestion)))
