#pragma once
// The internal options dialog, "Configuration": the options of one or more option records in a skinned list,
// grouped under their record's row (the level button shows them all in one flat list), sortable on any column.
// The values that differ from their defaults are drawn in bold, the others carry the green tick. A modification of
// a cell edits the option (a Boolean is inverted at once, another value goes to the value entry); in "Défaut" it
// puts the option back to its default, as "Valeur par défaut" of the context menu does for the selected options.
//
// In immediate mode (the console's own options) every edit is written into the live option record at once, and
// closing the dialog ("Fermer", Escape or the title bar) frees it with its wrappers.
//
// In sets mode (the options of a server) nothing is written by the dialog itself: "Sauvegarder" and
// "Supprimer sauvegarde" only collect the names of the records shown into the saved or the deleted names, and
// the edited values stay in the wrappers for the caller. Outside it, they write or delete the records' files.

#include "Application/Parametres/OptionsWrapper.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Listes/InfoColonneClientGraphique.h"
#include "Listes/TableAffOptions.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QStringList>
#include <memory>
#include <vector>

class TDrawMenuItem;
class TQzButton;
class TQzSkinListe;
class TQzSkinPanel;

ORQ_TEXTE(QzFicParametrageTalmeo_RS_Configuration, "Configuration")
ORQ_TEXTE(QzFicParametrageTalmeo_RS_Identifiant, "Identifiant")
ORQ_TEXTE(QzFicParametrageTalmeo_RS_Description, "Description")
ORQ_TEXTE(QzFicParametrageTalmeo_RS_Type, "Type")
ORQ_TEXTE(QzFicParametrageTalmeo_RS_Valeur, "Valeur")
ORQ_TEXTE(QzFicParametrageTalmeo_RS_Defaut, "Défaut")
ORQ_TEXTE(QzFicParametrageTalmeo_RS_Ok, "Ok")
ORQ_TEXTE(QzFicParametrageTalmeo_RS_Annuler, "Annuler")
ORQ_TEXTE(QzFicParametrageTalmeo_RS_Exemple, "Exemple")
ORQ_TEXTE(QzFicParametrageTalmeo_RS_ValeursParDefaut, "Réinitialiser les valeurs par defaut [DEPLOYES]")
ORQ_TEXTE(QzFicParametrageTalmeo_RS_Sauvegarder, "Sauvegarder")
ORQ_TEXTE(QzFicParametrageTalmeo_RS_SauvegarderHint, "Sauvegarder les options")
ORQ_TEXTE(QzFicParametrageTalmeo_RS_SupprimerSauvegarde, "Supprimer sauvegarde")
ORQ_TEXTE(QzFicParametrageTalmeo_RS_ValeurParDefaut, "Valeur par défaut")
ORQ_TEXTE(QzFicParametrageTalmeo_RS_Fermer, "Fermer")
ORQ_TEXTE(QzFicParametrageTalmeo_RS_OptionsDynamiques, "Options dynamiques")
ORQ_TEXTE(QzFicParametrageTalmeo_RS_JeuxDeTests, "Jeux de tests")
ORQ_TEXTE(QzFicParametrageTalmeo_RS_Test, "Test")

class TQzFicheParametrageTalmeo;

// A column of the dialog: one of the row's texts, the position of the option, or the green tick.
class TInfoColonneOption : public TQzInfoColonneClientGraphique {
  ORQ_CLASSE(TInfoColonneOption, TQzInfoColonneClientGraphique)

 public:
  TInfoColonneOption& CreateColOption(TQzSkinListe* AListe, TypeColonneListe AType, TTableAffOptions* ATable,
                                      TQzFicheParametrageTalmeo* AFiche);
  bool GetInfosCell(uint32_t ANumero, TListOrqDrawState& AEtat, TypeInfosCell& AInfosCell) override;
  bool CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul, TypeInfosCell& ASpecialiserCell) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuer) override;

  TypeColonneListe FType = TypeColonneListe::colId;
  TTableAffOptions* FTableAffOptions = nullptr;
  TQzFicheParametrageTalmeo* FFiche = nullptr;
};

class TQzFicheParametrageTalmeo : public TFicheModaleSkin {
 public:
  // AModeJeux: the sets mode (see above).
  TQzFicheParametrageTalmeo(QWidget* AOwner, const QString& ACaption, bool AModeJeux);
  // The wrappers no longer ask the dialog for their values.
  ~TQzFicheParametrageTalmeo() override;

  // The wrapper asks the dialog for its values and is shown; not owned.
  void AjouterWrapper(TOptionsWrapper* AWrapper);
  // Every wrapper takes its record's values afresh and the rows are built again.
  void Charger();
  // Immediate mode: every edit goes into the live records at once; the dialog owns these wrappers and is freed when
  // closed.
  void SetModeImmediat(std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers);
  bool ModeImmediat() const { return FModeImmediat; }
  bool ModeJeux() const { return FModeJeux; }

  // The rows' operations (article numbers of Table()); a row that is not an option is left alone.
  // A Boolean is inverted, another value is asked.
  void ModifierOption(uint32_t ANumero);
  void RemettreValeurParDefaut(uint32_t ANumero);
  // Every option shown (those of the expanded records) goes back to its default.
  void BtnValeursParDefautClick();
  // The selected options go back to their defaults.
  void CmdValeurParDefautClick();
  void BtnSaveClick();
  void BtnDeleteClick();
  // Tree and flat presentations, in turn.
  void ListeParamBoutonNiveauClick();
  void ListeParamSurTrierColonnes();
  void ListeParamSurAfficherInfos();
  // Only option rows are selected.
  bool ListeParamSurRequeteSelection(int32_t ARow);
  QString ListeParamSurAccederHint(int32_t ARow);
  // The example record in its own dialog.
  void BtnDemoClick();

  // Sets mode: the names collected.
  QStringList Sauvegardes() const { return FSauvegardes; }
  QStringList Supprimes() const { return FSupprimes; }

  TQzSkinPanel* PanelBouton = nullptr;
  TQzButton* BtnFermer = nullptr;
  TQzButton* BtnAnnuler = nullptr;
  TQzButton* BtnDemo = nullptr;
  TQzSkinPanel* PanelValeursParDefaut = nullptr;
  TQzButton* BtnValeursParDefaut = nullptr;
  TQzButton* BtnSave = nullptr;
  TQzButton* BtnDelete = nullptr;
  TQzSkinListe* ListeParam = nullptr;
  TDrawMenuItem* CmdValeurParDefaut = nullptr;
  TTableAffOptions* Table() const { return FTable.get(); }
  // The article of an option by its record's name and its path; 0 for none.
  uint32_t NumeroOption(const QString& ANomRecord, const QString& AChemin);
  // Whether the deployment button of the list is pressed.
  bool DeploiementEnfonce() const;

 protected:
  void showEvent(QShowEvent* AEvenement) override;
  void closeEvent(QCloseEvent* AEvenement) override;
  // The list scrolls by itself: on a screen too small for the dialog, the dialog takes the work area's size instead
  // of scroll bars of its own over its buttons.
  TypeAjustementsFiche AjusterAZoneTravail() override;

 private:
  class TSaisies;
  void Rafraichir();
  // In immediate mode the live records take the edited values.
  void AppliquerSiImmediat();
  void BtnFermerClick();

  bool FModeJeux;
  bool FModeImmediat = false;
  bool FCharge = false;
  std::vector<std::unique_ptr<TOptionsWrapper>> FWrappersPossedes;
  std::vector<TOptionsWrapper*> FWrappers;
  IPtr<IOptionSaisiesDiverses> FSaisies;
  std::unique_ptr<TTableAffOptions> FTable;
  QStringList FSauvegardes;
  QStringList FSupprimes;
};

// The dialog with the main form as owner; "Exemple" shown only when AAvecExemple.
TQzFicheParametrageTalmeo* CreerFicheParametrage(const QString& ACaption, bool AAvecExemple, bool AModeJeux);

// The dialog in sets mode, shown modally: true on OK with the names of the records to save and to delete.
bool ChoisirJeuxOptions(const std::vector<TOptionsWrapper*>& AWrappers, const QString& ACaption,
                        QStringList& ASauvegardes, QStringList& ASupprimes);

// The console's own options, shown without waiting, every edit taking effect at once; the dialog is freed with the
// wrappers when closed.
TQzFicheParametrageTalmeo* AfficherOptionsDynamiques(std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers,
                                                     const QString& ACaption, bool AAvecExemple = true);

// One record, read from its saved file, shown modally; the modal result.
int32_t TesterJeuOptions(TOptionsWrapper* AWrapper, const QString& ACaption, bool AAvecExemple);
