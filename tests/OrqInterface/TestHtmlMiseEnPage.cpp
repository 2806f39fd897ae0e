// The HTML document's layout and drawing driver and its block routines: what Draw answers and paints, the
// spacing of blocks, list markers, zoom, automatic colours, rounded borders, tall documents and pages.

#include "Dessin/DrawTypes.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/JeuxCouleurs.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Each test builds its own document, draws it on an image or on a recording canvas, then reads
// back the rectangles of the nodes, the pixels or the recorded traces.
class HtmlMiseEnPage : public FixtureDessin {
 protected:
  static std::unique_ptr<THtmlDocument> Document(const QString& AHtml, bool ACouleursAuto = true) {
    auto doc = std::make_unique<THtmlDocument>();
    doc->SetCouleursAuto(ACouleursAuto);
    doc->SetHTMLString(AHtml);
    return doc;
  }

  // Lays the document out (and paints it unless AOptions says doCalcSize) on AImage.
  static TRect Dessiner(THtmlDocument& ADoc, QImage& AImage, TypeDrawOptions AOptions, const TRect& ARect,
                        TypeDrawErrors& AErreurs) {
    // The canvas lives only for this call, so nothing read from the document afterwards may depend
    // on it.
    TCanvasPeintre canevas(AImage);
    return ADoc.Draw(&canevas, ARect, AOptions, AErreurs);
  }
  // Draws over the whole image and drops the errors, for tests where the content is known to fit.
  static TRect Dessiner(THtmlDocument& ADoc, QImage& AImage, TypeDrawOptions AOptions = {}) {
    TypeDrawErrors erreurs;
    return Dessiner(ADoc, AImage, AOptions, TRect{0, 0, AImage.width(), AImage.height()}, erreurs);
  }

  static THtmlBlock* Bloc(const THtmlDocument& ADoc, TypeHtmlBlock AType, int ARang = 0) {
    for (THtmlContent* n : ADoc.FlatChildNodes())
      if (THtmlDocument::TestBlockType(n, {AType}) && ARang-- == 0) return n->CommeBloc();
    return nullptr;
  }

  // The height of one empty line: the extent of a space plus the spacing of lsTiny.
  static int32_t HauteurLigne(const THtmlDocument& ADoc) { return ADoc.CurrTxtSize().height() + ADoc.LineSpacingPx(); }
};

TEST_F(HtmlMiseEnPage, SansNoeudLeRectangleEstVideEnHautEtLeFondDependDesOptions) {
  struct Cas {
    TypeDrawOptions Options;
    bool FondPeint;
  };
  const Cas cas[] = {
      {{}, true},
      {{TypeDrawOption::doCalcSize}, false},
      {{TypeDrawOption::doDoNotEraseBkg}, false},
  };
  for (const Cas& c : cas) {
    Theme(true);  // a black background, distinct from the image's white
    auto doc = Document(QString());
    QImage image = ImageBlanche(60, 40);
    TypeDrawErrors erreurs;
    const TRect r = Dessiner(*doc, image, c.Options, TRect{5, 7, 50, 30}, erreurs);
    // The rectangle keeps its left, top and right and has its bottom brought up to its top: a
    // height of zero at 7, not at 0.
    EXPECT_EQ(r, (TRect{5, 7, 50, 7}));
    // The point (20, 20) lies inside the rectangle given to Draw and (2, 2) outside, so the second
    // one shows whether the background spills over.
    EXPECT_EQ(Pixel(image, 20, 20), c.FondPeint ? CouleurFond() : clWhite);
    EXPECT_EQ(Pixel(image, 2, 2), clWhite) << "rien hors du rectangle";
    EXPECT_FALSE(doc->DocumentLoaded());
  }
}

TEST_F(HtmlMiseEnPage, LaMesureNeDependPasDeLaHauteurDuRectangleNiNeCharge) {
  const QString html = QStringLiteral("<h1></h1><ul><li></li><li></li><li></li></ul><div style=\"height:300px\"></div>");
  auto doc = Document(html);
  QImage image = ImageBlanche(200, 50);
  TypeDrawErrors erreurs;
  // The content is over 300 high and the rectangle only 20, yet a measure must report no overflow,
  // unlike a painting.
  const TRect petit = Dessiner(*doc, image, {TypeDrawOption::doCalcSize}, TRect{0, 0, 200, 20}, erreurs);
  EXPECT_TRUE(erreurs.EstVide());
  const TRect grand = Dessiner(*doc, image, {TypeDrawOption::doCalcSize}, TRect{0, 0, 200, 2000}, erreurs);
  EXPECT_EQ(petit, grand);
  EXPECT_GT(petit.Height(), 300);
  // Two measures have run by now; only the painting below may mark the document as loaded.
  EXPECT_FALSE(doc->DocumentLoaded());
  EXPECT_EQ(Pixel(image, 100, 10), clWhite) << "la mesure ne peint rien";
  Dessiner(*doc, image, {}, TRect{0, 0, 200, 2000}, erreurs);
  EXPECT_TRUE(doc->DocumentLoaded());
}

TEST_F(HtmlMiseEnPage, LeCanevasEstRenduCommeIlEtait) {
  auto doc = Document(QStringLiteral("<h2 style=\"background-color:#123456\"></h2><ul><li></li></ul>"));
  QImage image = ImageBlanche(100, 100);
  TCanvasPeintre canevas(image);
  // Font, pen and brush all get values this document has no use for, so any of them left changed
  // by the drawing shows up in the comparisons below.
  canevas.Font.Name = QStringLiteral("Courier New");
  canevas.Font.SetSize(13);
  canevas.Pen.Width = 3;
  canevas.Brush.Color = RGB(200, 10, 10);
  // These are copies, taken before Draw works on the canvas.
  const TPoliceCanevas police = canevas.Font;
  const TStyloCanevas stylo = canevas.Pen;
  const TPinceauCanevas pinceau = canevas.Brush;
  TypeDrawErrors erreurs;
  doc->Draw(&canevas, TRect{0, 0, 100, 100}, {}, erreurs);
  EXPECT_EQ(canevas.Font, police);
  EXPECT_EQ(canevas.Pen, stylo);
  EXPECT_EQ(canevas.Brush, pinceau);
  EXPECT_EQ(doc->Canvas(), nullptr) << "le document ne garde pas le canevas";
}

TEST_F(HtmlMiseEnPage, TropHautLaMiseEnPageRenvoieUnDebordementEtMarqueLesNoeuds) {
  // The divs are ranked in document order: 0 is the clipped one, 1 the tall one inside it, 2 the
  // one around the list. The list has seven items, ranks 0 to 6, too many for the height of 70.
  auto doc = Document(QStringLiteral(
      "<div style=\"height:20px;overflow:hidden\"><div style=\"height:200px\"></div></div>"
      "<div><ul><li></li><li></li><li></li><li></li><li></li><li></li><li></li></ul></div>"));
  QImage image = ImageBlanche(200, 200);
  TypeDrawErrors erreurs;
  const TRect r = Dessiner(*doc, image, {}, TRect{0, 0, 200, 70}, erreurs);
  EXPECT_TRUE(erreurs.Contient(TypeDrawError::deNotFinished));
  EXPECT_EQ(doc->LayoutStatus(), TypeLayoutStatus::lyOverflow);
  // The answer may pass the rectangle, but by no more than the bottom margin and the line being
  // placed when the layout stopped.
  EXPECT_LE(r.Bottom, 70 + doc->DocMargin() + HauteurLigne(*doc));
  // The clipped block does not stop its siblings; the list that overflows and its ancestors are marked, the
  // items placed before are not.
  EXPECT_FALSE(Bloc(*doc, TypeHtmlBlock::hbDiv, 2)->FullyVisible());
  EXPECT_FALSE(Bloc(*doc, TypeHtmlBlock::hbUl)->FullyVisible());
  EXPECT_TRUE(Bloc(*doc, TypeHtmlBlock::hbLi, 0)->FullyVisible());
  EXPECT_FALSE(Bloc(*doc, TypeHtmlBlock::hbLi, 0)->Rects().empty());
  // An item never reached has no rectangle at all, which differs from one placed but not fully
  // visible.
  EXPECT_TRUE(Bloc(*doc, TypeHtmlBlock::hbLi, 6)->Rects().empty());
}

TEST_F(HtmlMiseEnPage, ParagraphesSeparesParUneLigneBlancheOuAucuneEnModeCompact) {
  struct Cas {
    TypeDrawOptions Options;
    int Lignes1, Lignes2;
  };
  // Empty paragraphs: the first has its blank lines before and after, the second only the one after it.
  const Cas cas[] = {{{}, 2, 1}, {{TypeDrawOption::doCompactMode}, 0, 0}};
  for (const Cas& c : cas) {
    auto doc = Document(QStringLiteral("<p></p><p></p>"));
    QImage image = ImageBlanche(200, 200);
    Dessiner(*doc, image, c.Options);
    const int32_t ligne = HauteurLigne(*doc);
    const THtmlBlock* p1 = Bloc(*doc, TypeHtmlBlock::hbP, 0);
    const THtmlBlock* p2 = Bloc(*doc, TypeHtmlBlock::hbP, 1);
    // The rectangle of an empty paragraph holds nothing but its blank lines, so its height counts
    // them: two for the first and one for the second, because the line after the first also serves
    // as the line before the second.
    EXPECT_EQ(p1->Rects()[0].Height(), c.Lignes1 * ligne);
    EXPECT_EQ(p2->Rects()[0].Top, p1->Rects()[0].Bottom);
    EXPECT_EQ(p2->Rects()[0].Height(), c.Lignes2 * ligne);
  }
}

TEST_F(HtmlMiseEnPage, UnTitreEnHautCommenceUneLigneSous) {
  auto doc = Document(QStringLiteral("<h3></h3>"));
  QImage image = ImageBlanche(200, 100);
  Dessiner(*doc, image);
  const THtmlBlock* h = Bloc(*doc, TypeHtmlBlock::hbH3);
  // The blank line before a heading is kept even when nothing stands above it.
  EXPECT_EQ(h->Rects()[0].Top, doc->DocMargin() + HauteurLigne(*doc));
}

TEST_F(HtmlMiseEnPage, UneListeNumeroteeReserveUneFoisEtDemieLaLargeurDuPlusGrandNumero) {
  QString items;
  // Twelve items make "12" the widest number, so the space reserved must come from the last item
  // and not from the first.
  for (int i = 0; i < 12; ++i) items += QStringLiteral("<li></li>");
  auto doc = Document(QStringLiteral("<ol>%1</ol><ul><li></li></ul>").arg(items));
  TCanvasCapture capture;
  TypeDrawErrors erreurs;
  doc->Draw(&capture, TRect{0, 0, 300, 600}, {}, erreurs);
  ASSERT_TRUE(erreurs.EstVide());
  // The document's font, as the list measured its numbers in.
  TCanvasCapture mesure;
  mesure.Font.Name = QStringLiteral("Arial");
  mesure.Font.SetSize(8);
  // The side of a marker is a third of the character height, made odd so that it has a middle
  // pixel.
  const int32_t s = RendreImpair(doc->DefaultCharHeight() / 3, true);
  // A list is indented by one character height from the document's margin.
  const int32_t gauche = doc->DocMargin() + doc->DefaultCharHeight();
  const THtmlBlock* li = Bloc(*doc, TypeHtmlBlock::hbLi, 0);
  // What is left after the indent and two marker sides is the space for the number. The division
  // is an integer one: a "12" of 13 pixels reserves 13 × 3 / 2 = 19.
  EXPECT_EQ(li->Rects()[0].Left - gauche - 2 * s, mesure.TextWidth(QStringLiteral("12")) * 3 / 2);
  // Rank 12 is the item of the second list, after the twelve of the first. Without numbers it gets
  // two marker sides only.
  EXPECT_EQ(Bloc(*doc, TypeHtmlBlock::hbLi, 12)->Rects()[0].Left - gauche, 2 * s) << "une puce";
  // The numbers end with "." and are right-aligned on the marker's edge, one per item.
  QStringList numeros;
  for (const TTraceCanevas& t : capture.Traces())
    if (t.Genre == TGenreTrace::gtTexte) {
      numeros << t.Texte;
      EXPECT_EQ(t.Rect.Right, li->Rects()[0].Left - s) << t.Texte.toStdString();
    }
  // There are thirteen items but twelve texts: the bullet of the second list is not drawn as text.
  ASSERT_EQ(numeros.size(), 12);
  EXPECT_EQ(numeros.front(), QStringLiteral("1."));
  EXPECT_EQ(numeros.back(), QStringLiteral("12."));
}

TEST_F(HtmlMiseEnPage, LesNumerosSuiventLeTypeEtUneListeImbriqueeNeLesInterromptPas) {
  struct Cas {
    const char* Type;
    QStringList Numeros;
  };
  const Cas cas[] = {
      {"1", {"1.", "2.", "3."}},
      {"A", {"A.", "B.", "C."}},
      {"a", {"a.", "b.", "c."}},
      {"I", {"I.", "II.", "III."}},
      {"i", {"i.", "ii.", "iii."}},
  };
  for (const Cas& c : cas) {
    // A background makes the list be laid out twice (measured, then painted): the numbers must not move on.
    auto doc = Document(QStringLiteral("<ol type=\"%1\" style=\"background-color:#E0E0E0\"><li></li>"
                                       "<li><ul><li></li><li></li></ul></li><li></li></ol>")
                            .arg(QLatin1String(c.Type)));
    TCanvasCapture capture;
    TypeDrawErrors erreurs;
    doc->Draw(&capture, TRect{0, 0, 300, 600}, {}, erreurs);
    QStringList numeros;
    // The nested bullets leave no text trace, so the list holds the outer numbers alone. A number
    // painted twice, or a count moved on by the inner list, would make it differ.
    for (const TTraceCanevas& t : capture.Traces())
      if (t.Genre == TGenreTrace::gtTexte) numeros << t.Texte;
    EXPECT_EQ(numeros, c.Numeros) << c.Type;
  }
}

TEST_F(HtmlMiseEnPage, LesPucesImbriqueesSuiventLaProfondeurPuisRecommencent) {
  // Six nested lists, each starting with an empty item whose marker is probed.
  QString html;
  // Each level adds two items, the empty one that is probed and the one that holds the next list.
  // The probed item of a level, counted from 0, therefore has rank 2 × level.
  for (int i = 0; i < 6; ++i) html += QStringLiteral("<ul><li></li><li>");
  for (int i = 0; i < 6; ++i) html += QStringLiteral("</li></ul>");
  // Automatic colours are off, so the background is plain white and any other pixel belongs to a
  // marker.
  auto doc = Document(html, false);
  QImage image = ImageBlanche(400, 400);
  TypeDrawErrors erreurs;
  Dessiner(*doc, image, {}, TRect{0, 0, 400, 400}, erreurs);
  ASSERT_TRUE(erreurs.EstVide());
  const int32_t s = RendreImpair(doc->DefaultCharHeight() / 3, true);
  // Below 3 pixels the middle of a marker would also be its edge, and a circle could not be told
  // from a disc.
  ASSERT_GE(s, 3);
  const auto fonce = [&](int x, int y) { return Pixel(image, x, y) != clWhite; };
  struct Marque {
    const char* Nom;
    // The probe gets the right edge m of the marker, the top t and height l of the line without
    // its spacing, and the top y0 of a marker centred in it. The marker covers the columns m - s
    // to m - 1.
    std::function<bool(int m, int t, int l, int y0)> Verifier;
  };
  const auto disque = [&](int m, int, int, int y0) { return fonce(m - s + s / 2, y0 + s / 2) && fonce(m - s, y0 + s / 2); };
  // One entry per level, in order. The sixth is a disc again, since the five shapes start over.
  const Marque marques[] = {
      {"disc", disque},
      {"square", [&](int m, int, int, int y0) { return fonce(m - s, y0) && fonce(m - 1, y0 + s - 1) && fonce(m - s + s / 2, y0 + s / 2); }},
      {"circle", [&](int m, int, int, int y0) { return !fonce(m - s + s / 2, y0 + s / 2) && fonce(m - s, y0 + s / 2); }},
      {"dash", [&](int m, int t, int l, int) { return fonce(m - s + 1, t + l / 2) && !fonce(m - s + 1, t + l / 2 - 1) && !fonce(m - s + 1, t + l / 2 + 1); }},
      {"arrow", [&](int m, int t, int l, int) {
         // A right-pointing triangle outlined in black and filled in white, its upright edge on the left.
         const int x = m - doc->DefaultCharHeight() / 2, y = t + l / 4, h = RendreImpair(l / 2, true) / 2;
         // The two ends of the upright edge must be black, and the pixel just right of its middle
         // white, which shows that the inside is filled and not left dark.
         return Pixel(image, x, y + 1) == clBlack && Pixel(image, x, y + 2 * h + 1) == clBlack &&
                Pixel(image, x + 1, y + h + 1) == clWhite;
       }},
      {"disc", disque},
  };
  for (int niveau = 0; niveau < 6; ++niveau) {
    const THtmlBlock* li = Bloc(*doc, TypeHtmlBlock::hbLi, 2 * niveau);
    const TRect r = li->Rects()[0];
    const int m = r.Left - s, t = r.Top, l = r.Height() - doc->LineSpacingPx();
    // Centres the marker in the line: with a line of 12 and a marker of 5 it starts (12 - 5) / 2 =
    // 3 pixels below the top.
    const int y0 = t + (l - s) / 2;
    EXPECT_TRUE(marques[niveau].Verifier(m, t, l, y0)) << "niveau " << niveau + 1 << " : " << marques[niveau].Nom;
  }
}

TEST_F(HtmlMiseEnPage, LeZoomDoubleLesPolicesLesMargesEtLesRetraits) {
  const QString html =
      QStringLiteral("<div style=\"margin:4px;padding:3px;border:2px solid black\"><h2></h2></div>");
  struct Mesures {
    int32_t Police, Marge, Retrait;
  };
  // Draws the same text at a given zoom and returns the sizes as differences between rectangles,
  // so the document's own margin, which may grow as well, drops out.
  const auto mesurer = [&](double AZoom) {
    auto doc = Document(html);
    doc->SetZoomFactor(AZoom);
    QImage image = ImageBlanche(300, 300);
    Dessiner(*doc, image);
    const THtmlBlock* div = Bloc(*doc, TypeHtmlBlock::hbDiv);
    const THtmlBlock* h2 = Bloc(*doc, TypeHtmlBlock::hbH2);
    // The border box lies half a border inside the border line.
    const int32_t bord = div->RealSize(2);
    // Rects()[0] is the outer box and Rects()[1] the border box. At zoom 1, with the outer box at
    // 0, the border box starts at 5: 5 - 2 / 2 gives the margin of 4. The heading starts at 9, and
    // 9 - 4 - 2 gives the padding of 3.
    return Mesures{doc->NodeFontSize(h2), div->Rects()[1].Left - bord / 2 - div->Rects()[0].Left,
                   h2->Rects()[0].Left - (div->Rects()[1].Left - bord / 2) - bord};
  };
  const Mesures simple = mesurer(1.0), double_ = mesurer(2.0);
  // The heading adds 6 to the default size of 8.
  EXPECT_EQ(simple.Police, 8 + 6);
  EXPECT_EQ(double_.Police, 2 * simple.Police);
  EXPECT_EQ(simple.Marge, 4);
  EXPECT_EQ(double_.Marge, 2 * simple.Marge);
  EXPECT_EQ(simple.Retrait, 3);
  EXPECT_EQ(double_.Retrait, 2 * simple.Retrait);
}

TEST_F(HtmlMiseEnPage, SansCouleursAutomatiquesLeRougeResteRougeEtLeFondBlanc) {
  struct Cas {
    bool CouleursAuto;
    TColor Marque, Fond;
  };
  // The theme is set before the table of cases, which reads the theme's colours as it is built.
  // The dark theme keeps its background apart from the plain white expected without automatic
  // colours.
  Theme(true);
  const Cas cas[] = {
      {false, RGB(255, 0, 0), clWhite},
      {true, CouleurRouge(false), CouleurFond()},
  };
  for (const Cas& c : cas) {
    auto doc = Document(QStringLiteral("<ul type=\"square\" style=\"color:red\"><li></li></ul>"), c.CouleursAuto);
    QImage image = ImageBlanche(100, 60);
    Dessiner(*doc, image);
    const THtmlBlock* li = Bloc(*doc, TypeHtmlBlock::hbLi);
    const int32_t s = RendreImpair(doc->DefaultCharHeight() / 3, true);
    const TRect r = li->Rects()[0];
    const int32_t l = r.Height() - doc->LineSpacingPx();
    // The right edge of the marker is s left of the item, and half a side further is its middle,
    // at mid-height of the line.
    EXPECT_EQ(Pixel(image, r.Left - s - s / 2, r.Top + l / 2), c.Marque) << c.CouleursAuto;
    // This point is far from the marker, near the lower right corner of the 100 × 60 image.
    EXPECT_EQ(Pixel(image, 90, 50), c.Fond) << c.CouleursAuto;
  }
}

TEST_F(HtmlMiseEnPage, LeRayonDesBorduresEstRespecteALEcranCommeALImpression) {
  for (const TypeDrawOptions options : {TypeDrawOptions{}, TypeDrawOptions{TypeDrawOption::doPrintMode}}) {
    auto doc = Document(QStringLiteral(
        "<div style=\"width:200px;height:100px;border:2px solid black;border-radius:40px\"></div>"));
    QImage image = ImageBlanche(260, 160);
    Dessiner(*doc, image, options);
    const TRect b = Bloc(*doc, TypeHtmlBlock::hbDiv)->Rects()[1];
    const bool impression = options.Contient(TypeDrawOption::doPrintMode);
    // The middles of the top and left edges lie outside the rounded corners, so they prove that a
    // border was painted at all before the blank pixels are checked.
    EXPECT_NE(Pixel(image, b.Left + b.Width() / 2, b.Top), CouleurFond()) << impression;
    EXPECT_NE(Pixel(image, b.Left, b.Top + b.Height() / 2), CouleurFond()) << impression;
    // A corner of 40 pixels leaves its first pixels along the top edge blank; one of 10 would not.
    EXPECT_EQ(Pixel(image, b.Left + 5, b.Top), CouleurFond()) << impression;
    // Five pixels in, a radius of 40 puts the arc 40 - √(40² - 35²) ≈ 20.6 below the top, so both
    // rows are blank. A radius of 10 would put it at 10 - √(10² - 5²) ≈ 1.3, which touches this
    // second row.
    EXPECT_EQ(Pixel(image, b.Left + 5, b.Top + 1), CouleurFond()) << impression;
  }
}

TEST_F(HtmlMiseEnPage, UnDocumentDePlusDe65535PixelsEstMisEnPageEntier) {
  // Each block alone fits in 16 bits but their sum of 80000 doesn't, so a position kept in 16 bits
  // would wrap at the second one.
  auto doc = Document(QStringLiteral("<div style=\"height:40000px\"></div>"
                                     "<div style=\"height:40000px;background-color:#00FF00\"></div><h1></h1>"));
  QImage image = ImageBlanche(100, 100);
  TypeDrawErrors erreurs;
  const TRect mesure = Dessiner(*doc, image, {TypeDrawOption::doCalcSize}, TRect{0, 0, 100, 100}, erreurs);
  EXPECT_TRUE(erreurs.EstVide());
  EXPECT_GT(mesure.Height(), 80000);
  // Painted whole in a rectangle as tall as the document; only the visible band of the canvas is painted.
  TCanvasCapture capture;
  // The band runs across the joint near 40000, where the coloured block begins, so there is
  // something to paint in it.
  doc->SetVisibleBand(TRect{0, 39950, 100, 40050});
  doc->Draw(&capture, TRect{0, 0, 100, mesure.Bottom}, {}, erreurs);
  EXPECT_TRUE(erreurs.EstVide());
  // The heading lies far below the band and is not painted, yet it must be laid out and count as
  // visible.
  EXPECT_TRUE(Bloc(*doc, TypeHtmlBlock::hbH1)->FullyVisible());
  ASSERT_FALSE(capture.Traces().empty());
  for (const TTraceCanevas& t : capture.Traces()) {
    // Both checks together say that a trace meets the band; it may still stick out on either side.
    EXPECT_LT(t.Rect.Top, 40050);
    EXPECT_GT(t.Rect.Bottom, 39950);
  }
}

TEST_F(HtmlMiseEnPage, LesPagesSontCoupeesParUnStatutEtNonParUneException) {
  QString html;
  for (int i = 0; i < 10; ++i) html += QStringLiteral("<div style=\"height:30px\"></div>");
  auto doc = Document(html);
  QImage image = ImageBlanche(100, 400);
  TypeDrawErrors erreurs;
  // Painting a first page without page heights is a misuse.
  EXPECT_THROW(Dessiner(*doc, image, {TypeDrawOption::doMultiPages}, TRect{0, 0, 100, 100}, erreurs),
               EMultiPageException);
  // SetPageSize serves the measure, which suggests the cuts, and SetPagesHeights the painting,
  // which needs the height of each page.
  doc->SetPageSize(100);
  Dessiner(*doc, image, {TypeDrawOption::doCalcSize, TypeDrawOption::doMultiPages}, TRect{0, 0, 100, 1000}, erreurs);
  const std::vector<int32_t> coupes = doc->SuggestedCuts();
  ASSERT_FALSE(coupes.empty());
  // Three blocks fill 90 of the 100 pixels and a fourth would end at 120, so the cut falls before
  // it.
  EXPECT_EQ(coupes.front(), doc->DocMargin() + 90) << "la quatrième division ne tient plus";
  doc->SetPagesHeights({100, 100, 100, 100});
  Dessiner(*doc, image, {TypeDrawOption::doMultiPages}, TRect{0, 0, 100, 100}, erreurs);
  EXPECT_TRUE(erreurs.Contient(TypeDrawError::deNotFinished));
  EXPECT_EQ(doc->LayoutStatus(), TypeLayoutStatus::lyPageBreak);
  // The document moves on to the next page by itself, so the same call made again paints page 1.
  EXPECT_EQ(doc->PageIndex(), 1);
  EXPECT_TRUE(Bloc(*doc, TypeHtmlBlock::hbDiv, 9)->Rects().empty()) << "rien n'est placé après la coupe";
  // The second page starts with the block at the cut.
  Dessiner(*doc, image, {TypeDrawOption::doMultiPages}, TRect{0, 0, 100, 100}, erreurs);
  // Rank 3 is the fourth block. Its position is counted from the top of its own page, not from the
  // start of the document.
  EXPECT_EQ(Bloc(*doc, TypeHtmlBlock::hbDiv, 3)->Rects()[0].Top, doc->DocMargin());
}

TEST_F(HtmlMiseEnPage, UneLigneDontSeulLInterligneDepasseLaPageNEstImprimeeQuUneFois) {
  QString html;
  for (int i = 0; i < 12; ++i) html += QStringLiteral("ligne%1<br>").arg(i);
  auto doc = Document(html);
  QImage image = ImageBlanche(200, 400);
  // A plain drawing first, because the text height and the line step are read from the document
  // after a layout.
  Dessiner(*doc, image);
  const int32_t haut = doc->DocMargin(), texte = doc->CurrTxtSize().height(), pas = HauteurLigne(*doc);
  ASSERT_GT(pas, texte) << "un interligne";
  // First the fourth line's text ends exactly at the page's end and only its spacing passes it: the measure
  // cuts below it. Then its text passes the end by 2 pixels: the line starts the next page.
  struct Cas {
    int32_t Page, Coupe;
  };
  // With a text of 12 and a step of 14, the fourth line's text runs from 42 to 54. A page of 54
  // holds it and the cut is at 56; a page of 52 doesn't, and the cut is at 42. The top margin is
  // added to both cuts.
  for (const Cas c : {Cas{3 * pas + texte, haut + 4 * pas}, Cas{3 * pas + texte - 2, haut + 3 * pas}}) {
    TypeDrawErrors mesure;
    doc->SetPageSize(c.Page);
    Dessiner(*doc, image, {TypeDrawOption::doCalcSize, TypeDrawOption::doMultiPages}, TRect{0, 0, 200, 1000}, mesure);
    ASSERT_FALSE(doc->SuggestedCuts().empty());
    EXPECT_EQ(doc->SuggestedCuts().front(), c.Coupe) << c.Page;
    // A page holds at least three lines, so four pages are enough for twelve and eight leave room.
    doc->SetPagesHeights(std::vector<int32_t>(8, c.Page));
    QStringList vues;
    for (int p = 0; p < 8 && vues.size() < 12; ++p) {
      TCanvasCapture capture;
      TypeDrawErrors erreurs;
      // The rectangle is taller than the page by both margins, so that the page height, and not
      // the rectangle, decides where the page ends.
      doc->Draw(&capture, TRect{0, 0, 200, c.Page + 2 * haut}, {TypeDrawOption::doMultiPages}, erreurs);
      for (const TTraceCanevas& t : capture.Traces())
        if (t.Genre == TGenreTrace::gtTexte && t.Texte.startsWith(QStringLiteral("ligne"))) vues << t.Texte;
    }
    QStringList attendues;
    for (int i = 0; i < 12; ++i) attendues << QStringLiteral("ligne%1").arg(i);
    // The joined lists show a line printed twice, one lost at a cut, or a wrong order, each with
    // its place in the sequence.
    EXPECT_EQ(vues.join(u' ').toStdString(), attendues.join(u' ').toStdString())
        << c.Page << " : chaque ligne sur une seule page, dans l'ordre";
  }
}

TEST_F(HtmlMiseEnPage, DeuxParagraphesDeTexteSontSeparesParUneSeuleLigneBlanche) {
  struct Cas {
    TypeDrawOptions Options;
    int Lignes;
  };
  // The distance runs from the top of one text to the top of the next: the line of text itself
  // plus one blank line, or the line alone in compact mode. The space after the first paragraph
  // and the one before the second must not add up.
  const Cas cas[] = {{{}, 2}, {{TypeDrawOption::doCompactMode}, 1}};
  for (const Cas& c : cas) {
    auto doc = Document(QStringLiteral("<p>un</p><p>deux</p>"));
    QImage image = ImageBlanche(200, 200);
    Dessiner(*doc, image, c.Options);
    const THtmlContent* un = Bloc(*doc, TypeHtmlBlock::hbP, 0)->Child(0);
    const THtmlContent* deux = Bloc(*doc, TypeHtmlBlock::hbP, 1)->Child(0);
    ASSERT_FALSE(un->Rects().empty());
    ASSERT_FALSE(deux->Rects().empty());
    EXPECT_EQ(deux->Rects()[0].Top - un->Rects()[0].Top, c.Lignes * HauteurLigne(*doc));
  }
}

TEST_F(HtmlMiseEnPage, UnTexteFiniEnCoursDeLigneCompteLaHauteurDeCetteLigne) {
  auto doc = Document(QStringLiteral("abc"));
  QImage image = ImageBlanche(200, 100);
  const TRect r = Dessiner(*doc, image, {TypeDrawOption::doCalcSize});
  // No line break ends the text, so the height of the open line has to be added at the end, and
  // without the line spacing.
  EXPECT_EQ(r.Height(), 2 * doc->DocMargin() + doc->CurrTxtSize().height());
  EXPECT_GT(r.Width(), doc->DocMargin());
}

TEST_F(HtmlMiseEnPage, SansCouleursAutomatiquesUnTexteRougeResteRouge) {
  Theme(true);
  for (const bool automatiques : {false, true}) {
    // Large bold letters have strokes wide enough to hold pixels of the full colour; thin ones
    // could be all smoothed edges, and no exact match would be found.
    auto doc = Document(QStringLiteral("<div style=\"color:red;font-size:30px\"><b>MMMM</b></div>"), automatiques);
    QImage image = ImageBlanche(200, 60);
    Dessiner(*doc, image);
    int rougesPurs = 0, rougesDuTheme = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        rougesPurs += Pixel(image, x, y) == RGB(255, 0, 0);
        rougesDuTheme += Pixel(image, x, y) == CouleurRouge(false);
      }
    // Each red must be present in one mode and absent in the other, so a mix of both colours fails
    // as well.
    EXPECT_EQ(rougesPurs > 0, !automatiques);
    EXPECT_EQ(rougesDuTheme > 0, automatiques);
    EXPECT_EQ(Pixel(image, 199, 59), automatiques ? CouleurFond() : clWhite);
  }
}

TEST_F(HtmlMiseEnPage, LeCadreDUnFieldsetPasseParLeMilieuDeSaLegende) {
  auto doc = Document(QStringLiteral("<fieldset><legend>Titre</legend>contenu</fieldset>"));
  QImage image = ImageBlanche(300, 200);
  Dessiner(*doc, image);
  const THtmlBlock* cadre = Bloc(*doc, TypeHtmlBlock::hbFieldSet);
  const THtmlBlock* legende = Bloc(*doc, TypeHtmlBlock::hbLegend);
  const TRect l = legende->Rects()[0];
  ASSERT_GT(l.Height(), 0);
  // With a legend 13 high the frame's top edge is 13 / 2 = 6 above the legend's bottom.
  EXPECT_EQ(cadre->Rects()[1].Top, l.Bottom - l.Height() / 2);
  // The content starts below the legend; the frame's top edge is open where the legend is.
  const THtmlContent* contenu = cadre->Child(1);
  ASSERT_FALSE(contenu->Rects().empty());
  EXPECT_GE(contenu->Rects()[0].Top, l.Bottom);
  const int y = l.Top + l.Height() / 2 - 1;
  // The same row is probed twice: near the left corner, where the frame must show, and inside the
  // legend's left edge, where only the background may.
  EXPECT_NE(Pixel(image, cadre->Rects()[1].Left + 2, y), CouleurFond());
  EXPECT_EQ(Pixel(image, l.Left + 1, y), CouleurFond());
}

TEST_F(HtmlMiseEnPage, UneTableMesureeAUneLargeurEstMesureeDeNouveauAvantDEtreDessineeAUneAutre) {
  auto doc = Document(QStringLiteral("<table border=\"1\"><tr><td>un deux trois quatre cinq six sept</td>"
                                     "<td>huit neuf dix onze douze treize</td></tr></table>"));
  QImage image = ImageBlanche(400, 300);
  TypeDrawErrors erreurs;
  Dessiner(*doc, image, {}, TRect{0, 0, 400, 300}, erreurs);
  const int32_t large = Bloc(*doc, TypeHtmlBlock::hbTable)->Rects()[0].Width();
  // The same document is drawn again, so column widths kept from the drawing at 400 would make the
  // table too wide here.
  Dessiner(*doc, image, {}, TRect{0, 0, 160, 300}, erreurs);
  const TRect etroite = Bloc(*doc, TypeHtmlBlock::hbTable)->Rects()[0];
  EXPECT_LT(etroite.Width(), large);
  EXPECT_LE(etroite.Right, 160 - doc->DocMargin());
  // The cells were placed again inside the narrower table.
  for (int i = 0; i < 2; ++i) EXPECT_LE(Bloc(*doc, TypeHtmlBlock::hbTd, i)->Rects()[0].Right, etroite.Right);
}

TEST_F(HtmlMiseEnPage, UnNoeudRedessineReprendSaPlace) {
  auto doc = Document(QStringLiteral("<div>avant <b>MMM</b> apres</div>"), false);
  QImage image = ImageBlanche(300, 100);
  TCanvasPeintre canevas(image);
  TypeDrawErrors erreurs;
  doc->Draw(&canevas, TRect{0, 0, 300, 100}, {}, erreurs);
  THtmlContent* gras = nullptr;
  for (THtmlContent* n : doc->FlatChildNodes())
    if (THtmlDocument::TestInLineType(n, {TypeHtmlInLine::hiB})) gras = n->Child(0);
  // The pointer is the text inside the bold node, not the node itself. Without a rectangle from
  // the first drawing there would be no place to paint it again.
  ASSERT_TRUE(gras && !gras->Rects().empty());
  const TRect r = gras->Rects()[0];
  // A deep copy, taken before the image is wiped, so that what appears afterwards comes from the
  // single node.
  const QImage avant = image.copy();
  image.fill(Qt::white);
  doc->ReDrawNode(gras, &canevas);
  EXPECT_EQ(image.copy(r.Left, r.Top, r.Width(), r.Height()), avant.copy(r.Left, r.Top, r.Width(), r.Height()));
  EXPECT_EQ(Pixel(image, 2, 2), clWhite) << "rien d'autre n'est repeint";
  // Like Draw, painting a single node must not leave the document holding the canvas.
  EXPECT_EQ(doc->Canvas(), nullptr);
}


// Lengths far beyond any page are bounded when read: the layout's sums then hold, and a measure grows with the
// length instead of wrapping around to a few pixels.
TEST_F(HtmlMiseEnPage, LesLongueursDemesureesSontBorneesALaLecture) {
  struct Cas {
    const char* Html;
    int64_t HauteurMin;  // in multiples of the bound
    int64_t HauteurMax;
  };
  // The bound holds on every side: the measure counts the top and bottom lengths at the bound.
  const Cas cas[] = {
      {"<div style=\"margin:9999999999px\">x</div>", 2, 3},
      {"<div style=\"padding:9999999999px\">x</div>", 2, 3},
      {"<div style=\"margin:-9999999999px\">x</div>", 0, 0},
      {"<div style=\"margin-top:9999999999px;margin-bottom:99999999999999999999pt\">x</div>", 2, 3},
      {"<div style=\"padding-top:9999999999px;line-height:1e300\">x</div>", 1, 3},
      {"<div style=\"margin-top:-9999999999px\">x</div><p style=\"margin-bottom:9999999999%\">y</p>", 0, 3},
  };
  // Held in 64 bits so that three times the bound can't overflow in the checks themselves.
  const int64_t borne = TReglagesLongueursHtml::LongueurMax();
  for (const Cas& c : cas) {
    auto doc = Document(QString::fromUtf8(c.Html));
    QImage image = ImageBlanche(120, 80);
    TypeDrawErrors erreurs;
    const TRect r = Dessiner(*doc, image, {TypeDrawOption::doCalcSize}, TRect{0, 0, 120, 80}, erreurs);
    EXPECT_GE(int64_t{r.Height()}, c.HauteurMin * borne) << c.Html;
    // The 100 pixels leave room for the text and the document's margins.
    EXPECT_LE(int64_t{r.Height()}, c.HauteurMax * borne + 100) << c.Html;
    // A sum that wrapped around could come out negative.
    EXPECT_GE(r.Height(), 0) << c.Html;
    Dessiner(*doc, image, {}, TRect{0, 0, 120, 80}, erreurs);  // painting it is as safe
  }
}

TEST_F(HtmlMiseEnPage, LaBorneDesLongueursEstUnReglage) {
  // The bound is shared by the whole process, so it must be set before the text is read and put
  // back before other tests run.
  TReglagesLongueursHtml::DefinirLongueurMax(500);
  auto doc = Document(QStringLiteral("<div style=\"margin-top:9999999999px\">x</div>"));
  QImage image = ImageBlanche(120, 80);
  TypeDrawErrors erreurs;
  const TRect r = Dessiner(*doc, image, {TypeDrawOption::doCalcSize}, TRect{0, 0, 120, 80}, erreurs);
  // Zero brings back the default. This is done ahead of the checks, and the document keeps the
  // lengths it has already read.
  TReglagesLongueursHtml::DefinirLongueurMax(0);
  // One margin at the bound of 500, plus less than 100 for the text and the document's margins.
  EXPECT_GE(r.Height(), 500);
  EXPECT_LT(r.Height(), 600);
  EXPECT_EQ(TReglagesLongueursHtml::LongueurMax(), LongueurMaxHtmlParDefaut);
  // A bound this large is refused and the default stays, because adding two such lengths would
  // overflow 32 bits.
  TReglagesLongueursHtml::DefinirLongueurMax(std::numeric_limits<int32_t>::max());
  EXPECT_EQ(TReglagesLongueursHtml::LongueurMax(), LongueurMaxHtmlParDefaut) << "trop grande pour des sommes sûres";
}

}  // namespace
