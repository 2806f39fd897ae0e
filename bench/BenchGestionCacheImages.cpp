// 10^6 look-ups of pictures already in the image cache, 50 names in turn, beside QPixmapCache::find on the same
// keys (target: no slower than the pixmap cache, so no key is formatted or allocated per look-up). The peer is
// timed in the same run; the counter "ratio_pair" is the ratio.

#include "ApplicationGraphique.h"
#include "Dessin/GestionCacheImages.h"
#include "Dessin/ImagePng.h"

#include <benchmark/benchmark.h>

#include <QPixmap>
#include <QPixmapCache>
#include <QStringList>
#include <chrono>

namespace {

constexpr int32_t NombreNoms = 50, NombreRecherches = 1'000'000;

QStringList NomsImages() {
  QStringList noms;
  for (int32_t i = 0; i < NombreNoms; ++i) noms << QStringLiteral("ImageBanc%1").arg(i);
  return noms;
}

template <class F>
double DureeNs(F&& ABoucle) {
  const auto debut = std::chrono::steady_clock::now();
  ABoucle();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - debut).count();
}

double DureePixmapCacheNs(const QStringList& ANoms) {
  static const double duree = [&] {
    QPixmapCache::setCacheLimit(100 * 1024);
    for (const QString& nom : ANoms) QPixmapCache::insert(nom, QPixmap(20, 20));
    return DureeNs([&] {
      QPixmap pixmap;
      int64_t trouves = 0;
      for (int32_t i = 0; i < NombreRecherches; ++i) trouves += QPixmapCache::find(ANoms[i % NombreNoms], &pixmap);
      benchmark::DoNotOptimize(trouves);
    });
  }();
  return duree;
}

void BM_GetImageEnCache(benchmark::State& AEtat) {
  ApplicationGraphique();
  const QStringList noms = NomsImages();
  const IPtr<TGestionCacheImages> cache = CreerInterface<TGestionCacheImages>();
  for (const QString& nom : noms) cache->GetImage(nom);
  double duree = 0;
  for (auto _ : AEtat) {
    duree = DureeNs([&] {
      const TQzPngImage* derniere = nullptr;
      for (int32_t i = 0; i < NombreRecherches; ++i) derniere = cache->GetImage(noms[i % NombreNoms]);
      benchmark::DoNotOptimize(derniere);
    });
  }
  AEtat.counters["ratio_pair"] = duree / DureePixmapCacheNs(noms);
}
BENCHMARK(BM_GetImageEnCache)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QGuiApplication)
