// Resizing pictures.

#include "Dessin/RedimensionnementImage.h"

#include <gtest/gtest.h>

namespace {

QImage Image(int l, int h) {
  QImage image(l, h, QImage::Format_ARGB32);
  image.fill(Qt::red);
  return image;
}

TEST(RedimensionnementImage, ProportionsEtCasSansEffet) {
  struct Cas {
    int L, H;
    int Largeur, Hauteur;  // the box for AjusterImageDans
    QSize Attendue;
  } cas[] = {{200, 100, 50, 50, {50, 25}},  // width tighter
             {100, 200, 50, 50, {25, 50}},  // height tighter
             {30, 10, 15, 100, {15, 5}},
             {5, 2, 5, 10, {5, 2}}};        // already its size: unchanged
  for (const Cas& c : cas) {
    QImage image = Image(c.L, c.H);
    const bool change = AjusterImageDans(image, c.Largeur, c.Hauteur);
    EXPECT_EQ(image.size(), c.Attendue) << c.L << "x" << c.H;
    EXPECT_EQ(change, QSize(c.L, c.H) != c.Attendue);
  }
  QImage image = Image(5, 2);  // 2.5 rounds to even
  EXPECT_TRUE(RedimensionnerLargeur(image, 5 * 5));
  EXPECT_EQ(image.size(), QSize(25, 10));
  image = Image(3, 6);
  EXPECT_TRUE(RedimensionnerHauteur(image, 5));
  EXPECT_EQ(image.size(), QSize(2, 5));  // 2.5 → 2
  EXPECT_EQ(image.pixelColor(1, 2), QColor(Qt::red));
  QImage vide;
  EXPECT_FALSE(RedimensionnerImage(vide, 10, 10));
  EXPECT_FALSE(AjusterImageDans(vide, 10, 10));
  image = Image(10, 10);
  EXPECT_FALSE(RedimensionnerImage(image, 10, 10));
  EXPECT_FALSE(RedimensionnerImage(image, 0, 10));
}

}  // namespace
