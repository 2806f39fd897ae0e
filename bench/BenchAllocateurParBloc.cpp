// Ten million allocate/free pairs of 48-byte elements: the block allocator beside glibc malloc and
// std::pmr::unsynchronized_pool_resource. Each round keeps a window of 1000 live elements, so that the recycling
// paths are what is measured, not only the first carving of blocks.

#include "Objets/AllocateurParBloc.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <memory_resource>

namespace {

constexpr int32_t NbPaires = 10000000;
constexpr int32_t Fenetre = 1000;
constexpr size_t TailleElement = 48;

template <class Allouer, class Liberer>
void Boucle(Allouer&& allouer, Liberer&& liberer) {
  std::array<void*, Fenetre> vivants{};
  for (int32_t i = 0; i < NbPaires; ++i) {
    void*& slot = vivants[static_cast<size_t>(i) % Fenetre];
    if (slot) liberer(slot);
    slot = allouer();
    static_cast<char*>(slot)[0] = static_cast<char>(i);
  }
  for (void* p : vivants)
    if (p) liberer(p);
}

void BM_AllocateurParBloc(benchmark::State& etat) {
  for (auto _ : etat) {
    TAllocateurParBloc a(TailleElement, 64);
    Boucle([&] { return a.Allouer(); }, [&](void* p) { a.Liberer(p); });
    benchmark::DoNotOptimize(a.Count());
  }
  etat.SetItemsProcessed(etat.iterations() * NbPaires);
}

void BM_Malloc(benchmark::State& etat) {
  for (auto _ : etat) {
    Boucle([] { return std::malloc(TailleElement); }, [](void* p) { std::free(p); });
  }
  etat.SetItemsProcessed(etat.iterations() * NbPaires);
}

void BM_PmrUnsynchronizedPool(benchmark::State& etat) {
  for (auto _ : etat) {
    std::pmr::unsynchronized_pool_resource pool;
    Boucle([&] { return pool.allocate(TailleElement, 8); }, [&](void* p) { pool.deallocate(p, TailleElement, 8); });
  }
  etat.SetItemsProcessed(etat.iterations() * NbPaires);
}

}  // namespace

BENCHMARK(BM_AllocateurParBloc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Malloc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PmrUnsynchronizedPool)->Unit(benchmark::kMillisecond);
