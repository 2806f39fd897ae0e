// A 40-tab display-collection strip laid out and painted after each of 100 resizes, beside a QTabBar with the
// same captions in the same run. The ratio to report is BM_BandeauAffichages over BM_QTabBar; the target is
// at most 2.

#include "ApplicationGraphique.h"
#include "CommunProduits/Affichage/Onglets/QzControleCollectionAffichage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTabBar>

namespace {

// NombreRedimensionnements is also the multiplier of the item counts below, so both benchmarks
// report their rate per resize and paint, not per iteration.
constexpr int NombreOnglets = 40, NombreRedimensionnements = 100, Hauteur = 30;

QString LibelleOnglet(int AIndex) { return QStringLiteral("Page n°%1 des réglages").arg(AIndex); }

class BandeauSansGroupes : public TQzControleCollectionAffichage {
 public:
  using TQzControleCollectionAffichage::TQzControleCollectionAffichage;
  // QTabBar has no tab groups, so the strip answers false here to stay comparable with it.
  bool GestionGroupes() const override { return false; }
};

// Widths run from 600 to 1999, within the 2000-pixel image. Step 37 gives 600 + 1369 = 1969 and
// step 38 wraps to 600 + 6 = 606. Neighbouring steps always differ, so each one brings a real
// change of width.
int LargeurSelonPas(int APas) { return 600 + (APas * 37) % 1400; }

void BM_BandeauAffichages(benchmark::State& AEtat) {
  // Qt needs the application object before the first widget is built.
  ApplicationGraphique<QApplication>();
  // Declared before the strip, so destroyed after it: the strip is given a pointer to this local.
  TCollectionAffichage collection;
  for (int i = 0; i < NombreOnglets; ++i) {
    auto* o = Creer<TObjetAffichage>(&collection, QString::number(i));
    o->Libelle = LibelleOnglet(i);
    o->LibelleCourt = QString::number(i);
  }
  BandeauSansGroupes bandeau;
  bandeau.resize(LargeurSelonPas(0), Hauteur);
  bandeau.SetCollection(&collection);
  QImage image(2000, Hauteur, QImage::Format_RGB32);
  for (auto _ : AEtat) {
    for (int pas = 0; pas < NombreRedimensionnements; ++pas) {
      bandeau.resize(LargeurSelonPas(pas), Hauteur);
      // The widget is never shown, so Qt holds its resize event back until render() delivers it
      // and paints synchronously into the image.
      bandeau.render(&image);
    }
    benchmark::DoNotOptimize(image.constBits());
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * NombreRedimensionnements);
}
BENCHMARK(BM_BandeauAffichages)->Unit(benchmark::kMillisecond);

void BM_QTabBar(benchmark::State& AEtat) {
  ApplicationGraphique<QApplication>();
  QTabBar barre;
  barre.setExpanding(false);
  // Without scroll buttons the bar has to squeeze its 40 tabs into the width, 15 pixels each at
  // 600, eliding the captions.
  barre.setUsesScrollButtons(false);
  barre.setElideMode(Qt::ElideRight);
  for (int i = 0; i < NombreOnglets; ++i) barre.addTab(LibelleOnglet(i));
  barre.resize(LargeurSelonPas(0), Hauteur);
  QImage image(2000, Hauteur, QImage::Format_RGB32);
  for (auto _ : AEtat) {
    for (int pas = 0; pas < NombreRedimensionnements; ++pas) {
      barre.resize(LargeurSelonPas(pas), Hauteur);
      barre.render(&image);
    }
    benchmark::DoNotOptimize(image.constBits());
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * NombreRedimensionnements);
}
BENCHMARK(BM_QTabBar)->Unit(benchmark::kMillisecond);

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QApplication)
