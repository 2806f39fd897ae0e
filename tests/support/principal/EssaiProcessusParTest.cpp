// A test program for the run of one process per test (ProcessusParTest.h): its tests pass, fail, crash or are
// skipped on demand (variables ORQ_ESSAI_ECHEC, ORQ_ESSAI_PLANTAGE), and two of them would see each other's state
// in one process. tests/support/CMakeLists.txt checks what the run makes of them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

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

// Leaves a file in its temporary folder, the run's own for this test.
TEST(EssaiTemporaire, LaisseUnFichier) {
  const char* const dossier = std::getenv("TMPDIR");
  ASSERT_NE(dossier, nullptr);
  EXPECT_NE(std::string(dossier).find("/orq-essai-"), std::string::npos) << dossier;
  std::ofstream fichier(std::string(dossier) + "/laisse.txt");
  fichier << "laissé";
  EXPECT_TRUE(fichier.good());
}

// A Java runtime the test starts works in the test's folder too, and leaves no performance files in the machine's.
TEST(EssaiTemporaire, JavaDansLeDossierDuTest) {
  const char* const dossier = std::getenv("TMPDIR");
  const char* const java = std::getenv("JAVA_TOOL_OPTIONS");
  ASSERT_NE(dossier, nullptr);
  ASSERT_NE(java, nullptr);
  EXPECT_NE(std::string(java).find(std::string("-Djava.io.tmpdir=") + dossier), std::string::npos) << java;
  EXPECT_NE(std::string(java).find("-XX:-UsePerfData"), std::string::npos) << java;
}

TEST(EssaiIgnore, Ignore) { GTEST_SKIP() << "ignoré"; }

TEST(EssaiIgnore, DISABLED_Desactive) { ADD_FAILURE() << "un test désactivé ne tourne pas"; }

}  // namespace
