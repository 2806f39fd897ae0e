// One thumb move of a list's vertical bar over 10^3 to 10^6 rows (every tenth row hidden): the step reads the
// running sums of the row heights, beside the walk over the rows that finds the same row (the peer). Target: the
// step's time does not grow with the row count and stays far below the walk (counter "ratio_pair").

#include "Listes/DefilementListe.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

namespace {

int32_t HauteurBanc(int32_t AIndex) { return AIndex == 0 ? 30 : (AIndex % 10 == 0 ? 0 : 22); }

// The row holding APosition, found by summing the rows one by one.
int32_t LigneParParcours(int32_t ANombre, int32_t APosition) {
  int64_t somme = 0;
  for (int32_t i = 1; i < ANombre; ++i) {
    const int32_t h = HauteurBanc(i);
    if (h > 0) somme += h + 1;
    if (somme > APosition) return i;
  }
  return ANombre - 1;
}

void BM_CurseurAscenseur(benchmark::State& AEtat) {
  const auto nombre = static_cast<int32_t>(AEtat.range(0));
  TSommesTailles sommes;
  sommes.Construire(nombre, 1, HauteurBanc);
  TAxeDefilement axe;
  axe.Sommes = &sommes;
  axe.Fixes = 1;
  axe.Premier = 1;
  axe.Etendue = 600;
  axe.Maximum = TailleTotaleAxe(sommes, 1);
  axe.Page = 569;
  std::mt19937 hasard(7);
  std::uniform_int_distribution<int32_t> positions(0, axe.Maximum - axe.Page);
  const auto pas = [&] {
    int32_t position = positions(hasard);
    benchmark::DoNotOptimize(GererDefilementAxe(TScrollCode::scTrack, position, axe));
  };
  for (auto _ : AEtat) pas();
  // Both timed in the same run over the same kind of positions.
  constexpr int Iterations = 50;
  const auto mesurer = [](auto&& AAppel) {
    const auto debut = std::chrono::steady_clock::now();
    for (int i = 0; i < Iterations; ++i) AAppel();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - debut).count() / Iterations;
  };
  const double nous = mesurer(pas);
  const double pair = mesurer([&] { benchmark::DoNotOptimize(LigneParParcours(nombre, positions(hasard))); });
  AEtat.counters["ratio_pair"] = nous / pair;
}
BENCHMARK(BM_CurseurAscenseur)->Arg(1000)->Arg(100000)->Arg(1000000);

}  // namespace
