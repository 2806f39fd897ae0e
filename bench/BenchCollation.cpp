// Sorting 100,000 French names through the locale comparison entry point (ICU collation of the user's locale,
// identical strength), beside ICU sort keys compared with memcmp, and the ordinal UTF-16 comparison as the floor.
// The run "Rapport" sorts through the entry point and by ICU keys in turn, the one first that went second the
// round before, and reports the ratio of their times ("rapport", the target: below 1).

#include "AlternanceMesures.h"
#include "Plateforme/ComparaisonTextes.h"
#include "Texte/GestionIcu.h"
#include "EssaiBancs.h"

#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <numeric>
#include <vector>

#include <unicode/ucol.h>

namespace {

constexpr int NombreNoms = 100000;

std::vector<QString> NomsFrancais() {
  static const char* const prenoms[] = {"Élodie", "Éric",  "Amélie", "Jérôme",   "Chloé", "François", "Hélène",
                                        "Noël",   "Zoé",   "Agnès",  "Loïc",     "Mathéo", "Cécile",  "Benoît",
                                        "Maëlle", "Gaëtan", "Clémence", "Jean",  "Léa",    "Raphaël"};
  static const char* const noms[] = {"Lefèvre", "Lefebvre", "Dupont",   "Côté",      "Martin",    "Bérénger",
                                     "Œillet",  "Müller",   "Garçon",   "Leroy",     "d'Aubigné", "Étienne",
                                     "Moreau",  "Fabre",    "Girard",   "Sénéchal",  "Roux",      "Lemaître",
                                     "Chevalier", "Gauthier", "Perrin"};
  std::vector<QString> resultat;
  resultat.reserve(NombreNoms);
  uint32_t alea = 12345;
  auto suivant = [&] { return alea = alea * 1103515245u + 12345u, alea >> 8; };
  for (int i = 0; i < NombreNoms; ++i) {
    QString nom = QString::fromUtf8(noms[suivant() % std::size(noms)]) + u' ' +
                  QString::fromUtf8(prenoms[suivant() % std::size(prenoms)]) + u' ' + QString::number(suivant() % 1000);
    if (suivant() % 4 == 0) nom = nom.toUpper();
    resultat.push_back(nom);
  }
  return resultat;
}

const std::vector<QString>& Noms() {
  static const std::vector<QString> noms = NomsFrancais();
  return noms;
}

void TrierParLePointDEntree() {
  std::vector<QString> noms = Noms();
  std::sort(noms.begin(), noms.end(), [](const QString& a, const QString& b) { return AnsiCompareStr(a, b) < 0; });
  benchmark::DoNotOptimize(noms.data());
}

void BM_TriParLePointDEntree(benchmark::State& etat) {
  IPtr<IGestionIcu> service = CreerInterface<TGestionIcu>(true, QStringLiteral("fr-FR"));
  for (auto _ : etat) TrierParLePointDEntree();
  etat.SetItemsProcessed(etat.iterations() * NombreNoms);
}
BENCHMARK(BM_TriParLePointDEntree)->Unit(benchmark::kMillisecond);

UCollator* CollationneurCles() {
  UErrorCode statut = U_ZERO_ERROR;
  UCollator* collationneur = ucol_open("fr_FR", &statut);
  ucol_setAttribute(collationneur, UCOL_STRENGTH, UCOL_IDENTICAL, &statut);
  return collationneur;
}

// The keys are made in the timed sort: a sort by keys pays for them.
void TrierParClesIcu(UCollator* collationneur) {
  const std::vector<QString>& noms = Noms();
  std::vector<std::vector<uint8_t>> cles(noms.size());
  for (size_t i = 0; i < noms.size(); ++i) {
    const auto* texte = reinterpret_cast<const UChar*>(noms[i].utf16());
    const auto longueur = static_cast<int32_t>(noms[i].size());
    cles[i].resize(ucol_getSortKey(collationneur, texte, longueur, nullptr, 0));
    ucol_getSortKey(collationneur, texte, longueur, cles[i].data(), static_cast<int32_t>(cles[i].size()));
  }
  std::vector<uint32_t> ordre(noms.size());
  std::iota(ordre.begin(), ordre.end(), 0u);
  // Keys end with a zero byte: memcmp up to the shorter one's end decides.
  std::sort(ordre.begin(), ordre.end(), [&](uint32_t a, uint32_t b) {
    return std::memcmp(cles[a].data(), cles[b].data(), std::min(cles[a].size(), cles[b].size())) < 0;
  });
  benchmark::DoNotOptimize(ordre.data());
}

void BM_TriParClesIcu(benchmark::State& etat) {
  UCollator* collationneur = CollationneurCles();
  for (auto _ : etat) TrierParClesIcu(collationneur);
  ucol_close(collationneur);
  etat.SetItemsProcessed(etat.iterations() * NombreNoms);
}
BENCHMARK(BM_TriParClesIcu)->Unit(benchmark::kMillisecond);

void Rapport(benchmark::State& etat) {
  IPtr<IGestionIcu> service = CreerInterface<TGestionIcu>(true, QStringLiteral("fr-FR"));
  UCollator* collationneur = CollationneurCles();
  TAlternanceMesures mesures;
  for (auto _ : etat) mesures.Mesurer([] { TrierParLePointDEntree(); }, [&] { TrierParClesIcu(collationneur); });
  ucol_close(collationneur);
  etat.counters["rapport"] = mesures.Rapport();
}
BENCHMARK(Rapport)->Unit(benchmark::kMillisecond)->MinTime(DureeMinBanc(3));

void BM_TriOrdinalUtf16(benchmark::State& etat) {
  for (auto _ : etat) {
    std::vector<QString> noms = Noms();
    std::sort(noms.begin(), noms.end());
    benchmark::DoNotOptimize(noms.data());
  }
  etat.SetItemsProcessed(etat.iterations() * NombreNoms);
}
BENCHMARK(BM_TriOrdinalUtf16)->Unit(benchmark::kMillisecond);

}  // namespace
