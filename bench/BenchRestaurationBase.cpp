// The restore list filled for 1,000 backups of the test server on loopback (TCP), beside the same 1,000 card
// reads (GetInfosBase) alone: the list adds the file search, the reading of each card and the sorted rows, and
// must stay within 1.2 times the calls it cannot avoid. The run "Rapport" times both in turn and reports their
// ratio (counter "rapport", the target: at most 1.2); "ListeSansAppels" is the list's own work alone.

#include "AlternanceMesures.h"
#include "ApplicationGraphique.h"
#include "EssaiBancs.h"
#include "FichierBaseEssai.h"
#include "ServeursAdministres/Bases/AffichageRestaurationBase.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int NombreFichiersBench = 1000;

struct TBancRestauration {
  std::unique_ptr<fichier_base_essai::TConsoleFichierBaseEssai> Essai;
  IPtr<IServiceInfosFichiersServeur> Infos;
  IPtr<IServiceRechercheSauvegardeArchivage> Recherche;
  QStringList Fichiers;

  TBancRestauration() {
    Essai = std::make_unique<fichier_base_essai::TConsoleFichierBaseEssai>(true);
    auto& etat = Essai->Etat;
    etat.Sauvegarde.RepertoireSauvegarde = QStringLiteral("D:\\Sauvegardes");
    etat.Archivage.RepertoireArchivage = QStringLiteral("D:\\Archives");
    for (int i = 0; i < NombreFichiersBench; ++i) {
      const QString nom = QStringLiteral("college%1.sauvs").arg(i, 4, 10, QLatin1Char('0'));
      etat.SauvegardesArchives.append(
          {etat.Sauvegarde.RepertoireSauvegarde, nom, EncodeDate(2024, 1, 1) + i / 24.0,
           serveur_essai::TexteCarteIdentiteEssai(QString(), QStringLiteral("College"),
                                                  {{QStringLiteral("NBMATIERES"), i}, {QStringLiteral("NBELEVES"), 600}}),
           {}});
      Fichiers << etat.SauvegardesArchives.last().NomComplet();
    }
    if (!Essai->Connecter()) throw Exception(QStringLiteral("connexion au serveur d'essai impossible"));
    Essai->FichierBase()->Actualiser();
    Essai->Archivage()->Actualiser();
    auto* serveur = static_cast<TGestionServeurAdministreSignale*>(&Essai->Serveur());
    Infos = ServiceServeurSiRecense<IServiceInfosFichiersServeur>(serveur);
    Recherche = ServiceServeurSiRecense<IServiceRechercheSauvegardeArchivage>(serveur);
  }
  void RemplirListe() {
    TInfosAffichageRestaurationBase modele(Infos, Recherche,
                                           IPtr<IAdminGestionArchivageSauvegarde>(Essai->Archivage()), 2, 1, MALR_ORQ);
    modele.Actualiser(QStringLiteral("D:\\Bases\\college.orq"), nullptr, GARB_SauvegardesEtArchives);
    if (modele.NombreDeRestaurationBase() != NombreFichiersBench + 1 || modele.ListeIncomplete())
      throw Exception(QStringLiteral("liste incomplète"));
  }
  void LireCartes() {
    QString carte;
    for (const QString& fichier : Fichiers) benchmark::DoNotOptimize(Recherche->GetInfosBase(fichier, QStringLiteral("college"), carte));
  }
};

TBancRestauration& Banc() {
  static TBancRestauration* banc = [] {
    auto* b = new TBancRestauration;
    ApresBancsGraphiques([b] { delete b; });
    return b;
  }();
  return *banc;
}

void BM_ListeRemplie(benchmark::State& state) {
  TBancRestauration& banc = Banc();
  for (auto _ : state) banc.RemplirListe();
  state.SetItemsProcessed(state.iterations() * NombreFichiersBench);
}
BENCHMARK(BM_ListeRemplie)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GetInfosBaseSeuls(benchmark::State& state) {
  TBancRestauration& banc = Banc();
  for (auto _ : state) banc.LireCartes();
  state.SetItemsProcessed(state.iterations() * NombreFichiersBench);
}
BENCHMARK(BM_GetInfosBaseSeuls)->Unit(benchmark::kMillisecond)->UseRealTime();

// The search's answers held in this process: what the list costs beyond the calls (the cards read, the rows
// made, dated and ordered).
class TRechercheEnMemoire : public TObjetInterfacable, public IServiceRechercheSauvegardeArchivage {
  ORQ_INTERFACES(TRechercheEnMemoire, TObjetInterfacable, IServiceRechercheSauvegardeArchivage)

 public:
  TRechercheEnMemoire() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void GetListeBases(const QList<QString>&, const QList<bool>&, QList<QString>& ANoms, QList<int32_t>& AIndex,
                     QList<double>& ADates) override {
    ANoms = Noms;
    AIndex = Index;
    ADates = Dates;
  }
  bool GetInfosBase(const QString&, const QString&, QString& ACarte) override {
    ACarte = Carte;
    return true;
  }
  QList<QString> Noms;
  QList<int32_t> Index;
  QList<double> Dates;
  QString Carte;
};

void BM_ListeSansAppels(benchmark::State& state) {
  TBancRestauration& banc = Banc();
  auto recherche = CreerInterface<TRechercheEnMemoire>();
  banc.Recherche->GetListeBases({QStringLiteral("D:\\Sauvegardes\\college*.sauvs")}, {false}, recherche->Noms,
                                recherche->Index, recherche->Dates);
  banc.Recherche->GetInfosBase(banc.Fichiers.first(), QStringLiteral("college"), recherche->Carte);
  for (auto _ : state) {
    TInfosAffichageRestaurationBase modele(nullptr, IPtr<IServiceRechercheSauvegardeArchivage>(recherche),
                                           IPtr<IAdminGestionArchivageSauvegarde>(banc.Essai->Archivage()), 2, 1,
                                           MALR_ORQ);
    modele.Actualiser(QStringLiteral("D:\\Bases\\college.orq"), nullptr, GARB_SauvegardesEtArchives);
    if (modele.NombreDeRestaurationBase() != NombreFichiersBench + 1) state.SkipWithError("liste incomplète");
  }
  state.SetItemsProcessed(state.iterations() * NombreFichiersBench);
}
BENCHMARK(BM_ListeSansAppels)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both in turn within each iteration, the one first that went second the time before (AlternanceMesures.h), so
// that the machine's drift touches both sides; the ratio of their sums.
void BM_Rapport(benchmark::State& state) {
  TBancRestauration& banc = Banc();
  TAlternanceMesures mesures;
  for (auto _ : state) mesures.Mesurer([&] { banc.RemplirListe(); }, [&] { banc.LireCartes(); });
  state.counters["rapport"] = mesures.Rapport();
  state.counters["ms_liste"] = 1000 * mesures.SecondesNous() / static_cast<double>(state.iterations());
  state.counters["ms_appels"] = 1000 * mesures.SecondesPair() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(TailleBanc(10, 1));

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QApplication)
