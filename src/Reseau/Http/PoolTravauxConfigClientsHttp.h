#pragma once
// The workers of the configuration tests and searches: a bounded pool of threads that run queued jobs in order.
// A search tests every known proxy on every test address; instead of one thread per pair, at most NbMaxDefaut
// threads (started as the jobs come) take the jobs in turn. After each job the configuration thread is signalled,
// so that its next turn collects the result.
//
//   TPoolTravauxConfigClientsHttp pool(threadConfig);
//   pool.Ajouter([=](bool annule) { if (!annule) test->Executer(); fini = true; });

#include <QList>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class TThreadConfigClientsHttp;

class TPoolTravauxConfigClientsHttp {
 public:
  // The bound of the workers of one test or search.
  static constexpr int NbMaxDefaut = 16;

  // threadConfig (may be null): signalled after each job.
  explicit TPoolTravauxConfigClientsHttp(TThreadConfigClientsHttp* threadConfig, int nbMax = NbMaxDefaut);
  // Drops the jobs not started (each called with annule true) and waits for the running ones.
  ~TPoolTravauxConfigClientsHttp();
  TPoolTravauxConfigClientsHttp(const TPoolTravauxConfigClientsHttp&) = delete;
  TPoolTravauxConfigClientsHttp& operator=(const TPoolTravauxConfigClientsHttp&) = delete;

  // A job runs once on a worker with annule false, or, when the pool is cancelled first, once with annule true
  // on the cancelling thread. A job must not raise.
  using TTravail = std::function<void(bool annule)>;
  void Ajouter(TTravail travail);
  // Calls the jobs not started with annule true; jobs added afterwards are cancelled at once.
  void Annuler();

  // The workers started so far (never above the bound).
  int NbTravailleurs() const;

 private:
  void Travailler();

  TThreadConfigClientsHttp* FThreadConfig;
  const int FNbMax;
  mutable std::mutex FVerrou;
  std::condition_variable FChangement;
  std::deque<TTravail> FTravaux;
  QList<std::thread*> FTravailleurs;
  int FNbLibres = 0;
  bool FAnnule = false;
  bool FFin = false;
};
