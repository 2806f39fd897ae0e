/*
 * Keeps a line as a direction vector and one point, and derives its implicit equation from them on
 * demand; the lookup of x goes through that equation.
 */
#include "Texte/Droite2D.h"

TDroite2D::TDroite2D() : FVecteur(CreerUnique<TPoint2D>()), FPoint(CreerUnique<TPoint2D>()) {}

void TDroite2D::SetVecteur(const TPoint2D* vecteur) {
  if (vecteur) FVecteur->Assign(*vecteur);
}

void TDroite2D::SetPoint(const TPoint2D* point) {
  if (point) FPoint->Assign(*point);
}

void TDroite2D::ConstructFrom2Point(const TPoint2D& p1, const TPoint2D& p2) {
  FVecteur->Assign(*p2.Moins(p1));
  FPoint->Assign(p1);
}

bool TDroite2D::GetEquationForme(double& a, double& b, double& c) const {
  if (FVecteur->EstVecteurNul()) {
    a = b = c = 0.0;
    return false;
  }
  const double vx = FVecteur->X(), vy = FVecteur->Y();
  const double px = FPoint->X(), py = FPoint->Y();
  a = vy;
  b = -vx;
  // Through (1, 2) with direction (3, 4): a = 4, b = -3, c = 3*2 - 1*4 = 2, and 4*1 - 3*2 + 2 = 0.
  c = vx * py - px * vy;
  return true;
}

bool TDroite2D::CalcXFromY(double y, double& x) const {
  double a, b, c;
  if (!GetEquationForme(a, b, c) || a == 0.0) return false;
  x = -(b * y + c) / a;
  return true;
}
