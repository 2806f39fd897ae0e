/*
 * Registers small classes in the early, thread and late lists of the finalisation registry, runs
 * the lists with FinaliserTout and checks what ran, in what order and what stayed registered. The
 * test finalisers append a letter to one shared journal, so its contents give the order of
 * execution. The lists and the journal outlive a test, so the fixture resets them around it.
 * Worker threads cover registration during a run and lists that belong to one thread. A separate
 * case at the end measures process memory.
 */
#include "Objets/ClasseFinalisable.h"
#include "Plateforme/ClasseThread.h"
#include "Plateforme/Exceptions.h"
#include "support/Fautes.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <thread>
#include <vector>

namespace {

// The journal has no lock. Tests that write to it from another thread read it after that thread is
// joined or waited for, and new tests must do the same.
QStringList& Journal() {
  static QStringList journal;
  return journal;
}

// The letter is a template argument, so TFinalisable<'A'> and TFinalisable<'B'> are distinct
// classes with distinct finalisers, told apart in the journal.
template <char Nom>
class TFinalisable : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TFinalisable)
 public:
  static void Finaliser() { Journal().append(QString(QChar(Nom))); }
};

class TQuiEchoue : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TQuiEchoue)
 public:
  static void Finaliser() {
    // Written before the throw, so the journal proves the finaliser ran although it failed.
    Journal().append(QStringLiteral("!"));
    throw Exception(QStringLiteral("échec"));
  }
};

// Registers itself again each time it runs, as a holder whose state is recreated by its own finaliser would.
class TQuiSeReenregistre : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TQuiSeReenregistre)
 public:
  // The fixture does not reset this counter; the test that reads it sets it to 0 first.
  static inline int Executions = 0;
  static void Finaliser() {
    ++Executions;
    // Puts the class back in the list that is being run, so the run finds new work after each
    // execution.
    Enregistrer(Classe(), cfFinalisationPrecoce);
  }
};

class ClasseFinalisable : public ::testing::Test {
 protected:
  void SetUp() override {
    TClasseFinalisable::OublierTout();
    Journal().clear();
  }
  void TearDown() override { TClasseFinalisable::OublierTout(); }
};

TEST_F(ClasseFinalisable, ExecuteChaqueListeDuPlusRecentAuPlusAncien) {
  TClasseFinalisable::Enregistrer(TFinalisable<'A'>::Classe(), cfFinalisationPrecoce);
  TClasseFinalisable::Enregistrer(TFinalisable<'B'>::Classe(), cfFinalisationPrecoce);
  TClasseFinalisable::Enregistrer(TFinalisable<'C'>::Classe(), cfFinalisationPrecoce);
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  EXPECT_EQ(Journal(), (QStringList{"C", "B", "A"}));
  // The second run finds nothing left, so the journal keeps its 3 entries instead of growing to 6.
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  EXPECT_EQ(Journal().size(), 3) << "a list is consumed as it runs";
}

TEST_F(ClasseFinalisable, UneFinExecuteSaListeEtCellesDesNiveauxPlusPrecoces) {
  struct Cas {
    const char* nom;
    TypeGenreClasseFinalisable niveau;
    QStringList journal;
    int tardivesRestantes;
  };
  // The early level also runs the calling thread's list: it gives P then H and leaves the late
  // class registered, count 1. The late level runs all three and leaves 0.
  const Cas cas[] = {
      {"la fin tardive exécute les trois listes dans l'ordre", cfFinalisationTardive, {"P", "H", "T"}, 0},
      {"la fin précoce laisse la liste tardive", cfFinalisationPrecoce, {"P", "H"}, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // SetUp runs once for the whole test, so the state left by the previous row has to be cleared
    // here.
    TClasseFinalisable::OublierTout();
    Journal().clear();
    TClasseFinalisable::Enregistrer(TFinalisable<'T'>::Classe(), cfFinalisationTardive);
    TClasseFinalisable::Enregistrer(TFinalisable<'H'>::Classe(), cfFinalisationThread);
    TClasseFinalisable::Enregistrer(TFinalisable<'P'>::Classe(), cfFinalisationPrecoce);
    TClasseFinalisable::FinaliserTout(c.niveau);
    EXPECT_EQ(Journal(), c.journal);
    EXPECT_EQ(TClasseFinalisable::NombreEnregistres(cfFinalisationTardive), c.tardivesRestantes);
  }
}

TEST_F(ClasseFinalisable, UnFinaliseurQuiEchoueNEmpechePasLesAutresEtSonEchecEstSignale) {
  TEnregistreurFautes fautes;
  // Registered first and therefore run last: its "A" after the "!" shows that the run went on past
  // the exception.
  TClasseFinalisable::Enregistrer(TFinalisable<'A'>::Classe(), cfFinalisationPrecoce);
  TClasseFinalisable::Enregistrer(TQuiEchoue::Classe(), cfFinalisationPrecoce);
  EXPECT_NO_THROW(TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce));
  EXPECT_EQ(Journal(), (QStringList{"!", "A"}));
  EXPECT_EQ(fautes.Messages(),
            QStringList{QStringLiteral("Erreur interne : échec de la finalisation de TQuiEchoue : échec")});
}

TEST_F(ClasseFinalisable, DesThreadsEnregistrentPendantQueLaListeSExecute) {
  std::vector<std::thread> fils;
  for (int i = 0; i < 8; ++i)
    fils.emplace_back([] {
      for (int j = 0; j < 200; ++j) TClasseFinalisable::Enregistrer(TFinalisable<'X'>::Classe(), cfFinalisationTardive);
    });
  // Runs the late list while the eight threads are still adding to it. The finalisers execute on
  // this thread, so the journal has one writer.
  for (int j = 0; j < 50; ++j) TClasseFinalisable::FinaliserTout(cfFinalisationTardive);
  for (std::thread& f : fils) f.join();
  // Picks up what was registered after the fiftieth pass. It must follow the joins, or a late
  // registration could be missed and the total would fall short of 1600.
  TClasseFinalisable::FinaliserTout(cfFinalisationTardive);
  EXPECT_EQ(Journal().size(), 8 * 200);
}

TEST_F(ClasseFinalisable, UnCycleDeReenregistrementsSArreteApresCentUnTours) {
  TQuiSeReenregistre::Executions = 0;
  TClasseFinalisable::Enregistrer(TQuiSeReenregistre::Classe(), cfFinalisationPrecoce);
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  // The run gives up after 101 executions instead of looping forever. One initial registration
  // plus 101 made by the finaliser, less 101 consumed, leaves the 1 counted below.
  EXPECT_EQ(TQuiSeReenregistre::Executions, 101);
  EXPECT_EQ(TClasseFinalisable::NombreEnregistres(cfFinalisationPrecoce), 1) << "the last registration stays unrun";
}

TEST_F(ClasseFinalisable, LaListeDUnThreadLuiEstPropre) {
  // Starts at -1, which no count can equal, so a worker that did not set it cannot pass for one
  // that saw an empty list.
  int vusParLeThread = -1;
  std::thread travailleur([&] {
    TClasseFinalisable::Enregistrer(TFinalisable<'W'>::Classe(), cfFinalisationThread);
    vusParLeThread = TClasseFinalisable::NombreEnregistres(cfFinalisationThread);
    TClasseFinalisable::FinaliserTout(cfFinalisationThread);
  });
  travailleur.join();
  EXPECT_EQ(vusParLeThread, 1);
  EXPECT_EQ(TClasseFinalisable::NombreEnregistres(cfFinalisationThread), 0);
  EXPECT_EQ(Journal(), QStringList{"W"});
}

// A worker thread of the program that holds per-thread state and ends, normally or by an exception.
class TThreadAvecEtat : public TThread {
 public:
  explicit TThreadAvecEtat(bool echouer) : FEchouer(echouer) {}
  // Called in this destructor, while FEchouer and the Execute override still exist; by the time
  // the base destructor runs they are gone.
  ~TThreadAvecEtat() override { Arreter(); }

 protected:
  void Execute() override {
    // Registered before the possible throw, so both ways of ending leave one finaliser to run.
    TClasseFinalisable::Enregistrer(TFinalisable<'E'>::Classe(), cfFinalisationThread);
    if (FEchouer) throw Exception(QStringLiteral("fin anormale"));
  }

 private:
  bool FEchouer;
};

TEST_F(ClasseFinalisable, UnThreadQuiFinitExecuteSaListeMemeSurUneException) {
  for (const bool echouer : {false, true}) {
    SCOPED_TRACE(echouer ? "fin par une exception" : "fin normale");
    Journal().clear();
    TThreadAvecEtat fil(echouer);
    fil.Start();
    fil.WaitFor();
    EXPECT_EQ(Journal(), QStringList{"E"});
  }
  // A thread the program starts without the thread class releases its state as well.
  Journal().clear();
  std::thread([] { TClasseFinalisable::Enregistrer(TFinalisable<'S'>::Classe(), cfFinalisationThread); }).join();
  EXPECT_EQ(Journal(), QStringList{"S"});
  EXPECT_EQ(TClasseFinalisable::NombreEnregistres(cfFinalisationThread), 0) << "the other thread's list was its own";
}

}  // namespace

namespace {

TEST(Memory, RepondLesOctetsPrivesDuProcessus) {
  const uint64_t avant = TMemory::ProcessMemory();
  EXPECT_GT(avant, 0u);
  // Filling the 64 MiB with 1 writes to the pages, so they count as memory in use. The check asks
  // for a rise of half that, which leaves room for other memory given back meanwhile.
  std::vector<char> bloc(64 << 20, 1);
  EXPECT_GT(TMemory::ProcessMemory(), avant + (32 << 20));
  // Reads the block after the measurement, so it has to be still allocated when the memory is
  // measured.
  EXPECT_EQ(bloc[bloc.size() / 2], 1);
}

}  // namespace
