// One million notifications to ten subscribers through the diffuser of an interface invoker, beside a plain loop
// over ten std::function in the same run on the same values; "rapport" is the first time over the second (the
// target is 4 at most).

#include "Serialisation/Services/InvocateurMultiple.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

ORQ_INTERFACE_INVOCABLE(IBenchAbonne, IInterface, "{9E4B2C71-0D58-4A3F-B6E9-57C1A8D2F304}",
                        (void, Noter, (int32_t, Valeur)))

class TBenchAbonne : public TObjetInterfacable, public IBenchAbonne {
  ORQ_INTERFACES(TBenchAbonne, TObjetInterfacable, IBenchAbonne)

 public:
  TBenchAbonne() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void Noter(int32_t valeur) override { Somme += valeur; }
  int64_t Somme = 0;
};

constexpr int NombreAbonnes = 10;
constexpr int32_t NombreNotifications = 1000000;

void BM_RapportDiffuseurFonctions(benchmark::State& etat) {
  std::vector<IPtr<TBenchAbonne>> abonnes;
  std::vector<std::function<void(int32_t)>> fonctions;
  const auto invocateur = CreerInvocateurMultiple<IBenchAbonne>(geiAbandonner);
  for (int i = 0; i < NombreAbonnes; ++i) {
    abonnes.push_back(CreerInterface<TBenchAbonne>());
    invocateur->AjouterAbonne(abonnes.back().get());
    TBenchAbonne* abonne = abonnes.back().get();
    fonctions.emplace_back([abonne](int32_t v) { abonne->Noter(v); });
  }
  const IPtr<IBenchAbonne> diffuseur = invocateur->Diffuseur<IBenchAbonne>();
  std::chrono::steady_clock::duration invoque{}, boucle{};
  for (auto _ : etat) {
    auto debut = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < NombreNotifications; ++i) diffuseur->Noter(i);
    auto milieu = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < NombreNotifications; ++i)
      for (const auto& f : fonctions) f(i);
    invoque += milieu - debut;
    boucle += std::chrono::steady_clock::now() - milieu;
  }
  benchmark::DoNotOptimize(abonnes.front()->Somme);
  etat.counters["rapport"] = static_cast<double>(invoque.count()) / static_cast<double>(std::max<int64_t>(boucle.count(), 1));
}
BENCHMARK(BM_RapportDiffuseurFonctions)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
