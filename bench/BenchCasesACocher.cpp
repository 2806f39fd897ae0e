// 200 check boxes with plain captions created, laid out and painted on an offscreen form, beside 200 QCheckBox
// in the same run. The ratio to report is BM_CasesOrq over BM_CasesQCheckBox; the target is at most 2.

#include "ApplicationGraphique.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

constexpr int NombreCases = 200, Colonnes = 4, LargeurColonne = 200, Pas = 20;

QString Libelle(int AIndex) { return QStringLiteral("Option n°%1 de l'&affichage").arg(AIndex); }

template <class TCase, class TCreer>
void Peindre(benchmark::State& AEtat, TCreer ACreer) {
  ApplicationGraphique<QApplication>();
  QImage image(Colonnes * LargeurColonne, (NombreCases / Colonnes) * Pas, QImage::Format_RGB32);
  for (auto _ : AEtat) {
    QWidget fiche;
    fiche.resize(image.size());
    for (int i = 0; i < NombreCases; ++i) {
      TCase* c = ACreer(&fiche, i);
      c->move((i % Colonnes) * LargeurColonne, (i / Colonnes) * Pas);
    }
    fiche.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * NombreCases);
}

void BM_CasesOrq(benchmark::State& AEtat) {
  Peindre<TQzCheckBox>(AEtat, [](QWidget* AFiche, int AIndex) {
    auto* c = new TQzCheckBox(AFiche);
    c->SetCaption(Libelle(AIndex));
    return c;
  });
}
BENCHMARK(BM_CasesOrq)->Unit(benchmark::kMillisecond);

void BM_CasesQCheckBox(benchmark::State& AEtat) {
  Peindre<QCheckBox>(AEtat, [](QWidget* AFiche, int AIndex) {
    auto* c = new QCheckBox(Libelle(AIndex), AFiche);
    c->adjustSize();
    return c;
  });
}
BENCHMARK(BM_CasesQCheckBox)->Unit(benchmark::kMillisecond);

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QApplication)
