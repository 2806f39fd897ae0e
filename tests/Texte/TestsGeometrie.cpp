/*
 * Checks points and lines in the plane, mainly the degenerate cases where a line has no equation
 * or no single x for a given y. Failure is reported by a false return for lines and by an
 * exception for a bad coordinate index.
 */
#include "Plateforme/Exceptions.h"
#include "Texte/Droite2D.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TDroite2D DroitePar(double x1, double y1, double x2, double y2) {
  TDroite2D droite;
  droite.ConstructFrom2Point(TPoint2D(x1, y1), TPoint2D(x2, y2));
  return droite;
}

TEST(Point2D, Operations) {
  TPoint2D p(3, 4);
  EXPECT_EQ(p.GetCoord(0), 3.0);
  EXPECT_EQ(p.GetCoord(1), 4.0);
  EXPECT_THROW(p.GetCoord(2), ERangeError);
  EXPECT_THROW(p.SetCoord(-1, 0.0), ERangeError);
  const auto d = p.Moins(TPoint2D(1, 6));
  EXPECT_EQ(d->X(), 2.0);
  EXPECT_EQ(d->Y(), -2.0);
  EXPECT_EQ(d->ClassName(), "TPoint2D");
  EXPECT_FALSE(p.EstVecteurNul());
  p.SetNull();
  EXPECT_TRUE(p.EstVecteurNul());
  // Negative zero compares equal to zero, so it counts as null; NaN compares equal to nothing, so
  // it does not.
  EXPECT_TRUE(TPoint2D(-0.0, 0.0).EstVecteurNul());
  EXPECT_FALSE(TPoint2D(std::nan(""), 0.0).EstVecteurNul());
  TPoint2D copie(TPoint2D(5, 6));
  EXPECT_EQ(copie.Y(), 6.0);
}

TEST(Droite2D, EquationEtAbscisse) {
  double a, b, c, x;
  const TDroite2D diagonale = DroitePar(0, 0, 2, 2);
  ASSERT_TRUE(diagonale.GetEquationForme(a, b, c));
  // The coefficients of ax + by + c = 0 are not reduced: this line gives 2x - 2y = 0, not x - y =
  // 0.
  EXPECT_EQ(a, 2.0);
  EXPECT_EQ(b, -2.0);
  EXPECT_EQ(c, 0.0);
  ASSERT_TRUE(diagonale.CalcXFromY(1, x));
  EXPECT_EQ(x, 1.0);

  // Fails even though y = 1 is on the line, since no single x answers.
  EXPECT_FALSE(DroitePar(0, 1, 5, 1).CalcXFromY(1, x));  // horizontal

  // Set to 9 so that the zeros show the outputs are written on failure too.
  a = b = c = 9;
  EXPECT_FALSE(DroitePar(2, 3, 2, 3).GetEquationForme(a, b, c));
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(b, 0.0);
  EXPECT_EQ(c, 0.0);
  EXPECT_FALSE(DroitePar(2, 3, 2, 3).CalcXFromY(0, x));

  const TDroite2D verticale = DroitePar(3, 0, 3, 4);
  for (double y : {-10.0, 0.0, 2.5, 1e6}) {
    ASSERT_TRUE(verticale.CalcXFromY(y, x));
    EXPECT_EQ(x, 3.0) << y;
  }
  // Every point of a line satisfies its equation.
  const TDroite2D oblique = DroitePar(-1, 2, 4, -3.5);
  ASSERT_TRUE(oblique.GetEquationForme(a, b, c));
  EXPECT_NEAR(a * 4 + b * -3.5 + c, 0.0, 1e-12);
  ASSERT_TRUE(oblique.CalcXFromY(2, x));
  EXPECT_NEAR(x, -1.0, 1e-12);
}

TEST(Droite2D, ProprietesCopiees) {
  TDroite2D droite;
  const TPoint2D vecteur(1, 2);
  droite.SetVecteur(&vecteur);
  droite.SetPoint(nullptr);
  // The setter copies the value, so the caller's point may go out of scope; a null pointer gives
  // the null vector.
  EXPECT_NE(droite.Vecteur(), &vecteur);
  EXPECT_EQ(droite.Vecteur()->Y(), 2.0);
  EXPECT_TRUE(droite.Point()->EstVecteurNul());
}

}  // namespace
