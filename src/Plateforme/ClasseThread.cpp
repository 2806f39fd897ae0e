/*
 * Runs Execute on a std::thread and keeps its flags, its exception and its final waking in a TEtat
 * shared by the object and the thread, so that the thread can outlive the object. Terminate only
 * raises a flag that Execute has to poll; AttendreArret joins and raises again what escaped
 * Execute. The destructor goes through Arreter, which waits up to DelaiMaxArret and then detaches.
 * Queue stores a call and fires the waking hook; CheckSynchronize runs the stored calls on
 * whichever thread calls it.
 */
#include "Plateforme/ClasseThread.h"

#include "Plateforme/Horloge.h"
#include "Plateforme/TickCount.h"

#include <QList>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

// Verrou guards the flags, Id and Fatale. ReveilFin is not locked: Start writes it before the
// thread exists, and afterwards only the thread touches it.
struct TThread::TEtat {
  std::mutex Verrou;
  std::condition_variable Changement;
  bool Termine = false;       // Terminate asked
  bool Fini = false;          // Execute returned or raised
  bool Sorti = false;         // the thread's last step is done
  bool Abandonne = false;     // the owner gave up waiting
  bool Demarrage = false;     // start-up signal
  uint32_t Id = 0;
  std::function<void()> ReveilFin;  // the waking at the end, with its own references
  std::unique_ptr<Exception> Fatale;
};

namespace {

struct TCrochet {
  std::mutex Verrou;
  TCrochetReveil Crochet;
};

TCrochet& Crochet() {
  // Allocated and never freed, so that a detached thread still running while the program's statics
  // are destroyed finds a valid mutex.
  static auto* crochet = new TCrochet;
  return *crochet;
}

struct TFileAppels {
  std::mutex Verrou;
  QList<std::function<void()>> Appels;
};

TFileAppels& FileAppels() {
  static auto* file = new TFileAppels;
  return *file;
}

struct TSortieTrace {
  std::mutex Verrou;
  TSortieTraceThreads Sortie;
};

TSortieTrace& SortieTrace() {
  static auto* sortie = new TSortieTrace;
  return *sortie;
}

void Tracer(const QString& ligne) {
  TSortieTrace& s = SortieTrace();
  std::lock_guard verrou(s.Verrou);
  if (s.Sortie)
    s.Sortie(ligne);
  else
    std::fprintf(stderr, "%s\n", ligne.toUtf8().constData());
}

}  // namespace

TThread::TThread() : FEtat(std::make_shared<TEtat>()) {}

TThread::~TThread() { Arreter(); }

void TThread::Start() {
  if (FThread.joinable()) return;
  // Fetched now because the object may be gone when the thread ends.
  FEtat->ReveilFin = ActionReveilFin();
  FThread = std::thread([this, etat = FEtat] {
    {
      std::lock_guard verrou(etat->Verrou);
      etat->Id = static_cast<uint32_t>(gettid());
    }
    std::unique_ptr<Exception> fatale;
    try {
      Execute();
    } catch (const Exception& e) {
      fatale.reset(e.Clone());
    } catch (const std::exception& e) {
      fatale = std::make_unique<Exception>(QString::fromLocal8Bit(e.what()));
    } catch (...) {
      fatale = std::make_unique<Exception>(System_Classes_RS_AucunMessage.Texte());
    }
    bool abandonne;
    {
      std::lock_guard verrou(etat->Verrou);
      etat->Fatale = std::move(fatale);
      etat->Fini = true;
      // Read under the lock that Arreter takes to set it: from here on this local copy decides
      // whether the waking runs.
      abandonne = etat->Abandonne;
    }
    etat->Changement.notify_all();
    // An abandoned thread's object is gone: only its shared state may still be touched. The object may also go
    // while the waking runs: the waking holds what it needs.
    if (!abandonne && etat->ReveilFin) etat->ReveilFin();
    // Frees what the waking holds before Sorti is announced, so nothing of it remains once
    // AttendreFin answers true.
    etat->ReveilFin = nullptr;
    {
      std::lock_guard verrou(etat->Verrou);
      etat->Sorti = true;
    }
    etat->Changement.notify_all();
  });
}

void TThread::Terminate() {
  {
    std::lock_guard verrou(FEtat->Verrou);
    FEtat->Termine = true;
  }
  FEtat->Changement.notify_all();
}

bool TThread::Terminated() const {
  std::lock_guard verrou(FEtat->Verrou);
  return FEtat->Termine;
}

bool TThread::Finished() const {
  std::lock_guard verrou(FEtat->Verrou);
  return FEtat->Fini;
}

void TThread::WaitFor() {
  // A thread joining itself would fail with a deadlock error, so a call from the thread itself
  // returns at once.
  if (!FThread.joinable() || FThread.get_id() == std::this_thread::get_id()) return;
  FThread.join();
}

bool TThread::AttendreFin(uint32_t delaiMs) {
  if (!FThread.joinable()) return true;
  std::unique_lock verrou(FEtat->Verrou);
  // Waits for Sorti rather than Fini: the final waking is then over too, and the join that follows
  // in Arreter is brief.
  return Horloge().Attendre(FEtat->Changement, verrou, delaiMs, [this] { return FEtat->Sorti; });
}

uint32_t TThread::ThreadID() const {
  std::lock_guard verrou(FEtat->Verrou);
  return FEtat->Id;
}

std::unique_ptr<Exception> TThread::PrendreExceptionNonGeree(bool creerSiNecessaire) {
  std::lock_guard verrou(FEtat->Verrou);
  if (!FEtat->Fini) return nullptr;
  // Ownership leaves the state: a second call finds no exception, and AttendreArret raises it only
  // once.
  if (FEtat->Fatale) return std::move(FEtat->Fatale);
  if (creerSiNecessaire) return std::make_unique<Exception>(System_Classes_RS_AucunMessage.Texte());
  return nullptr;
}

const Exception* TThread::GetExceptionNonGeree() const {
  std::lock_guard verrou(FEtat->Verrou);
  return FEtat->Fini ? FEtat->Fatale.get() : nullptr;
}

void TThread::AttendreArret() {
  WaitFor();
  if (std::unique_ptr<Exception> fatale = PrendreExceptionNonGeree(false)) fatale->Raise();
}

namespace {
std::atomic<uint64_t> GenerationFinBoucles{0};
std::mutex VerrouCrochetFinBoucles;
TCrochetFinBouclesModales& CrochetFinBoucles() {
  static TCrochetFinBouclesModales crochet;
  return crochet;
}
}  // namespace

uint64_t GenerationFinBouclesModales() { return GenerationFinBoucles.load(); }

TCrochetFinBouclesModales DefinirCrochetFinBouclesModales(TCrochetFinBouclesModales crochet) {
  const std::lock_guard<std::mutex> verrou(VerrouCrochetFinBoucles);
  std::swap(CrochetFinBoucles(), crochet);
  return crochet;
}

void DemanderFinBouclesModales() {
  // Counted before the hook and the waking, so that a loop they wake already reads the new
  // generation.
  ++GenerationFinBoucles;
  TCrochetFinBouclesModales crochet;
  {
    const std::lock_guard<std::mutex> verrou(VerrouCrochetFinBoucles);
    crochet = CrochetFinBoucles();
  }
  // Called on a copy, outside the lock: the hook may itself install another one without deadlock.
  if (crochet) crochet();
  AppelerCrochetReveil();
}

void TThread::ReveillerThreadPrincipal() { AppelerCrochetReveil(); }

std::function<void()> TThread::ActionReveilFin() { return [] { AppelerCrochetReveil(); }; }

void TThread::Arreter() {
  if (!FThread.joinable()) return;
  if (FThread.get_id() == std::this_thread::get_id()) {
    // A thread that frees its own object cannot wait for itself.
    FThread.detach();
    return;
  }
  Terminate();
  if (AttendreFin(DelaiMaxArret)) {
    FThread.join();
    return;
  }
  bool sorti;
  {
    std::lock_guard verrou(FEtat->Verrou);
    FEtat->Abandonne = true;
    // The thread may have ended between the timeout and this lock: Sorti is read again, and a
    // finished thread is joined instead of being reported as abandoned.
    sorti = FEtat->Sorti;
  }
  if (sorti) {
    FThread.join();
    return;
  }
  Tracer(Format(ClasseThread_RS_ThreadAbandonne_SD, {ClassName(), static_cast<int>(DelaiMaxArret)}));
  FThread.detach();
}

void TThread::SignalerDemarrage() {
  {
    std::lock_guard verrou(FEtat->Verrou);
    FEtat->Demarrage = true;
  }
  FEtat->Changement.notify_all();
}

bool TThread::AttendreDemarrageOuFin() {
  std::unique_lock verrou(FEtat->Verrou);
  // Fini also ends the wait, or a thread that failed before signalling would block its starter
  // forever; the answer is then false.
  FEtat->Changement.wait(verrou, [this] { return FEtat->Demarrage || FEtat->Fini; });
  return FEtat->Demarrage;
}

void TThread::NameThreadForDebugging(const QString& nom) {
  // Linux limits a thread name to 16 bytes with its terminating zero and refuses a longer one
  // whole.
  const QByteArray octets = nom.toUtf8().left(15);
  pthread_setname_np(pthread_self(), octets.constData());
}

void TThread::Queue(std::function<void()> appel) {
  {
    TFileAppels& file = FileAppels();
    std::lock_guard verrou(file.Verrou);
    file.Appels.append(std::move(appel));
  }
  AppelerCrochetReveil();
}

bool TThread::CheckSynchronize() {
  QList<std::function<void()>> appels;
  {
    TFileAppels& file = FileAppels();
    std::lock_guard verrou(file.Verrou);
    // The queue is emptied under the lock but the calls run without it, so a call may use Queue;
    // what it adds waits for the next pass.
    appels.swap(file.Appels);
  }
  for (qsizetype i = 0; i < appels.size(); ++i) {
    try {
      appels[i]();
    } catch (...) {
      // The calls after the one that raised stay queued, ahead of those queued meanwhile.
      TFileAppels& file = FileAppels();
      std::lock_guard verrou(file.Verrou);
      // With A, B, C taken and D queued meanwhile, a failure of B leaves C, D: B itself is not run
      // again.
      file.Appels = appels.mid(i + 1) + file.Appels;
      throw;
    }
  }
  return !appels.isEmpty();
}

TCrochetReveil DefinirCrochetReveil(TCrochetReveil crochet) {
  TCrochet& c = Crochet();
  std::lock_guard verrou(c.Verrou);
  // The former hook is handed back, so that the caller can restore it later.
  return std::exchange(c.Crochet, std::move(crochet));
}

void AppelerCrochetReveil() {
  TCrochet& c = Crochet();
  std::lock_guard verrou(c.Verrou);
  // Runs with the lock held: once DefinirCrochetReveil returns, the former hook is no longer
  // running. In return a hook must not call Queue or set a hook, since std::mutex is not
  // recursive.
  if (c.Crochet) c.Crochet();
}

TSortieTraceThreads DefinirSortieTraceThreads(TSortieTraceThreads sortie) {
  TSortieTrace& s = SortieTrace();
  std::lock_guard verrou(s.Verrou);
  return std::exchange(s.Sortie, std::move(sortie));
}
