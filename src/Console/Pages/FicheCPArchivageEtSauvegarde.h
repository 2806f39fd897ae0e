#pragma once
// A server's automatic backups and daily archives: how often, where, at what time, how many archives are kept and
// which external files they carry. Every change goes to the server at once through its backup manager, and the
// settings are then shown again from the manager's copy, so what is shown is always what the server holds.
// Without a loaded base only an explanation is shown: the settings are stored with the base.

#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Saisies/ToucheValidation.h"
#include "ServeursAdministres/Bases/GestionASArchivageEtSauvegarde.h"
#include "ServeursAdministres/MoteurAffichageAS.h"
#include "ServeursAdministres/Bases/ServicesASFichierBase.h"

class QLabel;
class QPushButton;
class TGestionServeurAdministre;
class TQzCheckBox;
class TQzComboBox;
class TQzEdit;
class TQzCustomGroupBox;
using TQzGroupBox = TQzCustomGroupBox;
class TQzPanelTitre;
struct IGUIChoixRepertoire;

ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_Titre, "Paramètres de sauvegarde et d'archivage")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_Sauvegarde, "Sauvegarde automatique")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_Archivage, "Archivage de la base")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_Frequence, "Fréquence des sauvegardes :")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_RepertoireDestination, "Répertoire de destination :")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_RepertoireInaccessible, "Répertoire de destination non accessible")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_Reinitialiser, "Réinitialiser")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_HeureArchivage, "Archivage chaque jour à :")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_NbArchives, "Nombre d'archives conservées :")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_Archiver, "Archiver les :")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_Photos, "Photos")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_CourriersEnvoyes, "Courriers envoyés")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_DocumentsJoints, "Documents joints")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_ReinitialiserParametres, "Réinitialiser les paramètres")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_VoirSauvegardes, "Voir les sauvegardes et archives")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_ActiverSauvegarde, "Activer la sauvegarde automatique")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_ActiverArchivage, "Activer l'archivage de la base")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_PasDeBase,
          "L'accès aux paramètres de sauvegarde et d'archivage n'est possible que si une base est chargée.")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_PasDeBaseExplication,
          "En effet, ces paramètres sont enregistrés avec ceux de la base.")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_UneSauvegarde, "(soit 1 sauvegarde)")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_NSauvegardes_D, "(soit %d sauvegardes)")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_RechercherDossier, "Rechercher un dossier")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_ValeurInvalide, "Valeur invalide : vous devez saisir une valeur comprise entre")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_Et, "et")
ORQ_TEXTE(FicheCPArchivageEtSauvegarde_RS_LectureSeuleSAV,
          "Les paramètres de sauvegarde et d'archivage de cette base client en contexte SAV ont été modifiés en "
          "mémoire (répertoire) et ne sont pas modifiables. Les valeurs initiales du client seront restaurées dans le "
          "fichier à chaque enregistrement. Aucune sauvegarde et archivage ne seront réalisés dans ce contexte (voir "
          "Options dynamiques pour cas particulier)")

// A panel that shows a value and opens its in-place input when clicked or entered.
class TPanelSaisieSauvegarde : public TQzPanelEdit {
 public:
  explicit TPanelSaisieSauvegarde(QWidget* AOwner);
  std::function<void()> SurClic;
  std::function<void()> SurEntree;

 protected:
  void mouseReleaseEvent(QMouseEvent* AEvenement) override;
  void focusInEvent(QFocusEvent* AEvenement) override;
  void keyPressEvent(QKeyEvent* AEvenement) override;
};

// After an input of AControle closed by Tab or Shift+Tab, the keyboard goes on to the next or the previous stop of
// its window; closed otherwise, it stays.
void DonnerFocusApresSaisie(QWidget* AControle, TypeToucheDeValidation ATouche);

class TFicheCPArchivageEtSauvegarde : public TQzCustomFrame {
 public:
  explicit TFicheCPArchivageEtSauvegarde(QWidget* AOwner);
  // Ends any in-place input still running.
  ~TFicheCPArchivageEtSauvegarde() override;

  // Keeps the manager and shows its settings.
  void Lier(const IPtr<IAdminGestionArchivageSauvegarde>& AGestion);
  // "Documents joints" is offered only when the kinds hold them.
  void AffecterFichiersAnnexes(TypeFichiersAnnexesArchives AFichiers);
  TypeFichiersAnnexesArchives FichiersAnnexes() const { return FFichiersAnnexes; }
  void SetChoixRepertoire(const IPtr<IGUIChoixRepertoire>& AChoix) { FChoixRepertoire = AChoix; }
  // Every control from the manager's copy.
  void AfficherParametres();
  void Actualiser() { AfficherParametres(); }

  // The handlers, reachable by the tests.
  void ComboBoxFrequenceChange();
  void BtnParcourirClick(int32_t ATag);
  void FBoutonReinitSauvegardeClick();
  void FBoutonReinitaliserArchiveClick();
  void BtnDefautClick();
  void PanelHoraireArchivageClick();
  void PanelNbArchivesConserveesClick();
  void CBPhotosClick();
  void CBLettreEnvoyeeClick();
  void CBDocumentsJointsClick();
  void CBActiverDesactiverSauvegardeClick();
  void CBActiverDesactiverArchivageClick();
  // The number typed for the archives kept: sent when a whole number from 1 to 100, else refused with a message.
  // ATouche: how the input ended, for the focus.
  void AppliquerNbArchives(const QString& ATexte, TypeToucheDeValidation ATouche);
  // The archive time chosen; the next archive is today at that time, or tomorrow when it is already past (AMaintenant).
  void AppliquerHeureArchivage(TDateTime AHeure, const QString& ATexte, TypeToucheDeValidation ATouche,
                               TDateTime AMaintenant);

  // The switches of this console.
  bool FAvecActivation = false;
  bool FAvecParcourir = true;
  bool FModifiable = true;
  bool FAvecReinitTout = true;

  TQzPanelTitre* PanelTitre;
  QWidget* PanelSauvegardeEtArchivage;
  QLabel* LabelPasDeBase;
  TQzGroupBox* PanelSauvegarde;
  QLabel* LabelRepertoireDestinationSauv;
  TQzEdit* EditRepertoireSauvegarde;
  QPushButton* BtnParcourir;
  QPushButton* FBoutonReinitSauvegarde;
  QLabel* LabelFrequenceSauvegarde;
  TQzComboBox* ComboBoxFrequenceSauvegardes;
  QLabel* LabelFreq;
  TQzGroupBox* PanelArchivage;
  QLabel* LabelHeureArchivage;
  TPanelSaisieSauvegarde* PanelHoraireArchivage;
  QLabel* LabelNbArchivesConservees;
  TPanelSaisieSauvegarde* PanelNbArchivesConservees;
  QLabel* LabelRepertoireDestinationArch;
  TQzEdit* EditRepertoireArchivage;
  QPushButton* BtnParcourirBis;
  QPushButton* FBoutonReinitaliserArchive;
  QLabel* LabelArchiver;
  TQzCheckBox* CBPhotos;
  TQzCheckBox* CBLettreEnvoyee;
  TQzCheckBox* CBDocumentsJoints;
  QPushButton* BtnDefaut;
  QPushButton* BtnRestaurerBase;
  TQzCheckBox* CBActiverDesactiverSauvegarde;
  TQzCheckBox* CBActiverDesactiverArchivage;
  QWidget* PanelAvertissement;
  QLabel* LabelParametresLectureSeule;

 protected:
  IAdminGestionArchivageSauvegarde* Gestion() const { return FGestion.get(); }

 private:
  void Construire();
  void Disposer();
  void Connecter();
  void AfficherSauvegarde(const TypeParametresSauvegarde& ASauvegarde);
  void AfficherArchivage(const TypeParametresArchivage& AArchivage);
  void AfficherRepertoire(bool AAccessible, QLabel* ALabel, QPushButton* ABoutonReinit);
  void EnvoyerSauvegarde(const std::function<void(TypeParametresSauvegarde&)>& AChangement);
  void EnvoyerArchivage(const std::function<void(TypeParametresArchivage&)>& AChangement);
  void FocusApresSaisie(QWidget* AControle, TypeToucheDeValidation ATouche);

  IPtr<IAdminGestionArchivageSauvegarde> FGestion;
  IPtr<IGUIChoixRepertoire> FChoixRepertoire;
  TypeFichiersAnnexesArchives FFichiersAnnexes;
};

// The page of a server's tab "SAUVEGARDEETARCHIVAGE": the frame over the server's backup manager, its folders
// chosen on the server's machine (this one's for a local server), kept fresh by the server's refresh service.
class TFrameGestionArchivageSauvegardeAS : public TFicheCPArchivageEtSauvegarde {
 public:
  // Raises when the server has no backup manager.
  TFrameGestionArchivageSauvegardeAS(QWidget* AOwner, TGestionServeurAdministre* AServeur,
                                     TypeFichiersAnnexesArchives AFichiersAnnexes);
  ~TFrameGestionArchivageSauvegardeAS() override;

  // Opens the list of the server's backups and archives.
  void BtnRestaurerBaseClick();

 private:
  TGestionServeurAdministre* FServeur;
  IPtr<IActualisable> FActualisableGestion;
  IPtr<IActualisable> FActualisable;
};

class TInstanciateurFrameGestionArchivageEtSauvegarde : public TInstanciateurFrameAS {
 public:
  TInstanciateurFrameGestionArchivageEtSauvegarde(TGestionServeurAdministre* AServeur,
                                                  TypeFichiersAnnexesArchives AFichiersAnnexes);
  QWidget* CreerFrame(QWidget* AOwner) override;

 private:
  TGestionServeurAdministre* FServeur;
  TypeFichiersAnnexesArchives FFichiersAnnexes;
};

// The list of a server's backups and archives, found in the extension dictionary. AProduit: 0 for the timetable
// product, 5 for the primary-school edition of the grades product, 4 otherwise.
struct IAfficheurListeSauvegardesArchives : IInterface {
  ORQ_INTERFACE(IAfficheurListeSauvegardesArchives, IInterface, "{6C0B2E7A-51D4-4F7B-9A43-2E8D0C6F1B95}")
  virtual void AfficherListeSauvegardesArchives(TGestionServeurAdministre* AServeur,
                                                const IPtr<IAdminGestionArchivageSauvegarde>& AGestion,
                                                QWidget* AOwner, int32_t AGenre, int32_t AProduit) = 0;
};

// The page maker of the tab "SAUVEGARDEETARCHIVAGE".
// The external-file kinds that the server's backups tab offers.
TypeFichiersAnnexesArchives FichiersAnnexesPageSauvegardes(TGestionServeurAdministre* AServeur);
QWidget* CreerPageSauvegardeEtArchivage(QWidget* AOwner, TGestionServeurAdministre* AServeur);
