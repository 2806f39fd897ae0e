// Resizing pictures.

#include "Dessin/RedimensionnementImage.h"

#include <gtest/gtest.h>

namespace {

// Checks that RedimensionnerImage changes the picture it is given and returns true for a new size,
// but returns false for a null picture, an unchanged size or a zero width.
QImage Image(int l, int h) {
  QImage image(l, h, QImage::Format_ARGB32);
  image.fill(Qt::red);
  return image;
}

TEST(RedimensionnementImage, TailleEtCasSansEffet) {
  QImage image = Image(3, 6);
  EXPECT_TRUE(RedimensionnerImage(image, 2, 5));
  EXPECT_EQ(image.size(), QSize(2, 5));
  EXPECT_EQ(image.pixelColor(1, 2), QColor(Qt::red));
  QImage vide;
  EXPECT_FALSE(RedimensionnerImage(vide, 10, 10));
  image = Image(10, 10);
  EXPECT_FALSE(RedimensionnerImage(image, 10, 10));
  EXPECT_FALSE(RedimensionnerImage(image, 0, 10));
}

}  // namespace
