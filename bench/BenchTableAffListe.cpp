// Display tables. A title click: a million rows sorted on two columns through the interfacer's SetColonnesTri
// (ranks rewritten, display index rebuilt, the grid told), beside std::stable_sort of a vector of the same rows
// with the same two-key comparer; the two keys swap at each iteration so that every sort changes the order.
// Collapsing the root of a 100 000-row tree (every other row hidden, the display index following), beside a
// plain depth-first walk of the same parent vector that writes the same visibility. Each reports the ratio of
// its time to its peer's ("ratio"), both measured in the same iterations.

#include "Listes/TableAffListe.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct TypeLigneBanc {
  int32_t Groupe = 0;
  int32_t Valeur = 0;
  uint32_t Pere = 0;
  bool Deployable = true;
  bool Deploye = false;
  uint32_t Rang = 0;
  bool Visible = false;
};
ORQ_RECORD(TypeLigneBanc, ORQ_CHAMP(Groupe), ORQ_CHAMP(Valeur), ORQ_CHAMP(Pere), ORQ_CHAMP(Deployable), ORQ_CHAMP(Deploye), ORQ_CHAMP(Rang),
           ORQ_CHAMP(Visible))

int32_t ComparerCle(const TypeLigneBanc& A, const TypeLigneBanc& B, int32_t ACol) {
  const int32_t a = ACol == 0 ? A.Groupe : A.Valeur;
  const int32_t b = ACol == 0 ? B.Groupe : B.Valeur;
  return a < b ? -1 : (a > b ? 1 : 0);
}

class TTableBanc : public TXiTableAffListe<TypeLigneBanc> {
 public:
  explicit TTableBanc(bool AArbre) {
    if (AArbre)
      DefinirChampsStructure(u"Pere"_s, {}, u"Deployable"_s, u"Deploye"_s, u"Rang"_s, u"Visible"_s);
    else
      DefinirChampsStructure({}, {}, {}, {}, u"Rang"_s, {});
    Interfaceur()->SetSurModification([this](const std::vector<uint32_t>& n, uint8_t) { Notifies += n.size(); });
  }
  bool ComparerColonneType(const TypeLigneBanc& A, const TypeLigneBanc& B, int32_t ACol, int32_t& AResultat) override {
    if (ACol != 0 && ACol != 1) return false;
    AResultat = ComparerCle(A, B, ACol);
    return true;
  }
  size_t Notifies = 0;
};

using THorloge = std::chrono::steady_clock;
double Secondes(THorloge::time_point ADebut) { return std::chrono::duration<double>(THorloge::now() - ADebut).count(); }

constexpr int32_t NbLignesTri = 1000000;

void TableAff_TriDeuxColonnes(benchmark::State& etat) {
  std::vector<TypeLigneBanc> lignes(NbLignesTri);
  for (int32_t i = 0; i < NbLignesTri; ++i) {
    const uint32_t h = static_cast<uint32_t>(i) * 2654435761u;
    lignes[static_cast<size_t>(i)] = TypeLigneBanc{static_cast<int32_t>(h % 1000), static_cast<int32_t>(h >> 8)};
  }
  TTableBanc table(false);
  table.DebutTransaction();
  for (const TypeLigneBanc& l : lignes) table.Ajouter(l);
  table.ValiderTransaction();
  IPtr<IInterfaceurListe> interfaceur = table.Interfaceur();
  double nous = 0;
  double pair = 0;
  int32_t tour = 0;
  for (auto _ : etat) {
    const TypeColonnesTri colonnes = tour++ % 2 == 0 ? TypeColonnesTri{0, 1} : TypeColonnesTri{1, 0};
    auto debut = THorloge::now();
    interfaceur->SetColonnesTri(colonnes);
    const double t = Secondes(debut);
    nous += t;
    etat.SetIterationTime(t);

    std::vector<TypeLigneBanc> copie = lignes;
    debut = THorloge::now();
    std::stable_sort(copie.begin(), copie.end(), [&](const TypeLigneBanc& a, const TypeLigneBanc& b) {
      int32_t r = ComparerCle(a, b, colonnes[0]);
      if (r == 0) r = ComparerCle(a, b, colonnes[1]);
      return r < 0;
    });
    pair += Secondes(debut);
    benchmark::DoNotOptimize(copie.data());
    if (table.NumeroArticleLigne(1) == 0) etat.SkipWithError("display index empty");
  }
  etat.counters["ratio"] = pair > 0 ? nous / pair : 0;
  etat.counters["notifies"] = benchmark::Counter(static_cast<double>(table.Notifies), benchmark::Counter::kAvgIterations);
  etat.SetItemsProcessed(etat.iterations() * NbLignesTri);
}
BENCHMARK(TableAff_TriDeuxColonnes)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

constexpr int32_t NbNoeuds = 100000;

void TableAff_ReplierRacine(benchmark::State& etat) {
  // A tree of fan-out 4 below one root, every row expanded.
  std::vector<uint32_t> peres(NbNoeuds, 0);
  TTableBanc table(true);
  table.DebutTransaction();
  std::vector<uint32_t> numeros(NbNoeuds);
  for (int32_t i = 0; i < NbNoeuds; ++i) {
    peres[static_cast<size_t>(i)] = i == 0 ? 0 : numeros[static_cast<size_t>((i - 1) / 4)];
    numeros[static_cast<size_t>(i)] = table.Ajouter(TypeLigneBanc{0, i, peres[static_cast<size_t>(i)], true, true});
  }
  table.ValiderTransaction();
  table.RecalculerVisibilite();
  table.RecalculerTri();
  // The peer's tree: children by index, from the same parent vector.
  std::vector<std::vector<int32_t>> fils(NbNoeuds);
  for (int32_t i = 1; i < NbNoeuds; ++i) fils[static_cast<size_t>((i - 1) / 4)].push_back(i);
  std::vector<uint8_t> deploye(NbNoeuds, 1);
  std::vector<uint8_t> visible(NbNoeuds, 1);
  IPtr<IInterfaceurListe> interfaceur = table.Interfaceur();
  const uint32_t racine = numeros[0];
  double nous = 0;
  double pair = 0;
  for (auto _ : etat) {
    TypeEtatDeploiement e = 0;
    std::vector<uint32_t> lignes;
    auto debut = THorloge::now();
    interfaceur->DeployerNumero(racine, false, e, lignes);
    const double t = Secondes(debut);
    nous += t;
    etat.SetIterationTime(t);
    if (table.NombreLignesAffichees() != 1) etat.SkipWithError("collapse not shown");

    deploye[0] = 0;
    debut = THorloge::now();
    std::vector<int32_t> pile{0};
    while (!pile.empty()) {
      const int32_t n = pile.back();
      pile.pop_back();
      const bool montre = visible[static_cast<size_t>(n)] && deploye[static_cast<size_t>(n)];
      for (int32_t f : fils[static_cast<size_t>(n)]) {
        visible[static_cast<size_t>(f)] = montre ? 1 : 0;
        pile.push_back(f);
      }
    }
    pair += Secondes(debut);
    benchmark::DoNotOptimize(visible.data());

    interfaceur->DeployerNumero(racine, true, e, lignes);
    deploye[0] = 1;
    std::fill(visible.begin(), visible.end(), 1);
  }
  etat.counters["ratio"] = pair > 0 ? nous / pair : 0;
  etat.SetItemsProcessed(etat.iterations() * NbNoeuds);
}
BENCHMARK(TableAff_ReplierRacine)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

