#include "Application/Systeme/MagasinRegistre.h"
#include "Reseau/Http/ClientHttp.h"
#include "Reseau/Proxy/EvaluateurPac.h"
#include "Reseau/Http/ExceptionWinhttp.h"
#include "Reseau/Proxy/ProxySysteme.h"
#include "support/BibliothequeChargee.h"
#include "support/MessageLeve.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The tests run far from the program's folder: the helper that evaluates proxy scripts is named for them.
class TEvaluateurPacDuBuild : public ::testing::Environment {
 public:
  void SetUp() override { TEvaluateurPac::DefinirProgramme(QStringLiteral(ORQ_EVALUATEUR_PAC_ESSAI)); }
};
[[maybe_unused]] const auto* const GEvaluateurPacDuBuild = ::testing::AddGlobalTestEnvironment(new TEvaluateurPacDuBuild);

// The registry store in a folder of the test, and the system's answers given by the test.
class ProxySysteme : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    TMagasinRegistre::DefinirFichiers(FDossier.filePath("machine.json"), FDossier.filePath("utilisateur.json"));
    FSourceAvant = TProxySysteme::DefinirSource([this](const QString& url) {
      FUrlsDemandees.append(url);
      return url.startsWith(u"https"_s) ? FReponseHttps : FReponseHttp;
    });
  }
  void TearDown() override {
    TProxySysteme::DefinirSource(FSourceAvant);
    TMagasinRegistre::DefinirFichiers({}, {});
  }

  QString ProxyDeLaRequete(uint32_t genre, const QString& serveur, uint16_t port, bool https) {
    TypeInfoCreationSessionClientsHttp info;
    info.InfoProxy.GenreConfig = genre;
    TSessionClientsHttp session(info);
    TClientHttp client(session, serveur, port);
    TRequeteHttp requete(client, CreerInterface<TAttenteBloquante>(), u"GET"_s, u"/"_s, https, false, QString());
    return requete.Proxy();
  }

  QTemporaryDir FDossier;
  TProxySysteme::TSource FSourceAvant;
  QStringList FReponseHttp{u"direct://"_s};
  QStringList FReponseHttps{u"direct://"_s};
  QStringList FUrlsDemandees;
};

TEST_F(ProxySysteme, ParDefautLesReglagesDuSystemeTantQueRienNEstEnregistre) {
  EXPECT_EQ(TypeInfoProxyHttp::GetConfigProxyParDefaut().GenreConfig, GenresConfigProxy::SansProxy);
  FReponseHttp = {u"socks://s:1080"_s, u"http://p:3128"_s};
  const TypeInfoProxyHttp info = TypeInfoProxyHttp::GetConfigProxyParDefaut();
  EXPECT_EQ(info.GenreConfig, GenresConfigProxy::ProxyNomme);
  EXPECT_EQ(info.ServeurProxy, u"http=p:3128"_s);
  EXPECT_EQ(ProxyDeLaRequete(GenresConfigProxy::ParDefaut, u"x.fr"_s, 80, false), u"p:3128"_s);
  EXPECT_EQ(ProxyDeLaRequete(GenresConfigProxy::ParDefaut, u"x.fr"_s, 443, true), QString());
}

TEST_F(ProxySysteme, ReglageEnregistreDansLaRucheMachine) {
  FReponseHttp = {u"http://systeme:1"_s};
  TypeInfoProxyHttp::SetConfigProxyParDefaut({GenresConfigProxy::ProxyNomme, u"http=p:1;https=q:2"_s, u"<local>"_s});
  EXPECT_EQ(TypeInfoProxyHttp::GetConfigProxyParDefaut(),
            (TypeInfoProxyHttp{GenresConfigProxy::ProxyNomme, u"http=p:1;https=q:2"_s, u"<local>"_s}));
  QFile f(FDossier.filePath("machine.json"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains("http=p:1;https=q:2"));
  EXPECT_EQ(ProxyDeLaRequete(GenresConfigProxy::ParDefaut, u"x.fr"_s, 443, true), u"q:2"_s);
  EXPECT_EQ(ProxyDeLaRequete(GenresConfigProxy::ParDefaut, u"intranet"_s, 80, false), QString());

  // "No proxy" is a setting too: the system's answer no longer counts.
  TypeInfoProxyHttp::SetConfigProxyParDefaut({GenresConfigProxy::SansProxy, u"ignore:1"_s, u"x"_s});
  EXPECT_EQ(TypeInfoProxyHttp::GetConfigProxyParDefaut(),
            (TypeInfoProxyHttp{GenresConfigProxy::SansProxy, QString(), QString()}));
}

TEST_F(ProxySysteme, RucheIllisibleLeveLErreurDeLAppel) {
  // The hive's folder is a file: nothing can be written there.
  QFile bloqueur(FDossier.filePath("bloqueur"));
  ASSERT_TRUE(bloqueur.open(QIODevice::WriteOnly));
  bloqueur.close();
  TMagasinRegistre::DefinirFichiers(FDossier.filePath("bloqueur/machine.json"), FDossier.filePath("u.json"));
  try {
    TypeInfoProxyHttp::SetConfigProxyParDefaut({GenresConfigProxy::ProxyNomme, u"p:1"_s, {}});
    ADD_FAILURE() << "aucune erreur";
  } catch (const EExceptionWinhttp& e) {
    // The trace names the call; the user does not read it.
    EXPECT_TRUE(e.TexteTrace().contains(u"(WinHttpSetDefaultProxyConfiguration - 0x"_s)) << e.TexteTrace().toStdString();
    EXPECT_FALSE(e.Message().contains(u"WinHttp"_s)) << e.Message().toStdString();
  }
}

// The program starts without the system's proxy library: the first question opens it, and it answers from the
// settings of the environment.
TEST(ProxySystemeBibliotheque, BibliothequeOuverteALaPremiereQuestion) {
  if (RejoueDansUnProcessusNeuf()) return;
  ASSERT_FALSE(BibliothequeChargee("libproxy.so.1"));
  qputenv("http_proxy", "http://127.0.0.1:3128");
  const QString proxy = TProxySysteme::ProxyPour(u"http://exemple.test/"_s);
  qunsetenv("http_proxy");
  EXPECT_TRUE(BibliothequeChargee("libproxy.so.1"));
  EXPECT_EQ(proxy, u"127.0.0.1:3128"_s);
}

TEST_F(ProxySysteme, ProxyAutomatiqueDemandeAuSystemePourLAdresse) {
  FReponseHttp = {u"http://auto:8080"_s, u"direct://"_s};
  EXPECT_EQ(ProxyDeLaRequete(GenresConfigProxy::Automatique, u"x.fr"_s, 8081, false), u"auto:8080"_s);
  EXPECT_EQ(FUrlsDemandees.last(), u"http://x.fr:8081/"_s);
  EXPECT_EQ(ProxyDeLaRequete(GenresConfigProxy::Automatique, u"::1"_s, 443, true), QString());
  EXPECT_EQ(FUrlsDemandees.last(), u"https://[::1]:443/"_s);
}

struct CasReponsePac {
  const char16_t* reponse;
  bool reconnue;
  const char16_t* proxies;
};

TEST(EvaluateurPac, LectureDesReponses) {
  const CasReponsePac cas[] = {
      {u"PROXY a:1; PROXY b:2", true, u"a:1;b:2"},
      {u"DIRECT", true, u""},
      {u"PROXY a:1; DIRECT; PROXY b:2", true, u"a:1"},
      {u"  proxy   a:1 ;;SOCKS s:1; HTTPS c:3", true, u"a:1;c:3"},
      {u"SOCKS5 s:1", true, u""},
      {u"PROXY http://x/;PROXY a=b:1; PROXY", true, u""},
      {u"", false, u""},
      {u"n'importe quoi", false, u""},
  };
  for (const CasReponsePac& c : cas) {
    QString proxies = u"x"_s;
    EXPECT_EQ(TEvaluateurPac::LireReponse(QString::fromUtf16(c.reponse), proxies), c.reconnue)
        << QString::fromUtf16(c.reponse).toStdString();
    EXPECT_EQ(proxies, QString::fromUtf16(c.proxies)) << QString::fromUtf16(c.reponse).toStdString();
  }
}

TEST(EvaluateurPac, ScriptEvalueDansSonProcessus) {
  const TResultatPac deux = TEvaluateurPac::Evaluer(
      "function FindProxyForURL(url, host) { return host == 'a.fr' ? 'PROXY p:1; PROXY q:2' : 'DIRECT'; }",
      u"http://a.fr/x"_s);
  EXPECT_TRUE(deux.Succes) << deux.Erreur.toStdString();
  EXPECT_EQ(deux.Proxies, u"p:1;q:2"_s);
  const TResultatPac direct = TEvaluateurPac::Evaluer(
      "function FindProxyForURL(url, host) { return isPlainHostName(host) ? 'PROXY p:1' : 'DIRECT'; }",
      u"http://b.fr/"_s);
  EXPECT_TRUE(direct.Succes);
  EXPECT_EQ(direct.Proxies, QString());

  const TResultatPac leve =
      TEvaluateurPac::Evaluer("function FindProxyForURL(url, host) { throw 'non'; }", u"http://a.fr/"_s);
  EXPECT_FALSE(leve.Succes);
  EXPECT_TRUE(leve.Erreur.startsWith(u"Le script de configuration automatique a échoué : "_s)) << leve.Erreur.toStdString();
  const TResultatPac syntaxe = TEvaluateurPac::Evaluer("function (", u"http://a.fr/"_s);
  EXPECT_FALSE(syntaxe.Succes);
}

TEST(EvaluateurPac, LeProgrammeEstACoteDeLExecutableOuDansLeDossierInstalle) {
  TEvaluateurPac::DefinirProgramme(QString());
  const QString programme = TEvaluateurPac::Programme();
  TEvaluateurPac::DefinirProgramme(QStringLiteral(ORQ_EVALUATEUR_PAC_ESSAI));
  EXPECT_TRUE(programme == QCoreApplication::applicationDirPath() + u"/orq-evaluateur-pac"_s ||
              programme.endsWith(u"/libexec/orq-evaluateur-pac"_s))
      << programme.toStdString();
}

TEST(EvaluateurPac, UneSortieTropLongueArreteLEvaluateurAuPlafond) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  struct Cas {
    const char* Corps;
    bool Succes;
    QString Erreur;
  };
  // Each helper writes far more than the cap, then would hang for longer than the test's delay.
  const Cas cas[] = {
      {"printf 'PROXY p:1; '; head -c 300000 /dev/zero | tr '\\0' ' '", true, QString()},
      {"head -c 300000 /dev/zero | tr '\\0' x >&2", false, u"Le script de configuration automatique a échoué : "_s},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Corps);
    const QString chemin = dossier.filePath(u"bavard.sh"_s);
    QFile::remove(chemin);
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("#!/bin/sh\n") + c.Corps + "\nexec sleep 60\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    TEvaluateurPac::DefinirProgramme(chemin);
    const TResultatPac resultat = TEvaluateurPac::Evaluer("", u"http://a.fr/"_s, 30000);
    TEvaluateurPac::DefinirProgramme(QStringLiteral(ORQ_EVALUATEUR_PAC_ESSAI));
    EXPECT_EQ(resultat.Succes, c.Succes) << resultat.Erreur.toStdString();
    if (c.Succes) {
      EXPECT_EQ(resultat.Proxies, u"p:1"_s);
    }
    EXPECT_TRUE(resultat.Erreur.startsWith(c.Erreur)) << resultat.Erreur.toStdString();
    EXPECT_FALSE(resultat.Erreur.contains(u"n'a pas répondu"_s));
    EXPECT_LE(resultat.Erreur.size(), 64 * 1024 + 100);
  }
}

TEST(EvaluateurPac, ScriptQuiBoucleArreteOuAnnule) {
  const QByteArray boucle = "function FindProxyForURL(url, host) { for (;;) {} }";
  const TResultatPac delai = TEvaluateurPac::Evaluer(boucle, u"http://a.fr/"_s, 1);
  EXPECT_FALSE(delai.Succes);
  EXPECT_EQ(delai.Erreur, u"Le script de configuration automatique n'a pas répondu dans les 1 ms permises."_s);

  std::atomic<bool> annuler{true};
  const TResultatPac annule = TEvaluateurPac::Evaluer(boucle, u"http://a.fr/"_s, 60000, &annuler);
  EXPECT_FALSE(annule.Succes);
  EXPECT_EQ(annule.Erreur, u"L'évaluation du script de configuration automatique a été annulée."_s);
}

}  // namespace
