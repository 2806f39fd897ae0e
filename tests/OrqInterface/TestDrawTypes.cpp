// Placement of rectangles and images, parity helpers and the small drawing records.

#include "Dessin/DrawTypes.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// Centring 10 in 21 would leave 11 pixels to share, so the width grows to 11 and each margin is 5.
// This adjustment is horizontal: centred vertically, the height stays 10 and the top is 11 / 2 =
// 5, rounded down.
TEST(RectAligne, CentrerGardeDesMargesEgales) {
  const TRect r = RectAligne(10, 10, TRect{0, 0, 21, 21}, AlignCentreH, AlignHaut);
  EXPECT_EQ(r.Width(), 11);
  EXPECT_EQ(r.Left, 5);
  EXPECT_EQ(21 - r.Right, 5);
  EXPECT_EQ(r.Top, 0);
  EXPECT_EQ(r.Height(), 10);
  const TRect v = RectAligne(10, 10, TRect{0, 0, 21, 21}, AlignGauche, AlignCentreV);
  EXPECT_EQ(v.Top, 5);
  EXPECT_EQ(v.Height(), 10);
  EXPECT_EQ(v.Width(), 10);
}

struct CasAlignement {
  uint8_t H, V;
  TRect Attendu;
};

class RectAligneTable : public ::testing::TestWithParam<CasAlignement> {};

TEST_P(RectAligneTable, PlaceLaBoiteDansLeRectangle) {
  const CasAlignement c = GetParam();
  EXPECT_EQ(RectAligne(4, 6, TRect{10, 20, 30, 40}, c.H, c.V), c.Attendu);
}

// Code 0 aligns left or top, 1 right or bottom, and 2 centres: (20 - 4) / 2 = 8 gives left 18, and
// (20 - 6) / 2 = 7 gives top 27. Codes outside these, such as 7 and 9, return the whole rectangle
// instead of a placed box.
INSTANTIATE_TEST_SUITE_P(Codes, RectAligneTable,
                         ::testing::Values(CasAlignement{0, 0, {10, 20, 14, 26}}, CasAlignement{1, 1, {26, 34, 30, 40}},
                                           CasAlignement{2, 2, {18, 27, 22, 33}},
                                           CasAlignement{7, 9, {10, 20, 30, 40}}));

// A box too large is neither cut nor shrunk: (20 - 30) / 2 = -5, so it sticks out by 5 on either
// side.
TEST(RectAligne, UneBoitePlusGrandeDepasseDesDeuxCotes) {
  const TRect r = RectAligne(30, 5, TRect{0, 0, 20, 20}, AlignCentreH, AlignHaut);
  EXPECT_EQ(r.Left, -5);
  EXPECT_EQ(r.Right, 25);
}

// The tighter side sets the scale. In 200 by 20 the height allows 20 / 50 = 0.4, which gives 40 by
// 20 and a left of (200 - 40) / 2 = 80. In 300 by 300 the image keeps its 100 by 50, since it is
// shrunk but not enlarged.
TEST(CalculerRectImage, ReduitLImageEnGardantSesProportions) {
  const QImage image(100, 50, QImage::Format_ARGB32);
  TRect r;
  ASSERT_TRUE(CalculerRectImage(TRect{0, 0, 50, 50}, &image, AlignGauche, AlignHaut, r));
  EXPECT_EQ(r.Width(), 50);
  EXPECT_EQ(r.Height(), 25);
  ASSERT_TRUE(CalculerRectImage(TRect{0, 0, 200, 20}, &image, AlignCentreH, AlignCentreV, r));
  EXPECT_EQ(r.Width(), 40);
  EXPECT_EQ(r.Height(), 20);
  EXPECT_EQ(r.Left, 80);
  ASSERT_TRUE(CalculerRectImage(TRect{0, 0, 300, 300}, &image, AlignDroite, AlignBas, r));
  EXPECT_EQ(r, (TRect{200, 250, 300, 300}));
}

TEST(CalculerRectImage, RefuseSansImageOuSansPlace) {
  const QImage image(100, 50, QImage::Format_ARGB32);
  const QImage vide;
  TRect r;
  // The area has no width, as left and right are both 3. The result is still written: it receives
  // the area itself.
  EXPECT_FALSE(CalculerRectImage(TRect{3, 4, 3, 50}, &image, 0, 0, r));
  EXPECT_EQ(r, (TRect{3, 4, 3, 50}));
  // A null QImage also fails, but here the result comes back with zero width, so callers should
  // test the return value first.
  EXPECT_FALSE(CalculerRectImage(TRect{3, 4, 60, 50}, &vide, 0, 0, r));
  EXPECT_EQ(r.Width(), 0);
  EXPECT_FALSE(CalculerRectImage(TRect{3, 4, 60, 50}, nullptr, 0, 0, r));
}

TEST(Parite, RendrePairEtImpair) {
  // The flag gives the direction when the parity has to change: true goes up, false goes down. A
  // number that already has the right parity is returned as it is.
  EXPECT_EQ(RendreImpair(4, true), 5);
  EXPECT_EQ(RendreImpair(4, false), 3);
  EXPECT_EQ(RendrePair(4, true), 4);
  EXPECT_EQ(RendrePair(4, false), 4);
  EXPECT_EQ(RendrePair(-3, true), -2);
  EXPECT_EQ(RendrePair(-3, false), -4);
  // In C++ -3 % 2 is -1, so a parity test that compared the remainder with 1 would miss negative
  // odd numbers.
  EXPECT_TRUE(EstImpair(-3));
  EXPECT_TRUE(EstPair(0));
}

TEST(TypesDessin, FormesCouleursEtEtats) {
  // CreateOne repeats its first colour in the first three places and keeps the second argument for
  // the last one.
  const TCtrlColors un = TCtrlColors::CreateOne(clWhite, clNone);
  EXPECT_EQ(un, TCtrlColors::CreateMulti(clWhite, clWhite, clWhite, clNone));
  TShapeInfos forme = TShapeInfos::CreateFull(TypeCharShape::csCircle, "A", un, "indice", TypePerimetre::pEpais);
  EXPECT_TRUE(forme.Initialized());
  // Reset also puts the thick perimeter back to the thin one and the background to 0, so nothing
  // of the old shape is carried into the next use.
  forme.Reset();
  EXPECT_FALSE(forme.Initialized());
  EXPECT_EQ(forme.FPerimetre, TypePerimetre::pFin);
  EXPECT_EQ(forme.Colors.FBackgroundColor, 0);
  TypeEtatsDessin a, b;
  EXPECT_FALSE(a != b);
  // One differing state is enough to make two records unequal; index 5 shows that the comparison
  // goes beyond the first entries.
  b.Etats[5] = true;
  EXPECT_TRUE(a != b);
}

}  // namespace
