// The HTTP client through a real proxy asking for Basic authentication: squid, started on loopback with its own
// settings, password file, cache and logs in a temporary folder. Skipped only when squid is not installed.

#include "Reseau/Http/ClientHttp.h"
#include "ServeurHttpEssai.h"
#include "SquidEssai.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace squid_essai;

// A session that sends every request through the proxy and answers the proxy's challenge with the credentials
// it is given (or new wrong ones each time).
class TSessionProxy : public TSessionClientsHttp {
 public:
  // Kept as host:port text, the same form the tests expect back from requete->Proxy() and in each
  // recorded call.
  explicit TSessionProxy(uint16_t portProxy) : TSessionClientsHttp({}), FProxy(QStringLiteral("127.0.0.1:%1").arg(portProxy)) {}

  // The target and the other arguments are ignored, so even an origin on loopback is reached
  // through the proxy. Without this the tests would talk to FServeur directly and never see a 407.
  bool TryGetProxy(const QString&, uint16_t, bool, const IPtr<IAttente>&, QString& proxy) override {
    proxy = FProxy;
    return true;
  }
  // Returning false means there is nothing to offer, and the 407 then stays the final answer. A
  // zero schemas is the question asked before any challenge; otherwise the scheme named by
  // premierSchema is the one answered.
  bool TryGetInfoAuthProxy(const QString& proxy, uint32_t schemas, uint32_t premierSchema,
                           TypeInfoAuthHttp& infoAuth) override {
    // Recorded ahead of every return, so Appels also counts the calls that offer nothing. The
    // tests depend on this when they compare its size.
    Appels.append({proxy, schemas, premierSchema});
    if (schemas == 0 || !AvecIdentifiants) return false;
    if (!ToujoursFaux && !infoAuth.Identifiant.EstVide()) return false;  // already offered: nothing new
    infoAuth.Schema = premierSchema;
    infoAuth.Identifiant = TypeLoginOffusque::Create(Utilisateur);
    // Appels already holds the current call, so the number changes each time: if call 1 came
    // before any challenge, the first wrong password is "faux2", then "faux3".
    infoAuth.MotDePasse = TypeMotDePasseOffusque::Create(ToujoursFaux ? QStringLiteral("faux%1").arg(Appels.size()) : MotDePasseProxy);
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

class ClientHttpProxy : public TestsAvecSquid {
 protected:
  // The client is stored behind a pointer, so its address stays valid for earlier requests when
  // FClients grows. The request belongs to the test body and is destroyed before the fixture's
  // members.
  std::unique_ptr<TRequeteHttp> Requete(TSessionProxy& session, const QString& chemin) {
    FClients.push_back(std::make_unique<TClientHttp>(session, QStringLiteral("127.0.0.1"), FServeur.Port()));
    return std::make_unique<TRequeteHttp>(*FClients.back(), FAttente, QStringLiteral("GET"), chemin, false, false,
                                          QStringLiteral("HTTP/1.1"));
  }

  // Only the end of the path selects the 404; any other path keeps the default status, expected to
  // be 200. Requetes() then tells whether a request got past the proxy.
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

TEST_F(ClientHttpProxy, Un407AvecIdentifiantsConnusEstRenvoyeEtReussit) {
  TSessionProxy session(Squid->Port);
  auto requete = Requete(session, QStringLiteral("/page"));
  requete->Executer({}, {}, true);
  EXPECT_EQ(requete->StatutReponse(), QStringLiteral("200"));
  EXPECT_EQ(requete->Reponse(), QByteArray("page d'origine"));
  EXPECT_EQ(requete->Proxy(), QStringLiteral("127.0.0.1:%1").arg(Squid->Port));
  // One call comes before the first send and one after the 407. A third would mean that the
  // accepted credentials had been asked for again.
  ASSERT_EQ(session.Appels.size(), 2);
  EXPECT_EQ(session.Appels[0].schemas, 0u);  // before any challenge
  EXPECT_EQ(session.Appels[1].schemas, SchemasAuthHttp::Basic);
  EXPECT_EQ(session.Appels[1].premier, SchemasAuthHttp::Basic);
  EXPECT_EQ(session.Appels[1].proxy, requete->Proxy());
  // The challenged attempt stopped at squid, so the origin saw only the authenticated one.
  EXPECT_EQ(FServeur.Requetes().size(), 1);
}

TEST_F(ClientHttpProxy, SansIdentifiantsLe407EstLaReponse) {
  TSessionProxy session(Squid->Port);
  session.AvecIdentifiants = false;
  auto requete = Requete(session, QStringLiteral("/page"));
  requete->Executer({}, {}, true);
  EXPECT_EQ(requete->StatutReponse(), QStringLiteral("407"));
  // This header shows that the 407 and its body come from squid and not from the origin.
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
  // With ToujoursFaux the session always has something new to offer, so only the client's own
  // limit ends the exchange. The count includes the call made before any challenge.
  EXPECT_EQ(session.Appels.size(), TReglagesClientHttp::NombreMaxEnvois);
  EXPECT_TRUE(FServeur.Requetes().isEmpty());
}

}  // namespace
