// The deferred treatments against the event loop's own queued calls: 10,000 ready treatments drained one per
// examination, then the same behind 1,000 waiting treatments, beside 10,000 calls queued with
// QMetaObject::invokeMethod and run by the event loop. The waiting ones either cannot tell when they will be ready
// (asked at every examination) or wait for a time an hour away and say so (set aside until then). Each case
// reports its time per item; the counter "ratio" of the treatments is their time over the queued calls' time,
// measured in the same program.

#include "ApplicationGraphique.h"
#include "Plateforme/Horloge.h"
#include "ServeursAdministres/ImplGestionTraitementDiffere.h"

#include <QMetaObject>
#include <QObject>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int NombrePrets = 10000;

class TTraitementAttente : public TTraitementDiffere {
  ORQ_CLASSE(TTraitementAttente, TTraitementDiffere)

 public:
  bool Executer() override { return true; }
  uint8_t PeutEtreExecute(bool) override { return tdPasEncore; }
};

class TTraitementAttenteEcheance : public TTraitementAttente, public ITraitementDiffereEcheance {
  ORQ_INTERFACES(TTraitementAttenteEcheance, TTraitementAttente, ITraitementDiffereEcheance)

 public:
  int64_t PasPretAvant() override { return FPret; }

 private:
  int64_t FPret = Horloge().TickCount() + 3600 * 1000;
};

double SecondesAppelsEnFile() {
  ApplicationGraphique();
  QObject cible;
  int appels = 0;
  const auto debut = std::chrono::steady_clock::now();
  for (int i = 0; i < NombrePrets; ++i) QMetaObject::invokeMethod(&cible, [&appels] { ++appels; }, Qt::QueuedConnection);
  while (appels < NombrePrets) QCoreApplication::processEvents();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

template <class TAttente = TTraitementAttente>
void Drainer(benchmark::State& etat, int attente) {
  ApplicationGraphique();
  const double reference = SecondesAppelsEnFile();
  double total = 0;
  for (auto _ : etat) {
    etat.PauseTiming();
    auto gestion = CreerInterface<TGestionTraitementDiffere>();
    for (int i = 0; i < attente; ++i)
      gestion->Ajouter(IPtr<ITraitementDiffere>(CreerInterface<TAttente>()), false);
    int faits = 0;
    for (int i = 0; i < NombrePrets; ++i) gestion->AjouterCallback([&faits] { ++faits; }, false);
    etat.ResumeTiming();
    const auto debut = std::chrono::steady_clock::now();
    while (faits < NombrePrets) gestion->Traiter(false);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    etat.PauseTiming();
    gestion->Arreter();
    gestion = nullptr;
    TServicesApplication::Finaliser();
    etat.ResumeTiming();
  }
  etat.SetItemsProcessed(etat.iterations() * NombrePrets);
  etat.counters["ratio"] = total / static_cast<double>(etat.iterations()) / reference;
}

void BM_TraitementsPrets(benchmark::State& etat) { Drainer(etat, 0); }
void BM_TraitementsPretsDerriere1000EnAttente(benchmark::State& etat) { Drainer(etat, 1000); }
void BM_TraitementsPretsDerriere1000AttendantUneHeure(benchmark::State& etat) {
  Drainer<TTraitementAttenteEcheance>(etat, 1000);
}

void BM_AppelsEnFile(benchmark::State& etat) {
  for (auto _ : etat) benchmark::DoNotOptimize(SecondesAppelsEnFile());
  etat.SetItemsProcessed(etat.iterations() * NombrePrets);
}

// An examination that finds nothing to run.
void BM_TourVide(benchmark::State& etat) {
  ApplicationGraphique();
  auto gestion = CreerInterface<TGestionTraitementDiffere>();
  for (auto _ : etat) benchmark::DoNotOptimize(gestion->Traiter(false));
  gestion->Arreter();
}

}  // namespace

BENCHMARK(BM_TraitementsPrets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraitementsPretsDerriere1000EnAttente)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TraitementsPretsDerriere1000AttendantUneHeure)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AppelsEnFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TourVide);

ORQ_BENCHMARK_MAIN_GRAPHIQUE(QGuiApplication)
