// The restore list filled for 1,000 backups of the test server on loopback (TCP), beside the same 1,000 card
// reads (GetInfosBase) alone: the list adds the file search, the reading of each card and the sorted rows, and
// must stay within 1.2 times the calls it cannot avoid. The run "Rapport" times both in turn and reports their
// ratio (counter "rapport", the target: at most 1.2).

#include "ApplicationGraphique.h"
#include "FichierBaseEssai.h"
#include "ServeursAdministres/Bases/AffichageRestaurationBase.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"

#include <benchmark/benchmark.h>

#include <chrono>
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

// Both in turn, so that they share the machine's state; the ratio of their sums.
void BM_Rapport(benchmark::State& state) {
  TBancRestauration& banc = Banc();
  using THorloge = std::chrono::steady_clock;
  double liste = 0, appels = 0;
  for (auto _ : state) {
    const auto t0 = THorloge::now();
    banc.RemplirListe();
    const auto t1 = THorloge::now();
    banc.LireCartes();
    const auto t2 = THorloge::now();
    liste += std::chrono::duration<double>(t1 - t0).count();
    appels += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["rapport"] = appels > 0 ? liste / appels : 0;
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QApplication)
