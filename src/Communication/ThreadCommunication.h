#pragma once
// The communication thread: it runs one communication sequencer (initialisation, completion loop, finalisation)
// on its end point. Other threads reach the sequencer only through the thread's locked queue of requests
// (PileActionsSequenceurCommunication.h), which the loop runs between two completions: a push onto an empty queue
// posts the command packet that wakes the loop.

#include "Application/Systeme/QzThread.h"
#include "Communication/PileActionsSequenceurCommunication.h"
#include "Communication/SequenceurCommunication.h"
#include "Objets/ObjetsEmpilables.h"

#include <memory>
#include <mutex>

class TThreadCommunication : public TQzThread {
  ORQ_CLASSE(TThreadCommunication, TQzThread)

 public:
  // Created suspended. The sequencer is made here: an end point already driven by another thread raises.
  TThreadCommunication(const IPtr<IReveilThread>& AReveilThreadService,
                       const IPtr<IPointDAttacheCanauxCommunication>& APointDAttache,
                       const IPtr<IAbonneCommunication>& AAbonneCommunication, bool AEncapsulerMessagesEnModeFlux);
  // The requests still queued are cancelled on the subscriber (a send someone waits for reports it).
  ~TThreadCommunication() override;

  TProxySequenceurCommunication& ProxySequenceur() { return *FProxySequenceur; }

  // Any thread: takes the action over and queues it.
  void EmpilerAction(TActionSequenceurCommunication* AAction);
  // Any thread: takes the whole queue over (left empty) and queues it in one go, with at most one wake-up.
  void EmpilerActions(TPileObjetsEmpilables& AActions);
  // The communication thread, from the command operation: runs the queued requests, oldest first.
  void TraiterActions();

 protected:
  void Execute() override;

 private:
  void AnnulerActions(TPileObjetsEmpilables& APile);

  std::unique_ptr<TSequenceurCommunication> FSequenceur;
  std::mutex FSectionCritique;
  TPileObjetsEmpilables FPileInterne;
  TPileObjetsEmpilables FPileExterne;
  std::unique_ptr<TProxySequenceurCommunication> FProxySequenceur;
  IPtr<IAbonneCommunication> FAbonneCommunication;
};
