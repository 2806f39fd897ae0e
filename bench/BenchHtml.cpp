// Parsing and styling rich texts: 2,000 snippets of about 100 characters of the dialect, and a document of about
// 1 MB (a 5,000-row table with row spans and 10,000 paragraphs), beside QTextDocument::setHtml and, when it is
// installed, litehtml (parse and style, no layout) on the same texts. The growing sizes of the large document show
// that no step is quadratic in the number of nodes (the complexity line).

#include "ApplicationGraphique.h"
#include "Dessin/HtmlDocument.h"
#include "EssaiBancs.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTextDocument>

#ifdef ORQ_AVEC_LITEHTML
#include <litehtml.h>
#endif

namespace {

// Two text builders feed every benchmark, so the engines compared read the same HTML: one keeps a
// static list of short texts, the other makes a large document of a given number of rows. For
// THtmlDocument, one helper sets the text, prepares the document and then styles its flat list of
// nodes, while the other engines do their work in a single call. Each benchmark hands a result to
// DoNotOptimize, so that the compiler can't drop the work. The litehtml runs also share one static
// context and need a container that answers its questions about fonts, screen and language.
const QStringList& Extraits() {
  static const QStringList extraits = [] {
    const QStringList modeles = {
        QStringLiteral("<b>Dupont %1</b> <span style=\"color:#DC001E\">absent</span> le lundi<br>salle B12"),
        QStringLiteral("<div style=\"margin: 4px 8px 2px\"><i>Mathématiques</i> &amp; groupe %1 de 4e A</div>"),
        QStringLiteral("<a href=\"#cours%1\">Voir le cours</a> <span style=\"font-weight:700\">8h30</span>"),
        QStringLiteral("<p style=\"text-align:center\">Réunion n°%1 <u>reportée</u> à <b>17h</b></p>"),
        QStringLiteral("<table><tr><td>%1</td><td style=\"background-color:red\">Ouvert</td></tr></table>")};
    QStringList t;
    for (int i = 0; i < 2000; ++i) t << modeles[i % modeles.size()].arg(i);
    return t;
  }();
  return extraits;
}

// A table of ALignes rows (every tenth cell spanning two rows) and twice as many paragraphs.
QString GrandDocument(int ALignes) {
  QString html;
  // Only a first guess of 200 characters per row with its two paragraphs; the string still grows
  // if the text is longer.
  html.reserve(ALignes * 200);
  html += QStringLiteral("<table border=\"1\" cellpadding=\"2\">");
  for (int i = 0; i < ALignes; ++i) {
    html += QStringLiteral("<tr>");
    // Row 20 opens "Groupe 2", which also covers the first column of row 21; rows 22 to 29 have no
    // such cell. The row counts used here are multiples of ten, so the last span ends inside the
    // table.
    if (i % 10 == 0) html += QStringLiteral("<td rowspan=\"2\">Groupe %1</td>").arg(i / 10);
    // A single arg() fills both %1 marks, as it replaces each occurrence of the lowest-numbered
    // mark.
    html += QStringLiteral("<td>Ligne %1</td><td style=\"color:#1452D2\">Élève n°%1</td><td>12,5</td></tr>").arg(i);
  }
  html += QStringLiteral("</table>");
  for (int i = 0; i < 2 * ALignes; ++i)
    html += QStringLiteral("<p>Paragraphe %1 avec <b>du gras</b> et <i>de l'italique</i>.</p>").arg(i);
  return html;
}

// The caller's document is reused from one text to the next, so its construction is not part of
// the repeated work. InheritStyles runs last, on the nodes listed once the text is prepared.
void PreparerEtStyler(THtmlDocument& ADoc, const QString& AHtml) {
  ADoc.SetHTMLString(AHtml);
  ADoc.PrepareDocument();
  for (THtmlContent* n : ADoc.FlatChildNodes()) n->InheritStyles();
  benchmark::DoNotOptimize(ADoc.FlatChildNodes().size());
}

void BM_ExtraitsOrq(benchmark::State& AEtat) {
  THtmlDocument doc;
  for (auto _ : AEtat)
    for (const QString& e : Extraits()) PreparerEtStyler(doc, e);
}
// One iteration covers all 2,000 snippets: a reported 10 ms means 5 µs per snippet.
BENCHMARK(BM_ExtraitsOrq)->Unit(benchmark::kMillisecond);

void BM_ExtraitsQTextDocument(benchmark::State& AEtat) {
  // Comes before the QTextDocument, whose fonts need a QGuiApplication.
  ApplicationGraphique();
  QTextDocument doc;
  for (auto _ : AEtat)
    for (const QString& e : Extraits()) {
      doc.setHtml(e);
      benchmark::DoNotOptimize(doc.blockCount());
    }
}
BENCHMARK(BM_ExtraitsQTextDocument)->Unit(benchmark::kMillisecond);

void BM_GrandDocumentOrq(benchmark::State& AEtat) {
  const QString html = GrandDocument(static_cast<int>(AEtat.range(0)));
  THtmlDocument doc;
  for (auto _ : AEtat) PreparerEtStyler(doc, html);
  // N is the number of rows, and the nodes grow in proportion to it. From 2,500 to 5,000 rows a
  // linear cost doubles, while a quadratic one is multiplied by four.
  AEtat.SetComplexityN(AEtat.range(0));
  // Counts UTF-8 bytes rather than QChars: "É" counts for two.
  AEtat.counters["octets"] = static_cast<double>(html.toUtf8().size());
}
BENCHMARK(BM_GrandDocumentOrq)
    ->Arg(TailleBanc(1250, 10))
    ->Arg(TailleBanc(2500, 20))
    ->Arg(TailleBanc(5000, 40))
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_GrandDocumentQTextDocument(benchmark::State& AEtat) {
  ApplicationGraphique();
  // Same text as BM_GrandDocumentOrq at 5,000 rows, the run to compare it with.
  const QString html = GrandDocument(5000);
  QTextDocument doc;
  for (auto _ : AEtat) {
    doc.setHtml(html);
    benchmark::DoNotOptimize(doc.blockCount());
  }
}
BENCHMARK(BM_GrandDocumentQTextDocument)->Unit(benchmark::kMillisecond)->Iterations(TailleBanc(3, 1));

#ifdef ORQ_AVEC_LITEHTML
// The least container litehtml needs to parse and style: fonts measured as fixed-width, nothing drawn.
class TConteneurMuet final : public litehtml::document_container {
 public:
  // The handle is the font size itself, which text_width reads back, so there is nothing to free
  // in delete_font. Size 11 gives ascent 8 and descent 3: taking the descent by subtraction keeps
  // their sum equal to the height despite the integer division.
  litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int, litehtml::font_style, unsigned int,
                                 litehtml::font_metrics* fm) override {
    if (fm) {
      fm->height = size;
      fm->ascent = size * 4 / 5;
      fm->descent = size - fm->ascent;
      fm->x_height = size / 2;
    }
    return static_cast<litehtml::uint_ptr>(size);
  }
  void delete_font(litehtml::uint_ptr) override {}
  // Half the font size per byte: "salle" at size 11 gives 5 * 11 / 2 = 27. An accented letter
  // counts for two, since the text is UTF-8.
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override {
    return static_cast<int>(std::strlen(text)) * static_cast<int>(font) / 2;
  }
  void draw_text(litehtml::uint_ptr, const litehtml::tchar_t*, litehtml::uint_ptr, litehtml::web_color,
                 const litehtml::position&) override {}
  // Multiplies before dividing, since 96 / 72 alone would be 1 in integers: 11 pt gives 14 px.
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 11; }
  const litehtml::tchar_t* get_default_font_name() const override { return "Arial"; }
  void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker&) override {}
  void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}
  void get_image_size(const litehtml::tchar_t*, const litehtml::tchar_t*, litehtml::size& sz) override {
    sz.width = sz.height = 0;
  }
  void draw_background(litehtml::uint_ptr, const litehtml::background_paint&) override {}
  void draw_borders(litehtml::uint_ptr, const litehtml::borders&, const litehtml::position&, bool) override {}
  void set_caption(const litehtml::tchar_t*) override {}
  void set_base_url(const litehtml::tchar_t*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring&, litehtml::text_transform) override {}
  void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
  void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
  void del_clip() override {}
  void get_client_rect(litehtml::position& client) const override { client = litehtml::position(0, 0, 800, 600); }
  // Null leaves litehtml to create its own element for the tag.
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    return nullptr;
  }
  // Must agree with the 800 × 600 of get_client_rect and the 96 dpi of pt_to_px.
  void get_media_features(litehtml::media_features& media) const override {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = 800;
    media.height = media.device_height = 600;
    media.color = 8;
    media.resolution = 96;
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "fr";
    culture = "FR";
  }
};

// The master stylesheet is parsed on the first call only. Being static, the context outlives the
// documents that are given its address.
litehtml::context& ContexteLitehtml() {
  static litehtml::context contexte = [] {
    litehtml::context c;
    // litehtml takes its default tag styles from this sheet: without it, <b> would not be bold nor
    // <td> a table cell.
    c.load_master_stylesheet(
        "html,div,p,table,tr,td,th,ul,ol,li,h1,h2,h3{display:block} table{display:table} tr{display:table-row} "
        "td,th{display:table-cell} b{font-weight:bold} i{font-style:italic} span,a{display:inline}");
    return c;
  }();
  return contexte;
}

void BM_ExtraitsLitehtml(benchmark::State& AEtat) {
  TConteneurMuet conteneur;
  std::vector<QByteArray> extraits;
  // Converted ahead of the loop, so the time of toUtf8 is not counted.
  for (const QString& e : Extraits()) extraits.push_back(e.toUtf8());
  for (auto _ : AEtat)
    for (const QByteArray& e : extraits) {
      // The document keeps a pointer to the container, which is therefore declared outside the
      // loop and outlives it. Each document is freed at the end of its turn, within the measured
      // time.
      auto doc = litehtml::document::createFromUTF8(e.constData(), &conteneur, &ContexteLitehtml());
      benchmark::DoNotOptimize(doc.get());
    }
}
BENCHMARK(BM_ExtraitsLitehtml)->Unit(benchmark::kMillisecond);

void BM_GrandDocumentLitehtml(benchmark::State& AEtat) {
  TConteneurMuet conteneur;
  const QByteArray html = GrandDocument(5000).toUtf8();
  for (auto _ : AEtat) {
    auto doc = litehtml::document::createFromUTF8(html.constData(), &conteneur, &ContexteLitehtml());
    benchmark::DoNotOptimize(doc.get());
  }
}
// A fixed number of iterations, instead of letting the library choose one from the time measured.
BENCHMARK(BM_GrandDocumentLitehtml)->Unit(benchmark::kMillisecond)->Iterations(TailleBanc(3, 1));
#endif

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QGuiApplication)
