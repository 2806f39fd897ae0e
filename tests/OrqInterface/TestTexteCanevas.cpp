// Texts through the canvas: flags, cutting, placement, halo, fitting and ink boxes.

#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/TexteCanevas.h"
#include "OutilsDessin.h"

namespace {

// One row of the table: a placement, a set of option bits and the exact flag word they must give.
// The whole word is compared, so an extra flag fails as surely as a missing one.
struct CasFormat {
  uint8_t Placement, Options;
  uint32_t Attendu;
};

class FormatDrawTextTable : public ::testing::TestWithParam<CasFormat> {};

TEST_P(FormatDrawTextTable, DonneLesDrapeauxDesOptions) {
  EXPECT_EQ(FormatDrawText(GetParam().Placement, GetParam().Options), GetParam().Attendu);
}

constexpr uint32_t Ellipses = DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;
// Wrapping, ellipses and DT_NOPREFIX are on by default, and options take them away, so the row
// with all three options leaves only DT_RIGHT. Placements 1 and 3 both give DT_RIGHT.
INSTANTIATE_TEST_SUITE_P(
    Options, FormatDrawTextTable,
    ::testing::Values(CasFormat{0, 0, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK | Ellipses},
                      CasFormat{1, OptionTexteUneLigne, DT_RIGHT | DT_NOPREFIX | Ellipses},
                      CasFormat{2, OptionTexteSansEllipse, DT_CENTER | DT_NOPREFIX | DT_WORDBREAK},
                      CasFormat{3, OptionTextePrefixe | OptionTexteUneLigne | OptionTexteSansEllipse, DT_RIGHT}));

TEST(TronquerTexte, CoupeALaLongueurPermiseSansSeparerUnePaire) {
  EXPECT_EQ(TronquerTexte(QString(3000, u'a'), OptionTexteUneLigne).size(), LongueurMaxTexteUneLigne);
  EXPECT_EQ(TronquerTexte(QString(3000, u'a'), 0).size(), 3000);
  EXPECT_EQ(TronquerTexte(QString(50000, u'a'), 0).size(), LongueurMaxTexte);
  // A character outside the basic plane straddling the cut goes whole.
  const QString texte = QString(LongueurMaxTexteUneLigne - 1, u'a') + QString::fromUcs4(U"\U0001F600") + u'b';
  // The text is two units over the limit, and a plain cut would keep the high surrogate and drop
  // the low one. The result is therefore one unit shorter than allowed.
  const QString coupe = TronquerTexte(texte, OptionTexteUneLigne);
  EXPECT_EQ(coupe.size(), LongueurMaxTexteUneLigne - 1);
  EXPECT_FALSE(coupe.back().isHighSurrogate());
  // Here the pair fills the last two permitted units, so it must stay and only the "b" is dropped.
  const QString entier = QString(LongueurMaxTexteUneLigne - 2, u'a') + QString::fromUcs4(U"\U0001F600") + u'b';
  EXPECT_EQ(TronquerTexte(entier, OptionTexteUneLigne).size(), LongueurMaxTexteUneLigne);
}

TEST(TextOutDetoure, HuitDecalagesDansLaCouleurDuHaloPuisLeTexte) {
  TCanvasCapture canevas;
  TextOutDetoure(canevas, 10, 20, QStringLiteral("x"), CouleurRGB(0x0000FF), CouleurRGB(0xFFFF00));
  const auto& t = canevas.Traces();
  ASSERT_EQ(t.size(), 9u);
  // Offsets are checked by index, so the drawing order counts too: the first copy lands at (9,
  // 19). The text comes ninth, because drawn earlier it would be covered by the halo.
  const int attendus[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(t[i].Rect.Left, 10 + attendus[i][0]) << i;
    EXPECT_EQ(t[i].Rect.Top, 20 + attendus[i][1]) << i;
    EXPECT_EQ(t[i].Couleur, CouleurRGB(0xFFFF00)) << i;
  }
  EXPECT_EQ(t[8].Rect.Left, 10);
  EXPECT_EQ(t[8].Couleur, CouleurRGB(0x0000FF));
  EXPECT_EQ(canevas.Font.Color, CouleurRGB(0x0000FF));
  // With a clear brush, no copy paints a background box over the ones before it.
  EXPECT_EQ(canevas.Brush.Style, TBrushStyle::bsClear);
}

// Passing clNone as the halo colour makes it depend on the text colour, and the halo must differ
// from the text to be seen.
TEST(TextOutDetoure, SansCouleurLeHaloEstLaCouleurLisible) {
  for (const TColor police : {clBlack, clWhite}) {
    TCanvasCapture canevas;
    TextOutDetoure(canevas, 0, 0, QStringLiteral("x"), police, clNone);
    EXPECT_EQ(canevas.Traces().front().Couleur, CouleurTexteLisible(police));
    EXPECT_NE(canevas.Traces().front().Couleur, police);
  }
}

TEST(DessinerTexteDetoure, LeHaloSuitLOptionEtRendLaCouleurDeLaPolice) {
  TCanvasCapture canevas;
  canevas.Font.Color = clBlack;
  DessinerTexteAligne(canevas, TRect{0, 0, 200, 30}, QStringLiteral("cellule"), 0, OptionTexteDetoure, clNone);
  ASSERT_EQ(canevas.Traces().size(), 9u);
  EXPECT_EQ(canevas.Traces()[0].Couleur, clWhite);
  EXPECT_EQ(canevas.Traces()[8].Couleur, clBlack);
  // The font must be black again after the eight white draws.
  EXPECT_EQ(canevas.Font.Color, clBlack);
  canevas.Vider();
  DessinerTexteAligne(canevas, TRect{0, 0, 200, 30}, QStringLiteral("cellule"), 0, 0, clNone);
  EXPECT_EQ(canevas.Traces().size(), 1u);
}

TEST(DessinerTexteXY, TexteVideEtPlacementFinissantEnX) {
  TCanvasCapture canevas;
  EXPECT_EQ(DessinerTexteXY(canevas, 5, 7, 100, 0, QString(), 0, {}, 0, clNone), (TRect{5, 7, 5, 7}));
  EXPECT_TRUE(canevas.Traces().empty());
  // A -1 after the position gives the same empty rectangle, even for a text that isn't empty.
  EXPECT_EQ(DessinerTexteXY(canevas, 5, 7, -1, 0, QStringLiteral("a"), 0, {}, 0, clNone), (TRect{5, 7, 5, 7}));

  const QString texte = QStringLiteral("quarante");
  const int32_t l = canevas.TextWidth(texte);
  // With placement 3, X is the right edge: a text 40 wide would span 60 to 100. The zero after the
  // position does not stop the drawing.
  const TRect r = DessinerTexteXY(canevas, 100, 7, 0, 0, texte, 3, {}, OptionTexteUneLigne, clNone);
  EXPECT_EQ(r.Left, 100 - l);
  EXPECT_EQ(r.Right, 100);
  ASSERT_FALSE(canevas.Traces().empty());
  EXPECT_EQ(canevas.Traces().back().Rect.Left, 100 - l);
}

TEST(DessinerTexteAligne, UnTexteTropLargeSAligneAGaucheAvecEllipse) {
  TCanvasCapture canevas;
  const QString texte = QStringLiteral("un intitulé bien plus large que sa case");
  // The case is only as wide as the first words. Centring the whole text would start it left of
  // 20, outside the case.
  const TRect caseEtroite{20, 0, 20 + canevas.TextWidth(QStringLiteral("un intitulé")), 20};
  DessinerTexteAligne(canevas, caseEtroite, texte, 2, OptionTexteUneLigne, clNone);
  ASSERT_EQ(canevas.Traces().size(), 1u);
  EXPECT_EQ(canevas.Traces()[0].Rect.Left, 20);
  EXPECT_TRUE(canevas.Traces()[0].Texte.endsWith(QChar(0x2026)));
  canevas.Vider();
  // Without the ellipsis the full string reaches the canvas, although it is wider than the case.
  DessinerTexteAligne(canevas, caseEtroite, texte, 2, OptionTexteUneLigne | OptionTexteSansEllipse, clNone);
  EXPECT_EQ(canevas.Traces()[0].Texte, texte);
}

TEST(AjusterHauteurTexte, ReduitLaPoliceJusquACeQueLeTexteTienne) {
  TCanvasCapture canevas;
  QSize taille(60, 40);
  EXPECT_TRUE(AjusterHauteurTexte(canevas, taille, QStringLiteral("abcdef")));
  EXPECT_LE(taille.width(), 60);
  EXPECT_LT(canevas.Font.Height, 40);
  QSize minuscule(2, 40);
  EXPECT_FALSE(AjusterHauteurTexte(canevas, minuscule, QStringLiteral("un texte long")));
  // The reduction stops at height 3, and the font keeps that height after a failure. A caller that
  // needs the earlier size must save it first.
  EXPECT_EQ(canevas.Font.Height, 3);
}

TEST(MesurerEncreTexte, LaBoiteDEncreEstDansLaCellule) {
  TCanvasCapture canevas;
  canevas.Font.Height = -40;
  QSize taille;
  QPoint origine;
  ASSERT_TRUE(MesurerEncreTexte(canevas, QStringLiteral("o"), taille, origine));
  EXPECT_GT(origine.y(), 0);  // an "o" starts below the top of its cell
  EXPECT_LT(taille.height(), canevas.TextHeight(QStringLiteral("o")));
  // A space has no ink, so the call returns false but still fills both outputs: the origin goes
  // back to zero from the "o" measurement, and the size becomes the full text extent.
  EXPECT_FALSE(MesurerEncreTexte(canevas, QStringLiteral(" "), taille, origine));
  EXPECT_EQ(origine, QPoint(0, 0));
  EXPECT_EQ(taille, canevas.TextExtent(QStringLiteral(" ")));
}

TEST_F(FixtureDessin, EchelleTronqueApresLeProduit) {
  EXPECT_EQ(ScaleSelonPPI(20, 144), 30);
  EXPECT_EQ(ScaleSelonPPI(250, 144), 375);
  // 2 * 120 / 96 is 2.5 and gives 2; -3 gives -3.75 and then -3, so rounding goes towards zero.
  // Dividing before multiplying would turn 20 into 0.
  EXPECT_EQ(ScaleSelonPPI(2, 120), 2);
  EXPECT_EQ(ScaleSelonPPI(-3, 120), -3);
  EXPECT_EQ(ScaleDPI(20), 20);
  EXPECT_FALSE(EcranHauteResolution());
  // This changes the shared screen value that ScaleDPI reads, so the checks at the starting scale
  // have to come before it.
  DefinirPPIEcran(192);
  EXPECT_EQ(ScaleDPI(7), 14);
  EXPECT_TRUE(EcranHauteResolution());
}

}  // namespace
