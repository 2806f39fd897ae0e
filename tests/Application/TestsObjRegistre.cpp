/*
 * Checks a registry kept in files, one JSON file per hive, at two levels. TMagasinRegistre stores
 * and lists the keys and values; TRegistre works on top of it and reports a failure through a flag
 * and a message instead of an exception. The tests write through one level and often read through
 * the other, which shows which rules belong to which. Both hive files lie in a temporary folder,
 * set before each test and reset after it.
 */
#include "Application/Systeme/MagasinRegistre.h"
#include "Application/Systeme/ObjRegistre.h"
#include "Plateforme/Format.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The file locations are static in the store, so they would carry over to the next test if
// TearDown didn't reset them.
class Registre : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    TMagasinRegistre::DefinirFichiers(FDossier.filePath("machine.json"), FDossier.filePath("utilisateur.json"));
  }
  void TearDown() override { TMagasinRegistre::DefinirFichiers(QString(), QString()); }
  QTemporaryDir FDossier;
};

}  // namespace

TEST_F(Registre, EcrireEtRelireSousLUtilisateur) {
  TRegistre r;
  r.EcrireUserClef("Software\\Talmeo\\Fenetres\\Principale", "Position", QString::fromUtf8("10;20;été"));
  EXPECT_FALSE(r.fWasError);
  EXPECT_EQ(r.LireUserClef("Software\\Talmeo\\Fenetres\\Principale", "Position"), QString::fromUtf8("10;20;été"));
  EXPECT_FALSE(r.fWasError);
  // The parents of the key were created with it.
  EXPECT_TRUE(TMagasinRegistre::CleExiste(TypeRucheRegistre::Utilisateur, "Software\\Talmeo"));
  EXPECT_TRUE(TMagasinRegistre::CleExiste(TypeRucheRegistre::Utilisateur, "Software\\Talmeo\\Fenetres"));
  // The user's values are not the machine's.
  EXPECT_EQ(r.LireClef("Software\\Talmeo\\Fenetres\\Principale", "Position"), "");
  EXPECT_TRUE(r.fWasError);
}

TEST_F(Registre, LesSousClesDUneCleDansLOrdreDuRegistre) {
  const auto u = TypeRucheRegistre::Utilisateur;
  // "beta" and "BETA" are one key, so its sub-keys "x" and "y" are merged although each was stored
  // under a different spelling. "ProfilsAutres" begins with the same letters but isn't below
  // "Profils" and must not be listed. Backslashes at either end of a path make no difference.
  for (const char* cle : {"\\Profils\\beta\\x", "Profils\\Alpha", "\\Profils\\BETA\\y\\z", "\\Profils\\gamma",
                          "\\ProfilsAutres\\a", "\\Profils"})
    ASSERT_TRUE(TMagasinRegistre::EcrireValeur(u, QString::fromLatin1(cle), "v", "1"));
  // Direct sub-keys only, each once whatever its letter case (spelt as the first stored), a key that only leads
  // to deeper ones included.
  EXPECT_EQ(TMagasinRegistre::NomsSousCles(u, "\\profils"), QStringList({"Alpha", "BETA", "gamma"}));
  EXPECT_EQ(TMagasinRegistre::NomsSousCles(u, "Profils\\"), QStringList({"Alpha", "BETA", "gamma"}));
  EXPECT_EQ(TMagasinRegistre::NomsSousCles(u, "\\Profils\\Beta"), QStringList({"x", "y"}));
  EXPECT_TRUE(TMagasinRegistre::NomsSousCles(u, "\\Profils\\gamma").isEmpty());
  // A key that doesn't exist gives an empty list, the same as one without sub-keys.
  EXPECT_TRUE(TMagasinRegistre::NomsSousCles(u, "\\Absente").isEmpty());
  EXPECT_TRUE(TMagasinRegistre::NomsSousCles(TypeRucheRegistre::Machine, "\\Profils").isEmpty());
}

TEST_F(Registre, UneValeurTropLonguePourEtreRelueEstRefuseeALEcriture) {
  TRegistre r;
  const QString cle = QStringLiteral("Software\\Talmeo\\Fenetres");
  // 8191 characters is the longest value accepted here. With 8192 the write is refused as a whole,
  // not cut short, and the error message names the key and the value.
  r.EcrireUserClef(cle, "Liste", QString(8191, 'x'));
  ASSERT_FALSE(r.fWasError);
  EXPECT_EQ(r.LireUserClef(cle, "Liste").size(), 8191);
  r.EcrireUserClef(cle, "Liste", QString(8192, 'y'));
  EXPECT_TRUE(r.fWasError);
  EXPECT_EQ(r.fErrorMessage, Format(ObjRegistre_RS_SetValueFailed_SS, {cle, QStringLiteral("Liste")}));
  // The value already there is kept.
  EXPECT_EQ(r.LireUserClef(cle, "Liste"), QString(8191, 'x'));
}

TEST_F(Registre, LesEchecsDonnentUnDrapeauEtUnMessage) {
  ASSERT_TRUE(TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, "SOFTWARE\\Talmeo", "Espion", "oui"));
  // The store itself accepts 8192 characters: the length limit belongs to TRegistre. This is how a
  // value too long to be read gets into the hive.
  ASSERT_TRUE(TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, "SOFTWARE\\Talmeo", "Long",
                                             QString(8192, 'x')));
  // A null character in the middle of the text: the store keeps it, but reading through TRegistre
  // stops there and returns "avant".
  ASSERT_TRUE(TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, "SOFTWARE\\Talmeo", "Nul",
                                             QString("avant") + QChar(0) + "après"));
  struct Cas {
    const char* Cle;
    const char* Nom;
    const char* Valeur;
    const char* Message;
  };
  // A value that is too long is reported just like an absent one. Key names are matched without
  // regard to case, as the fourth entry shows.
  const Cas cas[] = {
      {"SOFTWARE\\Absente", "Espion", "", "OpenKey failed for path \"SOFTWARE\\Absente\""},
      {"SOFTWARE\\Talmeo", "Absent", "", "Key \"Absent\" not found in path \"SOFTWARE\\Talmeo\""},
      {"SOFTWARE\\Talmeo", "Long", "", "Key \"Long\" not found in path \"SOFTWARE\\Talmeo\""},
      {"software\\talmeo", "Espion", "oui", nullptr},
      {"SOFTWARE\\Talmeo", "Nul", "avant", nullptr},
  };
  // One object serves all the cases on purpose: the flag must be set anew by each read, while the
  // message remains from the last failure.
  TRegistre r;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(r.LireClef(c.Cle, c.Nom), c.Valeur);
    EXPECT_EQ(r.fWasError, c.Message != nullptr);
    if (c.Message) {
      EXPECT_EQ(r.fErrorMessage, c.Message);
    }
  }
  // A success after a failure keeps the last message.
  EXPECT_EQ(r.fErrorMessage, "Key \"Long\" not found in path \"SOFTWARE\\Talmeo\"");
}

TEST_F(Registre, UneRucheIllisibleFaitEchouerLEcriture) {
  QFile f(FDossier.filePath("utilisateur.json"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("{ pas du json");
  // Closing writes the text out, so the store meets the malformed file and not an empty one.
  f.close();
  TRegistre r;
  r.EcrireUserClef("Software\\Talmeo", "Nom", "valeur");
  EXPECT_TRUE(r.fWasError);
  // Each operation names the step that failed: writing stops at creating the key, reading at
  // opening it. The read gives an empty string.
  EXPECT_EQ(r.fErrorMessage, "CreateKey failed for path \"Software\\Talmeo\"");
  EXPECT_EQ(r.LireUserClef("Software\\Talmeo", "Nom"), "");
  EXPECT_EQ(r.fErrorMessage, "OpenKey failed for path \"Software\\Talmeo\"");
}

// A key created again, or a value written again as it stands, leaves the hive's file as it is (a write replaces the
// file, which a new file number shows); a changed value replaces it.
TEST_F(Registre, UneEcritureSansChangementLaisseLaRucheIntacte) {
  // Returns the inode number, or 0 when the file can't be examined. The check against 0 below
  // makes sure that the comparison starts from a file that exists.
  const auto numeroFichier = [&] {
    struct stat etat {};
    return stat(FDossier.filePath("machine.json").toLocal8Bit().constData(), &etat) == 0 ? etat.st_ino : ino_t{0};
  };
  const auto m = TypeRucheRegistre::Machine;
  ASSERT_TRUE(TMagasinRegistre::EcrireValeur(m, "SOFTWARE\\Talmeo\\Surcharges", "Dossier", "/srv/orq"));
  const ino_t premier = numeroFichier();
  ASSERT_NE(premier, ino_t{0});
  // The other letter case still names the existing key, so there is nothing to create and the file
  // must not be rewritten.
  EXPECT_TRUE(TMagasinRegistre::CreerCle(m, "software\\talmeo\\surcharges"));
  EXPECT_TRUE(TMagasinRegistre::EcrireValeur(m, "SOFTWARE\\Talmeo\\Surcharges", "Dossier", "/srv/orq"));
  EXPECT_EQ(numeroFichier(), premier);
  EXPECT_TRUE(TMagasinRegistre::EcrireValeur(m, "SOFTWARE\\Talmeo\\Surcharges", "Dossier", "/srv/autre"));
  EXPECT_NE(numeroFichier(), premier);
  QString valeur;
  // Reads the value back, because a new file number shows that the hive was replaced but not that
  // it holds the right content.
  EXPECT_TRUE(TMagasinRegistre::LireValeur(m, "SOFTWARE\\Talmeo\\Surcharges", "Dossier", valeur));
  EXPECT_EQ(valeur, "/srv/autre");
}
