#pragma once
// The platform's thread class, over std::thread, with what the system relies on beyond an ordinary thread:
// - created suspended, started by Start;
// - a finished flag, set once Execute has returned or raised;
// - the exception that escaped Execute (the fatal exception), kept until someone takes it;
// - a waking operation, called on the thread once it has finished, whose default calls the process-wide wake
//   hook (installed by the main thread's wait service);
// - calls queued for the main thread (Queue), run there by CheckSynchronize;
// - an optional start-up signal that the creator can wait for (used by the system's own thread base).
//
// A subclass stops its thread in its own destructor (Arreter) before its members go: the base destructor only
// stops a thread that is still running as a last resort. Stopping waits at most DelaiMaxArret milliseconds: a
// thread that ignores its stop signal is then abandoned, with a trace, rather than hanging the program's end. An
// abandoned thread outlives its object: what it calls once Execute is over (the waking at its end) is taken at
// Start as a call that holds its own references (ActionReveilFin), never through the object.

#include "Plateforme/Exceptions.h"
#include "Plateforme/Objet.h"
#include "Plateforme/TextesUtilisateur.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

ORQ_TEXTE(System_Classes_RS_AucunMessage, "Aucun message")
ORQ_TEXTE(ClasseThread_RS_ThreadAbandonne_SD,
          "Le thread %s ne s'est pas arrêté dans les %d ms prévues : il est abandonné pour ne pas bloquer la fin du "
          "programme.")

class TThread : public TObject {
  ORQ_CLASSE(TThread, TObject)

 public:
  TThread();
  ~TThread() override;
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  void Start();
  // Asks the thread to stop (Execute reads Terminated).
  void Terminate();
  bool Terminated() const;
  bool Finished() const;
  bool Started() const { return FThread.joinable(); }
  // Waits for the end of the thread, without limit.
  void WaitFor();
  // Waits at most delaiMs milliseconds on the clock in force; true when the thread has ended.
  bool AttendreFin(uint32_t delaiMs);
  // The system's identifier of the thread, 0 before Start.
  uint32_t ThreadID() const;

  // The exception that ended the thread; none while it runs or when Execute returned normally. With
  // devenirProprietaire the caller takes it over (the thread forgets it); with creerSiNecessaire, a finished thread
  // without one yields a new exception "Aucun message" (the caller's).
  std::unique_ptr<Exception> PrendreExceptionNonGeree(bool creerSiNecessaire);
  // The same without taking it over: the thread keeps it.
  const Exception* GetExceptionNonGeree() const;
  // Waits for the end of the thread, then raises its fatal exception when there is one.
  void AttendreArret();

  // Names the calling thread for debuggers and system tools (the system keeps the first 15 bytes).
  static void NameThreadForDebugging(const QString& nom);

  // Queues a call for the main thread and wakes it through the wake hook; safe from any thread.
  static void Queue(std::function<void()> appel);
  // Runs the queued calls (on the main thread), in order; true when some ran. A call that raises lets its
  // exception through and leaves the calls after it queued.
  static bool CheckSynchronize();

  // How long stopping a thread waits before abandoning it.
  static constexpr uint32_t DelaiMaxArret = 30000;

 protected:
  virtual void Execute() = 0;
  // Called by the thread's own code and by Queue: wakes the main thread.
  virtual void ReveillerThreadPrincipal();
  // The waking the thread does once it has finished, taken at Start. It may run after the object is gone (an
  // abandoned thread), so it holds its own references and never reaches the object; the default calls the wake
  // hook.
  virtual std::function<void()> ActionReveilFin();

  // Terminate, then wait for the end at most DelaiMaxArret milliseconds; beyond that the thread is abandoned.
  void Arreter();

  // The start-up signal: set by the thread; waited for by the creator until it is set or the thread has ended.
  // True when it was set.
  void SignalerDemarrage();
  bool AttendreDemarrageOuFin();

 private:
  struct TEtat;
  std::shared_ptr<TEtat> FEtat;
  std::thread FThread;
};

// The process-wide wake hook: what wakes the main thread when a worker ends or queues a call. The hook is called
// under a lock, so that a hook removed is never called afterwards.
using TCrochetReveil = std::function<void()>;
// Installs a hook (none removes it) and answers the previous one.
TCrochetReveil DefinirCrochetReveil(TCrochetReveil crochet);
void AppelerCrochetReveil();

// The requests that the modal loops running end (the program's stop asked while windows are open): a loop notes the
// count when it starts and gives way once it moves, whatever library runs it; loops started afterwards run
// normally. A request wakes the main thread.
uint64_t GenerationFinBouclesModales();
void DemanderFinBouclesModales();
// What a request also runs, on the requesting thread: it closes the windows whose loop is the toolkit's own (the
// menu of a tool button), which the count does not reach. Installs a hook (none removes it), answers the previous.
using TCrochetFinBouclesModales = std::function<void()>;
TCrochetFinBouclesModales DefinirCrochetFinBouclesModales(TCrochetFinBouclesModales crochet);

// Where a thread's trace lines go (the abandonment of a thread); none restores the default, the error output.
using TSortieTraceThreads = std::function<void(const QString&)>;
TSortieTraceThreads DefinirSortieTraceThreads(TSortieTraceThreads sortie);
