// Row heights of a selection list whose rows follow their wrapping texts (cSelecAdapterHauteurLignes): a content
// of 10 000 rows x 5 columns of French text attached to a fresh list at 96 dpi (the whole construction, row
// heights included), beside QTableView::resizeRowsToContents over the same texts with word wrap, columns of the
// same widths. "ratio" is our time over the peer's (target: at most 1).

#include "ApplicationGraphique.h"
#include "Dialogues/ListeSelec/ListeSelec.h"
#include "Listes/QzSkinListe.h"

#include <benchmark/benchmark.h>

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <chrono>
#include <iterator>
#include <memory>

namespace {

// Times how long a selection list takes to receive its content with row heights fitted to wrapped
// text, against a Qt table view resizing its rows over the same strings. TexteCelluleHauteurs
// feeds both sides, through a content object for the list and a prefilled item model for the view.
// Each iteration creates a new list and a new view, so no height survives from an earlier pass,
// and the two sums give the ratio.
constexpr int32_t NbLignesHauteurs = 10000, NbColonnesHauteurs = 5, LargeurColonneHauteurs = 120;

// Mixes short and long cells in a fixed pattern that repeats every six rows. The second phrase is
// added when j is odd: row 0, column 0 has i = 0 and j = 0, one phrase; row 0, column 1 has i = 3
// and j = 1, so phrase 3 followed by phrase 1.
QString TexteCelluleHauteurs(int32_t ALigne, int32_t AColonne) {
  static const char* const phrases[] = {
      "Le serveur d'emploi du temps démarre chaque matin avant l'arrivée des professeurs.",
      "L'administrateur vérifie que la sauvegarde s'est bien déroulée.",
      "Les sessions sont fermées.",
      "Les emplois du temps des classes sont publiés sur l'espace numérique de travail chaque semaine.",
      "Salle 12",
      "Les salles de sciences restent réservées aux groupes de travaux pratiques le jeudi après-midi."};
  const auto n = static_cast<int32_t>(std::size(phrases));
  const int32_t i = (ALigne * 7 + AColonne * 3) % n, j = (ALigne + AColonne) % n;
  return QString::fromUtf8(phrases[i]) + (j % 2 ? QStringLiteral(" ") + QString::fromUtf8(phrases[j]) : QString());
}

class TContenuHauteurs : public TContenuSelec {
 public:
  bool Valider(TCochesListeSelec*, std::span<const int32_t>, std::span<const int32_t>) override { return true; }
  // Gives only the row count and leaves both vectors as received; the texts are fetched through
  // GetTexteCellule.
  bool RemplirLignes(TCochesListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& ANbLignes,
                     bool) override {
    ANbLignes = NbLignesHauteurs;
    return false;
  }
  QString GetTexteCellule(TCochesListeSelec*, int32_t ACol, int32_t ALigne) override {
    // The arguments change order here: the list asks by column then row, the text function takes
    // row then column.
    return TexteCelluleHauteurs(ALigne, ACol);
  }
};

using THorlogeHauteurs = std::chrono::steady_clock;
double SecondesHauteurs(THorlogeHauteurs::time_point ADebut) {
  return std::chrono::duration<double>(THorlogeHauteurs::now() - ADebut).count();
}

double RedimensionnerLignesQt(QStandardItemModel& AModele) {
  QTableView vue;
  vue.setModel(&AModele);
  vue.setWordWrap(true);
  // Widths must be set before the resize, since they decide where the text wraps and so how tall
  // each row is.
  for (int c = 0; c < NbColonnesHauteurs; ++c) vue.setColumnWidth(c, LargeurColonneHauteurs);
  vue.resize(NbColonnesHauteurs * LargeurColonneHauteurs + 40, 300);
  // Only the resize is timed; creating the view and attaching the model stay outside.
  const auto debut = THorlogeHauteurs::now();
  vue.resizeRowsToContents();
  const double t = SecondesHauteurs(debut);
  benchmark::DoNotOptimize(vue.rowHeight(0));
  return t;
}

void ListeSelec_HauteursLignesAdaptees(benchmark::State& AEtat) {
  ApplicationGraphique<QApplication>();
  TContenuHauteurs contenu;
  // Filled once, before the loop, and shared by all iterations. The model takes ownership of the
  // items.
  QStandardItemModel modele(NbLignesHauteurs, NbColonnesHauteurs);
  for (int32_t r = 0; r < NbLignesHauteurs; ++r)
    for (int32_t c = 0; c < NbColonnesHauteurs; ++c)
      modele.setItem(r, c, new QStandardItem(TexteCelluleHauteurs(r, c)));
  // Must list as many columns as NbColonnesHauteurs, to match the widths built below.
  const QList<int32_t> colonnes{0, 1, 2, 3, 4};
  const QList<int32_t> largeurs(NbColonnesHauteurs, LargeurColonneHauteurs);
  double nous = 0, pair = 0;
  for (auto _ : AEtat) {
    auto liste = std::make_unique<TListeSelec>(nullptr, nullptr, false);
    liste->SetOptions({TypeOptionListeSelec::cSelecAdapterHauteurLignes, TypeOptionListeSelec::cSansAjusterLargeurAuto});
    liste->DefinirColonnes(colonnes, largeurs);
    // The clock starts once the list, its options and its columns are ready, so the measure is
    // SetContenu alone.
    const auto debut = THorlogeHauteurs::now();
    const bool construit = liste->SetContenu(
        &contenu, {TypeOptionListeSelec::cSelecAdapterHauteurLignes, TypeOptionListeSelec::cSansAjusterLargeurAuto});
    const double t = SecondesHauteurs(debut);
    nous += t;
    AEtat.SetIterationTime(t);
    // Guards against a meaningless fast result: the long sentences of row 0 cannot fit one line at
    // 120 pixels, so a row no taller than the default means that no height was fitted.
    if (!construit || liste->ListeChoix->Grille()->GetRowHeights(0) <= liste->ListeChoix->DefaultRowHeight())
      AEtat.SkipWithError("rows not measured");
    pair += RedimensionnerLignesQt(modele);
  }
  // A ratio of sums, not a mean of ratios: 0.9 s against 1.2 s gives 0.75.
  AEtat.counters["ratio"] = pair > 0 ? nous / pair : 0;
  AEtat.SetItemsProcessed(AEtat.iterations() * NbLignesHauteurs * NbColonnesHauteurs);
}
// Manual time makes the report use the value from SetIterationTime, which leaves out the setup and
// the peer's pass.
BENCHMARK(ListeSelec_HauteursLignesAdaptees)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QApplication)
