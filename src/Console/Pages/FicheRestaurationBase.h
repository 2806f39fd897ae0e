#pragma once
// The restore dialog: the list of a server's backups and archives (or of its bases opened lately, or of the bases
// of its folder), from which the administrator picks a file to put in service or to consult. The dialog checks
// the choice and the name the file will be saved under, asks the confirmations and hands the choice back; the
// backups page then has the server back up or archive its base and put the chosen file in service. A search that
// stopped part way is said in red above the buttons: a truncated list must not pass for a whole one. Also the
// choice of a local archive's name and annex files. Main thread.

#include "Dialogues/FicheModaleSkin.h"
#include "Objets/Progression.h"
#include "Plateforme/TextesUtilisateur.h"
#include "ServeursAdministres/Bases/AffichageRestaurationBase.h"
#include "ServeursAdministres/Bases/GestionASExploitationArchive.h"
#include "ServeursAdministres/Bases/GestionASFichierBase.h"

#include <QString>
#include <cstdint>
#include <memory>

class QAction;
class QLabel;
class TQzButton;
class TQzEdit;
class TQzLabel;
class TQzPopupMenu;
class TQzSkinListe;
class TQzSkinPanel;

ORQ_TEXTE(FicheBvk_RestaurationBase_RS_Titre, "Liste de sauvegarde et d'archives")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_DernieresBases, "Dernières bases ouvertes")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_BasesMemeDossier, "Bases dans le même dossier que la base courante")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_Sauvegardes_S, "Sauvegardes de %s")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_Archives_S, "Archives de %s")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_SauvegardesEtArchives_S, "Sauvegardes et archives de %s")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_Annuler, "Annuler")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_Fermer, "Fermer")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_Ouvrir, "Ouvrir")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_MettreEnService, "Mettre en service")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_Consulter, "Consulter")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_CmdConsulter, "&Consulter...")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_CmdMettreEnService, "&Mettre en service...")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_CmdOuvrir, "&Ouvrir...")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_EnregistrerSous, "Enregistrer sous :")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_FichierExiste, "Ce fichier existe déjà")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_NomObligatoire,
          "Le nom de fichier sous lequel sera enregistrer-sous la base après ouverture est obligatoire")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_ConsulterArchive_S,
          "La consultation d'une archive va vous déconnecter de la base actuellement en service (sans impacter les "
          "autres utilisateurs).\r\nConfirmez-vous la consultation de l'archive du %s ?")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_ConsulterSauvegarde_S,
          "La consultation d'une sauvegarde va vous déconnecter de la base actuellement en service (sans impacter "
          "les autres utilisateurs).\r\nConfirmez-vous la consultation de la sauvegarde du %s ?")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_EnMemoire, "en mémoire")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_InformationNonDisponible,
          "Information non disponible dans cette version de base")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_SauvegardeAvant_S, "Sauvegarde faite avant la mise en service du %s")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_ArchiveAvant_S, "Archive faite avant la mise en service du %s")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_ConfirmerSuppression_S, "Etes-vous sûr de vouloir supprimer %s ?")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_LaSauvegardeAvant_S, "la sauvegarde faite avant la mise en service du %s")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_LArchiveAvant_S, "l'archive faite avant la mise en service du %s")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_Rechargement, "Rechargement des informations en cours ...")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_SuppressionImpossible_S, "Le fichier n'a pas pu être supprimé : %s")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_ListeIncomplete_S,
          "Liste incomplète : la recherche s'est arrêtée avant la fin (%s). Des fichiers plus récents peuvent manquer.")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_RechercheDernieresBases,
          "Recherche des informations sur les dernières bases ouvertes...")
ORQ_TEXTE(FicheBvk_RestaurationBase_RS_RechercheSauvegardes,
          "Recherche des informations sur les sauvegardes et archives...")
ORQ_TEXTE(UtilitairesBvk_GUIArchivageBase_RS_FichiersArchives, "Fichiers archives")
ORQ_TEXTE(UtilitairesBvk_GUIArchivageBase_RS_FichiersArchivesSecurisees, "Fichiers archives sécurisées")
ORQ_TEXTE(UtilitairesBvk_GUIArchivageBase_RS_SauvegarderArchiveSous, "Sauvegarder votre archive sous...")

// The option bits the caller gives.
inline constexpr uint32_t cOptRestauRenommer = 2;   // the save-as name may be edited
inline constexpr uint32_t cOptRestauOuvrir = 4;     // the open / put-in-service command
inline constexpr uint32_t cOptRestauConsulter = 8;  // the consult command

enum TypeActionRestaurationBase : uint8_t { ARB_Aucune = 0, ARB_Ouvrir = 2, ARB_Consulter = 3 };

// What the administrator chose.
struct TypeChoixRestaurationBase {
  QString NomFichier;  // full, on the server's machine
  QString NomEnregistrerSous;
  QString DateHeure;
  TypeGenreBaseDemandee Genre = GBD_Nul;
  TypeActionRestaurationBase Action = ARB_Aucune;
};

class TFicheRestaurationBase : public TFicheModaleSkin {
 public:
  explicit TFicheRestaurationBase(QWidget* AOwner = nullptr);
  ~TFicheRestaurationBase() override;

  // Keeps the services, builds the model and its columns and runs the search under APatience (may be none).
  void Initialiser(uint32_t AOptions, const IPtr<IGestionExploitationArchive>& AGestionExploitationArchive,
                   const IPtr<IServiceInfosFichiersServeur>& AServiceInfosFichiersServeur,
                   const IPtr<IServiceRechercheSauvegardeArchivage>& AServiceRechercheSauvegardeArchivage,
                   const IPtr<IAdminGestionArchivageSauvegarde>& AAdminGestionArchivageSauvegarde,
                   TypeModeAffichageListeRestauration AModeAffichage, TypeGenreAffichageRestaurationBase AGenre,
                   const IPtr<IProgression>& APatience);
  bool RechercheInterrompue() const;
  const TypeChoixRestaurationBase& Choix() const { return FChoix; }
  TInfosAffichageRestaurationBase* Modele() const { return FInfosAffichage.get(); }
  const QString& NomCompletBaseEnMemoire() const { return FNomCompletBaseEnMemoire; }
  TypeActionRestaurationBase ModeAction() const { return FModeAction; }

  // The handlers, reachable by the tests. Selectable rows count from 1 below the pinned one.
  void SelectionnerLigne(int32_t ALigneSelectionnee);
  void ListeArchivesSurSelection();
  // Normalises the name into the edit; false (and the hint in red) when refused.
  bool VerifierNomEnregistrerSous(const QString& ANom, bool AObligatoire);
  void EditNomFichierRenommeExit();
  void Valider(TypeActionRestaurationBase AAction);
  void BtnRestauBaseClick() { Valider(FModeAction); }
  void CmdMettreEnServiceClick() { Valider(ARB_Ouvrir); }
  void CmdConsulterArchiveClick() { Valider(ARB_Consulter); }
  // The popup menu's enabling rule by the chosen row: consult a backup or an archive of the backups' lists, or a
  // recent base; open it in the same cases when the archive-use service allows that row's kind. The menu is not
  // bound to it: the service never allows an opening here, and the commands check the row themselves on
  // validation.
  void PopupMenuListeInitBeforePopup(QObject* ASender);
  // ALigne: the data row counted from 1 below the fixed rows (0 and less: a title row).
  QString ListeArchivesSurAccederHint(int32_t ALigne, const QString& ANomCol) const;
  QString ListeArchivesSurAccederInfoFantome(int32_t ALigneSelectionnee) const;
  bool ListeArchivesSurRequeteSuppression(int32_t ALigneSelectionnee) const;
  void ListeArchivesSurSuppression();

  TQzSkinListe* ListeArchives;
  TQzSkinPanel* PanelBouton;
  TQzButton* BtnRestauBase;
  TQzButton* BtnClose;
  TQzLabel* LabelNomFichierRenomme;
  TQzEdit* EditNomFichierRenomme;
  QLabel* LabelListeIncomplete;
  TQzPopupMenu* PopupMenuListe;
  QAction* CmdConsulterArchive;
  QAction* CmdMettreEnService;

 private:
  void AppliquerOptions(uint32_t AOptions);
  void MettreAJourMenu();
  void AjouterColonnes();
  void RemplirListe();
  bool LireLigneSelectionnee(TypeAffichageRestaurationBase& ALigne) const;
  static bool EstChoisissable(const TypeAffichageRestaurationBase& ALigne);
  bool ActionAutorisee() const;
  // For a row's kind: 1 an archive, 2 a backup, 3 a recent base.
  bool ActionAutorisee(int32_t AGenreAction) const;
  void ViderChoix() { FChoix = {}; }

  IPtr<IGestionExploitationArchive> FGestionExploitationArchive;
  IPtr<IServiceInfosFichiersServeur> FServiceInfosFichiersServeur;
  IPtr<IServiceRechercheSauvegardeArchivage> FServiceRechercheSauvegardeArchivage;
  IPtr<IAdminGestionArchivageSauvegarde> FAdminGestionArchivageSauvegarde;
  std::unique_ptr<TInfosAffichageRestaurationBase> FInfosAffichage;
  uint32_t FOptions = 0;
  TypeActionRestaurationBase FModeAction = ARB_Aucune;
  bool FAvecRenommage = false;
  TypeModeAffichageListeRestauration FModeAffichage = MALR_ORQ;
  TypeGenreAffichageRestaurationBase FGenre = GARB_SauvegardesEtArchives;
  TypeGenreApplicationTalmeo FGenreApplication;
  QString FNomCompletBaseEnMemoire;
  QString FExtensionBase = QStringLiteral(".orq");
  TypeChoixRestaurationBase FChoix;
};

// Shows the dialog over a progress indicator and answers the choice (its full name; empty when none).
QString ChoisirFichierRestauration(const IPtr<IGestionExploitationArchive>& AGestionExploitationArchive,
                                   const IPtr<IServiceInfosFichiersServeur>& AServiceInfosFichiersServeur,
                                   const IPtr<IServiceRechercheSauvegardeArchivage>& AServiceRechercheSauvegardeArchivage,
                                   const IPtr<IAdminGestionArchivageSauvegarde>& AAdminGestionArchivageSauvegarde,
                                   uint32_t AOptions, TypeModeAffichageListeRestauration AModeAffichage,
                                   TypeGenreAffichageRestaurationBase AGenre, TypeChoixRestaurationBase& AChoix);

// The backups page's flow: the dialog, the name the file is put in service under, the stop confirmation and the
// server's change of base. True when a file was put in service; every other window but AFenetreAGarder (the main
// window when none is given) is then closed.
bool RestaurerSauvegardeOuArchive(const IPtr<IGestionExploitationArchive>& AGestionExploitationArchive,
                                  const IPtr<IServiceInfosFichiersServeur>& AServiceInfosFichiersServeur,
                                  const IPtr<IServiceRechercheSauvegardeArchivage>& AServiceRechercheSauvegardeArchivage,
                                  const IPtr<IAdminGestionArchivageSauvegarde>& AAdminGestionArchivageSauvegarde,
                                  const IPtr<IASUtilFichier>& AUtilFichier, uint32_t AOptionsDemandees,
                                  TypeModeAffichageListeRestauration AModeAffichage,
                                  QWidget* AFenetreAGarder = nullptr);

// Where to save an archive of the base, and which annex files it carries: Base.orq proposes Base(orq).archs
// (Base(orq).zip when AZip), in the base's folder. The name is chosen with AChoix, the chooser of the machine that
// writes the archive (a remote server's own disk); without one, with this machine's save dialog. False when
// cancelled.
bool DemanderNomArchiveLocale(bool AZip, const QString& ANomBase, TypeProduitTalmeo AProduit, QString& ANomFichier,
                              TypeFichiersAnnexesArchives& AFichiersAnnexes,
                              const IPtr<IGUIChoixFichier>& AChoix = nullptr);
// The annex files proposed for a product, and those every archive of it carries besides the ticked ones.
TypeFichiersAnnexesArchives FichiersAnnexesProposesArchiveLocale(TypeProduitTalmeo AProduit);
TypeFichiersAnnexesArchives FichiersAnnexesAjoutesArchiveLocale(TypeProduitTalmeo AProduit);
// "Base.orq" -> "Base(orq)" + AExtension.
QString NomArchiveLocaleProposee(const QString& ANomBase, const QString& AExtension);

// The list of a server's backups and archives as the backups page shows it, registered at start-up.
IPtr<IInterface> CreerAfficheurListeSauvegardesArchives();
