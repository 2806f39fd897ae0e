#pragma once
// The tests of one CTest test (a GoogleTest suite, see orq_tests in cmake/Orq.cmake), each run in a process of its
// own as when CTest ran one program per test, without loading the program again for each: the program starts once,
// up to its application object, then forks a child per test selected by --gtest_filter, which runs that test alone
// and ends as the program would. Most tests last far less than the loading of the program's shared libraries.
//
//   TestsX --gtest_filter='Suite.*' --orq_processus_par_test
//
// A child that finds other threads in the process (the fork would copy them stopped) is replaced by a new run of
// the program for that test. Without the switch, the program runs its tests in one process, as GoogleTest does.
// Each test has a temporary folder of its own (TMPDIR, and the Java runtime's), removed once it ended: what the test, or a program it started
// and killed outright, left there does not stay in the machine's. Its user settings folder (XDG_CONFIG_HOME) is in it.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orq_tests_principal {

inline constexpr char SwitchProcessusParTest[] = "--orq_processus_par_test";

// The tests find their data files through ORQ_FIXTURES, which CTest sets; a program run by hand finds the tree's own,
// so that a test never skips, nor passes, for want of the folder.
inline void DefinirFixturesParDefaut() {
#ifdef ORQ_DOSSIER_FIXTURES
  const char* fixtures = std::getenv("ORQ_FIXTURES");
  if (!fixtures || !*fixtures) setenv("ORQ_FIXTURES", ORQ_DOSSIER_FIXTURES, 1);
#endif
}
// The code of a child whose test was skipped, and of the run when all were: CTest's code of a skipped test.
inline constexpr int CodeTestIgnore = 77;

// Removes the switch from the command line; true when it was there.
inline bool ExtraireSwitchProcessusParTest(int& argc, char** argv) {
  bool present = false;
  int j = 0;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], SwitchProcessusParTest) == 0)
      present = true;
    else
      argv[j++] = argv[i];
  }
  argc = j;
  argv[argc] = nullptr;
  return present;
}

// GoogleTest's pattern: '*' any text, '?' one character.
inline bool CorrespondMotif(const char* motif, const char* nom) {
  if (*motif == '\0') return *nom == '\0';
  if (*motif == '*') return CorrespondMotif(motif + 1, nom) || (*nom != '\0' && CorrespondMotif(motif, nom + 1));
  if (*nom == '\0') return false;
  return (*motif == '?' || *motif == *nom) && CorrespondMotif(motif + 1, nom + 1);
}

inline bool CorrespondUnMotif(const std::string& motifs, const std::string& nom) {
  size_t debut = 0;
  while (true) {
    const size_t fin = motifs.find(':', debut);
    const std::string motif = motifs.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
    if (CorrespondMotif(motif.c_str(), nom.c_str())) return true;
    if (fin == std::string::npos) return false;
    debut = fin + 1;
  }
}

// The filter's selection: "positive patterns[-negative patterns]", an empty positive part meaning every test.
inline bool SelectionneParFiltre(const std::string& filtre, const std::string& nom) {
  const size_t moins = filtre.find('-');
  const std::string positifs = filtre.substr(0, moins);
  if (!positifs.empty() && !CorrespondUnMotif(positifs, nom)) return false;
  return moins == std::string::npos || !CorrespondUnMotif(filtre.substr(moins + 1), nom);
}

inline std::vector<std::string> TestsSelectionnes() {
  const std::string filtre = GTEST_FLAG_GET(filter);
  const bool desactives = GTEST_FLAG_GET(also_run_disabled_tests);
  std::vector<std::string> noms;
  const ::testing::UnitTest& unite = *::testing::UnitTest::GetInstance();
  for (int i = 0; i < unite.total_test_suite_count(); ++i) {
    const ::testing::TestSuite& suite = *unite.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const std::string test = suite.GetTestInfo(j)->name();
      const std::string nom = std::string(suite.name()) + "." + test;
      const bool desactive = std::strncmp(suite.name(), "DISABLED_", 9) == 0 || test.rfind("DISABLED_", 0) == 0;
      if ((desactives || !desactive) && SelectionneParFiltre(filtre, nom)) noms.push_back(nom);
    }
  }
  return noms;
}

inline int NombreThreads() {
  std::ifstream etat("/proc/self/status");
  std::string ligne;
  while (std::getline(etat, ligne))
    if (ligne.rfind("Threads:", 0) == 0) return std::stoi(ligne.substr(8));
  return 1;
}

// The result of one child (or of a new run of the program), as a command's code.
inline int AttendreEnfant(pid_t enfant, const std::string& nom) {
  int statut = 0;
  while (waitpid(enfant, &statut, 0) < 0)
    if (errno != EINTR) return 1;
  if (WIFEXITED(statut)) return WEXITSTATUS(statut);
  std::fprintf(stderr, "%s : arrêté par le signal %d (%s)\n", nom.c_str(), WTERMSIG(statut), strsignal(WTERMSIG(statut)));
  return 128 + WTERMSIG(statut);
}

// Runs the tests selected, one process each. Returns -1 in each child, which then runs its one test (the filter
// set to it) as the program runs its tests and ends with CodeEnfant; else the code of the program: 0 when every
// child passed, CodeTestIgnore when every one was skipped.
inline int LancerProcessusParTest(const char* programme) {
  const std::vector<std::string> noms = TestsSelectionnes();
  std::fflush(stdout);
  std::fflush(stderr);
  int echecs = 0;
  int ignores = 0;
  const char* const temporaireMachine = std::getenv("TMPDIR");
  const std::string modeleTemporaire =
      std::string(temporaireMachine && *temporaireMachine ? temporaireMachine : "/tmp") + "/orq-essai-XXXXXX";
  for (const std::string& nom : noms) {
    const bool seul = NombreThreads() == 1;
    std::string temporaire = modeleTemporaire;
    if (!mkdtemp(temporaire.data())) {
      std::perror("mkdtemp");
      return 1;
    }
    // Open to all as the machine's is: a peer the test starts may run as another user (squid, a run of an ordinary
    // user's) and write there; what the test makes in it is private as before.
    chmod(temporaire.c_str(), 01777);
    const pid_t enfant = fork();
    if (enfant < 0) {
      std::perror("fork");
      rmdir(temporaire.c_str());
      return 1;
    }
    if (enfant == 0) {
      // A child outlives no interrupted parent (CTest's time-out kills the parent).
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      setenv("TMPDIR", temporaire.c_str(), 1);
      // The Java runtime takes its temporary folder from its own setting, and writes its performance files into the
      // machine's folder whatever it is told: the test's folder, and no such files.
      const char* const java = std::getenv("JAVA_TOOL_OPTIONS");
      const std::string optionsJava = std::string(java && *java ? std::string(java) + " " : std::string()) +
                                      "-Djava.io.tmpdir=" + temporaire + " -XX:-UsePerfData";
      setenv("JAVA_TOOL_OPTIONS", optionsJava.c_str(), 1);
      // The user's settings (the registry's user hive, saved print choices) are the test's own too: a test never
      // reads what another test, a smoke test or the machine's user wrote.
      setenv("XDG_CONFIG_HOME", (temporaire + "/config").c_str(), 1);
      if (!seul) {
        const std::string filtre = "--gtest_filter=" + nom;
        execl("/proc/self/exe", programme, filtre.c_str(), static_cast<char*>(nullptr));
        std::perror("execl");
        _exit(127);
      }
      GTEST_FLAG_SET(filter, nom);
      return -1;
    }
    const int code = AttendreEnfant(enfant, nom);
    std::error_code erreur;
    std::filesystem::remove_all(temporaire, erreur);
    if (erreur)
      std::fprintf(stderr, "%s : %s ne se supprime pas (%s)\n", nom.c_str(), temporaire.c_str(),
                   erreur.message().c_str());
    if (code == CodeTestIgnore) {
      ++ignores;
    } else if (code != 0) {
      ++echecs;
      std::fprintf(stderr, "ÉCHEC : %s\n", nom.c_str());
    }
  }
  std::printf("%zu test(s), chacun dans son processus : %d en échec, %d ignoré(s)\n", noms.size(), echecs, ignores);
  if (echecs > 0) return 1;
  // Every test skipped: the suite is, for CTest (SKIP_RETURN_CODE).
  return !noms.empty() && ignores == static_cast<int>(noms.size()) ? CodeTestIgnore : 0;
}

// The code of a child from GoogleTest's result: a test skipped (GTEST_SKIP) ends with CodeTestIgnore.
inline int CodeEnfant(int resultat) {
  return resultat == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0 ? CodeTestIgnore : resultat;
}

}  // namespace orq_tests_principal
