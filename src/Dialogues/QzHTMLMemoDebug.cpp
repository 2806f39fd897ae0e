/*
 * Shows a text in a modal window and passes the edited text on through a callback, not through a
 * return value. AfficherSource builds the form, places it from the caller's rectangle, runs it,
 * then writes its closing bounds back into that rectangle for the next call. The form sends its
 * text out through Appliquer and lays out its children by hand in Disposer on every resize.
 * QPointer guards are needed because the form can be destroyed by the callback or during the modal
 * loop.
 */
#include "Dialogues/QzHTMLMemoDebug.h"

#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/MessageSimple.h"

#include <QPlainTextEdit>

namespace {

constexpr int32_t LargeurSourceDebug = 800;
constexpr int32_t HauteurSourceDebug = 600;
constexpr int32_t HauteurBoutonsSourceDebug = 40;
constexpr int32_t LargeurBoutonSourceDebug = 90;
constexpr int32_t MargeBoutonSourceDebug = 8;

}  // namespace

TShowSourceForm::TShowSourceForm(QWidget* AOwner, const QString& AText, TApplyProc AApplyProc)
    : TFicheModaleSkin(AOwner ? AOwner->window() : nullptr, 1), FApplyProc(std::move(AApplyProc)) {
  setWindowTitle(QzHTMLMemoDebug_RS_Titre.Texte());
  SetResizeable(true);
  Memo = new QPlainTextEdit(this);
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont police(QStringLiteral("Courier New"));
  police.setPointSize(9);
  Memo->setFont(police);
  Memo->setPlainText(AText);
  PanelBoutons = new TQzSkinPanel(this);
  const auto bouton = [this](const TTexteUtilisateur& ATexte) {
    auto* b = new TQzButton(PanelBoutons);
    b->SetCaption(ATexte.Texte());
    b->resize(LargeurBoutonSourceDebug, 25);
    return b;
  };
  BtnAppliquer = bouton(QzHTMLMemoDebug_RS_Appliquer);
  BtnOK = bouton(QzHTMLMemoDebug_RS_OK);
  BtnAnnuler = bouton(QzHTMLMemoDebug_RS_Annuler);
  BtnAppliquer->setVisible(static_cast<bool>(FApplyProc));
  QObject::connect(BtnAppliquer, &QPushButton::clicked, this, [this] { Appliquer(); });
  QObject::connect(BtnOK, &QPushButton::clicked, this, [this] {
    // The apply procedure may destroy this form, so the guard is tested before Fermer touches it.
    const QPointer<TShowSourceForm> moi(this);
    Appliquer();
    if (moi) Fermer(mrOk);
  });
  QObject::connect(BtnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  resize(LargeurSourceDebug, HauteurSourceDebug);
  Disposer();
}

void TShowSourceForm::Appliquer() {
  // The procedure may re-render the viewer: it gets its own copy of the text.
  if (FApplyProc) FApplyProc(Memo->toPlainText());
}

void TShowSourceForm::resizeEvent(QResizeEvent* AEvenement) {
  TFicheModaleSkin::resizeEvent(AEvenement);
  Disposer();
}

void TShowSourceForm::Disposer() {
  if (!Memo || !PanelBoutons) return;
  const int32_t hauteurMemo = std::max(0, height() - HauteurBoutonsSourceDebug);
  Memo->setGeometry(0, 0, width(), hauteurMemo);
  PanelBoutons->setGeometry(0, hauteurMemo, width(), HauteurBoutonsSourceDebug);
  // Buttons go from the right edge inwards and a hidden one takes no room: at width 800, Annuler
  // starts at 702, OK at 604 and Appliquer at 506.
  int32_t x = width();
  for (TQzButton* b : {BtnAnnuler, BtnOK, BtnAppliquer}) {
    if (b->isHidden()) continue;
    x -= b->width() + MargeBoutonSourceDebug;
    b->move(x, (HauteurBoutonsSourceDebug - b->height()) / 2);
  }
}

TQzHTMLMemoDebug::TQzHTMLMemoDebug(QWidget* AOwner)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FOwner(AOwner) {}

bool TQzHTMLMemoDebug::AfficherSource(const QString& AText, TRect& ARect, TApplyProc AApplyProc) {
  auto* fiche = new TShowSourceForm(FOwner, AText, std::move(AApplyProc));
  const QPointer<TShowSourceForm> garde(fiche);
  AppliquerRectDebug(ARect, fiche);
  const int32_t resultat = fiche->ShowModal();
  // Its owner may have gone with it during the loop.
  if (!garde) return false;
  // Read before the form is deleted. Right and bottom lie one past the last pixel: left 100 and
  // width 800 give 900, where QRect::right() would give 899.
  const QRect g = fiche->geometry();
  ARect = TRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  delete fiche;
  return resultat == mrOk;
}
