// 10,000 pointer moves over a grid of 100,000 rows at 1920 × 1080, the hover feedback drawn and shown, beside a
// QTableView with mouse tracking over the same model (the peer). Target: no slower than the peer, with no cell
// painted by the grid: the setup checks that moves ask no column for a cell, and the run reports the count.

#include "ApplicationGraphique.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TypeInfoColonne.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QMouseEvent>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t NombreLignesSurvol = 100000;
constexpr int32_t NombreColonnesSurvol = 8;
constexpr int32_t NombreMouvements = 10000;
constexpr int32_t LargeurEcranSurvol = 1920, HauteurEcranSurvol = 1080;

QString TexteCelluleSurvol(int32_t ALigne, int32_t AColonne) {
  return QStringLiteral("L%1 C%2").arg(ALigne).arg(AColonne);
}

class TColonneSurvol : public TAbstractInfoColonneBase {
 public:
  bool GetInfosCell(uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) override {
    AInfos.CreateStd(TexteCelluleSurvol(static_cast<int32_t>(AArticle), Rang), TAlignment::taLeftJustify, {});
    return true;
  }
  int32_t Rang = 0;
};

class TModeleSurvol : public QAbstractTableModel {
 public:
  int rowCount(const QModelIndex& AParent) const override { return AParent.isValid() ? 0 : NombreLignesSurvol; }
  int columnCount(const QModelIndex& AParent) const override { return AParent.isValid() ? 0 : NombreColonnesSurvol; }
  QVariant data(const QModelIndex& AIndex, int ARole) const override {
    if (ARole != Qt::DisplayRole) return {};
    return TexteCelluleSurvol(AIndex.row() + 1, AIndex.column());
  }
};

// The points of the moves: across rows and columns, so that most moves reach a new cell.
std::vector<QPoint> PointsSurvol(int32_t AHautTitres) {
  std::vector<QPoint> points;
  points.reserve(NombreMouvements);
  for (int32_t i = 0; i < NombreMouvements; ++i)
    points.emplace_back(5 + (i * 37) % (LargeurEcranSurvol - 10),
                        AHautTitres + 2 + (i * 7) % (HauteurEcranSurvol - AHautTitres - 4));
  return points;
}

void BougerSurvol(QWidget* ACible, const QPoint& APoint) {
  QMouseEvent evenement(QEvent::MouseMove, APoint, ACible->mapToGlobal(APoint), Qt::NoButton, Qt::NoButton, {});
  QApplication::sendEvent(ACible, &evenement);
}

struct TGrilleBenchSurvol {
  TProprietaireTalmeoListe Proprietaire;
  std::unique_ptr<TTalmeoListe> Grille;

  TGrilleBenchSurvol() {
    ApplicationGraphique<QApplication>();
    Grille = std::make_unique<TTalmeoListe>(&Proprietaire);
    Grille->SetDefaultRowHeight(20);
    Grille->SetColCount(NombreColonnesSurvol);
    Grille->SetRowCount(NombreLignesSurvol + 1);
    for (int32_t i = 0; i < NombreColonnesSurvol; ++i) {
      auto* colonne = Creer<TColonneSurvol>();
      colonne->Nom = QStringLiteral("C%1").arg(i);
      colonne->Rang = i;
      Grille->AjouterColonne(colonne);
    }
    for (int32_t i = 0; i < NombreColonnesSurvol; ++i)
      Grille->SetColWidths(i, LargeurEcranSurvol / NombreColonnesSurvol);
    Grille->resize(LargeurEcranSurvol, HauteurEcranSurvol);
    Grille->show();
    Grille->PreparerMatrice();
    Grille->repaint();
    QApplication::processEvents();
  }
};

void SurvolGrille(benchmark::State& AEtat) {
  TGrilleBenchSurvol grille;
  TTalmeoListe* cible = grille.Grille.get();
  const std::vector<QPoint> points = PointsSurvol(cible->CellRect(0, 1).Top);
  // Warming up checks the claim: moves draw their feedback, yet no column is asked for a cell.
  const int32_t descriptionsAvant = cible->NombreDescriptions();
  for (int32_t i = 0; i < 200; ++i) BougerSurvol(cible, points[static_cast<size_t>(i)]);
  QApplication::processEvents();
  if (cible->NombreDescriptions() != descriptionsAvant || cible->NombreDessinsSurvol() == 0) {
    AEtat.SkipWithError("le survol a repeint des cellules ou n'a rien dessiné");
    return;
  }
  const int32_t descriptions = cible->NombreDescriptions();
  for (auto _ : AEtat) {
    for (const QPoint& point : points) BougerSurvol(cible, point);
    QApplication::processEvents();
  }
  AEtat.counters["cellules_peintes"] = cible->NombreDescriptions() - descriptions;
}
BENCHMARK(SurvolGrille)->Unit(benchmark::kMillisecond);

void PairSurvolQTableView(benchmark::State& AEtat) {
  ApplicationGraphique<QApplication>();
  TModeleSurvol modele;
  QTableView vue;
  vue.setModel(&modele);
  vue.setMouseTracking(true);
  vue.viewport()->setMouseTracking(true);
  for (int32_t i = 0; i < NombreColonnesSurvol; ++i) vue.setColumnWidth(i, LargeurEcranSurvol / NombreColonnesSurvol);
  vue.resize(LargeurEcranSurvol, HauteurEcranSurvol);
  vue.show();
  vue.repaint();
  QApplication::processEvents();
  const std::vector<QPoint> points = PointsSurvol(0);
  for (auto _ : AEtat) {
    for (const QPoint& point : points) BougerSurvol(vue.viewport(), point);
    QApplication::processEvents();
  }
}
BENCHMARK(PairSurvolQTableView)->Unit(benchmark::kMillisecond);

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QApplication)
