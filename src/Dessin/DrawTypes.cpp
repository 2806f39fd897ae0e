/*
 * Computes the boxes that drawing code works in: the bounds of a list of points, a box aligned in
 * a rectangle, and an image shrunk to its container. The image fitting relies on RectAligne for
 * the position, then imposes its own size.
 */
#include "Dessin/DrawTypes.h"

#include <QImage>
#include <algorithm>
#include <cmath>

TRect BoitePoints(const QList<QPoint>& APoints) {
  if (APoints.isEmpty()) return {};
  // Starts from the first point, not from zeros, which would pull the box towards the origin.
  TRect r{APoints[0].x(), APoints[0].y(), APoints[0].x(), APoints[0].y()};
  for (const QPoint& p : APoints) {
    r.Left = std::min(r.Left, p.x());
    r.Top = std::min(r.Top, p.y());
    r.Right = std::max(r.Right, p.x());
    r.Bottom = std::max(r.Bottom, p.y());
  }
  return r;
}

TRect RectAligne(int32_t ALargeur, int32_t AHauteur, const TRect& ARect, uint8_t AHAlign, uint8_t AVAlign) {
  TRect r = ARect;
  switch (AHAlign) {
    case AlignGauche: r.Right = r.Left + ALargeur; break;
    case AlignDroite: r.Left = r.Right - ALargeur; break;
    case AlignCentreH: {
      // Margin truncated: 5 in a width of 10 gives 2 on each side, hence a width of 6. The
      // vertical case below sets Bottom from Top and stays exact.
      const int32_t marge = (ARect.Width() - ALargeur) / 2;
      r.Left = ARect.Left + marge;
      r.Right = ARect.Right - marge;
      break;
    }
    default: break;
  }
  switch (AVAlign) {
    case AlignHaut: r.Bottom = r.Top + AHauteur; break;
    case AlignBas: r.Top = r.Bottom - AHauteur; break;
    case AlignCentreV:
      r.Top = ARect.Top + (ARect.Height() - AHauteur) / 2;
      r.Bottom = r.Top + AHauteur;
      break;
    default: break;
  }
  return r;
}

bool CalculerRectImage(const TRect& AConteneur, const QImage* AImage, uint8_t AHAlign, uint8_t AVAlign, TRect& ARect) {
  if (!AImage || AImage->isNull() || AImage->width() <= 0 || AImage->height() <= 0 || AConteneur.Width() < 1 ||
      AConteneur.Height() < 1) {
    ARect = {AConteneur.Left, AConteneur.Top, AConteneur.Left, AConteneur.Bottom};
    return false;
  }
  const double largeurImage = AImage->width(), hauteurImage = AImage->height();
  int32_t w = AImage->width(), h = AImage->height();
  if (AConteneur.Width() < w) {
    w = AConteneur.Width();
    h = static_cast<int32_t>(std::trunc(AConteneur.Width() * hauteurImage / largeurImage));
  }
  // Tests the height already reduced by the width step: 200 × 100 in 50 × 20 becomes 50 × 25, then
  // 40 × 20.
  if (AConteneur.Height() < h) {
    h = AConteneur.Height();
    w = static_cast<int32_t>(std::trunc(AConteneur.Height() * largeurImage / hauteurImage));
  }
  ARect = RectAligne(w, h, AConteneur, AHAlign, AVAlign);
  // Restores the exact size, since centring may have widened the box by a pixel.
  ARect.SetWidth(w);
  ARect.SetHeight(h);
  return true;
}
