#pragma once
// A multi-line text read or edited in a modal form: a label above, the text, a hint below it, "Annuler" and
// "Valider". Unless Enter makes new lines, Enter validates and Shift+Enter breaks the line, as the hint says.

#include "CommunProduits/Affichage/QzForm.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QPointer>

class QEventLoop;
class TQzButton;
class TQzLabel;
class TQzSkinPanel;
class TQzSpellRichEdit;

ORQ_TEXTE(SaisirMemo_RS_SaisirMemoAideRetourChariot, "Pour insérer un retour à la ligne taper Maj. + Entrée")
ORQ_TEXTE(SaisirMemo_RS_SaisirMemoValider, "Valider")
ORQ_TEXTE(SaisirMemo_RS_SaisirMemoAnnuler, "Annuler")
ORQ_TEXTE(SaisirMemo_RS_Memo, "Mémo")

class TFicheMemo : public TQzSkinForm {
 public:
  explicit TFicheMemo(QWidget* AOwner = nullptr);
  ~TFicheMemo() override;

  // Shown until a button, Escape or a close hides it: mrOk for "Valider", mrCancel otherwise.
  int32_t ShowModal();
  // The text with CR LF breaks; setting it puts the caret after its last character.
  QString GetTexte() const;
  void SetTexte(const QString& ATexte);
  // 0: no limit. It stops typing and pasting; a text given by code is kept whole.
  void SetLongueurMax(int32_t ALongueur);
  bool EntreeRetourLigne() const { return FEntreeRetourLigne; }
  void SetEntreeRetourLigne(bool AValeur);
  int32_t ModalResult() const { return FModalResult; }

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
  void hideEvent(QHideEvent* AEvenement) override;

 private:
  void Fermer(int32_t AResultat);
  void Disposer();

  bool FEntreeRetourLigne = false;
  int32_t FModalResult = 0;
  QPointer<QEventLoop> FBoucle;
};

// True when validated; ATexte then takes the text and AModifie tells whether it changed.
bool SaisirMemo(const QString& ATitre, const QString& ALibelle, int32_t ALongueurMax, QString& ATexte,
                bool& AModifie, bool AModifiable, const QString& AIndication, bool AEntreeRetourLigne);
bool SaisirMemo(const QString& ATitre, const QString& ALibelle, int32_t ALongueurMax, QString& ATexte,
                bool AModifiable, const QString& AIndication, bool AEntreeRetourLigne);
