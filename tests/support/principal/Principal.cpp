// The entry point of the test executables: GoogleTest under a Qt application object, offscreen.

#include "ProcessusParTest.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  // This must precede the application object, which picks its platform when constructed; a
  // non-empty value from the environment is kept.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  orq_tests_principal::DefinirFixturesParDefaut();
  const bool processusParTest = orq_tests_principal::ExtraireSwitchProcessusParTest(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication application(argc, argv);
  if (processusParTest) {
    // Zero or more is the final exit code; a negative value lets this process run the tests itself
    // and pass its result through CodeEnfant.
    const int code = orq_tests_principal::LancerProcessusParTest(argv[0]);
    if (code >= 0) return code;
  }
  const int resultat = RUN_ALL_TESTS();
  return processusParTest ? orq_tests_principal::CodeEnfant(resultat) : resultat;
}
