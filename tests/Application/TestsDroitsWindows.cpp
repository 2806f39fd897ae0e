/*
 * Checks how SDDL security descriptors are translated into Unix modes and into display text, then
 * how full control is granted on real files. The translation tests work from strings alone, with
 * invalid texts expected to raise the same system error from both entry points. The file tests
 * build a small tree in a temporary directory, set known modes, call the function and read the
 * modes back from disk.
 */
#include "Application/Systeme/DroitsWindows.h"
#include "support/MessageLeve.h"
#include "Plateforme/ErreursSysteme.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t Mode(const QString& chemin) {
  // Uses lstat so that a link is examined itself, and keeps the setgid bit along with the nine
  // permission bits. If lstat fails, the zeroed structure yields 0 after the failure is recorded.
  struct stat etat {};
  EXPECT_EQ(lstat(QFile::encodeName(chemin).constData(), &etat), 0) << chemin.toStdString();
  return etat.st_mode & 07777;
}

void DefinirMode(const QString& chemin, mode_t mode) {
  // An explicit chmod is not filtered by the umask, so the starting modes are exact whatever the
  // environment.
  ASSERT_EQ(chmod(QFile::encodeName(chemin).constData(), mode), 0);
}

TEST(DroitsWindows, LesTextesSddlDonnentDesModes) {
  struct Cas {
    const char* sddl;
    mode_t mode;
  };
  // SY and BA map to the owner, NS and a domain SID to the group, WD and AU to all three classes.
  // BU with GRGX gives 5 to group and others, hence 0755 beside SY's 7. A denial is subtracted:
  // 0777 minus write for AN leaves 0555.
  const Cas cas[] = {
      {"D:NO_ACCESS_CONTROL", 0777},
      {"O:BAG:SY", 0777},  // no DACL: no control either
      {"D:", 0},
      {"D:(A;;GA;;;WD)", 0777},
      {"D:(A;;GA;;;SY)(A;;GA;;;BA)", 0700},
      {"D:P(A;OICI;GA;;;SY)(A;OICI;GRGX;;;BU)", 0755},
      {"D:(A;;GRGW;;;NS)", 0060},
      {"D:(A;;GA;;;S-1-5-21-1004336348-1177238915-682003330-512)", 0070},
      {"D:(A;;0x1F01FF;;;AU)", 0777},
      {"D:(A;;0x120089;;;WD)", 0444},
      {"D:(A;;GA;;;WD)(D;;GW;;;AN)", 0555},
      {"O:SYG:SYD:(A;;GA;;;SY)S:(AU;SAFA;GA;;;WD)", 0700},
  };
  for (const Cas& c : cas) {
    const IPtr<IDroitsWindows> droits = CreerDroitsWindows(c.sddl, true);
    EXPECT_EQ(droits->GetAttributsSecurite()->Mode, c.mode) << c.sddl;
    // Heritability follows the second argument, not the OICI flags in the text.
    EXPECT_TRUE(droits->GetAttributsSecurite()->Heritable);
    EXPECT_EQ(droits->GetDescripteur(), c.sddl);
  }
  // An empty DACL grants nothing, whereas an absent one grants everything; the two must stay
  // distinct.
  EXPECT_TRUE(CreerDroitsWindows("D:NO_ACCESS_CONTROL", false)->GetSansControleAcces());
  EXPECT_FALSE(CreerDroitsWindows("D:", false)->GetSansControleAcces());
  EXPECT_FALSE(CreerDroitsWindows("D:", false)->GetAttributsSecurite()->Heritable);
}

TEST(DroitsWindows, UnTexteQuiNEstPasSddlLeveAvecLeSensDeLErreur) {
  const QString attendu =
      "Le descripteur de sécurité n'a pas pu être créé : " + TexteErreurSysteme(EINVAL);
  // Each text has its own defect, such as a missing field, an unknown right or entry type, an
  // unclosed parenthesis, or a repeated DACL. No partial result is accepted.
  for (const char* sddl : {"", "X:", "D:(A;;GA;;WD)", "D:(A;;ZZ;;;WD)", "D:(Q;;GA;;;WD)", "D:(A;;GA;;;W)",
                           "D:(A;;GA;;;WD", "D:NO_ACCESS_CONTROL(A;;GA;;;WD)", "D:(A;;GA;;;WD)D:", "O:",
                           "D:XY(A;;GA;;;WD)", "D:(A;;0xZZ;;;WD)", "D:(A;;GA;;;S-1-)"}) {
    EXPECT_EQ(MessageLeve<EOSError>([&] { CreerDroitsWindows(sddl, false); }), attendu) << sddl;
    EXPECT_EQ(MessageLeve<EOSError>([&] { TexteDroitsSddl(sddl); }), attendu) << sddl;
  }
}

TEST(DroitsWindows, LeTexteDesDroitsPourLAffichage) {
  EXPECT_EQ(TexteDroitsSddl("D:NO_ACCESS_CONTROL"), "Droits illimités");
  EXPECT_EQ(TexteDroitsSddl("O:BA"), "Droits illimités");
  EXPECT_EQ(TexteDroitsSddl("D:"), "Aucun accès");
  // One line per entry, in the order of the text. GA and 0x1F01FF read the same, and a SID without
  // a known name is shown as is.
  EXPECT_EQ(TexteDroitsSddl("D:(A;;GA;;;WD)(A;;GRGX;;;BU)(D;;GW;;;AN)(A;;0x1F01FF;;;SY)(A;;GR;;;S-1-5-32-555)"),
            "Autoriser : Tout le monde (contrôle total)\n"
            "Autoriser : Utilisateurs (lecture, exécution)\n"
            "Refuser : Ouverture de session anonyme (écriture)\n"
            "Autoriser : Système (contrôle total)\n"
            "Autoriser : S-1-5-32-555 (lecture)");
  // An entry with an empty mask keeps its line, unlike an empty DACL, which is summed up as no
  // access.
  EXPECT_EQ(TexteDroitsSddl("D:(A;;0x0;;;NS)"), "Autoriser : Service réseau (aucun droit)");
}

TEST(DroitsWindows, LAdministrateurEstRoot) { EXPECT_EQ(EstAdministrateurWindows(), geteuid() == 0); }

class ControleTotal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    FRacine = FDossier.filePath("Donnees");
    ASSERT_TRUE(QDir().mkpath(FRacine + "/Journaux"));
    Ecrire(FRacine + "/config.xcfg");
    Ecrire(FRacine + "/Journaux/JournalOperations.xml");
    Ecrire(FDossier.filePath("dehors.txt"));
    // The link leads out of the tree, to a file whose 0600 would become 0660 if the link were
    // followed.
    ASSERT_EQ(symlink(QFile::encodeName(FDossier.filePath("dehors.txt")).constData(),
                      QFile::encodeName(FRacine + "/lien").constData()),
              0);
    DefinirMode(FDossier.filePath("dehors.txt"), 0600);
  }
  // The service group outlives the fixture, so it is put back to -1 for tests that follow one
  // setting it.
  void TearDown() override { DefinirGroupeService(static_cast<gid_t>(-1)); }
  static void Ecrire(const QString& chemin) {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  QTemporaryDir FDossier;
  QString FRacine;
};

TEST_F(ControleTotal, LeProprietaireEtLeGroupeDuServiceEcriventPersonneDAutre) {
  // Owner and group gain read and write, others lose write but keep the rest: 0646 becomes 0664
  // and 0600 becomes 0660. Folders also get execute and setgid, so 0700 becomes 02770 and new
  // entries inherit the folder's group.
  DefinirMode(FRacine, 0777);
  DefinirMode(FRacine + "/config.xcfg", 0646);
  DefinirMode(FRacine + "/Journaux", 0700);
  DefinirMode(FRacine + "/Journaux/JournalOperations.xml", 0600);
  EXPECT_EQ(DonnerControleTotalUtilisateurs(FRacine, false), 0);
  EXPECT_EQ(Mode(FRacine), 02775u);
  EXPECT_EQ(Mode(FRacine + "/config.xcfg"), 0664u);
  EXPECT_EQ(Mode(FRacine + "/Journaux"), 02770u);
  EXPECT_EQ(Mode(FRacine + "/Journaux/JournalOperations.xml"), 0660u);
  // The link is not followed.
  EXPECT_EQ(Mode(FDossier.filePath("dehors.txt")), 0600u);
}

TEST_F(ControleTotal, UnDossierDejaConformeNEstPasReecritSaufSiForce) {
  ASSERT_EQ(DonnerControleTotalUtilisateurs(FRacine, false), 0);
  DefinirMode(FRacine + "/config.xcfg", 0600);
  // The root already conforms, so the unforced call stops there and misses the file changed inside
  // it. Forcing walks the tree again.
  EXPECT_EQ(DonnerControleTotalUtilisateurs(FRacine, false), 0);
  EXPECT_EQ(Mode(FRacine + "/config.xcfg"), 0600u);
  EXPECT_EQ(DonnerControleTotalUtilisateurs(FRacine, true), 0);
  EXPECT_EQ(Mode(FRacine + "/config.xcfg"), 0660u);
}

TEST_F(ControleTotal, UnFichierSeul) {
  const QString fichier = FRacine + "/config.xcfg";
  DefinirMode(fichier, 0666);
  EXPECT_EQ(DonnerControleTotalUtilisateurs(fichier, false), 0);
  // A single file gets neither execute nor setgid; others merely lose write.
  EXPECT_EQ(Mode(fichier), 0664u);
}

TEST_F(ControleTotal, LesErreursSontRendueEnCodes) {
  // Failures come back as errno values, not exceptions, with 0 meaning success.
  EXPECT_EQ(DonnerControleTotalUtilisateurs(FRacine + "/absent", false), ENOENT);
  // A group the process may not give (unless it runs as root).
  if (geteuid() != 0) {
    DefinirGroupeService(0);
    EXPECT_EQ(DonnerControleTotalUtilisateurs(FRacine, true), EPERM);
  }
}

}  // namespace
