// TimSort of the article tables beside std::stable_sort given the same three-way comparer, on 1M keys shaped
// as random, sorted, reversed and sawtooth inputs, and on 100,000 names through the locale comparison. Random
// inputs change from one iteration to the next (four of them in turn), so that no branch predictor learns one;
// each iteration sorts a fresh copy, for both. The minor page faults per sort are counted beside the time.

#include "Objets/TimSort.h"
#include "Plateforme/ComparaisonTextes.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int32_t Taille = 1000000;
constexpr int NombreEntrees = 4;

// The seed matters only for forms 0 and 3; sorted and reversed inputs come out the same for every
// seed. Sawtooth with seed 42 starts at 42, reaches 999 at index 957 and falls back to 0 at index
// 958.
std::vector<int32_t> Entree(int64_t forme, uint32_t graine) {
  std::vector<int32_t> v(Taille);
  std::mt19937 alea(graine);
  for (int32_t i = 0; i < Taille; ++i) {
    switch (forme) {
      case 0: v[i] = static_cast<int32_t>(alea()); break;
      case 1: v[i] = i; break;
      case 2: v[i] = Taille - i; break;
      default: v[i] = (i + static_cast<int32_t>(graine)) % 1000; break;
    }
  }
  return v;
}

// Fills a form's four inputs on first request and keeps them until the program ends, so the
// returned reference stays valid. The form indexes the array unchecked and must be 0 to 3.
const std::vector<std::vector<int32_t>>& Entrees(int64_t forme) {
  static std::vector<std::vector<int32_t>> parForme[4];
  auto& entrees = parForme[forme];
  if (entrees.empty())
    for (uint32_t g = 0; g < NombreEntrees; ++g) entrees.push_back(Entree(forme, 42 + g));
  return entrees;
}

const char* NomForme(int64_t forme) {
  static const char* const Noms[] = {"aleatoire", "trie", "inverse", "dents de scie"};
  return Noms[forme];
}

// Two comparisons instead of a - b, which would overflow for keys of opposite sign such as
// INT32_MIN and 1.
int Comparer(int32_t a, int32_t b) { return (a > b) - (a < b); }

// The count is cumulative for the whole process, so only the difference between two readings means
// something.
long DefautsDePage() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

template <class FTrier>
void Mesurer(benchmark::State& etat, FTrier trier) {
  // Fetched before the loop, so that building the inputs is never timed.
  const auto& entrees = Entrees(etat.range(0));
  long defauts = 0;
  int n = 0;
  for (auto _ : etat) {
    etat.PauseTiming();
    std::vector<int32_t> v = entrees[n++ % NombreEntrees];
    // Read after the copy has written all its pages: the faults of filling v stay out of the
    // count, those of the sort's working storage stay in.
    const long avant = DefautsDePage();
    etat.ResumeTiming();
    trier(v);
    benchmark::DoNotOptimize(v.data());
    defauts += DefautsDePage() - avant;
  }
  etat.SetLabel(NomForme(etat.range(0)));
  etat.SetItemsProcessed(etat.iterations() * Taille);
  // kAvgIterations divides the total by the iterations: 300 faults over 3 iterations show as 100.
  etat.counters["defauts_page"] = benchmark::Counter(static_cast<double>(defauts), benchmark::Counter::kAvgIterations);
}

void BM_TimSort(benchmark::State& etat) {
  Mesurer(etat, [](std::vector<int32_t>& v) { TTimSort<int32_t>::Sort(v, [](int32_t a, int32_t b) { return Comparer(a, b); }); });
}
// Both bounds are included, giving the four forms that Entrees and NomForme have room for.
BENCHMARK(BM_TimSort)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_StdStableSort(benchmark::State& etat) {
  Mesurer(etat, [](std::vector<int32_t>& v) {
    // stable_sort wants a strict "less than": equal keys compare to 0, hence false, and keep their
    // order.
    std::stable_sort(v.begin(), v.end(), [](int32_t a, int32_t b) { return Comparer(a, b) < 0; });
  });
}
BENCHMARK(BM_StdStableSort)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The fixed seed gives both collation benchmarks the same names. 14 x 14 x 1000 combinations make
// 196,000 possible names, with many sharing a long prefix.
const std::vector<QString>& Noms() {
  static const std::vector<QString> noms = [] {
    static const char* const parties[] = {"Élodie", "Éric", "Amélie", "Jérôme", "Chloé", "Lefèvre", "Lefebvre",
                                          "Dupont", "Côté", "Œillet", "Müller", "Garçon", "d'Aubigné", "Étienne"};
    std::vector<QString> r;
    std::mt19937 alea(7);
    for (int i = 0; i < 100000; ++i)
      r.push_back(QString::fromUtf8(parties[alea() % std::size(parties)]) + u' ' +
                  QString::fromUtf8(parties[alea() % std::size(parties)]) + u' ' + QString::number(alea() % 1000));
    return r;
  }();
  return noms;
}

void BM_TimSortCollation(benchmark::State& etat) {
  for (auto _ : etat) {
    etat.PauseTiming();
    // QString shares its characters, so this copies handles only; the first call also builds the
    // list, while the clock is paused.
    std::vector<QString> v = Noms();
    etat.ResumeTiming();
    TTimSort<QString>::Sort(v, [](const QString& a, const QString& b) { return AnsiCompareStr(a, b); });
    benchmark::DoNotOptimize(v.data());
  }
  etat.SetItemsProcessed(etat.iterations() * static_cast<int64_t>(Noms().size()));
}
BENCHMARK(BM_TimSortCollation)->Unit(benchmark::kMillisecond);

void BM_StdStableSortCollation(benchmark::State& etat) {
  for (auto _ : etat) {
    etat.PauseTiming();
    std::vector<QString> v = Noms();
    etat.ResumeTiming();
    std::stable_sort(v.begin(), v.end(), [](const QString& a, const QString& b) { return AnsiCompareStr(a, b) < 0; });
    benchmark::DoNotOptimize(v.data());
  }
  etat.SetItemsProcessed(etat.iterations() * static_cast<int64_t>(Noms().size()));
}
BENCHMARK(BM_StdStableSortCollation)->Unit(benchmark::kMillisecond);

}  // namespace
