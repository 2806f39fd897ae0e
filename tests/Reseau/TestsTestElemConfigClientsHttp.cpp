// The elementary configuration test against real servers on loopback: the small HTTP server of the tests, and
// squid asking for Basic authentication.

#include "Reseau/Http/TraitementTestElemConfigClientsHttp.h"
#include "ServeurHttpEssai.h"
#include "SquidEssai.h"

#include <gtest/gtest.h>

namespace {

using namespace squid_essai;

// A test whose configuration thread is a master copy of its own; the auto-proxy evaluation answers a fixed proxy.
class TTestElemEssai : public TTestElemConfigClientsHttp {
 public:
  using TTestElemConfigClientsHttp::TTestElemConfigClientsHttp;
  TypeConfigClientsHttp Maitre;
  int Defis = 0;  // calls made with the schemes of a challenge
  QString ProxyAuto;

 protected:
  bool TryGetInfoAuthProxyStocke(const QString& proxy, uint32_t schemas, uint32_t premierSchema,
                                 uint32_t& schemaRetenu, TypeInfoAuthHttp& infoAuth) override {
    if (schemas != 0) ++Defis;
    return Maitre.TryGetInfoAuthProxy(proxy, schemas, premierSchema, schemaRetenu, infoAuth);
  }
  void EvaluerAutoProxy(void*, const QString&, const QString&, uint16_t, bool, const IPtr<IAttente>&, QString& proxy,
                        QString& traces) override {
    proxy = ProxyAuto;
    traces = QStringLiteral("évalué");
  }
};

TypeConfigClientsHttp ConfigDirecte() {
  TypeConfigClientsHttp config;
  config.SetUserAgent(QStringLiteral("AdminServeurOrq"));
  config.SetGenreConfigProxy(gcpConfigTalmeo);
  return config;
}

struct CasServeur {
  int Statut;
  QByteArray Texte;
  TypeEtatTestConfigClientsHttp Etat;
  const char* InfoCompl;
};

TEST(TestElemConfigClientsHttp, LeStatutDuServeurDonneLEtat) {
  const CasServeur cas[] = {
      {200, "OK", etcSucces, "Code HTTP 200 (OK)"},
      {404, "Not Found", etcErreurServeur, "Code HTTP 404 (Not Found)"},
      {204, "No Content", etcErreurServeur, "Code HTTP 204 (No Content)"},
      {500, "Internal Server Error", etcErreurServeur, "Code HTTP 500 (Internal Server Error)"},
  };
  for (const CasServeur& c : cas) {
    TServeurHttpEssai serveur([&c](const TRequeteRecueEssai&, TReponseEssai& reponse) {
      reponse.Statut = c.Statut;
      reponse.Texte = c.Texte;
    });
    const QString url = QStringLiteral("http://127.0.0.1:%1/trs.html?x=1").arg(serveur.Port());
    TTestElemEssai test(ConfigDirecte(), url);
    test.Executer();
    EXPECT_EQ(test.Resultat().UrlTest, url);
    EXPECT_EQ(test.Resultat().Etat, c.Etat) << c.Statut;
    EXPECT_EQ(test.Resultat().InfoCompl, QString::fromUtf8(c.InfoCompl));
    EXPECT_EQ(test.Resultat().Proxy, "");
    EXPECT_TRUE(test.TabDemandesAuthProxy().isEmpty());
    const QList<TRequeteRecueEssai> requetes = serveur.Requetes();
    ASSERT_EQ(requetes.size(), 1);
    EXPECT_EQ(requetes[0].Methode, "GET");
    EXPECT_EQ(requetes[0].Chemin, "/trs.html?x=1");
    EXPECT_EQ(requetes[0].Entete("Accept"), "text/html");
    EXPECT_EQ(requetes[0].Entete("Accept-Language"), "fr-FR");
    EXPECT_EQ(requetes[0].Entete("User-Agent"), "AdminServeurOrq");
  }
}

TEST(TestElemConfigClientsHttp, UnEchecDeLEchangeDevientUnResultat) {
  uint16_t port;
  { TServeurHttpEssai ferme([](const TRequeteRecueEssai&, TReponseEssai&) {}); port = ferme.Port(); }
  const QString adresses[] = {QStringLiteral("http://127.0.0.1:%1/").arg(port), QStringLiteral("http://"),
                              QStringLiteral("pas une adresse")};
  for (const QString& url : adresses) {
    TTestElemEssai test(ConfigDirecte(), url);
    test.Executer();
    EXPECT_EQ(test.Resultat().Etat, etcErreurComm) << url.toStdString();
    EXPECT_TRUE(test.Resultat().InfoCompl.startsWith(QStringLiteral("Échec de la requête http")))
        << test.Resultat().InfoCompl.toStdString();
  }
}

TEST(TestElemConfigClientsHttp, UneConfigurationAutomatiqueDonneLeProxyEtSesTraces) {
  TServeurHttpEssai serveur([](const TRequeteRecueEssai&, TReponseEssai&) {});
  TypeConfigClientsHttp config = ConfigDirecte();
  config.SetGenreConfigProxy(gcpWpad);
  TTestElemEssai test(config, QStringLiteral("http://127.0.0.1:%1/").arg(serveur.Port()));
  test.Executer();  // no proxy found: direct access
  EXPECT_EQ(test.Resultat().Etat, etcSucces);
  EXPECT_EQ(test.Resultat().TracesAutoProxy, "évalué");
  EXPECT_EQ(test.Resultat().Proxy, "");
}

class TestElemConfigClientsHttpProxy : public TestsAvecSquid {
 protected:
  static TypeConfigClientsHttp ConfigProxy() {
    TypeConfigClientsHttp config = ConfigDirecte();
    config.SetProxyHttpTalmeo(Proxy());
    config.SetProxyHttpsTalmeo(Proxy());
    return config;
  }
};

TEST_F(TestElemConfigClientsHttpProxy, Un407SansAuthentifiantDemandeLAuthentificationApresUneRequete) {
  TServeurHttpEssai serveur([](const TRequeteRecueEssai&, TReponseEssai&) {});
  TTestElemEssai test(ConfigProxy(), QStringLiteral("http://127.0.0.1:%1/").arg(serveur.Port()));
  test.Executer();
  EXPECT_EQ(test.Resultat().Etat, etcAuthProxyNecessaire);
  EXPECT_EQ(test.Resultat().InfoCompl, "Code HTTP 407 (Proxy Authentication Required)");
  EXPECT_EQ(test.Resultat().Proxy, Proxy());
  EXPECT_EQ(test.Defis, 1) << "une seule requête";
  ASSERT_EQ(test.TabDemandesAuthProxy().size(), 1);
  EXPECT_EQ(test.TabDemandesAuthProxy()[0].Proxy, Proxy());
  EXPECT_EQ(test.TabDemandesAuthProxy()[0].SchemaRetenu, SchemasAuthHttp::Basic);
  EXPECT_TRUE(serveur.Requetes().isEmpty());
}

TEST_F(TestElemConfigClientsHttpProxy, AvecLesAuthentifiantsStockesLeTestPasse) {
  TServeurHttpEssai serveur([](const TRequeteRecueEssai&, TReponseEssai&) {});
  TTestElemEssai test(ConfigProxy(), QStringLiteral("http://127.0.0.1:%1/").arg(serveur.Port()));
  TypeInfoAuthHttp infoAuth;
  infoAuth.Schema = SchemasAuthHttp::Digest;  // stored for another scheme: the one chosen replaces it
  infoAuth.Identifiant = TypeLoginOffusque::Create(Utilisateur);
  infoAuth.MotDePasse = TypeMotDePasseOffusque::Create(MotDePasseProxy);
  test.Maitre.SetInfoAuthProxy(Proxy(), infoAuth);
  test.Executer();
  EXPECT_EQ(test.Resultat().Etat, etcSucces) << test.Resultat().InfoCompl.toStdString();
  EXPECT_TRUE(test.TabDemandesAuthProxy().isEmpty());
  EXPECT_EQ(serveur.Requetes().size(), 1);
}

}  // namespace
