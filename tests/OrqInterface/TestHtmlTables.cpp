// The sizing of HTML tables: the grid with its span placeholders, the column size tables, and the fitting of the
// columns and rows into the room given.

#include "Dessin/Canevas.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/HtmlTables.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Doc owns the table block from which Manager is built, so the two travel together. Members are
// destroyed in reverse order of declaration, which makes Manager go before the document it works
// on.
struct TableAnalysee {
  std::unique_ptr<THtmlDocument> Doc;
  std::unique_ptr<TTableManager> Manager;
};

// Takes the first table of the document and leaves Manager null if there is none, which is why the
// tests assert it before use. The constructor of the manager already builds the grid and the
// column size tables. No layout is run, so the tests supply the cell sizes themselves.
TableAnalysee Analyser(const QString& AHtml) {
  TableAnalysee t;
  t.Doc = std::make_unique<THtmlDocument>();
  t.Doc->SetHTMLString(AHtml);
  t.Doc->PrepareDocument();
  for (THtmlContent* n : t.Doc->FlatChildNodes())
    if (THtmlDocument::TestBlockType(n, {TypeHtmlBlock::hbTable})) {
      t.Manager = std::make_unique<TTableManager>(n->CommeBloc());
      break;
    }
  return t;
}

// The grid as one string per row: "C" a cell, "." a placeholder.
std::vector<std::string> Grille(const TTableManager& AManager) {
  // An entry without a Block is a place covered by the span of another cell. Strings make a failed
  // comparison readable at a glance.
  std::vector<std::string> lignes;
  for (const auto& r : AManager.Cells) {
    std::string s;
    for (const auto& e : r) s += e.Block ? 'C' : '.';
    lignes.push_back(s);
  }
  return lignes;
}

// A row of cells with no content; the sizes are set by the test.
QString LigneTable(int ACellules, const QString& AAttributs = {}) {
  // AAttributs is pasted right after the tag name, so it has to begin with a space when it is not
  // empty.
  QString s = QStringLiteral("<tr>");
  for (int i = 0; i < ACellules; ++i) s += QStringLiteral("<td%1></td>").arg(AAttributs);
  return s + QStringLiteral("</tr>");
}

// The values go by grid column, placeholders included, so a row with a merged cell needs a value
// for each covered place too. Both sizes are set, to start from cells that no pass has adjusted
// yet. A failed ASSERT here leaves this helper but not the test that called it.
void FixerLargeursNaturelles(TTableManager& AManager, int32_t ARow, const std::vector<int32_t>& ALargeurs) {
  for (size_t c = 0; c < ALargeurs.size(); ++c) {
    auto* e = AManager.Entree(ARow, static_cast<int32_t>(c));
    ASSERT_NE(e, nullptr);
    e->OrigSize.setWidth(ALargeurs[c]);
    e->FinalSize.setWidth(ALargeurs[c]);
  }
}

// Attendu has one string per row kept in the grid, and its size is also the expected MaxRows.
struct CasGrille {
  const char* Nom;
  const char* Html;
  std::vector<std::string> Attendu;
  int32_t MaxCols;
};

class GrilleTableau : public ::testing::TestWithParam<CasGrille> {};

TEST_P(GrilleTableau, PlaceLesCellulesEtLesPlaceholders) {
  const auto& cas = GetParam();
  const auto t = Analyser(QString::fromUtf8(cas.Html));
  ASSERT_TRUE(t.Manager);
  EXPECT_EQ(Grille(*t.Manager), cas.Attendu);
  EXPECT_EQ(t.Manager->MaxCols, cas.MaxCols);
  EXPECT_EQ(t.Manager->MaxRows, static_cast<int32_t>(cas.Attendu.size()));
  EXPECT_EQ(t.Manager->ColFixedWidth.size(), static_cast<size_t>(cas.MaxCols));
}

// Rows are not padded to the full width: with a rowspan of 2 the first row stays "CC" while the
// second is ".CC", and MaxCols is 3. A span is cut where the grid ends, so colspan 9 over a row of
// two cells leaves one placeholder, and rowspan 5 in a table of one row leaves none. A row without
// cells does not count, and an empty table gives an empty grid.
INSTANTIATE_TEST_SUITE_P(
    Cas, GrilleTableau,
    ::testing::Values(
        CasGrille{"FusionDeTroisColonnes",
                  "<table><tr><td colspan=\"3\">a</td></tr><tr><td>1</td><td>2</td><td>3</td></tr></table>",
                  {"C..", "CCC"}, 3},
        CasGrille{"FusionDeDeuxLignes",
                  "<table><tr><td rowspan=\"2\">a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>",
                  {"CC", ".CC"}, 3},
        CasGrille{"FusionDeLignesEtColonnes",
                  "<table><tr><td rowspan=\"2\" colspan=\"2\">a</td><td>b</td></tr><tr><td>c</td></tr>"
                  "<tr><td>d</td><td>e</td><td>f</td></tr></table>",
                  {"C.C", "..C", "CCC"}, 3},
        CasGrille{"EtendueCoupeeALaGrille",
                  "<table><tr><td colspan=\"9\">a</td></tr><tr><td>1</td><td>2</td></tr></table>", {"C.", "CC"}, 2},
        CasGrille{"EtendueVerticaleCoupee", "<table><tr><td rowspan=\"5\">a</td><td>b</td></tr></table>", {"CC"}, 2},
        CasGrille{"LigneSansCelluleIgnoree", "<table><tr></tr><tr><td>a</td></tr></table>", {"C"}, 1},
        CasGrille{"TableVide", "<table></table>", {}, 0}),
    [](const auto& AInfo) { return std::string(AInfo.param.Nom); });

TEST(GrilleTableau, LaFusionDeTroisColonnesLaisseDeuxPlaceholders) {
  const auto t = Analyser(QStringLiteral("<table><tr><td colspan=\"3\">a</td></tr>") + LigneTable(3) +
                          QStringLiteral("</table>"));
  ASSERT_TRUE(t.Manager);
  // A span of three columns is the cell itself plus two placeholders; the cell keeps the full span
  // in ColSpan.
  EXPECT_EQ(t.Manager->NombrePlaceholders(), 2);
  EXPECT_EQ(t.Manager->Entree(0, 0)->ColSpan, 3);
}

TEST(GrilleTableau, UneColonneSansCelluleDisparaitEtRaccourcitLesEtendues) {
  // Both rows reach the second column only through their spans: it holds no cell and goes away.
  const auto t = Analyser(QStringLiteral("<table><tr><td colspan=\"2\">a</td><td>x</td></tr>"
                                         "<tr><td colspan=\"2\">b</td><td>y</td></tr></table>"));
  ASSERT_TRUE(t.Manager);
  EXPECT_EQ(Grille(*t.Manager), (std::vector<std::string>{"CC", "CC"}));
  EXPECT_EQ(t.Manager->MaxCols, 2);
  // The span of 2 loses the removed column and covers a single one; it is then stored as 0, not as
  // 1.
  EXPECT_EQ(t.Manager->Entree(0, 0)->ColSpan, 0);
  EXPECT_EQ(t.Manager->Entree(1, 0)->ColSpan, 0);
}

// The first column holds a placeholder in the second row but a real cell in the first, so it stays
// and the rowspan is not shortened.
TEST(GrilleTableau, UneFusionVerticaleGardeSonEtendue) {
  const auto t = Analyser(QStringLiteral(
      "<table><tr><td rowspan=\"2\">a</td><td>b</td></tr><tr><td>c</td></tr></table>"));
  ASSERT_TRUE(t.Manager);
  EXPECT_EQ(Grille(*t.Manager), (std::vector<std::string>{"CC", ".C"}));
  EXPECT_EQ(t.Manager->Entree(0, 0)->RowSpan, 2);
}

struct CasPourcentages {
  std::vector<int32_t> Avant, Apres;
};

class PourcentagesColonnes : public ::testing::TestWithParam<CasPourcentages> {};

TEST_P(PourcentagesColonnes, SontRamenesACent) {
  // The percentages are changed in place, so the test works on a copy of its constant parameter.
  auto p = GetParam().Avant;
  TTableManager::NormaliserPourcentages(p);
  EXPECT_EQ(p, GetParam().Apres);
}

// Percentages are reduced when their sum exceeds 100, and never raised: 30 and 20 stay as they
// are. 70 and 40 make 110, which gives 63 and 36 after rounding down; the missing 1 goes to the
// first column that has a percentage, hence 64. Columns at 0 stay at 0, and a list of zeros must
// not lead to a division by zero.
INSTANTIATE_TEST_SUITE_P(Cas, PourcentagesColonnes,
                         ::testing::Values(CasPourcentages{{60, 60}, {50, 50}},
                                           CasPourcentages{{70, 40}, {64, 36}},
                                           CasPourcentages{{0, 70, 40}, {0, 64, 36}},
                                           CasPourcentages{{30, 20}, {30, 20}},
                                           CasPourcentages{{0, 0}, {0, 0}}));

TEST(PourcentagesColonnes, LesCellulesDonnentLeurColonne) {
  const auto t = Analyser(QStringLiteral("<table><tr><td style=\"width:70%\">a</td><td style=\"width:40%\">b</td>"
                                         "<td style=\"width:30px\">c</td></tr>"
                                         "<tr><td>d</td><td>e</td><td style=\"width:50%\">f</td></tr></table>"));
  ASSERT_TRUE(t.Manager);
  const auto& m = *t.Manager;
  // 70 and 40 (and the 50 of the third column) add up to 160: 43, 25, 31, then the first takes the lost 1.
  EXPECT_EQ(m.ColPerCentWidth, (std::vector<int32_t>{44, 25, 0}));
  // The pixel column keeps the larger of its pixels and its percentage.
  EXPECT_EQ(m.ColFixedWidth, (std::vector<int32_t>{0, 0, 31}));
  // Each of the three columns falls in one count. The third had both a pixel width and a
  // percentage; it counts as a pixel column, since its percentage was moved to ColFixedWidth and
  // cleared.
  EXPECT_EQ(m.SizePxColCnt, 1);
  EXPECT_EQ(m.SizePerCentColCnt, 2);
  EXPECT_EQ(m.NoSizeDefinedColCnt, 0);
}

// The two cells share one column. The sum is 50, so nothing is scaled; 50 is larger than 30 and
// becomes the fixed width, while the percentage drops to 0 so that the column is not sized twice.
TEST(PourcentagesColonnes, UnePetiteLargeurEnPixelsCedeAuPourcentage) {
  const auto t = Analyser(QStringLiteral(
      "<table><tr><td style=\"width:30px\">a</td></tr><tr><td style=\"width:50%\">b</td></tr></table>"));
  ASSERT_TRUE(t.Manager);
  EXPECT_EQ(t.Manager->ColFixedWidth, (std::vector<int32_t>{50}));
  EXPECT_EQ(t.Manager->ColPerCentWidth, (std::vector<int32_t>{0}));
}

TEST(LargeursColonnes, LaColonneLaPlusLargeDonneSaLargeurEtLesGauchesComptentLEspacement) {
  auto t = Analyser(QStringLiteral("<table border=\"2\">") + LigneTable(2) + LigneTable(2) + QStringLiteral("</table>"));
  ASSERT_TRUE(t.Manager);
  auto& m = *t.Manager;
  FixerLargeursNaturelles(m, 0, {40, 10});
  FixerLargeursNaturelles(m, 1, {20, 30});
  // The columns take the larger of 40 and 20, then of 10 and 30. The total of 70 leaves the
  // spacing out; it enters just the left positions.
  EXPECT_EQ(m.ComputeColWidths(false), 70);
  EXPECT_EQ(m.CacheColWidths, (std::vector<int32_t>{40, 30}));
  EXPECT_EQ(m.CacheLefts, (std::vector<int32_t>{0, 40 + m.Spacing()}));
  // The cell was 20 wide and is widened to its column, so the cells of a column end up aligned.
  EXPECT_EQ(m.Entree(1, 0)->FinalSize.width(), 40);
}

TEST(LargeursColonnes, UneCelluleFusionneeTropLargeElargitSesColonnes) {
  auto t = Analyser(QStringLiteral("<table><tr><td colspan=\"2\">a</td></tr>") + LigneTable(2) +
                    QStringLiteral("</table>"));
  ASSERT_TRUE(t.Manager);
  auto& m = *t.Manager;
  // The widths below are worked out for a spacing of 1, so the test stops here if the default
  // differs.
  ASSERT_EQ(m.Spacing(), 1);
  // The merged cell also covers the spacing between its two columns, so 121 leaves 120 for them.
  // The 0 goes to the placeholder. The columns grow in proportion, 120 * 20 / 60 and 120 * 40 /
  // 60; equal shares of the missing 60 would give 50 and 70.
  FixerLargeursNaturelles(m, 0, {121, 0});
  FixerLargeursNaturelles(m, 1, {20, 40});
  // 120 pixels for two columns of 20 and 40: 40 and 80.
  EXPECT_EQ(m.ComputeColWidths(false), 120);
  EXPECT_EQ(m.CacheColWidths, (std::vector<int32_t>{40, 80}));
  EXPECT_EQ(m.Entree(1, 1)->FinalSize.width(), 80);
}

TEST(LargeursColonnes, UneCelluleFusionneeEtroitePrendLaLargeurDeSesColonnes) {
  auto t = Analyser(QStringLiteral("<table><tr><td colspan=\"2\">a</td></tr>") + LigneTable(2) +
                    QStringLiteral("</table>"));
  ASSERT_TRUE(t.Manager);
  auto& m = *t.Manager;
  FixerLargeursNaturelles(m, 0, {30, 0});
  FixerLargeursNaturelles(m, 1, {20, 40});
  EXPECT_EQ(m.ComputeColWidths(false), 60);
  // The columns already offer 60, more than the cell asks, so they keep their widths. The cell
  // grows to 20 + 40 plus the spacing of 1 between them.
  EXPECT_EQ(m.Entree(0, 0)->FinalSize.width(), 61);
}

// With every width at 0 there is nothing to share out, and the total must come back as 0 instead
// of failing.
TEST(LargeursColonnes, UneTableSansTailleDonneZero) {
  auto t = Analyser(QStringLiteral("<table>") + LigneTable(2) + QStringLiteral("</table>"));
  ASSERT_TRUE(t.Manager);
  EXPECT_EQ(t.Manager->ComputeColWidths(false), 0);
}

// Place is the width left for the columns alone, and it is smaller than the sum of Naturelles in
// each case.
struct CasRetrecissement {
  std::vector<int32_t> Naturelles;
  int32_t Place;
  std::vector<int32_t> Attendues;
};

class RetrecissementColonnes : public ::testing::TestWithParam<CasRetrecissement> {};

TEST_P(RetrecissementColonnes, LesColonnesLargesCedent) {
  const auto& cas = GetParam();
  auto t = Analyser(QStringLiteral("<table>") + LigneTable(static_cast<int>(cas.Naturelles.size())) +
                    QStringLiteral("</table>"));
  ASSERT_TRUE(t.Manager);
  auto& m = *t.Manager;
  FixerLargeursNaturelles(m, 0, cas.Naturelles);
  // ShrinkColumns starts from the natural total and the room given, so both are set before it is
  // called. The second ComputeColWidths, with true, then brings CacheColWidths up to date with the
  // reduced cells.
  m.WidthOrigine = m.ComputeColWidths(false);
  m.TableSize = QSize(cas.Place, 100);
  m.ShrinkColumns();
  m.ComputeColWidths(true);
  EXPECT_EQ(m.CacheColWidths, cas.Attendues);
  EXPECT_EQ(m.Layout, TTableManager::TypeTableLayout::tlCollapsed);
}

// A column no wider than an equal share of the room keeps its width, and the others divide the
// rest in proportion. For 50, 400 and 200 in 350 the share is about 116: 50 stays, and the
// remaining 300 is split two to one into 200 and 100. Shrinking every column alike would turn 100,
// 100, 300 into 60, 60, 180.
INSTANTIATE_TEST_SUITE_P(Cas, RetrecissementColonnes,
                         ::testing::Values(CasRetrecissement{{100, 100, 300}, 300, {100, 100, 100}},
                                           CasRetrecissement{{200, 200, 200}, 300, {100, 100, 100}},
                                           CasRetrecissement{{50, 400, 200}, 350, {50, 200, 100}}));

// There are 200 spare pixels, but the table states no width, so the columns stay at 50 each and
// the layout remains tlFixed.
TEST(ElargissementColonnes, UneTableSansLargeurPropreGardeSesColonnes) {
  auto t = Analyser(QStringLiteral("<table>") + LigneTable(2) + QStringLiteral("</table>"));
  ASSERT_TRUE(t.Manager);
  auto& m = *t.Manager;
  FixerLargeursNaturelles(m, 0, {50, 50});
  m.WidthOrigine = m.ComputeColWidths(false);
  m.TableSize = QSize(300, 100);
  m.ExpandColumns();
  EXPECT_EQ(m.Layout, TTableManager::TypeTableLayout::tlFixed);
  EXPECT_EQ(m.ComputeColWidths(true), 100);
}

TEST(ElargissementColonnes, LesColonnesSansLargeurPartagentLaPlace) {
  // The declared width is what allows the table to expand; the room actually shared is that of
  // TableSize, 221 and not 400. The column of 60 pixels has its own width and takes no part in the
  // sharing.
  auto t = Analyser(QStringLiteral("<table style=\"width:400px\"><tr><td style=\"width:60px\"></td><td></td>"
                                   "<td></td></tr></table>"));
  ASSERT_TRUE(t.Manager);
  auto& m = *t.Manager;
  FixerLargeursNaturelles(m, 0, {60, 50, 50});
  m.WidthOrigine = m.ComputeColWidths(false);
  m.TableSize = QSize(221, 100);
  m.ExpandColumns();
  EXPECT_EQ(m.Layout, TTableManager::TypeTableLayout::tlExpanded);
  m.ComputeColWidths(true);
  // 61 spare pixels for the two columns without width: 30 each, one more for the first.
  EXPECT_EQ(m.CacheColWidths, (std::vector<int32_t>{60, 81, 80}));
}

// A quarter and three quarters of 402 are 100.5 and 301.5; rounding down loses one pixel, which
// has to be given back for the columns to fill the table. The natural widths of 10 play no part in
// the result.
TEST(ElargissementColonnes, LesColonnesEnPourcentagePrennentLeurPart) {
  auto t = Analyser(QStringLiteral("<table style=\"width:100%\"><tr><td style=\"width:25%\"></td>"
                                   "<td style=\"width:75%\"></td></tr></table>"));
  ASSERT_TRUE(t.Manager);
  auto& m = *t.Manager;
  FixerLargeursNaturelles(m, 0, {10, 10});
  m.WidthOrigine = m.ComputeColWidths(false);
  m.TableSize = QSize(402, 100);
  m.ExpandColumns();
  m.ComputeColWidths(true);
  // 100 and 301, the remaining pixel to the first column.
  EXPECT_EQ(m.CacheColWidths, (std::vector<int32_t>{101, 301}));
}

TEST(HauteursLignes, UneCelluleSurDeuxLignesLesGranditEtPrendLeurSomme) {
  auto t = Analyser(QStringLiteral("<table><tr><td rowspan=\"2\">a</td><td>b</td></tr><tr><td>c</td></tr></table>"));
  ASSERT_TRUE(t.Manager);
  auto& m = *t.Manager;
  // The indices below rely on this grid: in the second row, place 0 is covered by the merged cell
  // and "c" is at place 1.
  ASSERT_EQ(Grille(m), (std::vector<std::string>{"CC", ".C"}));
  m.Entree(0, 0)->FinalSize.setHeight(101);
  m.Entree(0, 1)->FinalSize.setHeight(20);
  m.Entree(1, 1)->FinalSize.setHeight(30);
  m.DistributeRowHeights();
  // 100 pixels (101 less one spacing) for rows of 20 and 30: 40 and 60.
  EXPECT_EQ(m.CacheRowHeights, (std::vector<int32_t>{40, 60}));
  EXPECT_EQ(m.Entree(0, 1)->FinalSize.height(), 40);
  EXPECT_EQ(m.Entree(1, 1)->FinalSize.height(), 60);
  // The merged cell gets 40 + 60 plus the spacing of 1 between the rows, which is its own height
  // again. Its placeholder in the second row gets no height.
  EXPECT_EQ(m.Entree(0, 0)->FinalSize.height(), 101);
  EXPECT_EQ(m.Entree(1, 0)->FinalSize.height(), 0);
}

TEST(HauteursLignes, UneLigneSansFusionPrendSaCelluleLaPlusHaute) {
  auto t = Analyser(QStringLiteral("<table>") + LigneTable(2) + QStringLiteral("</table>"));
  ASSERT_TRUE(t.Manager);
  auto& m = *t.Manager;
  m.Entree(0, 0)->FinalSize.setHeight(12);
  m.Entree(0, 1)->FinalSize.setHeight(30);
  m.DistributeRowHeights();
  EXPECT_EQ(m.CacheRowHeights, (std::vector<int32_t>{30}));
  // The cell of 12 is stretched to the height of its row, so the boxes of a row end at the same
  // level.
  EXPECT_EQ(m.Entree(0, 0)->FinalSize.height(), 30);
}

// ---------------------------------------------------------------------------------------------------------------
// Through the document's layout

class TableDessinee : public FixtureDessin {
 protected:
  // Lays the text out (and paints it unless AMesure) in a white image of AImage's size.
  TRect Dessiner(const QString& AHtml, int32_t ALargeur, bool AMesure = false) {
    // A new document replaces the previous one at each call, so cell and table pointers from an
    // earlier call are no longer valid.
    doc = std::make_unique<THtmlDocument>();
    // Automatic colours are turned off because the tests compare pixels with plain white and with
    // the colours written in the HTML.
    doc->SetCouleursAuto(false);
    doc->SetHTMLString(AHtml);
    image = ImageBlanche(ALargeur, 300);
    TCanvasPeintre canevas(image);
    TypeDrawOptions options;
    // With doCalcSize, Draw lays out and returns the used area but leaves the image untouched.
    if (AMesure) options.Inclure(TypeDrawOption::doCalcSize);
    // Cleared so that an error of an earlier call in the same test is not taken for one of this
    // layout.
    erreurs = {};
    return doc->Draw(&canevas, TRect{0, 0, ALargeur, 300}, options, erreurs);
  }
  // Header and data cells come in document order, row by row, which is what the indices in the
  // tests stand for. The pointers belong to doc.
  std::vector<THtmlBlock*> Cellules() const {
    std::vector<THtmlBlock*> c;
    for (THtmlContent* n : doc->FlatChildNodes())
      if (THtmlDocument::TestBlockType(n, {TypeHtmlBlock::hbTd, TypeHtmlBlock::hbTh})) c.push_back(n->CommeBloc());
    return c;
  }
  THtmlBlock* Table() const {
    for (THtmlContent* n : doc->FlatChildNodes())
      if (THtmlDocument::TestBlockType(n, {TypeHtmlBlock::hbTable})) return n->CommeBloc();
    return nullptr;
  }
  std::unique_ptr<THtmlDocument> doc;
  QImage image;
  TypeDrawErrors erreurs;
};

TEST_F(TableDessinee, LesCellulesSeSuiventSepareesParLEspacement) {
  Dessiner(QStringLiteral("<table border=\"2\"><tr><td style=\"width:50px;height:20px\"></td>"
                          "<td style=\"width:50px;height:20px\"></td></tr></table>"),
           300);
  EXPECT_FALSE(erreurs.Contient(TypeDrawError::deNotFinished));
  const auto cellules = Cellules();
  ASSERT_EQ(cellules.size(), 2u);
  // A laid out cell has two rectangles: 0 is the box with its padding and 1 the content.
  ASSERT_EQ(cellules[0]->Rects().size(), 2u);
  const TRect a = cellules[0]->Rects()[0], b = cellules[1]->Rects()[0];
  const int32_t espace = Table()->TableManager()->Spacing();
  EXPECT_EQ(espace, 2);
  // 50 pixels asked plus the default padding of 1 on the left and on the right. The height asked,
  // 20, is the height of the box itself.
  EXPECT_EQ(a.Width(), 52) << "la largeur demandée et le cellpadding de chaque côté";
  EXPECT_EQ(b.Left, a.Right + espace);
  EXPECT_EQ(a.Top, b.Top);
  EXPECT_EQ(a.Height(), 20);
  EXPECT_EQ(Table()->TableLayout(), TypeTableLayout::tlFixed) << "sans largeur propre la table ne s'élargit pas";
}

TEST_F(TableDessinee, LesBorduresSontPeintesAutourDesCellulesEtDeLaTable) {
  Dessiner(QStringLiteral("<table border=\"2\"><tr><td style=\"width:50px;height:20px\"></td>"
                          "<td style=\"width:50px;height:20px\"></td></tr></table>"),
           300);
  const auto cellules = Cellules();
  ASSERT_EQ(cellules.size(), 2u);
  const TRect a = cellules[0]->Rects()[0], b = cellules[1]->Rects()[0];
  const int32_t milieu = (a.Top + a.Bottom) / 2;
  // Tells whether a stretch of one pixel row holds anything other than white. A few pixels are
  // scanned on each side of an edge, so the test does not fix the exact column of a border. The
  // cells are empty, so no text can be mistaken for a line.
  const auto trait = [&](int x0, int x1, int y) {
    for (int x = x0; x <= x1; ++x)
      if (Pixel(image, x, y) != clWhite) return true;
    return false;
  };
  EXPECT_TRUE(trait(a.Left - 3, a.Left, milieu)) << "bord gauche";
  EXPECT_TRUE(trait(a.Right - 1, b.Left, milieu)) << "entre les deux cellules";
  EXPECT_TRUE(trait(b.Right - 1, b.Right + 2, milieu)) << "bord droit";
  EXPECT_EQ(Pixel(image, (a.Left + a.Right) / 2, milieu), clWhite) << "l'intérieur d'une cellule sans fond";
  EXPECT_EQ(Pixel(image, b.Right + 20, milieu), clWhite) << "à droite de la table";
  EXPECT_EQ(Pixel(image, (a.Left + a.Right) / 2, a.Bottom + 6), clWhite) << "sous la table";
}

TEST_F(TableDessinee, LeFondDUneCelluleRemplitSonContenu) {
  Dessiner(QStringLiteral("<table><tr><td style=\"width:40px;height:30px;background-color:#FF0000\"></td>"
                          "<td style=\"width:40px;height:30px\"></td></tr></table>"),
           300);
  const auto cellules = Cellules();
  ASSERT_EQ(cellules.size(), 2u);
  // The content box is used here, and its centre is free of text because the cells are empty. The
  // neighbour must stay white: the background does not spill over.
  const TRect contenu = cellules[0]->Rects()[1];
  EXPECT_EQ(Pixel(image, (contenu.Left + contenu.Right) / 2, (contenu.Top + contenu.Bottom) / 2), CouleurRGB(0xFF0000));
  const TRect voisin = cellules[1]->Rects()[1];
  EXPECT_EQ(Pixel(image, (voisin.Left + voisin.Right) / 2, (voisin.Top + voisin.Bottom) / 2), clWhite);
}

// A header row's background fills each whole cell up to its border: no white band of padding around the text.
TEST_F(TableDessinee, LeFondDUneCelluleDEnteteRemplitToutLInterieurDuCadre) {
  Dessiner(QStringLiteral("<table border=\"1\" cellpadding=\"4\"><tr>"
                          "<th style=\"background-color:#FF0000\">Serveur</th>"
                          "<th style=\"background-color:#FF0000\">Port</th></tr>"
                          "<tr><td>a</td><td>b</td></tr></table>"),
           300);
  const auto cellules = Cellules();
  ASSERT_EQ(cellules.size(), 4u);
  for (int i = 0; i < 2; ++i) {
    const TRect boite = cellules[i]->Rects()[0];
    const TRect contenu = cellules[i]->Rects()[1];
    // Without a gap between box and content, the points below would lie in the content and would
    // prove nothing about the padding.
    ASSERT_GT(contenu.Left, boite.Left) << "la cellule a une marge intérieure";
    const int32_t milieuX = (boite.Left + boite.Right) / 2, milieuY = (boite.Top + boite.Bottom) / 2;
    // Middles of the four sides and two opposite corners of the box. Right and Bottom are excluded
    // from a rectangle, hence the - 1 for its last pixels. The centre is left out, since the text
    // may be painted there.
    for (const QPoint p : {QPoint(boite.Left, milieuY), QPoint(boite.Right - 1, milieuY), QPoint(milieuX, boite.Top),
                           QPoint(milieuX, boite.Bottom - 1), QPoint(boite.Left, boite.Top),
                           QPoint(boite.Right - 1, boite.Bottom - 1)})
      EXPECT_EQ(Pixel(image, p.x(), p.y()), CouleurRGB(0xFF0000)) << i << " " << p.x() << "," << p.y();
    // The pixel just outside the box belongs to the border, which the background must not cover.
    EXPECT_NE(Pixel(image, boite.Left - 1, milieuY), CouleurRGB(0xFF0000)) << "le cadre reste visible";
  }
  const TRect corps = cellules[2]->Rects()[0];
  EXPECT_EQ(Pixel(image, corps.Left, (corps.Top + corps.Bottom) / 2), clWhite) << "une cellule sans fond";
}

TEST_F(TableDessinee, DesPourcentagesTropGrandsPartagentLaLargeurDeLaTable) {
  Dessiner(QStringLiteral("<table style=\"width:100%\"><tr><td style=\"width:60%\">a</td>"
                          "<td style=\"width:60%\">b</td></tr></table>"),
           400);
  const auto cellules = Cellules();
  ASSERT_EQ(cellules.size(), 2u);
  EXPECT_EQ(Table()->TableLayout(), TypeTableLayout::tlExpanded);
  // 60 and 60 add up to 120 and are brought back to 50 each.
  EXPECT_EQ(Table()->TableManager()->ColPerCentWidth, (std::vector<int32_t>{50, 50}));
  // An odd width leaves one pixel for one of the columns, hence the tolerance. A width above 150
  // shows that the cells were expanded to the table and do not just fit their single letters.
  EXPECT_LE(std::abs(cellules[0]->Rects()[0].Width() - cellules[1]->Rects()[0].Width()), 1);
  EXPECT_GT(cellules[0]->Rects()[0].Width(), 150);
}

TEST_F(TableDessinee, UneTableTropLargeSeResserre) {
  Dessiner(QStringLiteral("<table><tr><td style=\"width:100px\">a</td><td style=\"width:100px\">b</td>"
                          "<td style=\"width:300px\">c</td></tr></table>"),
           330);
  const auto cellules = Cellules();
  ASSERT_EQ(cellules.size(), 3u);
  EXPECT_EQ(Table()->TableLayout(), TypeTableLayout::tlCollapsed);
  const auto* m = Table()->TableManager();
  // The two narrow columns (100 pixels and the cell padding) keep their width, the wide one takes the rest.
  const int32_t place = m->TableSize.width();
  // With the padding the columns ask for 102 + 102 + 302 = 506 pixels, so a smaller room proves
  // that the table had to shrink.
  EXPECT_LT(place, 506);
  EXPECT_EQ(m->CacheColWidths, (std::vector<int32_t>{102, 102, place - 204}));
  // The final width adds one spacing for each of the three columns to the room they share.
  EXPECT_EQ(m->WidthFinal, place + 3 * m->Spacing());
}

TEST_F(TableDessinee, LaMesureNePeintRienEtNeDependPasDeLaHauteur) {
  const QString html = QStringLiteral("<table border=\"1\"><tr><td>un</td><td>deux</td></tr>"
                                      "<tr><td colspan=\"2\">trois</td></tr></table>");
  const TRect mesure = Dessiner(html, 300, true);
  // The measure must leave the image blank, and the painted layout that follows must report the
  // same height, or a caller would reserve the wrong room.
  EXPECT_EQ(image, ImageBlanche(300, 300));
  EXPECT_GT(mesure.Height(), 0);
  const TRect peint = Dessiner(html, 300);
  EXPECT_EQ(peint.Height(), mesure.Height());
  const auto cellules = Cellules();
  ASSERT_EQ(cellules.size(), 3u);
  EXPECT_EQ(cellules[2]->Rects()[0].Left, cellules[0]->Rects()[0].Left);
  EXPECT_EQ(cellules[2]->Rects()[0].Right, cellules[1]->Rects()[0].Right) << "la cellule fusionnée couvre les deux";
  // The comparison is strict because the spacing separates the two rows.
  EXPECT_GT(cellules[2]->Rects()[0].Top, cellules[0]->Rects()[0].Bottom);
}

TEST_F(TableDessinee, UneTableTropBasseNeFinitPas) {
  QString html = QStringLiteral("<table>");
  // Forty rows of at least 10 pixels need 400, four times the room given below.
  for (int i = 0; i < 40; ++i) html += QStringLiteral("<tr><td style=\"height:10px\">ligne %1</td></tr>").arg(i);
  html += QStringLiteral("</table>");
  // Dessiner is not used here because its area is 300 pixels high, and the test needs a lower one.
  doc = std::make_unique<THtmlDocument>();
  doc->SetCouleursAuto(false);
  doc->SetHTMLString(html);
  image = ImageBlanche(200, 100);
  TCanvasPeintre canevas(image);
  TypeDrawErrors e;
  const TRect r = doc->Draw(&canevas, TRect{0, 0, 200, 100}, {}, e);
  EXPECT_TRUE(e.Contient(TypeDrawError::deNotFinished));
  // The layout may go past the 100 pixels given, but it has to stop soon after and not lay out all
  // the rows.
  EXPECT_LE(r.Bottom, 140);
  const auto cellules = Cellules();
  EXPECT_TRUE(cellules.front()->FullyVisible());
  EXPECT_FALSE(cellules.back()->FullyVisible());
  EXPECT_FALSE(Table()->FullyVisible());
}

TEST_F(TableDessinee, LaMesureDUneCelluleSansMargeNeChangePasAuPassageSuivant) {
  // The cell takes the table's cellpadding when its style is first applied; the first measure used to read the
  // default padding before that, and every later one found a table of width 0 and nothing to lay out.
  const QString html = QStringLiteral("<table cellpadding=\"0\"><tr><td style=\"width:30px\"></td></tr></table>");
  const TRect premiere = Dessiner(html, 300, true);
  TCanvasPeintre canevas(image);
  // The same document is measured again, first with too little height and then with plenty. Both
  // must give the first result, since a measure does not depend on the height offered.
  for (const int32_t hauteur : {10, 5000}) {
    TypeDrawErrors e;
    EXPECT_EQ(doc->Draw(&canevas, TRect{0, 0, 300, hauteur}, {TypeDrawOption::doCalcSize}, e), premiere) << hauteur;
  }
  ASSERT_EQ(Cellules().size(), 1u);
  EXPECT_EQ(Cellules()[0]->Rects()[0].Width(), 30) << "sans le cellpadding par défaut";
}

TEST_F(TableDessinee, UneTableSansRienAAfficherNArretePasLaMiseEnPage) {
  // Two ways to have nothing to show: a table without cells, and one whose empty cells have no
  // padding either. Such a table must take no part in the layout without being reported as
  // unfinished, or the paragraph after it would be lost.
  for (const QString& table : {QStringLiteral("<table></table>"),
                               QStringLiteral("<table cellpadding=\"0\"><tr><td></td><td></td></tr></table>")}) {
    const QString html = table + QStringLiteral("<p>suite</p>");
    const TRect mesure = Dessiner(html, 300, true);
    EXPECT_FALSE(erreurs.Contient(TypeDrawError::deNotFinished)) << table.toStdString();
    const TRect peint = Dessiner(html, 300);
    EXPECT_FALSE(erreurs.Contient(TypeDrawError::deNotFinished)) << table.toStdString();
    EXPECT_EQ(peint, mesure) << table.toStdString();
    EXPECT_GT(peint.Height(), 20) << "le paragraphe qui suit la table est mis en page : " << table.toStdString();
    // Cells without any size receive no rectangle, so code that reads Rects()[0] must first check
    // that there is one. For the table without cells the loop has nothing to check.
    for (THtmlBlock* cellule : Cellules()) EXPECT_TRUE(cellule->Rects().empty());
  }
}

}  // namespace
