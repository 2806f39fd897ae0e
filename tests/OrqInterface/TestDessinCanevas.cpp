// Canvas helpers: an image aligned in a rectangle.

#include "Dessin/DessinCanevas.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>

namespace {

// Draws a red picture on a white image and checks both the rectangle returned and the pixels
// painted. An empty picture or zone must give an empty rectangle and leave the image white.
class DessinCanevas : public FixtureDessin {};

TEST_F(DessinCanevas, ImageAligneeTailleNaturelleOuReduite) {
  QImage rouge(20, 10, QImage::Format_RGB32);
  rouge.fill(Qt::red);
  struct Cas {
    TRect Zone;
    uint8_t H, V;
    TRect Attendu;
  };
  // In these cases 0 means left or top, 1 right or bottom, 2 centred. For 20 × 10 in 40 × 40,
  // centring gives (40 - 20) / 2 = 10 and (40 - 10) / 2 = 15.
  for (const Cas& c : {Cas{{0, 0, 40, 40}, 0, 0, {0, 0, 20, 10}}, Cas{{0, 0, 40, 40}, 1, 1, {20, 30, 40, 40}},
                       Cas{{0, 0, 40, 40}, 2, 2, {10, 15, 30, 25}},
                       // Too narrow: shrunk to 10 × 5, ratio kept.
                       Cas{{0, 0, 10, 40}, 2, 0, {0, 0, 10, 5}}}) {
    QImage image = ImageBlanche(40, 40);
    TCanvasPeintre canevas(image);
    const TRect r = DessinerImageAlignee(canevas, c.Zone, rouge, c.H, c.V);
    EXPECT_EQ(r, c.Attendu);
    EXPECT_EQ(Pixel(image, (c.Attendu.Left + c.Attendu.Right) / 2, (c.Attendu.Top + c.Attendu.Bottom) / 2),
              CouleurRGB(0xFF0000));
    // The top right corner lies outside all four expected rectangles.
    EXPECT_EQ(Pixel(image, 39, 0), clWhite);
  }
}

TEST_F(DessinCanevas, ImageAligneeRienPourImageOuZoneVide) {
  QImage image = ImageBlanche(10, 10);
  TCanvasPeintre canevas(image);
  QImage petite(4, 4, QImage::Format_RGB32);
  petite.fill(Qt::red);
  EXPECT_EQ(DessinerImageAlignee(canevas, {0, 0, 10, 10}, QImage(), 0, 0), TRect{});
  // Left equals Right, so the zone has no width although it is 5 high.
  EXPECT_EQ(DessinerImageAlignee(canevas, {5, 5, 5, 10}, petite, 0, 0), TRect{});
  EXPECT_EQ(Pixel(image, 5, 5), clWhite);
}

}  // namespace
