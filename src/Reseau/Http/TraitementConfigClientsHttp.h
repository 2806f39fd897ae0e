#pragma once
// The base of the configuration treatments, the base of their worker threads and the end condition a caller
// waits on. A treatment with a worker stores its inputs and starts its worker; the caller hands it to the
// configuration thread (AjouterTraitement) and waits on a TConditionFinDAttenteTraitementConfigClientsHttp
// through its IAttente. The worker's end signals the configuration thread, whose next turn steps the treatment:
// the results are collected, and Achever wakes the caller.
//
//   auto t = CreerInterface<TTraitementAutoProxy>(attente, thread, session, urlConfig, url);
//   thread.AjouterTraitement(t);
//   attente->Attendre(CreerInterface<TConditionFinDAttenteTraitementConfigClientsHttp>(&thread, t), -1);

#include "Application/Attente.h"
#include "Plateforme/ClasseThread.h"
#include "Reseau/Http/ThreadConfigClientsHttp.h"

#include <atomic>

class TTraitementConfigClientsHttp : public TObjetInterfacable, public ITraitementConfigClientsHttp {
  ORQ_INTERFACES(TTraitementConfigClientsHttp, TObjetInterfacable, ITraitementConfigClientsHttp)

 public:
  // reveil: whom to wake when done (the waiting caller), or none.
  explicit TTraitementConfigClientsHttp(const IPtr<IReveilThread>& reveil)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FReveilThread(reveil) {}

  bool EstAcheve() override { return FAcheve.load(); }
  void Annuler() override {}

 protected:
  // Marks the treatment done, then wakes whom it must.
  void Achever();

 private:
  std::atomic<bool> FAcheve{false};
  IPtr<IReveilThread> FReveilThread;
};

// A worker of a treatment: its end sets the configuration thread's event.
class TThreadTraitementConfigClientsHttp : public TThread {
  ORQ_CLASSE(TThreadTraitementConfigClientsHttp, TThread)

 public:
  explicit TThreadTraitementConfigClientsHttp(TThreadConfigClientsHttp* threadConfig) : FThreadConfig(threadConfig) {}

 protected:
  void ReveillerThreadPrincipal() override;
  std::function<void()> ActionReveilFin() override;

 private:
  TThreadConfigClientsHttp* FThreadConfig;
};

// Ends a wait on a treatment; raises the configuration thread's exception (or "Aucun message") when that thread
// has ended.
class TConditionFinDAttenteTraitementConfigClientsHttp : public TObjetInterfacable, public IConditionFinDAttente {
  ORQ_INTERFACES(TConditionFinDAttenteTraitementConfigClientsHttp, TObjetInterfacable, IConditionFinDAttente)

 public:
  TConditionFinDAttenteTraitementConfigClientsHttp(TThreadConfigClientsHttp* threadConfig,
                                                   const IPtr<ITraitementConfigClientsHttp>& traitement)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FThreadConfig(threadConfig), FTraitement(traitement) {}
  bool AttenteTerminee(bool arretApplication, bool avantSommeil) override;

 private:
  TThreadConfigClientsHttp* FThreadConfig;
  IPtr<ITraitementConfigClientsHttp> FTraitement;
};
