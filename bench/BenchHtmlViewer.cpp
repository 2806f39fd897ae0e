// The HTML viewer showing the 1 MB document offscreen at 800 × 600, beside a QTextBrowser holding the same HTML
// in the same run: the first display (text given to the first paint of the visible part), a page step down the
// document (scroll and paint of the new visible part), and 2000 pointer moves over the shown document (counter
// "mises_en_page": layouts they caused, expected 0). Ratios to report: BM_PremierAffichageViewer over
// BM_PremierAffichageTextBrowser, BM_PageViewer over BM_PageTextBrowser. Last, the marking of every match of a
// word (4,218 of "salle": the document prepared again, each match wrapped in a highlight span) beside
// QTextDocument::find in a loop over the same document.

#include "ApplicationGraphique.h"
#include "DocumentHtmlGrand.h"
#include "Dessin/QzHTMLViewer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <type_traits>

namespace {

constexpr int Largeur = 800, Hauteur = 600, Deplacements = 2000;

void Application() { ApplicationGraphique<QApplication>(); }

// The viewer (or the browser) shown with the document and painted once.
template <class T>
void Montrer(T& AControle, QImage& AImage) {
  AControle.resize(Largeur, Hauteur);
  AControle.show();
  if constexpr (std::is_same_v<T, TQzHTMLViewer>) {
    AControle.SetHTMLString(Document());
    AControle.Zone()->render(&AImage);
  } else {
    AControle.setHtml(Document());
    AControle.viewport()->render(&AImage);
  }
}

template <class T>
void PremierAffichage(benchmark::State& AEtat) {
  Application();
  QImage image(Largeur, Hauteur, QImage::Format_RGB32);
  for (auto _ : AEtat) {
    T controle;
    Montrer(controle, image);
  }
}
void BM_PremierAffichageViewer(benchmark::State& AEtat) { PremierAffichage<TQzHTMLViewer>(AEtat); }
BENCHMARK(BM_PremierAffichageViewer)->Unit(benchmark::kMillisecond);
void BM_PremierAffichageTextBrowser(benchmark::State& AEtat) { PremierAffichage<QTextBrowser>(AEtat); }
BENCHMARK(BM_PremierAffichageTextBrowser)->Unit(benchmark::kMillisecond);

// One page step per iteration, from the top to the bottom and again, each followed by the paint of the new part.
template <class T>
void Pages(benchmark::State& AEtat) {
  Application();
  QImage image(Largeur, Hauteur, QImage::Format_RGB32);
  T controle;
  Montrer(controle, image);
  QScrollBar* barre = controle.verticalScrollBar();
  for (auto _ : AEtat) {
    if (barre->value() >= barre->maximum()) barre->setValue(0);
    barre->setValue(barre->value() + barre->pageStep());
    if constexpr (std::is_same_v<T, TQzHTMLViewer>)
      controle.Zone()->render(&image);
    else
      controle.viewport()->render(&image);
  }
}
void BM_PageViewer(benchmark::State& AEtat) { Pages<TQzHTMLViewer>(AEtat); }
BENCHMARK(BM_PageViewer)->Unit(benchmark::kMillisecond);
void BM_PageTextBrowser(benchmark::State& AEtat) { Pages<QTextBrowser>(AEtat); }
BENCHMARK(BM_PageTextBrowser)->Unit(benchmark::kMillisecond);

void BM_DeplacementsViewer(benchmark::State& AEtat) {
  Application();
  QImage image(Largeur, Hauteur, QImage::Format_RGB32);
  TQzHTMLViewer viewer;
  Montrer(viewer, image);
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

const QString MotCherche = QStringLiteral("salle");

void BM_MarquageRecherche(benchmark::State& AEtat) {
  Application();
  THtmlDocument document;
  document.SetHTMLString(Document());
  size_t trouves = 0;
  for (auto _ : AEtat) trouves = document.SearchWords({MotCherche}, 0).size();
  AEtat.counters["occurrences"] = static_cast<double>(trouves);
}
BENCHMARK(BM_MarquageRecherche)->Unit(benchmark::kMillisecond);

void BM_MarquageRechercheTextDocument(benchmark::State& AEtat) {
  Application();
  QTextDocument document;
  document.setHtml(Document());
  int trouves = 0;
  for (auto _ : AEtat) {
    trouves = 0;
    for (QTextCursor c = document.find(MotCherche); !c.isNull(); c = document.find(MotCherche, c)) ++trouves;
  }
  AEtat.counters["occurrences"] = trouves;
}
BENCHMARK(BM_MarquageRechercheTextDocument)->Unit(benchmark::kMillisecond);

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QApplication)
