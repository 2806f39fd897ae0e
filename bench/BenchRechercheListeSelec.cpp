// The typed-text search of a selection list over 100 000 French names, for a text above every name (so that
// every row is compared), beside a loop of QCollator::compare over the same texts, measured in the same
// iterations; "ratio" is the search's time over the loop's (target: at most 1.5).

#include "ApplicationGraphique.h"
#include "Dialogues/ListeSelec/ListeSelec.h"
#include "EssaiBancs.h"

#include <benchmark/benchmark.h>

#include <QCollator>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <utility>

namespace {

// The quick run cuts the list to a thousand names.
const int32_t NbNomsRecherche = static_cast<int32_t>(TailleBanc(100000, 1000));

// The surname changes at each step and the first name every 14 steps, so the 14 × 20 pairs repeat
// after 280 rows; the number at the end keeps each text distinct. For i = 15, 15 % 14 = 1 and 15 /
// 14 = 1 give "Lefèvre Benoît 15".
QStringList NomsFrancaisRecherche() {
  static const char* const prenoms[] = {"Amélie", "Benoît", "Céline", "Damien", "Élodie", "François", "Gaëlle",
                                        "Hélène", "Inès",   "Jérôme", "Léa",    "Maël",   "Noémie",   "Océane",
                                        "Pierre", "Raphaël", "Sébastien", "Thérèse", "Ulysse", "Zoé"};
  static const char* const noms[] = {"Dupont", "Lefèvre", "Moreau", "Étienne", "Bérard", "Gérard", "Crépin",
                                     "Noël",   "Lemaître", "Chevalier", "Ménard", "Œuvray", "Rousseau", "Vézina"};
  QStringList liste;
  liste.reserve(NbNomsRecherche);
  for (int32_t i = 0; liste.size() < NbNomsRecherche; ++i)
    liste.append(QString::fromUtf8(noms[i % std::size(noms)]) + u' ' +
                 QString::fromUtf8(prenoms[(i / std::size(noms)) % std::size(prenoms)]) + u' ' + QString::number(i));
  QCollator collateur{QLocale(QLocale::French, QLocale::France)};
  collateur.setCaseSensitivity(Qt::CaseInsensitive);
  // Same French, case-insensitive order as the collator of the peer loop in BM_RechercheTapee.
  std::ranges::sort(liste, [&](const QString& A, const QString& B) { return collateur.compare(A, B) < 0; });
  return liste;
}

class TContenuRecherche : public TContenuSelec {
 public:
  // Built and sorted with the object, before any timing starts.
  QStringList Noms = NomsFrancaisRecherche();
  bool Valider(TCochesListeSelec*, std::span<const int32_t>, std::span<const int32_t>) override { return true; }
  // Gives only the number of rows; both vectors are left as received.
  bool RemplirLignes(TCochesListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& ANbLignes,
                     bool) override {
    ANbLignes = static_cast<int32_t>(Noms.size());
    return false;
  }
  // The const view keeps operator[] from detaching the shared list. ALigne counts from 0 and must
  // be below the size of Noms.
  QString GetTexteCellule(TCochesListeSelec*, int32_t, int32_t ALigne) override { return std::as_const(Noms)[ALigne]; }
};

using THorlogeRecherche = std::chrono::steady_clock;

void BM_RechercheTapee(benchmark::State& AEtat) {
  ApplicationGraphique<QApplication>();
  // Declared before the list, which is given its address, so that it is destroyed after it.
  TContenuRecherche contenu;
  std::unique_ptr<TListeSelec> liste(TListeSelec::CreateDansSelec(nullptr, nullptr));
  liste->DefinirColonnes({0}, {200});
  liste->SetContenu(&contenu, {TypeOptionListeSelec::cSelecAvecCheck});
  QCollator collateur{QLocale(QLocale::French, QLocale::France)};
  collateur.setCaseSensitivity(Qt::CaseInsensitive);
  // Sorts after the last surname, "Vézina", so the loop below never meets a name at or above it,
  // compares all of them and returns -1.
  const QString texte = QStringLiteral("zzz");
  const auto boucle = [&] {
    for (int32_t i = 0; i < contenu.Noms.size(); ++i)
      if (collateur.compare(contenu.Noms[i], texte) >= 0) return i;
    return -1;
  };
  double nous = 0, pair = 0;
  bool pairDAbord = false;
  for (auto _ : AEtat) {
    // Each goes first every other time: neither gets the other's warm caches.
    pairDAbord = !pairDAbord;
    for (int32_t tour = 0; tour < 2; ++tour) {
      // With pairDAbord true, round 0 times the peer and round 1 the list; with false, the list
      // comes first. The flag flips before the rounds, so the very first iteration starts with the
      // peer.
      const bool duPair = (tour == 0) == pairDAbord;
      const auto debut = THorlogeRecherche::now();
      if (duPair)
        benchmark::DoNotOptimize(boucle());
      else
        benchmark::DoNotOptimize(liste->ListeChoixSurParseur(texte));
      (duPair ? pair : nous) += std::chrono::duration<double>(THorlogeRecherche::now() - debut).count();
    }
  }
  AEtat.counters["ratio"] = pair > 0 ? nous / pair : 0;
  // Mean time of the list's search alone, in milliseconds; the time the library reports for an
  // iteration covers both sides.
  AEtat.counters["ms"] = 1000 * nous / static_cast<double>(AEtat.iterations());
}
BENCHMARK(BM_RechercheTapee)->Unit(benchmark::kMillisecond)->MinTime(DureeMinBanc(1.0));

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QApplication)
