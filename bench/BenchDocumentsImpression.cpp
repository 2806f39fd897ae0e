// The documents of a print run: each finished page registered under its document's name (five pages a document),
// beside the same inserts into std::unordered_map (the pages of each name) in the same run. The document list
// refuses a page number already held by any document without looking through every document, so that both grow
// linearly with the pages.

#include "Impression/DocumentsImpression.h"

#include <benchmark/benchmark.h>

#include <QStringList>
#include <unordered_map>
#include <vector>

namespace {

constexpr int32_t PagesParDocument = 5;

QStringList Noms(int32_t ANombrePages) {
  QStringList noms;
  for (int32_t d = 0; d < ANombrePages / PagesParDocument; ++d) noms.append(QStringLiteral("Relevé de notes %1").arg(d));
  return noms;
}

void BM_ListeDocumentsAjouterPage(benchmark::State& etat) {
  const auto pages = static_cast<int32_t>(etat.range(0));
  const QStringList noms = Noms(pages);
  const TypeListe<TypeDestinataireImpressionCourrier> destinataires;
  const TGUID source = TGUID::Litteral("{11111111-2222-3333-4444-555555555555}");
  for (auto _ : etat) {
    TListeDocuments liste;
    for (int32_t p = 1; p <= pages; ++p)
      liste.AjouterPage(noms[(p - 1) / PagesParDocument], p, QPageLayout::Portrait, false, destinataires, source);
    benchmark::DoNotOptimize(liste.Count());
  }
  etat.SetItemsProcessed(etat.iterations() * pages);
}
BENCHMARK(BM_ListeDocumentsAjouterPage)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapAjouterPage(benchmark::State& etat) {
  const auto pages = static_cast<int32_t>(etat.range(0));
  const QStringList noms = Noms(pages);
  for (auto _ : etat) {
    std::unordered_map<QString, std::vector<int32_t>> documents;
    for (int32_t p = 1; p <= pages; ++p) documents[noms[(p - 1) / PagesParDocument]].push_back(p);
    benchmark::DoNotOptimize(documents.size());
  }
  etat.SetItemsProcessed(etat.iterations() * pages);
}
BENCHMARK(BM_UnorderedMapAjouterPage)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
