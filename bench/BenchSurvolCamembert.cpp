// Hovering a pie of 200 slices with their labels (each label is moved pixel by pixel off the ones before it)
// beside the same pie without labels, over the same moves in the same iterations: the pointer crosses 40 slices,
// each move widening its slice and painting the pie again as the screen does. "ratio" is the labelled pie's time over
// the other's (target: at most 4, so that hovering does not stall).

#include "ApplicationGraphique.h"
#include "Dessin/QzPieGraph.h"

#include <QApplication>
#include <QMouseEvent>
#include <chrono>
#include <memory>

namespace {

constexpr int32_t NbTranches = 200;
constexpr int32_t NbSurvols = 40;

std::unique_ptr<TQzPieGraph> CamembertSurvol(bool AAvecLibelles) {
  auto pie = std::make_unique<TQzPieGraph>();
  pie->resize(700, 500);
  for (int32_t i = 0; i < NbTranches; ++i)
    pie->Values()->AjouterValeur(QStringLiteral("Groupe %1").arg(i + 1), 1 + (i * 37) % 23, 0x66CCFF + i * 97);
  if (!AAvecLibelles) {
    pie->SetDrawLabels(false);
    pie->SetDrawValues(false);
    pie->SetDrawLines(false);
  }
  pie->show();
  pie->grab();
  return pie;
}

// The pointer over slices spread round the pie, the pie repainted after each move.
void Survoler(TQzPieGraph& APie) {
  for (int32_t k = 0; k < NbSurvols; ++k) {
    TGraphValue* valeur = APie.Values()->Items(k * NbTranches / NbSurvols);
    const QPoint p = APie.PointOnCircle(valeur->ValPieInfo.ValMedianAngle, 0.9);
    QMouseEvent mouvement(QEvent::MouseMove, p, APie.mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&APie, &mouvement);
    APie.grab();
  }
}

void SurvolCamembert(benchmark::State& AEtat) {
  auto avec = CamembertSurvol(true);
  auto sans = CamembertSurvol(false);
  double nous = 0, pair = 0;
  for (auto _ : AEtat) {
    const auto t0 = std::chrono::steady_clock::now();
    Survoler(*avec);
    const auto t1 = std::chrono::steady_clock::now();
    Survoler(*sans);
    const auto t2 = std::chrono::steady_clock::now();
    const double a = std::chrono::duration<double>(t1 - t0).count(), b = std::chrono::duration<double>(t2 - t1).count();
    nous += a;
    pair += b;
    AEtat.SetIterationTime(a);
  }
  AEtat.counters["ratio"] = pair > 0 ? nous / pair : 0;
  AEtat.counters["ms_survol"] = nous * 1000 / static_cast<double>(AEtat.iterations() * NbSurvols);
}
BENCHMARK(SurvolCamembert)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QApplication)
