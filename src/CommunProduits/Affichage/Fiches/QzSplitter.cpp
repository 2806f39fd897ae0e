/*
 * Lets the user resize a neighbouring control by dragging a bar, and draws a thin bevelled
 * separator. For the splitter, SetAlign chooses the cursor, and the cursor in turn decides the
 * thickness and the direction of the grip. A press records the mouse position and the size of the
 * control; each move works out the new size from those two values until a release.
 */
#include "CommunProduits/Affichage/Fiches/QzSplitter.h"

#include "Dessin/Canevas.h"
#include "Dessin/JeuxCouleurs.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

namespace {
constexpr TColor CouleurSurvol = CouleurRGB(0x4B4B4B);
constexpr int32_t EpaisseurSeparateur = 8;
constexpr int32_t EpaisseurLigne = 2;
}  // namespace

TQzSplitter::TQzSplitter(QWidget* AParent) : QWidget(AParent) {
  setAttribute(Qt::WA_Hover);
  SetAlign(TAlign::alLeft);
}

void TQzSplitter::SetAlign(TAlign AValeur) {
  FAlign = AValeur;
  DefinirAlignement(this, AValeur);
  const bool vertical = AValeur == TAlign::alLeft || AValeur == TAlign::alRight;
  // Must come before RequestAlign, which does nothing without a splitting cursor.
  setCursor(vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
  RequestAlign();
}

void TQzSplitter::RequestAlign() {
  const Qt::CursorShape forme = cursor().shape();
  if (forme != Qt::SplitHCursor && forme != Qt::SplitVCursor) return;
  // Only the thickness is set; the length stays as the container gave it.
  if (FAlign != TAlign::alLeft && FAlign != TAlign::alRight)
    resize(width(), EpaisseurSeparateur);
  else
    resize(EpaisseurSeparateur, height());
}

TColor TQzSplitter::CouleurTrait() const { return FSurvol ? CouleurSurvol : CouleurCadre(); }

void TQzSplitter::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  TCanvasPeintre canevas(peintre);
  canevas.Pen.Color = CouleurTrait();
  // The direction is read from the cursor, not from FAlign. The lines at 3 and 4 are the two
  // middle pixels of the 8 (0 to 7).
  if (cursor().shape() == Qt::SplitHCursor) {
    canevas.MoveTo(3, 0);
    canevas.LineTo(3, height());
    canevas.Pen.Color = clWhite;
    canevas.MoveTo(4, 0);
    canevas.LineTo(4, height());
  } else {
    canevas.MoveTo(0, 3);
    canevas.LineTo(width(), 3);
    canevas.Pen.Color = clWhite;
    canevas.MoveTo(0, 4);
    canevas.LineTo(width(), 4);
  }
}

void TQzSplitter::enterEvent(QEnterEvent* AEvenement) {
  QWidget::enterEvent(AEvenement);
  FSurvol = true;
  update();
}

void TQzSplitter::leaveEvent(QEvent* AEvenement) {
  QWidget::leaveEvent(AEvenement);
  FSurvol = false;
  update();
}

void TQzSplitter::mousePressEvent(QMouseEvent* AEvenement) {
  // Without a control to resize, or with another button, the base class ignores the press and Qt
  // offers it to the parent.
  if (AEvenement->button() != Qt::LeftButton || !FControle) return QWidget::mousePressEvent(AEvenement);
  FGlisse = true;
  // Global coordinates, because the splitter itself can move as the control changes size, which
  // would shift local ones.
  FOrigine = AEvenement->globalPosition().toPoint();
  const bool horizontal = FAlign == TAlign::alLeft || FAlign == TAlign::alRight;
  FTailleOrigine = horizontal ? FControle->width() : FControle->height();
}

void TQzSplitter::mouseMoveEvent(QMouseEvent* AEvenement) {
  // FControle turns null if the control is destroyed during the drag, and the moves then have no
  // effect.
  if (!FGlisse || !FControle) return QWidget::mouseMoveEvent(AEvenement);
  const QPoint d = AEvenement->globalPosition().toPoint() - FOrigine;
  // The size follows the mouse at once, never below 0.
  switch (FAlign) {
    case TAlign::alLeft: FControle->resize(std::max(0, FTailleOrigine + d.x()), FControle->height()); break;
    // On the right or at the bottom the control grows when the mouse goes back: from a width of
    // 200, a move of -30 gives 230. On the left, a move of -250 gives max(0, -50), so 0.
    case TAlign::alRight: FControle->resize(std::max(0, FTailleOrigine - d.x()), FControle->height()); break;
    case TAlign::alTop: FControle->resize(FControle->width(), std::max(0, FTailleOrigine + d.y())); break;
    case TAlign::alBottom: FControle->resize(FControle->width(), std::max(0, FTailleOrigine - d.y())); break;
    default: FControle->resize(FControle->width(), std::max(0, FTailleOrigine + d.y())); break;
  }
}

void TQzSplitter::mouseReleaseEvent(QMouseEvent* AEvenement) {
  // The release of any button ends the drag.
  FGlisse = false;
  QWidget::mouseReleaseEvent(AEvenement);
}

TQzLineSep::TQzLineSep(QWidget* AParent) : QFrame(AParent) { SetVertical(false); }

void TQzLineSep::SetVertical(bool AValeur) {
  FVertical = AValeur;
  // Lifts the limits of the former direction. Otherwise, going from horizontal to vertical would
  // keep the fixed height of 2 and leave a 2 by 2 square.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (AValeur)
    setFixedWidth(EpaisseurLigne);
  else
    setFixedHeight(EpaisseurLigne);
}

void TQzLineSep::resizeEvent(QResizeEvent* AEvenement) {
  QFrame::resizeEvent(AEvenement);
  // This resize can bring a second event, which finds the right thickness and stops there.
  if (FVertical && width() != EpaisseurLigne) resize(EpaisseurLigne, height());
  if (!FVertical && height() != EpaisseurLigne) resize(width(), EpaisseurLigne);
}

void TQzLineSep::paintEvent(QPaintEvent*) {
  // The base class is not called, so no QFrame border is drawn. The two lines, at 0 and 1, fill
  // the whole thickness.
  QPainter peintre(this);
  TCanvasPeintre canevas(peintre);
  // A bevel line: the shadow, then the light beside it.
  canevas.Pen.Color = clBtnShadow;
  if (FVertical) {
    canevas.MoveTo(0, 0);
    canevas.LineTo(0, height());
    canevas.Pen.Color = clBtnHighlight;
    canevas.MoveTo(1, 0);
    canevas.LineTo(1, height());
  } else {
    canevas.MoveTo(0, 0);
    canevas.LineTo(width(), 0);
    canevas.Pen.Color = clBtnHighlight;
    canevas.MoveTo(0, 1);
    canevas.LineTo(width(), 1);
  }
}
