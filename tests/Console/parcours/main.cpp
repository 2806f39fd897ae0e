// parcours-console CONSOLE SERVEUR SCENARIO TEXTE [--serveur-interrompu|--reconnexion-chargee|--local]: the
// console's own start-up, in this
// process, against the Orq test server (SERVEUR, run with SCENARIO on a free TCP port of 127.0.0.1, its served calls
// journaled), walked as a user walks it once the main window shows TEXTE (the session is open): every menu item, every
// page with its commands, every command of the banner, every window those open (offscreen, on a 1024 × 650 screen,
// each whole on it). CONSOLE is the built console, beside which its resource module, fonts and
// distribution file lie. With --serveur-interrompu, once the session is open, the server is killed, every page walked,
// the server started again on its port and every page walked again. With --reconnexion-chargee, the server killed
// and started again while every core of the machine is busy: the main window answers within 500 ms all along its
// new connection and login (the measure of a console that stays usable while it reconnects). Prints the steps and their count by kind; the code is 0
// when no step failed. ORQ_CAPTURES_FUMEE names a folder for the pictures of the windows and pages. The machine's
// store and folders are the walk's own (a temporary folder), its store opening the developers' menu; the desktop's
// file opener is the walk's, which writes down what it is asked to open. The server's mail settings send to a
// loopback SMTP peer the walk starts (tests/fixtures/smtp/serveur-smtp-essai.py, python3-aiosmtpd; the fixtures
// folder is ORQ_FIXTURES, else the scenario's), its sending test for real; the PDF files the walk prints are
// written in its temporary folder.

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>

#include "AdminServeurOrq/ApplicationAdminServeurOrq.h"
#include "AdminServeurOrq/FabriqueApplication.h"
#include "Application/ChargementRessources.h"
#include "Application/ExceptionApplication.h"
#include "Application/Fichiers/QzPath.h"
#include "Application/LigneDeCommande.h"
#include "Application/Parametres/OptionsWrapper.h"
#include "Application/Parametres/OptionsWrappers.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "CommunProduits/Affichage/Themes/VornFontCodes.h"
#include "Console/ApplicationQtExceptions.h"
#include "Console/FormePrincipaleAdminServeur.h"
#include "Console/Menus/MenuTalmeo.h"
#include "Courrier/ServeurSmtpEssai.h"
#include "Dessin/AliasPolices.h"
#include "Dessin/EchelleEcran.h"
#include "Objets/ClasseFinalisable.h"
#include "ParcoursConsole.h"
#include "Reseau/Http/TelechargementModuleRessources.h"

namespace {

// Waits until AFini answers true or AMs have passed, the event loop running; answers AFini's last answer.
bool AttendreParEvenements(const std::function<bool()>& AFini, int AMs) {
  QElapsedTimer chrono;
  chrono.start();
  while (!AFini() && chrono.elapsed() < AMs) {
    QEventLoop boucle;
    QTimer::singleShot(20, &boucle, &QEventLoop::quit);
    boucle.exec();
  }
  return AFini();
}

// The longest the main window may go without answering while it reconnects, all cores busy.
constexpr qint64 AttenteMaxReconnexionChargeeMs = 500;

struct TypeParametresParcours {
  QString JournalAppels;
  QString DossierPDF;
  // The loopback SMTP peer, when it runs (else why not).
  TServeurSmtpEssai* ServeurSmtp = nullptr;
  QString ErreurSmtp;
  QString DossiersOuverts;
  QString TexteAttendu;
  QString Captures;
  bool ServeurInterrompu = false;
  bool ReconnexionChargee = false;
  // In local mode: starts the server of this machine once the console runs.
  std::function<void()> DemarrerServeurLocal;
  std::function<void()> ArreterServeur;
  std::function<void()> RedemarrerServeur;
  int Echecs = -1;
};

// The console's application object, walked once its main window is shown, then asked to stop.
class TConsoleParcourue : public TApplicationAdminServeurOrq {
  ORQ_CLASSE(TConsoleParcourue, TApplicationAdminServeurOrq)

 public:
  TConsoleParcourue(TypeParametresParcours& AParametres)
      : TApplicationAdminServeurOrq(CreerInformationApplicationConsole(), nullptr, PortsInterditsConsole()),
        FParametres(AParametres) {}

 protected:
  void AvantBouclePrincipale() override {
    TApplicationAdminServeurOrq::AvantBouclePrincipale();
    FParcours = std::make_unique<parcours::TParcoursConsole>(FormePrincipale(), FParametres.JournalAppels,
                                                             FParametres.Captures, FParametres.DossiersOuverts);
    FParcours->DefinirDossierPDF(FParametres.DossierPDF);
    if (TServeurSmtpEssai* smtp = FParametres.ServeurSmtp)
      FParcours->DefinirServeurSmtp([smtp] { return smtp->Journal(); });
    else
      FParcours->DefinirServeurSmtp({}, FParametres.ErreurSmtp);
    // Every exception that reaches the application is a fault of the step under way, then goes on as it would.
    FGestionnairePrecedent =
        DefinirGestionnaireExceptionApplication([this](QObject* ASender, const Exception& AErreur) {
          if (FParcours)
            FParcours->ExceptionApplication(QString::fromLatin1(AErreur.ClassName()) + QStringLiteral(" : ") +
                                            AErreur.Message());
          if (FGestionnairePrecedent) FGestionnairePrecedent(ASender, AErreur);
        });
    QTimer::singleShot(0, FormePrincipale(), [this] { Parcourir(); });
  }
  void ApresBouclePrincipale() override {
    if (FParcours) {
      FParcours->Terminer();
      FParametres.Echecs = FParcours->NombreEchecs();
      FParcours.reset();
      DefinirGestionnaireExceptionApplication(FGestionnairePrecedent);
    }
    TApplicationAdminServeurOrq::ApresBouclePrincipale();
  }

 private:
  void Parcourir() {
    if (FParametres.DemarrerServeurLocal) FParcours->DemarrerServeurLocal(FParametres.DemarrerServeurLocal);
    const bool ouverte = FParcours->Ouvrir(FParametres.TexteAttendu, 60000);
    if (ouverte && FParametres.ReconnexionChargee) {
      FParcours->ReconnecterSousCharge(FParametres.ArreterServeur, FParametres.RedemarrerServeur,
                                       FParametres.TexteAttendu, AttenteMaxReconnexionChargeeMs);
    } else if (ouverte && FParametres.ServeurInterrompu) {
      FParcours->InterrompreServeur(FParametres.ArreterServeur, FParametres.RedemarrerServeur,
                                    FParametres.TexteAttendu);
    } else if (ouverte) {
      FParcours->ParcourirMenus();
      FParcours->ParcourirPages({}, true);
      FParcours->ParcourirBandeau();
      // The banner's first command stopped the putting in service: the items greyed while it was in service.
      FParcours->ParcourirMenus(QStringLiteral(" (après le bandeau)"));
      FParcours->ParcourirBarreOutils();
    }
    Terminate();
  }

  TypeParametresParcours& FParametres;
  std::unique_ptr<parcours::TParcoursConsole> FParcours;
  TGestionnaireExceptionApplication FGestionnairePrecedent;
};

}  // namespace

int main(int argc, char** argv) {
  const bool chargee = argc == 6 && std::strcmp(argv[5], "--reconnexion-chargee") == 0;
  const bool interrompu = (argc == 6 && std::strcmp(argv[5], "--serveur-interrompu") == 0) || chargee;
  const bool local = argc == 6 && std::strcmp(argv[5], "--local") == 0;
  if (argc != 5 && !interrompu && !local) {
    std::fprintf(stderr,
                 "usage : parcours-console CONSOLE SERVEUR SCENARIO TEXTE "
                 "[--serveur-interrompu|--reconnexion-chargee|--local]\n");
    return 2;
  }
  std::signal(SIGPIPE, SIG_IGN);
  // A home, settings, runtime and temporary folder of the walk's own: another console of this machine does not count
  // as a running copy, the user's settings are left alone, and what the walk's programs leave in their temporary
  // folder (the test server it kills, its journal's folder) goes with the walk's.
  QTemporaryDir maison(QDir::tempPath() + QStringLiteral("/parcours-console-XXXXXX"));
  if (!maison.isValid()) return 2;
  for (const auto& [variable, dossier] :
       {std::pair{"HOME", ""}, std::pair{"XDG_CONFIG_HOME", "/config"}, std::pair{"XDG_DATA_HOME", "/data"},
        std::pair{"XDG_CACHE_HOME", "/cache"}, std::pair{"XDG_RUNTIME_DIR", "/execution"},
        std::pair{"TMPDIR", "/temporaire"}}) {
    const QString chemin = maison.path() + QString::fromLatin1(dossier);
    QDir().mkpath(chemin);
    qputenv(variable, chemin.toLocal8Bit());
  }
  QFile::setPermissions(maison.path() + QStringLiteral("/execution"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QString console = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  // The machine's store and folders: the walk's, never this machine's. Its store opens the developers' menu.
  const QString machine = maison.path() + QStringLiteral("/machine");
  qputenv("ORQ_RACINE_MACHINE", machine.toLocal8Bit());
  if (!TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, TMenuTalmeo::CleRegistre(), TMenuTalmeo::NomValeur(),
                                      TMenuTalmeo::ValeurPourAutoriser())) {
    std::fprintf(stderr, "ÉCHEC : le magasin de la machine du parcours ne s'écrit pas\n");
    return 2;
  }
  // The desktop's file opener: writes down what it is asked to open.
  const QString dossiersOuverts = maison.path() + QStringLiteral("/dossiers-ouverts.txt");
  {
    QDir().mkpath(maison.path() + QStringLiteral("/bin"));
    QFile ouvreur(maison.path() + QStringLiteral("/bin/xdg-open"));
    if (!ouvreur.open(QIODevice::WriteOnly)) return 2;
    ouvreur.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(dossiersOuverts).toUtf8());
    ouvreur.close();
    ouvreur.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("PATH", (maison.path() + QStringLiteral("/bin:") + qEnvironmentVariable("PATH")).toLocal8Bit());
  }

  // The loopback SMTP peer, and the scenario's copy whose mail settings send to it, the sending test for real.
  if (qEnvironmentVariableIsEmpty("ORQ_FIXTURES"))
    qputenv("ORQ_FIXTURES", QFileInfo(QString::fromLocal8Bit(argv[3])).absolutePath().toLocal8Bit());
  TypeParametresParcours parametres;
  TServeurSmtpEssai smtp;
  if (smtp.Demarrer(QStringLiteral("clair")))
    parametres.ServeurSmtp = &smtp;
  else
    parametres.ErreurSmtp = QStringLiteral("python3-aiosmtpd ne démarre pas (scripts/dependances.sh l'installe)");
  const QString scenario = maison.path() + QStringLiteral("/scenario.json");
  {
    QFile complet(QString::fromLocal8Bit(argv[3]));
    QJsonObject contenu;
    if (complet.open(QIODevice::ReadOnly)) contenu = QJsonDocument::fromJson(complet.readAll()).object();
    if (contenu.isEmpty()) {
      std::fprintf(stderr, "ÉCHEC : le scénario %s ne se lit pas\n", argv[3]);
      return 2;
    }
    if (contenu.contains(QStringLiteral("configSmtp"))) {
      QJsonObject smtpScenario = contenu.value(QStringLiteral("configSmtp")).toObject();
      // The peer takes mail without an account nor encryption.
      smtpScenario.remove(QStringLiteral("identifiant"));
      smtpScenario.remove(QStringLiteral("motDePasse"));
      smtpScenario.insert(QStringLiteral("serveur"), QStringLiteral("127.0.0.1"));
      smtpScenario.insert(QStringLiteral("port"), smtp.Port());
      smtpScenario.insert(QStringLiteral("sansChiffrement"), true);
      smtpScenario.insert(QStringLiteral("testReel"), true);
      contenu.insert(QStringLiteral("configSmtp"), smtpScenario);
    }
    QFile copie(scenario);
    if (!copie.open(QIODevice::WriteOnly) || copie.write(QJsonDocument(contenu).toJson()) < 0) return 2;
  }
  parametres.DossierPDF = maison.path() + QStringLiteral("/impressions");
  QDir().mkpath(parametres.DossierPDF);

  // The test server, its calls journaled.
  parametres.JournalAppels = maison.path() + QStringLiteral("/appels.txt");
  parametres.DossiersOuverts = dossiersOuverts;
  parametres.TexteAttendu = QString::fromLocal8Bit(argv[4]);
  parametres.Captures = qEnvironmentVariable("ORQ_CAPTURES_FUMEE");
  parametres.ServeurInterrompu = interrompu;
  parametres.ReconnexionChargee = chargee;
  QProcess serveur;
  serveur.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Started on that port (0: a free one); answers the port it listens on, empty when it does not. AAttendre waits
  // for its output at most that many milliseconds: blocking before the console runs; through the event loop once it
  // runs, since the walk lives on the console's main thread, whose window would not answer during a blocking wait
  // (as long as a loaded machine takes to start the server).
  const auto demarrerServeur = [&](const QString& APort, const std::function<bool(int)>& AAttendre) {
    serveur.start(QString::fromLocal8Bit(argv[2]),
                  {QStringLiteral("--tcp"), APort, QStringLiteral("--scenario"), scenario,
                   QStringLiteral("--journal-appels"), parametres.JournalAppels});
    QString port;
    QElapsedTimer attente;
    attente.start();
    while (port.isEmpty() && attente.elapsed() < 20000 && AAttendre(20000)) {
      while (serveur.canReadLine()) {
        const QString ligne = QString::fromUtf8(serveur.readLine()).trimmed();
        if (ligne.startsWith(QStringLiteral("port "))) port = ligne.mid(5);
      }
    }
    return port;
  };
  const auto lectureBloquante = [&serveur](int AMs) { return serveur.waitForReadyRead(AMs); };
  // The process's own notifiers were made before the event loop existed: its output and its end are polled.
  const auto lectureParEvenements = [&serveur](int AMs) {
    const auto lue = [&serveur] { return serveur.canReadLine() || (serveur.waitForReadyRead(0) && serveur.canReadLine()); };
    return AttendreParEvenements([&] { return lue() || serveur.state() == QProcess::NotRunning; }, AMs) && lue();
  };
  QStringList ligneDeCommande{console};
  if (local) {
    // The machine's folders are the walk's; the server, started from the walk, declares itself in the list the
    // console made there, and signals its start on the console's pipe (the console must be running to answer it).
    parametres.DemarrerServeurLocal = [&serveur, &parametres, machine, argv, scenario] {
      QString liste;
      QDirIterator dossiers(machine, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
      while (liste.isEmpty() && dossiers.hasNext()) {
        const QString dossier = dossiers.next();
        if (dossier.contains(QStringLiteral("ADMINSERVEUR")) && QFileInfo(dossier).fileName() == QStringLiteral("FR"))
          liste = dossier + QStringLiteral("/ListeServeursAdministrables.xml");
      }
      QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
      environnement.insert(QStringLiteral("ORQ_LISTE_SERVEURS_ESSAI"), liste);
      serveur.setProcessEnvironment(environnement);
      serveur.start(QString::fromLocal8Bit(argv[2]),
                    {QStringLiteral("--tube"),
                     QStringLiteral("\\\\.\\pipe\\OrqParcoursLocal%1").arg(QCoreApplication::applicationPid()),
                     QStringLiteral("--scenario"), scenario, QStringLiteral("--journal-appels"),
                     parametres.JournalAppels});
    };
  } else {
    const QString port = demarrerServeur(QStringLiteral("0"), lectureBloquante);
    if (port.isEmpty()) {
      std::fprintf(stderr, "ÉCHEC : le serveur d'essai n'écoute pas\n");
      return 1;
    }
    parametres.ArreterServeur = [&serveur] {
      serveur.kill();
      AttendreParEvenements([&serveur] { return serveur.waitForFinished(0) || serveur.state() == QProcess::NotRunning; },
                            5000);
    };
    parametres.RedemarrerServeur = [&demarrerServeur, &lectureParEvenements, port] {
      if (demarrerServeur(port, lectureParEvenements) != port)
        std::fprintf(stderr, "ÉCHEC : le serveur d'essai ne revient pas sur son port\n");
    };
    ligneDeCommande << QStringLiteral("-AdminDistance") << QStringLiteral("-AdresseServeur")
                    << QStringLiteral("127.0.0.1") << QStringLiteral("-PortServeur") << port;
  }

  // The console's start-up, as its program block runs it, pointed at the server on the command line.
  NeutraliserEchelleQt();
  // Offscreen, the walk's screen is the smallest one the console is made for: 1024 × 650, where every window must
  // open whole.
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
    QFile ecran(maison.path() + QStringLiteral("/ecran.json"));
    if (!ecran.open(QIODevice::WriteOnly)) return 2;
    ecran.write(R"({ "screens": [ { "name": "ecran", "x": 0, "y": 0, "width": 1024, "height": 650,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })");
    ecran.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + ecran.fileName().toLocal8Bit());
  }
  DefinirCheminExecutable(console);
  UtiliserAliasPolices(QFileInfo(console).absolutePath() + QStringLiteral("/polices-orq.conf"));
  int code = 0;
  {
    TFinalisationProgramme finalisation;
    TApplicationQtExceptions qt(argc, argv);
    TLigneDeCommande::DefinirArguments(ligneDeCommande);
    EnregistrerNomsGlyphesVornFont();
    EnregistrerClassesOptionsProgramme();
    LireFichiersOptionsAuDemarrage();
    RouterTextesUtilisateur();
    DefinirTelechargementModuleRessources(
        IPtr<ITelechargementModuleRessources>(CreerInterface<TTelechargementModuleRessourcesHttp>()));
    {
      QElapsedTimer duree;
      duree.start();
      TConsoleParcourue application(parametres);
      application.SetMessagesGraphiques(true);
      application.Execute();
      std::printf("parcours en %lld s\n", static_cast<long long>(duree.elapsed() / 1000));
      if (application.CodeSortie() != 0) {
        std::printf("ÉCHEC : la console se termine avec le code %d\n", application.CodeSortie());
        code = 1;
      }
    }
    TLigneDeCommande::OublierArguments();
  }
  serveur.kill();
  serveur.waitForFinished(5000);
  if (parametres.Echecs != 0) code = 1;
  if (parametres.Echecs < 0) std::printf("ÉCHEC : le parcours n'a pas eu lieu\n");
  return code;
}
