// The program's files read and written whole: a read opens only a regular file, never blocks on a pipe and stops
// at its bound whatever the size announced; a write leaves no copy behind, and the copies a killed writer left are
// removed while those of a running one stay.

#include "Plateforme/FichiersEntiers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

// Each test gets a fixture, and so a temporary folder, of its own: fixed names such as "cible"
// cannot collide, and the folder goes away with the fixture.
class FichiersEntiers : public ::testing::Test {
 protected:
  QString Chemin(const char* nom) const { return FDossier.filePath(QString::fromLatin1(nom)); }
  // The file is closed, and its bytes flushed, when f goes out of scope, so a caller can read it
  // at once. A failed ASSERT leaves only this helper; the calling test carries on.
  void Ecrire(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
  }
  // A process number that no process holds: a child's, once it has ended and been waited for.
  static pid_t PidDisparu() {
    // The child leaves by _exit so that it runs none of the exit handlers and flushes none of the
    // buffers copied from the test process. The wait matters as much: an ended child keeps its
    // number until it has been waited for, and would still look alive.
    const pid_t enfant = ::fork();
    if (enfant == 0) ::_exit(0);
    ::waitpid(enfant, nullptr, 0);
    return enfant;
  }
  QTemporaryDir FDossier;
};

struct CasLecture {
  // Serves twice: the test body compares it to choose what to set up, and the suite derives the
  // test's name from it. A new name without a branch in the body sets up nothing.
  const char* Nom;
  TEchecLectureFichier Attendu;
};

class FichiersEntiersLecture : public FichiersEntiers, public ::testing::WithParamInterface<CasLecture> {};

TEST_P(FichiersEntiersLecture, SeulUnFichierOrdinaireDeTailleAdmiseEstLu) {
  const QString chemin = Chemin("fichier");
  const QByteArray contenu(100, 'x');
  const QString cas = QString::fromLatin1(GetParam().Nom);
  // Stays true for "absent", which matches no branch below: nothing is created and the path leads
  // nowhere.
  bool pret = true;
  if (cas == u"ordinaire" || cas == u"trop-grand") {
    Ecrire(Chemin("cible"), contenu);
    pret = QFile::rename(Chemin("cible"), chemin);
  } else if (cas == u"lien-ordinaire") {
    Ecrire(Chemin("cible"), contenu);
    pret = QFile::link(Chemin("cible"), chemin);
  } else if (cas == u"zero") {
    // This device never runs out of bytes, so a reader that waited for its end would not return.
    pret = QFile::link(QStringLiteral("/dev/zero"), chemin);
  } else if (cas == u"tube") {
    // The pipe has no writer, so a plain blocking open for reading would hang the test here.
    pret = ::mkfifo(QFile::encodeName(chemin).constData(), 0600) == 0;
  } else if (cas == u"dossier") {
    pret = QDir().mkpath(chemin);
  }
  ASSERT_TRUE(pret);
  // The content is 100 bytes long: a bound of 99 is one byte too small, while 1000 leaves room in
  // the other cases.
  const TLectureFichier lecture = LireFichierEntier(chemin, cas == u"trop-grand" ? 99 : 1000);
  EXPECT_EQ(lecture.Echec, GetParam().Attendu);
  // A failed read hands back no bytes at all, not even those that fitted within the bound.
  EXPECT_EQ(lecture.Octets, lecture ? contenu : QByteArray());
  EXPECT_EQ(lecture.Cause(chemin, 99).isEmpty(), bool(lecture));
}

INSTANTIATE_TEST_SUITE_P(
    Cas, FichiersEntiersLecture,
    ::testing::Values(CasLecture{"ordinaire", TEchecLectureFichier::Aucun},
                      CasLecture{"lien-ordinaire", TEchecLectureFichier::Aucun},
                      CasLecture{"absent", TEchecLectureFichier::Absent},
                      CasLecture{"zero", TEchecLectureFichier::PasUnFichier},
                      CasLecture{"tube", TEchecLectureFichier::PasUnFichier},
                      CasLecture{"dossier", TEchecLectureFichier::PasUnFichier},
                      CasLecture{"trop-grand", TEchecLectureFichier::TropGrand}),
    [](const ::testing::TestParamInfo<CasLecture>& cas) {
      // GoogleTest accepts only letters, digits and underscores in these names, so
      // "lien-ordinaire" becomes "lienordinaire". Two cases differing only by a hyphen would
      // clash.
      QString nom = QString::fromLatin1(cas.param.Nom);
      nom.remove(u'-');
      return nom.toStdString();
    });

TEST_F(FichiersEntiers, LesCausesSontDitesEnFrancais) {
  TLectureFichier lecture;
  lecture.Echec = TEchecLectureFichier::PasUnFichier;
  EXPECT_EQ(lecture.Cause(Chemin("f"), 0), FichiersEntiers_RS_PasUnFichier.Texte());
  lecture.Echec = TEchecLectureFichier::TropGrand;
  // The bound is given in bytes and told in units of 1024 * 1024: 4194304 reads as 4 Mo.
  EXPECT_EQ(lecture.Cause(Chemin("f"), 4 * 1024 * 1024),
            QString::fromUtf8("il dépasse 4 Mo, la plus grande taille admise pour ce fichier"));
}

TEST_F(FichiersEntiers, LEcritureRemplaceLeFichierGardeSesDroitsEtNeLaisseAucuneCopie) {
  const QString chemin = Chemin("reglages.xcfg");
  Ecrire(chemin, "ancien");
  // Set by chmod, which the umask does not alter, to a mode that a newly created file would be
  // unlikely to get by itself.
  ASSERT_EQ(::chmod(QFile::encodeName(chemin).constData(), 0640), 0);
  ASSERT_EQ(EcrireFichierEntier(chemin, "nouveau"), 0);
  EXPECT_EQ(LireFichierEntier(chemin).Octets, "nouveau");
  struct stat etat {};
  ASSERT_EQ(::stat(QFile::encodeName(chemin).constData(), &etat), 0);
  // The mask drops the file type bits of st_mode and keeps the permissions with the setuid, setgid
  // and sticky bits.
  EXPECT_EQ(etat.st_mode & 07777, 0640u);
  // Hidden files are listed too, so a working copy whose name starts with a dot would also show
  // up.
  EXPECT_EQ(QDir(FDossier.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("reglages.xcfg")});
}

TEST_F(FichiersEntiers, LEcritureSuitUnLienSymbolique) {
  Ecrire(Chemin("cible.xml"), "ancien");
  ASSERT_TRUE(QFile::link(Chemin("cible.xml"), Chemin("lien.xml")));
  ASSERT_EQ(EcrireFichierEntier(Chemin("lien.xml"), "nouveau"), 0);
  // Renaming a new file over the link's own path would leave a regular file here and the target
  // unchanged; both checks together rule that out.
  EXPECT_TRUE(QFileInfo(Chemin("lien.xml")).isSymLink());
  EXPECT_EQ(LireFichierEntier(Chemin("cible.xml")).Octets, "nouveau");
}

TEST_F(FichiersEntiers, LEcritureImpossibleLaisseLeFichierTelQuel) {
  // The parent folder does not exist: the write must report a nonzero code and must not create the
  // path.
  const QString chemin = FDossier.filePath(QStringLiteral("absent/reglages.xcfg"));
  EXPECT_NE(EcrireFichierEntier(chemin, "nouveau"), 0);
  EXPECT_FALSE(QFileInfo::exists(chemin));
}

TEST_F(FichiersEntiers, SeulesLesCopiesDesEcrivainsDisparusSontSupprimees) {
  const QString chemin = Chemin("AdminServeurOrq.xcfg");
  Ecrire(chemin, "<ROOT/>");
  // A copy is named after its target, then the writer's process number, then six characters. Only
  // the number separates this one from the next, which carries the test's own number and so a
  // writer certain to be running.
  const QString disparu = chemin + u'.' + QString::number(PidDisparu()) + QStringLiteral(".aB3dE9");
  const QString vivant = chemin + u'.' + QString::number(::getpid()) + QStringLiteral(".Zz0yY1");
  // Names the writer never makes: kept.
  const QString autre = chemin + QStringLiteral(".backup");
  // Has the form of a copy, but of another target in the same folder: cleaning up for one file
  // must not touch its neighbours' copies.
  const QString voisin = Chemin("config.xcfg.1.aB3dE9");
  // The earlier writer's copies, which name no writer: one left an hour ago goes, one of a minute ago may be a save
  // under way and stays.
  const QString ancienne = chemin + QStringLiteral(".Qx7pLm");
  const QString recente = chemin + QStringLiteral(".R2d2C3");
  for (const QString& f : {disparu, vivant, autre, voisin, ancienne, recente}) Ecrire(f, "copie");
  // Ages are in seconds. They are applied after all the writes, since writing would set the
  // modification time back to now.
  for (const auto& [f, age] : {std::pair{ancienne, 3600}, std::pair{recente, 60}}) {
    QFile copie(f);
    ASSERT_TRUE(copie.open(QIODevice::ReadWrite));
    ASSERT_TRUE(copie.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime));
  }
  // The two are the copy of the ended process and the hour-old one without a number.
  EXPECT_EQ(SupprimerCopiesOrphelines(chemin), 2);
  EXPECT_FALSE(QFileInfo::exists(disparu));
  EXPECT_FALSE(QFileInfo::exists(ancienne));
  for (const QString& f : {vivant, autre, voisin, chemin, recente}) EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
}

}  // namespace
