// The inline routines of the HTML engine, drawn into images: words placed and wrapped, turned texts, glyphs,
// images, inputs, breaks and rules, and the zoom.

#include "Dessin/DessinVornFont.h"
#include "Dessin/HtmlDocument.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

// Builds a plain image as a data URL, so the image tests need neither a file nor a network. PNG
// loses nothing, so the colours read back can be compared exactly.
QString DataUrlPngUnie(int ALargeur, int AHauteur, Qt::GlobalColor ACouleur) {
  QImage image(ALargeur, AHauteur, QImage::Format_ARGB32);
  image.fill(ACouleur);
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  image.save(&tampon, "PNG");
  return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(octets.toBase64());
}

// The match is exact: the faintest blended edge of a letter counts as ink.
bool EstBlanc(const QImage& AImage, int x, int y) { return Pixel(AImage, x, y) == clWhite; }

// Pixels that are not white inside R (clipped to the image).
int Encre(const QImage& AImage, const TRect& R) {
  // The right and bottom edges are excluded, and a rectangle that is empty or outside the image
  // gives 0.
  int n = 0;
  for (int y = std::max(0, R.Top); y < std::min(AImage.height(), R.Bottom); ++y)
    for (int x = std::max(0, R.Left); x < std::min(AImage.width(), R.Right); ++x) n += !EstBlanc(AImage, x, y);
  return n;
}

// Whether a pixel inside R is clearly red.
bool ContientRouge(const QImage& AImage, const TRect& R) {
  for (int y = std::max(0, R.Top); y < std::min(AImage.height(), R.Bottom); ++y)
    for (int x = std::max(0, R.Left); x < std::min(AImage.width(), R.Right); ++x) {
      const QColor c = AImage.pixelColor(x, y);
      // The limits accept a red slightly mixed with white but reject a pale edge: (255, 60, 60)
      // passes, (255, 128, 128) does not.
      if (c.red() > 180 && c.green() < 90 && c.blue() < 90) return true;
    }
  return false;
}

// Shared by the tests below: Dessiner lays out and paints HTML on a white image, then the helpers
// find its nodes, whose rectangles are compared with the pixels painted.
class DessinEnLigne : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    FImage = ImageBlanche(300, 200);
    FCanevas = std::make_unique<TCanvasPeintre>(FImage);
  }

  // Paints AHtml in (0, 0, ALargeur, AHauteur) with automatic colours off (pure colours, white background).
  TRect Dessiner(const QString& AHtml, int ALargeur = 300, int AHauteur = 200, TypeDrawOptions AOptions = {},
                 double AZoom = 1.0) {
    // A new document replaces the previous one, so node pointers and references to rectangles from
    // an earlier call are no longer valid; tests that compare two drawings copy what they need
    // first.
    FDoc = std::make_unique<THtmlDocument>();
    FDoc->SetCouleursAuto(false);
    FDoc->SetZoomFactor(AZoom);
    FDoc->SetHTMLString(AHtml);
    // The image is refilled in place, because the canvas stays bound to it; what the previous call
    // painted would otherwise be counted as ink.
    FImage.fill(Qt::white);
    return FDoc->Draw(FCanevas.get(), TRect{0, 0, ALargeur, AHauteur}, AOptions, FErreurs);
  }

  // The text runs in document order.
  std::vector<THtmlInLine*> Textes() const {
    // The pointers belong to FDoc and last until the next Dessiner.
    std::vector<THtmlInLine*> t;
    for (THtmlContent* n : FDoc->FlatChildNodes())
      if (THtmlDocument::TestInLineType(n, {TypeHtmlInLine::hiText})) t.push_back(n->CommeInline());
    return t;
  }
  // Returns the first node of the type in document order, or null when there is none.
  THtmlInLine* Premier(TypeHtmlInLine AType) const {
    for (THtmlContent* n : FDoc->FlatChildNodes())
      if (THtmlDocument::TestInLineType(n, {AType})) return n->CommeInline();
    return nullptr;
  }

  // The image is declared before the canvas that paints on it, so it is destroyed after it.
  QImage FImage;
  std::unique_ptr<TCanvasPeintre> FCanevas;
  std::unique_ptr<THtmlDocument> FDoc;
  TypeDrawErrors FErreurs;
};

// ---------------------------------------------------------------------------------------------------------------
// Words

TEST_F(DessinEnLigne, MotsRenvoyesALaLigneEtGardesPourLeVisualiseur) {
  Dessiner(QStringLiteral("<div>un deux trois quatre cinq six sept</div>"), 90, 200,
           {TypeDrawOption::doViewerMode});
  ASSERT_FALSE(FErreurs.Contient(TypeDrawError::deNotFinished));
  THtmlInLine* t = Textes().at(0);
  const auto& rects = t->Rects();
  ASSERT_EQ(rects.size(), 7u);
  // The space stays attached to the word before it, which is why two words on one line have
  // rectangles that touch.
  EXPECT_EQ(t->TextArray(), (std::vector<QString>{"un ", "deux ", "trois ", "quatre ", "cinq ", "six ", "sept"}));
  int lignes = 1;
  // Starts at 1 because each word is compared with the one before it: either it continues the line
  // exactly where the other ended, or it starts a lower line at the margin.
  for (size_t i = 1; i < rects.size(); ++i) {
    EXPECT_LE(rects[i].Right, 90 - FDoc->DocMargin()) << i;
    if (rects[i].Top == rects[i - 1].Top) {
      EXPECT_EQ(rects[i].Left, rects[i - 1].Right) << "mots accolés";
    } else {
      EXPECT_GT(rects[i].Top, rects[i - 1].Top);
      EXPECT_EQ(rects[i].Left, FDoc->DocMargin()) << "une ligne commence au bord";
      ++lignes;
    }
  }
  EXPECT_GE(lignes, 3);
  EXPECT_TRUE(t->FullyVisible());
}

TEST_F(DessinEnLigne, MotTropLongCoupeAuBordPuisLigneSuivante) {
  Dessiner(QStringLiteral("<div>anticonstitutionnellement ok</div>"), 46, 200);
  THtmlInLine* t = Textes().at(0);
  ASSERT_EQ(t->Rects().size(), 2u);
  // The usable width ends one margin before the edge of the zone.
  const int droite = 46 - FDoc->DocMargin();
  EXPECT_LE(t->Rects()[0].Right, droite);
  EXPECT_GT(t->Rects()[1].Top, t->Rects()[0].Top);
  EXPECT_EQ(t->Rects()[1].Left, FDoc->DocMargin());
  EXPECT_FALSE(t->FullyVisible()) << "le mot coupé";
  // The strip of the right margin must stay blank, so the word is really cut in the picture and
  // not just in its rectangle.
  EXPECT_EQ(Encre(FImage, {droite, 0, 46, 200}), 0) << "rien au-delà de la zone";
}

TEST_F(DessinEnLigne, DeuxiemeLigneDuneBoiteBasseCoupeeAuLieuDePasserALaLigne) {
  // The line pitch, from a document that wraps freely.
  Dessiner(QStringLiteral("<div>aaa bbb ccc ddd eee fff</div>"), 60, 200);
  // A copy, not a reference: the next Dessiner destroys the document that owns these rectangles.
  const auto libre = Textes().at(0)->Rects();
  ASSERT_GT(libre.size(), 3u);
  int pas = 0;
  // Words on one line have the same top and give 0, so the loop goes on until the first change of
  // line, whose difference is the pitch.
  for (size_t i = 1; i < libre.size() && !pas; ++i) pas = libre[i].Top - libre[i - 1].Top;
  // A pitch of 0 would make the height computed below meaningless. With a margin of 5 and a pitch
  // of 15, that height is 10 + 30 - 1 = 39, one pixel short of two full pitches.
  ASSERT_GT(pas, 0);
  // Room for two lines only: the second line is the last, and its last word is cut there.
  Dessiner(QStringLiteral("<div>aaa bbb ccc ddd eee fff</div>"), 60, 2 * FDoc->DocMargin() + 2 * pas - 1);
  const auto rects = Textes().at(0)->Rects();
  ASSERT_FALSE(rects.empty());
  // The last word placed may not be lower than the second line, even though the text has more
  // words.
  EXPECT_LE(rects.back().Top, libre.front().Top + pas);
  EXPECT_FALSE(Textes().at(0)->FullyVisible());
  EXPECT_TRUE(FErreurs.Contient(TypeDrawError::deNotFinished));
}

TEST_F(DessinEnLigne, BlancDeDebutDeLigneIgnoreSaufDansPre) {
  Dessiner(QStringLiteral("<div> a</div>"), 300, 200, {TypeDrawOption::doViewerMode});
  // The space at the start of a line disappears in ordinary text; in a pre element it is kept, as
  // a word of its own.
  EXPECT_EQ(Textes().at(0)->TextArray(), std::vector<QString>{"a"});
  Dessiner(QStringLiteral("<pre> a</pre>"), 300, 200, {TypeDrawOption::doViewerMode});
  EXPECT_EQ(Textes().at(0)->TextArray(), (std::vector<QString>{" ", "a"}));
}

TEST_F(DessinEnLigne, LeBlancQuiSuitUnMotRenvoyeALaLigneEstGarde) {
  // The widest width at which the bold word starts the second line, the last word beside it.
  const QString html = QStringLiteral("<div>aaa bbb <b>ccc</b> ddd</div>");
  int largeur = 0;
  // Widths are tried from the largest down and the loop stops at the first that fits, so FDoc
  // still holds that drawing when the checks below read it.
  for (int l = 300; l >= 30 && !largeur; --l) {
    Dessiner(html, l, 200, {TypeDrawOption::doViewerMode});
    const auto textes = Textes();
    // The three runs are the text before, the bold word and the text after. The size and emptiness
    // tests come first, because front() on an empty list is undefined.
    if (textes.size() == 3 && !textes[1]->Rects().empty() &&
        textes[1]->Rects().front().Left == FDoc->DocMargin() &&
        textes[1]->Rects().front().Top > textes[0]->Rects().front().Top)
      largeur = l;
  }
  ASSERT_GT(largeur, 0);
  const auto textes = Textes();
  const auto& apres = textes[2]->TextArray();
  ASSERT_EQ(apres, (std::vector<QString>{" ", "ddd"}));
  const auto& rects = textes[2]->Rects();
  // The last word must share the bold word's line, or the gap checked next would mean nothing.
  ASSERT_EQ(rects.back().Top, textes[1]->Rects().front().Top);
  // The comparison is strict: equal edges would mean that the space between the two words had been
  // dropped at the line break.
  EXPECT_GT(rects.back().Left, textes[1]->Rects().front().Right) << "ccc et ddd séparés";
}

TEST_F(DessinEnLigne, ExposantMonteEtIndiceDescend) {
  Dessiner(QStringLiteral("<div>a<sup>b</sup>c<sub>d</sub></div>"));
  const auto t = Textes();
  ASSERT_EQ(t.size(), 4u);
  // The runs come in the order a, b, c, d, so index 1 is the superscript and index 3 the
  // subscript. A smaller top is higher on the page.
  const int base = t[0]->Rects().at(0).Top;
  EXPECT_LT(t[1]->Rects().at(0).Top, base);
  EXPECT_GT(t[3]->Rects().at(0).Top, base);
}

TEST_F(DessinEnLigne, SansRetourDansUneBoiteCacheeSArreteAuBord) {
  Dessiner(QStringLiteral(
      "<div style=\"white-space: nowrap; overflow: hidden; width: 30px; height: 40px\">un deux trois quatre</div>"));
  THtmlInLine* t = Textes().at(0);
  ASSERT_FALSE(t->Rects().empty());
  // Fewer than four words have a rectangle: placing stops at the edge of the 30 pixel box, and the
  // rest neither wraps nor overflows.
  EXPECT_LT(t->Rects().size(), 4u);
  for (const TRect& r : t->Rects()) EXPECT_EQ(r.Top, t->Rects()[0].Top) << "une seule ligne";
  EXPECT_FALSE(t->FullyVisible());
}

TEST_F(DessinEnLigne, JustificationRepartitLaPlaceSaufSurLaDerniereLigne) {
  const QString texte = QStringLiteral("le vif zéphyr jubile sur les kumquats du clown gracieux");
  Dessiner(QStringLiteral("<p>") + texte + QStringLiteral("</p>"), 150);
  // The left-aligned drawing is the reference, copied because the justified one replaces the
  // document.
  const auto gauche = Textes().at(0)->Rects();
  Dessiner(QStringLiteral("<p style=\"text-align: justify\">") + texte + QStringLiteral("</p>"), 150);
  const auto justifie = Textes().at(0)->Rects();
  // Words are compared index by index, so both drawings must have placed the same number.
  ASSERT_EQ(gauche.size(), justifie.size());
  bool etale = false;
  // Stops one short, since each word looks at the next one's top to know whether it ends a line.
  // The last line is left out this way and checked separately.
  for (size_t i = 0; i + 1 < justifie.size(); ++i) {
    if (justifie[i + 1].Top == justifie[i].Top) continue;
    // The last word of a full line.
    EXPECT_GE(justifie[i].Right, gauche[i].Right);
    // A line may already fill its width by chance, so one that is really stretched is enough.
    etale |= justifie[i].Right > gauche[i].Right;
  }
  EXPECT_TRUE(etale);
  EXPECT_EQ(justifie.back().Left, gauche.back().Left) << "la dernière ligne n'est pas étalée";
}

TEST_F(DessinEnLigne, LienDessineDansSaCouleur) {
  Dessiner(QStringLiteral("<div>voir <a href=\"page.html\">ici</a></div>"));
  const auto t = Textes();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[1]->URL(), QStringLiteral("page.html"));
  const TRect r = t[1]->Rects().at(0);
  int bleus = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) {
      const QColor c = FImage.pixelColor(x, y);
      // A pixel counts as blue when blue dominates clearly, which leaves out black text and pale
      // edges.
      bleus += c.blue() > 150 && c.red() < 100;
    }
  EXPECT_GT(bleus, 0) << "la couleur des liens";
  // The check begins 2 pixels past the link, to allow for a letter that overhangs its box
  // slightly.
  EXPECT_EQ(Encre(FImage, {r.Right + 2, r.Top, 300, r.Bottom}), 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Turned texts and glyphs

TEST_F(DessinEnLigne, TexteTourneDe90DegresOccupeSaBoiteVerticale) {
  Dessiner(QStringLiteral("<div style=\"transform: rotate(90deg); color: #FF0000\">Vertical</div>"));
  THtmlInLine* t = Textes().at(0);
  ASSERT_EQ(t->Rects().size(), 1u);
  const TRect b = t->Rects()[0];
  // The measure uses the font the drawing left on the canvas, which has to be that of the turned
  // text.
  const QSize etendue = FCanevas->TextExtent(QStringLiteral("Vertical"));
  EXPECT_LT(b.Width(), b.Height());
  // After a quarter turn the text's length becomes the height of its box, within one pixel of
  // rounding.
  EXPECT_NEAR(b.Height(), etendue.width(), 1);
  EXPECT_TRUE(ContientRouge(FImage, b));
  EXPECT_EQ(Encre(FImage, {b.Right + 1, 0, 300, 200}), 0) << "rien à droite de la boîte";
  EXPECT_EQ(Encre(FImage, {0, b.Bottom + 1, 300, 200}), 0) << "rien sous la boîte";
}

TEST_F(DessinEnLigne, AngleNegatifDessineDansSaBoite) {
  Dessiner(QStringLiteral("<div style=\"transform: rotate(-90deg); color: #FF0000\">Vertical</div>"));
  const TRect b = Textes().at(0)->Rects().at(0);
  // The copy keeps its pixels when FImage is painted again, because QImage detaches on writing.
  const QImage moins90 = FImage;
  EXPECT_TRUE(ContientRouge(FImage, b));
  // The ink of the whole image equals that of the box, so nothing is painted outside it.
  EXPECT_EQ(Encre(FImage, {0, 0, 300, 200}), Encre(FImage, b)) << "tout dans la boîte";
  Dessiner(QStringLiteral("<div style=\"transform: rotate(270deg); color: #FF0000\">Vertical</div>"));
  // -90 and 270 degrees are the same turn and must give the same picture, pixel for pixel.
  EXPECT_EQ(FImage, moins90);
}

TEST_F(DessinEnLigne, LeTexteQuiSuitUnTexteTournePartApresSaBoite) {
  // The angles cover a slanted text, a vertical one, one upside down and one past the half turn,
  // where the corners that bound the box change.
  for (const int angle : {30, 90, 180, 225}) {
    // The bold tag makes the following word a separate run, with a rectangle of its own to
    // compare.
    Dessiner(QStringLiteral("<div style=\"transform: rotate(%1deg)\">Penché<b>suite</b></div>").arg(angle));
    const auto t = Textes();
    ASSERT_EQ(t.size(), 2u) << angle;
    const TRect tourne = t[0]->Rects().at(0), suite = t[1]->Rects().at(0);
    EXPECT_GE(suite.Left, tourne.Right) << angle;
    EXPECT_EQ(suite.Left, tourne.Right) << angle << " : les boîtes se suivent";
  }
}

TEST_F(DessinEnLigne, GlypheDessineDansSonCarre) {
  // The glyph font has to be loaded before the drawing; a negative result stops the test here.
  ASSERT_GE(ChargerPoliceVornFont(), 0);
  Dessiner(QStringLiteral("<div style=\"color: #FF0000\">a<vornfont vorncode=\"\uF023\"></vornfont>b</div>"));
  THtmlInLine* g = Premier(TypeHtmlInLine::hiVornFont);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->Rects().size(), 1u);
  const TRect r = g->Rects()[0];
  EXPECT_EQ(r.Width(), r.Height());
  // The glyph's square takes its side from the height of the current text.
  EXPECT_EQ(r.Height(), FDoc->CurrTxtSize().height());
  EXPECT_TRUE(ContientRouge(FImage, r));
  const auto t = Textes();
  EXPECT_LE(t[0]->Rects().at(0).Right, r.Left);
  EXPECT_GE(t[1]->Rects().at(0).Left, r.Right);
}

// ---------------------------------------------------------------------------------------------------------------
// Images

TEST_F(DessinEnLigne, ImageTailleNaturelleOuProportionsGardees) {
  const QString png = DataUrlPngUnie(20, 10, Qt::red);
  // QString::arg replaces both occurrences of the same marker, so one argument serves the two
  // images.
  Dessiner(QStringLiteral("<div><img src=\"%1\"><img src=\"%1\" style=\"width: 40px\"></div>").arg(png));
  std::vector<TRect> r;
  for (THtmlContent* n : FDoc->FlatChildNodes())
    if (THtmlDocument::TestInLineType(n, {TypeHtmlInLine::hiImg})) r.push_back(n->Rects().at(0));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(QSize(r[0].Width(), r[0].Height()), QSize(20, 10));
  // Only the width is given, so the height follows the proportions: 20 by 10 widened to 40 gives a
  // height of 20.
  EXPECT_EQ(QSize(r[1].Width(), r[1].Height()), QSize(40, 20));
  EXPECT_EQ(r[1].Left, r[0].Right);
  // One sample falls in the middle of the enlarged image, the next just past its right edge, so
  // the picture fills its rectangle and does not spill over.
  EXPECT_EQ(Pixel(FImage, r[1].Left + 20, r[1].Top + 10), CouleurRGB(0xFF0000));
  EXPECT_EQ(Pixel(FImage, r[1].Right + 1, r[1].Top + 10), clWhite);
}

TEST_F(DessinEnLigne, ImageTropLargePourLaZoneNePassePas) {
  Dessiner(QStringLiteral("<div><img src=\"%1\"></div>").arg(DataUrlPngUnie(80, 10, Qt::red)), 50);
  // The image is 80 wide in a zone of 50: it is neither shrunk nor cut, but left without a
  // rectangle, and the drawing reports that it is unfinished.
  EXPECT_TRUE(FErreurs.Contient(TypeDrawError::deNotFinished));
  EXPECT_TRUE(Premier(TypeHtmlInLine::hiImg)->Rects().empty());
}

// ---------------------------------------------------------------------------------------------------------------
// Inputs

TEST_F(DessinEnLigne, CaseACocherEtBoutonSansTexteCarre) {
  ASSERT_GE(ChargerPoliceVornFont(), 0);
  Dessiner(QStringLiteral("<div><input type=\"checkbox\" checked><input type=\"submit\" vorncode=\"\uF023\"></div>"));
  std::vector<THtmlInLine*> saisies;
  for (THtmlContent* n : FDoc->FlatChildNodes())
    if (THtmlDocument::TestInLineType(n, {TypeHtmlInLine::hiInput})) saisies.push_back(n->CommeInline());
  ASSERT_EQ(saisies.size(), 2u);
  const TRect coche = saisies[0]->Rects().at(0);
  EXPECT_EQ(coche.Width(), 11);
  EXPECT_EQ(coche.Height(), 11);
  EXPECT_GT(Encre(FImage, coche), 0);
  // The button has two rectangles; the first is its frame, which must be square when there is no
  // text to widen it.
  ASSERT_EQ(saisies[1]->Rects().size(), 2u);
  const TRect bouton = saisies[1]->Rects()[0];
  EXPECT_EQ(bouton.Width(), bouton.Height()) << "un bouton sans texte est carré";
  EXPECT_GT(bouton.Left, coche.Right);
  EXPECT_GT(saisies[1]->FInputGraphicWidth, 0);
}

TEST_F(DessinEnLigne, ZoneDeTexteDesactiveeSurFondF5F5F5) {
  Dessiner(QStringLiteral("<div><textarea disabled rows=\"2\" cols=\"6\">x</textarea></div>"));
  THtmlInLine* zone = Premier(TypeHtmlInLine::hiTextArea);
  ASSERT_EQ(zone->Rects().size(), 1u);
  const TRect r = zone->Rects()[0];
  // Sampled 4 pixels inside the bottom right corner, clear of the border and of the short text at
  // the top left; the next sample lies 2 pixels outside and must still be white.
  EXPECT_EQ(Pixel(FImage, r.Right - 4, r.Bottom - 4), CouleurRGB(0xF5F5F5));
  EXPECT_EQ(Pixel(FImage, r.Right + 2, r.Bottom - 4), clWhite);
  THtmlInLine* x = Textes().at(0);
  ASSERT_FALSE(x->Rects().empty());
  EXPECT_GT(x->Rects()[0].Left, r.Left) << "le texte est dans la zone";
  EXPECT_GT(x->Rects()[0].Top, r.Top);
}

TEST_F(DessinEnLigne, UneZoneDeTexteReactiveeRetrouveSesCouleurs) {
  const QString html = QStringLiteral("<div><textarea rows=\"2\" cols=\"6\">xxxxxx</textarea></div>");
  Dessiner(html);
  const QImage active = FImage;
  // Redraws the same document instead of calling Dessiner, which would build a new one and so hide
  // any colour left over from the disabled state.
  const auto redessiner = [&](bool AActif) {
    FDoc->SetVCLEnabled(AActif);
    FImage.fill(Qt::white);
    FDoc->Draw(FCanevas.get(), TRect{0, 0, 300, 200}, {}, FErreurs);
  };
  redessiner(false);
  const TRect r = Premier(TypeHtmlInLine::hiTextArea)->Rects().at(0);
  EXPECT_EQ(Pixel(FImage, r.Right - 4, r.Bottom - 4), CouleurRGB(0xF5F5F5));
  redessiner(true);
  // The whole image is compared, so background, border and text must all return to what they were
  // before disabling.
  EXPECT_EQ(FImage, active) << "le fond et le texte d'une zone active";
}

TEST_F(DessinEnLigne, ListeDeroulanteTexteEtBouton) {
  Dessiner(QStringLiteral("<div><select><option>court</option><option>nettement plus long</option></select></div>"));
  THtmlInLine* s = Premier(TypeHtmlInLine::hiSelect);
  // The first rectangle holds the text and the second the button with the arrow, side by side
  // without a gap.
  ASSERT_EQ(s->Rects().size(), 2u);
  EXPECT_EQ(s->Rects()[1].Left, s->Rects()[0].Right);
  // The width comes from the longest option, not from the one displayed, so choosing another would
  // not need a wider box.
  EXPECT_GT(s->Rects()[0].Width(), FCanevas->TextWidth(QStringLiteral("nettement plus long")));
  EXPECT_GT(Encre(FImage, s->Rects()[1]), 0) << "la flèche";
}

// ---------------------------------------------------------------------------------------------------------------
// Breaks, rules and zoom

TEST_F(DessinEnLigne, SautDeLigneEtFilet) {
  Dessiner(QStringLiteral("<div>a<br>b<hr>c</div>"), 200);
  const auto t = Textes();
  ASSERT_EQ(t.size(), 3u);
  THtmlInLine* br = Premier(TypeHtmlInLine::hiBr);
  THtmlInLine* hr = Premier(TypeHtmlInLine::hiHr);
  ASSERT_EQ(br->Rects().size(), 1u);
  // The break's rectangle lies on the line it opens, not on the one it ends, and spans the zone
  // between the margins.
  EXPECT_EQ(br->Rects()[0].Top, t[1]->Rects().at(0).Top);
  EXPECT_EQ(br->Rects()[0].Width(), 200 - 2 * FDoc->DocMargin());
  EXPECT_GT(t[1]->Rects().at(0).Top, t[0]->Rects().at(0).Top);
  ASSERT_EQ(hr->Rects().size(), 1u);
  EXPECT_GE(hr->Rects()[0].Top, t[1]->Rects().at(0).Top);
  EXPECT_GE(t[2]->Rects().at(0).Top, hr->Rects()[0].Bottom);
  // The rule is sampled at half its height and in the middle of the 200 pixel zone, since its
  // rectangle may be taller than the line drawn.
  const int y = hr->Rects()[0].Top + hr->Rects()[0].Height() / 2;
  EXPECT_FALSE(EstBlanc(FImage, 100, y)) << "le filet";
}

TEST_F(DessinEnLigne, ZoomDeuxDoubleLesPolices) {
  Dessiner(QStringLiteral("<div>Largeur</div>"));
  const TRect un = Textes().at(0)->Rects().at(0);
  // The size is read now, because the second Dessiner replaces the document and its nodes.
  const int32_t taille = FDoc->NodeFontSize(Textes().at(0));
  Dessiner(QStringLiteral("<div>Largeur</div>"), 300, 200, {}, 2.0);
  const TRect deux = Textes().at(0)->Rects().at(0);
  // The font size doubles exactly, while the measured widths are allowed an eighth of the first
  // one: a word 40 wide may measure from 75 to 85.
  EXPECT_EQ(FDoc->NodeFontSize(Textes().at(0)), 2 * taille);
  // Hinting keeps widths from doubling exactly.
  EXPECT_NEAR(deux.Width(), 2 * un.Width(), un.Width() / 8);
  EXPECT_NEAR(deux.Height(), 2 * un.Height(), 3);
  EXPECT_EQ(deux.Left, 2 * un.Left) << "la marge suit le zoom";
}

TEST_F(DessinEnLigne, MesureSansPeindre) {
  const TRect r = Dessiner(QStringLiteral("<div>un <b>deux</b> <input type=\"text\" value=\"v\"></div>"), 300, 200,
                           {TypeDrawOption::doCalcSize});
  EXPECT_GT(r.Width(), 0);
  EXPECT_GT(r.Height(), 0);
  // Measuring returns a size but must leave the image white, even with an input that would
  // normally have a frame.
  EXPECT_EQ(Encre(FImage, {0, 0, 300, 200}), 0);
  EXPECT_TRUE(Textes().at(0)->Rects().empty()) << "un mot n'est placé qu'en peignant";
}

}  // namespace
