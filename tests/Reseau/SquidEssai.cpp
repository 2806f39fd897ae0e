// squid on loopback for the tests (see SquidEssai.h).

#include "SquidEssai.h"

#include "ServeurHttpEssai.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

namespace squid_essai {
namespace {

// The test server binds to port 0 and reads back the port the system chose. Its destructor closes
// the listening socket on return, which leaves the number for squid to bind.
uint16_t PortLibre() {
  uint16_t port = 0;
  TServeurHttpEssai essai([](const TRequeteRecueEssai&, TReponseEssai&) {});
  port = essai.Port();
  return port;
}

// A completed TCP handshake is the whole check: nothing is sent, and the socket is closed at once.
bool Accepte(uint16_t port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  adresse.sin_port = htons(port);
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0;
  ::close(s);
  return ok;
}

}  // namespace

// The steps depend on each other: the password file and the port come first because the settings
// name them, and the settings must be on disk before squid starts.
bool TSquid::Demarrer() {
  const QString squid = QStandardPaths::findExecutable(QStringLiteral("squid"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
  const QString aide = QStringLiteral("/usr/lib/squid/basic_ncsa_auth");
  const QString htpasswd = QStandardPaths::findExecutable(QStringLiteral("htpasswd"));
  if (squid.isEmpty()) {
    Absent = true;
    return false;
  }
  if (!QFile::exists(aide) || htpasswd.isEmpty() || !FDossier.isValid()) {
    Erreur = "basic_ncsa_auth ou htpasswd introuvable";
    return false;
  }
  const QString dossier = FDossier.path();
  const QString motsDePasse = dossier + QStringLiteral("/mots-de-passe");
  // -b takes the password from the command line, so nothing is prompted, and -c creates the file.
  // QProcess::execute gives a negative value when the tool crashes or cannot start, so the test
  // against 0 covers that too.
  if (QProcess::execute(htpasswd, {QStringLiteral("-b"), QStringLiteral("-c"), QStringLiteral("-m"), motsDePasse,
                                   Utilisateur, MotDePasseProxy}) != 0) {
    Erreur = "htpasswd a échoué";
    return false;
  }
  Port = PortLibre();
  QString reglages = QStringLiteral(
      "http_port 127.0.0.1:%1\n"
      "pid_filename %2/squid.pid\n"
      "cache_log %2/cache.log\n"
      "access_log %2/access.log\n"
      "coredump_dir %2\n"
      "cache deny all\n"
      "cache_mem 8 MB\n"
      "visible_hostname essai.invalid\n"
      "pinger_enable off\n"
      "netdb_filename none\n"
      "logfile_rotate 0\n"
      "shutdown_lifetime 0 seconds\n"
      "auth_param basic program %3 %4\n"
      "auth_param basic realm Essai\n"
      "auth_param basic children 2 startup=1\n"
      "acl authentifies proxy_auth REQUIRED\n"
      "http_access allow authentifies\n"
      "http_access deny all\n")
                         .arg(Port)
                         .arg(dossier, aide, motsDePasse);
  if (geteuid() == 0) {
    // As root, squid gives up its rights for this user, which must reach the folder.
    const passwd* compte = getpwnam("proxy");
    if (compte == nullptr) compte = getpwnam("nobody");
    if (compte != nullptr) {
      reglages += QStringLiteral("cache_effective_user %1\n").arg(QString::fromLocal8Bit(compte->pw_name));
      // QTemporaryDir creates its folder for the owner alone, so the folder must change hands as
      // well as the file: squid writes its logs there and the authentication helper reads the
      // passwords.
      for (const QString& chemin : {dossier, motsDePasse}) {
        if (chown(QFile::encodeName(chemin).constData(), compte->pw_uid, compte->pw_gid) != 0) {
          Erreur = "chown a échoué";
          return false;
        }
      }
    }
  }
  QFile fichier(dossier + QStringLiteral("/squid.conf"));
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(reglages.toUtf8()) < 0) return false;
  fichier.close();
  // Merged so that the readAll of the failure message also carries what squid wrote to its error
  // output.
  FProcessus.setProcessChannelMode(QProcess::MergedChannels);
  // -N keeps squid in the foreground, so FProcessus is the real server and the destructor can stop
  // it.
  FProcessus.start(squid, {QStringLiteral("-N"), QStringLiteral("-f"), fichier.fileName()});
  if (!FProcessus.waitForStarted(10000)) {
    Erreur = "squid n'a pas démarré";
    return false;
  }
  // Ready once it accepts connections (its start takes a moment).
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < limite) {
    if (FProcessus.state() != QProcess::Running) break;
    if (Accepte(Port)) return true;
    // Serves as the pause between two attempts: 50 ms at most, cut short if squid exits, which the
    // state check at the top of the loop then sees.
    FProcessus.waitForFinished(50);
  }
  QFile journal(dossier + QStringLiteral("/cache.log"));
  journal.open(QIODevice::ReadOnly);
  Erreur = "squid ne répond pas : " + FProcessus.readAll().toStdString() + journal.readAll().toStdString();
  return false;
}

// Squid is stopped before the members are destroyed, so nothing still writes into the temporary
// folder when it is removed. The request to terminate comes first, and the kill follows only after
// ten seconds without an exit.
TSquid::~TSquid() {
  if (FProcessus.state() != QProcess::NotRunning) {
    FProcessus.terminate();
    if (!FProcessus.waitForFinished(10000)) {
      FProcessus.kill();
      FProcessus.waitForFinished(5000);
    }
  }
}

TSquid* TestsAvecSquid::Squid = nullptr;

void TestsAvecSquid::SetUpTestSuite() {
  Squid = new TSquid;
  // A missing squid is no failure of the suite: Absent is left for SetUp, which skips each test.
  if (!Squid->Demarrer() && !Squid->Absent) FAIL() << Squid->Erreur;
}

void TestsAvecSquid::TearDownTestSuite() {
  delete Squid;
  Squid = nullptr;
}

void TestsAvecSquid::SetUp() {
  if (Squid->Absent) GTEST_SKIP() << "squid n'est pas installé : essais au travers d'un proxy sautés";
  // The port stays 0 when Demarrer gave up before choosing one, for instance without htpasswd; the
  // test then stops here with the reason.
  ASSERT_NE(Squid->Port, 0) << Squid->Erreur;
}

}  // namespace squid_essai
