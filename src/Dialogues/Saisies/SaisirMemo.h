#pragma once
// A multi-line text read or edited in a modal form: a label above, the text, a hint below it, "Annuler" and
// "Valider". Unless Enter makes new lines, Enter validates and Shift+Enter breaks the line, as the hint says.

#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QPointer>

class TQzButton;
class TQzLabel;
class TQzSkinPanel;
class TQzSpellRichEdit;

ORQ_TEXTE(SaisirMemo_RS_SaisirMemoAideRetourChariot, "Pour insérer un retour à la ligne taper Maj. + Entrée")
ORQ_TEXTE(SaisirMemo_RS_SaisirMemoValider, "Valider")
ORQ_TEXTE(SaisirMemo_RS_SaisirMemoAnnuler, "Annuler")
ORQ_TEXTE(SaisirMemo_RS_Memo, "Mémo")

// Shown modally until a button, Escape or a close hides it: mrOk for "Valider", mrCancel otherwise.
class TFicheMemo : public TFicheModaleSkin {
 public:
  explicit TFicheMemo(QWidget* AOwner = nullptr);
  ~TFicheMemo() override;

  // The text with CR LF breaks; setting it puts the caret after its last character.
  QString GetTexte() const;
  void SetTexte(const QString& ATexte);
  // 0: no limit. It stops typing and pasting; a text given by code is kept whole.
  void SetLongueurMax(int32_t ALongueur);
  bool EntreeRetourLigne() const { return FEntreeRetourLigne; }
  void SetEntreeRetourLigne(bool AValeur);

  TQzSkinPanel* PanelTitreEtMemo = nullptr;
  TQzSkinPanel* PanelTitre = nullptr;
  TQzLabel* LabelMemo = nullptr;
  TQzLabel* LabelRetourALaLigne = nullptr;
  TQzSpellRichEdit* MemoTexte = nullptr;
  TQzSkinPanel* PanelMilieu = nullptr;
  TQzSkinPanel* PanelBas = nullptr;
  TQzButton* BtnAnnule = nullptr;
  TQzButton* BtnValider = nullptr;

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;
  void showEvent(QShowEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  void Disposer();

  bool FEntreeRetourLigne = false;
};

// True when validated; ATexte then takes the text and AModifie tells whether it changed.
bool SaisirMemo(const QString& ATitre, const QString& ALibelle, int32_t ALongueurMax, QString& ATexte,
                bool& AModifie, bool AModifiable, const QString& AIndication, bool AEntreeRetourLigne);
bool SaisirMemo(const QString& ATitre, const QString& ALibelle, int32_t ALongueurMax, QString& ATexte,
                bool AModifiable, const QString& AIndication, bool AEntreeRetourLigne);
