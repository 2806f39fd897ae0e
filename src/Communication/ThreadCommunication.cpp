/*
 * Runs a communication sequencer on its own thread and hands it the requests of other threads. A
 * request enters FPileExterne under the lock, and the push that finds this queue empty signals the
 * loop. The command packet then calls TraiterActions, which moves the whole batch to FPileInterne
 * and executes it without the lock. Requests left at destruction are cancelled on the subscriber,
 * if there is one.
 */
#include "Communication/ThreadCommunication.h"

namespace {

// The command packet of the completion loop: it runs the requests queued for the thread.
class TParamCommandeTraiterActions : public TParamOperationOverlapped {
 public:
  explicit TParamCommandeTraiterActions(TThreadCommunication* AThread) : FThread(AThread) {}
  void TraiterFinOperation(int32_t, uint32_t) override { FThread->TraiterActions(); }

 private:
  TThreadCommunication* FThread;
};

class TDelegueAvecPileActionsThread : public TObjetInterfacable, public IAvecPileActionsSequenceurCommunication {
  ORQ_INTERFACES(TDelegueAvecPileActionsThread, TObjetInterfacable, IAvecPileActionsSequenceurCommunication)

 public:
  explicit TDelegueAvecPileActionsThread(TThreadCommunication* AThread)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FThread(AThread) {}
  void EmpilerAction(TActionSequenceurCommunication* AAction) override { FThread->EmpilerAction(AAction); }

 private:
  TThreadCommunication* FThread;  // the thread owns the proxy that holds this delegate
};

}  // namespace

TThreadCommunication::TThreadCommunication(const IPtr<IReveilThread>& AReveilThreadService,
                                           const IPtr<IPointDAttacheCanauxCommunication>& APointDAttache,
                                           const IPtr<IAbonneCommunication>& AAbonneCommunication,
                                           bool AEncapsulerMessagesEnModeFlux)
    : TQzThread(AReveilThreadService, false),
      FSequenceur(std::make_unique<TSequenceurCommunication>(APointDAttache, AAbonneCommunication,
                                                             AEncapsulerMessagesEnModeFlux)),
      FAbonneCommunication(AAbonneCommunication) {
  FSequenceur->SetParamCommandes(new TParamCommandeTraiterActions(this));
  FProxySequenceur = std::make_unique<TProxySequenceurCommunication>(
      IPtr<IAvecPileActionsSequenceurCommunication>(CreerInterface<TDelegueAvecPileActionsThread>(this)));
}

TThreadCommunication::~TThreadCommunication() {
  // Normally over already (the service waits for the end); a thread still running is told to close everything.
  if (Started() && !Finished()) FProxySequenceur->DemanderArret(true);
  // Must precede the cleaning below: FPileInterne is used without the lock, so the loop must no
  // longer be running when it is touched.
  Arreter();
  if (FAbonneCommunication) {
    // The internal queue goes first, since its requests are older. It can still hold some when an
    // exception from Executer cut a batch short.
    AnnulerActions(FPileInterne);
    std::lock_guard verrou(FSectionCritique);
    AnnulerActions(FPileExterne);
  }
  // With a subscriber both queues are empty by now; without one, the requests go here without a
  // call to Annuler.
  FPileInterne.Vider(true);
  FPileExterne.Vider(true);
  FProxySequenceur.reset();
  // The packet made in the constructor is destroyed through the sequencer, hence before the
  // sequencer itself.
  FSequenceur->DetruireParamCommandes();
  FSequenceur.reset();
}

void TThreadCommunication::AnnulerActions(TPileObjetsEmpilables& APile) {
  TObjetEmpilable* objet = nullptr;
  while (APile.TryDepiler(objet)) {
    const std::unique_ptr<TActionSequenceurCommunication> action(static_cast<TActionSequenceurCommunication*>(objet));
    action->Annuler(FAbonneCommunication.get());
  }
}

void TThreadCommunication::EmpilerAction(TActionSequenceurCommunication* AAction) {
  bool etaitVide;
  {
    std::lock_guard verrou(FSectionCritique);
    etaitVide = FPileExterne.EstVide();
    FPileExterne.Empiler(AAction);
  }
  // A queue that was not empty already has its wake-up under way: of three quick pushes only the
  // first signals, and one pass takes all three. If the loop empties the queue before this signal,
  // the extra pass merely finds nothing to run.
  if (etaitVide) FSequenceur->SignalerCommandes();
}

void TThreadCommunication::EmpilerActions(TPileObjetsEmpilables& AActions) {
  if (AActions.EstVide()) return;
  bool etaitVide;
  {
    std::lock_guard verrou(FSectionCritique);
    // Read before the transfer, which would make the answer false every time.
    etaitVide = FPileExterne.EstVide();
    FPileExterne.TransfererDepuis(AActions);
  }
  if (etaitVide) FSequenceur->SignalerCommandes();
}

void TThreadCommunication::TraiterActions() {
  {
    std::lock_guard verrou(FSectionCritique);
    // Only the transfer is locked. An action may therefore queue another while it executes without
    // blocking on this non-recursive mutex; the new one waits in FPileExterne for a later pass.
    FPileInterne.TransfererDepuis(FPileExterne);
  }
  TObjetEmpilable* objet = nullptr;
  while (FPileInterne.TryDepiler(objet)) {
    const std::unique_ptr<TActionSequenceurCommunication> action(static_cast<TActionSequenceurCommunication*>(objet));
    action->Executer(*FSequenceur);
  }
  // Each wake of the loop (a request or the end of its longest wait) looks at the channels' delays.
  FSequenceur->VerifierDelais();
}

void TThreadCommunication::Execute() {
  NameThreadForDebugging(QStringLiteral("Communication"));
  try {
    FSequenceur->Initialiser();
    FSequenceur->Boucler();
  } catch (...) {
    // Finalisation also follows a failed initialisation or loop, on this same thread, before the
    // exception goes on.
    FSequenceur->Finaliser();
    throw;
  }
  FSequenceur->Finaliser();
}
