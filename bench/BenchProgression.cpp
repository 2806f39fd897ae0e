// 10^7 value changes of an indicator shown in a wait form, beside a loop that only reads the tick count as many
// times (target: at most 3 times the loop): the 250-ms pacing must keep a tight loop's reporting to a clock
// reading and a comparison. The peer is timed in the same run; the counter "ratio_pair" is the ratio.

#include "ApplicationGraphique.h"
#include "Dialogues/Messages/QzMerePatience.h"
#include "Plateforme/TickCount.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>

namespace {

constexpr int32_t NombreValeurs = 10'000'000;

template <class F>
double DureeNs(F&& ABoucle) {
  const auto debut = std::chrono::steady_clock::now();
  ABoucle();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - debut).count();
}

double DureeLectureHorlogeNs() {
  static const double duree = DureeNs([] {
    int64_t somme = 0;
    for (int32_t i = 0; i < NombreValeurs; ++i) somme += TickCountCourant();
    benchmark::DoNotOptimize(somme);
  });
  return duree;
}

void BM_SetValeurIndicateurAffiche(benchmark::State& AEtat) {
  ApplicationGraphique<QApplication>();
  const IPtr<IProgression> progression = CreerProgression(TQzPatienceOptions{}, QStringLiteral("Calcul"));
  progression->SetValeurMax(NombreValeurs + 1);
  progression->Afficher();
  double duree = 0;
  for (auto _ : AEtat) {
    progression->SetValeur(0);
    duree = DureeNs([&] {
      for (int32_t i = 1; i <= NombreValeurs; ++i) progression->SetValeur(i);
    });
    benchmark::DoNotOptimize(progression->GetValeur());
  }
  progression->Masquer();
  AEtat.counters["ratio_pair"] = duree / DureeLectureHorlogeNs();
}
BENCHMARK(BM_SetValeurIndicateurAffiche)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QApplication)
