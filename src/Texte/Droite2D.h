#pragma once
// A straight line of the plane: a direction vector and one of its points.

#include "Texte/Point2D.h"

#include <memory>

class TDroite2D : public TObject {
  ORQ_CLASSE(TDroite2D, TObject)

 public:
  TDroite2D();

  // The line owns both; the setters copy the coordinates of the given point, and do nothing without one.
  TPoint2D* Vecteur() const { return FVecteur.get(); }
  TPoint2D* Point() const { return FPoint.get(); }
  void SetVecteur(const TPoint2D* vecteur);
  void SetPoint(const TPoint2D* point);

  // The line through AP1 and AP2, its point being AP1.
  void ConstructFrom2Point(const TPoint2D& p1, const TPoint2D& p2);
  // A·x + B·y + C = 0 for every point of the line; False, with three zeros, for a null vector.
  bool GetEquationForme(double& a, double& b, double& c) const;
  // The x of the line at y; False for a horizontal line or a null vector.
  bool CalcXFromY(double y, double& x) const;

 private:
  std::unique_ptr<TPoint2D> FVecteur;
  std::unique_ptr<TPoint2D> FPoint;
};
