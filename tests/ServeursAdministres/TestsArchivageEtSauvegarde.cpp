// The archive and backup settings of a family server, read and changed through its service, over TCP and over a
// local pipe.

#include "FichierBaseEssai.h"

#include <gtest/gtest.h>

namespace {

using fichier_base_essai::TConsoleFichierBaseEssai;

// The parameter chooses the transport: true for TCP, false for the local pipe.
class ArchivageEtSauvegarde : public ::testing::TestWithParam<bool> {};

// Runs each parameterised test once per transport; the lambda makes the test names end in Tcp or
// Tube instead of an index.
INSTANTIATE_TEST_SUITE_P(Transports, ArchivageEtSauvegarde, ::testing::Values(true, false),
                         [](const auto& AInfo) { return AInfo.param ? "Tcp" : "Tube"; });

// Shows that the console decides from the base state it already holds and does not question the
// server about settings when no base is loaded.
TEST_P(ArchivageEtSauvegarde, SansBaseChargeeLesReglagesRestentVidesEtLeServeurNEstPasAppele) {
  TConsoleFichierBaseEssai essai(GetParam());
  essai.Etat.Base = {};
  // A value the console would display if it did read the settings, so the empty results below mean
  // something.
  essai.Etat.Archivage.RepertoireArchivage = QStringLiteral("D:\\Archives");
  ASSERT_TRUE(essai.Connecter());
  // The base state is read first in these tests, because refreshing the settings depends on
  // whether a base is known to be loaded.
  essai.FichierBase()->Actualiser();
  auto* archivage = essai.Archivage();
  ASSERT_NE(archivage, nullptr);
  archivage->Actualiser();
  EXPECT_FALSE(archivage->BaseChargee());
  // The server's own counter tells a call that was not made from one that returned empty settings.
  EXPECT_EQ(essai.Etat.LecturesArchivage, 0);
  EXPECT_EQ(archivage->GetParametresArchivage(), TypeParametresArchivage{});
  EXPECT_EQ(archivage->GetParametresSauvegarde(), TypeParametresSauvegarde{});
}

TEST_P(ArchivageEtSauvegarde, LesReglagesSeLisentEtSeModifientUneBaseChargee) {
  TConsoleFichierBaseEssai essai(GetParam());
  essai.Etat.Archivage.RepertoireArchivage = QStringLiteral("D:\\Archives");
  essai.Etat.Archivage.OptionsArchivage = {oaQuotidien, oaAPremiereOuverture};
  essai.Etat.Archivage.HeureArchivage = 0.75;
  essai.Etat.Sauvegarde.RepertoireSauvegarde = QStringLiteral("E:\\Sauvegardes");
  essai.Etat.ContexteSAVBaseClient = true;
  ASSERT_TRUE(essai.Connecter());
  essai.FichierBase()->Actualiser();
  auto* archivage = essai.Archivage();
  archivage->Actualiser();
  EXPECT_TRUE(archivage->BaseChargee());
  EXPECT_EQ(archivage->GetParametresArchivage(), essai.Etat.Archivage);
  EXPECT_EQ(archivage->GetParametresSauvegarde().RepertoireSauvegarde, "E:\\Sauvegardes");
  EXPECT_TRUE(archivage->ContexteSAVBaseClient());

  // Starts from a copy of the server's settings, so the comparisons below also prove that the
  // fields left alone survive the round trip.
  TypeParametresArchivage nouveaux = essai.Etat.Archivage;
  nouveaux.AvecPhoto = true;
  nouveaux.NombreArchivesMax = 7;
  archivage->ModifierParametresArchivage(nouveaux);
  EXPECT_EQ(essai.Etat.Archivage, nouveaux);
  // No refresh is requested here: the change itself must bring the console's copy up to date.
  EXPECT_EQ(archivage->GetParametresArchivage(), nouveaux);
  // Pairs each action with the line the server should record. The list type is spelled out because
  // lambdas have distinct types and need converting to std::function.
  for (const auto& [appel, operation] :
       std::initializer_list<std::pair<std::function<void()>, QString>>{
           {[&] { archivage->Initialiser(true); }, QStringLiteral("initialiser 1")},
           {[&] { archivage->InitialiserArchivage(false); }, QStringLiteral("initialiserArchivage 0")},
           {[&] { archivage->InitialiserSauvegarde(); }, QStringLiteral("initialiserSauvegarde")}}) {
    // Taken just before the call, so the check is for exactly one new reading, whatever happened
    // earlier.
    const int lectures = essai.Etat.LecturesArchivage;
    appel();
    EXPECT_EQ(essai.Etat.Operations.last(), operation);
    EXPECT_EQ(essai.Etat.LecturesArchivage, lectures + 1) << operation.toStdString();
  }
  EXPECT_TRUE(essai.Messages().isEmpty());
}

TEST_P(ArchivageEtSauvegarde, HeuresEntreSauvegardesParDivisionEntiere) {
  TConsoleFichierBaseEssai essai(GetParam());
  ASSERT_TRUE(essai.Connecter());
  essai.FichierBase()->Actualiser();
  auto* archivage = essai.Archivage();
  // The frequency divides 24 and the remainder is dropped: 3 gives 8, and 5 gives 4 rather than
  // 4.8. Zero and negative values give 24, the same as a frequency of 1, so there is no division
  // by zero.
  for (const auto& [frequence, heures] : {std::pair{3, 8}, {5, 4}, {1, 24}, {24, 1}, {0, 24}, {-2, 24}}) {
    TypeParametresSauvegarde sauvegarde;
    sauvegarde.FrequenceSauvegarde = frequence;
    archivage->ModifierParametresSauvegarde(sauvegarde);
    EXPECT_EQ(archivage->GetNbHeuresEntreSauvegardes(), heures) << frequence;
  }
}

// A manual backup leaves the console's copy as it was, while a special archiving reads both groups
// of settings again.
TEST_P(ArchivageEtSauvegarde, LaSauvegardeManuelleNeRelitPasLArchivageSpecialRelit) {
  TConsoleFichierBaseEssai essai(GetParam());
  essai.Etat.Archivage.NombreArchivesMax = 3;
  ASSERT_TRUE(essai.Connecter());
  essai.FichierBase()->Actualiser();
  auto* archivage = essai.Archivage();
  archivage->Actualiser();
  archivage->SauvegarderManuellement();
  EXPECT_EQ(essai.Etat.Sauvegarde.CompteurDerniereSauvegarde, 1);
  // The server already counts 1, but the console still shows the 0 it read before the backup.
  EXPECT_EQ(archivage->GetParametresSauvegarde().CompteurDerniereSauvegarde, 0);
  archivage->LancerArchivageSpecial();
  // The test server raises this number from 3 to 4 when it archives, which makes the new reading
  // visible; the backup counter catches up at the same moment.
  EXPECT_EQ(archivage->GetParametresArchivage().NombreArchivesMax, 4);
  EXPECT_EQ(archivage->GetParametresSauvegarde().CompteurDerniereSauvegarde, 1);
}

// Unlike its neighbours this test does not refresh the base state first: the directory checks do
// not need it.
TEST_P(ArchivageEtSauvegarde, VerificationDesRepertoires) {
  TConsoleFichierBaseEssai essai(GetParam());
  essai.Etat.Archivage.RepertoireArchivage = QStringLiteral("D:\\Archives");
  essai.Etat.TexteVerificationArchivage = QStringLiteral("Le répertoire D:\\Archives est accessible.");
  ASSERT_TRUE(essai.Connecter());
  auto* archivage = essai.Archivage();
  EXPECT_EQ(archivage->VerifierRepertoireArchivage(), "Le répertoire D:\\Archives est accessible.");
  EXPECT_TRUE(archivage->RepertoireArchivageOK());
  // Only the archive text was prepared, so the backup check answers false, and it does so without
  // a message.
  EXPECT_FALSE(archivage->RepertoireSauvegardeOK());
  EXPECT_TRUE(essai.Messages().isEmpty());

  // A check the server aborts answers false without a word.
  essai.Etat.AbandonVerification = true;
  // The accepting text is still in place, so the false answer comes from the abort alone.
  EXPECT_FALSE(archivage->RepertoireArchivageOK());
  EXPECT_FALSE(archivage->RepertoireSauvegardeOK());
  EXPECT_TRUE(essai.Messages().isEmpty()) << essai.Messages().join(";").toStdString();
}

TEST_P(ArchivageEtSauvegarde, UnRefusEstMontreEtNeRemontePas) {
  TConsoleFichierBaseEssai essai(GetParam());
  essai.Etat.Archivage.RepertoireArchivage = QStringLiteral("D:\\Archives");
  ASSERT_TRUE(essai.Connecter());
  essai.FichierBase()->Actualiser();
  auto* archivage = essai.Archivage();
  archivage->Actualiser();
  // The tags must reach the user as plain characters, which the count of HTML messages confirms
  // below.
  essai.Etat.RefusArchivage = QStringLiteral("Le répertoire <b>n'existe pas</b>.");
  TypeParametresArchivage nouveaux;
  nouveaux.RepertoireArchivage = QStringLiteral("Z:\\Inconnu");
  EXPECT_NO_THROW(archivage->ModifierParametresArchivage(nouveaux));
  EXPECT_EQ(archivage->VerifierRepertoireSauvegarde(), "");
  EXPECT_FALSE(archivage->RepertoireArchivageOK());
  EXPECT_NO_THROW(archivage->SauvegarderManuellement());
  // One message for each of the four calls above, backup ones included. The part before the bar is
  // the title, empty here.
  EXPECT_EQ(essai.Messages(), QStringList(4, QStringLiteral("|Le répertoire <b>n'existe pas</b>.")));
  EXPECT_EQ(essai.MessagesHTML(), 0);
  // The refused directory is not kept: the console still holds the one it read from the server.
  EXPECT_EQ(archivage->GetParametresArchivage().RepertoireArchivage, "D:\\Archives");
}

// A refusal by the server is shown and swallowed, but a service the server does not offer is an
// exception that the caller must handle, with no message shown.
TEST(ArchivageEtSauvegardeServiceManquant, LAbsenceDuServiceRemonteALAppelant) {
  TConsoleFichierBaseEssai essai(true, false, false);
  ASSERT_TRUE(essai.Connecter());
  // Needed for the last check: without a loaded base, Actualiser would return without calling the
  // service and nothing would be thrown.
  essai.FichierBase()->Actualiser();
  auto* archivage = essai.Archivage();
  EXPECT_THROW(archivage->SauvegarderManuellement(), EProxyNonRecense_GraveNePasIgnorer);
  EXPECT_THROW(archivage->RepertoireArchivageOK(), EProxyNonRecense_GraveNePasIgnorer);
  EXPECT_THROW(archivage->Actualiser(), EProxyNonRecense_GraveNePasIgnorer);
  EXPECT_TRUE(essai.Messages().isEmpty());
}

}  // namespace
