// The month calendar's change of month (its HTML built, laid out and painted) beside a QCalendarWidget switched to
// the same month and painted offscreen, and 42 hovers over its cells beside 42 over the Qt calendar's grid, each
// followed by the grid's paint (target: at most twice the peer). The grid's HTML is kept while the month and the options stay, so a hover paints without building it.
// Each benchmark times its peer in the same run and reports the ratio (counter "ratio_pair").

#include "ApplicationGraphique.h"
#include "CommunProduits/Affichage/Calendriers/QzCalendar.h"

#include <benchmark/benchmark.h>

#include <QCalendarWidget>
#include <QImage>
#include <QMouseEvent>
#include <QTableView>
#include <chrono>

namespace {

constexpr int IterationsPair = 50;

template <class F>
double DureeMoyenneCalendrierNs(F&& AAppel, int AIterations) {
  AAppel();
  const auto debut = std::chrono::steady_clock::now();
  for (int i = 0; i < AIterations; ++i) AAppel();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - debut).count() / AIterations;
}

// The Qt calendar moved by one month and painted into its picture.
double DureeCalendrierQtNs() {
  static double duree = [] {
    QCalendarWidget calendrier;
    calendrier.resize(260, 200);
    calendrier.show();
    QImage image(calendrier.size(), QImage::Format_RGB32);
    int mois = 0;
    return DureeMoyenneCalendrierNs(
        [&] {
          calendrier.setCurrentPage(2024 + mois / 12, mois % 12 + 1);
          ++mois;
          calendrier.render(&image);
        },
        IterationsPair);
  }();
  return duree;
}

// The same 42 hovers over the Qt calendar: a mouse move over each day of its grid, the grid rendered after each.
double DureeSurvolsCalendrierQtNs() {
  static double duree = [] {
    QCalendarWidget calendrier;
    calendrier.resize(260, 200);
    calendrier.setCurrentPage(2024, 1);
    calendrier.show();
    auto* grille = calendrier.findChild<QTableView*>();
    grille->viewport()->setMouseTracking(true);
    QImage image(grille->viewport()->size(), QImage::Format_RGB32);
    // The first row holds the days' names and the first column the week numbers.
    QList<QPoint> centres;
    for (int ligne = 1; ligne <= 6; ++ligne)
      for (int colonne = 1; colonne <= 7; ++colonne)
        centres << grille->visualRect(grille->model()->index(ligne, colonne)).center();
    return DureeMoyenneCalendrierNs(
        [&] {
          for (const QPoint& p : centres) {
            QMouseEvent survol(QEvent::MouseMove, QPointF(p), grille->viewport()->mapToGlobal(QPointF(p)),
                               Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(grille->viewport(), &survol);
            grille->viewport()->render(&image);
          }
        },
        IterationsPair);
  }();
  return duree;
}

struct TCalendrierMesure {
  TQzMonthCalendar Calendrier;
  QImage Image;
  TCalendrierMesure() {
    Calendrier.SetTodayDefault(false);
    Calendrier.SetDate(EncodeDate(2024, 1, 15));
    Calendrier.show();
    Image = QImage(Calendrier.size(), QImage::Format_RGB32);
  }
};

void BM_ChangementMois(benchmark::State& AEtat) {
  ApplicationGraphique<QApplication>();
  TCalendrierMesure m;
  const double pair = DureeCalendrierQtNs();
  int mois = 0;
  const auto debut = std::chrono::steady_clock::now();
  for (auto _ : AEtat) {
    m.Calendrier.SetDate(EncodeDate(2024 + mois / 12, mois % 12 + 1, 15));
    ++mois;
    m.Calendrier.Zone()->Repaint();
    m.Calendrier.render(&m.Image);
    benchmark::DoNotOptimize(m.Image.constBits());
  }
  const double nous =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - debut).count() / AEtat.iterations();
  AEtat.counters["ratio_pair"] = nous / pair;
  AEtat.counters["pair_us"] = pair / 1000.0;
}
BENCHMARK(BM_ChangementMois)->Unit(benchmark::kMicrosecond);

void BM_QuaranteDeuxSurvols(benchmark::State& AEtat) {
  ApplicationGraphique<QApplication>();
  TCalendrierMesure m;
  m.Calendrier.Zone()->Repaint();
  QList<QPoint> centres;
  const TDateTime premiere = PremiereCelluleGrille(m.Calendrier.Date(), m.Calendrier.FirstDayOfWeek());
  for (int i = 0; i < NombreCellulesGrille; ++i) centres << m.Calendrier.RectJour(premiere + i).center();
  const double pair = DureeSurvolsCalendrierQtNs();
  const auto debut = std::chrono::steady_clock::now();
  for (auto _ : AEtat) {
    for (const QPoint& p : centres) {
      QMouseEvent survol(QEvent::MouseMove, QPointF(p), m.Calendrier.Zone()->mapToGlobal(QPointF(p)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(m.Calendrier.Zone(), &survol);
      // Only the grid repaints: its picture copied, the hover frame over it.
      m.Calendrier.Zone()->render(&m.Image);
    }
    benchmark::DoNotOptimize(m.Image.constBits());
  }
  const double nous =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - debut).count() / AEtat.iterations();
  AEtat.counters["ratio_pair"] = nous / pair;
  AEtat.counters["pair_us"] = pair / 1000.0;
}
BENCHMARK(BM_QuaranteDeuxSurvols)->Unit(benchmark::kMicrosecond);

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QApplication)
