// The test server run as a program with a base scenario: the console reads its base, its backup settings and its
// clients from another process; a malformed scenario stops the program with its error.

#include "FichierBaseEssai.h"

#include "Reseau/Echanges/ValeursParDefaut.h"
#include "support/MessageLeve.h"

#include <QTemporaryFile>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using fichier_base_essai::TConsoleFichierBaseEssai;

TEST(ProgrammeFichierBase, LaBaseDuScenarioSeLitDUnAutreProcessus) {
  QTemporaryFile scenario;
  ASSERT_TRUE(scenario.open());
  scenario.write(R"({"login":{"utilisateurs":[{"login":"admin","motDePasse":"Secret 1","ident":7}]},
    "fichierBase":{"base":"E:\\Orq\\lycee.orq","version":"2025.2","dernieres":["E:\\Orq\\lycee.orq","E:\\Orq\\a.orq"],
      "maxVisibles":3,"sauvegarde":{"repertoire":"F:\\Sauv","frequence":3},
      "infosServeur":{"clients":[{"genre":1},{"genre":3}]}}})");
  scenario.flush();
  QProcess programme;
  const uint16_t port =
      login_essai::LancerProgrammeServeurEssai(programme, QStringLiteral(ORQ_SERVEUR_ESSAI), scenario.fileName());
  ASSERT_NE(port, 0);
  {
    TConsoleFichierBaseEssai essai(port);
    ASSERT_TRUE(essai.Console->Connecter());
    essai.Console->Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("Secret 1"));
    ASSERT_TRUE(essai.Serveur().Deverrouiller());
    essai.FichierBase()->Actualiser();
    EXPECT_EQ(essai.FichierBase()->InfosBaseChargee().NomFichier, "E:\\Orq\\lycee.orq");
    EXPECT_EQ(essai.FichierBase()->InfosBaseChargee().Version.Numeros, (QList<uint32_t>{2025, 2}));
    EXPECT_EQ(essai.FichierBase()->GetNomBase(1), "E:\\Orq\\a.orq");
    EXPECT_EQ(essai.FichierBase()->GetMaxBasesVisibles(), 3);
    essai.Archivage()->Actualiser();
    EXPECT_EQ(essai.Archivage()->GetParametresSauvegarde().RepertoireSauvegarde, "F:\\Sauv");
    EXPECT_EQ(essai.Archivage()->GetNbHeuresEntreSauvegardes(), 8);
    ASSERT_TRUE(essai.AttendreAnnexe());
    essai.Reponses() << mrYes;
    EXPECT_TRUE(essai.Exploitation()->ConfirmerArretServeur(QStringLiteral("Restauration")));
    ASSERT_EQ(essai.Messages().size(), 1);
    EXPECT_TRUE(essai.Messages()[0].contains(QStringLiteral("Vous serez déconnecté.")));
    EXPECT_TRUE(essai.Messages()[0].contains(QStringLiteral("et du relais")));
  }
  programme.kill();
  programme.waitForFinished(30000);
}

TEST(ProgrammeFichierBase, UnScenarioMalFormeArreteLeProgramme) {
  for (const char* contenu : {R"({"fichierBase":{"maxVisibles":"trois"}})", R"({"fichierBase":{"version":"2025.12345678901"}})",
                              R"({"fichierBase":{"erreurs":[{"genre":"inconnue"}]}})",
                              R"({"fichierBase":{"dernieres":[1]}})"}) {
    const auto [code, erreur] = login_essai::ExecuterProgrammeScenarioEssai(QStringLiteral(ORQ_SERVEUR_ESSAI), contenu);
    EXPECT_EQ(code, 1) << contenu;
    EXPECT_FALSE(erreur.isEmpty()) << contenu;
  }
}

// A console that goes while the server writes it a large answer: here it refuses the answer at its header, larger
// than its cap, and closes the channel while the server still writes the rest. Neither side dies of SIGPIPE, the
// console's signals at their default: the console tells the call's failure, the server goes on, and the console
// connects to it again. Over TCP and over a pipe.
class ProgrammePairParti : public ::testing::TestWithParam<bool> {};

TEST_P(ProgrammePairParti, UnPairPartiPendantUneGrandeReponseNeTuePersonne) {
  const bool tcp = GetParam();
  QTemporaryFile scenario;
  ASSERT_TRUE(scenario.open());
  scenario.write(R"({"fichierBase": {"base": "D:\\Bases\\college.orq", "tailleContenu": 33554432}})");
  scenario.flush();
  QProcess programme;
  programme.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const QString tube = tcp ? QString() : communication_essai::NomTubeEssai();
  QStringList arguments{QStringLiteral("--scenario"), scenario.fileName()};
  arguments << (tcp ? QStringLiteral("--tcp") : QStringLiteral("--tube")) << (tcp ? QStringLiteral("0") : tube);
  programme.start(QStringLiteral(ORQ_SERVEUR_ESSAI), arguments);
  while (!programme.canReadLine()) ASSERT_TRUE(programme.waitForReadyRead(30000));
  const QString pret = QString::fromUtf8(programme.readLine()).trimmed();
  const uint16_t port = tcp ? static_cast<uint16_t>(pret.mid(5).toUInt()) : 0;
  ASSERT_TRUE(tcp ? port != 0 : pret == QStringLiteral("pret")) << pret.toStdString();
  {
    TReglagesProtocole::DefinirTaillesMaxMessages(1 << 20, 1 << 20);
    login_essai::TConsoleLoginEssai console(nullptr, tcp, !tcp, port, false, {}, true, tube);
    std::signal(SIGPIPE, SIG_DFL);
    ASSERT_TRUE(login_essai::ConnecterEtDeverrouillerEssai(console, QStringLiteral("admin"), QStringLiteral("admin")));
    IPtr<IInterface> service;
    ASSERT_TRUE(console.Serveur->TryGetServiceDeGuid(IServiceASFichierBase::IID, service) && service);
    EXPECT_EQ(MessageLeve<Exception>([&] { static_cast<IServiceASFichierBase*>(service.get())->CreerCopieDeLaBase(); }),
              QStringLiteral("Le canal de communication a été fermé."));
    TReglagesProtocole::DefinirTaillesMaxMessages(0, 0);
    // The server lives on, and serves the console again.
    QElapsedTimer chrono;
    chrono.start();
    communication_essai::AttendreQue(console.Attente,
                                     [&] { return !console.Serveur->EstConnecte() || chrono.elapsed() > 15000; });
    ASSERT_FALSE(console.Serveur->EstConnecte());
    ASSERT_TRUE(login_essai::ConnecterEtDeverrouillerEssai(console, QStringLiteral("admin"), QStringLiteral("admin")));
    EXPECT_FALSE(programme.waitForFinished(300));
    EXPECT_EQ(programme.state(), QProcess::Running) << "code " << programme.exitCode();
    IPtr<IInterface> nouveau;
    ASSERT_TRUE(console.Serveur->TryGetServiceDeGuid(IServiceASFichierBase::IID, nouveau) && nouveau);
    EXPECT_EQ(static_cast<IServiceASFichierBase*>(nouveau.get())->CreerCopieDeLaBase().size(), 33554432);
    std::signal(SIGPIPE, SIG_IGN);
  }
  programme.kill();
  programme.waitForFinished(30000);
}

INSTANTIATE_TEST_SUITE_P(TcpEtTube, ProgrammePairParti, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& AInfo) {
                           return std::string(AInfo.param ? "Tcp" : "Tube");
                         });

}  // namespace
