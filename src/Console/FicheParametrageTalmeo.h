#pragma once
// The internal options dialog: the options of one or more option records, one row per record followed by one
// row per option (its path, description, type, value, and whether it is at its default). A double click edits
// an option (a Boolean is inverted at once, another value goes to the value entry), a click in "Défaut" puts it
// back to its default; the values that differ from their defaults are drawn in bold.
//
// In immediate mode (the console's own options) every edit is written into the live option record at once, and
// closing the dialog ("Fermer", Escape or the title bar) frees it with its wrappers.
//
// In sets mode (the options of a server) nothing is written by the dialog itself: "Sauvegarder" and
// "Supprimer sauvegarde" only collect the names of the records shown into the saved or the deleted names, and
// the edited values stay in the wrappers for the caller. Outside it, they write or delete the records' files.

#include "Application/Parametres/OptionsWrapper.h"
#include "Dialogues/ListeSelec/ContenuSelec.h"
#include "Dialogues/FicheModaleSkin.h"
#include "ServeursAdministres/Administration/GestionOptionsDynamiques.h"

#include <QStringList>
#include <vector>

class TListeSelec;
class TQzButton;
class TQzSkinPanel;

ORQ_TEXTE(FicheParametrageTalmeo_RS_Configuration, "Configuration")
ORQ_TEXTE(FicheParametrageTalmeo_RS_Identifiant, "Identifiant")
ORQ_TEXTE(FicheParametrageTalmeo_RS_Description, "Description")
ORQ_TEXTE(FicheParametrageTalmeo_RS_Type, "Type")
ORQ_TEXTE(FicheParametrageTalmeo_RS_Valeur, "Valeur")
ORQ_TEXTE(FicheParametrageTalmeo_RS_Defaut, "Défaut")
ORQ_TEXTE(FicheParametrageTalmeo_RS_Ok, "Ok")
ORQ_TEXTE(FicheParametrageTalmeo_RS_Annuler, "Annuler")
ORQ_TEXTE(FicheParametrageTalmeo_RS_ValeursParDefaut, "Réinitialiser les valeurs par defaut [DEPLOYES]")
ORQ_TEXTE(FicheParametrageTalmeo_RS_Sauvegarder, "Sauvegarder")
ORQ_TEXTE(FicheParametrageTalmeo_RS_SauvegarderHint, "Sauvegarder les options")
ORQ_TEXTE(FicheParametrageTalmeo_RS_SupprimerSauvegarde, "Supprimer sauvegarde")
ORQ_TEXTE(FicheParametrageTalmeo_RS_ValeurParDefaut, "Valeur par défaut")
ORQ_TEXTE(FicheParametrageTalmeo_RS_Fermer, "Fermer")
ORQ_TEXTE(FicheParametrageTalmeo_RS_OptionsDynamiques, "Options dynamiques")

// The dialog's columns, in their order.
enum class TypeColonneListe : int32_t { colId, colProp, colDesc, colType, colVal, colDefault };

// One row of the dialog: a record (AIndice -1) or one of its options.
struct TypeLigneOptionParametrage {
  TOptionsWrapper* Wrapper = nullptr;
  int32_t Indice = -1;
  bool EstRecord() const { return Indice < 0; }
};

class TContenuParametrageOptions : public TContenuSelec {
  ORQ_CLASSE(TContenuParametrageOptions, TContenuSelec)

 public:
  // AEditer edits the option of a row; ARemettre puts it back to its default.
  TContenuParametrageOptions(std::function<void(int32_t ALigne)> AEditer,
                             std::function<void(int32_t ALigne)> ARemettre);

  void Remplir(const std::vector<TOptionsWrapper*>& AWrappers);
  const std::vector<TypeLigneOptionParametrage>& Lignes() const { return FLignes; }
  QString Texte(int32_t ALigne, TypeColonneListe AColonne) const;
  bool EstParDefaut(int32_t ALigne) const;

  bool Valider(TCochesListeSelec*, std::span<const int32_t>, std::span<const int32_t>) override { return true; }
  bool RemplirLignes(TCochesListeSelec* AListe, std::vector<int32_t>& ACoches, std::vector<int32_t>& ADecoches,
                     int32_t& ANbLignes, bool AGarderSelection) override;
  QString GetTitreColonne(TCochesListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) override;
  QString GetTexteCellule(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne) override;
  bool GetOptionsAffichageCellule(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne,
                                  TypeOptionsAffichageCellule& AOptions) override;
  bool EstSelectionnable(TCochesListeSelec* AListe, int32_t ALigne, int32_t ACol) override;
  bool EditerCellule(TCochesListeSelec* AListe, TypeModeEditionSelec AMode, int32_t ACol, int32_t& ALigne) override;

 private:
  std::vector<TypeLigneOptionParametrage> FLignes;
  std::function<void(int32_t)> FEditer;
  std::function<void(int32_t)> FRemettre;
};

class TQzFicheParametrageTalmeo : public TFicheModaleSkin {
 public:
  // AModeJeux: the sets mode (see above).
  TQzFicheParametrageTalmeo(QWidget* AOwner, const QString& ACaption, bool AModeJeux);
  // The wrappers no longer ask the dialog for their values.
  ~TQzFicheParametrageTalmeo() override;

  // The wrapper asks the dialog for its values and is shown; not owned.
  void AjouterWrapper(TOptionsWrapper* AWrapper);
  // Every bag takes its record's values afresh and the rows are built again.
  void Charger();
  // Immediate mode: every edit goes into the live records at once; the dialog owns these wrappers and is freed when
  // closed.
  void SetModeImmediat(std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers);
  bool ModeImmediat() const { return FModeImmediat; }

  // Edits the option of a content row: a Boolean is inverted, another value is asked.
  void ModifierOption(int32_t ALigne);
  void RemettreValeurParDefaut(int32_t ALigne);
  // Every option shown goes back to its default.
  void BtnValeursParDefautClick();
  // The selected options go back to their defaults.
  void CmdValeurParDefautClick();
  void BtnSaveClick();
  void BtnDeleteClick();

  // Sets mode: the names collected.
  QStringList Sauvegardes() const { return FSauvegardes; }
  QStringList Supprimes() const { return FSupprimes; }

  TQzSkinPanel* PanelBouton = nullptr;
  TQzButton* BtnFermer = nullptr;
  TQzButton* BtnAnnuler = nullptr;
  TQzSkinPanel* PanelValeursParDefaut = nullptr;
  TQzButton* BtnValeursParDefaut = nullptr;
  TQzButton* BtnSave = nullptr;
  TQzButton* BtnDelete = nullptr;
  TListeSelec* ListeParam() const { return FListe; }
  TContenuParametrageOptions* Contenu() const { return FContenu.get(); }

 private:
  class TSaisies;
  void Rafraichir();
  // In immediate mode the live records take the edited values.
  void AppliquerSiImmediat();
  void BtnFermerClick();

  bool FModeJeux;
  bool FModeImmediat = false;
  std::vector<std::unique_ptr<TOptionsWrapper>> FWrappersPossedes;
  std::vector<TOptionsWrapper*> FWrappers;
  IPtr<IOptionSaisiesDiverses> FSaisies;
  IPtr<IContainerListeSelec> FHote;
  std::unique_ptr<TContenuParametrageOptions> FContenu;
  TListeSelec* FListe = nullptr;
  QStringList FSauvegardes;
  QStringList FSupprimes;
};

// The dialog in sets mode, shown modally: true on OK with the names of the records to save and to delete.
bool ChoisirJeuxOptions(const std::vector<TOptionsWrapper*>& AWrappers, const QString& ACaption,
                        QStringList& ASauvegardes, QStringList& ASupprimes);

// The console's own options, shown without waiting, every edit taking effect at once; the dialog is freed with the
// wrappers when closed.
TQzFicheParametrageTalmeo* AfficherOptionsDynamiques(std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers,
                                                     const QString& ACaption);

// The dialog behind the servers' dynamic options.
class TDialogueParametrageOptionsConsole : public TObjetInterfacable, public IDialogueParametrageOptions {
  ORQ_INTERFACES(TDialogueParametrageOptionsConsole, TObjetInterfacable, IDialogueParametrageOptions)

 public:
  TDialogueParametrageOptionsConsole() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool Parametrer(const QString& ATitre, const std::vector<TOptionsWrapper*>& AWrappers,
                  QStringList& AOptionsASauvegarder, QStringList& AFichiersOptionsASupprimer) override {
    return ChoisirJeuxOptions(AWrappers, ATitre, AOptionsASauvegarder, AFichiersOptionsASupprimer);
  }
};
