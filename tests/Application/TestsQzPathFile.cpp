/*
 * Pins down the path and file helpers: common folder, path joining, variable expansion, binary
 * folder layout, name cleaning, size text, folder trees and temporary files. The text helpers are
 * compared with literal results, while the tests that touch the disk work inside a QTemporaryDir,
 * which is deleted with its content at the end of the test. The environment variable and the
 * executable path are process-wide, so the tests that set them also reset them.
 */
#include "Application/Fichiers/QzFile.h"
#include "Application/Fichiers/QzPath.h"
#include "Plateforme/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The assertion needs a void function and returns only from this helper: if the file cannot be
// opened, the test is marked failed but its next lines still run.
void EcrireFichier(const QString& chemin, const QByteArray& contenu = "x") {
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(contenu);
}

TEST(CheminCommun, DossierLePlusProfondSansEgardALaCasse) {
  // Case is ignored when comparing, but the result keeps the spelling of the first path: "/A/" and
  // "/a/" match and give "/A/".
  EXPECT_EQ(CheminCommun("/A/B/x.txt", "/a/C/y.txt"), "/A/");
  // With two equal paths the last part counts as a folder too, and the result gains a closing
  // slash.
  EXPECT_EQ(CheminCommun("/A/B", "/a/b"), "/A/B/");
  EXPECT_EQ(CheminCommun("A/x", "B/y"), "");
  EXPECT_EQ(CheminCommun("/srv/un", "/opt/deux"), "/");
}

TEST(CombinerChemin, NomAbsoluOuDossierVide) {
  EXPECT_EQ(CombinerChemin("", "nom"), "nom");
  EXPECT_EQ(CombinerChemin("/d", "/autre/nom"), "/autre/nom");
  // The third argument resolves the dots: "/d/e/../f/./g" drops "e" with the "..", then the ".",
  // and leaves "/d/f/g".
  EXPECT_EQ(CombinerChemin("/d/e", "../f/./g", true), "/d/f/g");
}

TEST(DevelopperVariablesEnvironnement, VariablesConnuesRemplacees) {
  qputenv("ORQ_TEST_VAR", "valeur");
  // An unknown variable keeps its name and both percent signs, so the text after it is not shifted
  // or lost.
  EXPECT_EQ(DevelopperVariablesEnvironnement("a%ORQ_TEST_VAR%b%ORQ_INCONNUE_X%c"), "avaleurb%ORQ_INCONNUE_X%c");
  EXPECT_EQ(DevelopperVariablesEnvironnement("100%"), "100%");
  qunsetenv("ORQ_TEST_VAR");
}

class DossierBinTest : public ::testing::Test {
 protected:
  void TearDown() override { DefinirCheminExecutable(QString()); }
};

TEST_F(DossierBinTest, DispositionDeDeveloppementEtInstallee) {
  // Under "bin" the path reads configuration, then platform: the folder stops after "bin/",
  // "Debug" and "win64" fill the two other fields.
  const TypeNomEtPlateformeDossierBin dev = CalculerDossierBin("/src/orq/bin/Debug/win64/AdminServeurOrq");
  EXPECT_EQ(dev.Nom, "/src/orq/bin/");
  EXPECT_EQ(dev.Plateforme, "win64");
  EXPECT_EQ(dev.Configuration, "Debug");
  // Without a "bin" part the result is simply the executable's own folder, and "win64" is not
  // taken for a platform.
  const TypeNomEtPlateformeDossierBin outil = CalculerDossierBin("/src/orq/tools/win64/Outil");
  EXPECT_EQ(outil.Nom, "/src/orq/tools/win64/");
  EXPECT_EQ(outil.Plateforme, "");
  EXPECT_EQ(CalculerDossierBin("/opt/orq/AdminServeurOrq").Nom, "/opt/orq/");

  // "BIN" and "Win64" are recognised whatever their case; the folder keeps its spelling, but the
  // platform comes out in lower case at the end of the sub-folder path.
  DefinirCheminExecutable("/src/orq/BIN/Release/Win64/AdminServeurOrq");
  EXPECT_EQ(DossierBin(), "/src/orq/BIN/");
  EXPECT_EQ(DossierSousBin("Outils"), "/src/orq/BIN/Outils/win64/");
  EXPECT_EQ(DossierSousBin(""), "/src/orq/BIN/win64/");
}

TEST(NomFichierValide, AccentsLigaturesEtSignesInterdits) {
  // Forbidden signs are removed, not replaced, so " : " leaves two spaces and "cœur/été?" closes
  // up into "coeurete".
  EXPECT_EQ(NomFichierValide(QString::fromUtf8("Élève Œuvre ﬁn : cœur/été?")), "Eleve OEuvre fin  coeurete");
  EXPECT_EQ(NomFichierPieceJointe(QString::fromUtf8("Relevé de notes.pdf")), "Releve_de_notes.pdf");
  EXPECT_EQ(NomFichierValide(QString::fromUtf8("a*b,c\"d~e<f>g|h\\i")), "abcdefghi");
}

// Text from a user or a server never yields a path out of the folder it is meant for.
TEST(NomFichierValide, NiSeparateurNiRemonteeNiCaractereDeControle) {
  // U+FF0F turns into a plain slash under compatibility decomposition, so separators have to be
  // removed after any such step, not only before it.
  const char* const cas[] = {"..", "../../etc/passwd", "a/../b", "...", ".", "a\nb\tc\x01", "..\\..\\x",
                             "x\u2215y", "x\uFF0Fy"};
  for (const char* c : cas) {
    const QString r = NomFichierValide(QString::fromUtf8(c));
    SCOPED_TRACE(c);
    EXPECT_FALSE(r.contains('/'));
    EXPECT_FALSE(r.contains('\\'));
    EXPECT_FALSE(r.contains(QStringLiteral("..")));
    EXPECT_NE(r, ".");
    for (const QChar ch : r) EXPECT_GE(ch.unicode(), 0x20);
  }
  EXPECT_EQ(NomFichierValide("a\nb"), "ab");
}

// A name the user typed keeps its letters: accents (composed), ligatures; only what no file name holds goes, with
// the same guarantees as above.
TEST(NomFichierLisible, LesAccentsRestentEtLesSignesInterditsPartent) {
  EXPECT_EQ(NomFichierLisible(QString::fromUtf8("Résumé élèves")), QString::fromUtf8("Résumé élèves"));
  // "é" typed as "e" and a combining accent is written as the one letter.
  EXPECT_EQ(NomFichierLisible(QString::fromUtf8("Re\u0301sume\u0301")), QString::fromUtf8("Résumé"));
  EXPECT_EQ(NomFichierLisible(QString::fromUtf8("Œuvre : cœur/été?")), QString::fromUtf8("Œuvre  cœurété"));
  // A combining accent a control character kept from its letter joins it once the control is gone: the name made
  // again is the same.
  const QString separe = NomFichierLisible(QString::fromUtf8("Re\x01\u0301sume\u0301"));
  EXPECT_EQ(separe, QString::fromUtf8("Résumé"));
  EXPECT_EQ(NomFichierLisible(separe), separe);
  const char* const cas[] = {"..", "../../etc/passwd", "a/../b", "...", ".", "a\nb\tc\x01\u0085", "..\\..\\x"};
  for (const char* c : cas) {
    const QString r = NomFichierLisible(QString::fromUtf8(c));
    SCOPED_TRACE(c);
    EXPECT_FALSE(r.contains('/'));
    EXPECT_FALSE(r.contains('\\'));
    EXPECT_FALSE(r.contains(QStringLiteral("..")));
    EXPECT_NE(r, ".");
    // The category is tested because U+0085 is a control character above 0x20, which a plain lower
    // bound would let through.
    for (const QChar ch : r) EXPECT_NE(ch.category(), QChar::Other_Control);
  }
}

TEST(TailleEnTexte, UnitesEtDecimales) {
  // Units step by 1024 and the decimals shrink as the number grows: 1536 / 1024 gives "1,50Ko", 15
  // times 1048576 gives "15,0Mo". 2^52 stays in To, as 4096.
  const struct {
    int64_t taille;
    const char* attendu;
  } cas[] = {{0, "0o."},             {5, "5o."},               {512, "512o."},           {1536, "1,50Ko"},
             {15728640, "15,0Mo"}, {int64_t{1} << 40, "1,00To"}, {int64_t{1} << 52, "4096To"}};
  for (const auto& c : cas) EXPECT_EQ(TailleEnTexte(c.taille), QString::fromUtf8(c.attendu)) << c.taille;
}

TEST(Dossiers, ForcerListerEtSupprimerUnArbre) {
  QTemporaryDir tmp;
  const QString racine = tmp.path() + "/a";
  EXPECT_FALSE(ForcerDossier(""));
  ASSERT_TRUE(ForcerDossier(racine + "/b/c"));
  EcrireFichier(racine + "/f1.txt");
  EcrireFichier(racine + "/b/f2.log");
  EcrireFichier(racine + "/b/c/lecture-seule.txt");
  QFile::setPermissions(racine + "/b/c/lecture-seule.txt", QFileDevice::ReadOwner);

  // True keeps files only, false adds the sub-folders. Neither goes down the tree: "f2.log" and
  // "c" are missing from both lists.
  QStringList fichiers = ListerFichiers(racine, "*", true);
  EXPECT_EQ(fichiers, QStringList{"f1.txt"});
  QStringList tout = ListerFichiers(racine, "*", false);
  tout.sort();
  EXPECT_EQ(tout, (QStringList{"b", "f1.txt"}));
  EXPECT_EQ(ListerFichiers(racine + "/b", "*.log", false), QStringList{"f2.log"});

  EXPECT_FALSE(SupprimerDossier(racine, false));  // not empty
  EXPECT_TRUE(SupprimerDossier(racine, true));
  EXPECT_FALSE(QFileInfo::exists(racine));
}

TEST(Dossiers, LaSuppressionNeSuitJamaisUnLienHorsDuDossier) {
  QTemporaryDir tmp;
  const QString dehors = tmp.path() + "/dehors";
  ASSERT_TRUE(ForcerDossier(dehors));
  EcrireFichier(dehors + "/precieux.txt");
  const QString arbre = tmp.path() + "/arbre";
  ASSERT_TRUE(ForcerDossier(arbre));
  ASSERT_TRUE(QFile::link(dehors, arbre + "/lien-dossier"));
  ASSERT_TRUE(QFile::link(dehors + "/precieux.txt", arbre + "/lien-fichier"));
  // QFileInfo::exists follows links and gives false for this one. A deletion relying on it would
  // leave the link behind, and the folder could then not be removed.
  ASSERT_TRUE(QFile::link(tmp.path() + "/absent", arbre + "/lien-casse"));

  EXPECT_TRUE(SupprimerDossier(arbre, true));
  EXPECT_FALSE(QFileInfo::exists(arbre));
  EXPECT_TRUE(QFileInfo::exists(dehors + "/precieux.txt"));
  // A link given as the folder itself is not emptied.
  ASSERT_TRUE(QFile::link(dehors, tmp.path() + "/lien"));
  EXPECT_FALSE(SupprimerDossier(tmp.path() + "/lien", true));
  EXPECT_TRUE(QFileInfo::exists(dehors + "/precieux.txt"));
}

TEST(Dossiers, UneEntreeNiFichierNiDossierLeve) {
  QTemporaryDir tmp;
  const QString tube = tmp.path() + "/tube";
  ASSERT_EQ(::mkfifo(tube.toLocal8Bit().constData(), 0600), 0);
  try {
    SupprimerDossier(tmp.path(), true);
    FAIL() << "exception attendue";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Le chemin n'est ni un fichier ni un dossier : " + tube);
  }
}

TEST(Fichiers, AccesEnEcritureEtFichiersTemporaires) {
  QTemporaryDir tmp;
  EXPECT_TRUE(DossierAccessibleEnEcriture(tmp.path()));
  EXPECT_TRUE(QDir(tmp.path()).isEmpty());
  EXPECT_FALSE(DossierAccessibleEnEcriture(tmp.path() + "/absent"));
  QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  // Root ignores the permission bits, so the refusal can only be expected from another user.
  if (::geteuid() != 0) {
    EXPECT_FALSE(DossierAccessibleEnEcriture(tmp.path()));
  }
  // Write access must come back before the temporary files below are created.
  QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

  const QString nom = NomFichierTemporaire(tmp.path(), "Rapport", ".xml");
  EXPECT_TRUE(nom.startsWith(tmp.path() + "/Rapport_{"));
  EXPECT_TRUE(nom.endsWith("}.xml"));
  // 38 is the length of the braced part, braces included, and 4 that of ".xml".
  EXPECT_EQ(nom.size(), (tmp.path() + "/Rapport_").size() + 38 + 4);
  EXPECT_FALSE(QFileInfo::exists(nom));
  const QString cree = CreerFichierTemporaire(tmp.path(), "Rapport", ".xml");
  EXPECT_TRUE(QFileInfo(cree).isFile());
  EXPECT_EQ(QFileInfo(cree).size(), 0);
  EXPECT_TRUE(NomFichierTemporaire("", "p", "").startsWith(QFileInfo(QDir::tempPath()).canonicalFilePath()));
}

}  // namespace
