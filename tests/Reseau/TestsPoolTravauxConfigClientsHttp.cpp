// The bounded pool of workers of the configuration tests and searches.

#include "Reseau/Http/PoolTravauxConfigClientsHttp.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

// Jobs that stay running until released, and count how many ran at once.
struct TJobsRetenus {
  std::mutex Verrou;
  std::condition_variable Changement;
  bool Liberes = false;
  int EnCours = 0;
  int MaxEnCours = 0;
  int Executes = 0;
  int Annules = 0;

  TPoolTravauxConfigClientsHttp::TTravail Job() {
    return [this](bool annule) {
      std::unique_lock verrou(Verrou);
      if (annule) {
        ++Annules;
        Changement.notify_all();
        return;
      }
      MaxEnCours = std::max(MaxEnCours, ++EnCours);
      Changement.notify_all();
      Changement.wait(verrou, [this] { return Liberes; });
      --EnCours;
      ++Executes;
      Changement.notify_all();
    };
  }
  void AttendreEnCours(int n) {
    std::unique_lock verrou(Verrou);
    Changement.wait(verrou, [&] { return EnCours == n; });
  }
  void Liberer() {
    std::lock_guard verrou(Verrou);
    Liberes = true;
    Changement.notify_all();
  }
  void AttendreFin(int n) {
    std::unique_lock verrou(Verrou);
    Changement.wait(verrou, [&] { return Executes + Annules == n; });
  }
};

TEST(PoolTravauxConfigClientsHttp, NeDepassePasSaBorneEtExecuteTout) {
  struct Cas {
    int Borne;
    int NbJobs;
  };
  for (const Cas c : {Cas{16, 40}, Cas{4, 4}, Cas{16, 3}, Cas{1, 5}}) {
    TJobsRetenus jobs;
    TPoolTravauxConfigClientsHttp pool(nullptr, c.Borne);
    for (int i = 0; i < c.NbJobs; ++i) pool.Ajouter(jobs.Job());
    const int attendus = std::min(c.Borne, c.NbJobs);
    jobs.AttendreEnCours(attendus);  // as many as the bound allows run at once
    EXPECT_EQ(pool.NbTravailleurs(), attendus) << c.Borne << "/" << c.NbJobs;
    jobs.Liberer();
    jobs.AttendreFin(c.NbJobs);
    EXPECT_EQ(jobs.Executes, c.NbJobs);
    EXPECT_EQ(jobs.MaxEnCours, attendus);
    EXPECT_LE(pool.NbTravailleurs(), c.Borne);
  }
}

TEST(PoolTravauxConfigClientsHttp, LaBorneParDefautEstDeSeize) {
  TJobsRetenus jobs;
  TPoolTravauxConfigClientsHttp pool(nullptr);
  for (int i = 0; i < 100; ++i) pool.Ajouter(jobs.Job());
  jobs.AttendreEnCours(16);
  EXPECT_EQ(pool.NbTravailleurs(), 16);
  jobs.Liberer();
  jobs.AttendreFin(100);
  EXPECT_EQ(jobs.MaxEnCours, 16);
  EXPECT_EQ(pool.NbTravailleurs(), 16);
}

TEST(PoolTravauxConfigClientsHttp, AnnulerAbandonneLesJobsEnAttenteSansPerdreLesAutres) {
  TJobsRetenus jobs;
  {
    TPoolTravauxConfigClientsHttp pool(nullptr, 2);
    for (int i = 0; i < 5; ++i) pool.Ajouter(jobs.Job());
    jobs.AttendreEnCours(2);
    pool.Annuler();  // the three waiting are called cancelled at once
    EXPECT_EQ(jobs.Annules, 3);
    pool.Ajouter(jobs.Job());  // after cancellation: cancelled at once
    EXPECT_EQ(jobs.Annules, 4);
    jobs.Liberer();
  }  // the running ones end before the pool goes
  EXPECT_EQ(jobs.Executes, 2);
}

TEST(PoolTravauxConfigClientsHttp, LaDestructionAnnuleCeQuiNAPasCommence) {
  TJobsRetenus jobs;
  {
    TPoolTravauxConfigClientsHttp pool(nullptr, 1);
    for (int i = 0; i < 3; ++i) pool.Ajouter(jobs.Job());
    jobs.AttendreEnCours(1);
    jobs.Liberer();
  }
  EXPECT_EQ(jobs.Executes + jobs.Annules, 3);
  EXPECT_GE(jobs.Executes, 1);
}

}  // namespace
