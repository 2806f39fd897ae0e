// Six-state button backgrounds and the aliased canvas helpers, probed on images.

#include "Dessin/DessinCanevas.h"
#include "Dessin/Draw6Etats.h"
#include "Dessin/JeuxCouleurs.h"
#include "OutilsDessin.h"

namespace {

class Draw6Etats : public FixtureDessin {};

// Two buttons are painted side by side, the left one without a frame and the right one with it.
// Right and bottom bounds are exclusive: the first rectangle covers columns 0 to 29, the second 30
// to 59.
TEST_F(Draw6Etats, FondNormalSansEtAvecCadre) {
  QImage image = ImageBlanche(60, 30);
  // Both font colours are copied out because the canvas ends with the inner block, before the
  // image is read.
  TColor policeSansCadre = 0, policeAvecCadre = 0;
  {
    TCanvasPeintre canevas(image);
    DessinerFondBouton(canevas, TRect{0, 0, 30, 30}, FBITI_Normal, false, false, clNone, clNone, clNone, clNone);
    policeSansCadre = canevas.Font.Color;
    DessinerFondBouton(canevas, TRect{30, 0, 60, 30}, FBITI_Normal, true, false, clNone, clNone, clNone, clNone);
    policeAvecCadre = canevas.Font.Color;
  }
  // Without a frame the fill reaches the corners, so (0, 0) and (29, 29) have the same colour as
  // the centre.
  EXPECT_EQ(Pixel(image, 0, 0), CouleurRGB(0xF8F8F8));
  EXPECT_EQ(Pixel(image, 15, 15), CouleurRGB(0xF8F8F8));
  EXPECT_EQ(Pixel(image, 29, 29), CouleurRGB(0xF8F8F8));
  // The frame also changes the fill: the normal state gives 0xEDEDED inside a frame and 0xF8F8F8
  // without one.
  EXPECT_EQ(Pixel(image, 45, 15), CouleurRGB(0xEDEDED));
  EXPECT_EQ(Pixel(image, 45, 0), CouleurRGB(0x6B6E77));   // top edge
  EXPECT_EQ(Pixel(image, 30, 15), CouleurRGB(0x6B6E77));  // left edge
  EXPECT_EQ(Pixel(image, 59, 15), CouleurRGB(0x6B6E77));  // right edge, R - 1
  EXPECT_EQ(Pixel(image, 30, 0), clWhite);                // the chamfered corner
  EXPECT_EQ(policeSansCadre, CouleurBordure(true));
  EXPECT_EQ(policeAvecCadre, CouleurBordure(true));
}

TEST_F(Draw6Etats, EtatsEtThemes) {
  EXPECT_EQ(CouleurFondEtat(FBITI_MouseOn), CouleurRGB(0xE2E2E2));
  // A state number with no colour of its own falls back to the background of the unframed normal
  // state.
  EXPECT_EQ(CouleurFondEtat(17), CouleurRGB(0xF8F8F8));
  TCanvasCapture canevas;
  DessinerFondBouton(canevas, TRect{0, 0, 20, 20}, FBITI_Down, true, false, clNone, clNone, clNone, clNone);
  // The capture canvas is read after the call, so these checks rely on DessinerFondBouton leaving
  // its brush, pen and font colours set.
  EXPECT_EQ(canevas.Brush.Color, CouleurRGB(0xC5C5C5));
  EXPECT_EQ(canevas.Pen.Color, clBlack);
  EXPECT_EQ(canevas.Font.Color, clWhite);
  // A marker colour is put in the pen first: still finding it after the call shows that this
  // variant fills the background without choosing a pen.
  canevas.Pen.Color = CouleurRGB(0x112233);
  DessinerFondBouton(canevas, TRect{0, 0, 20, 20}, FBITI_Down, true, true, clNone, clNone, clNone, clNone);
  EXPECT_EQ(canevas.Brush.Color, CouleurRGB(0x6B6E77));
  EXPECT_EQ(canevas.Pen.Color, CouleurRGB(0x112233));
  // The first colour replaces the state's background and the last one its border. clNone, as in
  // the calls above, keeps the colour of the state.
  DessinerFondBouton(canevas, TRect{0, 0, 20, 20}, FBITI_Normal, true, false, CouleurRGB(0xABCDEF), clNone, clNone,
                     CouleurRGB(0x00FF00));
  EXPECT_EQ(canevas.Brush.Color, CouleurRGB(0xABCDEF));
  EXPECT_EQ(canevas.Pen.Color, CouleurRGB(0x00FF00));
  // The theme is switched last because the checks above expect the light colours: the hovered
  // background goes from 0xE2E2E2 to 0x6B6E77.
  Theme(true);
  EXPECT_EQ(CouleurFondEtat(FBITI_MouseOn), CouleurRGB(0x6B6E77));
  DessinerFondBouton(canevas, TRect{0, 0, 20, 20}, FBITI_MouseOn, true, false, clNone, clNone, clNone, clNone);
  EXPECT_EQ(canevas.Brush.Color, CouleurRGB(0x6B6E77));  // the dark theme never changes the brush
  EXPECT_EQ(canevas.Pen.Color, CouleurRGB(0xE2E2E2));
}

struct CasFleche {
  int32_t Taille;
  uint8_t Direction;
  QSize Attendue;
};

class TailleFlecheTable : public Draw6Etats, public ::testing::WithParamInterface<CasFleche> {};

TEST_P(TailleFlecheTable, DonneLaBoiteDeLaFleche) {
  EXPECT_EQ(TailleFleche(GetParam().Taille, GetParam().Direction), GetParam().Attendue);
}

// An even size is first made odd. Sideways arrows go up, so 6 and 7 both give 7, hence a box of (7
// + 1) / 2 = 4 by 7 + 1 = 8; the upward arrow swaps the two sides. The corner goes down to 5 and
// gives 5 by 5. Direction 9 is unknown and gives an empty size.
INSTANTIATE_TEST_SUITE_P(Directions, TailleFlecheTable,
                         ::testing::Values(CasFleche{6, FlecheGauche, QSize(4, 8)}, CasFleche{7, FlecheDroite, QSize(4, 8)},
                                           CasFleche{6, FlecheHaut, QSize(8, 4)}, CasFleche{6, FlecheCoin, QSize(5, 5)},
                                           CasFleche{6, 9, QSize(0, 0)}));

TEST_F(Draw6Etats, FlecheGaucheDeTailleSixFaitSeptPixelsDeHaut) {
  QImage image = ImageBlanche(20, 20);
  TRect r;
  {
    TCanvasPeintre canevas(image);
    // This pen colour differs from the arrow's, so the check after the call proves that
    // DessinerFleche puts the caller's pen back.
    canevas.Pen.Color = CouleurRGB(0x123456);
    r = DessinerFleche(canevas, 2, 2, 6, FlecheGauche, clBlack, clBlack);
    EXPECT_EQ(canevas.Pen.Color, CouleurRGB(0x123456));
  }
  // The returned rectangle is the 4 by 8 box placed at (2, 2), with exclusive right and bottom
  // bounds.
  EXPECT_EQ(r, (TRect{2, 2, 6, 10}));
  // Both bounds start outside the image so that the first black pixel replaces them. If nothing
  // were drawn, the height would come out as -1 - 20 + 1 = -20 and the check would fail.
  int haut = 20, bas = -1;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      if (Pixel(image, x, y) == clBlack) {
        haut = std::min(haut, y);
        bas = std::max(bas, y);
      }
  EXPECT_EQ(bas - haut + 1, 7 + 1);  // the outline reaches both ends: s + 1 rows, s = 7
  TCanvasCapture capture;
  // The furthest point drawn is at 5, so the exclusive bounds of the rectangle are 6.
  EXPECT_EQ(DessinerFleche(capture, 0, 0, 6, FlecheCoin, clBlack, clBlack), (TRect{0, 0, 6, 6}));
  ASSERT_EQ(capture.Traces().size(), 1u);
  EXPECT_EQ(capture.Traces()[0].Points[1], QPoint(5, 5));  // s = 5
  // An unknown direction gives an empty rectangle rather than an error.
  EXPECT_EQ(DessinerFleche(capture, 0, 0, 6, 7, clBlack, clBlack), TRect{});
}

TEST_F(Draw6Etats, FlecheAligneeEtEpaisse) {
  TCanvasCapture canevas;
  const TRect r = DessinerFlecheAlignee(canevas, TRect{0, 0, 20, 20}, 6, FlecheBas, TAlignment::taCenter,
                                        TVerticalAlignment::taAlignBottom, clBlack, clBlack);
  // The downward arrow of size 6 has an 8 by 4 box: centred in 20 it starts at (20 - 8) / 2 = 6,
  // and against the bottom at 20 - 4 = 16.
  EXPECT_EQ(r.Left, 6);
  EXPECT_EQ(r.Top, 16);
  const TRect e = DessinerFlecheEpaisse(canevas, 0, 0, 9, FlecheDroite, clBlack, clNone);
  EXPECT_EQ(e, (TRect{0, 0, 9, 10}));
  // The thick arrow has no corner form, unlike DessinerFleche, and answers with an empty
  // rectangle.
  EXPECT_EQ(DessinerFlecheEpaisse(canevas, 0, 0, 9, FlecheCoin, clBlack, clNone), TRect{});
}

TEST_F(Draw6Etats, DrawTickEtCoches) {
  TCanvasCapture canevas;
  // The cast makes a value outside the tick types. It must come before the dash, since the next
  // check wants a canvas on which nothing has been traced.
  EXPECT_EQ(DrawTick(canevas, 3, 3, 8, static_cast<TypeTick>(5), clBlack, clBlack), TRect{});
  EXPECT_TRUE(canevas.Traces().empty());
  // A dash takes the full size in width but is two pixels high: 3 + 8 = 11 and 3 + 2 = 5.
  EXPECT_EQ(DrawTick(canevas, 3, 3, 8, TypeTick::tkDash, clBlack, clBlack), (TRect{3, 3, 11, 5}));

  QImage image = ImageBlanche(40, 20);
  {
    TCanvasPeintre peintre(image);
    // Pen width and brush are given unusual values to see what survives: the check box puts the
    // brush back but leaves the pen at width 1.
    peintre.Pen.Width = 2;
    peintre.Brush.Color = CouleurRGB(0x445566);
    TEtatDessinCoche etat;
    etat.Coche = true;
    EXPECT_EQ(DessinerCoche(peintre, 0, 0, 13, etat), (TRect{0, 0, 13, 13}));
    EXPECT_EQ(peintre.Pen.Width, 1);
    EXPECT_EQ(peintre.Brush.Color, CouleurRGB(0x445566));
    DessinerRadio(peintre, 20, 0, 13, etat);
  }
  EXPECT_EQ(Pixel(image, 0, 6), NuancesGris()[8]);  // outline in the mark colour
  // The radio button starts at x = 20 and is 13 wide, so its centre is at 20 + 6 = 26, on row 6.
  EXPECT_EQ(Pixel(image, 26, 6), NuancesGris()[8]);  // the disc of a checked radio button
}

TEST_F(Draw6Etats, RemplirTransparentEtVoile) {
  TCanvasCapture canevas;
  canevas.Brush.Color = CouleurRGB(0x123456);
  // An area of zero width must return before the brush is touched; the same call with a real area
  // then leaves the brush black.
  RemplirTransparent(canevas, 80, TRect{0, 0, 0, 10}, clBlack, clWhite);
  EXPECT_TRUE(canevas.Traces().empty());
  EXPECT_EQ(canevas.Brush.Color, CouleurRGB(0x123456));
  RemplirTransparent(canevas, 80, TRect{0, 0, 10, 10}, clBlack, clWhite);
  EXPECT_EQ(canevas.Brush.Color, clBlack);
  QImage image = ImageBlanche(10, 10);
  {
    TCanvasPeintre peintre(image);
    RemplirVoile(peintre, TRect{0, 0, 10, 10}, true);
  }
  const QColor c = image.pixelColor(5, 5);
  EXPECT_LT(c.red(), 255);
  // The veil mixes 80 parts in 255 of level 128 into white: 255 - 127 * 80 / 255 = 255 - 39 = 216,
  // with one level of rounding allowed.
  EXPECT_NEAR(c.green(), 255 - (255 - 128) * 80 / 255, 1);
}

}  // namespace
