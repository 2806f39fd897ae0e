// The HTML parser over the texts that servers and users send: any bytes (UTF-8) become a document, which is
// prepared, then appended to itself. The tree and the flat list must agree whatever the input: every node of the
// tree listed once, nothing else listed, every node pointing to its parent and to the document. The plain texts,
// the sizing of every table and the word search run over the same document.

#include "Dessin/HtmlDocument.h"
#include "Dessin/HtmlTables.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>

namespace {

void Verifier(const THtmlDocument& ADoc) {
  const auto& plats = ADoc.FlatChildNodes();
  const std::unordered_set<const THtmlContent*> ensemble(plats.begin(), plats.end());
  if (ensemble.size() != plats.size()) std::abort();
  size_t compte = 0;
  std::vector<const THtmlContent*> pile{&ADoc};
  while (!pile.empty()) {
    const THtmlContent* n = pile.back();
    pile.pop_back();
    for (const auto& e : n->ChildNodes()) {
      ++compte;
      if (e->Parent() != n || e->Document() != &ADoc || !ensemble.count(e.get())) std::abort();
      pile.push_back(e.get());
    }
  }
  if (compte != plats.size()) std::abort();
}

// The grid of every table, sized from made-up natural sizes, shrunk into a narrow room and spread into a wide one.
void DimensionnerTables(const THtmlDocument& ADoc) {
  for (THtmlContent* n : ADoc.FlatChildNodes()) {
    if (!THtmlDocument::TestBlockType(n, {TypeHtmlBlock::hbTable})) continue;
    TTableManager m(n->CommeBloc());
    int32_t graine = 7;
    for (auto& ligne : m.Cells)
      for (auto& e : ligne) {
        graine = (graine * 31 + 11) % 97;
        e.OrigSize = e.FinalSize = QSize(graine, graine / 3);
      }
    m.WidthOrigine = m.ComputeColWidths(false);
    m.TableSize = QSize(m.WidthOrigine / 2 + 1, 100);
    if (m.TableSize.width() < m.WidthOrigine) m.ShrinkColumns();
    m.ComputeColWidths(true);
    m.TableSize = QSize(m.WidthOrigine * 2 + 1, 100);
    m.ExpandColumns();
    m.ComputeColWidths(true);
    m.DistributeRowHeights();
    if (m.CacheColWidths.size() != static_cast<size_t>(m.MaxCols)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  const QString texte =
      QString::fromUtf8(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  THtmlDocument doc;
  doc.SetHTMLString(texte);
  doc.ToPlainText(false, true);
  doc.ToPlainText(false, false);
  const bool pret = doc.PrepareDocument();
  if (pret != doc.DocumentReady()) std::abort();
  Verifier(doc);
  DimensionnerTables(doc);
  const QString brut = doc.ToPlainText(false, true);
  if (brut.size() > doc.ToPlainText(false, false).size()) std::abort();
  for (THtmlContent* n : doc.FlatChildNodes()) {
    n->InheritStyles();
    n->CalcSize(TRect{0, 0, 400, 300}, true);
    n->CalcContentRect(TRect{0, 0, 400, 300}, QPoint(0, 0));
    n->InfosToString();
    n->DebugLine(false);
  }
  if (pret) {
    const QString mot = brut.trimmed().left(2);
    if (!mot.isEmpty()) {
      const QString avant = doc.ToPlainText(false, false);
      const auto trouves = doc.SearchWords({mot, mot.left(1)}, 0);
      Verifier(doc);
      if (trouves.size() > static_cast<size_t>(avant.size()) * 2) std::abort();
      if (doc.ToPlainText(false, false) != avant) std::abort();
    }
    doc.AppendDocument(texte.left(256));
    Verifier(doc);
  }
  return 0;
}
