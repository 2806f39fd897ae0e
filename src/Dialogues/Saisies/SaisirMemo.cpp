/*
 * Shows a multi-line text in a modal form and gives the edited text back when it is validated.
 * SaisirMemo creates the form, fills it, runs it, reads the text and deletes the form. The form
 * recomputes its layout in Disposer when it is shown and at each resize, and filters the keys of
 * the memo's inner editor so that Enter can act as the validate button. FEntreeRetourLigne decides
 * what Enter does, and the hint under the memo is built from the same choice.
 */
#include "Dialogues/Saisies/SaisirMemo.h"

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Orthographe/QzSpellRichEdit.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/EchelleEcran.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Texte/Lignes.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <algorithm>

namespace {
// This and the next three sizes are unscaled and go through ScaleDPI where they are used.
constexpr int32_t LargeurFicheMemo = 450;
constexpr int32_t HauteurFicheMemo = 300;
constexpr int32_t MargeFicheMemo = 8;
constexpr int32_t HauteurPanelBasMemo = 40;
constexpr int32_t HauteurMinMemo = 60;
}  // namespace

TFicheMemo::TFicheMemo(QWidget* AOwner) : TFicheModaleSkin(AOwner, 1) {
  setWindowTitle(SaisirMemo_RS_Memo.Texte());
  SetResizeable(true);
  PanelTitreEtMemo = new TQzSkinPanel(this);
  PanelTitre = new TQzSkinPanel(PanelTitreEtMemo);
  LabelMemo = new TQzLabel(PanelTitre);
  LabelRetourALaLigne = new TQzLabel(PanelTitreEtMemo);
  LabelRetourALaLigne->setWordWrap(true);
  QFont italique = LabelRetourALaLigne->font();
  italique.setItalic(true);
  LabelRetourALaLigne->setFont(italique);
  MemoTexte = new TQzSpellRichEdit(PanelTitreEtMemo);
  // Agrees with the initial false of FEntreeRetourLigne; SetEntreeRetourLigne later changes both
  // together.
  MemoTexte->SetWantReturns(false);
  // Installed on the inner editor because that is the widget that receives the keys.
  MemoTexte->Edit()->installEventFilter(this);
  PanelMilieu = new TQzSkinPanel(this);
  PanelBas = new TQzSkinPanel(this);
  BtnAnnule = new TQzButton(PanelBas);
  BtnAnnule->SetCaption(SaisirMemo_RS_SaisirMemoAnnuler.Texte());
  BtnValider = new TQzButton(PanelBas);
  BtnValider->SetCaption(SaisirMemo_RS_SaisirMemoValider.Texte());
  QObject::connect(BtnAnnule, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  QObject::connect(BtnValider, &QPushButton::clicked, this, [this] { Fermer(mrOk); });
  // Comes last because a resize leads to Disposer, which uses the child widgets without testing
  // them for null.
  resize(ScaleDPI(LargeurFicheMemo), ScaleDPI(HauteurFicheMemo));
}

TFicheMemo::~TFicheMemo() = default;

QString TFicheMemo::GetTexte() const { return MemoTexte->GetTexte(); }

void TFicheMemo::SetTexte(const QString& ATexte) {
  MemoTexte->SetTexte(ATexte);
  MemoTexte->Edit()->moveCursor(QTextCursor::End);
}

// A negative length becomes 0, that is no limit.
void TFicheMemo::SetLongueurMax(int32_t ALongueur) { MemoTexte->SetMaxLength(std::max(ALongueur, 0)); }

// The flag guides eventFilter and the memo has its own setting. If only the memo were told, the
// filter would still take Enter before the memo saw it.
void TFicheMemo::SetEntreeRetourLigne(bool AValeur) {
  FEntreeRetourLigne = AValeur;
  MemoTexte->SetWantReturns(AValeur);
}

// Places the bottom and middle panels from the lower edge up and gives the rest to the upper
// panel, then fills that one from the top down, the memo taking the height left over.
void TFicheMemo::Disposer() {
  const int32_t m = ScaleDPI(MargeFicheMemo);
  const int32_t l = width();
  const int32_t hBas = ScaleDPI(HauteurPanelBasMemo);
  const int32_t hMilieu = PanelMilieu->isHidden() ? 0 : PanelMilieu->height();
  PanelBas->setGeometry(0, height() - hBas, l, hBas);
  PanelMilieu->setGeometry(0, height() - hBas - hMilieu, l, hMilieu);
  PanelTitreEtMemo->setGeometry(0, 0, l, std::max(0, height() - hBas - hMilieu));

  const int32_t li = std::max(0, l - 2 * m);
  int32_t y = m;
  PanelTitre->setVisible(!LabelMemo->text().isEmpty());
  // isHidden looks at the panel's own state, whereas isVisible is also false until the form is on
  // screen.
  if (!PanelTitre->isHidden()) {
    const int32_t h = LabelMemo->sizeHint().height();
    PanelTitre->setGeometry(m, y, li, h);
    LabelMemo->setGeometry(0, 0, li, h);
    y += h + m / 2;
  }
  // The hint wraps, so its height depends on the width. heightForWidth may answer -1, hence the
  // tests against 0 below.
  const int32_t hIndication =
      LabelRetourALaLigne->text().isEmpty() ? 0 : LabelRetourALaLigne->heightForWidth(li);
  // Unscaled example at 450 x 300 with a label and a hint 16 high and no middle panel: the upper
  // panel is 260, y is 8 + 16 + 4 = 28, and the memo gets 260 - 28 - 8 - 20 = 204. The hint then
  // runs from 236 to 252, one margin above the panel's end.
  const int32_t hMemo = std::max(0, PanelTitreEtMemo->height() - y - m - (hIndication > 0 ? hIndication + m / 2 : 0));
  MemoTexte->setGeometry(m, y, li, hMemo);
  LabelRetourALaLigne->setGeometry(m, y + hMemo + m / 2, li, std::max(hIndication, 0));
  LabelRetourALaLigne->setVisible(hIndication > 0);

  const QSize b = BtnValider->sizeHint().expandedTo(QSize(ScaleDPI(80), ScaleDPI(24)));
  const int32_t yb = (hBas - b.height()) / 2;
  // Both buttons take the size of BtnValider. With a width of 450, a margin of 8 and buttons of
  // 80, this one starts at 362 and BtnAnnule at 274, one margin apart.
  BtnValider->setGeometry(l - m - b.width(), yb, b.width(), b.height());
  BtnAnnule->setGeometry(l - 2 * m - 2 * b.width(), yb, b.width(), b.height());
}

void TFicheMemo::resizeEvent(QResizeEvent* AEvenement) {
  TFicheModaleSkin::resizeEvent(AEvenement);
  Disposer();
}

void TFicheMemo::showEvent(QShowEvent* AEvenement) {
  TFicheModaleSkin::showEvent(AEvenement);
  // Must precede the minimum height below, which is computed from the memo's height.
  Disposer();
  // The memo comes on screen with its caret at the start: the caret goes back after the text given.
  if (!AEvenement->spontaneous()) MemoTexte->Edit()->moveCursor(QTextCursor::End);
  // Never lower than the frame around the memo with a 60-pixel memo.
  setMinimumHeight(std::max(0, height() - MemoTexte->height() + HauteurMinMemo));
  // Capped at the present width, so that setting the minimum does not widen the form.
  setMinimumWidth(std::min(width(), ScaleDPI(2 * MargeFicheMemo) + LabelRetourALaLigne->minimumSizeHint().width()));
  if (MemoTexte->ReadOnly())
    BtnAnnule->setFocus(Qt::OtherFocusReason);
  else
    MemoTexte->setFocus(Qt::OtherFocusReason);
}

bool TFicheMemo::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  // Shift+Enter and, with FEntreeRetourLigne, Enter break the line in the memo itself (within its limit).
  if (AObjet == MemoTexte->Edit() && AEvenement->type() == QEvent::KeyPress) {
    auto* touche = static_cast<QKeyEvent*>(AEvenement);
    if ((touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) &&
        !touche->modifiers().testFlag(Qt::ShiftModifier) && !FEntreeRetourLigne) {
      // The key is swallowed even when the button is disabled, so a read-only memo does not
      // receive it either.
      if (BtnValider->isEnabled()) BtnValider->click();
      return true;
    }
  }
  return TQzSkinForm::eventFilter(AObjet, AEvenement);
}

bool SaisirMemo(const QString& ATitre, const QString& ALibelle, int32_t ALongueurMax, QString& ATexte,
                bool& AModifie, bool AModifiable, const QString& AIndication, bool AEntreeRetourLigne) {
  AModifie = false;
  // Becomes null by itself if the form is destroyed while it runs, for instance along with its
  // owner; the result is then false and nothing is deleted twice.
  QPointer<TFicheMemo> fiche = new TFicheMemo(FichePrincipale());
  fiche->SetPosition(TPosition::poMainFormCenter);
  // Read-only text goes with a disabled button, so neither a click nor Enter can validate it.
  fiche->MemoTexte->SetReadOnly(!AModifiable);
  fiche->BtnValider->setEnabled(AModifiable);
  fiche->setWindowTitle(ATitre);
  fiche->LabelMemo->SetCaption(ALibelle);
  fiche->SetTexte(ATexte);
  fiche->SetLongueurMax(ALongueurMax);
  fiche->SetEntreeRetourLigne(AEntreeRetourLigne);
  QString indication = AIndication;
  if (!AEntreeRetourLigne) {
    if (!indication.isEmpty()) indication += u'\n';
    indication += SaisirMemo_RS_SaisirMemoAideRetourChariot.Texte();
  }
  fiche->LabelRetourALaLigne->SetCaption(indication);
  fiche->LabelRetourALaLigne->setToolTip(indication);
  // Nothing is put in this panel here; hidden, it counts for no height in Disposer.
  fiche->PanelMilieu->hide();
  const int32_t resultat = fiche->ShowModal();
  bool valide = false;
  if (fiche) {
    valide = resultat == mrOk;
    if (valide) {
      const QString texte = fiche->GetTexte();
      // GetTexte returns CR LF breaks, so the original is adjusted before the comparison; a mere
      // difference in line breaks is not a change. This has to come before ATexte is overwritten.
      AModifie = texte != AjusterSautsDeLigneParDefaut(ATexte);
      ATexte = texte;
    }
    delete fiche.data();
  }
  return valide;
}

bool SaisirMemo(const QString& ATitre, const QString& ALibelle, int32_t ALongueurMax, QString& ATexte,
                bool AModifiable, const QString& AIndication, bool AEntreeRetourLigne) {
  // Takes the modified flag, which this form of the call does not pass on.
  bool modifie = false;
  return SaisirMemo(ATitre, ALibelle, ALongueurMax, ATexte, modifie, AModifiable, AIndication, AEntreeRetourLigne);
}
