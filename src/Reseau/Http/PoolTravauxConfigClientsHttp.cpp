/*
 * Runs queued jobs on threads created on demand, under one mutex that guards the queue, the worker
 * list, the idle count and both flags. Ajouter queues a job, Travailler takes it from the front,
 * and Annuler empties the queue. Jobs are called with the mutex released.
 */
#include "Reseau/Http/PoolTravauxConfigClientsHttp.h"

#include "Reseau/Http/ThreadConfigClientsHttp.h"

TPoolTravauxConfigClientsHttp::TPoolTravauxConfigClientsHttp(TThreadConfigClientsHttp* threadConfig, int nbMax)
    : FThreadConfig(threadConfig), FNbMax(nbMax < 1 ? 1 : nbMax) {}

TPoolTravauxConfigClientsHttp::~TPoolTravauxConfigClientsHttp() {
  // Cancelling first leaves the queue empty and closed, so each worker finds nothing left once
  // FFin is set and can be joined.
  Annuler();
  QList<std::thread*> travailleurs;
  {
    std::lock_guard verrou(FVerrou);
    FFin = true;
    travailleurs = FTravailleurs;
  }
  FChangement.notify_all();
  for (std::thread* travailleur : travailleurs) {
    travailleur->join();
    delete travailleur;
  }
}

void TPoolTravauxConfigClientsHttp::Ajouter(TTravail travail) {
  {
    std::unique_lock verrou(FVerrou);
    if (!FAnnule) {
      FTravaux.push_back(std::move(travail));
      // With one idle worker and two queued jobs, 1 < 2 starts another thread; with one queued
      // job, the idle worker is woken instead.
      if (FNbLibres < static_cast<int>(FTravaux.size()) && FTravailleurs.size() < FNbMax)
        FTravailleurs.append(new std::thread([this] { Travailler(); }));
      else
        FChangement.notify_one();
      return;
    }
  }
  travail(true);
}

void TPoolTravauxConfigClientsHttp::Annuler() {
  std::deque<TTravail> abandonnes;
  {
    std::lock_guard verrou(FVerrou);
    FAnnule = true;
    abandonnes.swap(FTravaux);
  }
  for (TTravail& travail : abandonnes) travail(true);
  if (!abandonnes.empty() && FThreadConfig) FThreadConfig->SignalerEvenement();
}

int TPoolTravauxConfigClientsHttp::NbTravailleurs() const {
  std::lock_guard verrou(FVerrou);
  return static_cast<int>(FTravailleurs.size());
}

void TPoolTravauxConfigClientsHttp::Travailler() {
  std::unique_lock verrou(FVerrou);
  for (;;) {
    ++FNbLibres;
    FChangement.wait(verrou, [this] { return FFin || !FTravaux.empty(); });
    --FNbLibres;
    if (FTravaux.empty()) return;
    TTravail travail = std::move(FTravaux.front());
    FTravaux.pop_front();
    verrou.unlock();
    try {
      travail(false);
      if (FThreadConfig) FThreadConfig->SignalerEvenement();
    } catch (...) {
      // A job reports its failures in its results; nothing may end the worker.
    }
    verrou.lock();
  }
}
