#pragma once
// The automated copy of the timetable base for the grades product Merlune: the trigger, four conditions under
// "Si", and the destination, either the hosting number of a hosted base or a folder of the server's machine. Each
// destination is an options frame of one row (the principal establishment, under the key 2147483647); the one of
// the unchosen destination is inactive and neither checked nor saved. Nothing is written before "&Valider".
//
// Saving writes the destination first and the trigger only once the destination was kept, so that no active
// automation is left without a destination; a refused write is shown with the server's reason and the dialog
// stays open. A click on a condition changes its own member of the filters only.

#include "Application/Fichiers/GUISystemeFichiers.h"
#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Exports/ExportOrqVersENT.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QList>
#include <QMap>
#include <QString>
#include <functional>

class QWidget;
class TFrameNewParametresAuto;
class TQzButton;
class TQzCheckBox;
class TQzEdit;
class TQzLabel;
class TQzRadioButton;
class TQzSkinPanel;
class TVerificationSaisieDifferee;

ORQ_TEXTE(Frame_ExportMerlune_RS_Explication,
          "L'automatisation du transfert permet de générer une copie de la base ORQ exploitable par MERLUNE.")
ORQ_TEXTE(Frame_ExportMerlune_RS_Annuler, "&Annuler")
ORQ_TEXTE(Frame_ExportMerlune_RS_Valider, "&Valider")
ORQ_TEXTE(Frame_ExportMerlune_RS_EnregistrerDans, "Enregistrer dans ...")
ORQ_TEXTE(Frame_ExportMerlune_RS_Heberge, "Je suis hébergé, je renseigne mon n° hébergement")
ORQ_TEXTE(Frame_ExportMerlune_RS_PasHeberge, "Je ne suis pas hébergé, je désigne un répertoire")
ORQ_TEXTE(Frame_ExportMerlune_RS_Si, "Si")
ORQ_TEXTE(Frame_ExportMerlune_RS_EmploiDuTempsModifie, "... l'emploi du temps a été modifié")
ORQ_TEXTE(Frame_ExportMerlune_RS_AbsencesSaisies, "... des absences ont été saisies")
ORQ_TEXTE(Frame_ExportMerlune_RS_GAEVModifies, "... les groupes à effectif variable ont été modifiés")
ORQ_TEXTE(Frame_ExportMerlune_RS_ElevesChange, "... des élèves ont changé de classe et/ou de groupe")
ORQ_TEXTE(Frame_ExportMerlune_RS_ActiverEnregistrement, "Activer l'enregistrement automatique pour MERLUNE")
ORQ_TEXTE(Frame_ExportMerlune_RS_NoHebergement, "N° hébergement :")
ORQ_TEXTE(Frame_ExportMerlune_RS_Parcourir, "Parcourir")
ORQ_TEXTE(Frame_ExportMerlune_RS_HebergementObligatoire, "N° d'hébergement obligatoire pour activer l'export")
ORQ_TEXTE(Frame_ExportMerlune_RS_RepertoireObligatoire, "Choix du répertoire obligatoire pour activer l'export")
ORQ_TEXTE(Frame_ExportMerlune_RS_ConditionObligatoire,
          "Cochez au moins une des conditions « Si ... » pour activer l'export.")
ORQ_TEXTE(Frame_ExportMerlune_RS_Titre, "Transfert automatisé vers Merlune")
ORQ_TEXTE(Frame_ExportMerlune_RS_ChoisirRepertoireServeur,
          "Choisissez avec « Parcourir » un répertoire que le serveur atteint et où il peut écrire.")
ORQ_TEXTE(Frame_ExportMerlune_RS_RepertoireInaccessible_S,
          "Le répertoire %s n'existe pas ou n'est pas accessible en écriture")
ORQ_TEXTE(Frame_ExportMerlune_RS_ExporterDans, "Exporter dans :")
ORQ_TEXTE(Frame_ExportMerlune_RS_TransfertNonEnregistre, "Transfert automatisé non enregistré")
ORQ_TEXTE(Frame_ExportMerlune_RS_ServeurRefuse, "Le serveur n'a pas enregistré les paramètres du transfert.")

class TFrameOptionsPourExportMerlune : public TQzSkinFrame {
 public:
  // The one row of the Merlune frames: the principal establishment.
  static constexpr int32_t CleLigne = 2147483647;

  struct TypeComposantsEtabs {
    TQzLabel* RLabelNoHeberg = nullptr;
    TQzEdit* REdit = nullptr;
    TQzButton* RBtnParcourir = nullptr;
    // A folder's row: its check on the server, once the typing pauses or the field is left.
    TVerificationSaisieDifferee* RVerification = nullptr;
    // The controls that show the row's error as their hint, in red.
    QList<QWidget*> RControlsWarn;
  };

  explicit TFrameOptionsPourExportMerlune(QWidget* AOwner = nullptr);

  // Builds the row, loads the stored value; the height the frame needs.
  int32_t Initialiser(const IPtr<IGUIChoixRepertoire>& AChoixRepertoire, const IPtr<IExportOrqVersENT_Bvk>& AInfos,
                      TypeExportGenre AGenre, bool AAutomatique, std::function<void()> ASurChangement);
  void SetActif(bool AActif);
  bool Actif() const { return FActif; }
  void SetFiltres(const TypeFiltresImportExport& AFiltres) { FFiltres = AFiltres; }
  // The establishments whose destination is active and valid.
  TypeNumerosEtablissements GetEtablissementsSelectionnes();
  // True when an error stopped the save (its reason in ErreurEnregistrement, empty for an invalid entry).
  bool Enregistrer(const QString& APartenaire);
  const QString& ErreurEnregistrement() const { return FErreurEnregistrement; }
  void MettreAJourEtats();
  void VerifierSaisies();
  bool SaisieValide(const QString& ATexte);
  void AfficherValeurs();
  const QString& MessageErreur() const { return FMessageErreur; }
  TypeComposantsEtabs Composants() const { return FComposants.value(CleLigne); }
  // The entry, then its browse button.
  QList<QWidget*> OrdreTabulation() const;

  void SurModificationSaisie();
  void SurClicParcourir(int32_t ACle);

  TQzSkinPanel* PanelEtablissements;

 private:
  IPtr<IExportOrqVersENT_Bvk> FInfos;
  TypeExportGenre FGenre = TypeExportGenre::Merlune;
  bool FAutomatique = true;
  bool FActif = false;
  QMap<int32_t, TypeComposantsEtabs> FComposants;
  QString FMessageErreur;
  bool FVerificationEnCours = false;
  TypeFiltresImportExport FFiltres;
  IPtr<IGUIChoixRepertoire> FChoixRepertoire;
  std::function<void()> FSurChangement;
  QString FErreurEnregistrement;
};

class TFrame_ExportMerlune : public TQzSkinFrame {
 public:
  static constexpr int32_t LargeurConception = 516;

  explicit TFrame_ExportMerlune(QWidget* AOwner = nullptr);

  // False, leaving the frame unbuilt, when the principal establishment has no national number.
  bool Initialiser(const IPtr<IExportOrqVersENT_Bvk>& AInfos, TypeExportGenre AGenre);
  // Everything saved: the destination first, then the trigger; false, with the reason in AErreur (empty for an
  // entry that became invalid), when something was not kept.
  bool Enregistrer(QString& AErreur);
  int32_t HauteurNecessaire() const { return FHauteurNecessaire; }

  void MettreAJourBoutonValider();
  void MettreAJourEtats();
  void LireSaisies();
  void AfficherValeurs();
  void AppliquerLibelles();
  bool SurActivationExportAuto(bool ACoche);

  const TypeDeclencheurTacheAuto& Declencheur() const { return FDeclencheur; }
  const TypeExportationNewPourENT& Exportation() const { return FExportation; }
  TFrameNewParametresAuto* FrameAuto() const { return FFrameAuto; }
  TFrameOptionsPourExportMerlune* OptionsHeberge() const { return FOptionsHeberge; }
  TFrameOptionsPourExportMerlune* OptionsRepertoire() const { return FOptionsRepertoire; }

  // The handlers of the controls.
  void CheckBoxOrqClick();
  void RBHebergeClick();
  void RBPathClick();
  void BtnAnnulerClick();
  void BtnExporterClick();

  TQzSkinPanel* PanelMessageIntro;
  TQzLabel* LabelExplication;
  TQzSkinPanel* PanelAutomatique;
  TQzSkinPanel* PanelSep2;
  TQzSkinPanel* PanelFormat;
  TQzSkinPanel* PanelConditionsExportAuto;
  TQzLabel* LabelSi;
  TQzCheckBox* CheckBoxOrq;
  TQzCheckBox* CheckBoxAbsences;
  TQzCheckBox* CheckBoxRessources;
  TQzCheckBox* CheckBoxGAEV;
  TQzSkinPanel* PanelEtablissements;
  TQzSkinPanel* PanelTopLabel;
  TQzLabel* LabelEnregistrer;
  TQzSkinPanel* PanelHebergement;
  TQzSkinPanel* PanelChoixHeberge;
  TQzRadioButton* RBHeberge;
  TQzSkinPanel* PanelSaisieHeberge;
  TQzSkinPanel* PanelPath;
  TQzSkinPanel* PanelChoixPath;
  TQzRadioButton* RBPath;
  TQzSkinPanel* PanelSaisiePath;
  TQzSkinPanel* PanelBtn;
  TQzButton* BtnAnnuler;
  TQzButton* BtnExporter;
  // Why "Valider" is greyed, in words beside it (its hint says the same to whoever points at it).
  TQzLabel* LabelRaisonValider;

 private:
  void Disposer(int32_t AHauteurHeberge, int32_t AHauteurPath);
  // The buttons' panel as high as the reason beside them needs, the frame and its window following.
  void AjusterPanneauBoutons();

  TypeExportGenre FGenre = TypeExportGenre::Merlune;
  IPtr<IExportOrqVersENT_Bvk> FInfos;
  TFrameNewParametresAuto* FFrameAuto;
  TFrameOptionsPourExportMerlune* FOptionsHeberge;
  TFrameOptionsPourExportMerlune* FOptionsRepertoire;
  TypeDeclencheurTacheAuto FDeclencheur;
  TypeExportationNewPourENT FExportation;
  int32_t FHauteurNecessaire = 0;
};
