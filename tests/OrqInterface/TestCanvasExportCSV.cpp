// The recording canvas of the list export and the text format of exported lines.

#include "Listes/CanvasExportCSV.h"

#include "Dessin/HtmlUtils.h"
#include "support/OraclePython.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(CanvasExportCSV, TexteCollecteEnOrdreDePeinture) {
  TCanvasCapture reference;
  TCanvasExportCSV canevas(reference, 2, 3, TModeExport::meCSV);
  // Each cell has to be announced before it is painted; this call drops the text and the picture
  // flag of the previous one.
  canevas.PrepareNextCellExportCSV(TRect{0, 0, 100, 20});
  canevas.TextOut(2, 2, "  Total  ");
  canevas.TextRect(TRect{0, 0, 100, 20}, 50, 2, "12");
  // Both ways of drawing text feed the same cell. Each piece is trimmed, then joined to the one
  // before by a single space.
  EXPECT_EQ(canevas.GetTexte(), "Total 12");

  canevas.PrepareNextCellExportCSV(TRect{0, 20, 100, 40});
  canevas.TextOut(2, 22, " \t ");
  EXPECT_EQ(canevas.GetTexte(), "");

  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::red);
  canevas.PrepareNextCellExportCSV(TRect{0, 40, 100, 60});
  // This picture carries no resource name. It adds no text, but the cell remembers that something
  // graphic was drawn.
  canevas.Draw(2, 42, image);
  EXPECT_EQ(canevas.GetTexte(), "");
  EXPECT_TRUE(canevas.AvecGraphic());
  canevas.PrepareNextCellExportCSV(TRect{0, 60, 100, 80});
  EXPECT_FALSE(canevas.AvecGraphic());
}

TEST(CanvasExportCSV, HtmlApresTexteEchappeEtMarque) {
  TCanvasCapture reference;
  TCanvasExportCSV canevas(reference, 2, 3, TModeExport::meCalcInfoCell);
  canevas.PrepareNextCellExportCSV(TRect{10, 0, 200, 20});
  canevas.TextOut(10, 2, "a<b");
  // The width is read here, before the HTML and the second text are added, because the marker
  // expected below carries the width of the first text alone.
  const int32_t largeur = canevas.RectPeint().Width();
  EXPECT_GT(largeur, 0);
  canevas.AjouterHtml("<b>gras</b>");
  canevas.TextOut(80, 2, "x&y");
  EXPECT_EQ(canevas.FInfoCell.FDrawCell, TypeDrawCell::dwHtml);
  // Plain texts are escaped and the HTML fragment is kept as it is, whatever the order in which
  // they arrive, with one space between the pieces.
  EXPECT_EQ(canevas.GetTexte(),
            MarquerTexteHtml(TexteVersHtml("a<b") + " <b>gras</b> " + TexteVersHtml("x&y"), largeur));
}

TEST(CanvasExportCSV, ImagesCoteACoteElargissentLeRectangle) {
  TCanvasCapture reference;
  TCanvasExportCSV canevas(reference, 2, 3, TModeExport::meCalcSize);
  canevas.PrepareNextCellExportCSV(TRect{0, 0, 200, 20});
  QImage image(16, 16, QImage::Format_ARGB32);
  // The name travels inside the image as a text entry, which is where the canvas finds it when the
  // picture is drawn.
  image.setText(QString::fromUtf16(CleImageNomRessource), "ICONE");
  canevas.Draw(4, 2, image);
  // Offset 4, picture 16 and margin 3 give 23.
  EXPECT_EQ(canevas.GetWidth(), 4 + 16 + 3);
  canevas.Draw(10, 2, image);
  const int32_t ecart = canevas.MesurerTexte("0").height();
  // The second picture is drawn at 10, over the first. The width still counts them side by side,
  // each with its margin, plus a gap equal to the height of "0"; position alone would give 10 + 16
  // + 3 = 29.
  EXPECT_EQ(canevas.GetWidth(), 4 + 2 * (16 + 3) + ecart);
  // The measuring pass also learns the picture's resource name, on the left before any text.
  ASSERT_EQ(canevas.FInfoCell.FLeftElementInfos.size(), 2);
  EXPECT_EQ(canevas.FInfoCell.FLeftElementInfos[0].FText, "ICONE");
}

TEST(CanvasExportCSV, FormatDesLignes) {
  const QChar tab = u'\t', blanc = u' ';
  EXPECT_EQ(LigneExportCSV({"Salle, B12", "x"}, tab), "Salle, B12\tx\r\n");
  EXPECT_EQ(LigneExportCSV({"a\tb", "c\nd", "e\rf"}, tab), "\"a\tb\"\t\"c\nd\"\t\"e\rf\"\r\n");
  EXPECT_EQ(LigneExportCSV({"dit \"oui\""}, tab), "\"dit \"\"oui\"\"\"\r\n");
  // A space calls for quotes only when it is the separator; the same holds for the comma above,
  // left bare between tabs.
  EXPECT_EQ(LigneExportCSV({"Salle B12"}, blanc), "\"Salle B12\"\r\n");
  // A lone empty item is written as two quotes, so that it differs from a line without items. With
  // two empty items the separator already shows them.
  EXPECT_EQ(LigneExportCSV({""}, tab), "\"\"\r\n");
  EXPECT_EQ(LigneExportCSV({}, tab), "\r\n");
  EXPECT_EQ(LigneExportCSV({"", ""}, tab), "\t\r\n");
  EXPECT_EQ(LigneExportCSV({"-", "=1+1"}, tab), "-\t=1+1\r\n");
}

// Items read eight characters at a time, then one by one: what calls for quotes is found in either part, and
// characters above U+7FFF call for none.
TEST(CanvasExportCSV, QuotesDesLongsItems) {
  // The first two cases put the quote at the eighth and the ninth character, on either side of the
  // boundary between groups. The line break comes after sixteen letters, past two full groups.
  const struct {
    QString Item, Attendu;
  } cas[] = {
      {u"1234567\"89"_s, u"\"1234567\"\"89\""_s},
      {u"12345678\"9"_s, u"\"12345678\"\"9\""_s},
      {u"\"\"\"\"\"\"\"\"\""_s, u"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\""_s},
      {u"abcdefgh\tij"_s, u"\"abcdefgh\tij\""_s},
      {u"abc\u001Fdefghij"_s, u"\"abc\u001Fdefghij\""_s},
      {u"abcdefghijklmnop\n"_s, u"\"abcdefghijklmnop\n\""_s},
      {u"\u8000\uFFFF\u20AC\uFF02 \u00E9l\u00E8ve 12 \u8000"_s, u"\u8000\uFFFF\u20AC\uFF02 \u00E9l\u00E8ve 12 \u8000"_s},
      {u"abcdefghijklmnopq"_s, u"abcdefghijklmnopq"_s},
  };
  for (const auto& c : cas) EXPECT_EQ(LigneExportCSV({c.Item}, u'\t'), c.Attendu + u"\r\n"_s) << c.Item.toStdString();
}

// Fixed right columns are quoted like any item: a line break in one no longer splits the line.
TEST(CanvasExportCSV, ColonnesFixesDroiteProtegees) {
  // Fixed columns are set off by tabs even when the items are separated by spaces. "t 1" is quoted
  // because it contains that separator.
  EXPECT_EQ(LigneExportCSV({"a"}, u' ', {"t 1", "x\ny"}), "a\t\"t 1\"\t\"x\ny\"\r\n");
  // With true as last argument the fixed columns are joined by the item separator, and a single
  // tab parts them from the items.
  EXPECT_EQ(LigneExportCSV({"A", "B"}, u' ', {"Total", "Moy"}, true), "A B\tTotal Moy\r\n");
}

// python3's csv module (excel-tab) reads the items back.
TEST(CanvasExportCSV, ReluParLeModuleCsvDePython) {
  // The single empty item must be read back as one empty field, not as an empty row. The literal
  // is split after \x01 because the c of "ctrl" would otherwise be taken as another hexadecimal
  // digit.
  const QList<QStringList> lignes = {
      {"Salle, B12", "a\tb", "ligne\r\nsuivante", "dit \"oui\"", "", " bord "},
      {""},
      {"é\x01" "ctrl", "\"", "-", "12,5"},
  };
  QString texte;
  QJsonArray attendu;
  for (const QStringList& l : lignes) {
    texte += LigneExportCSV(l, u'\t');
    attendu.append(QJsonArray::fromStringList(l));
  }
  // newline="" stops Python from translating line ends, so the \r\n inside a quoted item comes
  // back unchanged.
  const auto sortie = ExecuterOraclePython("csv", R"(
import csv, io, json, sys
texte = sys.stdin.buffer.read().decode("utf-8")
print(json.dumps(list(csv.reader(io.StringIO(texte, newline=""), dialect="excel-tab"))))
)",
                                           texte.toUtf8());
  // A missing python3 fails the test rather than skipping it, and the return made by GTEST_FAIL
  // keeps the empty result from being dereferenced below.
  if (!sortie) GTEST_FAIL() << "python3 absent (scripts/dependances.sh l'installe)";
  EXPECT_EQ(QJsonDocument::fromJson(*sortie).array(), attendu);
}

}  // namespace
