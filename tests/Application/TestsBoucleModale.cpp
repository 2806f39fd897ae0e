// The loop of a modal window: a call queued for the main thread by a peer's thread, and the idle services, run while
// the window is open when the program has its main loop; without it, only the window's events.
#include "Application/Attente.h"
#include "Application/BoucleModale.h"
#include "Application/ServicesApplication.h"
#include "Plateforme/ClasseThread.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

class TServiceModalCompteur : public TServiceTalmeoNonReentrant {
 public:
  int Executions = 0;
  bool Executer() override {
    ++Executions;
    return true;
  }
};

class BoucleModale : public ::testing::Test {
 protected:
  void TearDown() override {
    DefinirBouclePrincipaleActive(false);
    TServicesApplication::Finaliser();
  }
  // Its wake hook is the one of the program's main thread.
  void SetUp() override {
    // Ends a loop only if what it awaits never came: the loop would not end otherwise.
    FGarde.setSingleShot(true);
    QObject::connect(&FGarde, &QTimer::timeout, [this] { FAbandon = true; });
    FGarde.start(60000);
  }
  IPtr<TAttenteApplicationQt> FAttente = CreerInterface<TAttenteApplicationQt>();
  QEventLoop FBoucle;
  QTimer FGarde;
  bool FAbandon = false;
};

// The update service's stop question reached the console while its update frame was open, and waited for the frame
// to close: the service never got its answer.
TEST_F(BoucleModale, UnAppelDUnAutreThreadEstServiPendantLaFenetre) {
  DefinirBouclePrincipaleActive(true);
  std::atomic<bool> servi{false};
  std::thread pair([&servi] { TThread::Queue([&servi] { servi = true; }); });
  ExecuterBoucleModale(FBoucle, [&] { return servi.load() || FAbandon; });
  pair.join();
  EXPECT_TRUE(servi.load());
}

TEST_F(BoucleModale, LesServicesInactifsTournentSeulementAvecLaBouclePrincipale) {
  for (const bool principale : {true, false}) {
    SCOPED_TRACE(principale);
    DefinirBouclePrincipaleActive(principale);
    const auto service = CreerInterface<TServiceModalCompteur>();
    TServicesApplication::Ajouter(IPtr<IServiceTalmeo>(service), dsiIdle, psiIndifferent, true);
    bool evenement = false;
    QTimer::singleShot(0, [&evenement] { evenement = true; });
    // The window's events always run; the idle pass only in the program.
    ExecuterBoucleModale(FBoucle, [&] { return evenement && (!principale || service->Executions > 0); });
    EXPECT_EQ(service->Executions > 0, principale);
    TServicesApplication::Enlever(IPtr<IServiceTalmeo>(service));
  }
}

// The update service stopped the console while its update frame was open: the end asked waited behind the frame.
TEST_F(BoucleModale, LaFinDuProgrammeTermineLesFenetresOuvertesPasLesSuivantes) {
  DefinirBouclePrincipaleActive(true);
  QTimer::singleShot(0, [] { TerminerBouclesModales(); });
  ExecuterBoucleModale(FBoucle, [this] { return FAbandon; });
  EXPECT_FALSE(FAbandon);
  // A window opened afterwards (a question while the program ends) waits for its own end.
  const auto service = CreerInterface<TServiceModalCompteur>();
  TServicesApplication::Ajouter(IPtr<IServiceTalmeo>(service), dsiIdle, psiIndifferent, true);
  ExecuterBoucleModale(FBoucle, [&] { return service->Executions > 0 || FAbandon; });
  EXPECT_EQ(service->Executions, 1);
  EXPECT_FALSE(FAbandon);
}

}  // namespace
