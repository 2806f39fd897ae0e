// Measuring texts at another resolution, writing them in rectangles, the "&" prefix underline and the cut of
// long texts at a character's boundary.

#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"
#include "OutilsDessin.h"

namespace {

// Exercises the cut of long texts, the prefix underline, measuring at a given resolution and
// placing text in a rectangle. Two canvases serve: TCanvasPeintre paints into a QImage whose
// pixels are then counted, and TCanvasCapture records each drawing as a trace with its kind,
// rectangle and text. Most expected positions are computed from the canvas's own TextWidth and
// TextHeight, so they follow the font in use. Traces pile up until Vider is called, so a test that
// counts again clears them first.
class TexteCanevasMesures : public FixtureDessin {};

TEST_F(TexteCanevasMesures, LaCoupeNeSepareNiPaireNiGrapheme) {
  // Sizes here are in UTF-16 units: this sequence takes 2, and the family below takes 5 (two
  // surrogate pairs and the joiner).
  const QString e_aigu = QStringLiteral("e\u0301");     // e + combining acute
  const QString famille = QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");  // woman ZWJ girl
  struct Cas {
    QString Texte;
    // Size left after the cut, for a limit of 2000 units. With 1999 letters the limit falls
    // between "e" and its accent, so both go; with 1998 the sequence ends exactly at 2000 and
    // stays. With 1997 the family would end at 2002, so it goes whole.
    qsizetype Attendu;
  } cas[] = {
      {QString(1999, u'a') + e_aigu + QStringLiteral("zz"), 1999},
      {QString(1998, u'a') + e_aigu + QStringLiteral("zz"), 2000},
      {QString(1997, u'a') + famille + QStringLiteral("zz"), 1997},
      {QString(1999, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("z"), 1999},
      {QString(2500, u'a'), 2000},
  };
  for (const Cas& c : cas) EXPECT_EQ(TronquerTexte(c.Texte, OptionTexteUneLigne).size(), c.Attendu);
  // Without the one-line option the limit is LongueurMaxTexte, and the accent just past it takes
  // its "e" away too.
  EXPECT_EQ(TronquerTexte(QString(LongueurMaxTexte - 1, u'a') + e_aigu, 0).size(), LongueurMaxTexte - 1);
}

TEST_F(TexteCanevasMesures, LePrefixeSouligneSonCaractere) {
  QImage image = ImageBlanche(200, 30);
  TCanvasPeintre canevas(image);
  canevas.Font.Color = clBlack;
  canevas.Brush.Style = TBrushStyle::bsClear;
  TRect r{0, 0, 200, 30};
  canevas.DrawText(QStringLiteral("a&bc"), r, DT_SINGLELINE);
  // The "&" takes no room, so the "b" covers the columns from the width of "a" up to, but not
  // including, the width of "ab".
  const int debut = canevas.TextWidth(QStringLiteral("a")), fin = canevas.TextWidth(QStringLiteral("ab"));
  const QFontMetrics& fm = canevas.Metriques();
  // The text starts at y = 0, so the ascent gives the baseline; the underline lies at least one
  // pixel below it.
  const int y = fm.ascent() + std::max(1, fm.underlinePos());
  int noirs = 0;
  for (int x = debut; x < fin; ++x) noirs += Pixel(image, x, y) == clBlack;
  EXPECT_EQ(noirs, fin - debut);  // the whole "b" is underlined
  // "&&" shows one "&" and underlines nothing; without the prefix flag nothing is underlined either.
  TCanvasCapture capture;
  capture.DrawText(QStringLiteral("a&&b"), r, DT_SINGLELINE);
  capture.DrawText(QStringLiteral("a&b"), r, DT_SINGLELINE | DT_NOPREFIX);
  // One trace per call: an underline would have added a trace of its own.
  ASSERT_EQ(capture.Traces().size(), 2u);
  capture.Vider();
  capture.DrawText(QStringLiteral("&Fichier"), r, DT_SINGLELINE);
  // The underline is recorded first, then the text without its "&".
  ASSERT_EQ(capture.Traces().size(), 2u);
  EXPECT_EQ(capture.Traces()[0].Genre, TGenreTrace::gtTransparent);
  EXPECT_EQ(capture.Traces()[0].Rect.Left, 0);
  EXPECT_EQ(capture.Traces()[0].Rect.Right, capture.TextWidth(QStringLiteral("F")));
  EXPECT_EQ(capture.Traces()[1].Texte, QStringLiteral("Fichier"));
}

TEST_F(TexteCanevasMesures, LeTexteXYOptionPrefixeSouligne) {
  TCanvasCapture capture;
  DessinerTexteXYLargeur(capture, 10, 5, 0, QStringLiteral("&Ouvrir"), 0, {}, OptionTextePrefixe | OptionTexteUneLigne,
                         clNone);
  // front() and back() below are undefined on an empty list, hence an assertion that stops the
  // test.
  ASSERT_FALSE(capture.Traces().empty());
  EXPECT_EQ(capture.Traces().front().Genre, TGenreTrace::gtTransparent);
  EXPECT_EQ(capture.Traces().back().Texte, QStringLiteral("Ouvrir"));
}

TEST_F(TexteCanevasMesures, MesuresSelonLaResolution) {
  EXPECT_EQ(TailleTexteSelonPPI(nullptr, QStringLiteral("x"), 144), QSize(0, 0));
  TPoliceCanevas police;
  InitialiserPoliceDefaut(&police);
  const QSize a96 = TailleTexteSelonPPI(&police, QStringLiteral("Bonjour"), 96);
  const QSize a192 = TailleTexteSelonPPI(&police, QStringLiteral("Bonjour"), 192);
  // Glyph widths are rounded at each resolution, so an exact double is not asked for: 40 pixels at
  // 96 must give more than 60 at 192.
  EXPECT_GT(a192.width(), a96.width() * 3 / 2);
  EXPECT_EQ(police.PixelsPerInch, 96);  // the font given is not changed
  // A rectangle one pixel wide forces a break at each space, which puts the three words on three
  // lines.
  const QSize mesure = MesurerTexteSelonPPI(&police, QStringLiteral("un deux trois"), TRect{0, 0, 1, 100},
                                            DT_WORDBREAK, 96);
  EXPECT_EQ(mesure.height(), 3 * a96.height());
  TCanvasCapture canevas;
  EXPECT_EQ(TailleLigne(canevas), canevas.TextExtent(QStringLiteral("M")));
}

TEST_F(TexteCanevasMesures, CentrerEtEcrireDansUnRectangle) {
  TCanvasCapture canevas;
  const int ligne = canevas.TextHeight(QStringLiteral("x"));
  TRect r{0, 0, 100, 3 * ligne};
  CentrerRectTexte(canevas, r, QStringLiteral("ab"), DT_SINGLELINE, 0);
  // The rectangle is changed in place: with lines of 16 pixels, 48 - 16 leaves 32, half of it
  // above, so the text runs from 16 to 32.
  EXPECT_EQ(r.Top, ligne);
  EXPECT_EQ(r.Bottom, 2 * ligne);
  TRect haut{0, 0, 10, 3 * ligne + 4};  // three lines of text do not fit in two margins: cut to whole lines
  CentrerRectTexte(canevas, haut, QStringLiteral("aa bb cc dd"), DT_WORDBREAK, 3);
  // With lines of 16 pixels the height is 52; less two margins of 3 it is 46, which holds two
  // whole lines, so the result runs from 3 to 35.
  EXPECT_EQ(haut.Top, 3);
  EXPECT_EQ(haut.Bottom, 3 + 2 * ligne);
  TRect bas{0, 0, 10, ligne - 1};  // lower than one line: unchanged
  CentrerRectTexte(canevas, bas, QStringLiteral("aa bb"), DT_WORDBREAK, 0);
  EXPECT_EQ(bas.Bottom, ligne - 1);

  EcrireTexteRect(canevas, TRect{0, 0, 100, 20}, QString(), DT_CENTER);
  EXPECT_TRUE(canevas.Traces().empty());
  const int largeur = canevas.TextWidth(QStringLiteral("&texte"));
  canevas.Brush.Style = TBrushStyle::bsSolid;
  // The rectangle is exactly as wide as the text, which leaves no room for the inner margin. The
  // brush is solid beforehand, so the checks show both that no background is filled and that the
  // style is put back.
  EcrireTexteRect(canevas, TRect{0, 0, largeur, 20}, QStringLiteral("&texte"), DT_CENTER);
  ASSERT_EQ(canevas.Traces().size(), 1u);  // clear background: no fill
  EXPECT_EQ(canevas.Traces()[0].Texte, QStringLiteral("&texte"));  // never a prefix
  EXPECT_EQ(canevas.Traces()[0].Rect.Left, 3);  // too wide to centre: from the left, 3 pixels in
  EXPECT_EQ(canevas.Brush.Style, TBrushStyle::bsSolid);
  canevas.Vider();
  // The last two arguments shift the text from the rectangle's left and top; the fill has to come
  // first or it would cover the text.
  EffacerEtEcrireTexte(canevas, TRect{0, 0, 200, 20}, QStringLiteral("item"), DT_LEFT, 4, 2);
  ASSERT_EQ(canevas.Traces().size(), 2u);
  EXPECT_EQ(canevas.Traces()[0].Genre, TGenreTrace::gtRemplissage);
  EXPECT_EQ(canevas.Traces()[1].Rect.Left, 4);
  EXPECT_EQ(canevas.Traces()[1].Rect.Top, 2);
}

}  // namespace
