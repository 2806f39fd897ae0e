#pragma once
// The content of the dialog "Export automatisé de l'emploi du temps vers un socle ENT": the school's ENT chosen in
// a combo, whether it has the right to receive the data, the automatic trigger and its conditions, the
// destination of each establishment; saved on the server, or saved with one run asked at once. Every read and
// write goes through the settings interface. A manual mode (a one-off export with a data choice in place of the
// conditions) exists beside the automatic one that the console opens.
//
// A save the server refuses is told to the user with the server's reason, and the dialog stays open: nothing
// says the export was started or the settings kept when they were not.

#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Exports/CleCryptageExport.h"
#include "Exports/ExportOrqVersENT.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <functional>

class QLabel;
class TFrameExportParPartenaire;
class TFrameNewParametresAuto;
class TQzButton;
class TQzCheckBox;
class TQzComboBox;
class TQzFlatBoutonImage;
class TQzLabel;
class TQzSkinPanel;
class QGroupBox;

ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_Annuler, "&Annuler")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_Exporter, "&Exporter")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_ExporterImmediatement, "&Exporter immédiatement")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_Enregistrer, "&Enregistrer")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_EnregistrerParametres, "&Enregistrer les paramèters d'export")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_ExportAutomatique, "Export automatique")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_UniquementSi, "Uniquement si")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_SocleENT, "Socle ENT")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_ChoixSocleENT, "Choix du socle ENT :")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_ChoixDonneesExport, "Choix des données à exporter")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_EmploiDuTempsModifie, "... l'emploi du temps a été modifié")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_AbsencesSaisies, "... des absences ont été saisies")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_GAEVModifies, "... les groupes à effectif variable ont été modifiés")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_ElevesChange, "... des élèves ont changé de classe et/ou de groupe")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_ParametresIncomplets, "Paramètres d'export incomplets")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_RemplirNumeroEtablissement,
          "Vous devez préalablement remplir le numéro de votre établissement")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_TitreAutomatique, "Export automatisé de l'emploi du temps vers un socle ENT")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_TitreManuel, "Export de l'emploi du temps vers un socle ENT")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_ExplicationAutomatique,
          "L'automatisation de l'export permet de générer un fichier XML, exploitable par le socle ENT défini "
          "ci-dessous et selon les options choisies.")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_ExplicationManuel,
          "Cet export permet de générer un fichier XML, exploitable par le socle ENT défini ci-dessous et selon les "
          "options choisies.")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_ChiffrementORQ,
          "Les données générées par ORQ sont chiffrées afin d'en garantir la sécurité.")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_ChiffrementMERLUNE,
          "Les données générées par MERLUNE sont chiffrées afin d'en garantir la sécurité.")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_ActiverAutomatisation, "Activer l'automatisation de l'export vers un ENT")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_ServiceIndisponible, "Ce service est momentanément indisponible.")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_ReessayezUlterieurement, "Réessayez ultérieurement.")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_ExportImpossible, "Export impossible")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_PasDeDroitsORQ,
          "Cet ENT n'a pas acquis de droits pour récupérer les données générées par ORQ.")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_PasDeDroitsMERLUNE,
          "Cet ENT n'a pas acquis de droits pour récupérer les données générées par MERLUNE.")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_DeclenchementEffectue,
          "Déclenchement manuel de l'export automatique effectué.")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_ParametresNonEnregistres, "Paramètres d'export non enregistrés")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_ImmediatSansAutomatisation,
          "« Exporter immédiatement » demande que l'automatisation de l'export soit activée.")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_EnregistreSansDestination_S,
          "Paramètres d'export enregistrés, l'automatisation restant désactivée. Destination à revoir avant de "
          "l'activer : %s.")
ORQ_TEXTE(FrameBvk_ExportOrqVersENT_RS_ServeurRefuseEnregistrement,
          "Le serveur n'a pas enregistré les paramètres d'export.")

enum class TypeErreurConfiguration : uint8_t { tec_Ok, tec_ErreurRNE };

struct TypeRetourConfiguration {
  TypeErreurConfiguration RetourErreur = TypeErreurConfiguration::tec_Ok;
  QString Titre;
  QString Explication;
};

class TFrameExportOrqVersENT : public TQzSkinFrame {
 public:
  // Whether the Internet can be reached, asked when the maker's web service did not answer; replaced by tests.
  using TAccesInternet = std::function<bool()>;
  static TAccesInternet& AccesInternet();

  explicit TFrameExportOrqVersENT(QWidget* AOwner = nullptr);
  ~TFrameExportOrqVersENT() override;

  void Initialiser(TypeRetourConfiguration& ARetour, const IPtr<IExportOrqVersENT_Bvk>& AExport, bool AAutomatique);
  // The settings written on the server; false, with the reason in AErreur, when a write failed.
  bool Enregistrer(QString& AErreur);
  bool AutomatisationActive() const;
  void MettreAJourEtats(bool AActif);
  void MettreAJourBoutons();

  const QString& Titre() const { return FTitre; }
  const QString& Socle() const { return FSocle; }
  int32_t Resultat() const { return FResultat; }
  bool ErreurSocle() const { return FErreurSocle; }
  const TypeDeclencheurTacheAuto& Declencheur() const { return FDeclencheur; }
  const TypeFiltresImportExport& Filtres() const { return FFiltres; }
  const TypeTabInfosPartenaireENT& Partenaires() const { return FPartenaires; }
  TFrameNewParametresAuto* FrameAuto() const { return FFrameAuto; }
  TFrameExportParPartenaire* FramePartenaire() const { return FFramePartenaire; }

  // The handlers of the controls.
  void ComboBoxSocleENTChange();
  void CheckBoxOrqClick();
  void BtnExporterClick();
  void BtnAnnulerClick();
  void BtnExporterImmediatementClick();
  void BtnChoixDonneesExportClick();

  TQzSkinPanel* PanelBtn;
  TQzButton* BtnAnnuler;
  TQzButton* BtnExporter;
  TQzButton* BtnExporterImmediatement;
  // Why "Valider" is greyed, in words beside the buttons.
  TQzLabel* LabelRaisonValider;
  TQzSkinPanel* PanelAvertissement;
  TQzLabel* LabelExplication;
  QGroupBox* GroupBoxAutomatique;
  TQzSkinPanel* PanelConditionsExportAuto;
  TQzLabel* LabelSi;
  TQzCheckBox* CheckBoxAbsences;
  TQzCheckBox* CheckBoxOrq;
  TQzCheckBox* CheckBoxGAEV;
  TQzCheckBox* CheckBoxRessources;
  TQzSkinPanel* PanelAutomatique;
  QGroupBox* GBEtablissements;
  TQzSkinPanel* PanelENT;
  QLabel* Image1;
  TQzLabel* LabelChoixSocleENT;
  TQzLabel* LabelPasLesDroits;
  TQzComboBox* ComboBoxSocleENT;
  TQzSkinPanel* PanelChoixDonneesManuel;
  TQzLabel* LblChoixDonneesExport;
  TQzFlatBoutonImage* BtnChoixDonneesExport;

 private:
  void AppliquerMode();
  void ChargerValeurs(bool AAvecSocles);
  void RemplirSocles();
  void RafraichirSocle();
  void AjusterTaille();
  bool SurActivation(bool ACoche);
  void CollecterParametres();
  // Saves; a refusal is shown with the server's reason. True when everything was kept.
  bool EnregistrerEtSignaler();
  // The confirmation of sending data to an address, asked by both buttons that send; true when none is needed.
  bool EnvoiConfirme();

  QString FSocle;
  bool FAutomatique = true;
  bool FDansFiche = false;
  IPtr<IExportOrqVersENT_Bvk> FExport;
  TFrameNewParametresAuto* FFrameAuto;
  TFrameExportParPartenaire* FFramePartenaire;
  TypeDeclencheurTacheAuto FDeclencheur;
  TypeFiltresImportExport FFiltres;
  TypeInformationsSocleENT FInfosSocle;
  TypeTabInfosPartenaireENT FPartenaires;
  int32_t FHauteurEtablissements = 0;
  bool FErreurSocle = false;
  QString FTitre;
  int32_t FResultat = 8;
  bool FInitialise = false;
};
