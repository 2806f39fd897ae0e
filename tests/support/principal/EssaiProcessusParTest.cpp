// A test program for the run of one process per test (ProcessusParTest.h): its tests pass, fail, crash or are
// skipped on demand (variables ORQ_ESSAI_ECHEC, ORQ_ESSAI_PLANTAGE), and two of them would see each other's state
// in one process. tests/support/CMakeLists.txt checks what the run makes of them.

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

int EtatPartage = 0;

TEST(EssaiIsole, ModifieUnEtatGlobal) {
  EtatPartage = 1;
  SUCCEED();
}

TEST(EssaiIsole, NeVoitPasLEtatDuTestPrecedent) { EXPECT_EQ(EtatPartage, 0); }

TEST(EssaiEchec, Passe) { SUCCEED(); }

TEST(EssaiEchec, EchoueSurDemande) {
  if (std::getenv("ORQ_ESSAI_ECHEC")) ADD_FAILURE() << "échec demandé";
}

TEST(EssaiEchec, PlanteSurDemande) {
  if (std::getenv("ORQ_ESSAI_PLANTAGE")) std::abort();
}

TEST(EssaiIgnore, Ignore) { GTEST_SKIP() << "ignoré"; }

TEST(EssaiIgnore, DISABLED_Desactive) { ADD_FAILURE() << "un test désactivé ne tourne pas"; }

}  // namespace
