// The program itself, run in each mode of its command line, ends with the code of that mode. It runs from a folder of
// the test's own (hard links to the program and its files), so that the closing of the other copies meets only the
// copies this test starts; its homes and machine root are the test's too.

#include "Application/Systeme/EntreeConfigAdminWindows.h"
#include "Application/Systeme/ParamConfigAdminWindows.h"
#include "Console/ConfigAdmin/ApplicationConfigAdminWindows.h"
#include "Application/ApplicationInstallation.h"
#include "Reseau/Systeme/GestionMessagesInterProcessus.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

class ModesProgramme : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    const QDir programme(QStringLiteral(ORQ_DOSSIER_PROGRAMME));
    QDir(FDossier.path()).mkpath(QStringLiteral("programme"));
    // The program, its resource module, language and distribution files, its fonts' configuration and helpers.
    const QStringList fichiers = programme.entryList(
        {QStringLiteral("AdminServeurOrq*"), QStringLiteral("polices-orq.conf"), QStringLiteral("orq-*")}, QDir::Files);
    for (const QString& nom : fichiers) {
      const QString source = programme.filePath(nom);
      const QString cible = FDossier.filePath(QStringLiteral("programme/") + nom);
      // A hard link keeps its own path in /proc, unlike a symbolic one; a copy when the folders are on two disks.
      if (::link(QFile::encodeName(source).constData(), QFile::encodeName(cible).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(source, cible)) << nom.toStdString();
      }
    }
    FProgramme = FDossier.filePath(QStringLiteral("programme/AdminServeurOrq"));
    ASSERT_TRUE(QFileInfo(FProgramme).isExecutable());
    for (const char* sous : {"execution", "config", "donnees", "maison", "cache", "machine"})
      QDir(FDossier.path()).mkpath(QString::fromLatin1(sous));
    QFile::setPermissions(FDossier.filePath(QStringLiteral("execution")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  void TearDown() override {
    if (FConsole && FConsole->state() != QProcess::NotRunning) {
      FConsole->kill();
      FConsole->waitForFinished(5000);
    }
  }

  // Run by root, the program is run as the user "nobody" (setpriv) in folders given to that user.
  bool PasserEnUtilisateurOrdinaire() {
    if (geteuid() != 0) return true;
    FSetpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (FSetpriv.isEmpty()) return false;
    QFile::setPermissions(FDossier.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                               QFileDevice::ReadOther | QFileDevice::ExeOther);
    for (const char* sous : {"execution", "config", "donnees", "maison", "cache", "machine"})
      if (::chown(QFile::encodeName(FDossier.filePath(QString::fromLatin1(sous))).constData(), Personne, Personne) != 0)
        return false;
    return true;
  }

  // AEntreeTerminal: a terminal's file for the program's standard input, as when it is started by hand.
  std::unique_ptr<QProcess> Demarrer(const QStringList& AArguments, const QByteArray& AEntree = {},
                                     int AEntreeTerminal = -1) {
    auto processus = std::make_unique<QProcess>();
    if (AEntreeTerminal >= 0)
      processus->setChildProcessModifier([AEntreeTerminal] { ::dup2(AEntreeTerminal, STDIN_FILENO); });
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Under the sanitizers, the settings of the smoke tests: the system libraries' known leaks and string reads.
    environnement.insert(QStringLiteral("ASAN_OPTIONS"),
                         environnement.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(" strict_string_checks=0"));
    environnement.insert(QStringLiteral("LSAN_OPTIONS"),
                         environnement.value(QStringLiteral("LSAN_OPTIONS")) + QStringLiteral(" suppressions=") +
                             QStringLiteral(ORQ_DOSSIER_ESSAIS_CONSOLE) +
                             QStringLiteral("/../../scripts/fuites-bibliotheques.supp"));
    environnement.insert(QStringLiteral("XDG_RUNTIME_DIR"), FDossier.filePath(QStringLiteral("execution")));
    environnement.insert(QStringLiteral("XDG_CONFIG_HOME"), FDossier.filePath(QStringLiteral("config")));
    environnement.insert(QStringLiteral("XDG_DATA_HOME"), FDossier.filePath(QStringLiteral("donnees")));
    environnement.insert(QStringLiteral("XDG_CACHE_HOME"), FDossier.filePath(QStringLiteral("cache")));
    environnement.insert(QStringLiteral("HOME"), FDossier.filePath(QStringLiteral("maison")));
    environnement.insert(QStringLiteral("ORQ_RACINE_MACHINE"), FDossier.filePath(QStringLiteral("machine")));
    // No update service: a pipe nobody serves.
    environnement.insert(QStringLiteral("ORQ_TUBE_SERVICE_MAJ"),
                         QStringLiteral("\\\\.\\pipe\\OrqModesProgrammeSansService") + QString::number(getpid()));
    environnement.insert(QStringLiteral("ORQ_UTILISATEUR_SERVICE_MAJ"),
                         QString::number(FSetpriv.isEmpty() ? getuid() : Personne));
    processus->setProcessEnvironment(environnement);
    processus->setProcessChannelMode(QProcess::MergedChannels);
    if (FSetpriv.isEmpty())
      processus->start(FProgramme, AArguments);
    else
      processus->start(FSetpriv, QStringList{QStringLiteral("--reuid=%1").arg(Personne),
                                             QStringLiteral("--regid=%1").arg(Personne), QStringLiteral("--clear-groups"),
                                             FProgramme} +
                                     AArguments);
    EXPECT_TRUE(processus->waitForStarted(10000)) << AArguments.join(u' ').toStdString();
    if (!AEntree.isEmpty()) processus->write(AEntree);
    processus->closeWriteChannel();
    return processus;
  }

  // The code of a run that ends by itself; -1000 when it does not end in time.
  int Code(const QStringList& AArguments, const QByteArray& AEntree = {}) {
    const auto processus = Demarrer(AArguments, AEntree);
    if (!processus->waitForFinished(60000)) {
      processus->kill();
      processus->waitForFinished(5000);
      ADD_FAILURE() << AArguments.join(u' ').toStdString() << " ne finit pas";
      return -1000;
    }
    FSortie = QString::fromUtf8(processus->readAll());
    EXPECT_EQ(processus->exitStatus(), QProcess::NormalExit) << FSortie.toStdString();
    return processus->exitCode();
  }

  // The console's window is up once its receiver of requests from other processes exists.
  bool AttendreFenetre(QProcess* AConsole) {
    const QString recepteur = FDossier.filePath(QStringLiteral("execution/orq-messages/")) +
                              QString::number(AConsole->processId());
    QElapsedTimer chrono;
    chrono.start();
    while (chrono.elapsed() < 30000 && AConsole->state() == QProcess::Running) {
      if (QFileInfo::exists(recepteur)) return true;
      AConsole->waitForFinished(200);
    }
    return false;
  }

  // Whether the file or folder is gone while the console runs (what follows its window's first exposure).
  bool AttendreDisparition(QProcess* AConsole, const QString& AChemin) {
    QElapsedTimer chrono;
    chrono.start();
    while (chrono.elapsed() < 30000 && AConsole->state() == QProcess::Running) {
      if (!QFileInfo::exists(AChemin)) return true;
      AConsole->waitForFinished(50);
    }
    return !QFileInfo::exists(AChemin);
  }

  // Posts the stop request to the copies of the test's program, as another process of the user does.
  int DemanderArret() {
    DefinirDossierRecepteursMessages(FDossier.filePath(QStringLiteral("execution/orq-messages")));
    const int atteints = DiffuserMessageInterProcessus(
        EnregistrerMessageInterProcessus(QFileInfo(FProgramme).canonicalFilePath(), OIP_ArretDemande), false);
    DefinirDossierRecepteursMessages(QString());
    return atteints;
  }

  static constexpr uid_t Personne = 65534;
  QTemporaryDir FDossier;
  QString FProgramme;
  QString FSetpriv;
  QString FSortie;
  std::unique_ptr<QProcess> FConsole;
};

struct CasModeSeul {
  const char* Nom;
  QStringList Arguments;
  QByteArray (*Entree)();  // what the run reads on its standard input
  int Code;
};

QByteArray SansEntree() { return {}; }
QByteArray EnregistrementSansDemande() {
  TypeParamConfigAdminWindows parametres;
  parametres.Titre = QStringLiteral("Essai");
  return EcrireEntreeConfigAdminWindows(parametres);
}
QByteArray LigneQuiNEstPasUnEnregistrement() { return QByteArrayLiteral("CAW3;pas un enregistrement\n"); }

void PrintTo(const CasModeSeul& c, std::ostream* os) { *os << c.Nom; }

class ModesProgrammeSeuls : public ModesProgramme, public ::testing::WithParamInterface<CasModeSeul> {};

// The modes that end by themselves, each with its code.
TEST_P(ModesProgrammeSeuls, FinitAvecSonCode) {
  const CasModeSeul& c = GetParam();
  EXPECT_EQ(Code(c.Arguments, c.Entree()), c.Code) << FSortie.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ModesProgrammeSeuls,
    ::testing::Values(
        // The update mode without remote servers has nothing to update.
        CasModeSeul{"MiseAJour", {"-maj"}, SansEntree, 0},
        // The elevated mode: a record that asks nothing ends well, a line that is no record is refused.
        CasModeSeul{"EleveSansDemande", {"CONFIG_ADMIN_WINDOWS"}, EnregistrementSansDemande, 0},
        CasModeSeul{"EleveParametreIncorrect", {"CONFIG_ADMIN_WINDOWS"}, LigneQuiNEstPasUnEnregistrement,
                    CodeSortieConfigAdminWindowsParametreIncorrect},
        // Only searching, with no other copy of this program.
        CasModeSeul{"RechercheSeule", {"FERMETUREAPPSOEURS", "-RechercherUniquement"}, SansEntree, 1},
        CasModeSeul{"FermetureSansCopie", {"FERMETUREAPPSOEURS"}, SansEntree, 1},
        // Installation options that do not read: nothing is done.
        CasModeSeul{"InstallationLangueIncorrecte", {"install", "--lang", "x"}, SansEntree,
                    CodeSortieInstallationParametres},
        CasModeSeul{"DesinstallationLangueHorsBornes", {"UNINSTALL", "--lang", "70000"}, SansEntree,
                    CodeSortieInstallationParametres}),
    [](const ::testing::TestParamInfo<CasModeSeul>& AInfo) { return std::string(AInfo.param.Nom); });

// Started by hand, the elevated mode gets no record: nothing on its input, or a terminal it must not wait on. Its
// window opens (on all its pages) and the stop request of the program's other copies closes it, ending with 0.
TEST_F(ModesProgramme, LeModeEleveSansEnregistrementOuvreSaFenetreEtSeFermeALaDemande) {
  const int maitre = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(maitre, 0);
  ASSERT_EQ(::grantpt(maitre), 0);
  ASSERT_EQ(::unlockpt(maitre), 0);
  const int terminal = ::open(::ptsname(maitre), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  for (const int entree : {-1, terminal}) {
    SCOPED_TRACE(entree < 0 ? "entrée vide" : "terminal");
    FConsole = Demarrer({QStringLiteral("CONFIG_ADMIN_WINDOWS")}, {}, entree);
    ASSERT_TRUE(AttendreFenetre(FConsole.get())) << QString::fromUtf8(FConsole->readAll()).toStdString();
    EXPECT_EQ(DemanderArret(), 1);
    ASSERT_TRUE(FConsole->waitForFinished(30000));
    EXPECT_EQ(FConsole->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(FConsole->exitCode(), 0) << QString::fromUtf8(FConsole->readAll()).toStdString();
  }
  ::close(terminal);
  ::close(maitre);
}

// The elevated mode that follows the update service, on a machine whose settings file has no update settings yet:
// its defaults are no automatic update, hour 0, no update at start, and that is what it writes (the console's own
// defaults would have told the service that automatic updates are on).
TEST_F(ModesProgramme, LeModeEleveEcritSesReglagesDeMiseAJourSansMiseAJourAutomatique) {
  TypeParamConfigAdminWindows parametres;
  parametres.Titre = QStringLiteral("Essai");
  parametres.SignalementSvcMiseAJour = true;
  EXPECT_EQ(Code({QStringLiteral("CONFIG_ADMIN_WINDOWS")}, EcrireEntreeConfigAdminWindows(parametres)), 0)
      << FSortie.toStdString();
  QStringList reglages;
  QDirIterator fichiers(FDossier.path(), {QStringLiteral("config.xcfg")}, QDir::Files, QDirIterator::Subdirectories);
  while (fichiers.hasNext()) {
    QFile fichier(fichiers.next());
    if (!fichier.open(QIODevice::ReadOnly)) continue;
    const QString texte = QString::fromUtf8(fichier.readAll());
    const qsizetype debut = texte.indexOf(QStringLiteral("<TypeParamClientSvcMajV1"));
    if (debut >= 0) reglages << texte.mid(debut, texte.indexOf(u'>', debut) - debut + 1);
  }
  EXPECT_EQ(reglages, QStringList{QStringLiteral("<TypeParamClientSvcMajV1 MajAutomatique=\"0\" MajHeureFixe=\"0\" "
                                                 "MajDerniereVersion=\"0\" HeureMaj=\"0\" MajDemarrage=\"0\"/>")});
}

// The certificate import needs the machine's administrator: anyone else's run ends at once, without a window.
TEST_F(ModesProgramme, LImportDeCertificatSansDroitsFinitAussitot) {
  if (!PasserEnUtilisateurOrdinaire()) GTEST_SKIP() << "lancé en administrateur, sans setpriv pour en sortir";
  EXPECT_EQ(Code({QStringLiteral("IMPORT_CERTIFICAT")}), 1) << FSortie.toStdString();
}

// The console runs until it is asked to stop, then ends with 0; a second copy of the same session ends at once with
// 0; the search for the other copies counts it (2), and their closing stops it (1 for the closing, 0 for it).
TEST_F(ModesProgramme, LaConsoleFinitAvecZeroQuandOnLArreteOuQuOnLaFerme) {
  FConsole = Demarrer({});
  ASSERT_TRUE(AttendreFenetre(FConsole.get())) << QString::fromUtf8(FConsole->readAll()).toStdString();
  EXPECT_EQ(DemanderArret(), 1);
  ASSERT_TRUE(FConsole->waitForFinished(30000));
  EXPECT_EQ(FConsole->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(FConsole->exitCode(), 0) << QString::fromUtf8(FConsole->readAll()).toStdString();

  FConsole = Demarrer({});
  ASSERT_TRUE(AttendreFenetre(FConsole.get())) << QString::fromUtf8(FConsole->readAll()).toStdString();
  EXPECT_EQ(Code({}), 0) << FSortie.toStdString();
  EXPECT_EQ(FConsole->state(), QProcess::Running);
  EXPECT_EQ(Code({QStringLiteral("FERMETUREAPPSOEURS"), QStringLiteral("-RechercherUniquement")}), 2)
      << FSortie.toStdString();
  EXPECT_EQ(FConsole->state(), QProcess::Running);
  EXPECT_EQ(Code({QStringLiteral("FERMETUREAPPSOEURS")}), 1) << FSortie.toStdString();
  ASSERT_TRUE(FConsole->waitForFinished(30000));
  EXPECT_EQ(FConsole->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(FConsole->exitCode(), 0) << QString::fromUtf8(FConsole->readAll()).toStdString();
}

// A console ended during a support request left the request's folder, the school's base archived in it: the next
// console removes it once its window is on the screen; the folders of other tasks stay.
TEST_F(ModesProgramme, LaConsoleEnleveAuDemarrageLeDossierDUneDemandeDAssistanceInterrompue) {
  const QString racine = FDossier.filePath(QStringLiteral("cache/orq-temporaire"));
  for (const char* dossier : {"SAV-laisse", "Verificateur-autre"}) {
    ASSERT_TRUE(QDir(racine).mkpath(QString::fromLatin1(dossier)));
    QFile archive(racine + u'/' + QString::fromLatin1(dossier) + QStringLiteral("/College.zip"));
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QFile::setPermissions(racine, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
  FConsole = Demarrer({});
  ASSERT_TRUE(AttendreFenetre(FConsole.get())) << QString::fromUtf8(FConsole->readAll()).toStdString();
  EXPECT_TRUE(AttendreDisparition(FConsole.get(), racine + QStringLiteral("/SAV-laisse")));
  EXPECT_TRUE(QFileInfo::exists(racine + QStringLiteral("/Verificateur-autre/College.zip")));
  EXPECT_EQ(DemanderArret(), 1);
  ASSERT_TRUE(FConsole->waitForFinished(30000));
  EXPECT_EQ(FConsole->exitCode(), 0) << QString::fromUtf8(FConsole->readAll()).toStdString();
}

// A copy whose program file was replaced while it runs (an update installed over it) is the same program: the search
// counts it and the closing stops it.
TEST_F(ModesProgramme, UneCopieDontLeProgrammeAEteRemplaceEstCompteeEtFermee) {
  FConsole = Demarrer({});
  ASSERT_TRUE(AttendreFenetre(FConsole.get())) << QString::fromUtf8(FConsole->readAll()).toStdString();
  // The program's file removed and put back under its name, as an installation does: the running copy's file is
  // then one that no longer has a name.
  const QString source = QDir(QStringLiteral(ORQ_DOSSIER_PROGRAMME)).filePath(QStringLiteral("AdminServeurOrq"));
  ASSERT_EQ(::unlink(QFile::encodeName(FProgramme).constData()), 0);
  if (::link(QFile::encodeName(source).constData(), QFile::encodeName(FProgramme).constData()) != 0) {
    ASSERT_TRUE(QFile::copy(source, FProgramme));
  }
  ASSERT_TRUE(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(FConsole->processId()))
                  .endsWith(QStringLiteral(" (deleted)")));
  EXPECT_EQ(Code({QStringLiteral("FERMETUREAPPSOEURS"), QStringLiteral("-RechercherUniquement")}), 2)
      << FSortie.toStdString();
  EXPECT_EQ(Code({QStringLiteral("FERMETUREAPPSOEURS")}), 1) << FSortie.toStdString();
  ASSERT_TRUE(FConsole->waitForFinished(30000));
  EXPECT_EQ(FConsole->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(FConsole->exitCode(), 0) << QString::fromUtf8(FConsole->readAll()).toStdString();
}

// What a console leaves in its runtime folder once it has ended: every entry but the folders, each file by its
// path under the folder.
QStringList RestesExecution(const QString& ADossier) {
  QStringList restes;
  QDirIterator entrees(ADossier, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
  while (entrees.hasNext()) {
    const QString chemin = entrees.next();
    if (!QFileInfo(chemin).isDir()) restes << QDir(ADossier).relativeFilePath(chemin);
  }
  restes.sort();
  return restes;
}

class ModesProgrammeSignaux : public ModesProgramme, public ::testing::WithParamInterface<int> {};

// SIGTERM (the session's end, the service manager, kill), SIGINT (Ctrl+C) and SIGHUP (its terminal closed) end the
// console as "Quitter" does: it goes through its ordinary end (the code 0), and nothing of it is left in its runtime
// folder (its receiver of requests, its copy name's socket): the folder holds what a stop request leaves.
TEST_P(ModesProgrammeSignaux, UnSignalDArretFermeLaConsoleCommeQuitter) {
  const QString execution = FDossier.filePath(QStringLiteral("execution"));
  FConsole = Demarrer({});
  ASSERT_TRUE(AttendreFenetre(FConsole.get())) << QString::fromUtf8(FConsole->readAll()).toStdString();
  EXPECT_EQ(DemanderArret(), 1);
  ASSERT_TRUE(FConsole->waitForFinished(30000));
  ASSERT_EQ(FConsole->exitCode(), 0) << QString::fromUtf8(FConsole->readAll()).toStdString();
  // What stays by design: the lock file of the copy name, which a process that ends lets go.
  const QStringList apresArret = RestesExecution(execution);
  ASSERT_FALSE(apresArret.isEmpty());

  FConsole = Demarrer({});
  ASSERT_TRUE(AttendreFenetre(FConsole.get())) << QString::fromUtf8(FConsole->readAll()).toStdString();
  const auto pid = static_cast<pid_t>(FConsole->processId());
  ASSERT_EQ(::kill(pid, GetParam()), 0);
  ASSERT_TRUE(FConsole->waitForFinished(30000));
  EXPECT_EQ(FConsole->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(FConsole->exitCode(), 0) << QString::fromUtf8(FConsole->readAll()).toStdString();
  const QStringList restes = RestesExecution(execution);
  EXPECT_EQ(restes, apresArret);
  EXPECT_FALSE(restes.contains(QStringLiteral("orq-messages/") + QString::number(pid)));
}

// An override file of the option records that the reader refuses (an element of a kind it does not know) no longer
// stops the program before it has any window, at this start and every later one: the update mode and the console
// run and end as they do without it, and the file stays as it was for its writer to mend.
TEST_F(ModesProgramme, UnFichierDOptionsRefuseNArretePlusLeProgramme) {
  QString feuille = QFileInfo(FProgramme).absolutePath() + QStringLiteral("/AdminServeurOrq");
  while (feuille.startsWith(u'/')) feuille.remove(0, 1);
  feuille.replace(u'/', u'#');
  const QString dossier = FDossier.filePath(QStringLiteral("machine/Talmeo/_Interne/Applications/")) + feuille;
  ASSERT_TRUE(QDir().mkpath(dossier));
  const QString fichier = dossier + QStringLiteral("/Options Librairies.xml");
  const QByteArray contenu = "<?xml version=\"1.0\"?>\n<Options>\n<Entier nom=\"debug\" val=\"1\"/>\n</Options>\n";
  {
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
  }
  for (int fois = 0; fois < 2; ++fois) EXPECT_EQ(Code({QStringLiteral("-maj")}), 0) << FSortie.toStdString();
  FConsole = Demarrer({QStringLiteral("-EspionStructureTalmeo")});
  ASSERT_TRUE(AttendreFenetre(FConsole.get())) << QString::fromUtf8(FConsole->readAll()).toStdString();
  EXPECT_EQ(DemanderArret(), 1);
  ASSERT_TRUE(FConsole->waitForFinished(30000));
  EXPECT_EQ(FConsole->exitStatus(), QProcess::NormalExit);
  const QString sortie = QString::fromUtf8(FConsole->readAll());
  EXPECT_EQ(FConsole->exitCode(), 0) << sortie.toStdString();
  EXPECT_TRUE(sortie.contains(QString::fromUtf8(" ne peut pas être lu, ligne 3 : Tag de type inconnu : Entier.")))
      << sortie.toStdString();
  QFile f(fichier);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), contenu);
}

// An override file its user may not read (the program run as an ordinary user, the file its own but without the
// right to read it): the console starts, says so in French, and the file stays.
TEST_F(ModesProgramme, UnFichierDOptionsIllisibleNArretePasLaConsole) {
  if (!PasserEnUtilisateurOrdinaire()) GTEST_SKIP() << "lancé en administrateur, sans setpriv pour en sortir";
  QString feuille = QFileInfo(FProgramme).absolutePath() + QStringLiteral("/AdminServeurOrq");
  while (feuille.startsWith(u'/')) feuille.remove(0, 1);
  feuille.replace(u'/', u'#');
  const QString dossier = FDossier.filePath(QStringLiteral("machine/Talmeo/_Interne/Applications/")) + feuille;
  ASSERT_TRUE(QDir().mkpath(dossier));
  const QString fichier = dossier + QStringLiteral("/Options Librairies.xml");
  {
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<Options><Boolean nom=\"debug\" val=\"-1\"/></Options>");
  }
  // The user's own, down from the machine's folder; the file may only be written.
  for (QString chemin = fichier; chemin.startsWith(FDossier.filePath(QStringLiteral("machine")));
       chemin = QFileInfo(chemin).absolutePath())
    ASSERT_EQ(::chown(QFile::encodeName(chemin).constData(), Personne, Personne), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(fichier).constData(), 0200), 0);
  FConsole = Demarrer({QStringLiteral("-EspionStructureTalmeo")});
  ASSERT_TRUE(AttendreFenetre(FConsole.get())) << QString::fromUtf8(FConsole->readAll()).toStdString();
  EXPECT_EQ(DemanderArret(), 1);
  ASSERT_TRUE(FConsole->waitForFinished(30000));
  const QString sortie = QString::fromUtf8(FConsole->readAll());
  EXPECT_EQ(FConsole->exitCode(), 0) << sortie.toStdString();
  EXPECT_TRUE(sortie.contains(QString::fromUtf8("Options Librairies.xml » ne peut pas être lu : Permission refusée.")))
      << sortie.toStdString();
  EXPECT_TRUE(QFileInfo::exists(fichier));
}

// A console installed without its distribution file does not start: it says "Installation incorrecte." in its
// box, which waits for the user, and ends with code 0 once stopped, without a window.
TEST_F(ModesProgramme, UneConsoleSansSonFichierDeDistributionNeDemarrePas) {
  ASSERT_TRUE(QFile::remove(FDossier.filePath(QStringLiteral("programme/AdminServeurOrq.distrib"))));
  FConsole = Demarrer({});
  QString sortie;
  QElapsedTimer chrono;
  chrono.start();
  while (!sortie.contains(QStringLiteral("Installation incorrecte.")) && chrono.elapsed() < 30000 &&
         FConsole->state() == QProcess::Running) {
    FConsole->waitForReadyRead(200);
    sortie += QString::fromUtf8(FConsole->readAll());
  }
  ASSERT_TRUE(sortie.contains(QStringLiteral("Installation incorrecte."))) << sortie.toStdString();
  // The box is up: the console goes no further until it is closed.
  EXPECT_FALSE(FConsole->waitForFinished(500));
  EXPECT_FALSE(QFileInfo::exists(FDossier.filePath(QStringLiteral("execution/orq-messages/")) +
                                 QString::number(FConsole->processId())));
  ASSERT_EQ(::kill(static_cast<pid_t>(FConsole->processId()), SIGTERM), 0);
  ASSERT_TRUE(FConsole->waitForFinished(30000));
  EXPECT_EQ(FConsole->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(FConsole->exitCode(), 0) << QString::fromUtf8(FConsole->readAll()).toStdString();
}

// A console killed outright (SIGKILL) leaves its receiver of requests: the next console removes it as it starts,
// and only the receivers of the processes that have gone.
TEST_F(ModesProgramme, LeRecepteurDUneConsoleTueeDisparaitAuDemarrageSuivant) {
  const QString recepteurs = FDossier.filePath(QStringLiteral("execution/orq-messages/"));
  FConsole = Demarrer({});
  ASSERT_TRUE(AttendreFenetre(FConsole.get())) << QString::fromUtf8(FConsole->readAll()).toStdString();
  const QString tue = recepteurs + QString::number(FConsole->processId());
  ASSERT_EQ(::kill(static_cast<pid_t>(FConsole->processId()), SIGKILL), 0);
  ASSERT_TRUE(FConsole->waitForFinished(30000));
  ASSERT_TRUE(QFileInfo::exists(tue));
  // A receiver still served, by another process of the user (this test's): it stays.
  DefinirDossierRecepteursMessages(FDossier.filePath(QStringLiteral("execution/orq-messages")));
  TRecepteurMessagesInterProcessus autre([](uint32_t, uint64_t) {});
  DefinirDossierRecepteursMessages(QString());
  const QString servi = recepteurs + QString::number(getpid());
  ASSERT_TRUE(QFileInfo::exists(servi));

  FConsole = Demarrer({});
  ASSERT_TRUE(AttendreFenetre(FConsole.get())) << QString::fromUtf8(FConsole->readAll()).toStdString();
  EXPECT_FALSE(QFileInfo::exists(tue));
  EXPECT_TRUE(QFileInfo::exists(servi));
  EXPECT_EQ(DemanderArret(), 1);
  ASSERT_TRUE(FConsole->waitForFinished(30000));
  EXPECT_EQ(FConsole->exitCode(), 0) << QString::fromUtf8(FConsole->readAll()).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signaux, ModesProgrammeSignaux, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& AInfo) {
                           return std::string(AInfo.param == SIGTERM  ? "SIGTERM"
                                              : AInfo.param == SIGINT ? "SIGINT"
                                                                      : "SIGHUP");
                         });

}  // namespace
