#pragma once
// The console's manager of a data server's database file, which lives on the server's machine: create an empty
// base, open one (Shift held forces its conversion), close, save, save under another name, copy it onto this
// machine, make and restore archives, decipher a secured backup, open a sample base, and the list of the last
// bases opened. Every operation is a remote call; the file names are chosen with the server's choosers (the
// server's disk for a remote server). The errors of the server are shown here, as plain text, and never reach
// the caller, but for a missing service. One of the server's auxiliary objects: registered under its class,
// refreshed first, owned by the server. Main thread.

#include "Application/Fichiers/GUISystemeFichiers.h"
#include "Application/ServiceTalmeoActualisation.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Echanges/ValeursParDefaut.h"
#include "Serialisation/Objets/AfficheurTrace.h"
#include "Serialisation/Services/InvocateurMultiple.h"
#include "ServeursAdministres/GestionServeurAdministre.h"
#include "ServeursAdministres/Bases/I_GestionOuvertureBasesExemples.h"
#include "ServeursAdministres/I_ServeurProduitAdministre.h"
#include "ServeursAdministres/Bases/ServicesASFichierBase.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>

class TGestionServeurAdministreSignale;

ORQ_TEXTE(GestionASFichierBase_RS_OuvertureImpossible, "Ouverture impossible")
ORQ_TEXTE(GestionASFichierBase_RS_ErreursLectureBase, "ERREURS LECTURE BASE")
ORQ_TEXTE(GestionASFichierBase_RS_FichierReseau,
          "Il est fortement déconseillé de mettre en service un fichier positionné sur un lecteur réseau.")
ORQ_TEXTE(GestionASFichierBase_RS_ConfirmerFichierReseau, "Confirmez-vous malgré tout l'utilisation de ce fichier ?")
ORQ_TEXTE(GestionASFichierBase_RS_EnregistrerSous, "Enregistrer sous")
ORQ_TEXTE(GestionASFichierBase_RS_CreerUneBase, "Créer une base")
ORQ_TEXTE(GestionASFichierBase_RS_Bases, "Bases")
ORQ_TEXTE(GestionASFichierBase_RS_ChoixArchiveARecuperer, "Choix d'une archive à récupérer")
ORQ_TEXTE(GestionASFichierBase_RS_FichiersArchives, "Fichiers archives")
ORQ_TEXTE(GestionASFichierBase_RS_Archives, "Archives")
ORQ_TEXTE(GestionASFichierBase_RS_Sauvegardes, "Sauvegardes")
ORQ_TEXTE(GestionASFichierBase_RS_DechiffrerSauvegarde, "Déchiffrer une sauvegarde ou une archive sécurisée")
ORQ_TEXTE(GestionASFichierBase_RS_PasUneArchiveSecurisee, "Ce fichier n'est pas une archive sécurisée")
ORQ_TEXTE(GestionASFichierBase_RS_CopieBaseExemple, "Personnalisez la base exemple en travaillant sur une copie")
ORQ_TEXTE(GestionASFichierBase_RS_CopieTropGrande_D,
          "La copie de la base (%d octets) dépasse la taille permise ; elle n'a pas été enregistrée.")
ORQ_TEXTE(GestionASFichierBase_RS_EcritureCopieImpossible_S, "Impossible d'enregistrer la copie de la base : %s")
ORQ_TEXTE(GestionASFichierBase_RS_CopieVide,
          "Le serveur n'a envoyé aucune donnée pour la copie de la base : aucun fichier n'a été enregistré. "
          "Vérifiez qu'une base est ouverte sur le serveur, puis recommencez.")
ORQ_TEXTE(GestionASFichierBase_RS_CopieEnregistree_S, "La copie de la base a été enregistrée sur ce poste : %s")

// What the product says of its database files (implemented by the product's server).
struct IFournisseurInfosFichier : IInterface {
  ORQ_INTERFACE(IFournisseurInfosFichier, IInterface, "{E0F1058F-DB38-4F24-83DA-899441CD4A65}")
  // With its point: ".orq".
  virtual QString GetExtensionBase() = 0;
  virtual TypeDefinitionsFiltre GetFiltresBases(bool AFlag) = 0;
  virtual TypeFichiersAnnexesArchives GetFichiersAnnexesProposes() = 0;
  // Added to every local archive.
  virtual TypeFichiersAnnexesArchives GetFichiersAnnexesObligatoires() = 0;
};

// The save dialog of a name on the server (or on this machine).
struct IASUtilFichier : IInterface {
  ORQ_INTERFACE(IASUtilFichier, IInterface, "{E0B16BBC-7C6C-421E-9A82-15A1E2E53F8A}")
  virtual bool ChoisirNomEnregistrerSous(bool AForcerLocal, const QString& ANomInitial, const QString& ATitre,
                                         QString& ANom) = 0;
};

// The dialogs of the database screens that the manager opens, registered by the console's base screens.
struct IDialoguesFichierBaseAS : IInterface {
  ORQ_INTERFACE(IDialoguesFichierBaseAS, IInterface, "{5C0E7A3B-91D4-4F26-8B7E-2A6D0C4F1E93}")
  // The grid dialog of a new base; true when confirmed, with the edited parameters.
  virtual bool EditerParametresNouvelleBase(TypeParametresGrilleNouvelleBase& AParametres) = 0;
  // The choice of the annex files of an archive the server makes, then of its name with AChoix, the server's file
  // chooser (its own disk's for a remote server); false when cancelled.
  virtual bool ChoisirArchiveLocale(bool ACompactee, const QString& ANomBase, TypeProduitTalmeo AProduit,
                                    const IPtr<IGUIChoixFichier>& AChoix, QString& ANomArchive,
                                    TypeFichiersAnnexesArchives& AFichiersAnnexes) = 0;
};

// Whether Shift is held down right now (the keyboard, or a test).
struct IEtatClavierAS : IInterface {
  ORQ_INTERFACE(IEtatClavierAS, IInterface, "{8E2B6F14-3A7C-4D95-B0E1-C47D29A35F68}")
  virtual bool ToucheMajEnfoncee() = 0;
};

enum TypeEvenementBasesOuvertes : uint8_t { evt_ChangementOrdre, evt_ChangementNbBases };
using TEvenementBasesOuvertes = TPtrMethode<void(TypeEvenementBasesOuvertes)>;

// The largest base a copy brings onto this machine: the frame cap of the protocol (its setting
// "TailleMaxMessage") unless a smaller one is set.
class TReglagesCopieBase {
 public:
  static int64_t TailleMax() {
    const int64_t fixee = Valeur().load();
    return fixee > 0 ? fixee : TReglagesProtocole::TailleMaxMessage();
  }
  // A value below 1 restores the frame cap.
  static void DefinirTailleMax(int64_t ATaille) { Valeur().store(ATaille > 0 ? ATaille : 0); }

 private:
  static std::atomic<int64_t>& Valeur() {
    static std::atomic<int64_t> valeur{0};
    return valeur;
  }
};

// True for a UNC path: two backslashes, then a server name.
bool EstCheminUNC(const QString& AChemin);
// The folder of a path of the server's system (backslashes), with its final backslash; empty without one.
QString RepertoireCheminServeur(const QString& AChemin);
// The base name proposed for a restored archive: base1.arch.zip, base1.sauv.zip or base1.archs gives
// base1_Archive followed by the base's extension.
QString NomBaseRecupereeProposee(const QString& AArchive, const QString& AExtensionBase);

class TGestionASFichierBase : public TObjetInterfacable,
                              public IGestionOuvertureFichierBaseExemple,
                              public IASUtilFichier,
                              public IAbonneGestionServeurAdministre,
                              public IGestionDernieresBasesOuvertes,
                              public IActualisable,
                              public IGestionASFichierBase {
  ORQ_INTERFACES(TGestionASFichierBase, TObjetInterfacable, IGestionOuvertureFichierBaseExemple, IASUtilFichier,
                 IAbonneGestionServeurAdministre, IGestionDernieresBasesOuvertes, IActualisable, IGestionASFichierBase)

 public:
  // Made with Creer: it then registers itself among the server's auxiliary objects and follows its state.
  TGestionASFichierBase(TGestionServeurAdministreSignale* AServeur, const IPtr<IFournisseurInfosFichier>& AFournisseur);
  void AfterConstruction() override;

  // Reads the loaded base and the recent list when the server offers the service; clears the base otherwise.
  void Actualiser() override;

  void SurSignalement(TGestionServeurAdministre* AGestion) override;
  void SurChangementEtat(TGestionServeurAdministre* AGestion) override;
  void SurModificationLibelles(TGestionServeurAdministre*) override {}

  // The recent bases.
  int32_t GetMaxBasesVisibles() override { return FMaxBasesOuvertesVisibles; }
  void SetMaxBasesVisibles(int32_t AMax) override;
  int32_t GetMaxBasesMemorisees() override { return FMaxBasesOuvertesMemorisees; }
  int32_t NombreBases() override { return static_cast<int32_t>(FDernieresBasesOuvertes.size()); }
  // Empty outside 0..NombreBases - 1.
  QString GetNomBase(int32_t ARang) const;
  QString NomFichierBase(int32_t AIndex) override { return GetNomBase(AIndex); }
  IInvocateurMultiple<TEvenementBasesOuvertes>* GetInvocateurEvenements() const { return FInvocateurBasesOuvertes.get(); }

  // The commands of the server's banner. A missing service reaches the caller but in FabriquerArchiveLocale.
  bool ChargerBase(const QString& AFichier, const QString& ANomEnregistrerSous, bool AContexteBaseExemple);
  bool OuvrirFichierBase(const QString& AFichier, bool AContexteBaseExemple);
  void OuvrirBase();
  void CreerBase();
  void FermerBase();
  void EnregistrerBase();
  void EnregistrerBaseSous();
  void CreerCopieDeLaBase();
  void FabriquerArchiveLocale(bool ACompactee);
  bool RecupererBaseCompactee(const QString& AFichier);
  bool RecupererBaseChiffree();
  void DechiffrerSeulement() override;
  bool DecompacterEtOuvrirArchive(const QString& AArchive, const QString& ANomBase, bool AContexteBaseExemple);
  bool ChoisirNomEnregistrement(bool AForcerLocal, QString& ANom, const QString& AExtension,
                                const QString& ARepertoireInitial, const QString& ATitre, TOpenOptions AOptions);

  void OuvrirBaseExemple(const TypeBaseExemple& ABase) override;
  bool ChoisirNomEnregistrerSous(bool AForcerLocal, const QString& ANomInitial, const QString& ATitre,
                                 QString& ANom) override;

  // The banner's commands.
  QString CheminBase() override { return FInfosBaseChargee.NomFichier; }
  bool BaseModifiee() override { return FInfosBaseChargee.SessionModifiee; }
  void Ouvrir() override { OuvrirBase(); }
  void Nouvelle() override { CreerBase(); }
  bool ServiceNonPropose() override;
  void Fermer() override { FermerBase(); }
  void OuvrirChemin(const QString& AChemin) override { OuvrirFichierBase(AChemin, false); }
  void Enregistrer() override { EnregistrerBase(); }
  void EnregistrerSous() override { EnregistrerBaseSous(); }
  void CreerUneCopie() override { CreerCopieDeLaBase(); }
  void FabriquerArchive(bool ACompressee) override { FabriquerArchiveLocale(ACompressee); }
  void RecupererArchive(bool ACompressee) override {
    if (ACompressee)
      RecupererBaseCompactee(QString());
    else
      RecupererBaseChiffree();
  }

  const TypeInfosBaseChargee& InfosBaseChargee() const { return FInfosBaseChargee; }
  // The trace window of the loads; none: the one registered in the extension dictionary, if any.
  void SetAfficheurTrace(const IPtr<IAfficheurTrace>& AAfficheur) { FAfficheurTrace = AAfficheur; }
  // Shift's state; none: the keyboard's.
  void SetEtatClavier(const IPtr<IEtatClavierAS>& AEtat) { FEtatClavier = AEtat; }

  // The options of the choosers, as their values say them.
  static TOpenOptions OptionsDepuisValeur(uint32_t AValeur);

 private:
  // An error of the server under its own title, any other by its message; plain text.
  void AfficherErreur(const Exception& AErreur) const;
  // Actualiser, then a forced refresh of the server.
  void ActualiserApresOperation();
  bool ChoisirFichierBase(QString& AFichier);
  bool ConfirmerFichierReseau(const QString& AFichier) const;
  bool RecupererArchiveChoisie(const QString& AFichier, bool ACompactee);
  // Whether the file exists where the server sees it: this machine for a local server, the server's otherwise.
  bool FichierExisteSurServeur(const QString& AFichier);
  bool ToucheMajEnfoncee() const;
  void ViderInfosBaseChargee() { FInfosBaseChargee = {}; }

  TGestionServeurAdministreSignale* FServeur;
  IPtr<IFournisseurInfosFichier> FFournisseur;
  IPtr<IAfficheurTrace> FAfficheurTrace;
  IPtr<IEtatClavierAS> FEtatClavier;
  TypeInfosBaseChargee FInfosBaseChargee;
  IPtr<IInvocateurMultiple<TEvenementBasesOuvertes>> FInvocateurBasesOuvertes;
  int32_t FMaxBasesOuvertesMemorisees = 0;
  int32_t FMaxBasesOuvertesVisibles = 0;
  QStringList FDernieresBasesOuvertes;
};
