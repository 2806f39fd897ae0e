// Rich-text helpers: the marker, CSS colours and declarations, tags and the plain text of HTML.

#include "Dessin/HtmlUtils.h"

#include <gtest/gtest.h>

namespace {

// Exercises the rich-text helpers by comparing their output strings character by character, so
// spacing, letter case and declaration order are part of what is pinned. Marked text is built and
// taken apart again, colours go both to CSS names and back from CSS notations, and font styles,
// colours and margins become declarations that the span and image tags then carry. The last tests
// cover the way from plain text to HTML and the way back. The tests share no state, so they can
// run in any order.
TEST(MarqueurHtml, MarquerPuisExtraireRendLeTexteEtLaLargeurParDefaut) {
  const QString h = QStringLiteral("<b>gras</b>");
  const QString marque = MarquerTexteHtml(h, 0);
  EXPECT_EQ(marque, QStringLiteral("<talmeohtml!>[0]") + h);
  ASSERT_TRUE(EstTexteHtml(marque));
  // Starts at a value no call here returns, so the check on 450 proves that the extraction wrote
  // it. A stored width of 0 means the caller's default is used, while 120 overrides it.
  int32_t largeur = -1;
  EXPECT_EQ(ExtraireTexteHtml(marque, largeur, 450), h);
  EXPECT_EQ(largeur, 450);
  EXPECT_EQ(ExtraireTexteHtml(MarquerTexteHtml(h, 120), largeur, 450), h);
  EXPECT_EQ(largeur, 120);
  // Empty text gets no marker, even with a width.
  EXPECT_TRUE(MarquerTexteHtml(QString(), 10).isEmpty());
}

TEST(MarqueurHtml, EnCapitalesCeNEstPasDuHtml) {
  EXPECT_FALSE(EstTexteHtml(QStringLiteral("<TALMEOHTML!>[0]<b>x</b>")));
  // The marker counts only at the very first character, so one leading space is enough to make
  // this plain text.
  EXPECT_FALSE(EstTexteHtml(QStringLiteral(" <talmeohtml!>x")));
}

TEST(MarqueurHtml, SansLargeurOuCrochetNonFermeSeulLeMarqueurPart) {
  int32_t largeur = 0;
  EXPECT_EQ(ExtraireTexteHtml(QStringLiteral("<talmeohtml!><i>x</i>"), largeur, 300), QStringLiteral("<i>x</i>"));
  EXPECT_EQ(largeur, 300);
  // Without a closing bracket, "[12" is kept as content. A closed bracket such as "[abc]" is
  // removed even though it holds no number, and the default width applies.
  EXPECT_EQ(ExtraireTexteHtml(QStringLiteral("<talmeohtml!>[12<i>x</i>"), largeur, 300), QStringLiteral("[12<i>x</i>"));
  EXPECT_EQ(ExtraireTexteHtml(QStringLiteral("<talmeohtml!>[abc]x"), largeur, 300), QStringLiteral("x"));
  EXPECT_EQ(largeur, 300);
}

TEST(CouleurVersHtml, MotsClesEtHexadecimal) {
  // The two results differ only in the case of the first letter, which is how the absent colour is
  // told from a real white.
  EXPECT_EQ(CouleurVersHtml(clNone), QStringLiteral("white"));
  EXPECT_EQ(CouleurVersHtml(clWhite), QStringLiteral("White"));
  // In decimal 20, 80, 210 is 14, 50, D2 in hexadecimal; a colour without a keyword is written
  // this way.
  EXPECT_EQ(CouleurVersHtml(RGB(20, 80, 210)), QStringLiteral("#1450D2"));
  EXPECT_EQ(CouleurVersHtml(CouleurRGB(0x00FFFF)), QStringLiteral("Aqua"));
  EXPECT_EQ(CouleurVersHtml(CouleurRGB(0x808080)), QStringLiteral("Gray"));
  EXPECT_EQ(CouleurVersHtml(CouleurRGB(0xD3D3D3)), QStringLiteral("Lightgray"));
}

struct CasCouleur {
  const char16_t* Valeur;
  bool Lu;
  uint32_t Attendu;  // #RRGGBB
};

class ParseCssColorTable : public ::testing::TestWithParam<CasCouleur> {};

TEST_P(ParseCssColorTable, LitLaCouleur) {
  const TColor defaut = CouleurRGB(0x010203);
  // Differs from the default, so a refused value must have the default written into the output.
  TColor c = 0;
  EXPECT_EQ(ParseCssColor(QString::fromUtf16(GetParam().Valeur), c, defaut), GetParam().Lu);
  EXPECT_EQ(c, GetParam().Lu ? CouleurRGB(GetParam().Attendu) : defaut);
}

// Digits after #, x or $ are hexadecimal, while a bare 255 is decimal and lands in blue. Three
// digits are doubled (a1c gives AA11CC), rgb components are capped at 255 and missing ones count
// as 0. For hsl(120,100%,25%) green is half of 255, rounded to 128, or 80 in hexadecimal.
INSTANTIATE_TEST_SUITE_P(
    Valeurs, ParseCssColorTable,
    ::testing::Values(CasCouleur{u"red", true, 0xFF0000}, CasCouleur{u"LightGray", true, 0xD3D3D3},
                      CasCouleur{u"#1450D2", true, 0x1450D2}, CasCouleur{u"x00ff00", true, 0x00FF00},
                      CasCouleur{u"$0000FF", true, 0x0000FF}, CasCouleur{u"255", true, 0x0000FF},
                      CasCouleur{u"", true, 0x000000}, CasCouleur{u"#fff", true, 0xFFFFFF},
                      CasCouleur{u"#a1c", true, 0xAA11CC}, CasCouleur{u"rgb(300, 0, 0)", true, 0xFF0000},
                      CasCouleur{u"rgb(20,80,210)", true, 0x1450D2}, CasCouleur{u"rgb(1)", true, 0x010000},
                      CasCouleur{u"hsl(0, 100%, 50%)", true, 0xFF0000}, CasCouleur{u"hsl(120,100%,25%)", true, 0x008000},
                      CasCouleur{u"rg(1,2,3)", false, 0}, CasCouleur{u"ab(1,2,3)", false, 0},
                      CasCouleur{u"couleur", false, 0}, CasCouleur{u"#12345G", false, 0},
                      CasCouleur{u"#123456789", false, 0}));

TEST(StyleCss, PoliceCouleursEtMarges) {
  EXPECT_EQ(StyleCssPolice({TFontStyle::fsBold, TFontStyle::fsUnderline}),
            QStringLiteral("font-weight:bold; text-decoration:underline;"));
  // An empty set writes explicit resets instead of nothing.
  EXPECT_EQ(StyleCssPolice({}), QStringLiteral("text-decoration:none; font-weight: normal; font-style: normal;"));
  EXPECT_EQ(StyleCssPolice({TFontStyle::fsItalic, TFontStyle::fsStrikeOut}),
            QStringLiteral("font-weight:normal; font-style:italic; text-decoration:line-through;"));
  // The arguments go background, text, border, but the CSS comes out text first.
  EXPECT_EQ(StyleCssCouleurs(InitialiserCouleursDe(clWhite, CouleurRGB(0xFF0000), RGB(20, 80, 210))),
            QStringLiteral("color: Red;background-color: White;border: 1px #1450D2 solid;"));
  EXPECT_TRUE(StyleCssCouleurs(InitialiserCouleurs()).isEmpty());
  // TRect is given as left, top, right, bottom and CSS wants top, right, bottom, left, so 4, 1, 2,
  // 3 becomes 1, 2, 3, 4.
  EXPECT_EQ(MargesVersCss(TRect{4, 1, 2, 3}, false), QStringLiteral("margin: 1px 2px 3px 4px;"));
  EXPECT_EQ(MargesVersCss(TRect{4, 1, 2, 3}, true), QStringLiteral("style=\"margin: 1px 2px 3px 4px;\""));
  EXPECT_TRUE(MargesVersCss(TRect{}, true).isEmpty());
}

TEST(BalisesHtml, SpanEtImage) {
  // With neither style nor colour the text is returned bare, without the resets StyleCssPolice
  // gives for an empty set.
  EXPECT_EQ(HtmlSpanStyle(QStringLiteral("t"), {}, InitialiserCouleurs()), QStringLiteral("t"));
  EXPECT_EQ(HtmlSpanStyle(QStringLiteral("t"), {TFontStyle::fsBold}, InitialiserCouleurs()),
            QStringLiteral("<span style=\"font-weight:bold;\">t</span>"));
  EXPECT_EQ(HtmlSpanStyle(QStringLiteral("t"), {TFontStyle::fsBold},
                          InitialiserCouleursAvec(CouleurRGB(0xFF0000), TypeFontColorStyle::fcsFont)),
            QStringLiteral("<span style=\"color: Red; font-weight:bold;\">t</span>"));
  // Attributes alone do not create a span, so the id is dropped here.
  EXPECT_EQ(HtmlSpanAttributs(QStringLiteral("t"), InitialiserCouleurs(), QStringLiteral("id=\"a\"")), QStringLiteral("t"));
  // The title is escaped, and the two spaces before src are part of the expected text.
  EXPECT_EQ(HtmlImage(QStringLiteral("QUJD"), 0, TRect{}, QStringLiteral("a<b"), QStringLiteral("i1")),
            QStringLiteral("<img id=\"i1\" title=\"a&lt;b\"  src=\"data:image/png;base64,QUJD\"/>"));
}

TEST(TexteHtml, EchappementEtLignes) {
  EXPECT_EQ(EchapperHtml(QStringLiteral("a<b>&\"c'")), QStringLiteral("a&lt;b&gt;&amp;&quot;c'"));
  // Only the \r\n pair becomes a break here; TexteLignesVersHtml also converts the lone \n.
  EXPECT_EQ(TexteVersHtml(QStringLiteral("a\r\nb\nc")), QStringLiteral("a<br />b\nc"));
  EXPECT_EQ(TexteLignesVersHtml(QStringLiteral("a\r\nb\nc")), QStringLiteral("a<br />b<br />c"));
  EXPECT_EQ(ReduireEspaces(QStringLiteral("  a   b  c ")), QStringLiteral("a b c"));
  QString t = QStringLiteral("a-b  c--d");
  // Works in place, and the double space also comes out single.
  SupprimerCaracteres(t, QStringLiteral("-"), false);
  EXPECT_EQ(t, QStringLiteral("ab cd"));
}

TEST(HtmlVersTexte, BalisesEntitesEtEspaces) {
  // Only the form with the slash leaves a space; a plain <br> joins the two words.
  EXPECT_EQ(HtmlVersTexte(QStringLiteral("un<br>deux")), QStringLiteral("undeux"));
  EXPECT_EQ(HtmlVersTexte(QStringLiteral("un<br />deux")), QStringLiteral("un deux"));
  // The non-breaking space is trimmed at the end like an ordinary one.
  EXPECT_EQ(HtmlVersTexte(QStringLiteral("  <p>A &amp; B</p>&nbsp;")), QStringLiteral("A & B"));
  EXPECT_EQ(HtmlVersTexte(QStringLiteral("<b>gras</b><div>bloc</div>")), QStringLiteral("gras bloc"));
  // A stray ampersand is kept as written instead of losing the text.
  EXPECT_EQ(HtmlVersTexte(QStringLiteral("<i>Dupont & fils</i>")), QStringLiteral("Dupont & fils"));
}

}  // namespace
