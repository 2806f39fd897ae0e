// The entry point of the test executables that show windows: GoogleTest under a widget application, offscreen.
// The offscreen platform gets four screens, at 96 (the primary one), 120, 144 and 192 pixels per inch, each with
// one device pixel per logical pixel, and Qt's own scaling is off; the faces come from the console's fontconfig
// aliases, as in the program.

#include "Dessin/AliasPolices.h"
#include "ProcessusParTest.h"
#include "Dessin/EchelleEcran.h"

#include <QApplication>
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace {

// The platform orders the screens by name, the first being the primary one.
constexpr char EcransOffscreen[] = R"({ "screens": [
  { "name": "ecran096", "x": 0, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 },
  { "name": "ecran120", "x": 1280, "y": 0, "width": 1600, "height": 1200, "logicalDpi": 120, "logicalBaseDpi": 96, "dpr": 1 },
  { "name": "ecran144", "x": 2880, "y": 0, "width": 1920, "height": 1440, "logicalDpi": 144, "logicalBaseDpi": 96, "dpr": 1 },
  { "name": "ecran192", "x": 4800, "y": 0, "width": 2560, "height": 1920, "logicalDpi": 192, "logicalBaseDpi": 96, "dpr": 1 }
] })";

}  // namespace

int main(int argc, char** argv) {
  NeutraliserEchelleQt();
  UtiliserAliasPolices(QStringLiteral(ORQ_FICHIER_POLICES));
  QTemporaryFile configuration;
  QByteArray plateforme = qgetenv("QT_QPA_PLATFORM");
  if (plateforme.isEmpty() || plateforme == "offscreen") {
    plateforme = "offscreen";
    if (configuration.open()) {
      configuration.write(EcransOffscreen);
      configuration.flush();
      plateforme += ":configfile=" + configuration.fileName().toLocal8Bit();
    }
  }
  qputenv("QT_QPA_PLATFORM", plateforme);
  orq_tests_principal::DefinirFixturesParDefaut();
  const bool processusParTest = orq_tests_principal::ExtraireSwitchProcessusParTest(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  if (processusParTest) {
    const int code = orq_tests_principal::LancerProcessusParTest(argv[0]);
    if (code >= 0) return code;
    // A child: the screens' file stays for the tests that the parent still has to run.
    configuration.setAutoRemove(false);
  }
  const int resultat = RUN_ALL_TESTS();
  return processusParTest ? orq_tests_principal::CodeEnfant(resultat) : resultat;
}
