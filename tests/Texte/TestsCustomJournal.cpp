/*
 * Checks a journal that keeps one text file per period in a folder. The fixture gives each test
 * its own temporary folder, fills it with files of chosen sizes, then writes lines through a small
 * derived journal whose period the test changes by hand. Moving to a period without a file is what
 * starts both the header and the purge of older files, so most tests set Periode or the budget
 * first, call Ecrire, and then compare the folder listing or the exact bytes. The last tests hold
 * a lock on the file from a second descriptor, and check how paths are joined.
 */
#include "Texte/Traces/CustomJournal.h"

#include "Plateforme/ErreursSysteme.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A monthly journal whose period is set by the test; it swallows every write error, as the periodic journals do.
class TJournalMensuel : public TCustomJournal {
 public:
  // The budget is in units of 1048576 bytes, and 0 sets no limit.
  TJournalMensuel(const QString& chemin, uint32_t budgetMo, TypeOrdreFichiersJournal ordre = ofjParNom)
      : TCustomJournal(QStringLiteral("Sessions"), chemin, ordre, 1, true, budgetMo, true) {}

  // Assigning another value makes the next Ecrire go to another file, which stands in for the
  // passing of time. The default comes after the months most tests create beforehand.
  QString Periode = QStringLiteral("2025-06");
  // Number of lines lost. As EcrireLigne lets no exception out, this is how a test learns that a
  // write failed.
  int Echecs = 0;

  QString GetTypeContenu() override { return QStringLiteral("text/plain"); }
  QString GetNomFichierCourant() override { return GetNomFichierPour(Periode); }

 protected:
  // The indentation is added here, so it appears in front of plain, JSON and formatted lines
  // alike.
  void EcrireLigne(const QString& texte) override {
    try {
      EcrireTexteBrut(TexteIndentation() + texte);
    } catch (...) {
      ++Echecs;
    }
  }
};

class CustomJournal : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without a folder.
  void SetUp() override { ASSERT_TRUE(FDossier.isValid()); }

  QString Chemin(const QString& nom) const { return FDossier.filePath(nom); }
  // The star in the path is replaced by the period: "*.log" with "2025-06" gives "2025-06.log".
  IPtr<TJournalMensuel> Journal(uint32_t budgetMo, TypeOrdreFichiersJournal ordre = ofjParNom) {
    return CreerInterface<TJournalMensuel>(FDossier.filePath(QStringLiteral("*.log")), budgetMo, ordre);
  }
  // ASSERT macros need a function returning void, and a failure leaves only this helper: the
  // calling test goes on.
  void Fichier(const QString& nom, int64_t taille) {
    QFile f(Chemin(nom));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(taille));  // sparse: the size counts, not the blocks
  }
  // A missing file and an empty one both give an empty array, so tests that must tell them apart
  // call QFile::exists.
  QByteArray Contenu(const QString& nom) const {
    QFile f(Chemin(nom));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Sorted by name, so that whole lists can be compared. Folders are left out.
  QStringList Noms() const { return QDir(FDossier.path()).entryList(QDir::Files, QDir::Name); }

  QTemporaryDir FDossier;
};

// The 64-bit type matters: 3072 * Mo is 3221225472, which does not fit in a signed 32-bit integer.
constexpr int64_t Mo = 1048576;

// Going back from the newest, May makes 4 MB, April 8 and March 12, which is over 10: March and
// everything older go. The two 40 MB files do not have a period followed by ".log" as their name,
// so they neither use up the budget nor get deleted.
TEST_F(CustomJournal, LaPurgeGardeMaiEtAvrilDansDixMoEtNeToucheQueLesFichiersDuJournal) {
  for (const char* mois : {"2025-01", "2025-02", "2025-03", "2025-04", "2025-05"})
    Fichier(QString::fromLatin1(mois) + QStringLiteral(".log"), 4 * Mo);
  Fichier(QStringLiteral("notes.log"), 40 * Mo);
  Fichier(QStringLiteral("2024-12.txt"), 40 * Mo);
  IPtr<TJournalMensuel> j = Journal(10);
  j->Ecrire(QStringLiteral("juin"));
  EXPECT_EQ(Noms(), (QStringList{QStringLiteral("2024-12.txt"), QStringLiteral("2025-04.log"), QStringLiteral("2025-05.log"),
                                 QStringLiteral("2025-06.log"), QStringLiteral("notes.log")}));
  EXPECT_EQ(Contenu(QStringLiteral("2025-06.log")), QByteArray("juin\r\n"));
}

// 4096 MB is exactly 2 to the power 32 bytes, which becomes 0 if the product is computed in 32
// bits; every old file would then seem over budget.
TEST_F(CustomJournal, UnBudgetDe4096MoOuPlusNeDebordePas) {
  Fichier(QStringLiteral("2025-01.log"), 3072 * Mo);
  Fichier(QStringLiteral("2025-02.log"), 1024 * Mo);
  IPtr<TJournalMensuel> j = Journal(4096);
  j->Ecrire(QStringLiteral("x"));
  EXPECT_EQ(Noms().size(), 3);  // exactly at the limit: nothing is deleted
  // The largest budget the parameter can hold must also be multiplied without wrapping round.
  j->SetTailleMaxMo(0xFFFFFFFFu);
  j->Periode = QStringLiteral("2025-07");
  j->Ecrire(QStringLiteral("x"));
  EXPECT_EQ(Noms().size(), 4);
  // June and July hold 3 bytes each and February 1024 MB, which fits in 4095 MB. Adding the 3072
  // MB of January goes past it, so January alone is deleted.
  j->SetTailleMaxMo(4095);
  j->Periode = QStringLiteral("2025-08");
  j->Ecrire(QStringLiteral("x"));
  EXPECT_EQ(Noms(), (QStringList{QStringLiteral("2025-02.log"), QStringLiteral("2025-06.log"), QStringLiteral("2025-07.log"),
                                 QStringLiteral("2025-08.log")}));
}

TEST_F(CustomJournal, SansBudgetEtVersUnFichierExistantRienNEstSupprime) {
  Fichier(QStringLiteral("2025-01.log"), 4 * Mo);
  Fichier(QStringLiteral("2025-06.log"), 0);
  IPtr<TJournalMensuel> j = Journal(1);
  j->Ecrire(QStringLiteral("x"));  // the current file exists: no purge
  EXPECT_TRUE(QFile::exists(Chemin(QStringLiteral("2025-01.log"))));
  // July has no file yet, so a purge would be due; the budget of 0 is what prevents it.
  j->SetTailleMaxMo(0);
  j->Periode = QStringLiteral("2025-07");
  j->Ecrire(QStringLiteral("x"));
  EXPECT_TRUE(QFile::exists(Chemin(QStringLiteral("2025-01.log"))));
}

// The header depends on the file being empty at the time of writing, not on the journal having
// just been opened.
TEST_F(CustomJournal, EnteteDesNouveauxFichiersEtDesFichiersVides) {
  {
    QFile f(Chemin(QStringLiteral("2025-05.log")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ancien\r\n");
  }
  IPtr<TJournalMensuel> j = Journal(0);
  j->SetEntete(QStringLiteral("Entête é"));
  j->Ecrire(QStringLiteral("a"));
  // The text is written in UTF-8 without a byte order mark, and each line, the header included,
  // ends with CR LF.
  EXPECT_EQ(Contenu(QStringLiteral("2025-06.log")), QByteArray("Ent\xC3\xAAte \xC3\xA9\r\na\r\n"));
  // Emptied by another program: the header comes back.
  ASSERT_TRUE(QFile(Chemin(QStringLiteral("2025-06.log"))).resize(0));
  j->Ecrire(QStringLiteral("b"));
  EXPECT_EQ(Contenu(QStringLiteral("2025-06.log")), QByteArray("Ent\xC3\xAAte \xC3\xA9\r\nb\r\n"));
  // This file already has content, so the line is appended without a header.
  j->Periode = QStringLiteral("2025-05");
  j->Ecrire(QStringLiteral("c"));
  EXPECT_EQ(Contenu(QStringLiteral("2025-05.log")), QByteArray("ancien\r\nc\r\n"));
}

TEST_F(CustomJournal, JSONIndentationEtEtatActif) {
  IPtr<TJournalMensuel> j = Journal(0);
  // The indentation stops at 0 instead of going negative. Each step is two spaces: two steps in
  // and one out leave 2.
  j->Desindenter();
  EXPECT_EQ(j->Indentation(), 0);
  j->Indenter();
  j->Indenter();
  j->Desindenter();
  EXPECT_EQ(j->Indentation(), 2);
  j->EcrireJSON(QJsonObject{{QStringLiteral("a"), 1}});
  j->EcrireJSON(QJsonValue(QStringLiteral("t\"")));
  // A null JSON value writes nothing, not even an empty line: the expected content has three lines
  // for four calls.
  j->EcrireJSON(QJsonValue());
  j->FormaterEtEcrire(QStringLiteral("%d%%"), {50});
  // While the journal is inactive, calls are ignored rather than kept for later.
  j->DefinirActif(false);
  j->Ecrire(QStringLiteral("non"));
  j->EcrireJSON(QJsonObject{{QStringLiteral("b"), 2}});
  EXPECT_EQ(Contenu(QStringLiteral("2025-06.log")), QByteArray("  {\"a\":1}\r\n  \"t\\\"\"\r\n  50%\r\n"));
  EXPECT_EQ(j->GetNom(), QStringLiteral("Sessions"));
  EXPECT_TRUE(j->GetDrapeau());
}

TEST_F(CustomJournal, SupprimerLeFichierCourantLeFermeEtLaLigneSuivanteLeRecree) {
  IPtr<TJournalMensuel> j = Journal(0);
  j->SetEntete(QStringLiteral("E"));
  j->Ecrire(QStringLiteral("a"));
  // On POSIX a deleted file that is still open keeps accepting writes that no name leads to. The
  // journal must therefore close it first, or the line "b" would vanish.
  j->SupprimerFichier(QStringLiteral("2025-06"));
  EXPECT_FALSE(QFile::exists(Chemin(QStringLiteral("2025-06.log"))));
  j->Ecrire(QStringLiteral("b"));
  EXPECT_EQ(Contenu(QStringLiteral("2025-06.log")), QByteArray("E\r\nb\r\n"));
}

TEST_F(CustomJournal, UnePeriodeQuiSortDuDossierEstRefusee) {
  QTemporaryDir autre;
  const QString victime = autre.filePath(QStringLiteral("victime.log"));
  QFile f(victime);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  IPtr<TJournalMensuel> j = Journal(0);
  // Once ".log" is added, this relative path would lead exactly to the victim file in the other
  // folder.
  const QString relatif = QDir(FDossier.path()).relativeFilePath(autre.filePath(QStringLiteral("victime")));
  for (const QString& periode : {relatif, QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("a\\b"),
                                 QStringLiteral(".."), QString(), autre.filePath(QStringLiteral("victime"))}) {
    try {
      j->GetNomFichierPour(periode);
      // A non-fatal failure, so the remaining periods are still tried.
      ADD_FAILURE() << periode.toStdString();
    } catch (const EArgumentException& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Période de journal non valide : « %1 ».").arg(periode));
    }
    // Outside the try block on purpose: deleting with a refused period must do nothing and raise
    // nothing.
    j->SupprimerFichier(periode);
  }
  EXPECT_TRUE(QFile::exists(victime));
  // A period with a day is accepted as well as a month.
  EXPECT_EQ(j->GetNomFichierPour(QStringLiteral("2025-06-01")), Chemin(QStringLiteral("2025-06-01.log")));
}

TEST_F(CustomJournal, ListerIgnoreLesDossiersEtLesAutresFichiersEtSuitLOrdre) {
  Fichier(QStringLiteral("2025-02.log"), 1);
  Fichier(QStringLiteral("2025-01-15.log"), 2);
  Fichier(QStringLiteral("2025-03.log"), 3);
  Fichier(QStringLiteral("2025-04.txt"), 3);
  Fichier(QStringLiteral("notes.log"), 3);
  // A folder whose name fits the pattern must not be listed as a journal file.
  ASSERT_TRUE(QDir().mkpath(Chemin(QStringLiteral("2025-05.log"))));
  {
    QFile ancien(Chemin(QStringLiteral("2025-03.log")));
    ASSERT_TRUE(ancien.open(QIODevice::ReadWrite));
    // The last file by name becomes the oldest by date, so the two orders give different results.
    ASSERT_TRUE(ancien.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
  }
  IPtr<TJournalMensuel> parNom = Journal(0);
  QStringList noms;
  for (const TypeInfosFichier& i : parNom->ListerFichiers()) noms << i.Nom;
  EXPECT_EQ(noms, (QStringList{QStringLiteral("2025-01-15.log"), QStringLiteral("2025-02.log"), QStringLiteral("2025-03.log")}));
  IPtr<TJournalMensuel> parDate = Journal(0, ofjParDate);
  const QList<TypeInfosFichier> infos = parDate->ListerFichiers();
  ASSERT_EQ(infos.size(), 3);
  EXPECT_EQ(infos[0].Nom, QStringLiteral("2025-03.log"));
  EXPECT_EQ(infos[0].Taille, 3);
  // The file is dated at noon and EncodeDate gives the day alone; the tolerance absorbs that gap.
  EXPECT_NEAR(infos[0].Date, EncodeDate(2020, 1, 1), 1.0);
}

TEST_F(CustomJournal, UnFichierTenuParUnAutreFaitPerdreLaLigneEtLaSuivanteReessaie) {
  Fichier(QStringLiteral("2025-06.log"), 0);
  // A flock lock belongs to the open file description, so this second opening conflicts with the
  // journal even within one process.
  const int fd = ::open(Chemin(QStringLiteral("2025-06.log")).toLocal8Bit().constData(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  IPtr<TJournalMensuel> j = Journal(0);
  j->Ecrire(QStringLiteral("perdue"));
  EXPECT_EQ(j->Echecs, 1);
  ::close(fd);
  // Closing the descriptor released the lock. The journal tries the file again at the next line,
  // but the lost line is not written afterwards.
  j->Ecrire(QStringLiteral("ecrite"));
  EXPECT_EQ(j->Echecs, 1);
  EXPECT_EQ(Contenu(QStringLiteral("2025-06.log")), QByteArray("ecrite\r\n"));
}

// The reason a user reads is the system's error in French, never the system's English text.
TEST_F(CustomJournal, UnFichierTenuParUnAutreSeDitEnFrancais) {
  Fichier(QStringLiteral("2025-07.log"), 0);
  const int fd = ::open(Chemin(QStringLiteral("2025-07.log")).toLocal8Bit().constData(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  QString message;
  try {
    // The formatter is built directly because the test journal would swallow the exception. If
    // nothing is raised, message stays empty and the check on its ending fails.
    TFormateurTexteJournal formateur(Chemin(QStringLiteral("2025-07.log")), QString());
  } catch (const std::exception& e) {
    message = MessageUtilisateur(e);
  }
  ::close(fd);
  EXPECT_TRUE(message.endsWith(TexteErreurSysteme(EWOULDBLOCK))) << message.toStdString();
  EXPECT_FALSE(message.contains(u"Resource")) << message.toStdString();
}

// An empty folder adds no separator, an existing final slash is not doubled, and an absolute
// second path replaces the folder. With true, ".." is resolved: "/d/x" and "../a.log" give
// "/d/a.log".
TEST(CombinerChemin, CasUsuels) {
  EXPECT_EQ(CombinerChemin(QString(), QStringLiteral("a.log"), false), QStringLiteral("a.log"));
  EXPECT_EQ(CombinerChemin(QStringLiteral("/d"), QStringLiteral("a.log"), false), QStringLiteral("/d/a.log"));
  EXPECT_EQ(CombinerChemin(QStringLiteral("/d/"), QStringLiteral("a.log"), false), QStringLiteral("/d/a.log"));
  EXPECT_EQ(CombinerChemin(QStringLiteral("/d"), QStringLiteral("/e/a.log"), false), QStringLiteral("/e/a.log"));
  EXPECT_EQ(CombinerChemin(QStringLiteral("/d/x"), QStringLiteral("../a.log"), true), QStringLiteral("/d/a.log"));
}

}  // namespace
