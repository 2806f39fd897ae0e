// The HTTP client through a real proxy asking for Basic authentication: squid, started on loopback with its own
// settings, password file, cache and logs in a temporary folder. Skipped only when squid is not installed.

#include "Reseau/ClientHttp.h"
#include "ServeurHttpEssai.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

const QString Utilisateur = QStringLiteral("élève");
const QString MotDePasse = QStringLiteral("sésame ouvre-toi");

uint16_t PortLibre() {
  uint16_t port = 0;
  TServeurHttpEssai essai([](const TRequeteRecueEssai&, TReponseEssai&) {});
  port = essai.Port();
  return port;
}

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

class TSquid {
 public:
  // Empty when squid could not start; Erreur says why.
  bool Demarrer() {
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
    if (QProcess::execute(htpasswd, {QStringLiteral("-b"), QStringLiteral("-c"), QStringLiteral("-m"), motsDePasse,
                                     Utilisateur, MotDePasse}) != 0) {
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
    FProcessus.setProcessChannelMode(QProcess::MergedChannels);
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
      FProcessus.waitForFinished(50);
    }
    QFile journal(dossier + QStringLiteral("/cache.log"));
    journal.open(QIODevice::ReadOnly);
    Erreur = "squid ne répond pas : " + FProcessus.readAll().toStdString() + journal.readAll().toStdString();
    return false;
  }

  ~TSquid() {
    if (FProcessus.state() != QProcess::NotRunning) {
      FProcessus.terminate();
      if (!FProcessus.waitForFinished(10000)) {
        FProcessus.kill();
        FProcessus.waitForFinished(5000);
      }
    }
  }

  bool Absent = false;
  std::string Erreur;
  uint16_t Port = 0;

 private:
  QTemporaryDir FDossier;
  QProcess FProcessus;
};

// A session that sends every request through the proxy and answers the proxy's challenge with the credentials
// it is given (or new wrong ones each time).
class TSessionProxy : public TSessionClientsHttp {
 public:
  explicit TSessionProxy(uint16_t portProxy) : TSessionClientsHttp({}), FProxy(QStringLiteral("127.0.0.1:%1").arg(portProxy)) {}

  bool TryGetProxy(const QString&, uint16_t, bool, const IPtr<IAttente>&, QString& proxy) override {
    proxy = FProxy;
    return true;
  }
  bool TryGetInfoAuthProxy(const QString& proxy, uint32_t schemas, uint32_t premierSchema,
                           TypeInfoAuthHttp& infoAuth) override {
    Appels.append({proxy, schemas, premierSchema});
    if (schemas == 0 || !AvecIdentifiants) return false;
    if (!ToujoursFaux && !infoAuth.Identifiant.EstVide()) return false;  // already offered: nothing new
    infoAuth.Schema = premierSchema;
    infoAuth.Identifiant = TypeLoginOffusque::Create(Utilisateur);
    infoAuth.MotDePasse = TypeMotDePasseOffusque::Create(ToujoursFaux ? QStringLiteral("faux%1").arg(Appels.size()) : MotDePasse);
    return true;
  }

  struct Appel {
    QString proxy;
    uint32_t schemas;
    uint32_t premier;
  };
  bool AvecIdentifiants = true;
  bool ToujoursFaux = false;
  QList<Appel> Appels;

 private:
  QString FProxy;
};

class ClientHttpProxy : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Squid = new TSquid;
    if (!Squid->Demarrer() && !Squid->Absent) FAIL() << Squid->Erreur;
  }
  static void TearDownTestSuite() {
    delete Squid;
    Squid = nullptr;
  }
  void SetUp() override {
    if (Squid->Absent) GTEST_SKIP() << "squid n'est pas installé : essais au travers d'un proxy sautés";
    ASSERT_NE(Squid->Port, 0) << Squid->Erreur;
  }

  std::unique_ptr<TRequeteHttp> Requete(TSessionProxy& session, const QString& chemin) {
    FClients.push_back(std::make_unique<TClientHttp>(session, QStringLiteral("127.0.0.1"), FServeur.Port()));
    return std::make_unique<TRequeteHttp>(*FClients.back(), FAttente, QStringLiteral("GET"), chemin, false, false,
                                          QStringLiteral("HTTP/1.1"));
  }

  static TSquid* Squid;
  TServeurHttpEssai FServeur{[](const TRequeteRecueEssai& q, TReponseEssai& r) {
    if (q.Chemin.endsWith("/absent")) {
      r.Statut = 404;
      r.Texte = "Not Found";
      r.Corps = "absent";
    } else {
      r.Corps = "page d'origine";
    }
  }};
  IPtr<IAttente> FAttente{CreerInterface<TAttenteBloquante>()};
  std::vector<std::unique_ptr<TClientHttp>> FClients;  // each outlives its requests
};

TSquid* ClientHttpProxy::Squid = nullptr;

TEST_F(ClientHttpProxy, Un407AvecIdentifiantsConnusEstRenvoyeEtReussit) {
  TSessionProxy session(Squid->Port);
  auto requete = Requete(session, QStringLiteral("/page"));
  requete->Executer({}, {}, true);
  EXPECT_EQ(requete->StatutReponse(), QStringLiteral("200"));
  EXPECT_EQ(requete->Reponse(), QByteArray("page d'origine"));
  EXPECT_EQ(requete->Proxy(), QStringLiteral("127.0.0.1:%1").arg(Squid->Port));
  ASSERT_EQ(session.Appels.size(), 2);
  EXPECT_EQ(session.Appels[0].schemas, 0u);  // before any challenge
  EXPECT_EQ(session.Appels[1].schemas, SchemasAuthHttp::Basic);
  EXPECT_EQ(session.Appels[1].premier, SchemasAuthHttp::Basic);
  EXPECT_EQ(session.Appels[1].proxy, requete->Proxy());
  EXPECT_EQ(FServeur.Requetes().size(), 1);
}

TEST_F(ClientHttpProxy, SansIdentifiantsLe407EstLaReponse) {
  TSessionProxy session(Squid->Port);
  session.AvecIdentifiants = false;
  auto requete = Requete(session, QStringLiteral("/page"));
  requete->Executer({}, {}, true);
  EXPECT_EQ(requete->StatutReponse(), QStringLiteral("407"));
  EXPECT_TRUE(requete->GetEnteteHttpParNom(QStringLiteral("X-Squid-Error")).startsWith(QStringLiteral("ERR_CACHE_ACCESS_DENIED")));
  EXPECT_FALSE(requete->Reponse().isEmpty());
  EXPECT_TRUE(FServeur.Requetes().isEmpty());
}

TEST_F(ClientHttpProxy, Un404AuTraversDuProxyFinitNormalement) {
  TSessionProxy session(Squid->Port);
  auto requete = Requete(session, QStringLiteral("/absent"));
  requete->Executer({}, {}, true);
  EXPECT_EQ(requete->StatutReponse(), QStringLiteral("404"));
  EXPECT_EQ(requete->Reponse(), QByteArray("absent"));
}

TEST_F(ClientHttpProxy, DesIdentifiantsToujoursRefusesSontRenvoyesUnNombreBorneDeFois) {
  TSessionProxy session(Squid->Port);
  session.ToujoursFaux = true;
  auto requete = Requete(session, QStringLiteral("/page"));
  requete->Executer({}, {}, true);
  EXPECT_EQ(requete->StatutReponse(), QStringLiteral("407"));
  EXPECT_EQ(session.Appels.size(), TReglagesClientHttp::NombreMaxEnvois);
  EXPECT_TRUE(FServeur.Requetes().isEmpty());
}

}  // namespace
