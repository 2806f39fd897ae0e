#pragma once
// A point or vector of the plane, in double precision.

#include "Plateforme/Objet.h"

#include <cstdint>
#include <memory>

enum TypeSensRotation : uint8_t { srHoraire, srTrigonometrique, srAucun };

class TPoint2D : public TObject {
  ORQ_CLASSE(TPoint2D, TObject)

 public:
  TPoint2D() = default;
  TPoint2D(double x, double y) : FCoord{x, y} {}
  TPoint2D(const TPoint2D& point) : TObject(), FCoord{point.FCoord[0], point.FCoord[1]} {}
  TPoint2D& operator=(const TPoint2D& point) {
    Assign(point);
    return *this;
  }

  // Coordinate 0 is x, 1 is y; any other number raises ERangeError.
  double GetCoord(int numero) const;
  void SetCoord(int numero, double valeur);
  double X() const { return FCoord[0]; }
  double Y() const { return FCoord[1]; }

  void Assign(const TPoint2D& point);
  // This point minus the given one, a new point owned by the caller.
  std::unique_ptr<TPoint2D> Moins(const TPoint2D& point) const;
  void SetNull();
  // Both coordinates exactly 0 (a coordinate that is not a number is not 0).
  bool EstVecteurNul() const;

 private:
  double FCoord[2] = {0.0, 0.0};
};
