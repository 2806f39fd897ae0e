/*
 * Checks how a log entry becomes a Windows event: its text, identifier, type and source name. The
 * journal writes to a recording output instead of the system, and the tests read back the events,
 * the sources registered and those released. The source is registered when an event is written,
 * not when the journal is created.
 */
#include "Application/ImplInformationApplication.h"
#include "Application/Journal/JournalEvenements.h"
#include "support/SortieEvenementsEnregistreuse.h"

#include <gtest/gtest.h>

namespace {

IPtr<IInformationApplication> InformationJournal() {
  return IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
      QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 0, 1}, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune));
}

struct CasEvenement {
  const char* Categorie;
  const char* Priorite;
  uint32_t Id;
  uint32_t Type;
};

class JournalEvenements : public ::testing::TestWithParam<CasEvenement> {
 protected:
  // Created anew for each case, so exactly one event is expected per write.
  IPtr<TSortieEnregistreuse> FSortie = CreerInterface<TSortieEnregistreuse>();
};

TEST_P(JournalEvenements, UnEvenementPorteSonTexteSonIdentifiantEtSonType) {
  const auto journal = CreerInterface<TJournalEvenementsWindows>(
      InformationJournal(), IPtr<ISortieEvenementsSysteme>(FSortie), QStringLiteral("/opt/orq/AdminServeurOrq"));
  journal->Ecrire(QString::fromUtf8(GetParam().Categorie), QString::fromUtf8(GetParam().Priorite),
                  QStringLiteral("t1"), QStringLiteral("t2"));
  ASSERT_EQ(FSortie->Evenements.size(), 1);
  const auto& e = FSortie->Evenements.first();
  // Category and both texts each end with a line break, the last one included.
  EXPECT_EQ(e.Message, QString::fromUtf8(GetParam().Categorie) + "\r\nt1\r\nt2\r\n");
  EXPECT_EQ(e.Id, GetParam().Id);
  EXPECT_EQ(e.Type, GetParam().Type);
  EXPECT_EQ(e.Categorie, 0);
  // The source name is the program's file name without its folder, followed by the major version.
  EXPECT_EQ(FSortie->Sources, QStringList{"AdminServeurOrq 2025"});
}

// Among these categories, just the exact "Application" gives identifier 10; lower case or a
// trailing space gives 1. Priorities are case-sensitive too: "informations", like an empty or
// unknown one, is logged as an error.
INSTANTIATE_TEST_SUITE_P(
    Cas, JournalEvenements,
    ::testing::Values(CasEvenement{"cat", "Informations", 1, EVENTLOG_INFORMATION_TYPE},
                      CasEvenement{"Application", "Avertissement", 10, EVENTLOG_WARNING_TYPE},
                      CasEvenement{"application", "Anomalie", 1, EVENTLOG_ERROR_TYPE},
                      CasEvenement{"Application ", "SuccesSecurite", 1, EVENTLOG_AUDIT_SUCCESS},
                      CasEvenement{"", "EchecSecurite", 1, EVENTLOG_AUDIT_FAILURE},
                      CasEvenement{"cat", "Erreur", 1, EVENTLOG_ERROR_TYPE},
                      CasEvenement{"cat", "", 1, EVENTLOG_ERROR_TYPE},
                      CasEvenement{"cat", "informations", 1, EVENTLOG_ERROR_TYPE}));

TEST(JournalEvenementsSource, SansEvenementAucuneSourceNEstEnregistree) {
  const auto sortie = CreerInterface<TSortieEnregistreuse>();
  {
    const auto journal = CreerInterface<TJournalEvenementsWindows>(
        InformationJournal(), IPtr<ISortieEvenementsSysteme>(sortie), QStringLiteral("AdminServeurOrq.exe"));
    // The ".exe" suffix is dropped from the source name.
    EXPECT_EQ(journal->NomSource(), "AdminServeurOrq 2025");
  }
  EXPECT_TRUE(sortie->Sources.isEmpty());
  EXPECT_TRUE(sortie->Liberees.isEmpty());
}

TEST(JournalEvenementsSource, UneSourceRefuseeNeFaitRienEcrireNiLever) {
  const auto sortie = CreerInterface<TSortieEnregistreuse>();
  // Registration is tried once and refused; the event is then dropped without an exception.
  sortie->Refuser = true;
  const auto journal = CreerInterface<TJournalEvenementsWindows>(
      InformationJournal(), IPtr<ISortieEvenementsSysteme>(sortie), QStringLiteral("AdminServeurOrq"));
  journal->Ecrire(QStringLiteral("Application"), QStringLiteral("Anomalie"), QStringLiteral("a"), QStringLiteral("b"));
  EXPECT_EQ(sortie->Sources.size(), 1);
  EXPECT_TRUE(sortie->Evenements.isEmpty());
}

}  // namespace
