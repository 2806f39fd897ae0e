// Drawing 10,000 cell texts through the canvas (cut with an ellipsis and drawn with a halo, as a list cell is)
// beside the floor: QPainter::drawText of the same strings elided with Qt::ElideRight, without halo.

#include "ApplicationGraphique.h"
#include "Dessin/Canevas.h"
#include "Dessin/TexteCanevas.h"

#include <benchmark/benchmark.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

// Draws the same strings into the same grid of cells by two routes, one benchmark each, on an
// image of 10 columns by 50 rows. Texts, image, font and drawing object are prepared before the
// loop, so the timed part is fitting and drawing the texts. Dividing the two item rates gives the
// cost of the canvas.
constexpr int NombreCellules = 10000;
constexpr int LargeurCellule = 90, HauteurCellule = 18;

// Built once on first use and shared by both benchmarks. The number appended makes each string
// distinct: i = 9 gives "Mathématiques 9".
const QStringList& Textes() {
  static const QStringList textes = [] {
    const QStringList mots = {QStringLiteral("Dupont"),      QStringLiteral("Mathématiques"), QStringLiteral("salle B12"),
                              QStringLiteral("lundi 8h30"),  QStringLiteral("groupe 4e A"),   QStringLiteral("Éducation physique et sportive"),
                              QStringLiteral("absent"),      QStringLiteral("M. Lefèvre-Dubois")};
    QStringList t;
    for (int i = 0; i < NombreCellules; ++i) t << mots[i % mots.size()] + u' ' + QString::number(i);
    return t;
  }();
  return textes;
}

void BM_CellulesParLeCanevasAvecEllipseEtHalo(benchmark::State& etat) {
  ApplicationGraphique();
  const QStringList& textes = Textes();
  QImage image(LargeurCellule * 10, HauteurCellule * 50, QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvasPeintre canevas(image);
  canevas.Font.Color = clBlack;
  for (auto _ : etat) {
    for (int i = 0; i < textes.size(); ++i) {
      // The grid holds 500 cells, then wraps: i = 507 lands at x = 630, y = 0, over the text of i
      // = 7, with no erasing between.
      const int32_t x = (i % 10) * LargeurCellule, y = ((i / 10) % 50) * HauteurCellule;
      DessinerTexteAligne(canevas, TRect{x, y, x + LargeurCellule, y + HauteurCellule}, textes[i], 0,
                          OptionTexteUneLigne | OptionTexteDetoure, clNone);
    }
  }
  etat.SetItemsProcessed(etat.iterations() * textes.size());
}
BENCHMARK(BM_CellulesParLeCanevasAvecEllipseEtHalo)->Unit(benchmark::kMillisecond);

void BM_CellulesParQPainterElideRight(benchmark::State& etat) {
  ApplicationGraphique();
  const QStringList& textes = Textes();
  QImage image(LargeurCellule * 10, HauteurCellule * 50, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter peintre(&image);
  TPoliceCanevas police;
  peintre.setFont(police.VersQFont());
  peintre.setPen(Qt::black);
  // Taken from the painter's own font, so that widths are measured with the font that draws.
  const QFontMetrics fm(peintre.font());
  for (auto _ : etat) {
    for (int i = 0; i < textes.size(); ++i) {
      const int x = (i % 10) * LargeurCellule, y = ((i / 10) % 50) * HauteurCellule;
      // The text is elided again on each pass, so that cutting counts here as well.
      peintre.drawText(QRect(x, y, LargeurCellule, HauteurCellule), Qt::AlignLeft | Qt::AlignVCenter,
                       fm.elidedText(textes[i], Qt::ElideRight, LargeurCellule));
    }
  }
  etat.SetItemsProcessed(etat.iterations() * textes.size());
}
BENCHMARK(BM_CellulesParQPainterElideRight)->Unit(benchmark::kMillisecond);

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QGuiApplication)
