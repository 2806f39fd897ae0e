// Ranking 100,000 items against three typed words at each search depth, beside a plain scan of the same
// normalised items with QString::contains, the least any filter does. A search runs 150 ms after the last
// keystroke: it must take well under that (30 ms), and stay within three times the plain scan.

#include "Listes/CorrespondancesRecherche.h"

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

constexpr int NombreItems = 100000;

const TItemsRecherche& ItemsBench() {
  static const TItemsRecherche items = [] {
    static const char16_t* const prenoms[] = {u"Élodie", u"Éric", u"Amélie", u"Jérôme", u"Chloé", u"François",
                                              u"Hélène", u"Noël", u"Zoé", u"Agnès", u"Loïc", u"Jean"};
    static const char16_t* const noms[] = {u"Lefèvre", u"Dupont", u"Côté", u"Martin", u"Müller", u"Garçon",
                                           u"Leroy", u"Étienne", u"Moreau", u"Girard", u"Sénéchal", u"Duparc"};
    static const char16_t* const villes[] = {u"Lyon", u"Paris", u"Nîmes", u"Orléans", u"Besançon", u"Brest",
                                             u"Périgueux", u"Évry", u"Lille"};
    TItemsRecherche resultat;
    resultat.Reserver(NombreItems);
    uint32_t alea = 12345;
    auto suivant = [&alea](uint32_t n) {
      alea = alea * 1103515245u + 12345u;
      return (alea >> 16) % n;
    };
    for (int i = 0; i < NombreItems; ++i)
      resultat.Add(QStringLiteral("%1 %2, %3 %4")
                       .arg(QString::fromUtf16(prenoms[suivant(12)]), QString::fromUtf16(noms[suivant(12)]),
                            QString::fromUtf16(villes[suivant(9)]))
                       .arg(i));
    return resultat;
  }();
  return items;
}

const QStringList& NormalisesBench() {
  static const QStringList normalises = [] {
    QStringList resultat;
    resultat.reserve(NombreItems);
    for (const QString& t : ItemsBench().Textes()) resultat.append(NormaliserPourRecherche(t));
    return resultat;
  }();
  return normalises;
}

// Three words that few items hold all of, typed out of their order.
const QString TexteBench = QStringLiteral("nimes jean dupont");

void BM_ClasserItems(benchmark::State& AEtat) {
  const auto profondeur = static_cast<TypeSearchDepth>(AEtat.range(0));
  const TItemsRecherche& items = ItemsBench();
  const QStringList& normalises = NormalisesBench();
  TSearchResults resultats;
  for (auto _ : AEtat) {
    ClasserItems(items, normalises, AnalyserTexteRecherche(TexteBench), profondeur, 8, resultats);
    benchmark::DoNotOptimize(resultats.Count());
  }
  AEtat.counters["resultats"] = resultats.Count();
}
BENCHMARK(BM_ClasserItems)
    ->Arg(static_cast<int>(TypeSearchDepth::sdExactContains))
    ->Arg(static_cast<int>(TypeSearchDepth::sdPosDependant))
    ->Arg(static_cast<int>(TypeSearchDepth::sdPosIndependant))
    ->Unit(benchmark::kMillisecond);

void BM_ParcoursContains(benchmark::State& AEtat) {
  const QStringList& normalises = NormalisesBench();
  const QString phrase = AnalyserTexteRecherche(TexteBench).Phrase;
  for (auto _ : AEtat) {
    int trouves = 0;
    for (const QString& s : normalises) trouves += s.contains(phrase) ? 1 : 0;
    benchmark::DoNotOptimize(trouves);
  }
}
BENCHMARK(BM_ParcoursContains)->Unit(benchmark::kMillisecond);

// Building the normalised copy happens once per item list.
void BM_NormaliserItems(benchmark::State& AEtat) {
  const TItemsRecherche& items = ItemsBench();
  for (auto _ : AEtat) {
    QStringList resultat;
    resultat.reserve(NombreItems);
    for (const QString& t : items.Textes()) resultat.append(NormaliserPourRecherche(t));
    benchmark::DoNotOptimize(resultat.size());
  }
}
BENCHMARK(BM_NormaliserItems)->Unit(benchmark::kMillisecond);

}  // namespace
