/*
 * Lets a worker thread wake a chosen waker instead of the main thread, and lets its creator block
 * until the thread has initialised itself or ended.
 */
#include "Application/Systeme/QzThread.h"

#include <cassert>

TQzThread::TQzThread(const IPtr<IReveilThread>& reveilThreadControle, bool avecInitialisation)
    : FReveilThreadControle(reveilThreadControle), FAvecInitialisation(avecInitialisation) {}

// The thread calls the waker once it has finished: it must be over before the waker goes.
TQzThread::~TQzThread() { Arreter(); }

void TQzThread::SignalerFinInitialisation() {
  assert(FAvecInitialisation);
  SignalerDemarrage();
}

void TQzThread::AttendreFinInitialisation() {
  assert(FAvecInitialisation);
  // A false result means the thread ended before signalling, so its exception is taken over and
  // raised here, in the creator's thread.
  if (AttendreDemarrageOuFin()) return;
  PrendreExceptionNonGeree(true)->Raise();
}

void TQzThread::ReveillerThreadPrincipal() {
  if (FReveilThreadControle)
    FReveilThreadControle->Reveiller(this);
  else
    TThread::ReveillerThreadPrincipal();
}

std::function<void()> TQzThread::ActionReveilFin() {
  if (!FReveilThreadControle) return TThread::ActionReveilFin();
  // The action carries its own reference to the waker, so it does not read the member when it
  // runs.
  return [reveil = FReveilThreadControle, emetteur = this] { reveil->Reveiller(emetteur); };
}
