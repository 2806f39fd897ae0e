/*
 * Checks a named, levelled text trace that appends lines to a file. Each test builds its traces
 * through the fixture, writes to a temporary folder, then compares the raw bytes of the file.
 * Traces register themselves in a process-wide list, which the lookups by name search, so every
 * trace must be destroyed before the next test. The clock is shared as well: SetUp fixes it and
 * TearDown releases it.
 */
#include "Texte/Traces/TraceSimple.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

class TraceSimple : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    // Single-digit day, month, hour, minute and second, and a two-digit millisecond, make missing
    // zero padding show up in the expected lines.
    TTraceSimple::DefinirHorloge([] { return QDateTime(QDate(2025, 3, 7), QTime(9, 5, 3, 42)); });
  }
  void TearDown() override {
    for (TTraceSimple* t : FTraces) delete t;
    TTraceSimple::DefinirHorloge({});
  }

  // The fixture keeps the trace in FTraces and deletes it in TearDown. A test that destroys one
  // itself must also take it out of that list, or it would be deleted twice.
  TTraceSimple* Creer(const QString& nom, bool datee = true, bool controle = true,
                      const QString& fichier = QString()) {
    auto* t = new TTraceSimple(nom, fichier.isEmpty() ? Chemin() : fichier, datee, 3, controle);
    FTraces.append(t);
    return t;
  }
  // Neither subfolder exists at the start; the trace has to create them when it writes.
  QString Chemin() const { return FDossier.filePath(QStringLiteral("sous/dossier/trace.txt")); }
  // A missing file reads as empty, so a test that needs to know whether the file exists must ask
  // QFile::exists.
  QByteArray Contenu(const QString& chemin = QString()) const {
    QFile f(chemin.isEmpty() ? Chemin() : chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir FDossier;
  QList<TTraceSimple*> FTraces;
};

TEST_F(TraceSimple, UneLigneDateeEstHorodateeIndenteeEtTermineeParCRLF) {
  TTraceSimple* t = Creer(QStringLiteral("maj"), true, false);
  t->Activer(1);
  t->Indenter();
  t->Tracer(QStringLiteral("Début é"), 1);
  t->Desindenter();
  t->Tracer(QStringLiteral("a\r\nb"), 1);
  // One indent level adds two spaces after the time stamp. A line break inside the text gets no
  // stamp of its own. The literal is split after \xA9 because the following b would otherwise be
  // read as another hexadecimal digit.
  EXPECT_EQ(Contenu(), QByteArray("07/03/2025 09:05:03:042 :   D\xC3\xA9" "but \xC3\xA9\r\n"
                                  "07/03/2025 09:05:03:042 : a\r\nb\r\n"));
}

TEST_F(TraceSimple, SansDateLaLigneEstLeTexteSeul) {
  TTraceSimple* t = Creer(QStringLiteral("maj"), false, false);
  t->Activer(1);
  t->FormatterEtTracer(QStringLiteral("%s = %d"), {QStringLiteral("x"), 4}, 1);
  EXPECT_EQ(Contenu(), QByteArray("x = 4\r\n"));  // no byte-order mark
}

TEST_F(TraceSimple, LesNiveauxDecidentCeQuiEstEcrit) {
  TTraceSimple* t = Creer(QStringLiteral("maj"), false, false);
  // A new trace is at level 0: it takes lines of level 0 and drops those of level 1. TracerSi
  // needs its condition to hold as well.
  t->Tracer(QStringLiteral("zéro"), 0);
  t->Tracer(QStringLiteral("un"), 1);
  t->TracerSi(QStringLiteral("si"), true, 0);
  t->TracerSi(QStringLiteral("non"), false, 0);
  EXPECT_EQ(Contenu(), QByteArray("z\xC3\xA9ro\r\nsi\r\n"));
}

TEST_F(TraceSimple, LignesDeControleALActivationEtALaDesactivation) {
  TTraceSimple* t = Creer(QStringLiteral("maj"), false, true);
  // A control line is written only when the state changes: the second Activer(2) and the second
  // Desactiver add nothing, while Activer(-1) counts as a deactivation.
  t->Activer(2);
  t->Activer(2);
  t->Activer(-1);
  t->Activer(3);
  t->Desactiver();
  t->Desactiver();
  EXPECT_EQ(Contenu(), QByteArray("Trace activée (2).\r\nTrace désactivée.\r\nTrace activée (3).\r\nTrace désactivée.\r\n"));
  EXPECT_EQ(t->Niveau(), 0);
}

TEST_F(TraceSimple, DesactiverUnNiveauNegatifNEcritRien) {
  TTraceSimple* t = Creer(QStringLiteral("maj"), false, false);
  t->Activer(-2);
  TTraceSimple* u = Creer(QStringLiteral("autre"), false, true, FDossier.filePath(QStringLiteral("u.txt")));
  u->Activer(-2);  // a control line: deactivation
  // Removes the control line just written, so that the file's absence at the end proves that
  // Desactiver wrote nothing.
  QFile::remove(FDossier.filePath(QStringLiteral("u.txt")));
  u->Desactiver();
  EXPECT_EQ(u->Niveau(), 0);
  EXPECT_FALSE(QFile::exists(FDossier.filePath(QStringLiteral("u.txt"))));
}

TEST_F(TraceSimple, ParNomLaPlusAncienneTraceEstPriseEtUnNomInconnuNeFaitRien) {
  TTraceSimple* a = Creer(QStringLiteral("maj"), false, false);
  TTraceSimple* b = Creer(QStringLiteral("maj"), false, false, FDossier.filePath(QStringLiteral("b.txt")));
  // Two traces may share a name; the one created first answers, and case matters.
  EXPECT_EQ(TTraceSimple::Trouver(QStringLiteral("maj")), a);
  EXPECT_EQ(TTraceSimple::Trouver(QStringLiteral("MAJ")), nullptr);
  TTraceSimple::Activer(QStringLiteral("maj"), 1);
  TTraceSimple::Tracer(QStringLiteral("maj"), QStringLiteral("l"), 1);
  TTraceSimple::FormatterEtTracer(QStringLiteral("maj"), QStringLiteral("%d"), {5}, 1);
  EXPECT_NO_THROW(TTraceSimple::Tracer(QStringLiteral("inconnue"), QStringLiteral("x"), 0));
  EXPECT_NO_THROW(TTraceSimple::Activer(QStringLiteral("inconnue"), 1));
  EXPECT_EQ(Contenu(), QByteArray("l\r\n5\r\n"));
  EXPECT_EQ(b->Niveau(), 0);
  delete a;
  // Only the pointer value is compared here, and TearDown will no longer see the deleted trace.
  FTraces.removeOne(a);
  EXPECT_EQ(TTraceSimple::Trouver(QStringLiteral("maj")), b);
}

TEST_F(TraceSimple, UnDossierImpossibleACreerPerdLaLigneSansErreur) {
  QFile bloquant(FDossier.filePath(QStringLiteral("fichier")));
  ASSERT_TRUE(bloquant.open(QIODevice::WriteOnly));
  bloquant.close();
  // The path needs a folder where a plain file already stands, so the folder cannot be created.
  TTraceSimple* t = Creer(QStringLiteral("maj"), false, false, FDossier.filePath(QStringLiteral("fichier/sous/t.txt")));
  EXPECT_NO_THROW(t->Tracer(QStringLiteral("x"), 0));
}

TEST_F(TraceSimple, UnFichierQuOnNePeutOuvrirPerdLaLigneEtLaSuivanteEstEcrite) {
  const QString chemin = FDossier.filePath(QStringLiteral("t.txt"));
  TTraceSimple* t = Creer(QStringLiteral("maj"), false, false, chemin);
  // A folder in the file's place: the file cannot be opened.
  ASSERT_TRUE(QDir().mkpath(chemin));
  EXPECT_NO_THROW(t->Tracer(QStringLiteral("perdue"), 0));
  // With the folder gone the file can be created; the lost line was not kept for later.
  ASSERT_TRUE(QDir().rmdir(chemin));
  t->Tracer(QStringLiteral("ecrite"), 0);
  EXPECT_EQ(Contenu(chemin), QByteArray("ecrite\r\n"));
}

TEST_F(TraceSimple, UnFichierTenuParUnAutreEcrivainPerdLaLigne) {
  const QString chemin = FDossier.filePath(QStringLiteral("t.txt"));
  TTraceSimple* t = Creer(QStringLiteral("maj"), false, false, chemin);
  t->Tracer(QStringLiteral("1"), 0);
  const int fd = ::open(chemin.toLocal8Bit().constData(), O_RDWR);
  ASSERT_GE(fd, 0);
  // The lock belongs to this separate open of the file, so it acts as another writer even within
  // one process. It blocks until granted, so the trace must not keep a lock between lines.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  t->Tracer(QStringLiteral("2"), 0);
  ::close(fd);
  t->Tracer(QStringLiteral("3"), 0);
  EXPECT_EQ(Contenu(chemin), QByteArray("1\r\n3\r\n"));
}

TEST_F(TraceSimple, DetruireToutesVideLaListe) {
  Creer(QStringLiteral("a"));
  Creer(QStringLiteral("b"));
  // DetruireToutes deletes these objects, so the fixture must forget them first.
  FTraces.clear();
  EXPECT_EQ(TTraceSimple::Traces().size(), 2);
  TTraceSimple::DetruireToutes();
  EXPECT_TRUE(TTraceSimple::Traces().isEmpty());
}

}  // namespace
