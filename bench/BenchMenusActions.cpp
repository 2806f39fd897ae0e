// The idle pass over a menu bar of 60 actions (5 menus of 12, merged as a banner merges its menus) with nothing
// changed, beside calling the 60 update functions directly. The counters of the pass: "ratio", its time over the
// direct calls' time, both taken in turn in the same rounds (AlternanceMesures.h) so that the machine's drift
// touches both (1.5 at most); "allocations", the memory allocations per pass (none); "changements", the items'
// change notifications per pass, each of which would redraw a menu (none).

#include "AlternanceMesures.h"
#include "ApplicationGraphique.h"
#include "EssaiBancs.h"
#include "Console/Menus/MenusActions.h"

#include <QMenuBar>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<int64_t> AllocationsBench{0};
}  // namespace

// Every allocation of the program, the toolkit's included, goes through malloc.
extern "C" void* __libc_malloc(std::size_t taille);
extern "C" void* malloc(std::size_t taille) {
  AllocationsBench.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(taille);
}

namespace {

constexpr int NombreMenus = 5;
constexpr int ActionsParMenu = 12;

struct TBarreMenusBench {
  TBarreMenusModele Barre;
  TMenusFusionnes Menus{&Barre, QIcon()};
  QList<TActionMenu*> Actions;
  int64_t Changements = 0;

  TBarreMenusBench() {
    QList<TypeInfosMenus> infos;
    for (int menu = 0; menu < NombreMenus; ++menu) {
      QList<TActionMenu*> actions;
      for (int i = 0; i < ActionsParMenu; ++i) {
        auto* action = new TActionMenu(&Barre, QStringLiteral("Action %1.%2").arg(menu).arg(i));
        action->OnExecute = [](TActionMenu*) {};
        action->OnUpdate = [](TActionMenu* a) {
          a->setEnabled(true);
          a->setVisible(true);
        };
        actions << action;
      }
      Actions << actions;
      infos << ConstruireInfosMenus({QStringLiteral("Menu %1").arg(menu)}, {false}, {menu}, actions, {});
    }
    Menus.FusionnerMenus(0, infos);
    for (QAction* haut : Barre.actions()) {
      QObject::connect(haut, &QAction::changed, [this] { ++Changements; });
      for (QAction* item : haut->menu()->actions())
        QObject::connect(item, &QAction::changed, [this] { ++Changements; });
    }
  }
  void AppelsDirects() {
    for (TActionMenu* action : Actions) action->OnUpdate(action);
  }
};

void BM_PassageAuRepos(benchmark::State& etat) {
  ApplicationGraphique<QApplication>();
  TBarreMenusBench barre;
  // Rounds of the pass and of the direct calls in turn, the one first that went second the round before.
  const int64_t tours = TailleBanc(2000, 1);
  TAlternanceMesures mesures;
  for (int64_t manche = 0; manche < TailleBanc(70, 1); ++manche)
    mesures.Mesurer([&] { for (int64_t i = 0; i < tours; ++i) MettreAJourActionsMenu(&barre.Barre); },
                    [&] { for (int64_t i = 0; i < tours; ++i) barre.AppelsDirects(); });
  const int64_t allocationsAvant = AllocationsBench.load();
  const int64_t changementsAvant = barre.Changements;
  for (auto _ : etat) MettreAJourActionsMenu(&barre.Barre);
  const auto passages = static_cast<double>(etat.iterations());
  etat.counters["ratio"] = mesures.Rapport();
  etat.counters["allocations"] = static_cast<double>(AllocationsBench.load() - allocationsAvant) / passages;
  etat.counters["changements"] = static_cast<double>(barre.Changements - changementsAvant) / passages;
}

void BM_AppelsDirects(benchmark::State& etat) {
  ApplicationGraphique<QApplication>();
  TBarreMenusBench barre;
  for (auto _ : etat) barre.AppelsDirects();
}

}  // namespace

BENCHMARK(BM_PassageAuRepos);
BENCHMARK(BM_AppelsDirects);

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QApplication)
