// Union and difference of two sets of a million row numbers, beside std::set_union and std::set_difference on
// sorted vectors; and building a set from increasing numbers, which appends without searching.

#include "Objets/TypeEnsemble.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

namespace {

constexpr int32_t Taille = 1000000;

// Two increasing sequences that overlap about half the time.
std::vector<uint32_t> Suite(uint32_t graine) {
  // A fixed seed gives the same sequence at each call, so the set and vector benchmarks work on
  // identical numbers.
  std::mt19937 alea(graine);
  std::vector<uint32_t> v(Taille);
  uint32_t valeur = 0;
  // Each step adds 1 to 3, so the values are strictly increasing without duplicates, as the std
  // algorithms' sorted input requires: draws of 0, 2, 1 give 1, 4, 6. The last value is at most
  // 3,000,000, far from overflow.
  for (uint32_t& x : v) x = valeur += 1 + alea() % 3;
  return v;
}

TypeEnsemble<uint32_t> Ensemble(const std::vector<uint32_t>& v) {
  TypeEnsemble<uint32_t> e;
  for (uint32_t x : v) e.Ajouter(x);
  return e;
}

void BM_EnsembleUnion(benchmark::State& etat) {
  // Both sets are built before the loop, so their construction is not timed.
  const auto a = Ensemble(Suite(1)), b = Ensemble(Suite(2));
  for (auto _ : etat) benchmark::DoNotOptimize(TypeEnsemble<uint32_t>::Union(a, b).Count());
  // Items are the elements of both inputs, whatever the size of the result.
  etat.SetItemsProcessed(etat.iterations() * 2 * Taille);
}
BENCHMARK(BM_EnsembleUnion)->Unit(benchmark::kMillisecond);

void BM_StdSetUnion(benchmark::State& etat) {
  const auto a = Suite(1), b = Suite(2);
  for (auto _ : etat) {
    // std::set_union writes through the iterator without growing the vector, so there must be room
    // for two disjoint inputs. Allocating and zeroing it is part of the timed work.
    std::vector<uint32_t> r(a.size() + b.size());
    benchmark::DoNotOptimize(std::set_union(a.begin(), a.end(), b.begin(), b.end(), r.begin()));
  }
  etat.SetItemsProcessed(etat.iterations() * 2 * Taille);
}
BENCHMARK(BM_StdSetUnion)->Unit(benchmark::kMillisecond);

void BM_EnsembleDifference(benchmark::State& etat) {
  const auto a = Ensemble(Suite(1)), b = Ensemble(Suite(2));
  for (auto _ : etat) {
    TypeEnsemble<uint32_t> d;
    d.AssignerDifference(a, b);
    benchmark::DoNotOptimize(d.Count());
  }
  etat.SetItemsProcessed(etat.iterations() * 2 * Taille);
}
BENCHMARK(BM_EnsembleDifference)->Unit(benchmark::kMillisecond);

void BM_StdSetDifference(benchmark::State& etat) {
  const auto a = Suite(1), b = Suite(2);
  for (auto _ : etat) {
    // A difference never holds more than its first input, so a.size() is enough.
    std::vector<uint32_t> r(a.size());
    benchmark::DoNotOptimize(std::set_difference(a.begin(), a.end(), b.begin(), b.end(), r.begin()));
  }
  etat.SetItemsProcessed(etat.iterations() * 2 * Taille);
}
BENCHMARK(BM_StdSetDifference)->Unit(benchmark::kMillisecond);

// A small set taken away from a large one: the galloping search skips the gaps.
void BM_EnsembleDifferencePetite(benchmark::State& etat) {
  const auto a = Ensemble(Suite(1));
  std::vector<uint32_t> quelques(1000);
  // The highest index is 999 * 997 = 996,003, below the million distinct values added to the set.
  for (size_t i = 0; i < quelques.size(); ++i) quelques[i] = a.GetItem(static_cast<int32_t>(i * 997));
  const auto b = Ensemble(quelques);
  for (auto _ : etat) {
    TypeEnsemble<uint32_t> d;
    d.AssignerDifference(b, a);
    benchmark::DoNotOptimize(d.Count());
  }
}
BENCHMARK(BM_EnsembleDifferencePetite)->Unit(benchmark::kMicrosecond);

void BM_EnsembleAjoutCroissant(benchmark::State& etat) {
  const auto v = Suite(1);
  // The numbers are ready beforehand; each iteration times filling a new set and destroying it.
  for (auto _ : etat) benchmark::DoNotOptimize(Ensemble(v).Count());
  etat.SetItemsProcessed(etat.iterations() * Taille);
}
BENCHMARK(BM_EnsembleAjoutCroissant)->Unit(benchmark::kMillisecond);

}  // namespace
