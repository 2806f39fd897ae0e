// TimSort of the article tables beside std::stable_sort, on 1M keys shaped as random, sorted, reversed and
// sawtooth inputs (each iteration sorts a fresh copy, for both).

#include "Objets/TimSort.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int32_t Taille = 1000000;

std::vector<int32_t> Entree(int64_t forme) {
  std::vector<int32_t> v(Taille);
  std::mt19937 alea(42);
  for (int32_t i = 0; i < Taille; ++i) {
    switch (forme) {
      case 0: v[i] = static_cast<int32_t>(alea()); break;
      case 1: v[i] = i; break;
      case 2: v[i] = Taille - i; break;
      default: v[i] = i % 1000; break;
    }
  }
  return v;
}

const char* NomForme(int64_t forme) {
  static const char* const Noms[] = {"aleatoire", "trie", "inverse", "dents de scie"};
  return Noms[forme];
}

void BM_TimSort(benchmark::State& etat) {
  const std::vector<int32_t> source = Entree(etat.range(0));
  for (auto _ : etat) {
    std::vector<int32_t> v = source;
    TTimSort<int32_t>::Sort(v, [](int32_t a, int32_t b) { return (a > b) - (a < b); });
    benchmark::DoNotOptimize(v.data());
  }
  etat.SetLabel(NomForme(etat.range(0)));
  etat.SetItemsProcessed(etat.iterations() * Taille);
}
BENCHMARK(BM_TimSort)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_StdStableSort(benchmark::State& etat) {
  const std::vector<int32_t> source = Entree(etat.range(0));
  for (auto _ : etat) {
    std::vector<int32_t> v = source;
    std::stable_sort(v.begin(), v.end());
    benchmark::DoNotOptimize(v.data());
  }
  etat.SetLabel(NomForme(etat.range(0)));
  etat.SetItemsProcessed(etat.iterations() * Taille);
}
BENCHMARK(BM_StdStableSort)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
