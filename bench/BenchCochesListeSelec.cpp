// The check states of a 100 000-row selection list whose content keeps the default CochesCompatibles: a
// shift-range over every row, a click on the title check box that checks every row, and 1 000 readings of the
// title check box's state. Each beside QItemSelectionModel::select of the same rows one by one, measured in the
// same iterations; "ratio" is our time over the peer's (target: at most 1; an upper bound when the peer, which
// grows with the square of the rows, was stopped before the last row, "lignes_pair" telling where) and "ms"
// our time per iteration (target: under 50).

#include "Dialogues/ListeSelec/CochesListeSelec.h"

#include <benchmark/benchmark.h>

#include <QItemSelectionModel>
#include <QStringListModel>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

namespace {

constexpr int32_t NbLignesCoches = 100000;

class TCadreBanc : public ICadreCochesListeSelec {
 public:
  TypeOptionsListeSelec GetOptions() override { return {TypeOptionListeSelec::cSelecAvecCheck}; }
  bool RechercheVisible() override { return false; }
  bool LigneMasqueeParRecherche(int32_t) override { return false; }
  std::vector<int32_t> GetLignesSelectionneesGrille() override { return {}; }
  void SelectionnerLignesGrille(std::span<const int32_t>) override {}
  bool AvecCellulesSelectionnees() override { return false; }
  void ViderCellulesSelectionnees() override {}
  void SurChangementSelection() override {}
  void MettreAJourBoutons() override {}
  void AfficherLibelleSelection(const QString& ATexte) override { Libelle = ATexte; }
  void RechargerLignes(bool) override {}
  void Repeindre() override {}
  int32_t HauteurLigneDefaut() override { return 17; }
  TListeSelec* GetListeSelec() override { return nullptr; }
  QString Libelle;
};

class TContenuBanc : public TContenuSelec {
 public:
  bool Valider(TCochesListeSelec*, std::span<const int32_t>, std::span<const int32_t>) override { return true; }
  bool RemplirLignes(TCochesListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& ANbLignes,
                     bool) override {
    ANbLignes = NbLignesCoches;
    return false;
  }
};

struct TListeBanc {
  TCadreBanc Cadre;
  TContenuBanc Contenu;
  TCochesListeSelec Coches{&Cadre};
  TListeBanc() {
    Coches.SetContenu(&Contenu);
    Coches.SetNbLignes(NbLignesCoches);
    Coches.PrendreEtatsInitiaux();
  }
};

using THorlogeCoches = std::chrono::steady_clock;
double SecondesDepuis(THorlogeCoches::time_point ADebut) {
  return std::chrono::duration<double>(THorlogeCoches::now() - ADebut).count();
}

// The peer: every row selected one by one in a selection model over a model of the same size. Each select
// merges into the whole selection, so the peer grows with the square of the rows (minutes for 100 000): it
// stops once it has taken ALimite, which is enough to show that it is slower, and counts the rows it reached.
double SelectionnerUneParUne(double ALimite, int32_t& ALignesAtteintes) {
  QStringListModel modele(QStringList(NbLignesCoches, QStringLiteral("ligne")));
  QItemSelectionModel selection(&modele);
  const auto debut = THorlogeCoches::now();
  int32_t i = 0;
  while (i < NbLignesCoches) {
    selection.select(modele.index(i, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (++i % 256 == 0 && SecondesDepuis(debut) > ALimite) break;
  }
  ALignesAtteintes = i;
  benchmark::DoNotOptimize(selection.selection().size());
  return SecondesDepuis(debut);
}

// AOperation runs on a list with nothing checked, once APreparation (not measured) ran, and answers whether it
// did what it must.
void MesurerCoches(benchmark::State& AEtat, const std::function<bool(TListeBanc&)>& AOperation,
                   const std::function<void(TListeBanc&)>& APreparation = {}) {
  double nous = 0, pair = 0;
  int32_t lignesPair = NbLignesCoches;
  for (auto _ : AEtat) {
    auto liste = std::make_unique<TListeBanc>();
    if (APreparation) APreparation(*liste);
    const auto debut = THorlogeCoches::now();
    const bool ok = AOperation(*liste);
    const double t = SecondesDepuis(debut);
    nous += t;
    AEtat.SetIterationTime(t);
    if (!ok) AEtat.SkipWithError("wrong result");
    int32_t atteintes = 0;
    pair += SelectionnerUneParUne(2 * t + 0.05, atteintes);
    lignesPair = std::min(lignesPair, atteintes);
  }
  const double iterations = static_cast<double>(AEtat.iterations());
  // When the peer stopped early, its whole time is longer still: the ratio is then an upper bound.
  AEtat.counters["ratio"] = pair > 0 ? nous / pair : 0;
  AEtat.counters["ms"] = iterations > 0 ? 1000 * nous / iterations : 0;
  AEtat.counters["lignes_pair"] = lignesPair;
}

void Coches_PlageShiftToutesLignes(benchmark::State& AEtat) {
  std::vector<int32_t> toutes(NbLignesCoches);
  std::iota(toutes.begin(), toutes.end(), 0);
  MesurerCoches(AEtat, [&](TListeBanc& AListe) {
    AListe.Coches.CocherPlage(TypeEtatCoche::cEtatCoche, toutes);
    return AListe.Coches.GetNbCoches() == NbLignesCoches;
  });
}
BENCHMARK(Coches_PlageShiftToutesLignes)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void Coches_ClicCaseTitre(benchmark::State& AEtat) {
  MesurerCoches(AEtat, [](TListeBanc& AListe) {
    AListe.Coches.CliquerCocheGenerale();
    return AListe.Coches.GetNbCoches() == NbLignesCoches;
  });
}
BENCHMARK(Coches_ClicCaseTitre)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void Coches_MilleEtatsCaseTitre(benchmark::State& AEtat) {
  MesurerCoches(
      AEtat,
      [](TListeBanc& AListe) {
        bool ok = true;
        for (int32_t n = 0; n < 1000; ++n)
          ok = AListe.Contenu.GetEtatCocheGeneral(&AListe.Coches) == TypeEtatCoche::cEtatMixte && ok;
        return ok;
      },
      [](TListeBanc& AListe) {
        for (int32_t i = 0; i < NbLignesCoches; i += 2)
          AListe.Coches.ChangerEtatCoche(i, TypeActionCoche::acCocher, false, false);
      });
}
BENCHMARK(Coches_MilleEtatsCaseTitre)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
