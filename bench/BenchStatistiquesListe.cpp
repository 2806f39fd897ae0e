// The statistics of 100 000 selected number cells: SetCells (the statistics table, the five statistics, the
// classes and the groups) beside a plain loop over the same doubles that finds the minimum, the maximum and the
// sum and counts the values of each class in a hash map, measured in the same iterations. The cells are handed
// over as the list hands a selection over: with what the statistics read of each cell (ValeurCellule), which the
// list writes as it makes each cell, as the loop's doubles are made with the cells here. "ratio" is our time over
// the loop's (target: at most 4); "ratio_cellules_seules" the time of SetCells given the cells alone (it reads
// the values out of the cell records first) over the loop's. The statistics object is warmed by two selections
// before the timing (see below).

#include "Listes/StatistiquesListe.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <chrono>
#include <cmath>
#include <unordered_map>

namespace {

constexpr int NbCellulesStats = 100000;

void Statistiques_SetCells(benchmark::State& AEtat) {
  QRandomGenerator alea(42);
  QList<TypeInfosCell> cellules;
  std::vector<double> valeurs;
  std::vector<TValeurCellule> valeursCellules;
  cellules.reserve(NbCellulesStats);
  valeurs.reserve(NbCellulesStats);
  valeursCellules.reserve(NbCellulesStats);
  for (int i = 0; i < NbCellulesStats; ++i) {
    const double v = std::round(alea.generateDouble() * 100000) / 100;
    TypeInfosCell cellule;
    cellule.CreateNombre(v, 2, TypeAffichageZero::azDefaut, false);
    cellule.FCellPos = QPoint(1 + i % 3, 1 + i);
    cellules.append(cellule);
    valeursCellules.push_back(ValeurCellule(cellule));
    valeurs.push_back(v);
  }
  TGenStatsObjectSansListe objet;
  // The first two selections pay once the pages of the buffers the object keeps for the next ones (the rows and
  // their sorted copy turn over three buffers): out of the timing, as the loop's hash map is warm after its first
  // pass too.
  for (int i = 0; i < 2; ++i) {
    objet.SetCellsValeurs(-1, &cellules, valeursCellules);
    objet.SetCells(-1, &cellules);
  }
  double nous = 0, pair = 0, seules = 0;
  for (auto _ : AEtat) {
    const auto t0 = std::chrono::steady_clock::now();
    objet.SetCellsValeurs(-1, &cellules, valeursCellules);
    benchmark::DoNotOptimize(objet.GetGroupedValues()->size());
    const auto t1 = std::chrono::steady_clock::now();
    double mini = valeurs[0], maxi = valeurs[0], somme = 0;
    for (double v : valeurs) {
      mini = std::min(mini, v);
      maxi = std::max(maxi, v);
      somme += v;
    }
    const double largeur = (maxi - mini) / 10;
    std::unordered_map<int64_t, int32_t> classes;
    for (double v : valeurs) ++classes[static_cast<int64_t>(std::floor(v / largeur))];
    benchmark::DoNotOptimize(somme);
    benchmark::DoNotOptimize(classes.size());
    const auto t2 = std::chrono::steady_clock::now();
    objet.SetCells(-1, &cellules);
    benchmark::DoNotOptimize(objet.GetGroupedValues()->size());
    const auto t3 = std::chrono::steady_clock::now();
    const double a = std::chrono::duration<double>(t1 - t0).count(), b = std::chrono::duration<double>(t2 - t1).count();
    nous += a;
    pair += b;
    seules += std::chrono::duration<double>(t3 - t2).count();
    AEtat.SetIterationTime(a);
  }
  AEtat.counters["ratio"] = pair > 0 ? nous / pair : 0;
  AEtat.counters["ratio_cellules_seules"] = pair > 0 ? seules / pair : 0;
  AEtat.counters["ms"] = nous * 1000 / static_cast<double>(AEtat.iterations());
  AEtat.counters["groupes"] = static_cast<double>(objet.GetGroupedValues()->size());
}
BENCHMARK(Statistiques_SetCells)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

}  // namespace
