/*
 * Checks the logger that sends messages to the system's event log. A recording output takes the
 * place of the system and keeps the sources requested, the events reported and the handles
 * released. The tests follow one cycle: building the logger asks for nothing, the first message
 * registers the source, later ones reuse its handle, and destruction releases it. The last test
 * uses the default output.
 */
#include "Texte/Traces/EventLogger.h"
#include "support/SortieEvenementsEnregistreuse.h"

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>

namespace {

struct CasSource {
  const char* Executable;
  const char* Attendu;
};

class EventLoggerSource : public ::testing::TestWithParam<CasSource> {};

// The folder is removed whether it is written with slashes or backslashes, then the ".exe" ending,
// and the year follows after a space. Other dots stay: "Admin.Serveur.Orq.exe" gives
// "Admin.Serveur.Orq 2025".
TEST_P(EventLoggerSource, NomDeLaSource) {
  TEventLogger l(QString::fromUtf8(GetParam().Executable), QStringLiteral("2025"),
                 IPtr<ISortieEvenementsSysteme>(CreerInterface<TSortieEnregistreuse>()));
  EXPECT_EQ(l.NomSource(), QString::fromUtf8(GetParam().Attendu));
}

INSTANTIATE_TEST_SUITE_P(Executables, EventLoggerSource,
                         ::testing::Values(CasSource{"/opt/orq/bin/Console.exe", "Console 2025"},
                                           CasSource{"C:\\Programmes\\Orq\\Console.exe", "Console 2025"},
                                           CasSource{"Console", "Console 2025"},
                                           CasSource{"/x/Admin.Serveur.Orq.exe", "Admin.Serveur.Orq 2025"}));

TEST(EventLogger, EnregistreLaSourceAuPremierMessageEtLaLibereALaFin) {
  // The test keeps its own reference to the output, so the records can still be read once the
  // logger is destroyed at the end of the block.
  IPtr<TSortieEnregistreuse> sortie = CreerInterface<TSortieEnregistreuse>();
  {
    TEventLogger l(QStringLiteral("/a/Console.exe"), QStringLiteral("2025"), IPtr<ISortieEvenementsSysteme>(sortie));
    EXPECT_TRUE(sortie->Sources.isEmpty());
    l.EcrireMessageErreur(QStringLiteral("Échec"), 12, 3);
    l.EcrireMessageAvertissement(QString(), 13, 4);
    // The number after the text is the event id and the last one the category. An id of -1 is
    // reported as the unsigned value 0xFFFFFFFF.
    l.EcrireMessageInformation(QStringLiteral("i"), -1, 5);
    l.EcrireMessageSuccesSecurite(QStringLiteral("s"), 0, 0);
    l.EcrireMessageEchecSecurite(QStringLiteral("e"), 1, 65535);
    EXPECT_EQ(sortie->Sources, QStringList{QStringLiteral("Console 2025")});
  }
  // Fatal, because the lines below index the list.
  ASSERT_EQ(sortie->Evenements.size(), 5);
  // One bit per kind, in the order of the five calls above: error, warning, information, security
  // success, security failure.
  const uint32_t types[] = {1, 2, 4, 8, 16};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(sortie->Evenements[i].Handle, 41u);
    EXPECT_EQ(sortie->Evenements[i].Type, types[i]);
  }
  EXPECT_EQ(sortie->Evenements[0].Categorie, 3);
  EXPECT_EQ(sortie->Evenements[0].Id, 12u);
  EXPECT_EQ(sortie->Evenements[0].Message, QStringLiteral("Échec"));
  EXPECT_EQ(sortie->Evenements[1].Message, QString());  // an empty message is still reported
  EXPECT_EQ(sortie->Evenements[2].Id, 0xFFFFFFFFu);
  EXPECT_EQ(sortie->Evenements[4].Categorie, 65535);
  // The handle carried by the events is released exactly once.
  EXPECT_EQ(sortie->Liberees, QList<uint64_t>{41});
}

TEST(EventLogger, UneSourceRefuseePerdLeMessageEtEstRedemandee) {
  IPtr<TSortieEnregistreuse> sortie = CreerInterface<TSortieEnregistreuse>();
  sortie->Refuser = true;
  {
    TEventLogger l(QStringLiteral("Console"), QStringLiteral("2025"), IPtr<ISortieEvenementsSysteme>(sortie));
    l.EcrireMessageErreur(QStringLiteral("perdu"), 1, 0);
    EXPECT_TRUE(sortie->Evenements.isEmpty());
    sortie->Refuser = false;
    l.EcrireMessageErreur(QStringLiteral("écrit"), 1, 0);
    // The refused request counts too, hence two. The lost message is not sent again once the
    // source is granted.
    EXPECT_EQ(sortie->Sources.size(), 2);
    ASSERT_EQ(sortie->Evenements.size(), 1);
    EXPECT_EQ(sortie->Evenements[0].Message, QStringLiteral("écrit"));
  }
  // Only the registration that succeeded is released, not the refused one.
  EXPECT_EQ(sortie->Liberees.size(), 1);
}

// The handle is obtained at the first message, so without one there is nothing to give back.
TEST(EventLogger, UnLoggerQuiNEcritRienNeLibereRien) {
  IPtr<TSortieEnregistreuse> sortie = CreerInterface<TSortieEnregistreuse>();
  { TEventLogger l(QStringLiteral("Console"), QStringLiteral("2025"), IPtr<ISortieEvenementsSysteme>(sortie)); }
  EXPECT_TRUE(sortie->Sources.isEmpty());
  EXPECT_TRUE(sortie->Liberees.isEmpty());
}

TEST(EventLogger, LeJournalSystemdNeLevePasQuandIlEstAbsent) {
  TEventLogger l(QStringLiteral("TestsTexte"), QStringLiteral("2025"));
  EXPECT_NO_THROW(l.EcrireMessageInformation(QStringLiteral("Essai du journal système"), 1, 1));
  // The handle is not zero even if the system journal cannot be reached.
  EXPECT_NE(l.HandleMessage(), 0u);
}

}  // namespace
