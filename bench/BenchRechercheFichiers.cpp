// The base search's folder walk over a generated tree of 100,000 entries (folders and files, one in fifty matching
// the banner's filter), beside std::filesystem::recursive_directory_iterator with the same filter and the same
// size and date read for each match. The run "Rapport" times both in turn and reports their ratio (counter
// "rapport", the target: at most 1.2). The tree is made once, in a temporary folder that goes when the program ends.

#include "Console/Bases/FicheRechercheFichiers.h"
#include "EssaiBancs.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

// A thousand in the quick run.
const int NombreEntrees = static_cast<int>(TailleBanc(100000, 1000));
const QString FiltreBandeau = QStringLiteral("*.orq;*.archs;*.sauvs;*.arch.zip;*.sauv.zip;*.sauv;*.bak");

// 100 folders of 10 sub-folders of 100 entries each, empty files.
struct TArbre {
  QTemporaryDir Dossier;
  int64_t Attendus = 0;
  TArbre() {
    int entrees = 0;
    for (int a = 0; a < 100 && entrees < NombreEntrees; ++a)
      for (int b = 0; b < 10 && entrees < NombreEntrees; ++b) {
        const std::string dossier =
            (Dossier.path() + QStringLiteral("/d%1/s%2").arg(a).arg(b)).toStdString();
        std::filesystem::create_directories(dossier);
        entrees += 2;
        for (int f = 0; f < 98 && entrees < NombreEntrees; ++f, ++entrees) {
          const bool base = f % 50 == 0;
          Attendus += base;
          std::ofstream(dossier + "/fichier" + std::to_string(f) + (base ? ".orq" : ".txt"));
        }
      }
  }
};

// Destroyed at the program's end, its folder with it (a tree left behind at every run filled the temporary folder).
TArbre& Arbre() {
  static TArbre arbre;
  return arbre;
}

int64_t ParcoursConsole() {
  TParcoursRechercheFichiers parcours(QFile::encodeName(Arbre().Dossier.path()), FiltreBandeau);
  parcours.Parcourir();
  const int64_t trouves = static_cast<int64_t>(parcours.PrendreLignes().size());
  if (trouves != Arbre().Attendus) std::abort();
  return trouves;
}

int64_t ParcoursBibliotheque() {
  int64_t trouves = 0;
  namespace fs = std::filesystem;
  for (auto it = fs::recursive_directory_iterator(Arbre().Dossier.path().toStdString());
       it != fs::recursive_directory_iterator(); ++it) {
    if (!it->is_regular_file()) continue;
    const std::string nom = it->path().filename().string();
    if (!EstFichierRecherche(QString::fromStdString(nom), FiltreBandeau)) continue;
    benchmark::DoNotOptimize(it->file_size());
    benchmark::DoNotOptimize(it->last_write_time());
    ++trouves;
  }
  if (trouves != Arbre().Attendus) std::abort();
  return trouves;
}

void BM_ParcoursConsole(benchmark::State& state) {
  Arbre();
  for (auto _ : state) benchmark::DoNotOptimize(ParcoursConsole());
  state.SetItemsProcessed(state.iterations() * NombreEntrees);
}
BENCHMARK(BM_ParcoursConsole)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParcoursBibliotheque(benchmark::State& state) {
  Arbre();
  for (auto _ : state) benchmark::DoNotOptimize(ParcoursBibliotheque());
  state.SetItemsProcessed(state.iterations() * NombreEntrees);
}
BENCHMARK(BM_ParcoursBibliotheque)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both in turn, so that they share the machine's state (the tree in the page cache); the ratio of their sums.
void BM_Rapport(benchmark::State& state) {
  using THorloge = std::chrono::steady_clock;
  double console = 0, bibliotheque = 0;
  // The tree is made before the clock runs: its 100,000 files would count against the walk that meets it first.
  Arbre();
  for (auto _ : state) {
    const auto t0 = THorloge::now();
    ParcoursConsole();
    const auto t1 = THorloge::now();
    ParcoursBibliotheque();
    const auto t2 = THorloge::now();
    console += std::chrono::duration<double>(t1 - t0).count();
    bibliotheque += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["rapport"] = bibliotheque > 0 ? console / bibliotheque : 0;
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace


