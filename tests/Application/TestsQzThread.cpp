/*
 * Checks the life of a thread derived from TQzThread: the start its creator waits for, the fatal
 * exception it keeps, the wake-up sent at its end, and its abandonment when it does not stop.
 * Small thread classes act out one behaviour each, and gates fix the order of events between
 * threads, so the results do not hang on timing. The last tests join threads to the blocking waits
 * and to the queue of calls run on the main thread. The wake-up hook and the trace output are
 * process-wide and are put back after use.
 */
#include "Application/Systeme/QzThread.h"
#include "Application/ServicesApplication.h"
#include "OutilsTestsApplication.h"
#include "support/HorlogeFactice.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A class of its own lets the tests check that the type, not only the message, survives the
// passage from the thread to its creator.
ORQ_EXCEPTION(EEchecDemarrage, Exception)

// A waker that counts its calls and remembers the sender.
class TReveilEspion : public TObjetInterfacable, public IReveilThread {
  ORQ_INTERFACES(TReveilEspion, TObjetInterfacable, IReveilThread)

 public:
  TReveilEspion() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void Reveiller(TObject* emetteur) override {
    // Runs on the ending thread while the test reads from its own, hence the atomics. The sender
    // is stored before the count goes up, so whoever sees the new count also sees the sender.
    Emetteur = emetteur;
    ++Reveils;
  }
  void ActiverReveilInactiviteLongue() override {}
  void DesactiverReveilInactiviteLongue() override {}

  std::atomic<TObject*> Emetteur{nullptr};
  std::atomic<int> Reveils{0};
};

// A gate a thread waits at until the test opens it.
class TPorte {
 public:
  void Ouvrir() {
    {
      // The flag changes under the lock so that a waiter cannot miss it between its check and its
      // sleep. The inner block releases the lock before the signal, so a woken thread does not
      // find it still held.
      std::lock_guard verrou(FVerrou);
      FOuverte = true;
    }
    FSignal.notify_all();
  }
  void Attendre() {
    std::unique_lock verrou(FVerrou);
    // The condition covers spurious wake-ups and late arrivals: once open, the gate stays open and
    // later callers pass at once.
    FSignal.wait(verrou, [this] { return FOuverte; });
  }

 private:
  std::mutex FVerrou;
  std::condition_variable FSignal;
  bool FOuverte = false;
};

// Each value places the end of Execute relative to the start signal: normal end after it,
// exception before it, return without it, exception after it.
enum class TComportement { Signaler, LeverAvant, FinirSansSignaler, LeverApres };

class TThreadEssai : public TQzThread {
 public:
  TThreadEssai(const IPtr<IReveilThread>& reveil, TComportement comportement, TPorte* porte = nullptr)
      : TQzThread(reveil, true), FComportement(comportement), FPorte(porte) {}
  // The stop belongs in this destructor: after it, the members that Execute reads are destroyed,
  // so a stop left to the base class would come too late.
  ~TThreadEssai() override { Arreter(); }

  std::atomic<bool> TravailFait{false};

 protected:
  void Execute() override {
    switch (FComportement) {
      case TComportement::LeverAvant:
        throw EEchecDemarrage(QStringLiteral("Ouverture du canal impossible."));
      case TComportement::FinirSansSignaler:
        return;
      case TComportement::Signaler:
      case TComportement::LeverApres:
        SignalerFinInitialisation();
        // Holding the thread between its signal and its work lets a test observe that state for as
        // long as it needs.
        if (FPorte) FPorte->Attendre();
        TravailFait = true;
        if (FComportement == TComportement::LeverApres) throw EEchecDemarrage(QStringLiteral("Plus tard."));
    }
  }

 private:
  TComportement FComportement;
  // Not owned and may be null. The gate must outlive the thread, so a test declares it before the
  // thread.
  TPorte* FPorte;
};

class QzThread : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hook captures the fixture, so TearDown has to put the previous one back before the
    // fixture is destroyed.
    FCrochetPrecedent = DefinirCrochetReveil([this] { ++FReveilsHook; });
  }
  void TearDown() override { DefinirCrochetReveil(FCrochetPrecedent); }

  IPtr<TReveilEspion> FReveil = CreerInterface<TReveilEspion>();
  std::atomic<int> FReveilsHook{0};
  TCrochetReveil FCrochetPrecedent;
};

TEST_F(QzThread, LeCreateurAttendLaFinDeLInitialisation) {
  TPorte porte;
  auto thread = CreerUnique<TThreadEssai>(IPtr<IReveilThread>(FReveil), TComportement::Signaler, &porte);
  thread->Start();
  thread->AttendreFinInitialisation();
  // The thread is held at the gate, so this is certain and not a matter of speed.
  EXPECT_FALSE(thread->TravailFait);
  // Still running: no fatal exception to give yet.
  EXPECT_EQ(thread->GetExceptionNonGeree(), nullptr);
  EXPECT_EQ(thread->PrendreExceptionNonGeree(true), nullptr);
  porte.Ouvrir();
  thread->AttendreArret();
  EXPECT_TRUE(thread->TravailFait);
  EXPECT_TRUE(thread->Finished());
}

TEST_F(QzThread, UnThreadQuiNeSignalePasSonDemarrageLeveChezLeCreateur) {
  struct Cas {
    const char* nom;
    TComportement comportement;
    const char* classe;
    const char* message;
  };
  const Cas cas[] = {
      {"une erreur d'initialisation parvient au créateur", TComportement::LeverAvant, "EEchecDemarrage",
       "Ouverture du canal impossible."},
      {"un thread fini sans signaler donne « Aucun message »", TComportement::FinirSansSignaler, "Exception",
       "Aucun message"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto thread = CreerUnique<TThreadEssai>(IPtr<IReveilThread>(FReveil), c.comportement);
    thread->Start();
    try {
      thread->AttendreFinInitialisation();
      // Unlike FAIL, this does not leave the test, so the remaining case is still tried.
      ADD_FAILURE() << "rien n'a été levé";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.ClassName(), c.classe);
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST_F(QzThread, LaFinDuThreadReveilleSonReveilSinonLeCrochet) {
  struct Cas {
    const char* nom;
    bool avecReveil;
    int reveils;
    int crochets;
  };
  const Cas cas[] = {
      {"la fin du thread réveille son réveil et jamais le crochet", true, 1, 0},
      {"sans réveil la fin du thread appelle le crochet", false, 0, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The waker and the counters belong to the fixture and serve both cases, so they restart from
    // zero each time.
    FReveil->Reveils = 0;
    FReveil->Emetteur = nullptr;
    FReveilsHook = 0;
    auto thread = CreerUnique<TThreadEssai>(c.avecReveil ? IPtr<IReveilThread>(FReveil) : IPtr<IReveilThread>(),
                                            TComportement::Signaler);
    thread->Start();
    thread->WaitFor();
    // Read straight after WaitFor: the wake-up has to be complete before WaitFor returns.
    EXPECT_EQ(FReveil->Reveils, c.reveils);
    EXPECT_EQ(FReveil->Emetteur.load(), c.avecReveil ? static_cast<TObject*>(thread.get()) : nullptr);
    EXPECT_EQ(FReveilsHook, c.crochets);
  }
}

TEST_F(QzThread, LExceptionFataleEstGardeeJusquAceQuOnLaPrenne) {
  auto thread = CreerUnique<TThreadEssai>(IPtr<IReveilThread>(FReveil), TComportement::LeverApres);
  thread->Start();
  thread->WaitFor();
  ASSERT_NE(thread->GetExceptionNonGeree(), nullptr);
  EXPECT_EQ(thread->GetExceptionNonGeree()->Message(), "Plus tard.");
  // Takes ownership of the exception, whereas GetExceptionNonGeree only looks at it. False means
  // that none is made up when there is none to take.
  const std::unique_ptr<Exception> prise = thread->PrendreExceptionNonGeree(false);
  ASSERT_NE(prise, nullptr);
  EXPECT_STREQ(prise->ClassName(), "EEchecDemarrage");
  EXPECT_EQ(thread->GetExceptionNonGeree(), nullptr);
  // Taken over: asking again with creation gives "Aucun message".
  EXPECT_EQ(thread->PrendreExceptionNonGeree(true)->Message(), "Aucun message");
}

TEST_F(QzThread, AttendreArretRelanceLExceptionFatale) {
  auto thread = CreerUnique<TThreadEssai>(IPtr<IReveilThread>(FReveil), TComportement::LeverApres);
  thread->Start();
  // WaitFor returns quietly after the same failure, as the test above shows; AttendreArret throws
  // it again with its original type.
  EXPECT_THROW(thread->AttendreArret(), EEchecDemarrage);
}

// Ignores its stop signal until the test lets it go.
class TThreadSourd : public TQzThread {
 public:
  // Entree tells the test that Execute is running; Sortie keeps Execute from returning until the
  // test allows it.
  struct TPortes {
    TPorte Entree;
    TPorte Sortie;
  };
  explicit TThreadSourd(const std::shared_ptr<TPortes>& portes) : TQzThread(nullptr, false), FPortes(portes) {}
  ~TThreadSourd() override { Arreter(); }

 protected:
  void Execute() override {
    // Its own reference: the object is gone once abandoned.
    const std::shared_ptr<TPortes> portes = FPortes;
    portes->Entree.Ouvrir();
    portes->Sortie.Attendre();
  }

 private:
  std::shared_ptr<TPortes> FPortes;
};

TEST_F(QzThread, UnThreadQuiNeSArretePasEstAbandonneAvecUneTrace) {
  QStringList traces;
  std::mutex verrouTraces;
  // The lambda refers to local variables, so the previous output must be restored before the test
  // returns. The lock covers a trace written from another thread.
  const TSortieTraceThreads precedente = DefinirSortieTraceThreads([&](const QString& ligne) {
    std::lock_guard verrou(verrouTraces);
    traces.append(ligne);
  });
  // Shared with the abandoned thread, which still waits at them after the test's objects are gone.
  const auto portes = std::make_shared<TThreadSourd::TPortes>();
  {
    THorlogeFactice horloge;
    auto thread = CreerUnique<TThreadSourd>(portes);
    thread->Start();
    // Past this point the thread surely holds its own reference to the gates, so destroying its
    // object cannot take them away.
    portes->Entree.Attendre();
    thread->Terminate();
    thread.reset();
    // The clock is fake: the destructor asked for one sleep of the full stop delay, and the test
    // did not have to sit through it.
    EXPECT_EQ(horloge.Sommeils(), (QList<uint32_t>{TThread::DelaiMaxArret}));
  }
  portes->Sortie.Ouvrir();
  DefinirSortieTraceThreads(precedente);
  ASSERT_EQ(traces.size(), 1);
  EXPECT_EQ(traces[0],
            "Le thread TQzThread ne s'est pas arrêté dans les 30000 ms prévues : il est abandonné pour ne pas "
            "bloquer la fin du programme.");
}

namespace {

// A waker whose waking waits at a gate, and that notes whether it was freed while it was waking.
class TReveilLent : public TObjetInterfacable, public IReveilThread {
  ORQ_INTERFACES(TReveilLent, TObjetInterfacable, IReveilThread)

 public:
  // Kept apart from the waker and shared with the test, so the flags and gates can still be read
  // after the waker is freed.
  struct TEtat {
    TPorte Entree;
    TPorte Sortie;
    TPorte Liberation;
    std::atomic<bool> Libere{false};
    std::atomic<bool> LibereEnReveillant{false};
  };
  explicit TReveilLent(const std::shared_ptr<TEtat>& etat) : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(etat) {}
  ~TReveilLent() override {
    // The flag is set before the gate opens, so whoever passes Liberation sees it as true.
    FEtat->Libere = true;
    FEtat->Liberation.Ouvrir();
  }
  void Reveiller(TObject*) override {
    const std::shared_ptr<TEtat> etat = FEtat;  // the object may be gone when the gate opens
    etat->Entree.Ouvrir();
    etat->Sortie.Attendre();
    if (etat->Libere) etat->LibereEnReveillant = true;
  }
  void ActiverReveilInactiviteLongue() override {}
  void DesactiverReveilInactiviteLongue() override {}

 private:
  std::shared_ptr<TEtat> FEtat;
};

class TThreadVide : public TQzThread {
 public:
  explicit TThreadVide(const IPtr<IReveilThread>& reveil) : TQzThread(reveil, false) {}
  ~TThreadVide() override { Arreter(); }

 protected:
  void Execute() override {}
};

}  // namespace

TEST_F(QzThread, UnThreadAbandonnePendantSonReveilGardeSonReveil) {
  const TSortieTraceThreads precedente = DefinirSortieTraceThreads([](const QString&) {});
  const auto etat = std::make_shared<TReveilLent::TEtat>();
  std::unique_ptr<TThreadVide> thread;
  {
    // The test's own reference ends with this block; from here on only the thread side keeps the
    // waker alive.
    IPtr<IReveilThread> reveil(CreerInterface<TReveilLent>(etat));
    thread = CreerUnique<TThreadVide>(reveil);
  }
  thread->Start();
  etat->Entree.Attendre();  // the thread is in its waking, held at the gate
  {
    THorlogeFactice horloge;
    thread.reset();  // its object goes: the thread is abandoned
  }
  EXPECT_FALSE(etat->Libere);
  etat->Sortie.Ouvrir();
  // Without this wait the test could read the flag below while the thread is still inside its
  // wake-up.
  etat->Liberation.Attendre();  // the thread lets its waker go at its end
  EXPECT_FALSE(etat->LibereEnReveillant);
  DefinirSortieTraceThreads(precedente);
}

TEST_F(QzThread, UnThreadJamaisDemarreSeDetruitSansAttente) {
  THorlogeFactice horloge;
  { auto thread = CreerUnique<TThreadEssai>(nullptr, TComportement::Signaler); }
  EXPECT_TRUE(horloge.Sommeils().isEmpty());
}

TEST(QzThreadEtAttente, LaFinDuThreadReveilleLAttenteBloquanteQuiLeSuit) {
  const auto attente = CreerInterface<TAttenteBloquante>();
  auto thread = CreerUnique<TThreadEssai>(IPtr<IReveilThread>(attente), TComportement::Signaler);
  thread->Start();
  // No period: only the thread's end wakes the wait.
  attente->Attendre(Condition([&](bool, bool) { return thread->Finished(); }), 0);
  EXPECT_TRUE(thread->TravailFait);
}

TEST(QzThreadEtAttente, LesAppelsMisEnFileParPlusieursThreadsSontTousExecutesSurLePrincipal) {
  constexpr int NbThreads = 4;
  constexpr int NbAppels = 50;
  // A plain int is enough, because the queued calls that change it run on the main thread only,
  // during the wait.
  int executes = 0;
  {
    const auto attente = CreerInterface<TAttenteApplicationConsole>();
    std::vector<std::thread> threads;
    for (int t = 0; t < NbThreads; ++t)
      threads.emplace_back([&] {
        for (int i = 0; i < NbAppels; ++i) TThread::Queue([&] { ++executes; });
      });
    // The wait ends once the count reaches 4 x 50 = 200. The period is 0, so it is the queued
    // calls that must wake it.
    attente->Attendre(Condition([&](bool, bool) { return executes == NbThreads * NbAppels; }), 0);
    for (std::thread& t : threads) t.join();
  }
  EXPECT_EQ(executes, NbThreads * NbAppels);
  // The wait's end stopped the idle trigger: the next tests start afresh.
  EXPECT_TRUE(TServicesApplication::GetArretEnCours(dsiIdle));
  TServicesApplication::Finaliser();
}

}  // namespace

namespace {

TEST(FileAppelsThreadPrincipal, UnAppelQuiLeveLaisseLesSuivantsEnFile) {
  QStringList journal;
  TThread::Queue([&] { journal << "a"; });
  TThread::Queue([] { throw Exception(QStringLiteral("échec")); });
  TThread::Queue([&] { journal << "c"; });
  // The failing call has left the queue when its exception comes out, and "c" is still there. The
  // next call runs it and returns true, and the one after finds nothing and returns false.
  EXPECT_THROW(TThread::CheckSynchronize(), Exception);
  EXPECT_EQ(journal, QStringList{"a"});
  EXPECT_TRUE(TThread::CheckSynchronize());
  EXPECT_EQ(journal, (QStringList{"a", "c"}));
  EXPECT_FALSE(TThread::CheckSynchronize());
}

}  // namespace
