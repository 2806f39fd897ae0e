// Anti-aliased helpers and shapes drawn into images.

#include "Dessin/DessinGP.h"
#include "Dessin/JeuxCouleurs.h"
#include "OutilsDessin.h"

namespace {

// Exercises the anti-aliased drawing helpers in two ways. Tests that need pixels paint into a
// white image and sample chosen points; tests that need geometry, text or pen and brush state use
// a canvas that records its traces. Points on curved or blended edges are compared with a
// threshold, flat areas with an exact colour.
class DessinGP : public FixtureDessin {};

TEST_F(DessinGP, RectGPInterieurRentreDeLaMoitieDuStylo) {
  TCanvasCapture canevas;
  canevas.Pen.Width = 3;
  // Half of 3 is rounded up to 2 on each side: 20 - 4 = 16 wide and 10 - 4 = 6 high. A pen of 2
  // takes 1 from each side.
  EXPECT_EQ(RectGPInterieur(canevas, TRect{0, 0, 20, 10}), QRectF(2, 2, 16, 6));
  canevas.Pen.Width = 2;
  EXPECT_EQ(RectGPInterieur(canevas, TRect{0, 0, 20, 10}), QRectF(1, 1, 18, 8));
  EXPECT_EQ(RectDepuisGP(RectGP(TRect{1, 2, 3, 4})), (TRect{1, 2, 3, 4}));
}

TEST_F(DessinGP, AlphaZeroOpaqueEtHachures) {
  // An alpha of 0 stands for opaque, not for invisible; other values such as 128 are used as
  // given.
  EXPECT_EQ(CouleurGP(clBlack, 0).alpha(), 255);
  EXPECT_EQ(CouleurGP(clBlack, 128).alpha(), 128);
  // The system colour is turned into a real one on the way, so converting back no longer gives a
  // system colour.
  EXPECT_FALSE(EstCouleurSysteme(QColorVersTColor(CouleurGP(clBtnFace, 0))));
  TCanvasCapture canevas;
  canevas.Brush.Color = clWhite;
  canevas.Pen.Color = clBlack;
  EXPECT_EQ(PinceauGP(canevas, HachureSolide, 0).style(), Qt::SolidPattern);
  // Any hatch tested here other than the solid one becomes a texture brush, so the pattern is read
  // from its picture: pen colour for the lines, brush colour between them.
  const QBrush hachure = PinceauGP(canevas, HachureDiagonaleMonteeFoncee, 0);
  ASSERT_EQ(hachure.style(), Qt::TexturePattern);
  const QImage motif = hachure.textureImage();
  EXPECT_EQ(Pixel(motif, 0, 0), clBlack);
  EXPECT_EQ(Pixel(motif, 2, 0), clWhite);
  EXPECT_EQ(Pixel(motif, 0, 1), clBlack);  // rising to the right
}

TEST_F(DessinGP, RemplissageOpaqueOuADemiTransparent) {
  QImage image = ImageBlanche(40, 20);
  {
    TCanvasPeintre canevas(image);
    canevas.Brush.Color = clBlack;
    // Without an outline, the sampled pixels depend on the fill alone.
    canevas.Pen.Style = TPenStyle::psClear;
    RectangleGP(canevas, TRect{0, 0, 10, 10}, 0, HachureSolide);
    RectangleGP(canevas, TRect{20, 0, 30, 10}, 128, HachureSolide);
    canevas.Brush.Style = TBrushStyle::bsClear;
    FillEllipseGP(canevas, TRect{0, 10, 10, 20}, 0, HachureSolide);  // a clear brush fills nothing
  }
  EXPECT_EQ(Pixel(image, 5, 5), clBlack);
  // Black at alpha 128 over white leaves 255 - 128 = 127; the tolerance of 1 allows for rounding
  // in the blend.
  EXPECT_NEAR(image.pixelColor(25, 5).red(), 127, 1);
  EXPECT_EQ(Pixel(image, 5, 15), clWhite);
}

TEST_F(DessinGP, PiluleEtInterrupteur) {
  QImage image = ImageBlanche(60, 20);
  {
    TCanvasPeintre canevas(image);
    TEtatDessinCoche etat;
    etat.Coche = true;
    DessinerToggleSwitchGP(canevas, TRect{0, 0, 60, 20}, etat, 1);
  }
  // Checked: the knob (black mark) on the right, the left end in the white fill.
  EXPECT_EQ(Pixel(image, 49, 10), clBlack);
  EXPECT_EQ(Pixel(image, 10, 10), clWhite);
  QImage gauche = ImageBlanche(60, 20);
  {
    TCanvasPeintre canevas(gauche);
    TEtatDessinCoche etat;
    // The undetermined state puts a grey knob on the left. The points 10 and 49 mirror each other
    // in a width of 60, since 59 - 10 = 49.
    etat.Indetermine = true;
    DessinerToggleSwitchGP(canevas, TRect{0, 0, 60, 20}, etat, 1);
  }
  EXPECT_EQ(Pixel(gauche, 10, 10), CouleurRGB(0x999999));
  EXPECT_EQ(Pixel(gauche, 49, 10), clWhite);
}

TEST_F(DessinGP, CouleursDesCoches) {
  TEtatDessinCoche etat;
  EXPECT_EQ(CouleursCoche(etat).Contour, CouleurRGB(0xB0B0B0));
  // The flags pile up on the same record, so each check also shows priority: highlight wins over
  // round, and black on white wins over both.
  etat.Rond = true;
  EXPECT_EQ(CouleursCoche(etat).Contour, NuancesGris()[7]);
  etat.EnSurbrillance = true;
  EXPECT_EQ(CouleursCoche(etat).Contour, CouleurFocus());
  etat.NoirSurBlanc = true;
  EXPECT_EQ(CouleursCoche(etat).Contour, clBlack);
  TEtatDessinCoche inactif;
  inactif.Actif = false;
  // An inactive box takes its mark and fill from the grey shades, even when undetermined.
  inactif.Indetermine = true;
  EXPECT_EQ(CouleursCoche(inactif).Marque, NuancesGris()[5]);
  EXPECT_EQ(CouleursCoche(inactif).Fond, NuancesGris()[2]);
}

TEST_F(DessinGP, CocheCocheeEtIndeterminee) {
  QImage image = ImageBlanche(60, 20);
  {
    TCanvasPeintre canevas(image);
    // An unusual colour makes it visible if the drawing fails to give the brush back.
    canevas.Brush.Color = CouleurRGB(0x123456);
    TEtatDessinCoche etat;
    etat.Coche = true;
    DessinerCocheGP(canevas, TRect{0, 0, 40, 20}, etat);
    EXPECT_EQ(canevas.Brush.Color, CouleurRGB(0x123456));
    // Coche is still true here, so the hatched result also shows that undetermined wins over
    // checked.
    etat.Indetermine = true;
    DessinerCocheGP(canevas, TRect{30, 0, 60, 20}, etat);
  }
  EXPECT_EQ(Pixel(image, 0, 10), CouleurRGB(0xB0B0B0));  // outline
  EXPECT_EQ(Pixel(image, 10, 17), clWhite);               // fill below the mark
  EXPECT_LT(image.pixelColor(15, 5).red(), 40);           // the mark's rising stroke
  EXPECT_EQ(Pixel(image, 30, 0), CouleurRGB(0xB0B0B0));
  // Hatched inside: both the outline colour and the fill show.
  bool trait = false, fond = false;
  // The scan stays inside the box and asks only for one pixel of each colour, so it does not
  // depend on where the hatch lines start.
  for (int x = 34; x < 45; ++x) {
    trait |= Pixel(image, x, 8) == CouleurRGB(0xB0B0B0);
    fond |= Pixel(image, x, 8) == clWhite;
  }
  EXPECT_TRUE(trait && fond);
}

TEST_F(DessinGP, BoutonPlusEtTroisPoints) {
  QImage image = ImageBlanche(40, 20);
  {
    TCanvasPeintre canevas(image);
    DessinerBoutonPlus(canevas, clBlack, TRect{0, 0, 15, 20});
    // The pen width reads 1 again although the bars of the plus are 2 pixels thick.
    EXPECT_EQ(canevas.Pen.Width, 1);
    DessinerTroisPoints(canevas, TRect{16, 0, 40, 20}, 4, clNone);
  }
  // A 14-pixel circle: its right edge at x = 13, nothing at 14.
  EXPECT_LT(image.pixelColor(13, 7).red(), 128);
  EXPECT_EQ(Pixel(image, 14, 7), clWhite);
  // Bars 2 pixels thick through the centre.
  EXPECT_EQ(Pixel(image, 7, 6), clBlack);
  EXPECT_EQ(Pixel(image, 7, 7), clBlack);
  EXPECT_EQ(Pixel(image, 4, 6), clBlack);
  // This point is inside the circle but off both bars, so the circle must not be filled.
  EXPECT_EQ(Pixel(image, 4, 4), clWhite);
  // Three discs of 4 with gaps of 1, centred: 14 pixels from x = 16 + 5.
  EXPECT_LT(image.pixelColor(23, 10).red(), 80);
  // The discs span x = 21 to 24 and 26 to 29, which leaves 25 as the gap between the first two.
  EXPECT_EQ(Pixel(image, 25, 10), clWhite);
  EXPECT_LT(image.pixelColor(28, 10).red(), 80);
}

TEST_F(DessinGP, PolygoneRegulier) {
  // Four sides give five points, because the first is repeated to close the outline. Angle 0
  // points right from the centre (10, 10), and the next corner is at the bottom, so the order is
  // clockwise on screen.
  const QList<QPoint> carre = PointsPolygoneRegulier(TRect{0, 0, 20, 20}, 4, 0);
  ASSERT_EQ(carre.size(), 5);
  EXPECT_EQ(carre[0], QPoint(20, 10));
  EXPECT_EQ(carre[1], QPoint(10, 20));
  EXPECT_EQ(carre[4], carre[0]);
}

TEST_F(DessinGP, FormeRectangleGardeTexteEtElargitLaBoite) {
  TCanvasCapture canevas;
  const TCtrlColors couleurs = TCtrlColors::CreateMulti(clBlack, CouleurRGB(0xFFCC00), CouleurRGB(0x0000FF), clNone);
  const TResultatForme r =
      DessinerForme(canevas, TypeCharShape::csRect, TRect{0, 0, 10, 16}, couleurs, QStringLiteral("ABC"),
                    TypePerimetre::pFin, false, true);
  // The rectangle returned grows to hold the text, while the one actually drawn keeps the width of
  // 10 checked below.
  EXPECT_GT(r.RectForme.Width(), 10);
  EXPECT_EQ(r.CouleurPinceau, CouleurRGB(0xFFCC00));
  EXPECT_EQ(r.CouleurStylo, CouleurRGB(0x0000FF));
  ASSERT_FALSE(canevas.Traces().empty());
  EXPECT_EQ(canevas.Traces()[0].Genre, TGenreTrace::gtRectangle);
  EXPECT_EQ(canevas.Traces()[0].Rect.Width(), 10);  // clipped to the rectangle given
  EXPECT_EQ(canevas.Traces().back().Texte, QStringLiteral("ABC"));
  // Pen, brush and font style read as before the call, so a caller can go on drawing without
  // resetting them.
  EXPECT_EQ(canevas.Pen.Width, 1);
  EXPECT_EQ(canevas.Brush.Style, TBrushStyle::bsSolid);
  EXPECT_FALSE(canevas.Font.Style.Contient(TFontStyle::fsBold));
}

TEST_F(DessinGP, FormeCercleRaccourcitLeTexteEtMesureSansDessiner) {
  TCanvasCapture canevas;
  const TCtrlColors couleurs = TCtrlColors::CreateOne(clBlack, clNone);
  DessinerForme(canevas, TypeCharShape::csCircle, TRect{0, 0, 12, 12}, couleurs, QStringLiteral("WWWW"),
                TypePerimetre::pSans, false, false);
  ASSERT_FALSE(canevas.Traces().empty());
  const QString montre = canevas.Traces().back().Texte;
  EXPECT_FALSE(montre.isEmpty());
  // Four wide letters cannot fit in a circle of 12 pixels: some are dropped, but the text must not
  // vanish entirely.
  EXPECT_LT(montre.size(), 4);
  // The recorded traces are emptied first, so that an empty list afterwards proves that nothing
  // was drawn.
  canevas.Vider();
  // The first of the two closing flags asks for measuring only. The invalid shape below passes
  // false there and still leaves no trace.
  DessinerForme(canevas, TypeCharShape::csHexagon, TRect{0, 0, 20, 20}, couleurs, QStringLiteral("A"),
                TypePerimetre::pFin, true, true);
  EXPECT_TRUE(canevas.Traces().empty());
  DessinerForme(canevas, TypeCharShape::csInvalid, TRect{0, 0, 20, 20}, couleurs, QStringLiteral("A"),
                TypePerimetre::pFin, false, true);
  EXPECT_TRUE(canevas.Traces().empty());
}

}  // namespace
