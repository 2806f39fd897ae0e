/*
 * Draws a drop-down list's rows and its closed box through one routine, DessinerElement, called by
 * the item delegate for the rows and by paintEvent for the box. The odComboBoxEdit flag tells the
 * two apart and selects the drawing handler. The popup's width is computed on opening, and only if
 * items or the screen scale have changed since. Leaving the control runs OnExit, then the
 * validation, which can bring the focus back and show the reason.
 */
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/Couleur.h"
#include "Dessin/DessinCanevas.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStylePainter>
#include <QWheelEvent>

namespace {

// Hands each popup row back to the combo. The delegate is a child of the combo, which Qt destroys
// with it, so the plain pointer does not outlive its target.
class TDelegueComboBox : public QStyledItemDelegate {
 public:
  explicit TDelegueComboBox(TQzComboBox* ACombo) : QStyledItemDelegate(ACombo), FCombo(ACombo) {}
  void paint(QPainter* APeintre, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    TCanvasPeintre canevas(*APeintre);
    TOwnerDrawState etat;
    // Only the selection is passed on; odComboBoxEdit stays absent, which marks the rectangle as a
    // list row.
    if (AOption.state & QStyle::State_Selected) etat += TOwnerDrawStateFlag::odSelected;
    FCombo->DessinerElement(canevas, AIndex.row(), TRectDe(AOption.rect), etat);
  }
  QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    return QSize(QStyledItemDelegate::sizeHint(AOption, AIndex).width(), FCombo->HauteurElement());
  }

 private:
  TQzComboBox* FCombo;
};

}  // namespace

TQzComboBox::TQzComboBox(QWidget* AOwner) : QComboBox(AOwner), FPPI(PPIControle(this)) {
  SuivreChangementsEcran();
  InitialiserChampSaisie(this, TStyleElements{TStyleElement::seFont, TStyleElement::seClient, TStyleElement::seBorder});
  setEditable(false);
  setFont(PoliceChamp(FPPI));
  setFixedHeight(HauteurStandard(this));
  setMaxVisibleItems(30);
  setItemDelegate(new TDelegueComboBox(this));
  // An item added or removed: the list's width is computed again; emptying the list keeps it.
  connect(model(), &QAbstractItemModel::rowsInserted, this, [this] { FLargeurListeARecalculer = true; });
  connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] {
    if (count() > 0) FLargeurListeARecalculer = true;
  });
  connect(this, &QComboBox::currentIndexChanged, this, [this] { update(); });
}

// The tip window is created at the first refusal that has a message to show, so the pointer may be
// null here, which delete accepts.
TQzComboBox::~TQzComboBox() { delete FInfoBulle.data(); }

void TQzComboBox::ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) {
  FPPI = ANouveau;
  setFont(PoliceChampSelonPPI(font(), ANouveau, AAncien));
  // Scaled from the base height of 20, not from the current height, so rounding does not build up
  // over several screen changes.
  setFixedHeight(ScaleSelonPPI(20, ANouveau));
  FLargeurListeARecalculer = true;
}

void TQzComboBox::SetDefaultText(const QString& AValeur) {
  FDefaultText = AValeur;
  update();
}

// Returns the index found, or -1, in which case the current choice is kept. With duplicate texts
// the first one is chosen.
int32_t TQzComboBox::SelectionnerTexte(const QString& ATexte) {
  const int32_t indice = findText(ATexte, Qt::MatchExactly);
  if (indice >= 0) setCurrentIndex(indice);
  return indice;
}

// The answer is the focus state after the attempt, not the attempt itself; focusOutEvent relies on
// it before showing a message.
bool TQzComboBox::FocaliserSiPossible() {
  EssayerDonnerFocus(this);
  return hasFocus();
}

// Also the base of the marked item's layout: a font height of 15 gives rows of 17 and an arrow of
// 8.
int32_t TQzComboBox::HauteurElement() const { return QFontMetrics(font()).height() + 2; }

int32_t TQzComboBox::CalculerLargeurListe() {
  // A one-pixel image is enough, since the canvas only lets OnCalcItemWidth measure text.
  QImage brouillon(1, 1, QImage::Format_ARGB32_Premultiplied);
  TCanvasPeintre canevas(brouillon);
  const QFontMetrics mesures(font());
  const QWidget* reference = window();
  const TMoniteur moniteur = MoniteurDuRect(TRectDe(reference->frameGeometry()));
  // Two thirds of the monitor holding the window: 1280 on a screen 1920 wide.
  const int32_t limite = moniteur.Bornes.Width() * 2 / 3;
  int32_t largeur = 0;
  if (count() == 0) {
    largeur = mesures.horizontalAdvance(currentText());
  } else {
    for (int32_t i = 0; i < count(); ++i) {
      int32_t l = 0;
      if (OnCalcItemWidth) {
        l = OnCalcItemWidth(this, canevas, i);
      } else {
        // Once an item is marked, room for the arrow is added to every text, whichever item
        // carries the mark.
        l = mesures.horizontalAdvance(itemText(i)) + (ElementMarque >= 0 ? HauteurElement() / 2 : 0);
        if (l > limite) {
          // One text past the limit settles the width, so the remaining items need no measuring.
          // Widths given by OnCalcItemWidth do not go through this cap.
          largeur = limite;
          break;
        }
      }
      largeur = std::max(largeur, l);
    }
  }
  // The scroll bar and 10 pixels of slack come on top of the limit, so the result can exceed two
  // thirds of the screen.
  return largeur + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 10;
}

void TQzComboBox::showPopup() {
  if (FLargeurListeARecalculer) {
    FLargeurListeARecalculer = false;
    // The list is at least as wide as the box, even when its texts are short.
    view()->setMinimumWidth(std::max(CalculerLargeurListe(), width()));
  }
  // Set before the list opens, so a repaint during the opening already leaves out the default
  // text.
  FListeOuverte = true;
  QComboBox::showPopup();
}

void TQzComboBox::hidePopup() {
  QComboBox::hidePopup();
  // Cleared before the repaint is requested, because AfficherTexteParDefaut reads it to bring the
  // default text back.
  FListeOuverte = false;
  update();
}

bool TQzComboBox::AfficherTexteParDefaut() const {
  return currentIndex() == -1 && !FListeOuverte && !isEditable() && !FDefaultText.isEmpty();
}

void TQzComboBox::DessinerElement(ICanvas& ACanvas, int32_t AIndex, const TRect& ARect, TOwnerDrawState AState) {
  // Kept for BulleTexteCoupe, which compares the text's width with this rectangle to tell whether
  // it was cut.
  FRectDernierElement = ARect;
  FRectDernierElement.Left += AState.Contient(TOwnerDrawStateFlag::odComboBoxEdit) ? 1 : 2;
  // With no items, any index is turned into -1, so itemText is not asked for a row that does not
  // exist.
  if (count() == 0) AIndex = -1;
  const bool selectionne = AState.Contient(TOwnerDrawStateFlag::odSelected);
  ACanvas.Font.Name = font().family();
  ACanvas.Font.Style = TFontStyles{TFontStyle::fsBold};
  ACanvas.Font.PixelsPerInch = PPIControle(this);
  // The marked item is drawn here in full, and the drawing handlers are not called for it.
  if (AIndex >= 0 && AIndex == ElementMarque) {
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Brush.Color = selectionne ? clHighlight : clGrayText;
    ACanvas.Font.Color = selectionne ? clHighlightText : clWhite;
    ACanvas.FillRect(ARect);
    TRect r = ARect;
    r.Left += 2;
    r.Right += 2;
    const TRect fleche = DessinerFlecheAlignee(ACanvas, r, HauteurElement() / 2, FlecheDroite,
                                               TAlignment::taLeftJustify, TVerticalAlignment::taVerticalCenter,
                                               clBlack, clWhite);
    TRect texte = ARect;
    // The text starts after the arrow plus a third of the row height: 5 pixels for a row of 17.
    texte.Left = fleche.Right + HauteurElement() / 3;
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    DessinerTexteAligne(ACanvas, texte, itemText(AIndex), 0, 0, clNone);
    return;
  }
  const bool ferme = AState.Contient(TOwnerDrawStateFlag::odComboBoxEdit);
  // OnClosedBoxDrawItem serves only the current item in the closed box. List rows, and a closed
  // box without that handler, use OnComboBoxDrawItem.
  const TQzDrawItem& evenement =
      AIndex == currentIndex() && ferme && OnClosedBoxDrawItem ? OnClosedBoxDrawItem : OnComboBoxDrawItem;
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  ACanvas.Brush.Color = selectionne ? clHighlight : CouleurFondSaisie(!isEnabled());
  // A greyed list draws its value greyed too.
  ACanvas.Font.Color = selectionne ? clHighlightText : CouleurTexte(isEnabled());
  // Filled before the handler runs, so it receives a clean background with font and colours
  // already set.
  ACanvas.FillRect(ARect);
  if (evenement) {
    // The handler is also called with index -1 when nothing is selected, and must accept it.
    evenement(this, ACanvas, AIndex, ARect.Width(), ARect.Height(), ARect, AState);
    return;
  }
  if (AIndex < 0) return;
  TRect texte = ARect;
  texte.Left += 2;
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  DessinerTexteAligne(ACanvas, texte, itemText(AIndex), 0, 0, clNone);
}

void TQzComboBox::paintEvent(QPaintEvent*) {
  QStylePainter peintre(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // The style draws the frame and the button; the text is left to DessinerElement, or to the
  // default text below.
  option.currentText.clear();
  peintre.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect zone = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  TCanvasPeintre canevas(peintre);
  if (AfficherTexteParDefaut()) {
    TPoliceCanevas police;
    InitialiserPolice(&police, TFontStyles{TFontStyle::fsItalic}, 8, CouleurTexte(false));
    canevas.Font = PoliceSelonPPI(police, FPPI);
    canevas.Brush.Style = TBrushStyle::bsSolid;
    canevas.Brush.Color = CouleurFondSaisie(!isEnabled());
    canevas.FillRect(TRectDe(zone));
    canevas.Brush.Style = TBrushStyle::bsClear;
    DessinerTexteAligne(canevas, TRectDe(zone), FDefaultText, 0, 0, clNone);
    return;
  }
  // odSelected is not passed, so the closed box keeps the normal field colours even with the
  // focus.
  DessinerElement(canevas, currentIndex(), TRectDe(zone), TOwnerDrawState{TOwnerDrawStateFlag::odComboBoxEdit});
}

void TQzComboBox::wheelEvent(QWheelEvent* AEvenement) {
  if (IgnorerMolette) {
    // An ignored event goes on to the parent, so a surrounding scroll area can scroll while the
    // pointer is over the combo.
    AEvenement->ignore();
    return;
  }
  QComboBox::wheelEvent(AEvenement);
}

void TQzComboBox::focusOutEvent(QFocusEvent* AEvenement) {
  QComboBox::focusOutEvent(AEvenement);
  // A focus loss that does not count as leaving the control triggers neither OnExit nor the
  // validation.
  if (!EstSortieDuControle(*AEvenement, this)) return;
  if (OnExit) OnExit(this);
  // A refused choice keeps the control, the reason shown beside it.
  ValiderALaSortie(this, OnValidate, [this](const QString& AErreur) {
    // No tip is shown if the focus could not be taken back or if the message is blank.
    if (!FocaliserSiPossible() || AErreur.trimmed().isEmpty()) return;
    if (!FInfoBulle) FInfoBulle = new TInfoTipWindow(this);
    // The top right corner in screen coordinates, which also decides the monitor whose bounds are
    // given to the tip.
    const QPoint origine = mapToGlobal(QPoint(width(), 0));
    FInfoBulle->DisplayHint(AErreur, MoniteurDuPoint(origine).Bornes, origine);
  });
}

// Returns an empty text when the value fits, equal widths included. A text 120 wide in a rectangle
// of 100 is returned whole, followed on a new line by the ordinary tooltip if there is one.
QString TQzComboBox::BulleTexteCoupe() const {
  const QString texte = AfficherTexteParDefaut() ? FDefaultText : currentText();
  if (QFontMetrics(font()).horizontalAdvance(texte) <= FRectDernierElement.Width()) return QString();
  return toolTip().isEmpty() ? texte : texte + QStringLiteral("\r\n") + toolTip();
}

bool TQzComboBox::event(QEvent* AEvenement) {
  if (AEvenement->type() == QEvent::ToolTip) {
    const QString bulle = BulleTexteCoupe();
    if (!bulle.isEmpty()) {
      // The application's one hint window, as every other control.
      THintManager::Application().MontrerHint(this, bulle, static_cast<QHelpEvent*>(AEvenement)->globalPos());
      return true;
    }
  }
  // A value that fits falls through to Qt, which shows the ordinary tooltip if one is set.
  return QComboBox::event(AEvenement);
}
