#pragma once
// TQzThread: the base of the system's own worker threads. Beyond the platform's thread class it adds
//   - a controlling waker: the thread wakes that IReveilThread, rather than the main thread, when it has ended;
//   - an optional start-up handshake: the creator waits until the thread has done its own initialisation, and gets
//     the exception that ended the thread when the thread died first.
//
//   class TMonThread : public TQzThread {
//    public:
//     TMonThread(const IPtr<IReveilThread>& reveil) : TQzThread(reveil, true) {}
//     ~TMonThread() override { Arreter(); }   // before the members go
//    protected:
//     void Execute() override { /* open its resources */ SignalerFinInitialisation(); /* work loop */ }
//   };
//   auto t = CreerUnique<TMonThread>(reveil); t->Start(); t->AttendreFinInitialisation();

#include "Application/Attente.h"
#include "Plateforme/ClasseThread.h"

class TQzThread : public TThread {
  ORQ_CLASSE(TQzThread, TThread)

 public:
  // Created suspended: the caller starts it.
  TQzThread(const IPtr<IReveilThread>& reveilThreadControle, bool avecInitialisation);
  ~TQzThread() override;

  // Called by the thread itself once its start-up is done.
  void SignalerFinInitialisation();
  // Called by the creator after Start: returns once the thread has signalled; when the thread ended first,
  // raises the exception that ended it, or "Aucun message" when it ended without one.
  void AttendreFinInitialisation();

  const IPtr<IReveilThread>& ReveilThreadControle() const { return FReveilThreadControle; }

 protected:
  // Wakes the controlling waker (with the thread as sender) when there is one, else the main thread.
  void ReveillerThreadPrincipal() override;
  // The same at the thread's end, through the thread's own reference to the waker.
  std::function<void()> ActionReveilFin() override;

 private:
  IPtr<IReveilThread> FReveilThreadControle;
  bool FAvecInitialisation;
};
