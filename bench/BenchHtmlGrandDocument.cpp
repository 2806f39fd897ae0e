// A rich document of about 1 MB (headings, paragraphs of styled words, bordered tables, lists) parsed, laid out
// whole at 800 pixels and painted in its first 800 × 600 band, beside QTextDocument (setHtml, layout at the same
// width, drawContents of the same band) in the same run; then the pointer moving over the laid-out document: 2000
// hit tests spread over its whole height, beside the hit tests of QTextDocument's layout. The ratios to report are
// BM_GrandDocumentOrq over BM_GrandDocumentQTextDocument, and BM_SurvolOrq over BM_SurvolQTextDocument.

#include "ApplicationGraphique.h"
#include "DocumentHtmlGrand.h"
#include "Dessin/Canevas.h"
#include "Dessin/HtmlDocument.h"
#include "EssaiBancs.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <vector>

namespace {

constexpr int Largeur = 800, HauteurEcran = 600;
const int Survols = static_cast<int>(TailleBanc(2000, 20));

// Points over the whole height of the document, as a pointer that moves down and across it.
std::vector<QPoint> PointsSurvol(int AHauteur) {
  std::vector<QPoint> points;
  points.reserve(Survols);
  for (int i = 0; i < Survols; ++i)
    points.emplace_back((i * 37) % Largeur, static_cast<int>(static_cast<int64_t>(AHauteur) * i / Survols));
  return points;
}

// Laid out whole (the measure), then painted in the first screen band only.
TRect MettreEnPage(THtmlDocument& ADoc, QImage& AImage) {
  TCanvasPeintre canevas(AImage);
  TypeDrawErrors erreurs;
  const TRect tout{0, 0, Largeur, 1 << 28};
  const TRect mesure = ADoc.Draw(&canevas, tout, {TypeDrawOption::doCalcSize}, erreurs);
  ADoc.SetVisibleBand(TRect{0, 0, Largeur, HauteurEcran});
  ADoc.Draw(&canevas, tout, {}, erreurs);
  return mesure;
}

void BM_GrandDocumentOrq(benchmark::State& AEtat) {
  ApplicationGraphique();
  QImage image(Largeur, HauteurEcran, QImage::Format_RGB32);
  for (auto _ : AEtat) {
    THtmlDocument doc;
    doc.SetHTMLString(Document());
    benchmark::DoNotOptimize(MettreEnPage(doc, image));
  }
}
BENCHMARK(BM_GrandDocumentOrq)->Unit(benchmark::kMillisecond);

void BM_GrandDocumentQTextDocument(benchmark::State& AEtat) {
  ApplicationGraphique();
  QImage image(Largeur, HauteurEcran, QImage::Format_RGB32);
  for (auto _ : AEtat) {
    QTextDocument doc;
    doc.setHtml(Document());
    doc.setTextWidth(Largeur);
    benchmark::DoNotOptimize(doc.size());
    QPainter peintre(&image);
    doc.drawContents(&peintre, QRectF(0, 0, Largeur, HauteurEcran));
  }
}
BENCHMARK(BM_GrandDocumentQTextDocument)->Unit(benchmark::kMillisecond);

void BM_SurvolOrq(benchmark::State& AEtat) {
  ApplicationGraphique();
  QImage image(Largeur, HauteurEcran, QImage::Format_RGB32);
  THtmlDocument doc;
  doc.SetHTMLString(Document());
  const std::vector<QPoint> points = PointsSurvol(MettreEnPage(doc, image).Height());
  for (auto _ : AEtat)
    for (const QPoint& p : points) {
      THtmlContent* noeud = nullptr;
      benchmark::DoNotOptimize(doc.HitTest(p.x(), p.y(), noeud));
      benchmark::DoNotOptimize(noeud);
    }
  AEtat.SetItemsProcessed(AEtat.iterations() * Survols);
}
BENCHMARK(BM_SurvolOrq)->Unit(benchmark::kMillisecond);

void BM_SurvolQTextDocument(benchmark::State& AEtat) {
  ApplicationGraphique();
  QTextDocument doc;
  doc.setHtml(Document());
  doc.setTextWidth(Largeur);
  const std::vector<QPoint> points = PointsSurvol(static_cast<int>(doc.size().height()));
  QAbstractTextDocumentLayout* disposition = doc.documentLayout();
  for (auto _ : AEtat)
    for (const QPoint& p : points) benchmark::DoNotOptimize(disposition->hitTest(p, Qt::FuzzyHit));
  AEtat.SetItemsProcessed(AEtat.iterations() * Survols);
}
BENCHMARK(BM_SurvolQTextDocument)->Unit(benchmark::kMillisecond);

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QGuiApplication)
