// The idle pass over a menu bar of 60 actions (5 menus of 12, merged as a banner merges its menus) with nothing
// changed, beside calling the 60 update functions directly. The counters of the pass: "ratio", its time over the
// direct calls' time measured in the same program (2 at most); "allocations", the memory allocations per pass
// (none); "changements", the items' change notifications per pass, each of which would redraw a menu (none).

#include "ApplicationGraphique.h"
#include "Console/Menus/MenusActions.h"

#include <QMenuBar>
#include <benchmark/benchmark.h>

#include <atomic>
#include <algorithm>
#include <chrono>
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

// The best of several rounds: the machine is shared.
double SecondesParTour(const std::function<void()>& ATour) {
  constexpr int Tours = 20000;
  double meilleur = 1e9;
  for (int manche = 0; manche < 7; ++manche) {
    const auto debut = std::chrono::steady_clock::now();
    for (int i = 0; i < Tours; ++i) ATour();
    meilleur =
        std::min(meilleur, std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count() / Tours);
  }
  return meilleur;
}

void BM_PassageAuRepos(benchmark::State& etat) {
  ApplicationGraphique<QApplication>();
  TBarreMenusBench barre;
  const double reference = SecondesParTour([&barre] { barre.AppelsDirects(); });
  const double passage = SecondesParTour([&barre] { MettreAJourActionsMenu(&barre.Barre); });
  const int64_t allocationsAvant = AllocationsBench.load();
  const int64_t changementsAvant = barre.Changements;
  for (auto _ : etat) MettreAJourActionsMenu(&barre.Barre);
  const auto tours = static_cast<double>(etat.iterations());
  etat.counters["ratio"] = passage / reference;
  etat.counters["allocations"] = static_cast<double>(AllocationsBench.load() - allocationsAvant) / tours;
  etat.counters["changements"] = static_cast<double>(barre.Changements - changementsAvant) / tours;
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
