// The tree display table. Renumbering a 100 000-node tree (fan-out 4, every node expanded): the first top-level
// node moves one place down and back, so that every iteration renumbers the whole tree, rewrites the ranks of
// most nodes and rebuilds the display index; beside a plain iterative pre-order walk over the same parent and
// child vectors that writes the same ranks and levels. Checking one radio button among 10 000 siblings (two
// buttons checked in turn) beside a plain pass over a vector of the same check marks. Each reports the ratio of
// its time to its peer's ("ratio"), both measured in the same iterations; the target is 5 at most, with a stored
// node record under 150 bytes ("octets_noeud").

#include "Listes/QzTreeTabAffList.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using THorlogeArbre = std::chrono::steady_clock;
double SecondesArbre(THorlogeArbre::time_point ADebut) {
  return std::chrono::duration<double>(THorlogeArbre::now() - ADebut).count();
}

constexpr int32_t NbNoeudsArbre = 100000;
constexpr int32_t NbRacines = 4;

// The peer: pre-order ranks and levels from child vectors, with an explicit stack.
void RenumeroterPair(const std::vector<std::vector<int32_t>>& AFils, const std::vector<int32_t>& ARacines,
                     std::vector<int32_t>& ARangs, std::vector<int32_t>& ANiveaux) {
  std::vector<std::pair<const std::vector<int32_t>*, size_t>> pile{{&ARacines, 0}};
  int32_t rang = 0;
  while (!pile.empty()) {
    auto& [fils, indice] = pile.back();
    if (indice >= fils->size()) {
      pile.pop_back();
      continue;
    }
    const int32_t n = (*fils)[indice++];
    ARangs[static_cast<size_t>(n)] = ++rang;
    ANiveaux[static_cast<size_t>(n)] = static_cast<int32_t>(pile.size());
    if (!AFils[static_cast<size_t>(n)].empty()) pile.push_back({&AFils[static_cast<size_t>(n)], 0});
  }
}

void TreeTabAffList_Renumeroter(benchmark::State& etat) {
  TTableAffTreeList table;
  int32_t modifications = 0;
  table.SetSurModification([&] { ++modifications; });
  std::vector<uint32_t> numeros(NbNoeudsArbre);
  std::vector<int32_t> peres(NbNoeudsArbre, -1);
  table.DebutMiseAJour();
  for (int32_t i = 0; i < NbNoeudsArbre; ++i) {
    TypeTreeNode noeud = TypeTreeNode::DefaultTreeNode(QString::number(i), nullptr);
    noeud.EstDeploye = true;
    const int32_t pere = i < NbRacines ? -1 : (i - NbRacines) / 4;
    peres[static_cast<size_t>(i)] = pere;
    numeros[static_cast<size_t>(i)] =
        table.AjouterNoeudFils(pere < 0 ? 0 : numeros[static_cast<size_t>(pere)], cPositionDernierFils, noeud);
  }
  table.FinMiseAJour();
  std::vector<std::vector<int32_t>> fils(NbNoeudsArbre);
  std::vector<int32_t> racines;
  for (int32_t i = 0; i < NbNoeudsArbre; ++i)
    (peres[static_cast<size_t>(i)] < 0 ? racines : fils[static_cast<size_t>(peres[static_cast<size_t>(i)])]).push_back(i);
  std::vector<int32_t> rangs(NbNoeudsArbre);
  std::vector<int32_t> niveaux(NbNoeudsArbre);
  double nous = 0;
  double pair = 0;
  int32_t tour = 0;
  for (auto _ : etat) {
    auto debut = THorlogeArbre::now();
    if (!table.DeplacerNoeud(numeros[0], tour++ % 2 == 0 ? 1 : -1)) etat.SkipWithError("the node did not move");
    const double t = SecondesArbre(debut);
    nous += t;
    etat.SetIterationTime(t);

    std::swap(racines[0], racines[1]);
    debut = THorlogeArbre::now();
    RenumeroterPair(fils, racines, rangs, niveaux);
    pair += SecondesArbre(debut);
    benchmark::DoNotOptimize(rangs.data());
    if (table.NombreLignesAffichees() != NbNoeudsArbre) etat.SkipWithError("rows missing");
  }
  etat.counters["ratio"] = pair > 0 ? nous / pair : 0;
  // The room of each stored node's record (the table's own header and the rare fields apart).
  etat.counters["octets_noeud"] = static_cast<double>(sizeof(TypeTreeNode));
  etat.SetItemsProcessed(etat.iterations() * NbNoeudsArbre);
}
BENCHMARK(TreeTabAffList_Renumeroter)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

constexpr int32_t NbRadios = 10000;

void TreeTabAffList_CocherRadio(benchmark::State& etat) {
  TTableAffTreeList table;
  table.SetSurModification([] {});
  table.DebutMiseAJour();
  const uint32_t pere = table.AjouterNoeudFils(0, cPositionDernierFils, TypeTreeNode::DefaultTreeNode(u"p"_s, nullptr));
  std::vector<uint32_t> radios(NbRadios);
  for (int32_t i = 0; i < NbRadios; ++i) {
    TypeTreeNode noeud = TypeTreeNode::DefaultTreeNode(QString::number(i), nullptr);
    noeud.CheckType = TypeNodeCheck::ncRadio;
    radios[static_cast<size_t>(i)] = table.AjouterNoeudFils(pere, cPositionDernierFils, noeud);
  }
  table.FinMiseAJour();
  std::vector<uint8_t> coches(NbRadios, 0);
  coches[0] = 1;
  double nous = 0;
  double pair = 0;
  int32_t tour = 0;
  for (auto _ : etat) {
    const size_t cible = tour++ % 2 == 0 ? NbRadios / 2 : NbRadios - 1;
    auto debut = THorlogeArbre::now();
    table.CocherNoeud(radios[cible], true, TypeCheckContext::ccUserAction);
    const double t = SecondesArbre(debut);
    nous += t;
    etat.SetIterationTime(t);

    debut = THorlogeArbre::now();
    coches[cible] = 1;
    for (size_t i = 0; i < coches.size(); ++i)
      if (i != cible && coches[i]) coches[i] = 0;
    pair += SecondesArbre(debut);
    benchmark::DoNotOptimize(coches.data());
  }
  etat.counters["ratio"] = pair > 0 ? nous / pair : 0;
}
BENCHMARK(TreeTabAffList_CocherRadio)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(200);

}  // namespace
