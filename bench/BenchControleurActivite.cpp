// The activity watch's cost on the event loop: one million synthetic input events (key presses and releases,
// mouse moves to a new place, mouse presses) sent to a widget, once with the watch's application filter running
// and once without, each side first in turn. The counter "ratio" is the time with the watch over the time without
// it, measured in the same program (the target is below 1.05); "allocations" is the number of heap allocations per
// event that the watch adds (the target is 0). No poll runs during a pass: as in a second of the user's input, the
// filter counts the first input and lets the rest pass until the poll.

#include "ApplicationGraphique.h"
#include "Console/ControleurActiviteUtilisateur.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

std::atomic<int64_t> GAllocationsBenchActivite{0};

}  // namespace

void* operator new(std::size_t taille) {
  GAllocationsBenchActivite.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(taille ? taille : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int NombreEvenements = 1000000;

class TControleurBench : public TControleurActiviteUtilisateur {
 public:
  TControleurBench() : TControleurActiviteUtilisateur(nullptr, 0) {}

 protected:
  void SurInactivite() override {}
};

// Events made once: sending them allocates nothing of their own.
struct TEvenementsBench {
  QKeyEvent Appui{QEvent::KeyPress, Qt::Key_A, Qt::NoModifier};
  QKeyEvent Relache{QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier};
  QMouseEvent Clic{QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier};
  std::array<std::unique_ptr<QMouseEvent>, 2> Mouvements{
      std::make_unique<QMouseEvent>(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton,
                                    Qt::NoModifier),
      std::make_unique<QMouseEvent>(QEvent::MouseMove, QPointF(11, 10), QPointF(11, 10), Qt::NoButton, Qt::NoButton,
                                    Qt::NoModifier)};
  QEvent* De(int i) {
    switch (i % 4) {
      case 0: return &Appui;
      case 1: return &Relache;
      case 2: return Mouvements[static_cast<size_t>(i / 4) % 2].get();
      default: return &Clic;
    }
  }
};

// Seconds and allocations of one million events sent to the widget.
std::pair<double, int64_t> Envoyer(QWidget& ACible, TEvenementsBench& AEvenements) {
  const int64_t avant = GAllocationsBenchActivite.load();
  const auto debut = std::chrono::steady_clock::now();
  for (int i = 0; i < NombreEvenements; ++i) QCoreApplication::sendEvent(&ACible, AEvenements.De(i));
  const double secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  return {secondes, GAllocationsBenchActivite.load() - avant};
}

void BM_EvenementsAvecEtSansSurveillance(benchmark::State& etat) {
  ApplicationGraphique<QApplication>();
  QWidget cible;
  TEvenementsBench evenements;
  double sans = 0, avec = 0;
  int64_t allocationsSans = 0, allocationsAvec = 0;
  // Each side first in turn, the one first that went second the iteration before: the second pass over the same
  // events finds the caches warmer.
  bool sansDabord = true;
  const auto passerSans = [&] {
    const auto [secondes, nombre] = Envoyer(cible, evenements);
    sans += secondes;
    allocationsSans += nombre;
  };
  const auto passerAvec = [&] {
    etat.PauseTiming();
    auto controleur = CreerInterface<TControleurBench>();
    controleur->Activer(nullptr);
    etat.ResumeTiming();
    const auto [secondes, nombre] = Envoyer(cible, evenements);
    avec += secondes;
    allocationsAvec += nombre;
    etat.PauseTiming();
    controleur->Desactiver();
    controleur = nullptr;
    etat.ResumeTiming();
  };
  for (auto _ : etat) {
    if (sansDabord) {
      passerSans();
      passerAvec();
    } else {
      passerAvec();
      passerSans();
    }
    sansDabord = !sansDabord;
  }
  etat.SetItemsProcessed(etat.iterations() * NombreEvenements * 2);
  etat.counters["ratio"] = avec / sans;
  etat.counters["allocations"] =
      static_cast<double>(allocationsAvec - allocationsSans) / static_cast<double>(etat.iterations() * NombreEvenements);
}

}  // namespace

BENCHMARK(BM_EvenementsAvecEtSansSurveillance)->Unit(benchmark::kMillisecond)->Iterations(6);

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QApplication)
