/*
 * Tests how Talmeo services are named, installed, listed, started, stopped and removed, and what a
 * running service reports to systemd. The first tests call the static methods of
 * TServiceControlManager over a fake manager, which keeps units in memory, plays back scripted
 * statuses and logs requests, while a fake clock measures the waits. The next ones drive
 * TSingletonServiceNTTalmeo and its re-sending thread, and compare the messages a recorder
 * receives. The last ones run TGestionnaireServicesSystemd on a temporary folder with a shell
 * script in place of systemctl. The manager, the singleton and the command-line arguments are set
 * through static methods, so the fixtures reset them after each test.
 */
#include "GestionnaireServicesFactice.h"

#include "Application/Systeme/ExceptionSysteme.h"
#include "Application/ImplInformationApplication.h"
#include "Application/LigneDeCommande.h"
#include "support/HorlogeFactice.h"
#include "support/MessageLeve.h"
#include "Reseau/Systeme/ParametresServiceNT.h"
#include "Reseau/Systeme/ServiceControlManager.h"
#include "Reseau/Systeme/ServiceNTTalmeo.h"

#include <cerrno>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>

namespace {

// The instance name whose CRC is 1A2B3C4D.
const QString NomInstance1A2B3C4D = QStringLiteral("Lycée 205 \u0556\u01FC");

// The tests find this version as 20251 in identifiers and titles: 2025, then 256 shifted right by
// 8 bits, which is 1.
IPtr<IInformationApplication> Information2025_1() {
  // The main version keeps the second number shifted by 8 bits: 2025.256 gives 2025.1.
  return IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
      QStringLiteral("ORQ"), ZKV_ORQ, GAT_ServeurDonnees, TypeVersion{2025, 256, 3}, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune));
}

// The static methods and FGestionnaire reach the same object: a test acts through
// TServiceControlManager, then reads or scripts the fake directly. Googletest builds a new fixture
// for each test, so units, scripted statuses and the journal start afresh.
class ServicesSysteme : public ::testing::Test {
 protected:
  void SetUp() override { TServiceControlManager::DefinirGestionnaire(IPtr<IGestionnaireServicesSysteme>(FGestionnaire)); }
  void TearDown() override { TServiceControlManager::Finaliser(); }

  IPtr<TGestionnaireServicesFactice> FGestionnaire = CreerInterface<TGestionnaireServicesFactice>();
  // Members are built in declaration order and destroyed in reverse, so the fake clock exists
  // before FAttente and outlives it.
  THorlogeFactice FHorloge;
  IPtr<IAttente> FAttente = IPtr<IAttente>(CreerInterface<TAttenteBloquante>());
};

TEST(ParametresServiceNT, ServeurOrq) {
  // The third argument is an optional label, left out here and set to "Test" further down; the
  // fourth is the instance name.
  const auto p = CreerParametresServiceServeurOrq(Information2025_1(), nullptr, QString(), NomInstance1A2B3C4D,
                                                  QStringLiteral("/opt/orq/ServeurOrq"), TypeLoginOffusque(),
                                                  TypeMotDePasseOffusque());
  // The identifier carries the CRC of the instance name, not the name itself, so its spaces and
  // non-ASCII letters stay out of the service name.
  EXPECT_EQ(p->GetIdentifiant(), QStringLiteral("ServeurORQ20251Service1A2B3C4D"));
  // The two spaces after 20251 are expected with and without a label; installed services show this
  // title, so a change of spacing is visible there.
  EXPECT_EQ(p->GetTitre(), QStringLiteral("ORQ Serveur 20251  (1A2B3C4D)"));
  EXPECT_EQ(p->GetDescription(), QStringLiteral("Service du Serveur Orq"));
  EXPECT_EQ(p->GetParametresLigneDeCommande(), QStringLiteral(" -Serveur \"") + NomInstance1A2B3C4D + u'"');
  EXPECT_TRUE(p->GetDependances().isEmpty());
  // The parameters already begin with a space and the join adds another, hence two spaces before
  // -Serveur. The -svc switch comes last; it is what EstLance looks for when the process starts.
  EXPECT_EQ(TServiceControlManager::LigneDeCommandeService(p->GetExecutable(), p->GetParametresLigneDeCommande()),
            QStringLiteral("\"/opt/orq/ServeurOrq\"  -Serveur \"") + NomInstance1A2B3C4D + QStringLiteral("\" -svc"));

  // With a label, the title gets it before the CRC and the description gets it in parentheses. No
  // executable is given, and the names can still be built.
  const auto q = CreerParametresServiceServeurOrq(Information2025_1(), nullptr, QStringLiteral("Test"),
                                                  NomInstance1A2B3C4D, QString(), TypeLoginOffusque(),
                                                  TypeMotDePasseOffusque());
  EXPECT_EQ(q->GetTitre(), QStringLiteral("ORQ Serveur 20251  Test (1A2B3C4D)"));
  EXPECT_EQ(q->GetDescription(), QStringLiteral("Service du Serveur Orq (Test)"));
}

// The instance name goes into a command line and a unit file: quotes, line breaks and separators are refused.
TEST(ParametresServiceNT, NomsInstanceRefuses) {
  // In a command line a double quote would end the quoted -Serveur value early; in a unit file a
  // line break would begin a new setting, as the ExecStartPre example shows.
  for (const QString& nom : {QStringLiteral("a\"b"), QStringLiteral("a\nExecStartPre=/bin/sh"),
                             QStringLiteral("../x"), QStringLiteral("a\\b"), QStringLiteral("a\rb")}) {
    // The refusal is an exception raised while the parameters are built, before any installation,
    // and its message quotes the name as it was given.
    EXPECT_EQ(MessageLeve<Exception>([&] {
                CreerParametresServiceServeurOrq(Information2025_1(), nullptr, QString(), nom, QString(),
                                                 TypeLoginOffusque(), TypeMotDePasseOffusque());
              }),
              QStringLiteral("Nom d'instance du serveur incorrect : « %1 ».").arg(nom));
  }
  // Accented letters, spaces, hyphens and parentheses must stay valid, so the check cannot be
  // narrowed to plain ASCII identifiers.
  EXPECT_TRUE(TParametresServicesNTMultiServeur::EstNomInstanceValide(QStringLiteral("Lycée Jean-Moulin (2)")));
}

TEST_F(ServicesSysteme, InstallationEtUniteSystemd) {
  // The space in the folder name makes the quotes around the executable necessary in ExecStart;
  // without them systemd would split the path into two words.
  const auto p = CreerParametresServiceServeurOrq(Information2025_1(), nullptr, QString(), NomInstance1A2B3C4D,
                                                  QStringLiteral("/opt/orq 2025/ServeurOrq"), TypeLoginOffusque(),
                                                  TypeMotDePasseOffusque());
  // The result is 0 on success and an errno value on failure. ASSERT ends the test here because
  // what follows reads the installed unit.
  ASSERT_EQ(TServiceControlManager::InstallerServiceSysteme(p->GetIdentifiant(), p->GetTitre(), p->GetDescription(),
                                                            p->GetExecutable(), p->GetParametresLigneDeCommande(),
                                                            QString(), {}, true, true),
            0);
  const auto& service = (*FGestionnaire)[QStringLiteral("ServeurORQ20251Service1A2B3C4D")];
  // The whole text is compared, so the order of sections and lines counts as well as their
  // content. Of the three requested delays the first gives RestartSec: 60000 ms becomes 60. The
  // 900000 ms of the third survive only as a comment in the unit. With Type=notify, systemd
  // considers the service started once it has sent READY=1.
  EXPECT_EQ(service.Unite,
            QStringLiteral("[Unit]\n"
            "Description=Talmeo - ORQ Serveur 20251  (1A2B3C4D)\n"
            "X-Talmeo-Description=Service du Serveur Orq\n"
            "Wants=network-online.target\n"
            "After=network-online.target\n"
            "# Actions après un échec : redémarrer après 60000 ms, 60000 ms, 900000 ms ; compteur d'échecs remis à "
            "zéro après 1800 s.\n"
            "# systemd 252 applique un seul délai (RestartSec=, le premier) à chaque redémarrage ; la dernière action "
            "se répète : aucune limite de démarrages.\n"
            "StartLimitIntervalSec=0\n"
            "\n[Service]\n"
            "Type=notify\n"
            "NotifyAccess=main\n"
            "ExecStart=\"/opt/orq 2025/ServeurOrq\"  -Serveur \"") +
                NomInstance1A2B3C4D +
                QStringLiteral("\" -svc\n"
                "Restart=on-failure\n"
                "RestartSec=60\n"
                "# Redémarrage 3 : 900000 ms demandés, RestartSec= s'applique.\n"
                "\n[Install]\n"
                "WantedBy=multi-user.target\n"));

  TypeInfosServiceNT infos;
  ASSERT_TRUE(TServiceControlManager::GetInfosServiceNT(p->GetIdentifiant(), infos));
  EXPECT_EQ(infos.Titre, QStringLiteral("Talmeo - ORQ Serveur 20251  (1A2B3C4D)"));
  // Executable holds the full command line with its arguments, not just the path of the program.
  EXPECT_EQ(infos.Executable, QStringLiteral("\"/opt/orq 2025/ServeurOrq\"  -Serveur \"") + NomInstance1A2B3C4D + QStringLiteral("\" -svc"));
  // Installing does not start the service: it is registered for automatic start but still stopped.
  EXPECT_EQ(infos.EtatEnChaine(), QStringLiteral("Arrêté"));
  EXPECT_EQ(infos.ModeDemarrageEnChaine(), QStringLiteral("Automatique"));
  EXPECT_TRUE(infos.Version.EstVide());  // the executable does not exist
  EXPECT_TRUE(TServiceControlManager::ServiceNTEstInstalle(p->GetIdentifiant()));
  // A second installation under the same name is refused by the manager.
  EXPECT_EQ(TServiceControlManager::InstallerServiceSysteme(p->GetIdentifiant(), p->GetTitre(), QString(),
                                                            p->GetExecutable(), QString(), QString(), {}, true, true),
            EEXIST);
}

// Guards against a restart policy that gives up, or that moves on to a longer delay, after
// repeated failures.
TEST_F(ServicesSysteme, UnServeurQuiEchoueSansCesseEstToujoursRedemarre) {
  const auto p = CreerParametresServiceServeurOrq(Information2025_1(), nullptr, QString(), NomInstance1A2B3C4D,
                                                  QStringLiteral("/opt/orq/ServeurOrq"), TypeLoginOffusque(),
                                                  TypeMotDePasseOffusque());
  ASSERT_EQ(TServiceControlManager::InstallerServiceSysteme(p->GetIdentifiant(), p->GetTitre(), p->GetDescription(),
                                                            p->GetExecutable(), p->GetParametresLigneDeCommande(),
                                                            QString(), {}, true, false),
            0);
  // Failing one second after each start, ten times within half an hour.
  QList<int64_t> delais;
  // Time of the current start, in seconds. The first failure comes at 1 and the restart 60 s later
  // at 61, the second failure at 62, and so on to the tenth at 550. That is well under the 1800 s
  // after which the failure count would be reset, so the count is never cleared during the loop.
  int64_t instant = 0;
  for (int i = 0; i < 10; ++i) {
    const int64_t delai = FGestionnaire->Echouer(p->GetIdentifiant(), instant + 1);
    delais.append(delai);
    // A negative delay means no restart. Leaving the loop makes the list shorter than ten values
    // or ends it with the negative one, so the comparison below fails in either case.
    if (delai < 0) break;
    instant += 1 + delai;
  }
  // Parentheses matter here: this builds ten elements equal to 60, where braces would build a list
  // of the two values 10 and 60.
  EXPECT_EQ(delais, QList<int64_t>(10, 60));
}

TEST_F(ServicesSysteme, DependancesEtTextesRefuses) {
  ASSERT_EQ(TServiceControlManager::InstallerServiceSysteme(QStringLiteral("S1"), QStringLiteral("T 100%"), QString(),
                                                            QStringLiteral("/bin/$HOME"), QString(), QString(),
                                                            {QStringLiteral("A"), QStringLiteral("B")}, false, false),
            0);
  // Keeps its own copy of the text, so the later installations in this test cannot affect what is
  // checked.
  const QString unite = (*FGestionnaire)[QStringLiteral("S1")].Unite;
  // Both lines are needed: in systemd, Requires pulls the other units in but does not order the
  // starts; After does. The leading and trailing line breaks in these patterns make sure that a
  // whole line matches.
  EXPECT_TRUE(unite.contains(QStringLiteral("\nRequires=A.service B.service\nAfter=A.service B.service\n")));
  // systemd expands % specifiers in unit settings, so a literal percent sign is doubled: "T 100%"
  // is written as "T 100%%".
  EXPECT_TRUE(unite.contains(QStringLiteral("\nDescription=T 100%%\n")));
  // A dollar sign is doubled too, otherwise systemd would replace $HOME with the variable's value
  // in ExecStart. Without parameters, the two separators around them leave two spaces before -svc.
  EXPECT_TRUE(unite.contains(QStringLiteral("\nExecStart=\"/bin/$$HOME\"  -svc\n")));
  // Escaping followed by decoding must give back the same text, here with quotes, a backslash, a
  // percent sign and a dollar sign together.
  EXPECT_EQ(LigneSystemdEnClair(EchapperLigneSystemd(QStringLiteral("\"a\\b\" %i $X"))), QStringLiteral("\"a\\b\" %i $X"));

  // Nothing that would add a setting or name another unit reaches the manager.
  EXPECT_EQ(
      TServiceControlManager::InstallerServiceSysteme(QStringLiteral("S2"), QStringLiteral("T\nUser=root"), QString(),
                                                      QStringLiteral("/bin/x"), QString(), QString(), {}, true, false),
      EINVAL);
  // The service name also names the unit file, so a path in it would point outside the unit
  // folder.
  EXPECT_EQ(
      TServiceControlManager::InstallerServiceSysteme(QStringLiteral("../S3"), QStringLiteral("T"), QString(),
                                                      QStringLiteral("/bin/x"), QString(), QString(), {}, true, false),
      EINVAL);
  // Dependencies are written as a list separated by spaces, so "a b" would be read as two units.
  EXPECT_EQ(TServiceControlManager::InstallerServiceSysteme(QStringLiteral("S4"), QStringLiteral("T"), QString(),
                                                            QStringLiteral("/bin/x"), QString(), QString(),
                                                            {QStringLiteral("a b")}, true, false),
            EINVAL);
  // The journal proves that the three refusals happened before the manager was asked: it holds the
  // installation of S1 and nothing else.
  EXPECT_EQ(FGestionnaire->Journal(), QStringList{QStringLiteral("Installer S1")});
}

TEST_F(ServicesSysteme, ListeDesServicesTalmeo) {
  // B is added before A to show that the listing sorts. C has another title prefix, and D has the
  // right word in lower case, which is not enough to be listed.
  FGestionnaire->Ajouter(QStringLiteral("B"), QStringLiteral("Talmeo - Serveur B"),
                         QStringLiteral("\"/opt/Orq/Serveur\" -svc"), SERVICE_RUNNING);
  FGestionnaire->Ajouter(QStringLiteral("A"), QStringLiteral("Talmeo - Serveur A"), QStringLiteral("/srv/x -svc"),
                         SERVICE_STOPPED);
  FGestionnaire->Ajouter(QStringLiteral("C"), QStringLiteral("Autre - Serveur C"), QStringLiteral("/opt/orq/c"),
                         SERVICE_STOPPED);
  FGestionnaire->Ajouter(QStringLiteral("D"), QStringLiteral("talmeo - Serveur D"), QStringLiteral("/opt/orq/d"),
                         SERVICE_STOPPED);
  // Joins the identifiers into one string, so that a single comparison checks both the selection
  // and its order.
  const auto titres = [](const QList<TypeInfosServiceNT>& liste) {
    QStringList r;
    for (const auto& s : liste) r << s.Ident;
    return r.join(u',');
  };
  EXPECT_EQ(titres(TServiceControlManager::ListerServicesTalmeo(QString(), QString(), false)), QStringLiteral("A,B"));
  EXPECT_EQ(titres(TServiceControlManager::ListerServicesTalmeo(QStringLiteral("B"), QString(), false)),
            QStringLiteral("B"));
  // The name filter narrows the Talmeo services and does not widen them: C's title contains this
  // text but lacks the prefix.
  EXPECT_EQ(titres(TServiceControlManager::ListerServicesTalmeo(QStringLiteral("Serveur C"), QString(), false)),
            QString());
  // The folder comparison ignores case and the opening quote of the command line: /OPT/orq matches
  // "/opt/Orq/Serveur". D is under the same folder but is still excluded by its title.
  EXPECT_EQ(titres(TServiceControlManager::ListerServicesTalmeo(QString(), QStringLiteral("/OPT/orq"), false)),
            QStringLiteral("B"));

  // The raw list does not filter by title, so all four services are counted.
  TListeServices liste;
  ASSERT_TRUE(liste.Charger(IPtr<IGestionnaireServicesSysteme>(FGestionnaire), 0));
  EXPECT_EQ(liste.NombreServices(), 4u);
  // Positions start at 1: 0 and 5 are outside the four entries and give null, while 1 gives A, the
  // first in sorted order.
  EXPECT_EQ(liste.GetService(0), nullptr);
  EXPECT_EQ(liste.GetService(5), nullptr);
  EXPECT_EQ(liste.GetService(1)->Nom, QStringLiteral("A"));
  // Loading without a manager fails and also empties the list, so entries from the previous load
  // cannot be mistaken for current ones.
  EXPECT_FALSE(liste.Charger(nullptr, 0));
  EXPECT_EQ(liste.NombreServices(), 0u);

  QString message;
  (*FGestionnaire)[QStringLiteral("B")].Suite = {TypeStatutServiceSysteme{SERVICE_RUNNING, 0, 0, 0}};
  // Deletion is refused while B reports that it is running; the message then says that the service
  // is started, not that it was removed.
  FGestionnaire->ErreurSuppression = EACCES;
  TServiceControlManager::DesinstallerServicesTalmeo(QStringLiteral("Serveur B"), FAttente, message);
  EXPECT_EQ(message, QStringLiteral("Le service Talmeo - Serveur B est lancé ..."));
  FGestionnaire->ErreurSuppression = 0;
  // With no name filter the removal covers both A and B. The messages follow the order of the
  // listing and are joined by CR LF, with none after the last.
  TServiceControlManager::DesinstallerServicesTalmeo(QString(), FAttente, message);
  EXPECT_EQ(message, QStringLiteral("Le service Talmeo - Serveur A a été supprimé, il n'est plus enregistré comme "
                                    "service système.\r\nLe service Talmeo - Serveur B a été supprimé, il n'est plus "
                                    "enregistré comme service système."));
  // Removing all Talmeo services must leave the services of other products in place.
  EXPECT_TRUE(FGestionnaire->Contient(QStringLiteral("C")));
}

TEST_F(ServicesSysteme, ChangementsDEtat) {
  FGestionnaire->Ajouter(QStringLiteral("S"), QStringLiteral("Talmeo - S"), QStringLiteral("/x -svc"),
                         SERVICE_STOPPED);
  // 99 is neither an expected state nor an expected code, so a result that is not written would
  // show up.
  uint32_t etat = 99, code = 99;
  // Already stopped: nothing is asked of the manager.
  EXPECT_TRUE(TServiceControlManager::ChangerEtatServiceNT(QStringLiteral("S"), SERVICE_STOPPED, FAttente, etat, code));
  EXPECT_EQ(etat, SERVICE_STOPPED);
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(FGestionnaire->Journal().isEmpty());

  EXPECT_TRUE(TServiceControlManager::ChangerEtatServiceNT(QStringLiteral("S"), SERVICE_RUNNING, FAttente, etat, code));
  EXPECT_EQ(etat, SERVICE_RUNNING);

  // A start that ends stopped with the reason of a same server already running.
  FGestionnaire->Ajouter(QStringLiteral("T"), QStringLiteral("Talmeo - T"), QStringLiteral("/x -svc"),
                         SERVICE_STOPPED);
  (*FGestionnaire)[QStringLiteral("T")].Suite = {TypeStatutServiceSysteme{SERVICE_STOPPED, 0, 0, 0},
                                                 TypeStatutServiceSysteme{SERVICE_START_PENDING, 1, 0, 0},
                                                 TypeStatutServiceSysteme{SERVICE_STOPPED, 0, 0, 1002}};
  // The scripted statuses are read in turn: stopped before the start, then pending, then stopped
  // again with 1002. The call returns false and hands back the last state with the exit code,
  // which lets the caller explain why the start failed.
  EXPECT_FALSE(TServiceControlManager::ChangerEtatServiceNT(QStringLiteral("T"), SERVICE_RUNNING, FAttente, etat, code));
  EXPECT_EQ(etat, SERVICE_STOPPED);
  EXPECT_EQ(code, 1002u);

  // An unknown service raises an exception instead of returning false. The first 17 characters are
  // exactly the fixed prefix with its final space; the system's own text after it is not compared.
  EXPECT_EQ(MessageLeve<EOSError>([&] {
              TServiceControlManager::ChangerEtatServiceNT(QStringLiteral("X"), SERVICE_RUNNING, FAttente, etat, code);
            }).left(17),
            QStringLiteral("Erreur interne : "));
  // S is running since the successful start above, so stopping it needs a request, and the refusal
  // of that request is raised as an exception.
  FGestionnaire->ErreurArret = EIO;
  EXPECT_TRUE(MessageLeve<EOSError>([&] {
                TServiceControlManager::ChangerEtatServiceNT(QStringLiteral("S"), SERVICE_STOPPED, FAttente, etat, code);
              }).startsWith(QStringLiteral("Erreur interne : ")));
  // A service already stopping takes no control: it is waited for.
  (*FGestionnaire)[QStringLiteral("S")].Suite = {TypeStatutServiceSysteme{SERVICE_RUNNING, 0, 0, 0},
                                                 TypeStatutServiceSysteme{SERVICE_STOP_PENDING, 0, 0, 0},
                                                 TypeStatutServiceSysteme{SERVICE_STOPPED, 0, 0, 0}};
  // ErreurArret is still EIO, so this success comes from waiting through STOP_PENDING until
  // STOPPED, not from an accepted stop request.
  EXPECT_TRUE(TServiceControlManager::ChangerEtatServiceNT(QStringLiteral("S"), SERVICE_STOPPED, FAttente, etat, code));

  // A requested state of 0 means removal: the state handed back is 0 and the manager no longer
  // knows the service.
  EXPECT_TRUE(TServiceControlManager::ChangerEtatServiceNT(QStringLiteral("S"), 0, FAttente, etat, code));
  EXPECT_EQ(etat, 0u);
  EXPECT_FALSE(FGestionnaire->Contient(QStringLiteral("S")));
}

TEST_F(ServicesSysteme, AttenteSelonLePointDeControle) {
  FGestionnaire->Ajouter(QStringLiteral("S"), QStringLiteral("Talmeo - S"), QStringLiteral("/x -svc"),
                         SERVICE_STOPPED);
  // Start pending with a wait hint of 3 s: a growing checkpoint keeps the wait going beyond the hint.
  QList<TypeStatutServiceSysteme> suite{TypeStatutServiceSysteme{SERVICE_STOPPED, 0, 0, 0}};
  // Each status gives the state, the checkpoint, the wait hint in ms and the exit code. The
  // checkpoint rises from 1 to 8, so every reading shows progress.
  for (uint32_t i = 1; i <= 8; ++i) suite << TypeStatutServiceSysteme{SERVICE_START_PENDING, i, 3000, 0};
  suite << TypeStatutServiceSysteme{SERVICE_RUNNING, 0, 0, 0};
  (*FGestionnaire)[QStringLiteral("S")].Suite = suite;
  uint32_t etat = 0, code = 0;
  EXPECT_TRUE(TServiceControlManager::ChangerEtatServiceNT(QStringLiteral("S"), SERVICE_RUNNING, FAttente, etat, code));

  // A frozen checkpoint: the wait ends about one wait hint after the last change.
  (*FGestionnaire)[QStringLiteral("S")].Statut.Etat = SERVICE_STOPPED;
  suite = {TypeStatutServiceSysteme{SERVICE_STOPPED, 0, 0, 0}};
  // The checkpoint stays at 1 through a hundred statuses: the service claims to be starting but
  // never shows progress.
  for (int i = 0; i < 100; ++i) suite << TypeStatutServiceSysteme{SERVICE_START_PENDING, 1, 3000, 0};
  (*FGestionnaire)[QStringLiteral("S")].Suite = suite;
  // Read from the fake clock, so the seconds measured here are simulated and the test does not
  // really wait for them.
  const int64_t debut = FHorloge.TickCount();
  EXPECT_FALSE(TServiceControlManager::ChangerEtatServiceNT(QStringLiteral("S"), SERVICE_RUNNING, FAttente, etat, code));
  // Giving up is not reported as a stop: the caller gets the last state seen, still pending.
  EXPECT_EQ(etat, SERVICE_START_PENDING);
  const int64_t duree = FHorloge.TickCount() - debut;
  // The wait must last at least the full 3000 ms hint. The upper bound leaves room for the polling
  // step while still catching a wait that goes on through the whole script.
  EXPECT_GE(duree, 3000);
  EXPECT_LE(duree, 10000);
}

// ---------------------------------------------------------------------------------------------------------------

class TNotificationEnregistreuse : public TObjetInterfacable, public INotificationServiceSysteme {
  ORQ_INTERFACES(TNotificationEnregistreuse, TObjetInterfacable, INotificationServiceSysteme)

 public:
  TNotificationEnregistreuse() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // The re-sending thread calls this while the test's own thread may be reading, so the list is
  // guarded by a mutex.
  bool Notifier(const QString& AEtat) override {
    std::lock_guard verrou(FVerrou);
    FEnvois << AEtat;
    return FAccepter;
  }
  // Returns a copy made under the lock, which the caller can compare while further messages
  // arrive.
  QStringList Envois() {
    std::lock_guard verrou(FVerrou);
    return FEnvois;
  }
  bool FAccepter = true;

 private:
  std::mutex FVerrou;
  QStringList FEnvois;
};

class ServiceEnCours : public ::testing::Test {
 protected:
  // The singleton's state and the stored arguments belong to the process, not to the fixture; left
  // in place, they would decide what EstLance answers in the next test.
  void TearDown() override {
    TSingletonServiceNTTalmeo::Finaliser();
    TLigneDeCommande::OublierArguments();
  }
  IPtr<TNotificationEnregistreuse> FNotification = CreerInterface<TNotificationEnregistreuse>();
};

TEST_F(ServiceEnCours, EstLanceSelonLaLigneDeCommande) {
  // The switch is accepted after a slash or a single dash, in any case and at any position after
  // the program. A bare svc or a double dash does not count.
  const struct {
    QStringList arguments;
    bool lance;
  } cas[] = {{{QStringLiteral("/opt/orq/Serveur"), QStringLiteral("/SVC")}, true},
             {{QStringLiteral("/opt/orq/Serveur"), QStringLiteral("-Serveur"), QStringLiteral("x"),
               QStringLiteral("-svc")},
              true},
             {{QStringLiteral("/opt/orq/Serveur"), QStringLiteral("svc")}, false},
             {{QStringLiteral("/opt/orq/Serveur"), QStringLiteral("--svc")}, false},
             {{QStringLiteral("/opt/orq/Serveur")}, false}};
  for (const auto& c : cas) {
    TLigneDeCommande::DefinirArguments(c.arguments);
    // The arguments are added to the failure message because the loop would otherwise not tell
    // which case failed.
    EXPECT_EQ(TSingletonServiceNTTalmeo::EstLance(), c.lance) << qPrintable(c.arguments.join(u' '));
  }
}

TEST_F(ServiceEnCours, SequenceDArret) {
  THorlogeFactice horloge;
  // These arguments lack -svc, so EstLance can become true only through Demarrer.
  TLigneDeCommande::DefinirArguments({QStringLiteral("/opt/orq/Serveur")});
  // The recorder is set before Demarrer so that it catches the first message of the sequence.
  TSingletonServiceNTTalmeo::DefinirNotification(IPtr<INotificationServiceSysteme>(FNotification));
  EXPECT_FALSE(TSingletonServiceNTTalmeo::EstLance());
  TSingletonServiceNTTalmeo::Demarrer(nullptr, 5000);
  EXPECT_TRUE(TSingletonServiceNTTalmeo::EstLance());
  TSingletonServiceNTTalmeo::SetStatutDemarre();
  EXPECT_EQ(TSingletonServiceNTTalmeo::Etat(), SERVICE_RUNNING);
  // The reason is stored, not sent at once: it appears as ERRNO=1002 in the final message. It must
  // therefore be given before Finaliser.
  TSingletonServiceNTTalmeo::SignalerRaisonArret(RA_ServeurMemeContexteExecution);
  // The delay is given in ms and sent in microseconds: 4000 becomes EXTEND_TIMEOUT_USEC=4000000.
  // This first stop report carries step 1.
  TSingletonServiceNTTalmeo::SetStatutArretEnCours(4000);
  // TearDown calls Finaliser a second time, so it has to stay callable when the service state is
  // already gone.
  TSingletonServiceNTTalmeo::Finaliser();
  EXPECT_EQ(FNotification->Envois(),
            (QStringList{QStringLiteral("READY=1"),
                         QStringLiteral("STOPPING=1\nEXTEND_TIMEOUT_USEC=4000000\nSTATUS=Étape 1"),
                         QStringLiteral("STOPPING=1\nERRNO=1002")}));
  // No slowing option: the stop sequence did not sleep.
  EXPECT_TRUE(horloge.Sommeils().isEmpty());
  // The state is gone: the command line answers again.
  EXPECT_FALSE(TSingletonServiceNTTalmeo::EstLance());
}

TEST_F(ServiceEnCours, SignalementPeriodique) {
  THorlogeFactice horloge;
  TypeServiceStatus statut;
  statut.dwCurrentState = SERVICE_STOP_PENDING;
  // The hint in ms becomes the extension sent each time: 2000 gives 2000000 microseconds.
  statut.dwWaitHint = 2000;
  {
    // A deadline already past: nothing is sent, the thread ends after one period.
    TThreadSignalementStatusEnCours thread(IPtr<INotificationServiceSysteme>(FNotification), statut,
                                           horloge.TickCount() - 1);
    while (!thread.Termine()) std::this_thread::yield();
  }
  // Checked after the block has closed, once the thread has finished and been destroyed.
  EXPECT_TRUE(FNotification->Envois().isEmpty());
  {
    // Three seconds ahead: three re-sendings, each one checkpoint higher.
    TThreadSignalementStatusEnCours thread(IPtr<INotificationServiceSysteme>(FNotification), statut,
                                           horloge.TickCount() + 3000);
    while (!thread.Termine()) std::this_thread::yield();
  }
  // Three messages over 3000 ms mean one per second of the fake clock. Each asks for 2 s more, so
  // the next arrives before the previous extension runs out. The step number rises so that a
  // reader can tell progress from a repeated message.
  EXPECT_EQ(FNotification->Envois(),
            (QStringList{QStringLiteral("STOPPING=1\nEXTEND_TIMEOUT_USEC=2000000\nSTATUS=Étape 1"),
                         QStringLiteral("STOPPING=1\nEXTEND_TIMEOUT_USEC=2000000\nSTATUS=Étape 2"),
                         QStringLiteral("STOPPING=1\nEXTEND_TIMEOUT_USEC=2000000\nSTATUS=Étape 3")}));
}

}  // namespace

namespace {

// The real manager over a folder of units and a stand-in systemctl that writes its calls down, answers "offline" to
// is-system-running on a machine not started by systemd, and fails the commands it is told to.
class GestionnaireSystemd : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so no test works on an incomplete
  // folder.
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    QDir(FDossier.path()).mkpath(QStringLiteral("unites"));
    QFile script(FDossier.filePath(QStringLiteral("systemctl")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script finds its files next to itself through the folder part of $0. Each call is
    // appended to appels; is-system-running prints etat; other commands fail when echecs holds a
    // line exactly equal to their first argument. If echecs does not exist, grep fails quietly and
    // the command succeeds.
    script.write("#!/bin/sh\n"
                 "d=\"${0%/*}\"\n"
                 "echo \"$*\" >> \"$d/appels\"\n"
                 "if [ \"$1\" = is-system-running ]; then cat \"$d/etat\"; exit 0; fi\n"
                 "grep -qx \"$1\" \"$d/echecs\" 2>/dev/null && exit 1\n"
                 "exit 0\n");
    // The file must be closed before it is run: closing flushes the buffered text, and Linux
    // refuses to execute a file that is still open for writing.
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    Ecrire(QStringLiteral("etat"), "running\n");
  }
  // WriteOnly truncates the file, so each call replaces the previous content instead of adding to
  // it.
  void Ecrire(const QString& ANom, const QByteArray& AContenu) {
    QFile f(FDossier.filePath(ANom));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(AContenu);
  }
  // Each call builds a new manager over the same folder, so whatever links two attempts is what
  // the first one left on disk.
  IPtr<TGestionnaireServicesSystemd> Gestionnaire() {
    return CreerInterface<TGestionnaireServicesSystemd>(FDossier.filePath(QStringLiteral("unites")),
                                                        FDossier.filePath(QStringLiteral("systemctl")));
  }
  static TypeDefinitionServiceSysteme Definition() {
    TypeDefinitionServiceSysteme d;
    d.Nom = QStringLiteral("orq-serveur");
    d.Titre = QStringLiteral("Talmeo - Serveur");
    d.LigneDeCommande = QStringLiteral("\"/opt/orq/ServeurOrq\" -svc");
    return d;
  }
  // Looks for the file itself instead of asking the manager, so a wrong answer from the manager
  // cannot hide a leftover unit.
  bool UniteEcrite() const {
    return QFileInfo::exists(FDossier.filePath(QStringLiteral("unites/orq-serveur.service")));
  }

  // Each test gets its own folder, deleted together with the fixture.
  QTemporaryDir FDossier;
};

}  // namespace

TEST_F(GestionnaireSystemd, SansSystemdRienNEstEcrit) {
  Ecrire(QStringLiteral("etat"), "offline\n");
  // The state is checked before anything is written: ENOSYS comes back and the unit folder stays
  // as it was.
  EXPECT_EQ(Gestionnaire()->Installer(Definition()), ENOSYS);
  EXPECT_FALSE(UniteEcrite());
  // No systemctl at all: the same.
  const auto sansSystemctl = CreerInterface<TGestionnaireServicesSystemd>(
      FDossier.filePath(QStringLiteral("unites")), FDossier.filePath(QStringLiteral("absent/systemctl")));
  EXPECT_EQ(sansSystemctl->Installer(Definition()), ENOSYS);
  EXPECT_FALSE(UniteEcrite());
}

// A unit systemd refuses is removed again: the next try installs it, not "already installed".
TEST_F(GestionnaireSystemd, UneUniteRefuseeNEstPasLaissee) {
  // Covers a failure at each of the two systemctl steps, reloading and enabling. The second pass
  // also depends on the first having removed its file.
  for (const QByteArray& echec : {QByteArray("daemon-reload\n"), QByteArray("enable\n")}) {
    Ecrire(QStringLiteral("echecs"), echec);
    EXPECT_EQ(Gestionnaire()->Installer(Definition()), EIO) << echec.constData();
    EXPECT_FALSE(UniteEcrite()) << echec.constData();
  }
  Ecrire(QStringLiteral("echecs"), "");
  // The same definition now installs under the same name, which shows that the refused attempts
  // left nothing in the way.
  EXPECT_EQ(Gestionnaire()->Installer(Definition()), 0);
  EXPECT_TRUE(UniteEcrite());
}
