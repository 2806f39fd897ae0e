// The canvas adapter: its state, its guard, the pixel conventions of the painter and the capture of operations.

#include "Dessin/Canevas.h"
#include "OutilsDessin.h"

#include <QPainter>
#include <QPainterPath>

namespace {

TEST(TGardeCanevas, RendLaPoliceLeStyloEtLePinceau) {
  TCanvasCapture canevas;
  canevas.Brush.Color = CouleurRGB(0x123456);
  canevas.Pen.Width = 3;
  canevas.Font.Style = {TFontStyle::fsBold};
  {
    // The guard restores the state when this block ends, so the checks must stay outside the
    // braces. Each of the three tools is altered inside, the pen by replacing it whole.
    TGardeCanevas garde(canevas);
    canevas.Brush.Style = TBrushStyle::bsClear;
    canevas.Brush.Color = clBlack;
    canevas.Pen = TStyloCanevas{clWhite, 1, TPenStyle::psDot};
    canevas.Font.Color = clWhite;
    canevas.Font.Style = {};
  }
  // Only the colour was set before the guard, so the solid style expected here is the brush's
  // default. In the same way, the black solid pen and the clWindowText font colour are defaults
  // that must come back.
  EXPECT_EQ(canevas.Brush, (TPinceauCanevas{CouleurRGB(0x123456), TBrushStyle::bsSolid}));
  EXPECT_EQ(canevas.Pen, (TStyloCanevas{clBlack, 3, TPenStyle::psSolid}));
  EXPECT_TRUE(canevas.Font.Style.Contient(TFontStyle::fsBold));
  EXPECT_EQ(canevas.Font.Color, clWindowText);
}

TEST(TPoliceCanevas, LaTailleEnPointsSuitLaResolution) {
  TPoliceCanevas police;
  police.SetSize(8);
  // 8 points at 96 ppi are 8 * 96 / 72 = 10.67 pixels, rounded to 11; the height is stored
  // negative. Going back, 11 * 72 / 96 = 8.25 gives 8 again.
  EXPECT_EQ(police.Height, -11);
  EXPECT_EQ(police.Size(), 8);
  // The resolution is set before the size because SetSize derives the height from it: 10 * 144 /
  // 72 = 20.
  police.PixelsPerInch = 144;
  police.SetSize(10);
  EXPECT_EQ(police.Height, -20);
  EXPECT_EQ(police.VersQFont().pixelSize(), 20);
}

TEST(TMesuresPolice, LesLargeursGardeesSuiventLaPoliceEtPasSaCouleur) {
  TCanvasCapture canevas;
  const QString texte = QStringLiteral("Mathématiques");
  // The reference asks Qt directly, and reads the canvas font at each call, so it follows every
  // change made in the loop.
  const auto largeurQt = [&] { return QFontMetrics(canevas.Font.VersQFont()).horizontalAdvance(texte); };
  struct Cas {
    const char* Nom;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*Changer)(TPoliceCanevas&);
  };
  const Cas cas[] = {{"de base", [](TPoliceCanevas&) {}},
                     {"plus grande", [](TPoliceCanevas& p) { p.Height = -22; }},
                     {"grasse", [](TPoliceCanevas& p) { p.Style = {TFontStyle::fsBold}; }},
                     {"autre nom", [](TPoliceCanevas& p) { p.Name = QStringLiteral("Courier New"); }}};
  for (const Cas& c : cas) {
    // Starting again from a default font keeps each case to one changed attribute; otherwise the
    // changes would pile up from case to case.
    canevas.Font = TPoliceCanevas{};
    c.Changer(canevas.Font);
    // Measured twice: the second answer comes from the cache and must still be the font's own.
    EXPECT_EQ(canevas.TextWidth(texte), largeurQt()) << c.Nom;
    EXPECT_EQ(canevas.TextExtent(texte).width(), largeurQt()) << c.Nom;
  }
  canevas.Font = TPoliceCanevas{};
  const int32_t noir = canevas.TextWidth(texte);
  canevas.Font.Color = CouleurRGB(0xFF0000);
  EXPECT_EQ(canevas.TextWidth(texte), noir);
  // Addresses are compared, not values: the font, now red, must share the one metrics object the
  // canvas uses.
  EXPECT_EQ(&TMesuresPolice::De(canevas.Font)->Metriques(), &canevas.Metriques()) << "une police, des mesures";
}

TEST(TCanvasCapture, EnregistreTextesEtRectanglesDansLOrdre) {
  TCanvasCapture canevas;
  canevas.Brush.Color = CouleurRGB(0xF8F8F8);
  canevas.FillRect(TRect{0, 0, 20, 10});
  canevas.Font.Color = CouleurRGB(0xFF0000);
  canevas.TextOut(3, 4, QStringLiteral("abc"));
  canevas.Rectangle(1, 2, 3, 4);
  canevas.Brush.Style = TBrushStyle::bsClear;
  canevas.FillRect(TRect{0, 0, 5, 5});  // a clear brush fills nothing
  canevas.TextOut(0, 0, QStringLiteral("fin"));

  const auto& traces = canevas.Traces();
  // Five drawing calls leave four traces, as the clear fill records nothing. This is an ASSERT
  // because the lines below index into the list.
  ASSERT_EQ(traces.size(), 4u);
  EXPECT_EQ(traces[0].Genre, TGenreTrace::gtRemplissage);
  EXPECT_EQ(traces[0].Rect, (TRect{0, 0, 20, 10}));
  EXPECT_EQ(traces[1].Genre, TGenreTrace::gtTexte);
  EXPECT_EQ(traces[1].Texte, QStringLiteral("abc"));
  EXPECT_EQ(traces[1].Couleur, CouleurRGB(0xFF0000));
  EXPECT_EQ(traces[1].Rect.Left, 3);
  EXPECT_EQ(traces[1].Rect.Width(), canevas.TextWidth(QStringLiteral("abc")));
  EXPECT_EQ(traces[2].Genre, TGenreTrace::gtRectangle);
  EXPECT_EQ(traces[3].Texte, QStringLiteral("fin"));
  const QStringList lignes = canevas.Lignes();
  // A line gives left, top, right, bottom and then the colour, red first. The right edge of a text
  // depends on the installed font, so for the text line only its start and end are compared.
  EXPECT_EQ(lignes[0], QStringLiteral("Remplissage 0,0,20,10 #F8F8F8"));
  EXPECT_TRUE(lignes[1].startsWith(QStringLiteral("Texte 3,4,")));
  EXPECT_TRUE(lignes[1].endsWith(QStringLiteral("#FF0000 abc")));
}

TEST(TCanvasPeintre, LesRectanglesCouvrentLaGaucheEtLeHautPasLaDroiteNiLeBas) {
  QImage image = ImageBlanche(20, 20);
  {
    TCanvasPeintre canevas(image);
    canevas.Brush.Color = CouleurRGB(0x00FF00);
    // Right and bottom are exclusive: the fill covers pixels 2 to 5, and pixel 6 stays white.
    canevas.FillRect(TRect{2, 2, 6, 6});
    canevas.Pen.Color = CouleurRGB(0x0000FF);
    canevas.Brush.Color = CouleurRGB(0xFF0000);
    // The outline lies inside the same exclusive box: the blue pen takes pixels 10 and 15, and the
    // red brush fills what is between.
    canevas.Rectangle(10, 10, 16, 16);
  }
  EXPECT_EQ(Pixel(image, 2, 2), CouleurRGB(0x00FF00));
  EXPECT_EQ(Pixel(image, 5, 5), CouleurRGB(0x00FF00));
  EXPECT_EQ(Pixel(image, 6, 6), clWhite);
  EXPECT_EQ(Pixel(image, 10, 10), CouleurRGB(0x0000FF));
  EXPECT_EQ(Pixel(image, 15, 15), CouleurRGB(0x0000FF));
  EXPECT_EQ(Pixel(image, 16, 16), clWhite);
  EXPECT_EQ(Pixel(image, 12, 12), CouleurRGB(0xFF0000));
}

TEST(TCanvasPeintre, UneLigneNeDessinePasSonDernierPoint) {
  QImage image = ImageBlanche(20, 5);
  {
    TCanvasPeintre canevas(image);
    canevas.MoveTo(2, 2);
    canevas.LineTo(10, 2);
    // The pen position still moves to the end point although that pixel is not drawn, so a
    // following LineTo would start there.
    EXPECT_EQ(canevas.PenPos, QPoint(10, 2));
  }
  EXPECT_EQ(Pixel(image, 2, 2), clBlack);
  EXPECT_EQ(Pixel(image, 9, 2), clBlack);
  EXPECT_EQ(Pixel(image, 10, 2), clWhite);
}

TEST(TCanvasPeintre, UnCheminEstLisseEtLeMelangeTransparent) {
  QImage image = ImageBlanche(40, 20);
  {
    TCanvasPeintre canevas(image);
    // Black at 128 out of 255 over white leaves 255 - 128 = 127 in each channel.
    canevas.MelangerRect(TRect{0, 0, 10, 10}, clBlack, 128);
    QPainterPath disque;
    disque.addEllipse(QRectF(20, 0, 16, 16));
    canevas.DessinerChemin(disque, QBrush(Qt::black), Qt::NoPen);
    // Smoothing serves the path alone: it must be off again afterwards, since the other tests
    // expect hard pixel edges from rectangles and lines.
    EXPECT_FALSE(canevas.Peintre().testRenderHint(QPainter::Antialiasing));
  }
  EXPECT_NEAR(image.pixelColor(5, 5).red(), 127, 1);
  EXPECT_EQ(Pixel(image, 28, 8), clBlack);
  int bords = 0;  // on the rim, pixels neither white nor black
  // Each comparison adds 0 or 1, which counts the partly covered pixels. Without smoothing the
  // count would be 0.
  for (int y = 0; y < 16; ++y)
    for (int x = 20; x < 36; ++x) bords += image.pixelColor(x, y).red() > 0 && image.pixelColor(x, y).red() < 255;
  EXPECT_GT(bords, 8);
}

TEST(ICanvasDrawText, CalculeLeRectangleDesLignes) {
  TCanvasCapture canevas;
  const int32_t ligne = canevas.TextHeight(QStringLiteral("M"));
  TRect r{0, 0, 1000, 10};
  canevas.DrawText(QStringLiteral("un\r\ndeux\ntrois"), r, DT_CALCRECT);
  // DT_CALCRECT changes the rectangle passed in. Both \r\n and \n separate lines, and the width
  // shrinks from 1000 to that of the widest line.
  EXPECT_EQ(r.Height(), 3 * ligne);
  EXPECT_EQ(r.Width(), std::max({canevas.TextWidth(QStringLiteral("un")), canevas.TextWidth(QStringLiteral("deux")),
                                  canevas.TextWidth(QStringLiteral("trois"))}));
  TRect seule{0, 0, 10, 10};
  // On a single line the width grows past the 10 pixels given, as nothing may be cut or wrapped.
  canevas.DrawText(QStringLiteral("un deux trois quatre"), seule, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(seule.Width(), canevas.TextWidth(QStringLiteral("un deux trois quatre")));
  EXPECT_EQ(seule.Height(), ligne);
  const int32_t mot = canevas.TextWidth(QStringLiteral("quatre"));
  // There is room for the word "quatre" but not for the whole sentence, so the text has to wrap:
  // the height grows while the width keeps within the limit.
  TRect coupee{0, 0, mot + 2, 0};
  canevas.DrawText(QStringLiteral("un deux trois quatre"), coupee, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_GT(coupee.Height(), ligne);
  EXPECT_LE(coupee.Width(), mot + 2);
}

TEST(ICanvasDrawText, PrefixesEllipseEtAlignement) {
  TCanvasCapture canevas;
  TRect r{0, 0, 200, 40};
  canevas.DrawText(QStringLiteral("&Fichier && co"), r, DT_SINGLELINE);
  // A single & is a shortcut mark and disappears, while && stands for one visible &. With
  // DT_NOPREFIX the text is left untouched.
  EXPECT_EQ(canevas.Traces().back().Texte, QStringLiteral("Fichier & co"));
  canevas.DrawText(QStringLiteral("&Fichier"), r, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(canevas.Traces().back().Texte, QStringLiteral("&Fichier"));

  const QString long_ = QStringLiteral("un texte bien trop long pour sa case");
  TRect etroit{0, 0, canevas.TextWidth(QStringLiteral("un texte")), 40};
  canevas.DrawText(long_, etroit, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_TRUE(canevas.Traces().back().Texte.endsWith(QChar(0x2026)));
  // The width of the ellipsis counts too: the shortened text, with its final character U+2026,
  // must fit in the box.
  EXPECT_LE(canevas.Traces().back().Rect.Width(), etroit.Width());

  const int32_t l = canevas.TextWidth(QStringLiteral("ab"));
  TRect large{10, 0, 110, 40};
  canevas.DrawText(QStringLiteral("ab"), large, DT_SINGLELINE | DT_RIGHT);
  EXPECT_EQ(canevas.Traces().back().Rect.Left, 110 - l);
  canevas.DrawText(QStringLiteral("ab"), large, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  // The box is 100 wide and starts at 10, so a text 12 wide would start at 10 + 88 / 2 = 54. The
  // vertical centring applies the same rule to the height of 40.
  EXPECT_EQ(canevas.Traces().back().Rect.Left, 10 + (100 - l) / 2);
  EXPECT_EQ(canevas.Traces().back().Rect.Top, (40 - canevas.TextHeight(QStringLiteral("ab"))) / 2);
}

}  // namespace
