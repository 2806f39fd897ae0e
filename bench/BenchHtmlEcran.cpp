// A screen of 600 rich-text cells (8 columns of 75 rows, 150 × 22 pixels each) parsed, laid out and painted into
// one QImage, beside QTextDocument (setHtml, layout at the cell's width, drawContents) on the same cells in the
// same run; then the same screen painted again from documents kept per source text, as a list keeps them between
// two paints. One frame at 60 Hz is 16.7 ms. The ratio to report is BM_EcranOrq over BM_EcranQTextDocument.
// The advances of the words are kept per font by the canvas between two paints, as they are on screen.

#include "ApplicationGraphique.h"
#include "Dessin/Canevas.h"
#include "Dessin/HtmlDocument.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <memory>

namespace {

constexpr int Colonnes = 8, Lignes = 75, LargeurCellule = 150, HauteurCellule = 22;

const QStringList& Cellules() {
  static const QStringList cellules = [] {
    const QStringList modeles = {
        QStringLiteral("<b>Dupont %1</b> <span style=\"color:#DC001E\">absent</span>"),
        QStringLiteral("<i>Mathématiques</i> &amp; groupe %1"),
        QStringLiteral("<a href=\"#c%1\">Cours</a> <span style=\"font-weight:700\">8h30</span>"),
        QStringLiteral("Salle <u>B%1</u> <span style=\"background-color:#FFE0A0\">libre</span>"),
        QStringLiteral("<span style=\"color:#1452D2\">Élève n°%1</span> 12,5")};
    QStringList t;
    for (int i = 0; i < Colonnes * Lignes; ++i) t << modeles[i % modeles.size()].arg(i % 97);
    return t;
  }();
  return cellules;
}

TRect RectCellule(int AIndex) {
  const int x = (AIndex % Colonnes) * LargeurCellule, y = (AIndex / Colonnes) * HauteurCellule;
  return TRect{x, y, x + LargeurCellule, y + HauteurCellule};
}

void BM_EcranOrq(benchmark::State& AEtat) {
  ApplicationGraphique();
  QImage image(Colonnes * LargeurCellule, Lignes * HauteurCellule, QImage::Format_RGB32);
  for (auto _ : AEtat) {
    TCanvasPeintre canevas(image);
    const QStringList& cellules = Cellules();
    for (int i = 0; i < cellules.size(); ++i) {
      THtmlDocument doc;
      doc.SetHTMLString(cellules[i]);
      TypeDrawErrors erreurs;
      benchmark::DoNotOptimize(doc.Draw(&canevas, RectCellule(i), {}, erreurs));
    }
  }
}
BENCHMARK(BM_EcranOrq)->Unit(benchmark::kMillisecond);

void BM_EcranOrqDocumentsGardes(benchmark::State& AEtat) {
  ApplicationGraphique();
  QImage image(Colonnes * LargeurCellule, Lignes * HauteurCellule, QImage::Format_RGB32);
  QHash<QString, std::shared_ptr<THtmlDocument>> gardes;
  for (auto _ : AEtat) {
    TCanvasPeintre canevas(image);
    const QStringList& cellules = Cellules();
    for (int i = 0; i < cellules.size(); ++i) {
      std::shared_ptr<THtmlDocument>& doc = gardes[cellules[i]];
      if (!doc) {
        doc = std::make_shared<THtmlDocument>();
        doc->SetHTMLString(cellules[i]);
      }
      TypeDrawErrors erreurs;
      benchmark::DoNotOptimize(doc->Draw(&canevas, RectCellule(i), {}, erreurs));
    }
  }
}
BENCHMARK(BM_EcranOrqDocumentsGardes)->Unit(benchmark::kMillisecond);

void BM_EcranQTextDocument(benchmark::State& AEtat) {
  ApplicationGraphique();
  QImage image(Colonnes * LargeurCellule, Lignes * HauteurCellule, QImage::Format_RGB32);
  for (auto _ : AEtat) {
    QPainter peintre(&image);
    const QStringList& cellules = Cellules();
    for (int i = 0; i < cellules.size(); ++i) {
      QTextDocument doc;
      doc.setHtml(cellules[i]);
      doc.setTextWidth(LargeurCellule);
      const TRect r = RectCellule(i);
      peintre.save();
      peintre.translate(r.Left, r.Top);
      doc.drawContents(&peintre, QRectF(0, 0, LargeurCellule, HauteurCellule));
      peintre.restore();
    }
  }
}
BENCHMARK(BM_EcranQTextDocument)->Unit(benchmark::kMillisecond);

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QGuiApplication)
