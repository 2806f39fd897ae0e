// The list grid's paint pass on a 100,000-row list with three grouping levels (group rows are merged title cells
// over the whole width) and twenty columns of mixed kinds (text, number, date, check, glyph, a few HTML cells) in
// a 1920 × 1080 client, offscreen: a full repaint, a scroll by one row, by one page and a jump to the end, beside
// a QTableView over a QAbstractTableModel of the same data with its default delegate, painted to an image of the
// same size. Targets: the grid no slower than QTableView in every case, each frame under 16 ms (the "ms" of each
// line is the time of one frame). The runs "Rapport..." paint a frame of each in turn, the one first that went
// second the frame before, and report the ratio of their times ("rapport") and the mean frame of each side
// ("ms_grille", "ms_qtableview"), and the processor time of each side's frame ("cpu_grille", "cpu_qtableview", in
// ms), which the other programs of a busy machine lengthen less than the wall-clock time.

#include "AlternanceMesures.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/GestionCacheImages.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "EssaiBancs.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTableView>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// Builds the same synthetic table twice, once behind a custom grid and once behind a Qt model and
// view, and times both while they paint into an off-screen image. Both sides take row level,
// column kind and text from the same small functions of row and column, so nothing is stored and
// the contents stay comparable. A benchmark builds its fixture, paints one frame outside the timed
// loop, then moves the view and paints again in each iteration. Cadencer drives one side alone;
// Comparer drives both within one iteration and adds processor time per side.
constexpr int32_t NombreLignesBench = 100000, NombreColonnesBench = 20, LargeurBench = 1920, HauteurBench = 1080;
// 1920 / 20 gives 96 pixels a column, so the twenty columns fill the client width exactly. Another
// column count should divide 1920, or a strip stays uncovered.
constexpr int32_t LargeurColonneBench = LargeurBench / NombreColonnesBench, HauteurLigneBench = 20;

enum class TGenreColonneBench { Texte, Nombre, Date, Coche, Glyphe, Html };

// Kinds repeat every ten columns, except that column 5 is HTML while column 15 falls back to text.
// The twenty columns are thus eleven of text, two each of number, date, check and glyph, and one
// of HTML.
TGenreColonneBench GenreColonneBench(int32_t AColonne) {
  switch (AColonne % 10) {
    case 1: return TGenreColonneBench::Nombre;
    case 2: return TGenreColonneBench::Date;
    case 3: return TGenreColonneBench::Coche;
    case 4: return TGenreColonneBench::Glyphe;
    case 5: return AColonne < 10 ? TGenreColonneBench::Html : TGenreColonneBench::Texte;
    default: return TGenreColonneBench::Texte;
  }
}

// The group level of a row (1 to 3), 0 for a data row: a level-1 group every 10,000 rows, level 2 every 1,000,
// level 3 every 100.
int32_t NiveauGroupe(int32_t ALigne) {
  // The coarsest level is tested first because a multiple of 10,000 is also one of 1,000 and of
  // 100. Row 0 and row 20000 give 1, row 3000 gives 2, row 3100 gives 3 and row 3101 is data.
  if (ALigne % 10000 == 0) return 1;
  if (ALigne % 1000 == 0) return 2;
  if (ALigne % 100 == 0) return 3;
  return 0;
}

QString TexteCellule(int32_t ALigne, int32_t AColonne) {
  return QStringLiteral("Élément %1-%2").arg(ALigne).arg(AColonne);
}

QString TexteGroupe(int32_t ALigne) {
  return QStringLiteral("Niveau %1 : groupe %2").arg(NiveauGroupe(ALigne)).arg(ALigne);
}

// Steps of 1.25 keep at most two decimals, so two-decimal formatting loses nothing: row 3, column
// 1 gives 4.75.
double ValeurCellule(int32_t ALigne, int32_t AColonne) { return ALigne * 1.25 + AColonne; }

// The widget application of the run, kept to the end of the process: the icon font it loads must not be
// removed while the exit handlers have already torn down the font cache's thread storage.
void ApplicationBench() {
  // QApplication keeps a reference to argc and uses argv for its whole life, hence the static
  // storage.
  static int argc = 1;
  static char nom[] = "bench";
  static char* argv[] = {nom, nullptr};
  // Each fixture calls this, so every call after the first must leave the existing application
  // alone.
  if (QCoreApplication::instance()) return;
  // Qt picks its platform plugin while the application is constructed, so the variable has to be
  // set before that.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  new QApplication(argc, argv);
}

// ---- The grid

class TColonneBench : public TAbstractInfoColonneBase {
 public:
  int32_t Index = 0;
  // Describes one cell on demand from the article number and this column's Index. Group rows are
  // settled first and return early, so the switch on the column kind sees data rows only.
  bool GetInfosCell(uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) override {
    // Articles count from 1 and the data functions from 0: article 1 is row 0, a level-1 group.
    const int32_t ligne = static_cast<int32_t>(AArticle) - 1;
    if (NiveauGroupe(ligne) > 0) {
      // Whichever column is asked, a group row answers with the full span, but only column 0
      // carries the text.
      AInfos.CreateStd(Index == 0 ? TexteGroupe(ligne) : QString(), TAlignment::taLeftJustify, {});
      AInfos.SetFontStyle(TFontStyles{TFontStyle::fsBold});
      AInfos.ColSpan = NombreColonnesBench;
      return true;
    }
    switch (GenreColonneBench(Index)) {
      case TGenreColonneBench::Texte:
        AInfos.CreateStd(TexteCellule(ligne, Index), TAlignment::taLeftJustify, {});
        break;
      case TGenreColonneBench::Nombre:
        AInfos.CreateNombre(ValeurCellule(ligne, Index), 2, TypeAffichageZero::azVide, true);
        AInfos.FTxtHAlign = TAlignment::taRightJustify;
        break;
      // The offset runs from 0 to 364 and starts again, as in the peer's date column.
      case TGenreColonneBench::Date: AInfos.CreateDate(46000 + ligne % 365, TypeDateTimeFormat{}, 0); break;
      case TGenreColonneBench::Coche:
        AInfos.CreateCoche(ligne % 2 ? TypeCocheSelec::csCocheVerteAvecCadre : TypeCocheSelec::csCocheVideAvecCadre,
                           false);
        break;
      case TGenreColonneBench::Glyphe:
        AInfos.CreateVornFontInfos(TypeInfoChar::CreateBasic(0xE900, CouleurRGB(0x0175E4),
                                                             TypeVornFontState::efsNormal, TypeVornFontRatio::rGrand),
                                   TAlignment::taCenter, TVerticalAlignment::taVerticalCenter);
        break;
      case TGenreColonneBench::Html:
        AInfos.CreateHtmlStd(QStringLiteral("<b>%1</b> <i>ligne</i>").arg(ligne));
        break;
    }
    AInfos.Alterne = true;
    return true;
  }
  void DessinerCelluleTitre(int32_t, int32_t, TRect& ARect, TListOrqDrawState) override {
    Grille->DrawTitle(ARect, TitreLong, TitreCourt);
  }
  // Not owned. The fixture sets it before the first paint, since drawing a title goes through it.
  TTalmeoListe* Grille = nullptr;
};

class TGrilleBench : public TTalmeoListe {
 public:
  using TTalmeoListe::TTalmeoListe;
  // Turns a grid row into a 1-based article, skipping the fixed rows. With one fixed row, row 1 is
  // article 1 and row 100000 is article 100000; title rows and rows out of range give 0 and false.
  bool ArticleDeLigne(int32_t ARow, uint32_t& AArticle) const override {
    AArticle = ARow >= FixedRows() && ARow < RowCount() ? static_cast<uint32_t>(ARow - FixedRows() + 1) : 0;
    return AArticle != 0;
  }
  bool InfosCumulArticle(uint32_t, TypeInfoCumul&) override { return false; }
};

// Owns the grid side. Members are destroyed in reverse order, so Proprietaire, whose address the
// grid receives, outlives the grid.
struct TListeBench {
  TProprietaireTalmeoListe Proprietaire;
  std::unique_ptr<TGrilleBench> Grille;
  std::vector<std::unique_ptr<TColonneBench>> Colonnes;

  // The grid is created in the body, not as a direct member, because a widget needs the
  // application to exist first. The screen density, image cache and icon font are also set up
  // before it.
  TListeBench() {
    ApplicationBench();
    DefinirPPIEcran(96);
    EnregistrerGestionCacheImages();
    ChargerPoliceVornFont();
    Grille = std::make_unique<TGrilleBench>(&Proprietaire);
    Grille->DebutMiseAJour();
    Grille->SetDefaultRowHeight(HauteurLigneBench);
    Grille->SetDefaultColWidth(LargeurColonneBench);
    Grille->SetColCount(NombreColonnesBench);
    // One row more than the data, for the title row.
    Grille->SetRowCount(NombreLignesBench + 1);
    Grille->SetFusionCellules(true);
    for (int32_t i = 0; i < NombreColonnesBench; ++i) {
      auto colonne = CreerUnique<TColonneBench>();
      colonne->Index = i;
      colonne->Grille = Grille.get();
      colonne->TitreLong = QStringLiteral("Colonne %1").arg(i);
      colonne->TitreCourt = QStringLiteral("C%1").arg(i);
      // The grid gets a plain pointer while Colonnes keeps ownership. Moving the unique_ptr
      // afterwards, or growing the vector, leaves the column object at the same address.
      Grille->FColonnesAffichees.push_back(colonne.get());
      Colonnes.push_back(std::move(colonne));
    }
    Grille->FinMiseAJour();
    Grille->resize(LargeurBench, HauteurBench);
    Grille->PreparerMatrice();
  }
  int32_t Page() const { return Grille->TaillePage(Grille->StructPaint().FDrawInfo).Y; }
  // The highest top row that still fills a page. With a page of 50 it is 100001 - 50 = 99951, and
  // rows 99951 to 100000 are the last fifty.
  int32_t DernierHaut() const { return NombreLignesBench + 1 - Page(); }
};

// render paints the whole widget at once, without an event loop or a visible window, so the call
// covers the full frame.
void PeindreGrille(TListeBench& AListe, QImage& AImage) {
  AListe.Grille->render(&AImage);
  benchmark::DoNotOptimize(AImage.constBits());
}

// ---- The peer

class TModeleBench : public QAbstractTableModel {
 public:
  // A valid parent is a cell, and cells of a flat table have no children, hence 0 here and in
  // columnCount.
  int rowCount(const QModelIndex& AParent) const override { return AParent.isValid() ? 0 : NombreLignesBench; }
  int columnCount(const QModelIndex& AParent) const override { return AParent.isValid() ? 0 : NombreColonnesBench; }
  // Answers each role from the same functions as the grid. Strings are built anew at each request,
  // as on the grid side, so neither side gains from stored text.
  QVariant data(const QModelIndex& AIndex, int ARole) const override {
    const int ligne = AIndex.row(), colonne = AIndex.column();
    if (NiveauGroupe(ligne) > 0) {
      // The view sets no spans, so the title stays within column 0, where the grid merges the row
      // across all columns.
      if (ARole == Qt::DisplayRole && colonne == 0) return TexteGroupe(ligne);
      return {};
    }
    const TGenreColonneBench genre = GenreColonneBench(colonne);
    // Check state and alignment are answered before the filter below, which returns an empty value
    // for every role but the display text.
    if (ARole == Qt::CheckStateRole && genre == TGenreColonneBench::Coche) return ligne % 2 ? Qt::Checked : Qt::Unchecked;
    if (ARole == Qt::TextAlignmentRole && genre == TGenreColonneBench::Nombre)
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (ARole != Qt::DisplayRole) return {};
    switch (genre) {
      case TGenreColonneBench::Nombre: return QString::number(ValeurCellule(ligne, colonne), 'f', 2);
      // Row 1 shows 10 December 2025, and so does row 366, because the offset wraps after 365
      // days.
      case TGenreColonneBench::Date: return QDate(2025, 12, 9).addDays(ligne % 365).toString(u"dd/MM/yyyy");
      case TGenreColonneBench::Coche: return {};
      case TGenreColonneBench::Glyphe: return QString(QChar(0xE900));
      // Plain words without markup: the peer lays out no bold or italic here, while the grid is
      // given HTML.
      case TGenreColonneBench::Html: return QStringLiteral("%1 ligne").arg(ligne);
      case TGenreColonneBench::Texte: break;
    }
    return TexteCellule(ligne, colonne);
  }
  QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override {
    if (ARole == Qt::DisplayRole && AOrientation == Qt::Horizontal) return QStringLiteral("Colonne %1").arg(ASection);
    return {};
  }
};

// A base class is constructed before the members of the class derived from it. TVueBench inherits
// from this one so that the application exists before its QTableView member is built.
struct TApplicationBench {
  TApplicationBench() { ApplicationBench(); }
};

struct TVueBench : TApplicationBench {
  TModeleBench Modele;
  QTableView Vue;
  TVueBench() {
    Vue.setModel(&Modele);
    Vue.verticalHeader()->hide();
    Vue.verticalHeader()->setDefaultSectionSize(HauteurLigneBench);
    // Fixed sections keep the 20-pixel height and are not resized to their contents.
    Vue.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Vue.horizontalHeader()->setDefaultSectionSize(LargeurColonneBench);
    Vue.resize(LargeurBench, HauteurBench);
    // With scrolling per item the scroll bar counts rows, so a step of 1 in DefilerVue is one row
    // and not one pixel.
    Vue.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  }
  // A constant estimate, 1080 / 20 - 2 = 52 rows. The grid measures its own page, so the page
  // steps of the two sides may differ.
  int32_t Page() const { return HauteurBench / HauteurLigneBench - 2; }
};

void PeindreVue(TVueBench& AVue, QImage& AImage) {
  AVue.Vue.render(&AImage);
  benchmark::DoNotOptimize(AImage.constBits());
}

QImage ImageBench() { return QImage(LargeurBench, HauteurBench, QImage::Format_RGB32); }

// Runs one frame per iteration: AAvancer moves the view (from its position, wrapping back to the top).
template <class TVue, class TAvancer, class TPeindre>
void Cadencer(benchmark::State& AEtat, TVue& AVue, TAvancer AAvancer, TPeindre APeindre) {
  QImage image = ImageBench();
  // A first frame outside the loop, so that work done only once at the first paint is not timed.
  APeindre(AVue, image);
  for (auto _ : AEtat) {
    // The move is timed with the paint: a frame's cost includes what scrolling itself triggers.
    AAvancer(AVue);
    APeindre(AVue, image);
  }
  AEtat.SetItemsProcessed(AEtat.iterations());
}

// ---- Grid cases

void DefilerGrille(TListeBench& AListe, int32_t APas) {
  // Goes back to row 1, the first below the title row, as soon as the step would pass the last
  // full page. With a page of 50, 99940 + 50 = 99990 exceeds 99951 and gives 1.
  const int32_t haut = AListe.Grille->TopRow() + APas;
  AListe.Grille->SetTopRow(haut > AListe.DernierHaut() ? 1 : haut);
}

void BM_GrilleRepeinture(benchmark::State& AEtat) {
  TListeBench liste;
  Cadencer(AEtat, liste, [](TListeBench& L) { L.Grille->Invalider(); }, PeindreGrille);
}
BENCHMARK(BM_GrilleRepeinture)->Unit(benchmark::kMillisecond);

void BM_GrilleUneLigne(benchmark::State& AEtat) {
  TListeBench liste;
  Cadencer(AEtat, liste, [](TListeBench& L) { DefilerGrille(L, 1); }, PeindreGrille);
}
BENCHMARK(BM_GrilleUneLigne)->Unit(benchmark::kMillisecond);

void BM_GrilleUnePage(benchmark::State& AEtat) {
  TListeBench liste;
  Cadencer(AEtat, liste, [](TListeBench& L) { DefilerGrille(L, L.Page()); }, PeindreGrille);
}
BENCHMARK(BM_GrilleUnePage)->Unit(benchmark::kMillisecond);

void BM_GrilleSautALaFin(benchmark::State& AEtat) {
  TListeBench liste;
  // Alternates between the two ends, so each iteration is a long jump, down one time and up the
  // next.
  Cadencer(AEtat, liste,
           [](TListeBench& L) { L.Grille->SetTopRow(L.Grille->TopRow() == 1 ? L.DernierHaut() : 1); }, PeindreGrille);
}
BENCHMARK(BM_GrilleSautALaFin)->Unit(benchmark::kMillisecond);

// ---- QTableView cases

void DefilerVue(TVueBench& AVue, int32_t APas) {
  // The scroll bar starts at 0 where the grid's top row starts at 1, hence the different value on
  // wrapping.
  QScrollBar* barre = AVue.Vue.verticalScrollBar();
  const int32_t valeur = barre->value() + APas;
  barre->setValue(valeur > barre->maximum() ? 0 : valeur);
}

void BM_QTableViewRepeinture(benchmark::State& AEtat) {
  TVueBench vue;
  Cadencer(AEtat, vue, [](TVueBench& V) { V.Vue.viewport()->update(); }, PeindreVue);
}
BENCHMARK(BM_QTableViewRepeinture)->Unit(benchmark::kMillisecond);

void BM_QTableViewUneLigne(benchmark::State& AEtat) {
  TVueBench vue;
  Cadencer(AEtat, vue, [](TVueBench& V) { DefilerVue(V, 1); }, PeindreVue);
}
BENCHMARK(BM_QTableViewUneLigne)->Unit(benchmark::kMillisecond);

void BM_QTableViewUnePage(benchmark::State& AEtat) {
  TVueBench vue;
  Cadencer(AEtat, vue, [](TVueBench& V) { DefilerVue(V, V.Page()); }, PeindreVue);
}
BENCHMARK(BM_QTableViewUnePage)->Unit(benchmark::kMillisecond);

void BM_QTableViewSautALaFin(benchmark::State& AEtat) {
  TVueBench vue;
  Cadencer(AEtat, vue,
           [](TVueBench& V) {
             QScrollBar* barre = V.Vue.verticalScrollBar();
             barre->setValue(barre->value() == 0 ? barre->maximum() : 0);
           },
           PeindreVue);
}
BENCHMARK(BM_QTableViewSautALaFin)->Unit(benchmark::kMillisecond);

// ---- Both in turn

// The processor time of the calling thread, in seconds.
double SecondesProcesseur() {
  // This clock counts the calling thread only, so work handed to other threads would not show in
  // it. The structure starts at zero, so a failed call yields 0 and not garbage.
  timespec instant{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &instant);
  return static_cast<double>(instant.tv_sec) + static_cast<double>(instant.tv_nsec) * 1e-9;
}

// Runs a grid frame and a view frame in each iteration. The benchmark's own time per iteration
// therefore covers both sides, and the counters are what separates them.
template <class TAvancerGrille, class TAvancerVue>
void Comparer(benchmark::State& AEtat, TAvancerGrille AAvancerGrille, TAvancerVue AAvancerVue) {
  TListeBench liste;
  TVueBench vue;
  QImage imageGrille = ImageBench(), imageVue = ImageBench();
  // Both sides paint once before the measures begin, so neither carries its first-paint cost into
  // the ratio.
  PeindreGrille(liste, imageGrille);
  PeindreVue(vue, imageVue);
  TAlternanceMesures mesures;
  double processeurGrille = 0, processeurVue = 0;
  for (auto _ : AEtat)
    mesures.Mesurer(
        [&] {
          // Processor time is read inside each side's own function, so that the other side's frame
          // never enters the difference.
          const double debut = SecondesProcesseur();
          AAvancerGrille(liste);
          PeindreGrille(liste, imageGrille);
          processeurGrille += SecondesProcesseur() - debut;
        },
        [&] {
          const double debut = SecondesProcesseur();
          AAvancerVue(vue);
          PeindreVue(vue, imageVue);
          processeurVue += SecondesProcesseur() - debut;
        });
  // The divisor is the number of frames per side, one an iteration: 0.8 s over 100 iterations
  // gives 8 ms.
  const auto images = static_cast<double>(AEtat.iterations());
  AEtat.counters["rapport"] = mesures.Rapport();
  AEtat.counters["ms_grille"] = 1000 * mesures.SecondesNous() / images;
  AEtat.counters["ms_qtableview"] = 1000 * mesures.SecondesPair() / images;
  AEtat.counters["cpu_grille"] = 1000 * processeurGrille / images;
  AEtat.counters["cpu_qtableview"] = 1000 * processeurVue / images;
}

void BM_RapportRepeinture(benchmark::State& AEtat) {
  Comparer(AEtat, [](TListeBench& L) { L.Grille->Invalider(); }, [](TVueBench& V) { V.Vue.viewport()->update(); });
}
BENCHMARK(BM_RapportRepeinture)->Unit(benchmark::kMillisecond)->MinTime(DureeMinBanc(2));

void BM_RapportUneLigne(benchmark::State& AEtat) {
  Comparer(AEtat, [](TListeBench& L) { DefilerGrille(L, 1); }, [](TVueBench& V) { DefilerVue(V, 1); });
}
BENCHMARK(BM_RapportUneLigne)->Unit(benchmark::kMillisecond)->MinTime(DureeMinBanc(2));

void BM_RapportUnePage(benchmark::State& AEtat) {
  Comparer(AEtat, [](TListeBench& L) { DefilerGrille(L, L.Page()); }, [](TVueBench& V) { DefilerVue(V, V.Page()); });
}
BENCHMARK(BM_RapportUnePage)->Unit(benchmark::kMillisecond)->MinTime(DureeMinBanc(2));

void BM_RapportSautALaFin(benchmark::State& AEtat) {
  Comparer(
      AEtat, [](TListeBench& L) { L.Grille->SetTopRow(L.Grille->TopRow() == 1 ? L.DernierHaut() : 1); },
      [](TVueBench& V) {
        QScrollBar* barre = V.Vue.verticalScrollBar();
        barre->setValue(barre->value() == 0 ? barre->maximum() : 0);
      });
}
BENCHMARK(BM_RapportSautALaFin)->Unit(benchmark::kMillisecond)->MinTime(DureeMinBanc(2));

}  // namespace
