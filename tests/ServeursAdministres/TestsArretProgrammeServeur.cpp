// Stopping the Orq test server run as a program, from the console over TCP: the server stops only for a session
// that holds the stop right, whatever the console checked. Stopped by a signal, as the smoke tests stop it, it leaves
// nothing in its temporary folder.

#include "AdministrationEssai.h"
#include "ServeursAdministres/CommandesServeurAdministre.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>

using namespace administration_essai;
using namespace login_essai;

namespace {

TEST(ArretProgrammeServeur, LeProgrammeNeSArreteQuAvecLeDroitDeLaSession) {
  for (const auto& [famille, masque] : {std::pair{false, 15}, {false, 7}, {true, 15}, {true, 7}}) {
    SCOPED_TRACE(testing::Message() << masque << (famille ? " famille" : ""));
    QTemporaryFile scenario;
    ASSERT_TRUE(scenario.open());
    scenario.write(QStringLiteral(R"({"login":{"utilisateurs":[{"login":"admin","motDePasse":"Secret 1","ident":7}]},)"
                                  R"("administration":{"masqueDroit":%1}})")
                       .arg(masque)
                       .toUtf8());
    scenario.flush();
    QProcess programme;
    const uint16_t port =
        LancerProgrammeServeurEssai(programme, QStringLiteral(ORQ_SERVEUR_ESSAI), scenario.fileName());
    ASSERT_NE(port, 0);
    {
      TConsoleLoginEssai console(nullptr, true, false, port, false, {}, famille);
      // The console's own check always passes here: the family's server gets the right from its own session
      // kinds at the login.
      if (!famille)
        console.Serveur->GestionSessions()->AjouterRemplisseur(
            IPtr<IRemplisseurSessionUtilisateur>(CreerInterface<TRemplisseurDroitConsoleEssai>(15)));
      ASSERT_TRUE(console.Connecter()) << console.Serveur->DerniereErreur().toStdString();
      console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("Secret 1"));
      ASSERT_TRUE(console.Serveur->Deverrouiller());
      console.Serveur->Commandes().ExecuterActionArreterApplication();
      // The server's refusal is said.
      EXPECT_EQ(console.Fenetres.Messages->Messages,
                masque == 15 ? QStringList() : QStringList{QStringLiteral("|Vos droits sont insuffisants.")});
      EXPECT_EQ(console.Verrou->Lignes.contains(QStringLiteral("verrou 1")), masque == 15);
    }
    if (masque == 15) {
      EXPECT_TRUE(programme.waitForFinished(30000));
      EXPECT_EQ(programme.exitCode(), 0);
    } else {
      EXPECT_EQ(programme.state(), QProcess::Running);
    }
    programme.kill();
    programme.waitForFinished(30000);
  }
}

TEST(ArretProgrammeServeur, ArreteParSignalIlRetireLesDossiersDeSesJournaux) {
  QTemporaryDir temporaire;
  ASSERT_TRUE(temporaire.isValid());
  QTemporaryFile scenario;
  ASSERT_TRUE(scenario.open());
  scenario.write(R"({"journal":{"evenements":40,"parFichier":20},
    "configSmtp":{"journalEnvoi":[{"envoyes":2,"echecs":1,"destinataires":["a@b.fr"]}]}})");
  scenario.flush();
  QProcess programme;
  QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
  environnement.insert(QStringLiteral("TMPDIR"), temporaire.path());
  programme.setProcessEnvironment(environnement);
  ASSERT_NE(LancerProgrammeServeurEssai(programme, QStringLiteral(ORQ_SERVEUR_ESSAI), scenario.fileName()), 0);
  const auto contenu = [&temporaire] {
    return QDir(temporaire.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  };
  // The operations journal and the sending journal, each in its folder.
  EXPECT_EQ(contenu().size(), 2);
  programme.terminate();
  ASSERT_TRUE(programme.waitForFinished(30000));
  EXPECT_EQ(programme.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(programme.exitCode(), 0);
  EXPECT_TRUE(contenu().isEmpty()) << contenu().join(u' ').toStdString();
}

}  // namespace
