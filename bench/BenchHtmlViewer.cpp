// The HTML viewer showing the 1 MB document offscreen at 800 × 600, beside a QTextBrowser holding the same HTML
// in the same run: the first display (text given to the first paint of the visible part), a page step down the
// document (scroll and paint of the new visible part), and 2000 pointer moves over the shown document (counter
// "mises_en_page": layouts they caused, expected 0). Ratios to report: BM_PremierAffichageViewer over
// BM_PremierAffichageTextBrowser, BM_PageViewer over BM_PageTextBrowser.

#include "DocumentHtmlGrand.h"
#include "Dessin/QzHTMLViewer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBrowser>

namespace {

constexpr int Largeur = 800, Hauteur = 600, Deplacements = 2000;

void Application() {
  static int argc = 1;
  static char nom[] = "bench";
  static char* argv[] = {nom, nullptr};
  if (!QCoreApplication::instance()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
  }
}

void BM_PremierAffichageViewer(benchmark::State& AEtat) {
  Application();
  for (auto _ : AEtat) {
    TQzHTMLViewer viewer;
    viewer.resize(Largeur, Hauteur);
    viewer.show();
    viewer.SetHTMLString(Document());
    QImage image(Largeur, Hauteur, QImage::Format_RGB32);
    viewer.Zone()->render(&image);
  }
}
BENCHMARK(BM_PremierAffichageViewer)->Unit(benchmark::kMillisecond);

void BM_PremierAffichageTextBrowser(benchmark::State& AEtat) {
  Application();
  for (auto _ : AEtat) {
    QTextBrowser navigateur;
    navigateur.resize(Largeur, Hauteur);
    navigateur.show();
    navigateur.setHtml(Document());
    QImage image(Largeur, Hauteur, QImage::Format_RGB32);
    navigateur.viewport()->render(&image);
  }
}
BENCHMARK(BM_PremierAffichageTextBrowser)->Unit(benchmark::kMillisecond);

// One page step per iteration, from the top to the bottom and again.
template <class Avancer>
void Pages(benchmark::State& AEtat, QScrollBar* ABarre, Avancer AAvancer) {
  for (auto _ : AEtat) {
    if (ABarre->value() >= ABarre->maximum()) ABarre->setValue(0);
    ABarre->setValue(ABarre->value() + ABarre->pageStep());
    AAvancer();
  }
}

void BM_PageViewer(benchmark::State& AEtat) {
  Application();
  TQzHTMLViewer viewer;
  viewer.resize(Largeur, Hauteur);
  viewer.show();
  viewer.SetHTMLString(Document());
  QImage image(Largeur, Hauteur, QImage::Format_RGB32);
  viewer.Zone()->render(&image);
  Pages(AEtat, viewer.verticalScrollBar(), [&] { viewer.Zone()->render(&image); });
}
BENCHMARK(BM_PageViewer)->Unit(benchmark::kMillisecond);

void BM_PageTextBrowser(benchmark::State& AEtat) {
  Application();
  QTextBrowser navigateur;
  navigateur.resize(Largeur, Hauteur);
  navigateur.show();
  navigateur.setHtml(Document());
  QImage image(Largeur, Hauteur, QImage::Format_RGB32);
  Pages(AEtat, navigateur.verticalScrollBar(), [&] { navigateur.viewport()->render(&image); });
}
BENCHMARK(BM_PageTextBrowser)->Unit(benchmark::kMillisecond);

void BM_DeplacementsViewer(benchmark::State& AEtat) {
  Application();
  TQzHTMLViewer viewer;
  viewer.resize(Largeur, Hauteur);
  viewer.show();
  viewer.SetHTMLString(Document());
  const int32_t avant = viewer.NombreMisesEnPage();
  for (auto _ : AEtat)
    for (int i = 0; i < Deplacements; ++i) {
      const QPointF p((i * 37) % (Largeur - 20), (i * 13) % Hauteur);
      QMouseEvent evenement(QEvent::MouseMove, p, viewer.Zone()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                            Qt::NoModifier);
      QApplication::sendEvent(viewer.Zone(), &evenement);
    }
  AEtat.counters["mises_en_page"] = viewer.NombreMisesEnPage() - avant;
  AEtat.SetItemsProcessed(AEtat.iterations() * Deplacements);
}
BENCHMARK(BM_DeplacementsViewer)->Unit(benchmark::kMillisecond);

}  // namespace
