/*
 * Implements access, copying and subtraction on an array of two coordinates; the numbered
 * accessors check the index first, because another number would reach outside the array.
 */
#include "Texte/Point2D.h"

#include "Plateforme/Exceptions.h"

double TPoint2D::GetCoord(int numero) const {
  if (numero != 0 && numero != 1) throw ERangeError();
  return FCoord[numero];
}

void TPoint2D::SetCoord(int numero, double valeur) {
  if (numero != 0 && numero != 1) throw ERangeError();
  FCoord[numero] = valeur;
}

void TPoint2D::Assign(const TPoint2D& point) {
  FCoord[0] = point.FCoord[0];
  FCoord[1] = point.FCoord[1];
}

std::unique_ptr<TPoint2D> TPoint2D::Moins(const TPoint2D& point) const {
  return CreerUnique<TPoint2D>(FCoord[0] - point.FCoord[0], FCoord[1] - point.FCoord[1]);
}

void TPoint2D::SetNull() { FCoord[0] = FCoord[1] = 0.0; }

// The comparison has no tolerance: 1e-300 is not null, but -0.0 is.
bool TPoint2D::EstVecteurNul() const { return FCoord[0] == 0.0 && FCoord[1] == 0.0; }
