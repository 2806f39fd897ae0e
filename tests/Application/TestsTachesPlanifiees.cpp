/*
 * Checks when scheduled tasks run, with a fake clock for the time and a hand-made idle turn
 * instead of a main loop. A test moves the clock, calls Tour and compares the task's execution
 * count. Tasks belong to the test's own references, while the service that runs them is shared
 * through a singleton. That singleton and the application services are process-wide, so both are
 * finalised after each test, in that order.
 */
#include "Application/Systeme/TachesPlanifiees.h"
#include "support/HorlogeFactice.h"

#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// Dates and periods are doubles counted in days: 30 * Seconde is 30/86400, about 0.000347.
constexpr double Seconde = 1.0 / 86400.0;

class TTacheEssai : public TTachePlanifiee {
 public:
  explicit TTacheEssai(TypeDeclenchementServiceInterne declenchement = dsiIdle) : TTachePlanifiee(declenchement) {}
  void Executer() override {
    // Counted before Action runs, so an execution that throws still shows in Executions.
    ++Executions;
    if (Action) Action();
  }
  int Executions = 0;
  int Erreurs = 0;
  QString DerniereErreur;
  std::function<void()> Action;

 protected:
  void SurErreur(const Exception& e) override {
    ++Erreurs;
    DerniereErreur = e.Message();
  }
};

class TachesPlanifiees : public ::testing::Test {
 protected:
  void TearDown() override {
    TSingletonTachesPlanifiees::Finaliser();
    TServicesApplication::Finaliser();
  }
  // One turn of the trigger's services (no main loop runs: every task service is on the idle trigger).
  static void Tour() { TServicesApplication::Invoquer(dsiIdle); }

  IPtr<TTacheEssai> Tache(double periodeSecondes) {
    auto tache = CreerInterface<TTacheEssai>();
    // A period of 0 asks for a single execution.
    tache->SetPeriode(periodeSecondes * Seconde);
    tache->SetDateDebut(FHorloge.Maintenant());
    tache->SetActive(true);
    return tache;
  }

  THorlogeFactice FHorloge;
};

TEST_F(TachesPlanifiees, UneTacheSExecuteAuPremierTourApresChaqueDate) {
  struct Pas {
    int64_t avanceMs;
    int executions;
  };
  struct Cas {
    const char* nom;
    int debutSecondes;  // after now
    std::vector<Pas> pas;
  };
  // The steps add up. A millionth of a day is 86.4 ms, so the first task is not due at 86 ms but
  // is at 87 ms. Its second date is 30 s: 29,987 ms is too early, 30,187 ms is past 30,086.4 ms.
  // The second task is too early at 3,599,000 ms and due at 3,600,100 ms.
  const Cas cas[] = {
      // Due a little more than a millionth of a day after its date, then every 30 s.
      {"une tâche est due un peu plus d'un millionième de jour après sa date", 0,
       {{0, 0}, {86, 0}, {1, 1}, {29900, 1}, {200, 2}}},
      {"rien ne s'exécute avant une date de début future", 3600, {{3599000, 0}, {1100, 1}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    {
      const auto tache = Tache(30);
      tache->SetDateDebut(FHorloge.Maintenant() + c.debutSecondes * Seconde);
      for (const Pas& p : c.pas) {
        SCOPED_TRACE(p.avanceMs);
        FHorloge.Avancer(p.avanceMs);
        Tour();
        EXPECT_EQ(tache->Executions, p.executions);
      }
    }
    // The block above has released the task; new services are then made for the next case.
    TSingletonTachesPlanifiees::Finaliser();
    TServicesApplication::Finaliser();
  }
}

TEST_F(TachesPlanifiees, ApresUnBlocageLesExecutionsManqueesNeSontPasRattrapees) {
  const auto tache = Tache(30);
  const TDateTime debut = FHorloge.Maintenant();
  FHorloge.Avancer(95000);
  Tour();
  // At 95 s the dates 0, 30, 60 and 90 s have all passed, yet two turns give one execution.
  Tour();
  EXPECT_EQ(tache->Executions, 1);
  // The next date is the first of the 30-s grid after now: 120 s after the start.
  EXPECT_NEAR(tache->DateProchaine(), debut + 120 * Seconde, 1e-9);
  FHorloge.Avancer(24000);
  Tour();
  EXPECT_EQ(tache->Executions, 1);
  // From 119 s, still too early, to 120.1 s, beyond the 86.4 ms margin.
  FHorloge.Avancer(1100);
  Tour();
  EXPECT_EQ(tache->Executions, 2);
}

TEST_F(TachesPlanifiees, UneTacheSansPeriodeSExecuteUneFois) {
  const auto tache = Tache(0);
  FHorloge.Avancer(1000);
  Tour();
  FHorloge.Avancer(1000);
  Tour();
  EXPECT_EQ(tache->Executions, 1);
  EXPECT_FALSE(tache->GetActive());
}

TEST_F(TachesPlanifiees, ExecutionImmediate) {
  const auto tache = CreerInterface<TTacheEssai>();
  tache->SetPeriode(30 * Seconde);
  // Overwrites the calendar set before: the 30 s period becomes 0 and the start date becomes now.
  tache->SetExecutionImmediate(true);
  EXPECT_TRUE(tache->GetActive());
  EXPECT_TRUE(tache->GetExecutionUnique());
  EXPECT_EQ(tache->GetPeriode(), 0);
  EXPECT_EQ(tache->GetDateDebut(), FHorloge.Maintenant());
  FHorloge.Avancer(100);
  Tour();
  Tour();
  EXPECT_EQ(tache->Executions, 1);
}

TEST_F(TachesPlanifiees, UneTacheInactiveNeSExecutePas) {
  const auto tache = CreerInterface<TTacheEssai>();
  tache->SetPeriode(Seconde);
  FHorloge.Avancer(5000);
  Tour();
  EXPECT_EQ(tache->Executions, 0);
}

TEST_F(TachesPlanifiees, UneTacheQuiEchoueGardeSonCalendrier) {
  const auto tache = Tache(30);
  tache->Action = [] { throw Exception(QStringLiteral("Purge impossible.")); };
  const auto autre = Tache(30);
  FHorloge.Avancer(1000);
  Tour();
  EXPECT_EQ(tache->Erreurs, 1);
  EXPECT_EQ(tache->DerniereErreur, "Purge impossible.");
  // The next task of the list was checked too.
  EXPECT_EQ(autre->Executions, 1);
  EXPECT_TRUE(tache->GetActive());
  FHorloge.Avancer(30000);
  Tour();
  EXPECT_EQ(tache->Executions, 2);
}

// An error of another kind than the program's own leaves the task's check without reaching its error hook; the
// service goes on with the next task all the same.
TEST_F(TachesPlanifiees, UneErreurDUnAutreGenreNArretePasLesAutresTaches) {
  const auto tache = Tache(30);
  tache->Action = [] { throw std::runtime_error("hors du programme"); };
  const auto autre = Tache(30);
  FHorloge.Avancer(1000);
  Tour();
  EXPECT_EQ(tache->Executions, 1);
  EXPECT_EQ(tache->Erreurs, 0);
  EXPECT_EQ(autre->Executions, 1);
}

TEST_F(TachesPlanifiees, DetruireUneTacheLEnleveDuServicePartage) {
  auto tache = Tache(30);
  const IPtr<IServiceTachesPlanifiees> service = TSingletonTachesPlanifiees::Service(dsiIdle);
  ASSERT_TRUE(service);
  auto* implementation = static_cast<TServiceTachesPlanifiees*>(service.get());
  EXPECT_EQ(implementation->NombreTaches(), 1);
  // Drops the last reference. The service's list does not own the task, otherwise the count would
  // stay at 1.
  tache = nullptr;
  EXPECT_EQ(implementation->NombreTaches(), 0);
  FHorloge.Avancer(60000);
  Tour();
}

TEST_F(TachesPlanifiees, UneTachePeutEnDetruireUneAutrePendantLeTour) {
  auto premiere = Tache(30);
  auto seconde = Tache(30);
  // Captured by reference, so that the test's own pointer is released while the service goes
  // through its tasks; the walk has to bear the loss of an entry.
  premiere->Action = [&] { seconde = nullptr; };
  FHorloge.Avancer(1000);
  Tour();
  EXPECT_EQ(premiere->Executions, 1);
  EXPECT_FALSE(seconde);
}

TEST_F(TachesPlanifiees, LesServicesPartagesSontLiberesParLaFinalisationPrecoce) {
  const auto tache = Tache(30);
  EXPECT_TRUE(TSingletonTachesPlanifiees::Service(dsiIdle));
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  EXPECT_FALSE(TSingletonTachesPlanifiees::Service(dsiIdle));
  // Nothing is left in the application services.
  FHorloge.Avancer(60000);
  Tour();
  // The test still holds the task, which outlives its service and is simply no longer run.
  EXPECT_EQ(tache->Executions, 0);
}

}  // namespace
