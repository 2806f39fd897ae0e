// One step of each animation of the indeterminate gauge at 168 × 168 into a picture, beside the busy-mode frame
// of a QProgressBar drawn by its style at the same size (target: under 1 ms and at most 3 times the bar); and
// the rebuild of a 1920 × 1080 double-buffered control with an empty drawing, beside QImage::fill of that size
// (target: at most 1.5 times the fill). Each benchmark times its peer in the same run and reports the ratio
// (counter "ratio_pair").

#include "ApplicationGraphique.h"
#include "CommunProduits/Affichage/Progression/AnimationGauge.h"
#include "CommunProduits/Affichage/Fiches/QzDoubleBufferedCtrl.h"
#include "Dessin/JeuxCouleurs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <chrono>

namespace {

constexpr int Cote = 168, LargeurEcran = 1920, HauteurEcran = 1080, IterationsPair = 300;

void Application() { ApplicationGraphique<QApplication>(); }

// The mean time of one call, in nanoseconds.
template <class F>
double DureeMoyenneNs(F&& AAppel, int AIterations) {
  AAppel();  // warm
  const auto debut = std::chrono::steady_clock::now();
  for (int i = 0; i < AIterations; ++i) AAppel();
  const auto fin = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(fin - debut).count() / AIterations;
}

// The busy frame of the bar (no range) drawn by its style into the picture.
void DessinerBarreOccupee(QProgressBar& ABarre, QImage& AImage) {
  QStyleOptionProgressBar option;
  option.initFrom(&ABarre);
  option.rect = QRect(0, 0, Cote, Cote);
  option.minimum = 0;
  option.maximum = 0;
  option.progress = 0;
  QPainter peintre(&AImage);
  ABarre.style()->drawControl(QStyle::CE_ProgressBar, &option, &peintre, &ABarre);
}

// The bar lives until the benchmarks end and goes before the application: its busy animation belongs to Qt.
QProgressBar& BarreOccupee() {
  static QProgressBar* barre = [] {
    auto* nouvelle = new QProgressBar;
    ApresBancsGraphiques([nouvelle] { delete nouvelle; });
    return nouvelle;
  }();
  barre->setRange(0, 0);
  barre->resize(Cote, Cote);
  return *barre;
}

double DureeBarreOccupeeNs() {
  static double duree = [] {
    QImage image(Cote, Cote, QImage::Format_RGB32);
    return DureeMoyenneNs([&] { DessinerBarreOccupee(BarreOccupee(), image); }, IterationsPair);
  }();
  return duree;
}

void BM_EtapeAnimation(benchmark::State& AEtat) {
  Application();
  TEtatAnimationGauge e;
  e.Type = static_cast<TProgressionAnimation>(AEtat.range(0));
  e.JeuCouleur = JeuCouleursNeutre();
  e.CouleurFond = CouleurFondPanneau();
  e.Captions = TProgressCaptions{TProgressCaption::pcPerCent};
  e.Valeur = 40;
  QImage image(Cote, Cote, QImage::Format_RGB32);
  PreparerImagesAnimation(e, image.size());
  const double pair = DureeBarreOccupeeNs();
  const auto debut = std::chrono::steady_clock::now();
  for (auto _ : AEtat) {
    AvancerTickAnimation(e);
    DessinerEtapeAnimation(image, e, 0);
    benchmark::DoNotOptimize(image.constBits());
  }
  const double nous =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - debut).count() / AEtat.iterations();
  AEtat.counters["ratio_pair"] = nous / pair;
  AEtat.counters["pair_us"] = pair / 1000.0;
}
BENCHMARK(BM_EtapeAnimation)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

void BM_BarreOccupee(benchmark::State& AEtat) {
  Application();
  QImage image(Cote, Cote, QImage::Format_RGB32);
  for (auto _ : AEtat) DessinerBarreOccupee(BarreOccupee(), image);
}
BENCHMARK(BM_BarreOccupee)->Unit(benchmark::kMicrosecond);

class ControleVide : public TQzDoubleBufferedCtrl {
 public:
  using TQzDoubleBufferedCtrl::RedessinerBuffer;

 protected:
  void Dessiner(int32_t, int32_t) override {}
};

void BM_ReconstructionControleVide(benchmark::State& AEtat) {
  Application();
  ControleVide controle;
  controle.resize(LargeurEcran, HauteurEcran);
  controle.RedessinerBuffer(LargeurEcran, HauteurEcran);
  QImage reference(LargeurEcran, HauteurEcran, QImage::Format_RGB32);
  const double pair = DureeMoyenneNs([&] { reference.fill(Qt::gray); }, IterationsPair);
  const auto debut = std::chrono::steady_clock::now();
  for (auto _ : AEtat) {
    controle.RedessinerBuffer(LargeurEcran, HauteurEcran);
    benchmark::DoNotOptimize(controle.Buffer().constBits());
  }
  const double nous =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - debut).count() / AEtat.iterations();
  AEtat.counters["ratio_pair"] = nous / pair;
  AEtat.counters["pair_us"] = pair / 1000.0;
}
BENCHMARK(BM_ReconstructionControleVide)->Unit(benchmark::kMicrosecond);

void BM_RemplissageImage(benchmark::State& AEtat) {
  QImage image(LargeurEcran, HauteurEcran, QImage::Format_RGB32);
  for (auto _ : AEtat) {
    image.fill(Qt::gray);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_RemplissageImage)->Unit(benchmark::kMicrosecond);

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QApplication)
