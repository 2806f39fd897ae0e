/*
 * Launches real programs and checks their exit codes, time limits, forced stops and launch errors.
 * Ordinary commands such as "test" and "sleep" stand for the external program, and small scripts
 * named xdg-open, put first in PATH, stand for the desktop's opener. Where a time limit matters, a
 * fake clock lets the wait expire without the real delay. The stop request and PATH belong to the
 * whole test process, so a test that changes them must have them put back before the next one
 * runs.
 */
#include "Application/Attente.h"
#include "Application/Systeme/ProcessusExterne.h"
#include "Plateforme/ErreursSysteme.h"
#include "support/HorlogeFactice.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <csignal>

namespace {

using namespace Qt::StringLiterals;

class ProcessusExterne : public ::testing::Test {
 protected:
  // The stop request is shared by the whole process: left on, it would interrupt the waits of the
  // tests that follow.
  void TearDown() override { DemanderArretApplication(false); }
};

struct CasCode {
  const char* Programme;
  QStringList Parametres;
  // When true, the program runs in the temporary folder that holds the "marque" file; otherwise no
  // folder is given.
  bool DansDossier;
  uint32_t Code;
};

class ProcessusExterneCodes : public ::testing::TestWithParam<CasCode> {};

// The arguments reach the program as they are: no shell splits or expands them.
TEST_P(ProcessusExterneCodes, LeProgrammeRecoitSesArgumentsEtRendSonCode) {
  QTemporaryDir dossier;
  QFile marque(dossier.filePath(QStringLiteral("marque")));
  ASSERT_TRUE(marque.open(QIODevice::WriteOnly));
  marque.close();
  // 99 is none of the expected codes, so a code that was never written shows up as a failure.
  uint32_t code = 99;
  EXPECT_TRUE(LancerProcessusEtAttendre(QString::fromUtf8(GetParam().Programme), GetParam().Parametres,
                                        GetParam().DansDossier ? dossier.path() : QString(), QStringLiteral("open"),
                                        true, SW_HIDE, true, code, nullptr, 0));
  EXPECT_EQ(code, GetParam().Code);
}

// With a shell, "$(echo x)" would become x and the comparison would answer 0; the expected 1 shows
// the text arrived untouched. The last two cases look for "marque" by its relative name, found (0)
// only when the temporary folder is the working folder.
INSTANTIATE_TEST_SUITE_P(
    Cas, ProcessusExterneCodes,
    ::testing::Values(CasCode{"true", {}, false, 0}, CasCode{"false", {}, false, 1},
                      CasCode{"test", {"a b;c", "=", "a b;c"}, false, 0},
                      CasCode{"test", {"$(echo x)", "=", "x"}, false, 1},
                      CasCode{"/usr/bin/test", {"-f", "marque"}, true, 0},
                      CasCode{"test", {"-f", "marque"}, false, 1}));

TEST_F(ProcessusExterne, LesParametresNePassentQueSiDemande) {
  // "test x" would answer 0, since x is not an empty text, so a code of 1 proves that the argument
  // was held back.
  uint32_t code = 99;
  // Without its arguments "test" answers 1.
  EXPECT_TRUE(LancerProcessusEtAttendre(QStringLiteral("test"), {"x"}, {}, {}, false, SW_HIDE, true, code, nullptr, 0));
  EXPECT_EQ(code, 1u);
}

class ProcessusExterneDelai : public ::testing::TestWithParam<bool> {};

TEST_P(ProcessusExterneDelai, UnProgrammeEncoreActifA5000msEstArreteAvecLeCode1460) {
  THorlogeFactice horloge;
  const int64_t debut = horloge.TickCount();
  // The time limit must work both with a wait service and with none.
  const IPtr<IAttente> attente = GetParam() ? IPtr<IAttente>(CreerInterface<TAttenteBloquante>()) : nullptr;
  uint32_t code = 0;
  // The call returns false on a timeout but still fills in the code.
  EXPECT_FALSE(LancerProcessusEtAttendre(QStringLiteral("sleep"), {"600"}, {}, {}, true, SW_HIDE, true, code,
                                         attente, 5000));
  EXPECT_EQ(code, CodeDelaiDepasse);
  // The limit is noticed at a check made after it has passed, so the elapsed time is above 5000,
  // with up to one second of margin. It is read on the fake clock, not in real time.
  EXPECT_GT(horloge.TickCount() - debut, 5000);
  EXPECT_LE(horloge.TickCount() - debut, 6000);
}

INSTANTIATE_TEST_SUITE_P(AvecEtSansServiceDAttente, ProcessusExterneDelai, ::testing::Bool());

TEST_F(ProcessusExterne, LaConditionArreteLeProgrammeEtRendSonResultat) {
  THorlogeFactice horloge;
  IPtr<IProcessusExterne> processus;
  ASSERT_TRUE(LancerProcessus(QStringLiteral("sleep"), {"600"}, {}, {}, true, SW_HIDE, true, &processus));
  // Noted while the program runs, to look for the same process once it has been stopped.
  const pid_t pid = processus->GetPid();
  EXPECT_EQ(processus->GetCodeSortie(), CodeProcessusActif);
  const auto condition = CreerInterface<TConditionAttenteFinProcessus>(processus, 5000);
  CreerInterface<TAttenteBloquante>()->Attendre(IPtr<IConditionFinDAttente>(condition), 1000);
  // The result packs two values in 64 bits: 1 in the upper half and the exit code in the lower.
  // With code 1460 that makes 4294967296 + 1460 = 4294968756.
  EXPECT_EQ(condition->GetResultat(), (uint64_t{1} << 32) | CodeDelaiDepasse);
  EXPECT_EQ(processus->GetCodeSortie(), CodeDelaiDepasse);
  // Killed and reaped: the process is gone.
  EXPECT_EQ(::kill(pid, 0), -1);
  // Signal 0 sends nothing and only looks the process up. One that was killed but not reaped would
  // still be found, so ESRCH proves both steps. errno must be read before another system call can
  // change it.
  EXPECT_EQ(errno, ESRCH);
}

TEST_F(ProcessusExterne, ZeroAttendSansLimite) {
  // The fake clock runs far beyond any limit while the program sleeps for real.
  THorlogeFactice horloge;
  uint32_t code = 99;
  // Were 0 taken as a limit of 0 ms, the program would be stopped and the call would return false;
  // here it ends by itself with code 0.
  EXPECT_TRUE(LancerProcessusEtAttendre(QStringLiteral("sleep"), {"0.2"}, {}, {}, true, SW_HIDE, true, code, nullptr, 0));
  EXPECT_EQ(code, 0u);
}

TEST_F(ProcessusExterne, LArretDeLApplicationInterromptLAttenteEtArreteLeProgramme) {
  THorlogeFactice horloge;
  IPtr<IProcessusExterne> processus;
  // Asked for before the launch, so the wait meets the request as soon as it looks. With no time
  // limit and a program that sleeps 600 seconds, nothing else would end the wait early.
  DemanderArretApplication(true);
  uint32_t code = 99;
  try {
    LancerProcessusEtAttendre(QStringLiteral("sleep"), {"600"}, {}, {}, true, SW_HIDE, true, code,
                              IPtr<IAttente>(CreerInterface<TAttenteBloquante>()), 0);
    FAIL() << "rien n'a été levé";
  } catch (const EAbort& e) {
    EXPECT_EQ(e.Message(), "Arrêt de l'application en cours...");
  }
}

struct CasEchec {
  const char* Fichier;
  const char* Verbe;
  // The errno value that the raised EOSError must carry.
  int Erreur;
};

class ProcessusExterneEchecs : public ::testing::TestWithParam<CasEchec> {};

// Nothing is launched: the file or the verb is refused first.
TEST_P(ProcessusExterneEchecs, LeLancementLeveLErreurDuSysteme) {
  const QString fichier = QString::fromUtf8(GetParam().Fichier);
  // The last argument chooses how a failure is told: false gives a plain false, true raises. Each
  // case goes through both.
  EXPECT_FALSE(LancerProcessus(fichier, {}, {}, QString::fromUtf8(GetParam().Verbe), false, SW_SHOWNORMAL, false));
  try {
    LancerProcessus(fichier, {}, {}, QString::fromUtf8(GetParam().Verbe), false, SW_SHOWNORMAL, true);
    FAIL() << "rien n'a été levé";
  } catch (const EOSError& e) {
    EXPECT_EQ(e.CodeErreur(), GetParam().Erreur);
    EXPECT_EQ(e.Message(), Format(ProcessusExterne_RS_LancementImpossible_SDS,
                                  {fichier, GetParam().Erreur, TexteErreurSysteme(GetParam().Erreur)}));
  }
}

// The verb matters as much as the file: "true" exists but cannot be printed, hence EINVAL, and
// exploring a missing folder gives ENOTDIR where opening a missing document gives ENOENT.
INSTANTIATE_TEST_SUITE_P(Cas, ProcessusExterneEchecs,
                         ::testing::Values(CasEchec{"programme-inexistant-orq", "open", ENOENT},
                                           CasEchec{"/chemin/inexistant/document.pdf", "", ENOENT},
                                           CasEchec{"programme-inexistant-orq", "runas", ENOENT},
                                           CasEchec{"/chemin/inexistant/", "explore", ENOTDIR},
                                           CasEchec{"true", "print", EINVAL}, CasEchec{"", "open", ENOENT}));

// An address is opened by the desktop's opener (here one that notes what it is given), whatever its slashes.
TEST_F(ProcessusExterne, UneAdresseVaAuLanceurDuBureau) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const QString notes = dossier.filePath(QStringLiteral("ouvertes.txt"));
  QFile lanceur(dossier.filePath(QStringLiteral("xdg-open")));
  ASSERT_TRUE(lanceur.open(QIODevice::WriteOnly));
  // The script adds its first argument to the notes, one per line. The address is passed to printf
  // as data, not as the format, so its %2F is written as it is.
  lanceur.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >>" + QFile::encodeName(notes) + "\n");
  lanceur.close();
  lanceur.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QByteArray chemin = qgetenv("PATH");
  // The folder goes in front of the old PATH, so the fake opener hides a real one while the other
  // commands can still be found.
  qputenv("PATH", QFile::encodeName(dossier.path()) + ':' + chemin);
  const QStringList adresses{QStringLiteral("https://localhost:8443/relais?code=a1b2&x=%2F"),
                             QStringLiteral("mailto:vs@college.fr")};
  for (const QString& adresse : adresses) {
    IPtr<IProcessusExterne> processus;
    EXPECT_TRUE(LancerProcessus(adresse, {}, {}, QStringLiteral("open"), false, SW_SHOWNORMAL, false, &processus))
        << adresse.toStdString();
    // Waits up to 500 x 10 ms = 5 seconds for the opener to end, so that its line is written
    // before the next address is launched and the order of the notes is certain. The pointer may
    // have stayed null, hence the first test.
    for (int i = 0; processus && processus->GetCodeSortie() == CodeProcessusActif && i < 500; ++i) QThread::msleep(10);
  }
  // Put back before the assertion below, which leaves the test when it fails.
  qputenv("PATH", chemin);
  QFile lues(notes);
  ASSERT_TRUE(lues.open(QIODevice::ReadOnly));
  // The last line break would leave an empty piece at the end, hence SkipEmptyParts. The
  // comparison covers the order too.
  EXPECT_EQ(QString::fromUtf8(lues.readAll()).split(u'\n', Qt::SkipEmptyParts), adresses);
}

// A desktop opener that fails (a fake one first in PATH) is told in French, the item named, once it has ended; one
// that succeeds tells nothing. Without any opener, or for a folder that does not exist, it is told at once.
TEST_F(ProcessusExterne, UnEchecDeLOuvreurDuBureauSeDitEnFrancais) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const QByteArray chemin = qgetenv("PATH");
  struct Cas {
    int Code;  // the fake opener's exit code; -1: no opener at all
    QString Element;
    QString Verbe;
    QString Attendu;  // empty: nothing is told
  };
  const QString lien = QStringLiteral("https://aide.orq.fr/forum");
  const QString absent = QStringLiteral("/chemin/inexistant/");
  // Codes 2, 3 and 4 of the opener each have their own sentence. The missing folder is paired with
  // code 0 on purpose: an opener that succeeds would say nothing, so the message must come from a
  // check of the folder itself.
  const Cas cas[] = {
      {0, lien, u"open"_s, QString()},
      {2, lien, u"open"_s, u"Impossible d'ouvrir https://aide.orq.fr/forum : cet élément n'existe pas."_s},
      {3, lien, u"open"_s,
       u"Impossible d'ouvrir https://aide.orq.fr/forum : aucune application du poste ne sait l'ouvrir."_s},
      {4, dossier.path() + u'/', u"explore"_s,
       u"Impossible d'ouvrir "_s + dossier.path() + u"/ : l'application du poste chargée de l'ouvrir a échoué."_s},
      {0, absent, u"explore"_s, u"Impossible d'ouvrir /chemin/inexistant/ : cet élément n'existe pas."_s},
      {-1, lien, u"open"_s,
       u"Impossible d'ouvrir https://aide.orq.fr/forum : le poste n'a pas d'outil pour ouvrir les documents et les "
       "liens (xdg-open). Installez-le (paquet xdg-utils), puis réessayez."_s},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Code);
    // The script of the previous case must go first, above all for -1, where finding it would hide
    // the missing opener.
    QFile::remove(dossier.filePath(QStringLiteral("xdg-open")));
    if (c.Code >= 0) {
      QFile ouvreur(dossier.filePath(QStringLiteral("xdg-open")));
      ASSERT_TRUE(ouvreur.open(QIODevice::WriteOnly));
      ouvreur.write("#!/bin/sh\nexit " + QByteArray::number(c.Code) + "\n");
      ouvreur.close();
      ouvreur.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
      qputenv("PATH", QFile::encodeName(dossier.path()) + ':' + chemin);
    } else {
      // Only the folder of the fake opener, now empty: no opener is found.
      qputenv("PATH", QFile::encodeName(dossier.path()));
    }
    QStringList messages;
    bool succes = false;
    IPtr<IProcessusExterne> temoin;
    // The callback keeps a reference to this pass's list and may run later, from the event loop,
    // so the loops below must give it its turn before the list goes away.
    OuvrirAvecBureau(c.Element, c.Verbe, [&](const QString& m) { messages << m; });
    if (c.Attendu.isEmpty()) {
      // The same opener, launched beside, has ended: the watch of the first has had its turn too.
      succes = LancerProcessus(c.Element, {}, {}, c.Verbe, false, SW_HIDE, false, &temoin);
      for (int i = 0; i < 1000 && temoin && temoin->GetCodeSortie() == CodeProcessusActif; ++i) QThread::msleep(5);
      // Silence cannot be waited for, so the event loop is run for a fixed 50 rounds, at least 250
      // ms, in which an unwanted message could arrive.
      for (int i = 0; i < 50; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
      }
      EXPECT_TRUE(succes);
    }
    // Ends at the first message, or after 1000 rounds of at least 5 ms. It is skipped when the
    // message came at once or when none is expected.
    for (int i = 0; i < 1000 && messages.isEmpty() && !c.Attendu.isEmpty(); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(5);
    }
    qputenv("PATH", chemin);
    // The whole list is compared, so a message told twice fails as well as a missing one.
    EXPECT_EQ(messages, c.Attendu.isEmpty() ? QStringList() : QStringList{c.Attendu});
  }
}

TEST_F(ProcessusExterne, LExplorateurSurUnDossierAbsentLeve) {
  // Both forms must raise: the missing folder itself, and a file inside a missing folder.
  EXPECT_THROW(OuvrirExplorateurSur(QStringLiteral("/chemin/inexistant/")), EOSError);
  EXPECT_THROW(OuvrirExplorateurSur(QStringLiteral("/chemin/inexistant/fichier.txt")), EOSError);
}

TEST_F(ProcessusExterne, UnLancementImpossibleRepondFauxOuLeve) {
  uint32_t code = 99;
  EXPECT_FALSE(LancerProcessusEtAttendre(QStringLiteral("programme-inexistant-orq"), {}, {}, {}, true, SW_HIDE, false,
                                         code, nullptr, 0));
  // The program exists here; it is the verb that makes the launch fail.
  EXPECT_FALSE(LancerProcessus(QStringLiteral("true"), {}, {}, QStringLiteral("print"), false, SW_HIDE, false));
  try {
    LancerProcessus(QStringLiteral("programme-inexistant-orq"), {}, {}, {}, false, SW_HIDE, true);
    FAIL() << "rien n'a été levé";
  } catch (const EOSError& e) {
    // The sentence is written out, unlike in the table of failures, which builds it from the
    // format constant: a change of wording is caught here. The 2 is ENOENT.
    EXPECT_EQ(e.Message(), "Impossible de lancer programme-inexistant-orq (2 - " + TexteErreurSysteme(ENOENT) + ").");
  }
}

}  // namespace
