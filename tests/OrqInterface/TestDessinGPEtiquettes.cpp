// Tags and pill buttons drawn anti-aliased.

#include "Dessin/DessinGP.h"
#include "Dessin/TexteCanevas.h"
#include "OutilsDessin.h"

namespace {

// Draws pointed tags and pill buttons, then checks their geometry, colours and text. Real painting
// serves for pixel checks, and a recording canvas for the order of the traces and the shortened
// text. Expected tag sizes are worked out from the canvas's own text measures, so they follow the
// font in use.
class EtiquettesGP : public FixtureDessin {};

TEST_F(EtiquettesGP, EtiquettePointueDuCoteDuPoint) {
  QImage image = ImageBlanche(200, 40);
  TRect gauche, droite;
  int hauteur = 0, largeurTexte = 0;
  {
    TCanvasPeintre canevas(image);
    canevas.Font.Color = clBlack;
    // Mirrors the tag's height rule: 1.2 times the text height, cut to a whole number, then made
    // odd. A text height of 14 gives 16.8, then 16, then 17, which leaves 8 rows on either side of
    // the centre row.
    hauteur = static_cast<int>(canevas.TextHeight(QStringLiteral("Tag")) * 1.2);
    if (hauteur % 2 == 0) ++hauteur;
    largeurTexte = canevas.TextWidth(QStringLiteral("Tag"));
    gauche = DessinerEtiquetteGP(canevas, QPoint(5, 20), 0, QStringLiteral("Tag"), 0, CouleurRGB(0x00FF00), clBlack);
    // Side 1 anchors the tag by its right edge, so the given x is the Right of the result and the
    // tag extends leftwards.
    droite = DessinerEtiquetteGP(canevas, QPoint(195, 20), 0, QStringLiteral("Tag"), 1, CouleurRGB(0x0000FF), clBlack);
    EXPECT_EQ(canevas.Brush.Style, TBrushStyle::bsSolid);  // given back
  }
  EXPECT_EQ(gauche, (TRect{5, 20 - hauteur / 2, 5 + 2 * hauteur + largeurTexte - 2, 20 - hauteur / 2 + hauteur}));
  EXPECT_EQ(droite.Right, 195);
  EXPECT_EQ(droite.Width(), gauche.Width());
  // The pointed end leaves the corners of its side white; the rounded end fills the middle of its side.
  EXPECT_EQ(Pixel(image, gauche.Left + 1, gauche.Top + 1), clWhite);
  EXPECT_EQ(Pixel(image, gauche.Left + hauteur / 2 + 2, 20), CouleurRGB(0x00FF00));
  EXPECT_EQ(Pixel(image, droite.Right - 2, droite.Top + 1), clWhite);
  EXPECT_EQ(Pixel(image, droite.Left + 3, 20), CouleurRGB(0x0000FF));
  TCanvasCapture capture;
  // The third argument caps the width at 30; the 0 passed above sets no limit. Text that is too
  // long ends with an ellipsis character.
  const TRect borne = DessinerEtiquetteGP(capture, QPoint(0, 10), 30, QStringLiteral("un texte assez long"), 0,
                                          clWhite, clBlack);
  EXPECT_EQ(borne.Width(), 30);
  EXPECT_TRUE(capture.Traces().back().Texte.endsWith(QChar(0x2026)));
}

TEST_F(EtiquettesGP, BoutonPiluleAvecImageEtContour) {
  QImage image = ImageBlanche(120, 24);
  QImage picto(10, 10, QImage::Format_RGB32);
  picto.fill(QColor(255, 0, 0));
  {
    TCanvasPeintre canevas(image);
    // The button takes its fill, outline and text colours from the canvas's brush, pen and font.
    canevas.Brush.Color = CouleurRGB(0xDDDDDD);
    canevas.Pen.Color = clBlack;
    canevas.Font.Color = clBlack;
    DessinerBoutonPiluleGP(canevas, TRect{0, 0, 120, 24}, QStringLiteral("OK"), &picto, 0);
    EXPECT_EQ(canevas.Pen.Style, TPenStyle::psSolid);
    EXPECT_EQ(canevas.Brush.Style, TBrushStyle::bsSolid);
  }
  // The round end is half the height, 24 / 2 = 12, and the picture of 10 starts there, so + 5 is
  // its middle.
  EXPECT_EQ(Pixel(image, 12 + 5, 12), CouleurRGB(0xFF0000));  // picture left of the text, after the round end
  // The outline is blended, so it only has to be darker than the fill of 0xDD.
  EXPECT_LT(qGray(image.pixel(60, 1)), 0xC0);                   // outline
  EXPECT_EQ(Pixel(image, 100, 12), CouleurRGB(0xDDDDDD));       // fill
  EXPECT_EQ(Pixel(image, 0, 0), clWhite);                       // outside the round end

  TCanvasCapture capture;
  // With 2 as the last argument nothing is drawn, while 0 puts the picture on the left and 1 on
  // the right.
  DessinerBoutonPiluleGP(capture, TRect{0, 0, 120, 24}, QStringLiteral("OK"), &picto, 2);
  EXPECT_TRUE(capture.Traces().empty());
  capture.Pen.Style = TPenStyle::psClear;
  DessinerBoutonPiluleGP(capture, TRect{0, 0, 120, 24}, QStringLiteral("OK"), &picto, 1);
  // Fill, picture (natural size, on the right), text; no outline with a clear pen.
  ASSERT_EQ(capture.Traces().size(), 3u);
  EXPECT_EQ(capture.Traces()[1].Genre, TGenreTrace::gtImage);
  EXPECT_EQ(capture.Traces()[1].Rect.Right, 120 - 12);
  EXPECT_EQ(capture.Traces()[1].Rect.Width(), 10);
  EXPECT_EQ(capture.Traces()[2].Texte, QStringLiteral("OK"));
  EXPECT_EQ(capture.Pen.Style, TPenStyle::psClear);
}

}  // namespace
