/*
 * Shows a small framed tip whose size follows its text. DisplayHint measures the text, asks
 * PositionInfoTip for the place and shows the window; paintEvent then draws the text kept in
 * FTexte with the same font, flags and margin, so that it wraps as measured.
 */
#include "CommunProduits/Affichage/Bulles/QzInfoTypeWindow.h"

#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "Dessin/Canevas.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"

#include <QPainter>

namespace {
constexpr uint32_t FormatTip = DT_NOPREFIX | DT_WORDBREAK;
constexpr int32_t MargeTip = 3;
}  // namespace

// The abscissa is never changed. With bounds from 0 to 1920 and a tip of 200 × 30 at (1800, 500),
// the right edge would be 2000, so the tip moves up to 470; from an ordinate of 20 there is no
// room above, and the current height is added instead.
QPoint PositionInfoTip(const QPoint& APoint, int32_t ALargeur, int32_t AHauteur, int32_t AHauteurActuelle,
                       const TRect& ABornes) {
  QPoint p = APoint;
  if (p.x() + ALargeur > ABornes.Right) {
    if (p.y() - AHauteur > ABornes.Top)
      p.ry() -= AHauteur;
    else
      p.ry() += AHauteurActuelle;
  }
  return p;
}

TInfoTipWindow::TInfoTipWindow(QWidget* AControle)
    : QWidget(AControle, Qt::ToolTip | Qt::FramelessWindowHint), FControle(AControle) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QPoint TInfoTipWindow::DisplayHint(const QString& AHint, const TRect& ABornes, const QPoint& APoint) {
  FTexte = AHint;
  QImage mesure(1, 1, QImage::Format_RGB32);
  TCanvasPeintre canevas(mesure);
  canevas.Font = TQzHintCommun::PoliceHint();
  TRect r{0, 0, ScaleDPI(250), 0};
  canevas.DrawText(AHint, r, FormatTip | DT_CALCRECT);
  const int32_t l = r.Width() + 2 * MargeTip, h = r.Height() + 2 * MargeTip;
  // height() is still that of the tip before this call, since setGeometry comes after.
  const QPoint p = PositionInfoTip(APoint, l, h, height(), ABornes);
  setGeometry(p.x(), p.y(), l, h);
  show();
  update();
  return mapToGlobal(QPoint(0, 0));
}

void TInfoTipWindow::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  TCanvasPeintre canevas(peintre);
  canevas.Brush.Color = clWhite;
  canevas.FillRect(TRect{0, 0, width(), height()});
  canevas.Brush.Color = CouleurCadre();
  canevas.FrameRect(TRect{0, 0, width(), height()});
  canevas.Font = TQzHintCommun::PoliceHint();
  canevas.Brush.Style = TBrushStyle::bsClear;
  TRect r{MargeTip, MargeTip, width() - MargeTip, height() - MargeTip};
  canevas.DrawText(FTexte, r, FormatTip);
}
