// The export of a list of 100,000 rows × 10 columns (texts, numbers, dates, checks, HTML, one column painted by
// itself) to the clipboard text, beside a plain QTextStream writer of the same item strings with the same quoting
// and line ends (the floor). Target: within 2.5 × the floor. The export also formats its numbers and dates and fills
// a cell description per cell, which the floor, given the finished strings, does not. Both sides start from data
// made before the timing: the columns hand out texts kept per article, as a list's data hands out its stored
// strings, and the floor the finished items. The run "Rapport" exports and writes the floor in turn, the one first
// that went second the round before, and reports the ratio of their times ("rapport").

#include "AlternanceMesures.h"
#include "ApplicationGraphique.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Texte/Dates/DateFormat.h"
#include "EssaiBancs.h"

#include <QClipboard>
#include <QFile>
#include <QTextStream>
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

const int32_t NombreLignesExport = static_cast<int32_t>(TailleBanc(100000, 1000));
constexpr int32_t NombreColonnesExport = 10;

class TProprietaireBenchExport : public TProprietaireTalmeoListe {};

// The list's data, made once before any timing: the text of each article, the HTML of each room, the painted text
// of each row.
struct TDonneesBenchExport {
  std::vector<QString> Textes, Html, Peints;

  TDonneesBenchExport() {
    Textes.resize(static_cast<size_t>(NombreLignesExport) + 1);
    Peints.resize(Textes.size());
    for (uint32_t i = 0; i < Textes.size(); ++i) {
      Textes[i] = QStringLiteral("Élève %1, classe \"%2\"").arg(i).arg(i % 30);
      Peints[i] = QStringLiteral("Peint %1").arg(i);
    }
    for (uint32_t i = 0; i < 400; ++i) Html.push_back(QStringLiteral("<b>Salle</b> %1").arg(i));
  }
};

// Column kinds: 0, 5 text; 1, 6 number; 2 date; 3 check; 4 HTML; 7, 8 text; 9 painted by the column.
class TColonneBenchExport : public TAbstractInfoColonneBase {
 public:
  TColonneBenchExport(TTalmeoListe* AGrille, const TDonneesBenchExport& ADonnees, int32_t AGenre)
      : FGrille(AGrille), FDonnees(ADonnees), FGenre(AGenre) {}
  bool GetInfosCell(uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) override {
    switch (FGenre) {
      case 1:
      case 6: AInfos.CreateNombre(AArticle * 1.25, 2, TypeAffichageZero::azVide, true); return true;
      case 2: AInfos.CreateDate(45000 + AArticle % 3000, TypeDateTimeFormat{dfAnnee4Digits}, 0); return true;
      case 3:
        AInfos.CreateCoche(AArticle % 2 ? TypeCocheSelec::csCocheVerteAvecCadre : TypeCocheSelec::csCocheVideAvecCadre,
                           false);
        return true;
      case 4: AInfos.CreateHtmlStd(FDonnees.Html[AArticle % 400]); return true;
      case 9: return false;
      default: AInfos.CreateStd(FDonnees.Textes[AArticle], TAlignment::taLeftJustify, {}); return true;
    }
  }
  void DessinerCellule(int32_t, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) override {
    FGrille->DrawStdCell(ARect, FDonnees.Peints[static_cast<size_t>(ARow)], AEtats);
  }

 private:
  TTalmeoListe* FGrille;
  const TDonneesBenchExport& FDonnees;
  int32_t FGenre;
};

// Articles are the data rows' numbers.
class TGrilleBenchExport : public TTalmeoListe {
 public:
  using TTalmeoListe::TTalmeoListe;
  bool ArticleDeLigne(int32_t ARow, uint32_t& AArticle) const override {
    AArticle = ARow >= FixedRows() && ARow < RowCount() ? static_cast<uint32_t>(ARow - FixedRows() + 1) : 0;
    return AArticle != 0;
  }
};

struct TListeBenchExport {
  TProprietaireBenchExport Proprietaire;
  TDonneesBenchExport Donnees;
  std::unique_ptr<TGrilleBenchExport> Grille;
  std::vector<std::unique_ptr<TColonneBenchExport>> Colonnes;

  TListeBenchExport() {
    ApplicationGraphique<QApplication>();
    Grille = std::make_unique<TGrilleBenchExport>(&Proprietaire);
    Grille->SetDefaultRowHeight(20);
    Grille->SetFixedCols(0);
    Grille->SetColCount(NombreColonnesExport);
    Grille->SetRowCount(NombreLignesExport + 1);
    Grille->resize(800, 600);
    for (int32_t i = 0; i < NombreColonnesExport; ++i) {
      Colonnes.push_back(CreerUnique<TColonneBenchExport>(Grille.get(), Donnees, i));
      Grille->FColonnesAffichees.push_back(Colonnes.back().get());
    }
  }
};

QString ItemBenchExport(const QString& AItem) {
  for (const QChar c : AItem)
    if (c.unicode() < 32 || c == u'"' || c == u'\t') {
      QString texte = AItem;
      texte.replace(u'"', QStringLiteral("\"\""));
      return u'"' + texte + u'"';
    }
  return AItem;
}

// A field of /proc/self/status in kilobytes (VmRSS, VmHWM); 0 when it cannot be read.
double KiloOctetsProcessus(const char* AChamp) {
  QFile fichier(QStringLiteral("/proc/self/status"));
  if (!fichier.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& ligne : fichier.readAll().split('\n'))
    if (ligne.startsWith(AChamp))
      return ligne.mid(static_cast<qsizetype>(strlen(AChamp)) + 1).trimmed().split(' ')[0].toDouble();
  return 0;
}

// The peak resident size starts again from the current one.
void ReinitialiserPicMemoire() {
  QFile fichier(QStringLiteral("/proc/self/clear_refs"));
  if (fichier.open(QIODevice::WriteOnly)) fichier.write("5");
}

void ExporterListe(benchmark::State& AEtat) {
  TListeBenchExport liste;
  qsizetype taille = 0;
  double pic = 0;
  for (auto _ : AEtat) {
    AEtat.PauseTiming();
    QApplication::clipboard()->clear();
    ReinitialiserPicMemoire();
    const double avant = KiloOctetsProcessus("VmRSS:");
    AEtat.ResumeTiming();
    liste.Grille->ExporterCSV(u'\t', nullptr, nullptr, -1, false, true);
    AEtat.PauseTiming();
    pic = std::max(pic, KiloOctetsProcessus("VmHWM:") - avant);
    taille = QApplication::clipboard()->text().size();
    AEtat.ResumeTiming();
  }
  AEtat.counters["caracteres"] = static_cast<double>(taille);
  // The memory the export takes at its peak over the output's own size (two bytes a character).
  AEtat.counters["memoire/sortie"] = taille > 0 ? pic * 1024 / (2.0 * static_cast<double>(taille)) : 0;
}
BENCHMARK(ExporterListe)->Unit(benchmark::kMillisecond);

// The items of the export, split as the floor writes them.
std::vector<QStringList> ItemsPlancher(TListeBenchExport& AListe) {
  const QStringList lignes = AListe.Grille->ExporterCSV(u'\t', nullptr, nullptr, -1, false, false);
  std::vector<QStringList> items;
  items.reserve(static_cast<size_t>(lignes.size()));
  for (const QString& ligne : lignes) items.push_back(ligne.split(u'\t'));
  return items;
}

void EcrirePlancher(const std::vector<QStringList>& AItems) {
  QString texte;
  QTextStream flux(&texte);
  for (const QStringList& ligne : AItems) {
    for (qsizetype i = 0; i < ligne.size(); ++i) {
      if (i > 0) flux << u'\t';
      flux << ItemBenchExport(ligne[i]);
    }
    flux << "\r\n";
  }
  flux.flush();
  QApplication::clipboard()->setText(texte);
  benchmark::DoNotOptimize(texte.data());
}

void PlancherExporterListe(benchmark::State& AEtat) {
  TListeBenchExport liste;
  const std::vector<QStringList> items = ItemsPlancher(liste);
  for (auto _ : AEtat) EcrirePlancher(items);
}
BENCHMARK(PlancherExporterListe)->Unit(benchmark::kMillisecond);

// Target: a ratio of at most 2.5.
void Rapport(benchmark::State& AEtat) {
  TListeBenchExport liste;
  const std::vector<QStringList> items = ItemsPlancher(liste);
  TAlternanceMesures mesures;
  for (auto _ : AEtat)
    mesures.Mesurer([&] { liste.Grille->ExporterCSV(u'\t', nullptr, nullptr, -1, false, true); },
                    [&] { EcrirePlancher(items); });
  AEtat.counters["rapport"] = mesures.Rapport();
}
BENCHMARK(Rapport)->Unit(benchmark::kMillisecond)->MinTime(DureeMinBanc(3));

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QApplication)
