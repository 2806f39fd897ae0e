// What the console's start does with the files it reads and the locks that guard them, seen through the real
// application object in a home of the test's own.

#include "Application/Journal/AdminJournalEvenement.h"
#include "Application/LigneDeCommande.h"
#include "Application/Parametres/OptionsWrapper.h"
#include "Application/Parametres/OptionsWrappers.h"
#include "Application/Parametres/PersistanceParametresApplicatif.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "ServeursAdministres/PersistanceInfosServeursAdministres.h"

#include "ConsoleEnregistreuse.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace essai_console {

namespace {

constexpr uid_t Personne = 65534;

// A process of another user that creates the lock file at that path, readable by it alone (or opens the one that is
// there, as that user may), and holds it until it is killed; 0 when it could not.
pid_t TenirVerrouEnAutreUtilisateur(const QString& AChemin, bool ACreer = true) {
  const QByteArray chemin = QFile::encodeName(AChemin);
  const int ouverture = ACreer ? O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW : O_RDONLY | O_NOFOLLOW;
  int tube[2];
  if (::pipe(tube) != 0) return 0;
  const pid_t enfant = ::fork();
  if (enfant == 0) {
    // Only what a forked child of a threaded process may call.
    ::close(tube[0]);
    if (::setgid(Personne) != 0 || ::setuid(Personne) != 0) ::_exit(1);
    const int fd = ::open(chemin.constData(), ouverture, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) ::_exit(2);
    const char pret = 'p';
    if (::write(tube[1], &pret, 1) != 1) ::_exit(3);
    for (;;) ::pause();
  }
  ::close(tube[1]);
  char pret = 0;
  const bool tenu = enfant > 0 && ::read(tube[0], &pret, 1) == 1;
  ::close(tube[0]);
  if (!tenu && enfant > 0) {
    ::kill(enfant, SIGKILL);
    ::waitpid(enfant, nullptr, 0);
    return 0;
  }
  return enfant;
}

class DemarrageFichiers : public ApplicationConsole {
 protected:
  void SetUp() override {
    ApplicationConsole::SetUp();
    // The shared temporary folder of the machine, as /tmp is: anyone creates there, no one removes another's file.
    FTemporaire = FMaison.path() + QStringLiteral("/tmp");
    ASSERT_TRUE(QDir().mkpath(FTemporaire));
    ASSERT_EQ(::chmod(QFile::encodeName(FTemporaire).constData(), 01777), 0);
    ::chmod(QFile::encodeName(FMaison.path()).constData(), 0755);
    FTmpdirAvant = qgetenv("TMPDIR");
    qputenv("TMPDIR", FTemporaire.toLocal8Bit());
    FRacineAvant = qgetenv("ORQ_RACINE_MACHINE");
    qputenv("ORQ_RACINE_MACHINE", (FMaison.path() + QStringLiteral("/machine")).toLocal8Bit());
  }
  void TearDown() override {
    for (const pid_t enfant : FEnfants) {
      ::kill(enfant, SIGKILL);
      ::waitpid(enfant, nullptr, 0);
    }
    FTmpdirAvant.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", FTmpdirAvant);
    FRacineAvant.isNull() ? qunsetenv("ORQ_RACINE_MACHINE") : qputenv("ORQ_RACINE_MACHINE", FRacineAvant);
    TPersistanceParametresApplicatif::DefinirDelaiVerrouMs(30000);
    TPersistanceInfosServeursAdministres::DefinirDelaiVerrouMs(30000);
    ApplicationConsole::TearDown();
  }

  // The settings files of the console's list, as a first start makes them.
  QStringList FichiersParametres() {
    QStringList fichiers;
    TConsoleEnregistreuse application(FJournal, [&] {
      const auto liste = TSingletonDictionnaireExtensions::Get<IListePersistanceParametresApplicatif>();
      for (const TypeNiveauDossierSpecial niveau : {NDS_Application, NDS_AppliVersionnee})
        if (auto* p = dynamic_cast<TPersistanceParametresApplicatif*>(liste->GetPersistance(niveau).get()))
          fichiers << p->Fichier();
    });
    application.Execute();
    // The next start of the test finds the process as a new one would.
    TServicesApplication::Finaliser();
    DefinirBouclePrincipaleActive(false);
    return fichiers;
  }

  QString FTemporaire;
  QByteArray FTmpdirAvant;
  QByteArray FRacineAvant;
  QList<pid_t> FEnfants;
};

}  // namespace

// What another user does with the lock files that the console keeps beside its files.
enum class TypeAttaqueVerrous {
  // Opens them as they are, where their modes let that user, and holds them.
  OuvertsCommeIlsSont,
  // Puts in their place lock files of that user's own, open to everyone, and holds them.
  PlantesParLAutre,
};

class VerrousAutreUtilisateur : public DemarrageFichiers, public ::testing::WithParamInterface<TypeAttaqueVerrous> {};

// Another user of the machine who holds the console's locks: the new ones beside the files, as the parameter says,
// and under the names they had in the shared temporary folder, created readable by that user alone. The console
// starts at once all the same, loads its servers, shows its window and writes its settings.
TEST_P(VerrousAutreUtilisateur, NArretentPasLaConsole) {
  if (::geteuid() != 0) GTEST_SKIP() << "il faut être administrateur pour agir en autre utilisateur";
  const QStringList fichiers = FichiersParametres();
  QStringList nouveaux;
  QDirIterator parcours(FMaison.path(), {QStringLiteral(".Orq-*.verrou")}, QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
  while (parcours.hasNext()) nouveaux << parcours.next();
  // The settings files and the list of servers, for the user and for the machine.
  ASSERT_GE(nouveaux.size(), 3) << nouveaux.join(u' ').toStdString();
  for (const QString& chemin : nouveaux) {
    // Only the lock file's own modes keep the other user out: every folder on its way can be gone through.
    for (QString dossier = QFileInfo(chemin).absolutePath(); dossier.startsWith(FMaison.path());
         dossier = QFileInfo(dossier).absolutePath()) {
      struct stat etat {};
      ASSERT_EQ(::stat(QFile::encodeName(dossier).constData(), &etat), 0);
      ASSERT_EQ(::chmod(QFile::encodeName(dossier).constData(), (etat.st_mode & 07777) | S_IXGRP | S_IXOTH), 0);
      if (dossier == FMaison.path()) break;
    }
    if (GetParam() == TypeAttaqueVerrous::PlantesParLAutre) {
      QFile::remove(chemin);
      const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDWR | O_CREAT | O_EXCL, 0666);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::fchown(fd, Personne, Personne), 0);
      ASSERT_EQ(::fchmod(fd, 0666), 0);
      ::close(fd);
    }
    // Made by the console, the lock file may refuse the other user: nothing then to hold.
    const pid_t enfant = TenirVerrouEnAutreUtilisateur(chemin, false);
    if (GetParam() == TypeAttaqueVerrous::PlantesParLAutre) {
      ASSERT_NE(enfant, 0) << chemin.toStdString();
    }
    if (enfant != 0) FEnfants << enfant;
  }
  ASSERT_EQ(fichiers.size(), 2);
  QStringList anciens;
  for (const QString& fichier : fichiers)
    anciens << QStringLiteral("Orq-") + TPersistanceParametresApplicatif::NomVerrou(fichier).mid(7);
  QString liste = NomVerrouInfosServeursAdministres(InformationConsoleEssai(),
                                                     InformationConsoleEssai()->GetCodeGenreApplication())
                      .mid(7);
  for (QChar& c : liste)
    if (!c.isLetterOrNumber() && c != u'-' && c != u'_') c = u'_';
  anciens << QStringLiteral("Orq-") + liste;
  for (const QString& nom : anciens) {
    const QString chemin = FTemporaire + u'/' + nom + QStringLiteral(".verrou");
    QFile::remove(chemin);
    const pid_t enfant = TenirVerrouEnAutreUtilisateur(chemin);
    ASSERT_NE(enfant, 0) << nom.toStdString();
    FEnfants << enfant;
  }
  // A lock still waited for would end the start with its message rather than make the test wait.
  TPersistanceParametresApplicatif::DefinirDelaiVerrouMs(1000);
  TPersistanceInfosServeursAdministres::DefinirDelaiVerrouMs(1000);
  FJournal.clear();
  bool ecrit = false;
  bool fenetre = false;
  {
    TConsoleEnregistreuse application(FJournal, [&] {
      const auto persistances = TSingletonDictionnaireExtensions::Get<IListePersistanceParametresApplicatif>();
      ecrit = persistances->GetPersistance(NDS_Application)->EcrireFichier();
      fenetre = application.FormePrincipale() && application.FormePrincipale()->isVisible();
    });
    application.JusquA = [] { return true; };
    application.Execute();
    EXPECT_EQ(application.CodeSortie(), 0);
  }
  EXPECT_TRUE(ecrit) << FJournal.join(u'\n').toStdString();
  EXPECT_TRUE(fenetre);
  for (const QString& ligne : FJournal)
    EXPECT_FALSE(ligne.contains(QStringLiteral("utilisé par un autre programme"))) << ligne.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cas, VerrousAutreUtilisateur,
                         ::testing::Values(TypeAttaqueVerrous::OuvertsCommeIlsSont,
                                           TypeAttaqueVerrous::PlantesParLAutre),
                         [](const ::testing::TestParamInfo<TypeAttaqueVerrous>& AInfo) {
                           return std::string(AInfo.param == TypeAttaqueVerrous::OuvertsCommeIlsSont
                                                  ? "OuvertsCommeIlsSont"
                                                  : "PlantesParLAutre");
                         });

// ---- Bad files read at the start --------------------------------------------------------------------------------

enum class TypeFichierDemarrage { Options, Module, Config, ListeServeurs };
enum class TypeDefaut { Tronque, NImporteQuoi, Vide, Enorme, Dossier, BaliseInconnue };

struct CasFichierDemarrage {
  const char* Nom;
  TypeFichierDemarrage Fichier;
  TypeDefaut Defaut;
};

void PrintTo(const CasFichierDemarrage& c, std::ostream* os) { *os << c.Nom; }

// What the bad file holds (a folder stands in place for the folder case).
QByteArray ContenuDefaut(TypeDefaut ADefaut) {
  switch (ADefaut) {
    case TypeDefaut::Tronque: return "<?xml version=\"1.0\"?>\n<ROOT VERSION=\"1\">\n<Options><Boolean nom=\"debug\" va";
    case TypeDefaut::NImporteQuoi: {
      // Its size counted by the compiler: the zero byte inside would stop a count of characters.
      static constexpr char octets[] = "\x7F\x45\x4C\x46\x00\xFF\xFE garbage \x01";
      return QByteArray(octets, sizeof(octets) - 1);
    }
    case TypeDefaut::Vide: return {};
    case TypeDefaut::Enorme: return QByteArray(50 * 1024 * 1024, 'a');
    case TypeDefaut::Dossier: return {};
    // Well-formed, with an element of a kind that the options reader does not know.
    case TypeDefaut::BaliseInconnue:
      return "<?xml version=\"1.0\"?>\n<Options>\n<Boolean nom=\"debug\" val=\"-1\"/>\n<Entier nom=\"debug\" "
             "val=\"1\"/>\n</Options>\n";
  }
  return {};
}

// A home whose option override files lie in a folder of the test's own, read without the question.
class DemarrageOptions : public DemarrageFichiers {
 protected:
  void SetUp() override {
    DemarrageFichiers::SetUp();
    ASSERT_TRUE(QDir().mkpath(FMaison.path() + QStringLiteral("/options")));
    ::chmod(QFile::encodeName(FMaison.path() + QStringLiteral("/options")).constData(), 0755);
    TOptionsWrapper::DefinirDossierFichiers(FMaison.path() + QStringLiteral("/options"));
    // The question asked when the program has no argument: yes, read it.
    FQuestionAvant = TOptionsWrapper::DefinirQuestionLecture([](const QString&) { return true; });
  }
  void TearDown() override {
    TOptionsWrapper::DefinirDossierFichiers(QString());
    TOptionsWrapper::DefinirQuestionLecture(std::move(FQuestionAvant));
    PublicationOptionsLibrairies().Reinitialiser();
    PublicationOptionsAdminServeur().Reinitialiser();
    DemarrageFichiers::TearDown();
  }
  TOptionsWrapper::TQuestionLecture FQuestionAvant;
};

class FichiersDemarrage : public DemarrageOptions, public ::testing::WithParamInterface<CasFichierDemarrage> {
 protected:
  // The path of the file the case spoils, as the console finds it.
  QString Chemin(TypeFichierDemarrage AFichier) {
    if (AFichier == TypeFichierDemarrage::Options)
      return FMaison.path() + QStringLiteral("/options/Options Librairies.xml");
    const QStringList parametres = FichiersParametres();
    if (AFichier == TypeFichierDemarrage::Module) return parametres.value(0);
    if (AFichier == TypeFichierDemarrage::Config) return parametres.value(1);
    return FListe;
  }
  QString FListe;
};

// The console's own option file, as a tester leaves it on a machine: the console starts with its options on, the
// server bar shown although there is no server, and says nothing of the file, which stays.
TEST_F(DemarrageOptions, LeFichierDOptionsDeLaConsoleSAppliqueDesLeDemarrage) {
  const QString chemin = FMaison.path() + QStringLiteral("/options/Options Admin Serveur.xml");
  const QByteArray contenu =
      "<?xml version=\"1.0\"?>\n<Options>\n<Boolean nom=\"debug\" val=\"-1\"/>\n<Boolean "
      "nom=\"ForcerVisibiliteBarre\" val=\"-1\"/>\n</Options>\n";
  {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(contenu), contenu.size());
  }
  ::chmod(QFile::encodeName(chemin).constData(), 0644);
  EnregistrerClassesOptionsProgramme();
  bool debug = false;
  bool barre = false;
  {
    TConsoleEnregistreuse* console = nullptr;
    TConsoleEnregistreuse application(FJournal, [&] {
      debug = OptionsAdminServeur()->debug;
      barre = console->FormePrincipale() && !console->FormePrincipale()->PanelListeServeurs()->isHidden();
    });
    console = &application;
    // Until the window is on the screen, where the bar is laid out.
    application.JusquA = [&] { return console->FormePrincipale() && console->FormePrincipale()->isVisible(); };
    application.Execute();
    EXPECT_EQ(application.CodeSortie(), 0);
  }
  EXPECT_TRUE(debug);
  EXPECT_TRUE(barre);
  EXPECT_TRUE(FJournal.filter(QStringLiteral("Options Admin Serveur")).isEmpty()) << FJournal.join(u'\n').toStdString();
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll() == contenu);
}

// Once started, the console holds secrets: it makes no core image and lets no process of the same user read its
// memory, unless the console's debug option (in its option file) asks for them.
TEST_F(DemarrageOptions, LaConsoleNeLaissePasLireSaMemoireSaufEnDebogage) {
  const auto remettre = qScopeGuard([] { ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0); });
  const QString chemin = FMaison.path() + QStringLiteral("/options/Options Admin Serveur.xml");
  for (const bool debogage : {false, true}) {
    SCOPED_TRACE(debogage);
    ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
    if (debogage) {
      QFile f(chemin);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("<?xml version=\"1.0\"?>\n<Options>\n<Boolean nom=\"debug\" val=\"-1\"/>\n</Options>\n");
      f.close();
      ::chmod(QFile::encodeName(chemin).constData(), 0644);
    }
    EnregistrerClassesOptionsProgramme();
    int lisible = -1;
    {
      TConsoleEnregistreuse* console = nullptr;
      TConsoleEnregistreuse application(FJournal, [&] { lisible = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0); });
      console = &application;
      application.JusquA = [&] { return console->FormePrincipale() && console->FormePrincipale()->isVisible(); };
      application.Execute();
      EXPECT_EQ(application.CodeSortie(), 0);
    }
    EXPECT_EQ(lisible, debogage ? 1 : 0);
    TServicesApplication::Finaliser();
    DefinirBouclePrincipaleActive(false);
    PublicationOptionsAdminServeur().Reinitialiser();
  }
}

// Started with no argument at all, the console asks before it reads an option file, in a box whose every text is
// French; answered "Non" with the mouse, the file is left where it is and not read.
TEST_F(DemarrageOptions, SansArgumentLaConsoleDemandeEnFrancaisAvantDeLireUnFichierDOptions) {
  TOptionsWrapper::DefinirQuestionLecture(nullptr);
  TLigneDeCommande::DefinirArguments({QCoreApplication::applicationFilePath()});
  const auto arguments = qScopeGuard([] { TLigneDeCommande::OublierArguments(); });
  const QString chemin = FMaison.path() + QStringLiteral("/options/Options Admin Serveur.xml");
  const QByteArray contenu = "<?xml version=\"1.0\"?>\n<Options>\n<Boolean nom=\"debug\" val=\"-1\"/>\n</Options>\n";
  {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(contenu), contenu.size());
  }
  ::chmod(QFile::encodeName(chemin).constData(), 0644);
  EnregistrerClassesOptionsProgramme();
  QString question;
  QStringList boutons;
  QTimer veille;
  QObject::connect(&veille, &QTimer::timeout, [&] {
    for (QWidget* fenetre : QApplication::topLevelWidgets()) {
      auto* boite = qobject_cast<QMessageBox*>(fenetre);
      if (!boite || !boite->isVisible()) continue;
      veille.stop();
      question = boite->text();
      for (QAbstractButton* bouton : boite->buttons()) boutons << bouton->text();
      QTest::mouseClick(boite->button(QMessageBox::No), Qt::LeftButton);
      return;
    }
  });
  veille.start(10);
  bool debug = true;
  {
    TConsoleEnregistreuse* console = nullptr;
    TConsoleEnregistreuse application(FJournal, [&] { debug = OptionsAdminServeur()->debug; });
    console = &application;
    application.JusquA = [&] { return console->FormePrincipale() && console->FormePrincipale()->isVisible(); };
    application.Execute();
    EXPECT_EQ(application.CodeSortie(), 0);
  }
  EXPECT_TRUE(question.startsWith(QString::fromUtf8("Voulez-vous lire le fichier xml (TOptionsWrapperAdminServeur) "
                                                    "d'options alors que le logiciel a été compilé en mode release\n")))
      << question.toStdString();
  boutons.sort();
  EXPECT_EQ(boutons, (QStringList{QStringLiteral("&Non"), QStringLiteral("&Oui")}));
  EXPECT_FALSE(debug);
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll() == contenu);
}

// Each file the console reads at its start, spoilt each way: the console runs all the same, shows its window, and
// says once, in French, which file could not be read and what became of it; the file is kept as it was (in its
// place, or set aside under a name that the message gives, with its bytes).
TEST_P(FichiersDemarrage, LaConsoleDemarreLeDitEtNePerdRien) {
  const CasFichierDemarrage& c = GetParam();
  // The list of servers' path, from the console's own folders.
  {
    TConsoleEnregistreuse application(FJournal, [&] {
      TPersistanceInfosServeursAdministres liste(InformationConsoleEssai(),
                                                 TSingletonDictionnaireExtensions::Get<IDossierSpecial>(),
                                                 InformationConsoleEssai()->GetCodeGenreApplication());
      FListe = liste.NomFichier();
    });
    application.Execute();
    TServicesApplication::Finaliser();
    DefinirBouclePrincipaleActive(false);
  }
  const QString chemin = Chemin(c.Fichier);
  ASSERT_FALSE(chemin.isEmpty());
  QFile::remove(chemin);
  QDir().mkpath(QFileInfo(chemin).absolutePath());
  const QByteArray contenu = ContenuDefaut(c.Defaut);
  if (c.Defaut == TypeDefaut::Dossier) {
    ASSERT_TRUE(QDir().mkpath(chemin));
  } else {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(contenu), contenu.size());
  }
  if (c.Fichier == TypeFichierDemarrage::Options) {
    ::chmod(QFile::encodeName(chemin).constData(), c.Defaut == TypeDefaut::Dossier ? 0755 : 0644);
    EnregistrerClassesOptionsProgramme();
  }
  FJournal.clear();
  bool bouclee = false;
  QString etiquette;
  {
    TConsoleEnregistreuse* console = nullptr;
    TConsoleEnregistreuse application(FJournal, [&] {
      bouclee = console->FormePrincipale() != nullptr;
      if (auto* label = console->FormePrincipale()->findChild<QLabel*>(QStringLiteral("LabelAucunServeur")))
        etiquette = label->text();
    });
    console = &application;
    // Until the message has come, over the window, and the list's label says its piece.
    application.JusquA = [&] {
      auto* label = console->FormePrincipale()->findChild<QLabel*>(QStringLiteral("LabelAucunServeur"));
      return FJournal.filter(chemin).size() > 0 &&
             (c.Fichier != TypeFichierDemarrage::ListeServeurs || (label && !label->text().isEmpty()));
    };
    application.Execute();
    EXPECT_EQ(application.CodeSortie(), 0);
  }
  EXPECT_TRUE(bouclee) << FJournal.join(u'\n').toStdString();
  QStringList messages;
  for (const QString& ligne : FJournal)
    if (ligne.startsWith(QStringLiteral("Information ")) && ligne.contains(chemin)) messages << ligne.mid(12);
  ASSERT_EQ(messages.size(), 1) << FJournal.join(u'\n').toStdString();
  const QString message = messages.first();
  QString garde = chemin;  // where the bytes are now
  if (c.Fichier == TypeFichierDemarrage::Options) {
    EXPECT_TRUE(message.startsWith(QString::fromUtf8("Le fichier d'options « ") + chemin +
                                   QString::fromUtf8(" » ne peut pas être lu")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8("le fichier est laissé tel quel"))) << message.toStdString();
    if (c.Defaut == TypeDefaut::BaliseInconnue) {
      EXPECT_TRUE(message.contains(QString::fromUtf8(" ne peut pas être lu, ligne 4 : Tag de type inconnu : Entier.")))
          << message.toStdString();
    }
    // Nothing of a refused file is taken, not even what comes before the fault.
    EXPECT_FALSE(OptionsLibrairies()->debug);
  } else if (c.Defaut == TypeDefaut::Dossier) {
    EXPECT_EQ(message, QString::fromUtf8("Le fichier de paramètres « ") + chemin +
                           QString::fromUtf8(" » ne peut pas être ouvert (Est un dossier) : les réglages par défaut "
                                             "sont utilisés pendant cette session, et ce fichier est laissé tel quel. "
                                             "Rendez-le lisible, puis relancez la console."));
  } else {
    garde = TPersistanceParametresApplicatif::NomFichierCorrompu(chemin);
    EXPECT_EQ(message, QString::fromUtf8("Le fichier de paramètres « ") + chemin +
                           QString::fromUtf8(" » était illisible : il a été mis de côté sous « ") + garde +
                           QString::fromUtf8(" » (la raison est dans « ") + garde +
                           QString::fromUtf8(".txt ») et les réglages par défaut sont utilisés à sa place."));
  }
  // No English text of the toolkit or of the XML engine.
  for (const char* anglais : {"Filename", "directory", "expected", "Document is empty", "error"})
    EXPECT_FALSE(message.contains(QString::fromLatin1(anglais))) << message.toStdString();
  if (c.Defaut == TypeDefaut::Dossier) {
    EXPECT_TRUE(QFileInfo(garde).isDir());
  } else {
    QFile f(garde);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << garde.toStdString();
    EXPECT_TRUE(f.readAll() == contenu);
  }
  // An unreadable list of servers is not an empty one.
  if (c.Fichier == TypeFichierDemarrage::ListeServeurs && c.Defaut != TypeDefaut::Dossier) {
    EXPECT_TRUE(etiquette.startsWith(QString::fromUtf8("La liste des serveurs de ce poste n'a pas pu être lue : elle a "
                                                       "été mise de côté sous « ") + garde + QString::fromUtf8(" »")))
        << etiquette.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, FichiersDemarrage,
    ::testing::Values(
        CasFichierDemarrage{"OptionsTronque", TypeFichierDemarrage::Options, TypeDefaut::Tronque},
        CasFichierDemarrage{"OptionsNImporteQuoi", TypeFichierDemarrage::Options, TypeDefaut::NImporteQuoi},
        CasFichierDemarrage{"OptionsVide", TypeFichierDemarrage::Options, TypeDefaut::Vide},
        CasFichierDemarrage{"OptionsEnorme", TypeFichierDemarrage::Options, TypeDefaut::Enorme},
        CasFichierDemarrage{"OptionsDossier", TypeFichierDemarrage::Options, TypeDefaut::Dossier},
        CasFichierDemarrage{"OptionsBaliseInconnue", TypeFichierDemarrage::Options, TypeDefaut::BaliseInconnue},
        CasFichierDemarrage{"ModuleTronque", TypeFichierDemarrage::Module, TypeDefaut::Tronque},
        CasFichierDemarrage{"ModuleNImporteQuoi", TypeFichierDemarrage::Module, TypeDefaut::NImporteQuoi},
        CasFichierDemarrage{"ModuleVide", TypeFichierDemarrage::Module, TypeDefaut::Vide},
        CasFichierDemarrage{"ModuleEnorme", TypeFichierDemarrage::Module, TypeDefaut::Enorme},
        CasFichierDemarrage{"ModuleDossier", TypeFichierDemarrage::Module, TypeDefaut::Dossier},
        CasFichierDemarrage{"ConfigTronque", TypeFichierDemarrage::Config, TypeDefaut::Tronque},
        CasFichierDemarrage{"ConfigDossier", TypeFichierDemarrage::Config, TypeDefaut::Dossier},
        CasFichierDemarrage{"ListeServeursTronque", TypeFichierDemarrage::ListeServeurs, TypeDefaut::Tronque},
        CasFichierDemarrage{"ListeServeursNImporteQuoi", TypeFichierDemarrage::ListeServeurs,
                            TypeDefaut::NImporteQuoi},
        CasFichierDemarrage{"ListeServeursVide", TypeFichierDemarrage::ListeServeurs, TypeDefaut::Vide},
        CasFichierDemarrage{"ListeServeursDossier", TypeFichierDemarrage::ListeServeurs, TypeDefaut::Dossier}),
    [](const ::testing::TestParamInfo<CasFichierDemarrage>& AInfo) { return std::string(AInfo.param.Nom); });

// ---- A device or a pipe in place of a file read at the start ----------------------------------------------------

enum class TypeFichierSpecial { Options, Module, Config, ListeServeurs, Journal, RucheUtilisateur, RucheMachine };

struct CasFichierSpecial {
  const char* Nom;
  TypeFichierSpecial Fichier;
  bool Tube;  // a FIFO; else a symbolic link to /dev/zero
  const char* Debut;  // how the message about it starts, before the file's name
};

void PrintTo(const CasFichierSpecial& c, std::ostream* os) { *os << c.Nom; }

// The memory the process holds now, in MB.
int64_t MemoireResidenteMo() {
  QFile statut(QStringLiteral("/proc/self/status"));
  if (!statut.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& ligne : statut.readAll().split('\n'))
    if (ligne.startsWith("VmRSS:")) return ligne.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
  return -1;
}

class FichiersSpeciauxDemarrage : public DemarrageOptions, public ::testing::WithParamInterface<CasFichierSpecial> {
 protected:
  // The path of the file, as the console finds it.
  QString Chemin(TypeFichierSpecial AFichier) {
    if (AFichier == TypeFichierSpecial::Options)
      return FMaison.path() + QStringLiteral("/options/Options Librairies.xml");
    QString chemin;
    TConsoleEnregistreuse application(FJournal, [&] {
      switch (AFichier) {
        case TypeFichierSpecial::Journal:
          chemin = TSingletonDictionnaireExtensions::Get<IAdminJournalEvenement>()->GetNomFichier();
          break;
        case TypeFichierSpecial::RucheUtilisateur:
          chemin = TMagasinRegistre::FichierRuche(TypeRucheRegistre::Utilisateur);
          break;
        case TypeFichierSpecial::RucheMachine: chemin = TMagasinRegistre::FichierRuche(TypeRucheRegistre::Machine); break;
        case TypeFichierSpecial::ListeServeurs:
          chemin = TPersistanceInfosServeursAdministres(InformationConsoleEssai(),
                                                        TSingletonDictionnaireExtensions::Get<IDossierSpecial>(),
                                                        InformationConsoleEssai()->GetCodeGenreApplication())
                       .NomFichier();
          break;
        default: {
          const auto liste = TSingletonDictionnaireExtensions::Get<IListePersistanceParametresApplicatif>();
          const TypeNiveauDossierSpecial niveau =
              AFichier == TypeFichierSpecial::Module ? NDS_Application : NDS_AppliVersionnee;
          if (auto* p = dynamic_cast<TPersistanceParametresApplicatif*>(liste->GetPersistance(niveau).get()))
            chemin = p->Fichier();
        }
      }
    });
    application.Execute();
    TServicesApplication::Finaliser();
    DefinirBouclePrincipaleActive(false);
    return chemin;
  }
};

// What stands in place of the file never ends (a link to /dev/zero) or never begins (a FIFO nobody writes): the
// console does not read it to no end nor wait on it. It starts, shows its window, says once in French which file
// could not be read and why, keeps its memory, and leaves the file as it was.
TEST_P(FichiersSpeciauxDemarrage, LaConsoleDemarreLeDitEtLaisseLeFichier) {
  const CasFichierSpecial& c = GetParam();
  const QString chemin = Chemin(c.Fichier);
  ASSERT_FALSE(chemin.isEmpty());
  QFile::remove(chemin);
  QDir().mkpath(QFileInfo(chemin).absolutePath());
  if (c.Tube)
    ASSERT_EQ(::mkfifo(QFile::encodeName(chemin).constData(), 0644), 0);
  else
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), chemin));
  if (c.Fichier == TypeFichierSpecial::Options) EnregistrerClassesOptionsProgramme();
  FJournal.clear();
  // What the start adds is measured, not what the process held before it: under AddressSanitizer, its shadow
  // memory and the quarantine of freed blocks already hold more than the whole bound.
  const int64_t memoireAvant = MemoireResidenteMo();
  bool fenetre = false;
  {
    TConsoleEnregistreuse* console = nullptr;
    TConsoleEnregistreuse application(FJournal, [&] { fenetre = console->FormePrincipale() != nullptr; });
    console = &application;
    application.JusquA = [&] { return FJournal.filter(chemin).size() > 0; };
    application.Execute();
    EXPECT_EQ(application.CodeSortie(), 0);
  }
  EXPECT_TRUE(fenetre) << FJournal.join(u'\n').toStdString();
  EXPECT_LT(MemoireResidenteMo() - memoireAvant, 200) << "avant : " << memoireAvant << " Mo";
  QStringList messages;
  for (const QString& ligne : FJournal)
    if (ligne.startsWith(QStringLiteral("Information ")) && ligne.contains(chemin)) messages << ligne.mid(12);
  ASSERT_EQ(messages.size(), 1) << FJournal.join(u'\n').toStdString();
  const QString cause = c.Fichier == TypeFichierSpecial::Options && !c.Tube
                            ? QString::fromUtf8("c'est un lien symbolique, qui peut mener à un fichier qu'un autre "
                                                "utilisateur modifie : il n'est donc pas lu")
                            : QString::fromUtf8("ce n'est pas un fichier ordinaire mais un périphérique ou un tube");
  EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8(c.Debut) + chemin + QString::fromUtf8(" » ne peut pas être ")))
      << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains(cause)) << messages[0].toStdString();
  // The file stays as it was.
  EXPECT_EQ(QFileInfo(chemin).isSymLink(), !c.Tube);
  if (c.Tube) {
    struct stat etat {};
    ASSERT_EQ(::lstat(QFile::encodeName(chemin).constData(), &etat), 0);
    EXPECT_TRUE(S_ISFIFO(etat.st_mode));
  }
}

#define ORQ_CAS_SPECIAL(nom, fichier, debut)                                              \
  CasFichierSpecial{nom "Zero", TypeFichierSpecial::fichier, false, debut},                \
      CasFichierSpecial { nom "Tube", TypeFichierSpecial::fichier, true, debut }

INSTANTIATE_TEST_SUITE_P(
    Cas, FichiersSpeciauxDemarrage,
    ::testing::Values(ORQ_CAS_SPECIAL("Options", Options, "Le fichier d'options « "),
                      ORQ_CAS_SPECIAL("Module", Module, "Le fichier de paramètres « "),
                      ORQ_CAS_SPECIAL("Config", Config, "Le fichier de paramètres « "),
                      ORQ_CAS_SPECIAL("ListeServeurs", ListeServeurs, "Le fichier de paramètres « "),
                      ORQ_CAS_SPECIAL("Journal", Journal, "Le journal des opérations « "),
                      ORQ_CAS_SPECIAL("RucheUtilisateur", RucheUtilisateur, "Le fichier du registre « "),
                      ORQ_CAS_SPECIAL("RucheMachine", RucheMachine, "Le fichier du registre « ")),
    [](const ::testing::TestParamInfo<CasFichierSpecial>& AInfo) { return std::string(AInfo.param.Nom); });

}  // namespace essai_console

namespace essai_console {

// A first start under a umask that takes nothing away: the machine's tree is readable by every user and writable
// by its maker alone (0755 and 0644, the machine's hive among them); only the folders and files that the console
// shares with the service account's group are that group's to write, and nothing is everyone's.
TEST_F(DemarrageFichiers, SousUnUmaskNulLArbreDeLaMachineNEstPasOuvertATous) {
  const mode_t avant = ::umask(0);
  FichiersParametres();
  ::umask(avant);
  const QString racine = FMaison.path() + QStringLiteral("/machine");
  QStringList vus;
  QDirIterator parcours(racine, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
  while (parcours.hasNext()) {
    const QString chemin = parcours.next();
    struct stat etat {};
    ASSERT_EQ(::lstat(QFile::encodeName(chemin).constData(), &etat), 0);
    const mode_t mode = etat.st_mode & 07777;
    vus << QString::number(mode, 8) + u' ' + chemin.mid(racine.size());
    const bool dossier = S_ISDIR(etat.st_mode);
    // The group's share: set-group-ID folders and the group-writable files in them.
    const bool partageGroupe = dossier ? (mode & S_ISGID) != 0 : (mode & S_IWGRP) != 0;
    if (partageGroupe) {
      EXPECT_EQ(mode & S_IWOTH, 0u) << chemin.toStdString();
    } else if (dossier) {
      EXPECT_EQ(mode, 0755u) << chemin.toStdString();
    } else {
      EXPECT_EQ(mode & 0133, 0u) << chemin.toStdString();
    }
  }
  EXPECT_TRUE(vus.contains(QStringLiteral("755 /registre"))) << vus.join(u'\n').toStdString();
  EXPECT_TRUE(vus.contains(QStringLiteral("644 /registre/machine.json"))) << vus.join(u'\n').toStdString();
  EXPECT_TRUE(vus.contains(QStringLiteral("755 /Talmeo/ORQ"))) << vus.join(u'\n').toStdString();
}

}  // namespace essai_console
