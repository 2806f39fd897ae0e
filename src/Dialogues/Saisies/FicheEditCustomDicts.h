#pragma once
// The editor of the spell checker's user dictionaries: one dictionary chosen in a combo box, its words listed,
// added, modified and deleted in place in the checker's dictionary objects; the changed dictionaries are
// written to their files on confirmation.

#include "CommunProduits/Affichage/Orthographe/I_SpellTalmeo.h"
#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzListBox.h"
#include "Plateforme/TextesUtilisateur.h"

#include <functional>

class QLabel;
class TQzButton;
class TQzComboBox;
class TQzSkinPanel;

ORQ_TEXTE(FicheEditCustomDicts_RS_Titre, "Edition des dictionnaires personnalisés du système")
ORQ_TEXTE(FicheEditCustomDicts_RS_ListeDictionnaires, "Liste des dictionnaires installés")
ORQ_TEXTE(FicheEditCustomDicts_RS_Valider, "&Valider")
ORQ_TEXTE(FicheEditCustomDicts_RS_Annuler, "&Annuler")
ORQ_TEXTE(FicheEditCustomDicts_RS_Ajouter, "Ajouter...")
ORQ_TEXTE(FicheEditCustomDicts_RS_Modifier, "Modifier")
ORQ_TEXTE(FicheEditCustomDicts_RS_Supprimer, "Supprimer")
ORQ_TEXTE(FicheEditCustomDicts_RS_ParDefaut, "(par défaut)")
ORQ_TEXTE(FicheEditCustomDicts_RS_AucunDictionnaire, "Il n'y a pas de dictionnaires recensés")
ORQ_TEXTE(FicheEditCustomDicts_RS_AucunCorrecteur, "Il n'y a pas de correcteur orthographique chargé")
ORQ_TEXTE(FicheEditCustomDicts_RS_TitreAjout, "Ajouter un mot dans le dictionnaire personnalisé")
ORQ_TEXTE(FicheEditCustomDicts_RS_TitreModification, "Modifier le mot du dictionnaire personnalisé")
ORQ_TEXTE(FicheEditCustomDicts_RS_Mot, "Mot")

class TFormEditCustomDicts : public TQzSkinForm {
 public:
  // Asks a word: True and AValeur when the user confirmed. The default one is a line-input dialog.
  using TSaisieMot = std::function<bool(QWidget* AParent, const QString& ATitre, const QString& AInvite,
                                        QString& AValeur)>;

  explicit TFormEditCustomDicts(QWidget* AOwner = nullptr);

  // Shows the form modally: mrOk after BtnOK (files written), mrCancel otherwise.
  int32_t ShowModal();
  int32_t ModalResult() const { return FModalResult; }

  void SetSaisieMot(TSaisieMot ASaisie) { FSaisieMot = std::move(ASaisie); }

  void BtnAddClick();
  void BtnModClick();
  void BtnDelClick();
  // Writes the modified dictionaries, their header first; a file that cannot be written is named in an alert
  // and the form stays open.
  void BtnOKClick();

  TQzComboBox* CBDictNames = nullptr;
  TQzListBox* LBWords = nullptr;
  TQzButton* BtnOK = nullptr;
  TQzButton* BtnCancel = nullptr;
  TQzButton* BtnAdd = nullptr;
  TQzButton* BtnMod = nullptr;
  TQzButton* BtnDel = nullptr;
  QLabel* LblDictNames = nullptr;

 protected:
  void keyReleaseEvent(QKeyEvent* AEvent) override;
  bool eventFilter(QObject* AObjet, QEvent* AEvent) override;
  void hideEvent(QHideEvent* AEvent) override;

 private:
  void CBDictNamesChange();
  void MettreAJourBoutons();
  bool ToucheRelachee(QKeyEvent* AEvent);
  void Terminer(int32_t AResultat);

  TFileDicObj* FDictionnaire = nullptr;
  TSaisieMot FSaisieMot;
  int32_t FModalResult = 0;
  std::function<void()> FFinBoucle;
};
