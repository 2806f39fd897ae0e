// Sorting records through the multi-field comparer of the article tables (field names, one indirect call per
// level) beside the same order written by hand as a lambda: 100 000 records on two levels, a 32-bit integer
// descending then a text, each iteration sorting a fresh copy of the same array of record pointers.

#include "Serialisation/Tables/ChampsRTTI.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

struct TypeArticle {
  int32_t Groupe;
  QString Nom;
  double Valeur;
};
ORQ_RECORD(TypeArticle, ORQ_CHAMP(Groupe), ORQ_CHAMP(Nom), ORQ_CHAMP(Valeur))

const std::vector<TypeArticle>& Articles() {
  static const std::vector<TypeArticle> articles = [] {
    std::vector<TypeArticle> v(100000);
    std::mt19937 alea(7);
    for (TypeArticle& a : v) {
      a.Groupe = static_cast<int32_t>(alea() % 100);
      a.Nom = QStringLiteral("Nom%1").arg(alea() % 5000);
      a.Valeur = alea() / 1000.0;
    }
    return v;
  }();
  return articles;
}

std::vector<const TypeArticle*> Pointeurs() {
  std::vector<const TypeArticle*> p;
  for (const TypeArticle& a : Articles()) p.push_back(&a);
  return p;
}

void BM_ComparateurChamps(benchmark::State& etat) {
  const auto champs = CreerInfosChamps(TypeInfo<TypeArticle>(), false);
  const auto comparateur = TComparateurChamps::CreerDepuisChamps({QStringLiteral("!Groupe"), QStringLiteral("Nom")}, champs.get());
  const std::vector<const TypeArticle*> source = Pointeurs();
  for (auto _ : etat) {
    std::vector<const TypeArticle*> v = source;
    std::sort(v.begin(), v.end(), [&](const TypeArticle* a, const TypeArticle* b) {
      return comparateur->ComparerArticles(a, b) < 0;
    });
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_ComparateurChamps)->Unit(benchmark::kMillisecond);

void BM_ComparaisonEcriteALaMain(benchmark::State& etat) {
  const std::vector<const TypeArticle*> source = Pointeurs();
  for (auto _ : etat) {
    std::vector<const TypeArticle*> v = source;
    std::sort(v.begin(), v.end(), [](const TypeArticle* a, const TypeArticle* b) {
      if (a->Groupe != b->Groupe) return a->Groupe > b->Groupe;
      // The same text order as the field comparer: the user's locale ignoring case.
      return TBaseComparer::ComparerTexte(&a->Nom, &b->Nom) < 0;
    });
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_ComparaisonEcriteALaMain)->Unit(benchmark::kMillisecond);

}  // namespace
