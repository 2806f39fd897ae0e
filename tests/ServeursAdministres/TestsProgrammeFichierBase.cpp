// The test server run as a program with a base scenario: the console reads its base, its backup settings and its
// clients from another process; a malformed scenario stops the program with its error.

#include "FichierBaseEssai.h"

#include <QTemporaryFile>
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

}  // namespace
