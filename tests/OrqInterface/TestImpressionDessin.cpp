// Print units and print drawing: conversions at a known resolution, a printer that cannot be read, text cut
// with a marker, word wrap that loses nothing, frames and shrunk rectangles.

#include "Dessin/ImpressionDessin.h"
#include "OutilsDessin.h"

namespace {

// Two settings here outlive a test: the function that reads the printer's resolution and the
// converter of the current print run. Some tests install their own, so TearDown clears both before
// the base fixture closes down. A test that sets either one can therefore stop at a failed
// assertion without changing the results of the next test.
class ImpressionDessin : public FixtureDessin {
 protected:
  void TearDown() override {
    TConvertisseurUnitesImp::DefinirSourceImprimante(nullptr);
    // The current converter is a local variable of the test that registers it. It is already gone
    // when TearDown runs, so the pointer must be cleared and not read.
    DefinirConvertisseurImpressionCourant(nullptr);
    FixtureDessin::TearDown();
  }
};

// One inch is put through several units, so the expected numbers follow from the resolution alone:
// a manual converter starts at 600 dots per inch and the screen one works at 96.
TEST_F(ImpressionDessin, ConversionsAtKnownResolutions) {
  const TConvertisseurUnitesImp manuel(TypeGenreHandleConvertisseur::ghcManuel);
  EXPECT_EQ(manuel.InchesEnPixelsX(1), 600);
  // The unit counted here is 1/72 inch, so 72 of them make one inch, which is 600 pixels.
  EXPECT_EQ(manuel.PicasEnPixelsY(72), 600);
  EXPECT_DOUBLE_EQ(manuel.PixelsEn10eMillimetresX(600), 254);
  EXPECT_EQ(manuel.CentimetresEnPixelsY(2.54), 600);
  EXPECT_EQ(manuel.Convert10eMillimetresEnPixelsX(254), 600);
  // 600 pixels at 600 dpi are one inch, which takes 96 pixels on the screen.
  EXPECT_EQ(manuel.PixelsEnPixelsEcranX(600), 96);
  const TConvertisseurUnitesImp ecran(TypeGenreHandleConvertisseur::ghcEcran);
  EXPECT_EQ(ecran.CentimetresEnPixelsX(2.54), 96);
  EXPECT_DOUBLE_EQ(ecran.PixelsEcranXEnMillimetres(96), 25.4);
  EXPECT_EQ(ecran.MillimetresEnPixelsEcranY(25.4), 96);
  // Only a manual converter takes another resolution.
  TConvertisseurUnitesImp m2(TypeGenreHandleConvertisseur::ghcManuel);
  m2.SetPixelsPerInchPrinter(QSize(300, 300));
  EXPECT_EQ(m2.InchesEnPixelsX(1), 300);
  TConvertisseurUnitesImp e2(TypeGenreHandleConvertisseur::ghcEcran);
  // The call is accepted but changes nothing for a screen converter: the inch below still gives 96
  // and not 300.
  e2.SetPixelsPerInchPrinter(QSize(300, 300));
  EXPECT_EQ(e2.InchesEnPixelsX(1), 96);
  QImage page(10, 10, QImage::Format_RGB32);
  // An image stores whole dots per metre. 11811 × 0.0254 = 299.9994, so the inch comes out at 300
  // only if the converter rounds; truncating would give 299.
  page.setDotsPerMeterX(11811);  // 300 dpi
  page.setDotsPerMeterY(11811);
  EXPECT_EQ(TConvertisseurUnitesImp(TypeGenreHandleConvertisseur::ghcSpecifique, &page).InchesEnPixelsY(1), 300);
}

TEST_F(ImpressionDessin, UnreadablePrinterIsReportedNotReplaced) {
  // The message is compared too, which EXPECT_THROW cannot do. FAIL is reached only if the
  // constructor returns instead of throwing.
  try {
    TConvertisseurUnitesImp imprimante(TypeGenreHandleConvertisseur::ghcImprimante);
    FAIL();
  } catch (const EImpressionResolution& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("Impossible de lire la résolution de l'imprimante : aucune imprimante n'est disponible."));
  }
  // A source reports failure by returning nullopt and puts the reason in its parameter. The
  // converter must then throw and not fall back on a default resolution.
  TConvertisseurUnitesImp::DefinirSourceImprimante([](QString& raison) -> std::optional<QSize> {
    raison = QStringLiteral("pilote absent.");
    return std::nullopt;
  });
  EXPECT_THROW(TConvertisseurUnitesImp(TypeGenreHandleConvertisseur::ghcImprimante), EImpressionResolution);
  // The two axes differ on purpose: a converter that mixed up X and Y would give 600 and 1200
  // below.
  TConvertisseurUnitesImp::DefinirSourceImprimante([](QString&) -> std::optional<QSize> { return QSize(1200, 600); });
  const TConvertisseurUnitesImp lue(TypeGenreHandleConvertisseur::ghcImprimante);
  EXPECT_EQ(lue.InchesEnPixelsX(1), 1200);
  EXPECT_EQ(lue.InchesEnPixelsY(1), 600);
  // A specific converter takes its resolution from the device it is given, so it cannot be built
  // without one.
  EXPECT_THROW(TConvertisseurUnitesImp(TypeGenreHandleConvertisseur::ghcSpecifique), EImpressionResolution);
  // Setting a print font needs a run in progress.
  TPoliceCanevas police;
  EXPECT_THROW(TDessinImp::FixerPolice(police, QStringLiteral("Arial"), 12), EImpressionResolution);
  TConvertisseurUnitesImp manuel(TypeGenreHandleConvertisseur::ghcManuel);
  DefinirConvertisseurImpressionCourant(&manuel);
  TDessinImp::FixerPolice(police, QStringLiteral("Arial"), 12);
  // 12 points at 600 dpi are 12 × 600 / 72 = 100 pixels. The minus sign follows the Windows font
  // convention, where a negative height measures the characters and not the whole line.
  EXPECT_EQ(police.Height, -100);
}

TEST_F(ImpressionDessin, ReduireRectAndFrames) {
  // Halving 100 × 50 around its centre leaves margins of 25 and 12.5. The half pixel gives 12 at
  // the top and 38 at the bottom, so the result is 26 high and not 25.
  EXPECT_EQ(TDessinImp::ReduireRect(TRect{0, 0, 100, 50}, 0.5), (TRect{25, 12, 75, 38}));
  EXPECT_EQ(TDessinImp::ReduireRect(TRect{0, 0, 10, 10}, -1), (TRect{10, 10, 10, 10}));  // never inverted
  TCanvasCapture capture;
  TDessinImp::EncadrerRect(capture, TRect{0, 0, 10, 5},
                           TypeTraitsCellule{TypeTraitCellule::impTraitCadre, TypeTraitCellule::impTraitHaut});
  // The full frame already holds the top side, so asking for both draws one shape and not a second
  // line over it.
  EXPECT_EQ(capture.Traces().size(), 1u);
  capture.Vider();
  TDessinImp::EncadrerRect(capture, TRect{0, 0, 10, 5},
                           TypeTraitsCellule{TypeTraitCellule::impTraitBas, TypeTraitCellule::impTraitGauche});
  // Without the full frame, each side asked for is a line of its own.
  EXPECT_EQ(capture.Traces().size(), 2u);
}

TEST_F(ImpressionDessin, CouperTexteEndsWithTheMarker) {
  TCanvasCapture canevas;
  const int32_t l = canevas.TextWidth(QStringLiteral("abcdef"));
  // A text exactly as wide as the limit is returned whole: the limit is inclusive.
  EXPECT_EQ(TDessinImp::CouperTexte(canevas, l, QStringLiteral("abcdef"), QStringLiteral("...")), QStringLiteral("abcdef"));
  const QString coupe = TDessinImp::CouperTexte(canevas, l, QStringLiteral("abcdefghijkl"), QStringLiteral("..."));
  EXPECT_TRUE(coupe.endsWith(QStringLiteral("..."))) << coupe.toStdString();
  // The marker counts in the width: letters are removed until what is left and the marker fit
  // together.
  EXPECT_LE(canevas.TextWidth(coupe), l);
  // When even the marker is too wide it is returned alone, so the result can exceed the width
  // asked for. A caller cannot rely on the limit in this case.
  EXPECT_EQ(TDessinImp::CouperTexte(canevas, 1, QStringLiteral("abc"), QStringLiteral("...")), QStringLiteral("..."));
}

TEST_F(ImpressionDessin, WordWrapLosesNoText) {
  TCanvasCapture canevas;
  // The width is measured on the same canvas as the text, so the test does not depend on the
  // font's real metrics.
  const int32_t largeur = canevas.TextWidth(QStringLiteral("mmmmmmmmmm"));
  // A word far longer than a line is cut into pieces that hold it whole.
  const QString mot(120, u'x');
  QStringList lignes;
  TDessinImp::DecomposerTexte(canevas, QStringLiteral("un ") + mot + QStringLiteral(" fin"), largeur, QStringLiteral(" "),
                              &lignes, true);
  EXPECT_GT(lignes.size(), 5);
  // Spaces are removed from both sides of the comparison, since a break may drop them or leave
  // them at a line's end. Only the letters and their order matter here.
  EXPECT_EQ(lignes.join(QString()).remove(u' '), QStringLiteral("un") + mot + QStringLiteral("fin"));
  for (const QString& ligne : lignes) EXPECT_LE(canevas.TextWidth(ligne), largeur) << ligne.toStdString();
  // Words that fit: every word once, in order.
  lignes.clear();
  EXPECT_TRUE(TDessinImp::DecomposerTexte(canevas, QStringLiteral("aa bb cc dd ee ff gg hh ii jj kk"), largeur,
                                          QStringLiteral(" "), &lignes, false));
  EXPECT_GT(lignes.size(), 1);
  // Joining with one space gives back the original, so the separator at each break belongs to
  // neither of the two lines.
  EXPECT_EQ(lignes.join(u' '), QStringLiteral("aa bb cc dd ee ff gg hh ii jj kk"));
  // A line narrower than one character still moves on.
  lignes.clear();
  // Each line must take at least one character even if it is too wide, otherwise the loop would
  // not advance in the text.
  TDessinImp::DecomposerTexte(canevas, QStringLiteral("ab cd"), 1, QStringLiteral(" "), &lignes, true);
  EXPECT_EQ(lignes.join(QString()).remove(u' '), QStringLiteral("abcd"));
  EXPECT_FALSE(TDessinImp::DecomposerTexte(canevas, QStringLiteral("x"), 10, QStringLiteral(" "), nullptr, true));
  // Paragraphs: an empty one stays.
  lignes.clear();
  // Each "\r\n" counts as one break. The two in a row enclose an empty paragraph, which gives an
  // empty line between "a" and "b".
  EXPECT_TRUE(TDessinImp::DecomposerTexteAvecRetourChariot(canevas, QStringLiteral("a\r\n\r\nb"), largeur,
                                                           QStringLiteral(" "), &lignes, true));
  EXPECT_EQ(lignes, (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
}

TEST_F(ImpressionDessin, WithoutCuttingTheLongWordShowsTheMarker) {
  TCanvasCapture canevas;
  const int32_t largeur = canevas.TextWidth(QStringLiteral("mmmmmmmmmm"));
  canevas.Font.Height = -11;
  const TRect rect{0, 0, largeur, 200};
  // The last argument forbids cutting words. The run of 60 letters cannot fit in a line ten
  // letters wide, so it is shortened with the marker, and the call still succeeds.
  EXPECT_TRUE(TDessinImp::EcrireTexteMultiligne(canevas, rect, QStringLiteral("aa bb ") + QString(60, u'x'), 0, 0, 0,
                                                QStringLiteral(" "), QStringLiteral("…"), false));
  ASSERT_FALSE(canevas.Traces().empty());
  EXPECT_TRUE(canevas.Traces().back().Texte.endsWith(QStringLiteral("…"))) << canevas.Traces().back().Texte.toStdString();
  canevas.Vider();
  // A rectangle 5 pixels high cannot hold a line of an 11-pixel font: the call returns false and
  // draws nothing, not even the marker.
  EXPECT_FALSE(TDessinImp::EcrireTexteMultiligne(canevas, TRect{0, 0, largeur, 5}, QStringLiteral("aa"), 0, 0, 0,
                                                 QStringLiteral(" "), QStringLiteral("…"), false));
  EXPECT_TRUE(canevas.Traces().empty());
}

TEST_F(ImpressionDessin, CalculerTaillePoliceAndGreyPictures) {
  TCanvasCapture canevas;
  // This height is only a starting value. The search for a size may change the canvas font, but
  // must put -40 back, as checked further down.
  canevas.Font.Height = -40;
  EXPECT_EQ(TDessinImp::CalculerTaillePolice(canevas, TRect{0, 0, 0, 10}, QStringLiteral("a")), 0);
  // The width is ample here, so the height of 20 decides. In the next call eight letters in 30
  // pixels make the width decide, hence a smaller size.
  EXPECT_EQ(TDessinImp::CalculerTaillePolice(canevas, TRect{0, 0, 1000, 20}, QStringLiteral("a")), 20);
  const int32_t etroite = TDessinImp::CalculerTaillePolice(canevas, TRect{0, 0, 30, 20}, QStringLiteral("abcdefgh"));
  EXPECT_LT(etroite, 20);
  EXPECT_EQ(canevas.Font.Height, -40);
  QImage rouge(2, 2, QImage::Format_RGB32);
  // The fill is pure green in spite of the variable's name, so the grey expected below comes from
  // the green weight alone.
  rouge.fill(QColor(0, 255, 0));
  QImage page = ImageBlanche(4, 4);
  {
    // The inner block destroys the painter before the page's pixel is read.
    TCanvasPeintre peintre(page);
    TDessinImp::DessinerImageSurCanvas(peintre, TRect{0, 0, 4, 4}, rouge, true, clWhite);
  }
  EXPECT_EQ(Pixel(page, 2, 2), CouleurRGB(0x969696));  // round(0.59 × 255) = 150
}

// The box of the non-white pixels of an image.
QRect EncreDe(const QImage& image) {
  // Uniting a null rectangle with another gives the other one, so the first inked pixel starts the
  // box. A blank image returns the null rectangle, which isEmpty reports.
  QRect boite;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != QColor(Qt::white)) boite |= QRect(x, y, 1, 1);
  return boite;
}

// A quarter-turned font writes upwards, and each alignment keeps the turned text inside its rectangle.
TEST_F(ImpressionDessin, QuarterTurnedTextStaysInItsRectangle) {
  TPoliceCanevas modele;
  modele.Height = -20;
  modele.Style = TFontStyles{TFontStyle::fsBold};
  modele.Color = CouleurRGB(0xFF0000);
  // The angle is in tenths of a degree, so 900 is a quarter turn. The comparison below shows that
  // size, style and colour are copied unchanged.
  const TPoliceCanevas tournee = TDessinImp::CreerPoliceInclinee(modele, 900);
  EXPECT_EQ(tournee.Orientation, 900);
  TPoliceCanevas attendue = modele;
  attendue.Orientation = 900;
  EXPECT_EQ(tournee, attendue);

  // The zone is 100 wide and 200 high, so a text that was not turned, or was turned about the
  // wrong point, would leave it or fail the height test.
  const TRect zone{20, 20, 120, 220};
  for (const uint8_t alignement : {0, 1, 2}) {
    SCOPED_TRACE(alignement);
    QImage image = ImageBlanche(140, 240);
    {
      TCanvasPeintre canevas(image);
      canevas.Font = tournee;
      // The same value is passed for both directions: 0 is checked against the left edge, 1
      // against the bottom, and 2 against the vertical middle, (20 + 220) / 2 = 120.
      TDessinImp::EcrireTexte(canevas, zone, QStringLiteral("MMMMM"), alignement, alignement, false, QString());
    }
    const QRect encre = EncreDe(image);
    ASSERT_FALSE(encre.isEmpty());
    EXPECT_GT(encre.height(), encre.width());  // the length runs upwards
    // QRect takes a width and a height where TRect takes right and bottom edges: 100 × 200 from
    // (20, 20) is the same zone.
    EXPECT_TRUE(QRect(20, 20, 100, 200).contains(encre)) << encre.x() << "," << encre.y() << " " << encre.width()
                                                        << "x" << encre.height();
    if (alignement == 0) {
      EXPECT_LT(encre.left(), 30);
    } else if (alignement == 1) {
      EXPECT_GT(encre.bottom(), 200);
    } else {
      EXPECT_NEAR(encre.center().y(), 120, 6);
    }
  }
}

}  // namespace
