/*
 * Works out positions with integer arithmetic on rectangles; nothing is kept between calls and no
 * function here calls another. Some answer a corner for a box of a given size, the others a whole
 * rectangle that may also be cut to the area.
 */
#include "CommunProduits/Affichage/Fiches/PlacementFiche.h"

#include <cmath>

QPoint PositionDansZone(int32_t X, int32_t Y, int32_t ALargeur, int32_t AHauteur, const TRect& AZone) {
  const int32_t x = X < AZone.Left ? AZone.Left : X + ALargeur > AZone.Right ? AZone.Right - ALargeur : X;
  const int32_t y = Y < AZone.Top ? AZone.Top : Y + AHauteur > AZone.Bottom ? AZone.Bottom - AHauteur : Y;
  return QPoint(x, y);
}

QPoint PositionPresDe(const TRect& ARect, int32_t ALargeur, int32_t AHauteur, const TRect& AZone) {
  const double dL = std::hypot(double(ARect.Left - AZone.Left), double(ARect.Top - AZone.Top));
  const double dR = std::hypot(double(AZone.Right - ARect.Right), double(AZone.Bottom - ARect.Bottom));
  int32_t x = ARect.Left - ALargeur;
  if (x < AZone.Left) {
    // When neither side has room, a larger dR means ARect is nearer the top-left corner, so the
    // box goes to the right edge.
    if (ARect.Right + ALargeur <= AZone.Right)
      x = ARect.Right;
    else
      x = dR > dL ? AZone.Right - ALargeur : AZone.Left;
  }
  int32_t y = ARect.Bottom;
  if (ARect.Bottom + AHauteur > AZone.Bottom) {
    if (ARect.Top - AHauteur >= AZone.Top)
      y = ARect.Top - AHauteur;
    else
      y = dR > dL ? AZone.Bottom - AHauteur : AZone.Top;
  }
  return QPoint(x, y);
}

QPoint PositionCentree(const TRect& AReference, int32_t ALargeur, int32_t AHauteur) {
  return QPoint(AReference.Left + (AReference.Width() - ALargeur) / 2,
                AReference.Top + (AReference.Height() - AHauteur) / 2);
}

TRect ContenirDansZone(const TRect& ABornes, const TRect& AZone) {
  int32_t x = std::max(ABornes.Left, AZone.Left);
  int32_t y = std::max(ABornes.Top, AZone.Top);
  const int32_t l = std::min(ABornes.Width(), AZone.Width());
  const int32_t h = std::min(ABornes.Height(), AZone.Height());
  // The size was cut first, so pulling back cannot pass the left edge: 900 to 1200 in an area of 0
  // to 1000 becomes 700 to 1000.
  if (x + l > AZone.Right) x = AZone.Right - l;
  if (y + h > AZone.Bottom) y = AZone.Bottom - h;
  return TRect{x, y, x + l, y + h};
}

TRect PlacerRectHint(const TRect& ARect, const QPoint& APoint, const TRect& AZone, bool& AModifie) {
  const int32_t l = ARect.Width(), h = ARect.Height();
  TRect r{APoint.x(), APoint.y(), APoint.x() + l, APoint.y() + h};
  AModifie = false;
  auto decaler = [&r](int32_t dx, int32_t dy) {
    r.Left += dx;
    r.Right += dx;
    r.Top += dy;
    r.Bottom += dy;
  };
  // Moves by the whole height, not by the excess: with the area ending at 1000, a hint 40 high at
  // 980 goes to 940 and ends at the point.
  if (r.Bottom > AZone.Bottom) {
    decaler(0, -h);
    AModifie = true;
  }
  if (r.Right > AZone.Right) {
    decaler(-l, 0);
    AModifie = true;
  }
  if (r.Left < AZone.Left) {
    decaler(AZone.Left - r.Left, 0);
    AModifie = true;
  }
  if (r.Top < AZone.Top) {
    decaler(0, AZone.Top - r.Top);
    AModifie = true;
  }
  if (r.Width() > AZone.Width()) {
    r.SetWidth(AZone.Width());
    AModifie = true;
  }
  if (r.Height() > AZone.Height()) {
    r.SetHeight(AZone.Height());
    AModifie = true;
  }
  // An unmodified answer is ARect itself, not the rectangle at APoint.
  return AModifie ? r : ARect;
}
