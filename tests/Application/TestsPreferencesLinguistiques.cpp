/*
 * Checks how a thread's preferred languages are put together and how they travel with a call. The
 * encoded text is tested by itself, then the order of the sources: the thread's own list, the
 * process's, the user's and the machine's, with a default when none is set. Further tests write
 * the calling thread's list as bytes, read such bytes back as a transaction and run it around a
 * call. The settings are shared beyond one test, so the fixture sets them before each test and
 * clears them after.
 */
#include "Application/Langues/GestionDonneesAnnexesPreferencesLinguistiques.h"
#include "Application/Langues/PreferencesLinguistiques.h"
#include "Application/Systeme/RestrictionsApiWindows.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "support/DonneesAnnexes.h"
#include "support/MessageLeve.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The user's and the machine's languages are set here, never read from the environment.
class PreferencesLinguistiques : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept by value, since a test may replace the shared restrictions; TearDown writes this copy
    // back.
    FRestrictions = RestrictionsApiWindows();
    DefinirLanguesInterfaceEnvironnement({QStringLiteral("fr-FR")}, {QStringLiteral("en-US")});
  }
  void TearDown() override {
    OublierLanguesInterface();
    OublierLanguesPrefereesProcessus();
    RestrictionsApiWindows() = FRestrictions;
  }
  static TypeListeLangues SurUnAutreFil(const std::function<TypeListeLangues()>& action) {
    TypeListeLangues resultat;
    // The lambda fills a local by reference, which holds because join comes before the return. An
    // exception leaving the action would end the whole test program.
    std::thread fil([&] { resultat = action(); });
    fil.join();
    return resultat;
  }
  TypeRestrictionsApiWindows FRestrictions;
};

}  // namespace

TEST(ListeLangues, TexteDeLaListe) {
  // 1036 is 0x040C and 12 is 0x000C: a language takes four upper-case hexadecimal digits and a
  // null, and one more null closes the list. An empty list still gives two nulls.
  EXPECT_EQ(EncoderListeLangues({1036, 12}), QStringLiteral("040C") + QChar(0) + "000C" + QChar(0) + QChar(0));
  EXPECT_EQ(EncoderListeLangues({}), QString(2, QChar(0)));
  EXPECT_EQ(EncoderListeLangues({0xABCD}), QStringLiteral("ABCD") + QChar(0) + QChar(0));
  EXPECT_EQ(DecoderListeLangues(EncoderListeLangues({1036, 12}), 2), (TypeListeLangues{1036, 12}));
}

TEST(ListeLangues, LeDecodageEcarteLesLanguesSansLanguePrincipale) {
  // The main language sits in the low ten bits. 0x0400 and 0x0800 have nothing there, so they are
  // dropped like 0, while 1033 (0x0409) has 9 and stays.
  EXPECT_EQ(DecoderListeLangues(EncoderListeLangues({0x0000, 1033, 0x0400, 12, 0x0800}), 5),
            (TypeListeLangues{1033, 12}));
  // Only the given number of entries is read, and a short text ends the reading.
  EXPECT_EQ(DecoderListeLangues(EncoderListeLangues({1033, 12}), 1), (TypeListeLangues{1033}));
  // Three digits do not make a language, so nothing is returned and nothing is raised.
  EXPECT_EQ(DecoderListeLangues(QStringLiteral("040"), 3), TypeListeLangues{});
}

TEST_F(PreferencesLinguistiques, LeFilSuitSaListePuisCelleDuProcessusPuisLUtilisateurEtLaMachine) {
  EXPECT_EQ(LanguesPrefereesFil(), (TypeListeLangues{1036, 1033}));
  DefinirLanguesPrefereesProcessus({1031});
  // A new thread has no list of its own, so the process's 1031 comes ahead of the user's 1036 and
  // the machine's 1033.
  EXPECT_EQ(SurUnAutreFil([] { return LanguesPrefereesFil(); }), (TypeListeLangues{1031, 1036, 1033}));
  EXPECT_EQ(SurUnAutreFil([] { return LanguesPrefereesFilSeules(); }), TypeListeLangues{});
  DefinirLanguesPrefereesFil({3082});
  // The thread's own list takes the place of the process's: 1031 is no longer in the result.
  EXPECT_EQ(LanguesPrefereesFil(), (TypeListeLangues{3082, 1036, 1033}));
  EXPECT_EQ(LanguesPrefereesFilSeules(), TypeListeLangues{3082});
}

TEST_F(PreferencesLinguistiques, SansAucuneLangueLaLangueParDefautDeLUtilisateurEtSaNeutre) {
  DefinirLanguesInterfaceEnvironnement({}, {});
  // The neutral language is the low ten bits of the default: 1033 & 0x3FF = 9.
  EXPECT_EQ(LanguesPrefereesFil(), (TypeListeLangues{1033, 9}));
}

TEST_F(PreferencesLinguistiques, SansListeDeProcessusDuSystemeElleEstTenueIciPourTousLesFils) {
  OublierRestrictionsApiWindows();
  TypeDescriptionSysteme wine = DescriptionSystemeLinux();
  wine.AvecWineGetVersion = true;
  DefinirRestrictionsApiWindows(wine);
  // The rest is meaningful only if this description turns the system's process list off, hence an
  // assertion that stops the test.
  ASSERT_TRUE(RestrictionsApiWindows().SansPreferencesLinguistiquesProcessus);

  DefinirLanguesPrefereesProcessus({2057});
  const TypeListeLangues autreFil = SurUnAutreFil([] { return LanguesPrefereesFil(); });
  ASSERT_GE(autreFil.size(), 2);
  EXPECT_EQ(autreFil.mid(0, 2), (TypeListeLangues{2057, 9}));
  // 2057 is expected twice on the thread that set the list: a language already given is not
  // removed when it comes up again.
  EXPECT_EQ(LanguesPrefereesFil().mid(0, 3), (TypeListeLangues{2057, 9, 2057}));
}

TEST_F(PreferencesLinguistiques, NomsDesLangues) {
  DefinirLanguesInterfaceEnvironnement({QStringLiteral("de-DE")}, {});
  EXPECT_EQ(NomsLanguesPrefereesFil(), QStringList{QStringLiteral("de-DE")});
  DefinirLanguesPrefereesFil({1036});
  EXPECT_EQ(NomsLanguesPrefereesFil(), (QStringList{QStringLiteral("fr-FR"), QStringLiteral("de-DE")}));
}

TEST_F(PreferencesLinguistiques, LesDonneesAnnexesPortentLesLanguesDuFilAppelant) {
  const auto gestion = CreerInterface<TGestionDonneesAnnexesPreferencesLinguistiques>();
  DefinirLanguesInterfaceEnvironnement({}, {});
  DefinirLanguesPrefereesProcessus({2057, 9});
  // The count is four bytes, low byte first, then two bytes a language: 2057 is 0x0809, written 09
  // 08, and 9 is written 09 00.
  EXPECT_EQ(EcrireDonneesAnnexesEssai(gestion.get(), 0).toHex(), QByteArray("02000000" "0908" "0900"));
  // A notification carries nothing and reads back as no transaction.
  EXPECT_TRUE(EcrireDonneesAnnexesEssai(gestion.get(), AutorisationAppelNotification | 1).isEmpty());
  EXPECT_EQ(LireDonneesAnnexesEssai(gestion.get(), QByteArray(), AutorisationAppelNotification), nullptr);
}

TEST_F(PreferencesLinguistiques, UnAppelSeDerouleDansLesLanguesDeLAppelantPuisLeFilRetrouveLesSiennes) {
  const auto gestion = CreerInterface<TGestionDonneesAnnexesPreferencesLinguistiques>();
  const IPtr<ITransactionBackendServices> transaction =
      LireDonneesAnnexesEssai(gestion.get(), QByteArray::fromHex("01000000" "0904"), 0);
  ASSERT_NE(transaction, nullptr);
  // Set after the transaction was read, so Terminer must bring back the list in force at
  // Commencer, not the one at reading time.
  DefinirLanguesPrefereesFil({1031});
  // The same transaction serves twice, and the thread's list must come back whether the call
  // succeeded or failed.
  for (const bool succes : {true, false}) {
    transaction->Commencer(nullptr);
    EXPECT_EQ(LanguesPrefereesFil().first(), 1033);
    EXPECT_EQ(LanguesPrefereesFilSeules(), TypeListeLangues{1033});
    transaction->Terminer(succes);
    EXPECT_EQ(LanguesPrefereesFilSeules(), TypeListeLangues{1031});
  }
}

TEST_F(PreferencesLinguistiques, DesDonneesAnnexesForgeesSontRefusees) {
  const auto gestion = CreerInterface<TGestionDonneesAnnexesPreferencesLinguistiques>();
  // The count is signed: four FF bytes read as -1, which is refused before any language is read.
  EXPECT_EQ(MessageLeve<Exception>([&] { LireDonneesAnnexesEssai(gestion.get(), QByteArray::fromHex("FFFFFFFF"), 0); }),
            QStringLiteral("Données annexes invalides : -1 langues préférées annoncées."));
  // A count far beyond the data ends at the end of the data.
  EXPECT_EQ(MessageLeve<Exception>([&] { LireDonneesAnnexesEssai(gestion.get(), QByteArray::fromHex("FFFFFF7F0904"), 0); }),
            QStringLiteral("Erreur de lecture du flux"));
  // Two bytes cannot fill the four-byte count.
  EXPECT_EQ(MessageLeve<Exception>([&] { LireDonneesAnnexesEssai(gestion.get(), QByteArray::fromHex("0100"), 0); }),
            QStringLiteral("Erreur de lecture du flux"));
}

TEST(GestionDonneesAnnexesPreferencesLinguistiques, VoyageCommeUnObjetDeclare) {
  TGestionDonneesAnnexesPreferencesLinguistiques::DeclarerMetaInfoClasse();
  QByteArray octets;
  {
    // The block ends the writing formatter and its buffer before the same bytes are opened for
    // reading.
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    const IPtr<IGestionDonneesAnnexes> gestion(CreerInterface<TGestionDonneesAnnexesPreferencesLinguistiques>());
    formateur->EcrireInterface(gestion.get(), nullptr);
  }
  QBuffer tampon(&octets);
  tampon.open(QIODevice::ReadOnly);
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  EXPECT_NE(Supports<IGestionDonneesAnnexes>(formateur->LireInterface(nullptr)), nullptr);
}
