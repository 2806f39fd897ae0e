// The event-log viewer's list over N events (1,000,000 by default, /100000 for a quick run) in a 1280 × 800
// frame, offscreen: the first screen painted after a sort by date, after a sort by level and after grouping by
// category (the table sorted again, the list refilled and painted to an image), beside a QTableView over a
// QAbstractTableModel of the same records sorted by a QSortFilterProxyModel and painted to an image of the same
// size; and beside the limit of the sort itself: the same typed keys (date, place, category rank, level) in a
// vector sorted by std::stable_sort from the same former order. Targets: each case under 200 ms and no slower
// than its QTableView peer; the ratio to std::stable_sort tells what the list adds to the sort (the refill and
// the first screen). After a refresh (newer events added after those already read): under 150 ms.

#include "ApplicationGraphique.h"
#include "EssaiBancs.h"
#include "Console/Pages/FrameJournalDesEvenements.h"
#include "Listes/QzSkinListe.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QImage>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int LargeurBenchJournal = 1280, HauteurBenchJournal = 800;
const char16_t* const CategoriesBenchJournal[] = {u"Historique", u"Sécurité", u"Sauvegarde", u"Base", u"Trace"};

TypeAffEvenement EvenementBench(int AIndice) {
  TypeAffEvenement evenement;
  evenement.Date = EncodeDateTime(2020, 1, 1, 0, 0, 0, 0) + AIndice / 1440.0;
  evenement.Position = AIndice % 5000;
  evenement.Niveau = static_cast<TypeNiveauEvenement>(AIndice * 7 % 4);
  evenement.Categorie = QString::fromUtf16(CategoriesBenchJournal[AIndice % 5]);
  evenement.Msg = QStringLiteral("Sauvegarde de la base « Lycée %1 » terminée en %2 s.").arg(AIndice % 977).arg(AIndice % 60);
  return evenement;
}

class TSourceVideBench : public TObjetInterfacable, public ISourceJournalEvenements {
  ORQ_INTERFACES(TSourceVideBench, TObjetInterfacable, ISourceJournalEvenements)

 public:
  TSourceVideBench() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  std::unique_ptr<TDocumentXml> DocumentJournal(const QStringList&, int32_t) override { return nullptr; }
  std::unique_ptr<TDocumentXml> DocumentExtraction(const QStringList&) override { return nullptr; }
};

// The viewer, filled once per size.
struct TVueJournalBench {
  std::unique_ptr<TFrameJournalDesEvenements> Frame;
  QImage Image{LargeurBenchJournal, HauteurBenchJournal, QImage::Format_ARGB32_Premultiplied};

  // ARecentsDAbord: the events added from the newest down, as the viewer reads its pages.
  TVueJournalBench(int ANombre, bool ARecentsDAbord) {
    ApplicationGraphique<QApplication>();
    Frame = std::make_unique<TFrameJournalDesEvenements>();
    Frame->resize(LargeurBenchJournal, HauteurBenchJournal);
    Frame->Initialiser(CreerInterface<TSourceVideBench>(), {}, {}, nullptr, nullptr, nullptr);
    TTableAffEvenement& table = *Frame->Table();
    for (int i = 0; i < ANombre; ++i) table.AjouterEvenement(EvenementBench(ARecentsDAbord ? ANombre - 1 - i : i));
    table.AffecterCategoriesAffichees(table.CategoriesRencontrees());
    table.AfficherLesEvements(table.DebutCharge(), table.FinCharge());
    Frame->ActualiserListeEvenements();
    Frame->show();
  }
  void Peindre() {
    Frame->ActualiserListeEvenements();
    Frame->ListeEvenements()->render(&Image);
  }
  static TVueJournalBench& Pour(int ANombre, bool ARecentsDAbord = false) {
    ApplicationGraphique<QApplication>();
    static std::unique_ptr<TVueJournalBench> vue;
    static int nombre = 0;
    static bool recentsDAbord = false;
    // The view goes before the application.
    if (!vue) ApresBancsGraphiques([] { vue.reset(); });
    if (!vue || nombre != ANombre || recentsDAbord != ARecentsDAbord) {
      vue.reset();
      vue = std::make_unique<TVueJournalBench>(ANombre, ARecentsDAbord);
      nombre = ANombre;
      recentsDAbord = ARecentsDAbord;
    }
    return *vue;
  }
};

// AAvant puts the list in another state (not timed), AApres is the change timed with the paint.
template <class TAvant, class TApres>
void CasListe(benchmark::State& AEtat, TAvant AAvant, TApres AApres) {
  TVueJournalBench& vue = TVueJournalBench::Pour(int(AEtat.range(0)));
  TTableAffEvenement& table = *vue.Frame->Table();
  for (auto _ : AEtat) {
    AEtat.PauseTiming();
    AAvant(table);
    table.Recalculer();
    AEtat.ResumeTiming();
    AApres(table);
    table.Recalculer();
    vue.Peindre();
  }
}

void ListeParDate(benchmark::State& AEtat) {
  CasListe(AEtat, [](TTableAffEvenement& t) { t.SetGroupage(false), t.AffecterColonneTri(colNiveau); },
           [](TTableAffEvenement& t) { t.AffecterColonneTri(colDate); });
}
void ListeParNiveau(benchmark::State& AEtat) {
  CasListe(AEtat, [](TTableAffEvenement& t) { t.SetGroupage(false), t.AffecterColonneTri(colDate); },
           [](TTableAffEvenement& t) { t.AffecterColonneTri(colNiveau); });
}
void ListeGroupee(benchmark::State& AEtat) {
  CasListe(AEtat, [](TTableAffEvenement& t) { t.SetGroupage(false), t.AffecterColonneTri(colDate); },
           [](TTableAffEvenement& t) { t.SetGroupage(true); });
}

// A refresh: the events read from the newest down, sorted by date; the newest page read again brings 1,000 newer
// events, added after them (from the newest down too), and the period shown reaches the new last day; timed, the
// table filtered and sorted again and the first screen painted, as the refresh does after its reading.
void ListeApresRafraichissement(benchmark::State& AEtat) {
  const int nombre = int(AEtat.range(0));
  TVueJournalBench& vue = TVueJournalBench::Pour(nombre, true);
  TTableAffEvenement& table = *vue.Frame->Table();
  static int suivant = 0;
  suivant = std::max(suivant, nombre);
  for (auto _ : AEtat) {
    AEtat.PauseTiming();
    table.SetGroupage(false);
    table.AffecterColonneTri(colDate);
    table.Recalculer();
    constexpr int NouveauxParRafraichissement = 1000;
    for (int i = NouveauxParRafraichissement - 1; i >= 0; --i) table.AjouterEvenement(EvenementBench(suivant + i));
    suivant += NouveauxParRafraichissement;
    AEtat.ResumeTiming();
    table.AfficherLesEvements(table.DebutAffiche(), table.FinCharge());
    vue.Peindre();
  }
}

// ---- The peer

class TModeleBenchJournal : public QAbstractTableModel {
 public:
  explicit TModeleBenchJournal(int ANombre) {
    FLignes.reserve(size_t(ANombre));
    for (int i = 0; i < ANombre; ++i) FLignes.push_back(EvenementBench(i));
  }
  int rowCount(const QModelIndex& AParent) const override { return AParent.isValid() ? 0 : int(FLignes.size()); }
  int columnCount(const QModelIndex& AParent) const override { return AParent.isValid() ? 0 : 4; }
  QVariant data(const QModelIndex& AIndex, int ARole) const override {
    if (ARole != Qt::DisplayRole && ARole != Qt::UserRole) return {};
    const TypeAffEvenement& e = FLignes[size_t(AIndex.row())];
    switch (AIndex.column()) {
      case 0: return ARole == Qt::UserRole ? QVariant(e.Date) : QVariant(DateTimeEnTexte(e.Date));
      case 1: return int(e.Niveau);
      case 2: return e.Categorie;
      default: return e.Msg;
    }
  }

 private:
  std::vector<TypeAffEvenement> FLignes;
};

struct TVueQtBench {
  TModeleBenchJournal Modele;
  QSortFilterProxyModel Tri;
  QTableView Vue;
  QImage Image{LargeurBenchJournal, HauteurBenchJournal, QImage::Format_ARGB32_Premultiplied};

  explicit TVueQtBench(int ANombre) : Modele(ANombre) {
    Tri.setSourceModel(&Modele);
    Tri.setSortRole(Qt::UserRole);
    Vue.setModel(&Tri);
    Vue.resize(LargeurBenchJournal, HauteurBenchJournal);
    Vue.show();
  }
  static TVueQtBench& Pour(int ANombre) {
    ApplicationGraphique<QApplication>();
    static std::unique_ptr<TVueQtBench> vue;
    static int nombre = 0;
    if (!vue) ApresBancsGraphiques([] { vue.reset(); });
    if (!vue || nombre != ANombre) {
      vue.reset();
      vue = std::make_unique<TVueQtBench>(ANombre);
      nombre = ANombre;
    }
    return *vue;
  }
};

void QtTri(benchmark::State& AEtat, int AAvant, int AApres) {
  TVueQtBench& vue = TVueQtBench::Pour(int(AEtat.range(0)));
  for (auto _ : AEtat) {
    AEtat.PauseTiming();
    vue.Tri.sort(AAvant);
    AEtat.ResumeTiming();
    vue.Tri.sort(AApres, AApres == 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
    vue.Vue.render(&vue.Image);
  }
}

void QtParDate(benchmark::State& AEtat) { QtTri(AEtat, 1, 0); }
void QtParNiveau(benchmark::State& AEtat) { QtTri(AEtat, 0, 1); }
// Grouping's nearest: rows ordered by category.
void QtParCategorie(benchmark::State& AEtat) { QtTri(AEtat, 0, 2); }

// ---- The limit: the same typed keys sorted by std::stable_sort

// What the table's sort compares of an event, taken once: its date, its place in its page, its category's
// rank, its level.
struct TCleBenchJournal {
  TDateTime Date;
  int32_t Position;
  int32_t RangCategorie;
  uint32_t Numero;
  TypeNiveauEvenement Niveau;
};

// The table's order for a column: the column, then the newer event, then the later place in its page. Grouping
// puts the categories first, by rank.
enum class TOrdreBenchJournal { obDate, obNiveau, obGroupe };

bool AvantBenchJournal(const TCleBenchJournal& A, const TCleBenchJournal& B, TOrdreBenchJournal AOrdre) {
  if (AOrdre == TOrdreBenchJournal::obGroupe && A.RangCategorie != B.RangCategorie)
    return A.RangCategorie < B.RangCategorie;
  if (AOrdre == TOrdreBenchJournal::obNiveau && A.Niveau != B.Niveau) return A.Niveau < B.Niveau;
  if (A.Date != B.Date) return A.Date > B.Date;
  return A.Position > B.Position;
}

void TriStd(benchmark::State& AEtat, TOrdreBenchJournal AAvant, TOrdreBenchJournal AApres) {
  const int nombre = int(AEtat.range(0));
  std::vector<TCleBenchJournal> cles;
  cles.reserve(size_t(nombre));
  for (int i = 0; i < nombre; ++i) {
    const TypeAffEvenement e = EvenementBench(i);
    cles.push_back({e.Date, e.Position, i % 5, uint32_t(i + 1), e.Niveau});
  }
  for (auto _ : AEtat) {
    AEtat.PauseTiming();
    std::stable_sort(cles.begin(), cles.end(),
                     [AAvant](const auto& a, const auto& b) { return AvantBenchJournal(a, b, AAvant); });
    AEtat.ResumeTiming();
    std::stable_sort(cles.begin(), cles.end(),
                     [AApres](const auto& a, const auto& b) { return AvantBenchJournal(a, b, AApres); });
    benchmark::DoNotOptimize(cles.data());
  }
}

void StdParDate(benchmark::State& AEtat) { TriStd(AEtat, TOrdreBenchJournal::obNiveau, TOrdreBenchJournal::obDate); }
void StdParNiveau(benchmark::State& AEtat) { TriStd(AEtat, TOrdreBenchJournal::obDate, TOrdreBenchJournal::obNiveau); }
void StdGroupe(benchmark::State& AEtat) { TriStd(AEtat, TOrdreBenchJournal::obDate, TOrdreBenchJournal::obGroupe); }

}  // namespace

// A million events and a tenth of it, three times each.
void TaillesJournal(benchmark::internal::Benchmark* b) {
  b->Arg(TailleBanc(1000000, 2000))->Arg(TailleBanc(100000, 1000));
  b->Unit(benchmark::kMillisecond)->Iterations(TailleBanc(3, 1));
}
BENCHMARK(ListeParDate)->Apply(TaillesJournal);
BENCHMARK(ListeParNiveau)->Apply(TaillesJournal);
BENCHMARK(ListeGroupee)->Apply(TaillesJournal);
BENCHMARK(ListeApresRafraichissement)->Apply(TaillesJournal);
BENCHMARK(QtParDate)->Apply(TaillesJournal);
BENCHMARK(QtParNiveau)->Apply(TaillesJournal);
BENCHMARK(QtParCategorie)->Apply(TaillesJournal);
BENCHMARK(StdParDate)->Apply(TaillesJournal);
BENCHMARK(StdParNiveau)->Apply(TaillesJournal);
BENCHMARK(StdGroupe)->Apply(TaillesJournal);

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QApplication)
