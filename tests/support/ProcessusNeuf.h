#pragma once
// A test run alone in a new run of its test program, where no earlier test of the same run has left its trace in
// the process (a library opened, a module loaded).

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// A library stays in the process once opened: a test that sees the first use open it runs where no earlier test of
// the same run has used the feature. Called first in such a test, it runs the test again, alone, in a new run of
// the test program, whose result becomes the test's, and answers true: the test then returns. In that run it
// answers false, and the test goes on.
inline bool RejoueDansUnProcessusNeuf() {
  const ::testing::TestInfo* essai = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string nom = std::string(essai->test_suite_name()) + '.' + essai->name();
  constexpr const char* Marque = "ORQ_ESSAI_PROCESSUS_NEUF";
  if (const char* rejoue = std::getenv(Marque); rejoue && nom == rejoue) return false;
  char programme[PATH_MAX] = {};
  if (readlink("/proc/self/exe", programme, sizeof programme - 1) <= 0) {
    ADD_FAILURE() << "le programme d'essai ne se retrouve pas";
    return true;
  }
  const std::string filtre = "--gtest_filter=" + nom;
  const pid_t enfant = fork();
  if (enfant == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    setenv(Marque, nom.c_str(), 1);
    execl(programme, programme, filtre.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int statut = 0;
  if (enfant < 0 || waitpid(enfant, &statut, 0) != enfant) {
    ADD_FAILURE() << "le programme d'essai ne se relance pas";
    return true;
  }
  EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0)
      << "l'essai, seul dans un nouveau processus, échoue (" << (WIFEXITED(statut) ? "code " : "signal ")
      << (WIFEXITED(statut) ? WEXITSTATUS(statut) : WTERMSIG(statut)) << ")";
  return true;
}
