#pragma once
// The administration of the machine settings the servers need (TFrameConfigAdminWindows), in three tabs: the URL
// prefix reservations of the HTTP server, its certificate bindings, and the maker's system services. Everything it
// shows is read again from the machine after each change (F5 too); it keeps nothing between two openings.
// Without administrator rights every list stays readable and nothing can be changed.
//
// Its messages during Initialiser wait until the hosting form runs its event loop, then are shown one by one in
// the order they came.

#include "Application/Attente.h"
#include "Application/Systeme/ParamConfigAdminWindows.h"
#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/InfoColonneClientGraphique.h"
#include "Listes/TableAffListe.h"
#include "Reseau/Systeme/AdminConfigHttp.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "Reseau/Systeme/ServiceControlManager.h"

#include <QList>
#include <QPair>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class TQzCheckBox;
class TQzCustomGroupBox;
class TQzEditEntier;
class TQzPageControl;
class TQzSkinListe;
class TFrameConfigAdminWindows;
struct ICertificat;

ORQ_TEXTE(FrameConfigAdminWindows_RS_OngletReservations, "Préfixes d'URL réservés")
ORQ_TEXTE(FrameConfigAdminWindows_RS_OngletLiaisons, "Liaisons avec les certificats")
ORQ_TEXTE(FrameConfigAdminWindows_RS_OngletServices, "Services système")
ORQ_TEXTE(FrameConfigAdminWindows_RS_ExplicationLiaisons,
          "Il faut associer un certificat à un port TCP pour activer HTTPS sur ce port. Les certificats doivent être "
          "dans le magasin de certificats Personnel de l'ordinateur local (et non de l'utilisateur courant pour être "
          "visibles des services système) et doivent avoir pour rôle de garantir l'identité d'un ordinateur distant.")
ORQ_TEXTE(FrameConfigAdminWindows_RS_AttentionAutresProgrammes,
          "Attention ! Les modifications effectuées ici affectent d'autres programmes sur cet ordinateur.")
ORQ_TEXTE(FrameConfigAdminWindows_RS_GroupeImport,
          "Import de certificats dans le magasin de certificats Personnel de l'ordinateur local")
ORQ_TEXTE(FrameConfigAdminWindows_RS_LabelImport,
          "Cet assistant vous permet d'importer des certificats depuis des fichiers.")
ORQ_TEXTE(FrameConfigAdminWindows_RS_LancerAssistant, "Lancer l'assistant...")
ORQ_TEXTE(FrameConfigAdminWindows_RS_GroupeCreation,
          "Création de liaisons depuis un certificat dans le magasin de certificats Personnel de l'ordinateur local")
ORQ_TEXTE(FrameConfigAdminWindows_RS_PortTcp, "Port TCP :")
ORQ_TEXTE(FrameConfigAdminWindows_RS_TypeLiaison, "Type de liaison :")
ORQ_TEXTE(FrameConfigAdminWindows_RS_LiaisonHote, "Créer une liaison pour l'hôte :")
ORQ_TEXTE(FrameConfigAdminWindows_RS_DefautIpV4, "Créer une liaison par défaut pour IP v4")
ORQ_TEXTE(FrameConfigAdminWindows_RS_DefautIpV6, "Créer une liaison par défaut pour IP v6")
ORQ_TEXTE(FrameConfigAdminWindows_RS_CreerLesLiaisons, "Créer les liaisons ...")
ORQ_TEXTE(FrameConfigAdminWindows_RS_CreerLaLiaison, "Créer la liaison ...")
ORQ_TEXTE(FrameConfigAdminWindows_RS_TitreListeServices, "Liste des services système Talmeo :")
ORQ_TEXTE(FrameConfigAdminWindows_RS_AucunService,
          "Aucun service système des serveurs n'est installé sur ce poste : la page d'un serveur l'installe "
          "(« Installer le service système du serveur »).")
ORQ_TEXTE(FrameConfigAdminWindows_RS_ProprietesService, "  Propriétés du service sélectionné  ")
ORQ_TEXTE(FrameConfigAdminWindows_RS_Actualiser, "Actualiser")
ORQ_TEXTE(FrameConfigAdminWindows_RS_ActualiserHint, "Actualiser la liste des services")
ORQ_TEXTE(FrameConfigAdminWindows_RS_Description, "Description :")
ORQ_TEXTE(FrameConfigAdminWindows_RS_Executable, "Exécutable :")
ORQ_TEXTE(FrameConfigAdminWindows_RS_Fermer, "Fermer")
ORQ_TEXTE(FrameConfigAdminWindows_RS_ServicesSelectionnes_D, "%d services sélectionnés")
ORQ_TEXTE(FrameConfigAdminWindows_RS_ExplicationReservations,
          "Il faut réserver un préfixe d'URL pour le serveur HTTP : cela définit les droits d'utiliser certaines URL "
          "pour des utilisateurs, des groupes d'utilisateurs ou des services.")
ORQ_TEXTE(FrameConfigAdminWindows_RS_FiltreReservations_S,
          "Les préfixes d'URL sur fond vert sont ceux dont le chemin commence par \"%s\".")
ORQ_TEXTE(FrameConfigAdminWindows_RS_ReserverNouveau, "Réserver un nouveau préfixe d'URL")
ORQ_TEXTE(FrameConfigAdminWindows_RS_AucunProtocoleIp,
          "Aucun des deux protocoles IP V4 et IP V6 n'est activé sur ce poste")
ORQ_TEXTE(FrameConfigAdminWindows_RS_AdministrateurReservations,
          "Il faut être administrateur du système pour modifier les réservations d'URL.")
ORQ_TEXTE(FrameConfigAdminWindows_RS_ConfirmerSuppressionReservation_S,
          "Confirmez-vous la suppression de la réservation du préfixe d'URL %s ?")
ORQ_TEXTE(FrameConfigAdminWindows_RS_ReservationSupprimee_S, "La réservation du préfixe d'URL %s a été supprimée.")
ORQ_TEXTE(FrameConfigAdminWindows_RS_ConfirmerSuppressionLiaison_S,
          "Confirmez-vous la suppression de cette liaison avec le certificat %s ?")
ORQ_TEXTE(FrameConfigAdminWindows_RS_LiaisonSupprimee_S, "La liaison avec le certificat %s a été supprimée.")
ORQ_TEXTE(FrameConfigAdminWindows_RS_CertificatIntrouvable_SS,
          "Certificat %0:s introuvable dans le magasin de certificats %1:s de l'ordinateur local")
ORQ_TEXTE(FrameConfigAdminWindows_RS_TitreImport, "Import de certificats")
ORQ_TEXTE(FrameConfigAdminWindows_RS_FermerMalgreTout, "Souhaitez-vous malgré tout fermer cette fenêtre ?")
ORQ_TEXTE(FrameConfigAdminWindows_RS_Ecouter, "Écouter")
ORQ_TEXTE(FrameConfigAdminWindows_RS_Deleguer, "Déléguer")

enum TypeColReservation : uint8_t { crPrefixeUrl, crSddl };
enum TypeColLiaison : uint8_t { crHote, crPortTcp, crCertificat };
enum TypeColService : uint8_t { crTitre, crVersion, crEtat, crModeDeDemarrage };

// One row of a list of the form: the index of its element in the frame's array.
struct TypeLigneConfigAdminWindows {
  int32_t Indice = 0;
  uint32_t Rang = 0;
  bool Visible = true;
};
ORQ_RECORD(TypeLigneConfigAdminWindows, ORQ_CHAMP(Indice), ORQ_CHAMP(Rang), ORQ_CHAMP(Visible))

class TTableConfigAdminWindows : public TXiTableAffListe<TypeLigneConfigAdminWindows> {
  ORQ_CLASSE(TTableConfigAdminWindows, TXiTableAffListe<TypeLigneConfigAdminWindows>)

 public:
  TTableConfigAdminWindows();
  void Remplir(qsizetype ANombre);
  // The index of the element of a grid row; -1 for none.
  int32_t IndiceLigne(int32_t ALigne);
  bool PasseFiltre(const void*) override { return true; }
  int32_t ComparerType(const TypeLigneConfigAdminWindows& A1, const TypeLigneConfigAdminWindows& A2) override {
    return A1.Indice < A2.Indice ? -1 : (A1.Indice > A2.Indice ? 1 : 0);
  }
};

class TInfoColonneReservation : public TQzInfoColonneClientGraphique {
  ORQ_CLASSE(TInfoColonneReservation, TQzInfoColonneClientGraphique)

 public:
  TInfoColonneReservation(TFrameConfigAdminWindows* AFrame, TypeColReservation AValeur)
      : FFrame(AFrame), FValeur(AValeur) {}
  void CreateCol(TQzSkinListe* AListe);
  bool GetInfosCell(uint32_t AArticle, TListOrqDrawState& AEtats, TypeInfosCell& AInfos) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuer) override;

 private:
  TFrameConfigAdminWindows* FFrame;
  TypeColReservation FValeur;
};

class TInfoColonneLiaison : public TQzInfoColonneClientGraphique {
  ORQ_CLASSE(TInfoColonneLiaison, TQzInfoColonneClientGraphique)

 public:
  TInfoColonneLiaison(TFrameConfigAdminWindows* AFrame, TypeColLiaison AValeur) : FFrame(AFrame), FValeur(AValeur) {}
  void CreateCol(TQzSkinListe* AListe);
  bool GetInfosCell(uint32_t AArticle, TListOrqDrawState& AEtats, TypeInfosCell& AInfos) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuer) override;

 private:
  TFrameConfigAdminWindows* FFrame;
  TypeColLiaison FValeur;
};

class TInfoColonneService : public TQzInfoColonneClientGraphique {
  ORQ_CLASSE(TInfoColonneService, TQzInfoColonneClientGraphique)

 public:
  TInfoColonneService(TFrameConfigAdminWindows* AFrame, TypeColService AValeur) : FFrame(AFrame), FValeur(AValeur) {}
  void CreateCol(TQzSkinListe* AListe);
  bool GetInfosCell(uint32_t AArticle, TListOrqDrawState& AEtats, TypeInfosCell& AInfos) override;

 private:
  TFrameConfigAdminWindows* FFrame;
  TypeColService FValeur;
};

// The machine's certificate dialogs as the bindings tab uses them; tests put others in their place.
struct TypeDialoguesCertificatsConfigAdmin {
  std::function<IPtr<ICertificat>(QWidget*)> Choisir;  // in the machine's "MY" store; null when cancelled
  std::function<void(ICertificat*, QWidget*)> Afficher;
  std::function<void(QWidget*)> Importer;  // into the machine's "MY" store
};

class TFrameConfigAdminWindows : public TQzSkinFrame {
 public:
  // Raises FrameConfigAdminWindows_RS_AucunProtocoleIp on a machine with neither IP v4 nor IP v6.
  explicit TFrameConfigAdminWindows(QWidget* AOwner, bool AAdministrateur);
  ~TFrameConfigAdminWindows() override;

  // Applies the record (its changes are made now); true when at least one tab is to be shown.
  bool Initialiser(const TypeParamConfigAdminWindows& AParametres, const IPtr<ISessionsClientsHttp>& ASessions,
                   const IPtr<IAttente>& AAttente);
  // Whether one of the record's changes failed in Initialiser.
  bool EchecInitialisation() const { return FEchecInitialisation; }

  void ActualiserTout();
  void ActualiserServices();

  // The hosting form's key-up and close-query events: F5 refreshes; a close is asked about when the record's HTTPS
  // prefix has no valid binding (false keeps the window open, on the bindings tab with that port).
  void SurToucheRelachee(int AKey);
  bool SurFermetureDemandee();
  // Asks the hosting form to close.
  std::function<void()> SurFermer;

  // The commands, as the controls run them.
  void CreerReservation(const QString& APrefixe);
  void EditerSddlReservation(int32_t AIndice);
  void SupprimerReservation(int32_t AIndice);
  void CreerLiaisons();
  void AfficherCertificatLiaison(int32_t AIndice);
  void SupprimerLiaison(int32_t AIndice);
  void ImporterCertificats();
  void SurChangementTypesLiaisons();
  void SurSelectionServices();
  void ExecuterActionServices(uint8_t AAction);
  void MettreAJourActionsServices();

  bool Administrateur() const { return FAdministrateur; }
  TAdminConfigHttp& Admin() { return *FAdmin; }
  const TypeParamConfigAdminWindows& Parametres() const { return FParametres; }
  const QList<TypeReservationUrl>& Reservations() const { return FReservations; }
  const QStringList& DroitsReservations() const { return FDroitsReservations; }
  const QList<TypeLiaisonCertificat>& Liaisons() const { return FLiaisons; }
  const QList<TypeInfosServiceNT>& Services() const { return FServices; }
  QList<TypeInfosServiceNT> ServicesSelectionnes() const;
  // The messages waiting for the event loop.
  const QList<QPair<QString, TypeGenreMessageSimple>>& MessagesEnAttente() const { return FMessagesEnAttente; }

  TypeDialoguesCertificatsConfigAdmin DialoguesCertificats;

  TQzPageControl* Onglets;
  QWidget* OngletReservations;
  QWidget* OngletLiaisons;
  QWidget* OngletServices;
  QLabel* LabelExplicationReservations;
  TQzSkinListe* ListeReservations;
  QLabel* LabelExplicationLiaisons;
  TQzCustomGroupBox* GroupBoxImport;
  QLabel* LabelImportCertificats;
  QPushButton* BtnAssistantImportCertificats;
  TQzCustomGroupBox* GroupBoxCreation;
  TQzEditEntier* EdPortTcp;
  TQzCheckBox* cbHote;
  QLineEdit* edHote;
  TQzCheckBox* cbDefautIpV4;
  TQzCheckBox* cbDefautIpV6;
  QPushButton* BtnCreerLiaisons;
  TQzSkinListe* ListeLiaisons;
  QLabel* LabelTitreListeServices;
  // Shown when no service is installed: the empty list says so.
  QLabel* LabelAucunService;
  QPushButton* QzbsSkinButtonRefresh;
  TQzSkinListe* ListeServices;
  TQzCustomGroupBox* QzSkinGroupBoxInfoService;
  QLabel* LabelContenuDescription;
  QLineEdit* EditExecutable;
  QPushButton* BtnFermer;
  QAction* ActionLancerService;
  QAction* ActionArreterService;
  QAction* ActionSupprimerService;

  TTableConfigAdminWindows* TableReservations() const { return FTableReservations.get(); }
  TTableConfigAdminWindows* TableLiaisons() const { return FTableLiaisons.get(); }
  TTableConfigAdminWindows* TableServices() const { return FTableServices.get(); }

 private:
  void ConstruireOngletReservations();
  void ConstruireOngletLiaisons();
  void ConstruireOngletServices();
  void AppliquerDroits();
  void InitialiserCorps();
  void ReserverUrlInitiale();
  void AfficherOngletsHttp(bool AVisibles);
  // The current tab is always one the bar shows: a hidden current tab shows its page under another tab's title.
  void ChoisirOngletVisible();
  void SelectionnerLigne(TQzSkinListe* AListe, TTableConfigAdminWindows* ATable, int32_t AIndice);
  void PosterMessage(const QString& ATexte, TypeGenreMessageSimple AGenre);
  void AfficherMessagesEnAttente();
  // Changes the machine, then lists everything again, whether the change went through or not.
  void ModifierPuisActualiser(const std::function<void()>& AModification);
  // Runs a command; its exception's text is shown (information).
  void ExecuterCommande(const std::function<void()>& ACommande);

  TypeParamConfigAdminWindows FParametres;
  IPtr<ISessionsClientsHttp> FSessions;
  IPtr<IAttente> FAttente;
  bool FAdministrateur;
  std::unique_ptr<TAdminConfigHttp> FAdmin;
  QList<TypeReservationUrl> FReservations;
  QStringList FDroitsReservations;
  QList<TypeLiaisonCertificat> FLiaisons;
  QList<TypeInfosServiceNT> FServices;
  QList<QPair<QString, TypeGenreMessageSimple>> FMessagesEnAttente;
  bool FAffichageMessagesDemande = false;
  bool FEchecInitialisation = false;
  std::unique_ptr<TTableConfigAdminWindows> FTableReservations;
  std::unique_ptr<TTableConfigAdminWindows> FTableLiaisons;
  std::unique_ptr<TTableConfigAdminWindows> FTableServices;
};
