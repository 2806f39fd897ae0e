// The grid's selection on a list of 1,000,000 rows: selecting every row, selecting a whole column in cell mode,
// and replacing the rows by an unsorted array, each beside a std::vector filled with the same numbers and sorted
// (the floor). Target: each within 3 × its floor.

#include "ApplicationGraphique.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TypeInfoColonne.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace {

// The selected numbers run from 1 to this value, in the grid as in the floors.
constexpr int32_t NombreLignesSelection = 1000000;

// The grid is built on the address of Proprietaire, which is declared first and so outlives it.
struct TGrilleBenchSelection {
  TProprietaireTalmeoListe Proprietaire;
  std::unique_ptr<TTalmeoListe> Grille;
  std::vector<std::unique_ptr<TAbstractInfoColonneBase>> Colonnes;

  explicit TGrilleBenchSelection(bool ACellules) {
    ApplicationGraphique<QApplication>();
    Grille = std::make_unique<TTalmeoListe>(&Proprietaire);
    Grille->SetDefaultRowHeight(20);
    Grille->SetColCount(4);
    // One row more than the numbers selected, since row 0 is not among them.
    Grille->SetRowCount(NombreLignesSelection + 1);
    for (int32_t i = 0; i < 4; ++i) {
      Colonnes.push_back(CreerUnique<TAbstractInfoColonneBase>());
      // The grid gets a plain pointer; Colonnes keeps the ownership.
      Grille->FColonnesAffichees.push_back(Colonnes.back().get());
    }
    if (ACellules) {
      // The options are read, completed and set back as a whole, so the other ones keep their
      // values.
      TListOptions options = Grille->Options();
      options.Inclure(TListOption::goCellSelect);
      Grille->SetOptions(options);
    }
  }
};

// The fixed seed gives the same shuffled order at each call: the grid and its floor receive the
// same permutation of 1 to 1,000,000.
std::vector<int32_t> NumerosMelanges() {
  std::vector<int32_t> numeros(NombreLignesSelection);
  std::iota(numeros.begin(), numeros.end(), 1);
  std::shuffle(numeros.begin(), numeros.end(), std::mt19937(42));
  return numeros;
}

// The grid is made once, outside the timed loop, and nothing clears the selection between passes:
// from the second one on, the call meets the result of the one before.
void ToutSelectionner(benchmark::State& AEtat) {
  TGrilleBenchSelection grille(false);
  for (auto _ : AEtat) {
    grille.Grille->ToutSelectionner();
    benchmark::DoNotOptimize(grille.Grille->FLignesSelectionnees.data());
  }
}
BENCHMARK(ToutSelectionner)->Unit(benchmark::kMillisecond);

// Each pass pays for the allocation, the filling and a sort of numbers that are already in order.
void PlancherToutSelectionner(benchmark::State& AEtat) {
  for (auto _ : AEtat) {
    std::vector<int32_t> lignes;
    lignes.reserve(NombreLignesSelection);
    for (int32_t n = 1; n <= NombreLignesSelection; ++n) lignes.push_back(n);
    std::sort(lignes.begin(), lignes.end());
    benchmark::DoNotOptimize(lignes.data());
  }
}
BENCHMARK(PlancherToutSelectionner)->Unit(benchmark::kMillisecond);

void SelectionnerColonne(benchmark::State& AEtat) {
  TGrilleBenchSelection grille(true);
  for (auto _ : AEtat) {
    // Column 2 is one of the four made by the constructor, numbered 0 to 3.
    grille.Grille->SelectionnerColonneSeule(2);
    benchmark::DoNotOptimize(grille.Grille->FCellulesSelectionnees.Nombre());
  }
}
BENCHMARK(SelectionnerColonne)->Unit(benchmark::kMillisecond);

void PlancherSelectionnerColonne(benchmark::State& AEtat) {
  for (auto _ : AEtat) {
    std::vector<TListCoord> cellules;
    cellules.reserve(NombreLignesSelection);
    for (int32_t r = 1; r <= NombreLignesSelection; ++r) cellules.push_back({2, r});
    // Column first, then row. X is 2 in each cell here, so Y decides, and the cells are already in
    // order.
    std::sort(cellules.begin(), cellules.end(),
              [](const TListCoord& A, const TListCoord& B) { return A.X != B.X ? A.X < B.X : A.Y < B.Y; });
    benchmark::DoNotOptimize(cellules.data());
  }
}
BENCHMARK(PlancherSelectionnerColonne)->Unit(benchmark::kMillisecond);

void SetLignesSelectionnees(benchmark::State& AEtat) {
  TGrilleBenchSelection grille(false);
  // Const, so each pass hands over the same unsorted numbers.
  const std::vector<int32_t> numeros = NumerosMelanges();
  for (auto _ : AEtat) {
    grille.Grille->SetLignesSelectionnees(numeros);
    benchmark::DoNotOptimize(grille.Grille->FLignesSelectionnees.data());
  }
}
BENCHMARK(SetLignesSelectionnees)->Unit(benchmark::kMillisecond);

// The numbers are copied anew at each pass and the copy is sorted; sorting numeros itself would
// leave the later passes an ordered input and too low a floor.
void PlancherSetLignesSelectionnees(benchmark::State& AEtat) {
  const std::vector<int32_t> numeros = NumerosMelanges();
  for (auto _ : AEtat) {
    std::vector<int32_t> lignes;
    lignes.reserve(numeros.size());
    for (const int32_t n : numeros) lignes.push_back(n);
    std::sort(lignes.begin(), lignes.end());
    benchmark::DoNotOptimize(lignes.data());
  }
}
BENCHMARK(PlancherSetLignesSelectionnees)->Unit(benchmark::kMillisecond);

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QApplication)
