// The B-tree set of the article tables (degree 32, as their indexes use it) beside absl::btree_set and the
// order-statistics tree of libstdc++ (__gnu_pbds), on a million random values: insertion, removal, N-th value and
// rank. absl::btree_set has no order statistics, so it takes part in insertion and removal only. The counter
// "octets/valeur" gives the memory of each structure per value held (nodes for the B-tree set, allocations
// counted by a counting allocator for the two others).

#include "Objets/BTreeSet.h"
#include "EssaiBancs.h"

#include <absl/container/btree_set.h>
#include <benchmark/benchmark.h>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <chrono>
#include <random>
#include <vector>

namespace {

const int32_t Taille = static_cast<int32_t>(TailleBanc(1000000, 1000));

const std::vector<uint32_t>& Valeurs() {
  static const std::vector<uint32_t> v = [] {
    std::mt19937 alea(42);
    std::vector<uint32_t> r(Taille);
    for (uint32_t& x : r) x = alea();
    return r;
  }();
  return v;
}

// Counts the bytes the structures allocate.
inline size_t g_OctetsAlloues = 0;
template <class T>
struct TAllocateurCompte {
  using value_type = T;
  using pointer = T*;
  using const_pointer = const T*;
  using reference = T&;
  using const_reference = const T&;
  using size_type = size_t;
  using difference_type = ptrdiff_t;
  template <class U>
  struct rebind {
    using other = TAllocateurCompte<U>;
  };
  TAllocateurCompte() = default;
  template <class U>
  TAllocateurCompte(const TAllocateurCompte<U>&) {}
  T* allocate(size_t n) {
    g_OctetsAlloues += n * sizeof(T);
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, size_t n) {
    g_OctetsAlloues -= n * sizeof(T);
    std::allocator<T>().deallocate(p, n);
  }
  template <class U>
  bool operator==(const TAllocateurCompte<U>&) const { return true; }
  template <class U>
  bool operator!=(const TAllocateurCompte<U>&) const { return false; }
  size_type max_size() const { return size_t(-1) / sizeof(T); }
  template <class U, class... A>
  void construct(U* p, A&&... a) { ::new (static_cast<void*>(p)) U(std::forward<A>(a)...); }
  template <class U>
  void destroy(U* p) { p->~U(); }
};

using ArbreAbsl = absl::btree_set<uint32_t, std::less<uint32_t>, TAllocateurCompte<uint32_t>>;
using ArbreRangs = __gnu_pbds::tree<uint32_t, __gnu_pbds::null_type, std::less<uint32_t>, __gnu_pbds::rb_tree_tag,
                                    __gnu_pbds::tree_order_statistics_node_update, TAllocateurCompte<char>>;

double OctetsBTreeSet(const BTreeSet& s) {
  const TreeParams& p = s.Params();
  // Leaves and inner nodes are counted apart through their element sizes.
  int64_t feuilles = 0, interieurs = 0;
  std::vector<const Node*> pile{s.Root()};
  while (!pile.empty()) {
    const Node* n = pile.back();
    pile.pop_back();
    if (n->isLeaf()) {
      ++feuilles;
      continue;
    }
    ++interieurs;
    for (int32_t i = 0; i <= n->keysCount; ++i) pile.push_back(n->children[i]);
  }
  return static_cast<double>(feuilles * p.leafSize + interieurs * p.innerSize) / std::max(1, s.Count());
}

void BM_Insertion_BTreeSet(benchmark::State& etat) {
  for (auto _ : etat) {
    BTreeSet s(32);
    for (uint32_t v : Valeurs()) s.Add(v);
    benchmark::DoNotOptimize(s.Count());
  }
  // The node walk that counts the bytes stays out of the timed loop.
  BTreeSet s(32);
  for (uint32_t v : Valeurs()) s.Add(v);
  etat.counters["octets/valeur"] = OctetsBTreeSet(s);
  etat.SetItemsProcessed(etat.iterations() * Taille);
}

void BM_Insertion_AbslBtreeSet(benchmark::State& etat) {
  for (auto _ : etat) {
    g_OctetsAlloues = 0;
    ArbreAbsl s;
    for (uint32_t v : Valeurs()) s.insert(v);
    benchmark::DoNotOptimize(s.size());
    etat.counters["octets/valeur"] = static_cast<double>(g_OctetsAlloues) / static_cast<double>(s.size());
  }
  etat.SetItemsProcessed(etat.iterations() * Taille);
}

void BM_Insertion_PbdsArbreRangs(benchmark::State& etat) {
  for (auto _ : etat) {
    g_OctetsAlloues = 0;
    ArbreRangs s;
    for (uint32_t v : Valeurs()) s.insert(v);
    benchmark::DoNotOptimize(s.size());
    etat.counters["octets/valeur"] = static_cast<double>(g_OctetsAlloues) / static_cast<double>(s.size());
  }
  etat.SetItemsProcessed(etat.iterations() * Taille);
}

void BM_Retrait_BTreeSet(benchmark::State& etat) {
  for (auto _ : etat) {
    etat.PauseTiming();
    auto s = CreerUnique<BTreeSet>(32);
    for (uint32_t v : Valeurs()) s->Add(v);
    etat.ResumeTiming();
    for (uint32_t v : Valeurs()) s->Remove(v);
    benchmark::DoNotOptimize(s->Count());
    etat.PauseTiming();
    s.reset();
    etat.ResumeTiming();
  }
  etat.SetItemsProcessed(etat.iterations() * Taille);
}

void BM_Retrait_AbslBtreeSet(benchmark::State& etat) {
  for (auto _ : etat) {
    etat.PauseTiming();
    ArbreAbsl s(Valeurs().begin(), Valeurs().end());
    etat.ResumeTiming();
    for (uint32_t v : Valeurs()) s.erase(v);
    benchmark::DoNotOptimize(s.size());
  }
  etat.SetItemsProcessed(etat.iterations() * Taille);
}

void BM_Retrait_PbdsArbreRangs(benchmark::State& etat) {
  for (auto _ : etat) {
    etat.PauseTiming();
    auto s = std::make_unique<ArbreRangs>();
    for (uint32_t v : Valeurs()) s->insert(v);
    etat.ResumeTiming();
    for (uint32_t v : Valeurs()) s->erase(v);
    benchmark::DoNotOptimize(s->size());
    etat.PauseTiming();
    s.reset();
    etat.ResumeTiming();
  }
  etat.SetItemsProcessed(etat.iterations() * Taille);
}

// Insertion and removal of the B-tree set and of absl::btree_set taken in turn in the same iterations (which one
// starts changes each time), so that the machine's drift touches both sides: "rapport" is our time over absl's.
// The sets are filled before a removal out of the timing.
// Runs both measures, the one first that went second last time, so that the machine's drift touches both sides.
template <typename FNous, typename FPair>
void MesurerEnAlternance(bool& ANousDabord, FNous&& AMesurerNous, FPair&& AMesurerPair) {
  if (ANousDabord) {
    AMesurerNous();
    AMesurerPair();
  } else {
    AMesurerPair();
    AMesurerNous();
  }
  ANousDabord = !ANousDabord;
}

void BM_RapportInsertion_BTreeSetSurAbsl(benchmark::State& etat) {
  using Horloge = std::chrono::steady_clock;
  double nous = 0, absl = 0;
  bool nousDabord = true;
  for (auto _ : etat) {
    const auto mesurerNous = [&] {
      const auto t0 = Horloge::now();
      {
        BTreeSet s(32);
        for (uint32_t v : Valeurs()) s.Add(v);
        benchmark::DoNotOptimize(s.Count());
      }
      nous += std::chrono::duration<double>(Horloge::now() - t0).count();
    };
    const auto mesurerAbsl = [&] {
      const auto t0 = Horloge::now();
      {
        ArbreAbsl s;
        for (uint32_t v : Valeurs()) s.insert(v);
        benchmark::DoNotOptimize(s.size());
      }
      absl += std::chrono::duration<double>(Horloge::now() - t0).count();
    };
    MesurerEnAlternance(nousDabord, mesurerNous, mesurerAbsl);
  }
  etat.counters["rapport"] = absl > 0 ? nous / absl : 0;
}

void BM_RapportRetrait_BTreeSetSurAbsl(benchmark::State& etat) {
  using Horloge = std::chrono::steady_clock;
  double nous = 0, absl = 0;
  bool nousDabord = true;
  for (auto _ : etat) {
    const auto mesurerNous = [&] {
      auto s = CreerUnique<BTreeSet>(32);
      for (uint32_t v : Valeurs()) s->Add(v);
      const auto t0 = Horloge::now();
      for (uint32_t v : Valeurs()) s->Remove(v);
      benchmark::DoNotOptimize(s->Count());
      nous += std::chrono::duration<double>(Horloge::now() - t0).count();
    };
    const auto mesurerAbsl = [&] {
      ArbreAbsl s(Valeurs().begin(), Valeurs().end());
      const auto t0 = Horloge::now();
      for (uint32_t v : Valeurs()) s.erase(v);
      benchmark::DoNotOptimize(s.size());
      absl += std::chrono::duration<double>(Horloge::now() - t0).count();
    };
    MesurerEnAlternance(nousDabord, mesurerNous, mesurerAbsl);
  }
  etat.counters["rapport"] = absl > 0 ? nous / absl : 0;
}

// N-th value then rank of a million random positions.
void BM_NiemeEtRang_BTreeSet(benchmark::State& etat) {
  BTreeSet s(32);
  for (uint32_t v : Valeurs()) s.Add(v);
  const int32_t n = s.Count();
  std::mt19937 alea(1);
  for (auto _ : etat) {
    int64_t somme = 0;
    for (int32_t i = 0; i < Taille; ++i) {
      const int32_t rang = static_cast<int32_t>(alea() % static_cast<uint32_t>(n)) + 1;
      const uint32_t v = s.FindNThElement(rang);
      somme += s.FindNodeRef(v).GetOrder(n);
    }
    benchmark::DoNotOptimize(somme);
  }
  etat.SetItemsProcessed(etat.iterations() * Taille);
}

void BM_NiemeEtRang_PbdsArbreRangs(benchmark::State& etat) {
  ArbreRangs s;
  for (uint32_t v : Valeurs()) s.insert(v);
  const uint32_t n = static_cast<uint32_t>(s.size());
  std::mt19937 alea(1);
  for (auto _ : etat) {
    int64_t somme = 0;
    for (int32_t i = 0; i < Taille; ++i) {
      const uint32_t v = *s.find_by_order(alea() % n);
      somme += static_cast<int64_t>(s.order_of_key(v)) + 1;
    }
    benchmark::DoNotOptimize(somme);
  }
  etat.SetItemsProcessed(etat.iterations() * Taille);
}

}  // namespace

BENCHMARK(BM_Insertion_BTreeSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Insertion_AbslBtreeSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Insertion_PbdsArbreRangs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Retrait_BTreeSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Retrait_AbslBtreeSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Retrait_PbdsArbreRangs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NiemeEtRang_BTreeSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NiemeEtRang_PbdsArbreRangs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapportInsertion_BTreeSetSurAbsl)->Unit(benchmark::kMillisecond)->Iterations(TailleBanc(8, 1));
BENCHMARK(BM_RapportRetrait_BTreeSetSurAbsl)->Unit(benchmark::kMillisecond)->Iterations(TailleBanc(8, 1));
