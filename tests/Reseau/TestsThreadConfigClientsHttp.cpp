#include "Application/Systeme/MagasinRegistre.h"
#include "Reseau/Chiffrement/SceauSecrets.h"
#include "Reseau/Proxy/EvaluateurPac.h"
#include "Reseau/Proxy/ProxySysteme.h"
#include "Reseau/Http/ThreadConfigClientsHttp.h"
#include "Reseau/Proxy/TraitementAutoProxy.h"
#include "ServeurHttpEssai.h"
#include "support/MessageLeve.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Ends a wait once a test's condition holds; checked every few milliseconds.
class TConditionEssai : public TObjetInterfacable, public IConditionFinDAttente {
  ORQ_INTERFACES(TConditionEssai, TObjetInterfacable, IConditionFinDAttente)

 public:
  explicit TConditionEssai(std::function<bool()> test)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FTest(std::move(test)) {}
  bool AttenteTerminee(bool, bool) override { return FTest(); }

 private:
  std::function<bool()> FTest;
};

// The configuration thread over a folder of the test, with the system's proxy and the user's stores of the test.
class ThreadConfigClientsHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    TMagasinRegistre::DefinirFichiers(FDossier.filePath("machine.json"), FDossier.filePath("utilisateur.json"));
    FSourceAvant = TProxySysteme::DefinirSource([](const QString&) { return QStringList{u"direct://"_s}; });
    TTraitementRechercheParamProxyNavigateurs::DefinirDossierProfilsFirefox(FDossier.filePath("firefox/"));
    FDetecteurAvant = TReglagesDecouverteProxy::DefinirDetecteurWpad([this](uint32_t cible) {
      return cible == 2 ? FUrlWpad : QString();
    });
  }
  void TearDown() override {
    FThread.reset();
    TReglagesDecouverteProxy::DefinirDetecteurWpad(FDetecteurAvant);
    TReglagesDecouverteProxy::DefinirDelaiEvaluation(TEvaluateurPac::DelaiParDefaut);
    TTraitementRechercheParamProxyNavigateurs::DefinirDossierProfilsFirefox({});
    TProxySysteme::DefinirSource(FSourceAvant);
    TMagasinRegistre::DefinirFichiers({}, {});
  }

  void Demarrer() {
    FThread = CreerUnique<TThreadConfigClientsHttp>(FDossier.path() + u"/config"_s, u"AgentEssai/1.0"_s);
    FThread->Start();
    FThread->AttendreFinInitialisation();
  }
  TypeConfigClientsHttp Copie() {
    TypeConfigClientsHttp copie;
    FThread->VerifierChangementConfig(copie, false);
    return copie;
  }
  // Until the test holds, or the thread has ended (the test then fails on what it finds).
  void Attendre(std::function<bool()> test) {
    int essais = 0;
    FAttente->Attendre(CreerInterface<TConditionEssai>([&] { return test() || FThread->Finished() || ++essais > 1000; }), 10);
    ASSERT_FALSE(FThread->Finished());
    ASSERT_LE(essais, 1000) << ContenuFichier().constData();
  }
  void AttendreTraitement(const IPtr<ITraitementConfigClientsHttp>& traitement) {
    FThread->AjouterTraitement(traitement);
    FAttente->Attendre(CreerInterface<TConditionFinDAttenteTraitementConfigClientsHttp>(FThread.get(), traitement), 0);
  }
  QByteArray ContenuFichier() {
    QFile f(FThread->Fichier());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir FDossier;
  TProxySysteme::TSource FSourceAvant;
  TReglagesDecouverteProxy::TDetecteurWpad FDetecteurAvant;
  QString FUrlWpad;
  std::unique_ptr<TThreadConfigClientsHttp> FThread;
  IPtr<TAttenteBloquante> FAttente{CreerInterface<TAttenteBloquante>()};
};

TEST_F(ThreadConfigClientsHttp, ChangementsContreLaCopieDeLAppelant) {
  Demarrer();
  TypeConfigClientsHttp c1 = Copie();
  TypeConfigClientsHttp c2 = c1;
  EXPECT_EQ(c1.UserAgent(), u"AgentEssai/1.0"_s);
  EXPECT_TRUE(c1.TabExceptionsProxiesConnues().contains(u"<local>"_s));
  EXPECT_EQ(c1.TabUrlTest().size(), 2);

  EXPECT_TRUE(FThread->SetProxyHttpTalmeo(u"p:1"_s, c1));
  EXPECT_EQ(c1.ProxyHttpTalmeo(), u"p:1"_s);
  // The second copy is stale: refreshed, its change is not made.
  EXPECT_TRUE(FThread->SetProxyHttpsTalmeo(u"q:2"_s, c2));
  EXPECT_EQ(c2.ProxyHttpTalmeo(), u"p:1"_s);
  EXPECT_TRUE(c2.ProxyHttpsTalmeo().isEmpty());
  // The same value again changes nothing.
  EXPECT_FALSE(FThread->SetProxyHttpTalmeo(u"p:1"_s, c2));
  EXPECT_EQ(MessageLeve<Exception>([&] { FThread->AjouterProxyConnu(u"http://p:1"_s, c2); }),
            u"Un nom de serveur ne doit pas contenir le caractère \"/\""_s);
  EXPECT_EQ(MessageLeve<Exception>([&] { FThread->RenommerExceptionProxiesConnue(u"a"_s, u"a/b"_s, c2); }),
            u"Un nom de serveur ne doit pas contenir le caractère \"/\""_s);

  // Credentials stay in the thread's copy.
  TypeInfoAuthHttp info;
  info.Schema = SchemasAuthHttp::Basic;
  info.Identifiant = TypeLoginOffusque::Create(u"u"_s);
  info.MotDePasse = TypeMotDePasseOffusque::Create(u"secret"_s);
  FThread->SetInfoAuthProxy(u"p:1"_s, info);
  EXPECT_EQ(FThread->GetTabProxiesAvecInfoAuth(), QStringList{u"p:1"_s});
  EXPECT_TRUE(FThread->VerifierChangementConfig(c2, false));
  EXPECT_TRUE(c2.GetTabProxiesAvecInfoAuth().isEmpty());

  // Stopping writes what is pending; the password is not in the shared file.
  FThread->DemanderArret();
  FThread->WaitFor();
  const QByteArray fichier = ContenuFichier();
  EXPECT_TRUE(fichier.contains("<ProxyHttpTalmeo>p:1</ProxyHttpTalmeo>")) << fichier.constData();
  EXPECT_TRUE(fichier.contains("InfoAuthProxy Proxy=\"p:1\""));
  EXPECT_FALSE(fichier.contains("MotDePasse"));
}

TEST_F(ThreadConfigClientsHttp, FichierModifieParUnAutreProcessusEstRelu) {
  QDir().mkpath(FDossier.filePath("config"));
  {
    QFile f(FDossier.filePath("config/ConfigClientsHttp.xcfg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"1\"><Version1>"
            "<ProxiesConnus><Proxy>a/b:1</Proxy><Proxy>ok:1</Proxy></ProxiesConnus></Version1></ROOT>");
  }
  Demarrer();
  // A name with "/" found in the file is removed at load.
  EXPECT_EQ(Copie().TabProxiesConnus(), QStringList{u"ok:1"_s});
  // That removal is written back; another process edits the file afterwards.
  Attendre([&] { return !ContenuFichier().contains("a/b:1"); });

  QFile f(FThread->Fichier());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"1\"><Version1>"
          "<GenreConfigProxy>gcpWpad</GenreConfigProxy></Version1></ROOT>");
  f.close();
  TypeConfigClientsHttp copie = Copie();
  Attendre([&] {
    FThread->VerifierChangementConfig(copie, false);
    return copie.GenreConfigProxy() == gcpWpad;
  });
  EXPECT_EQ(copie.GenreConfigProxy(), gcpWpad);
}

// An older file, with a proxy password in the form anyone who reads it undoes, written by another process: read
// again, the password is sealed in the user's store and the file is written again without it.
TEST_F(ThreadConfigClientsHttp, UnAncienFichierAvecMotDePasseEstReecritSansLuiQuandIlEstRelu) {
  TSceauSecrets::DefinirFichierCle(FDossier.filePath("cle-secrets"));
  const auto oublierCle = qScopeGuard([] { TSceauSecrets::DefinirFichierCle(QString()); });
  Demarrer();
  const QString ancien = TypeMotDePasseOffusque::Create(u"secret du proxy"_s).VersChaineStockage();
  // Written whole at once, as a program saves its settings: a file being written is not read half-way.
  QSaveFile f(FThread->Fichier());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"1\"><Version1><InfoAuthProxies>"
          "<InfoAuthProxy Proxy=\"p:80\"><Schema>1</Schema><Identifiant>%1</Identifiant><MotDePasse>%2</MotDePasse>"
          "</InfoAuthProxy></InfoAuthProxies></Version1></ROOT>"_s
              .arg(TypeLoginOffusque::Create(u"u"_s).VersChaineStockage(), ancien)
              .toUtf8());
  ASSERT_TRUE(f.commit());
  Attendre([&] {
    const QByteArray contenu = ContenuFichier();
    return contenu.contains("InfoAuthProxy Proxy=\"p:80\"") && !contenu.contains("MotDePasse");
  });
  EXPECT_FALSE(ContenuFichier().contains(ancien.toLatin1()));
  TypeMotDePasseOffusque lu;
  ASSERT_TRUE(TMotsDePasseProxiesUtilisateur::Lire(u"p:80"_s, lu));
  EXPECT_EQ(lu.EnClair(), u"secret du proxy"_s);
}

TEST_F(ThreadConfigClientsHttp, ScriptDeConfigurationAutomatiqueADeuxProxies) {
  TServeurHttpEssai serveur([](const TRequeteRecueEssai& requete, TReponseEssai& reponse) {
    if (requete.Chemin == "/erreur.pac") {
      reponse.Corps = "function FindProxyForURL(url, host) { throw new Error('panne'); }";
    } else if (requete.Chemin == "/boucle.pac") {
      reponse.Corps = "function FindProxyForURL(url, host) { for (;;) {} }";
    } else if (requete.Chemin == "/p.pac") {
      reponse.Corps = "function FindProxyForURL(url, host) { return 'PROXY p1:8080; PROXY p2:8081; DIRECT'; }";
    } else {
      reponse.Statut = 404;
      reponse.Texte = "Not Found";
    }
  });
  Demarrer();
  const QString base = u"http://127.0.0.1:"_s + QString::number(serveur.Port());
  const IPtr<TTraitementAutoProxy> t =
      CreerInterface<TTraitementAutoProxy>(FAttente, FThread.get(), u"AgentEssai/1.0"_s, base + u"/p.pac"_s,
                                           u"http://a.fr/"_s);
  AttendreTraitement(IPtr<ITraitementConfigClientsHttp>(static_cast<ITraitementAutoProxy*>(t.get())));
  EXPECT_TRUE(t->GetSucces()) << t->GetTraces().toStdString();
  EXPECT_EQ(t->GetProxy(), u"p1:8080"_s);
  EXPECT_TRUE(t->GetTraces().contains(u"Serveurs proxy obtenus : p1:8080;p2:8081\r\n"_s));
  const TypeConfigClientsHttp copie = Copie();
  EXPECT_TRUE(copie.TabProxiesConnus().contains(u"p1:8080"_s));
  EXPECT_TRUE(copie.TabProxiesConnus().contains(u"p2:8081"_s));
  // The script was fetched without credentials.
  EXPECT_TRUE(serveur.Requetes().first().Entete("Authorization").isNull());

  // A missing script: a failure told in the traces, no proxy.
  const IPtr<TTraitementAutoProxy> absent = TTraitementAutoProxy::CreateCompUrl(
      FAttente, FThread.get(), u"AgentEssai/1.0"_s, base + u"/absent.pac"_s, u"a.fr"_s, 443, true);
  AttendreTraitement(IPtr<ITraitementConfigClientsHttp>(static_cast<ITraitementAutoProxy*>(absent.get())));
  EXPECT_FALSE(absent->GetSucces());
  EXPECT_TRUE(absent->GetProxy().isEmpty());
  EXPECT_EQ(absent->GetUrl(), u"https://a.fr"_s);
  EXPECT_TRUE(absent->GetTraces().contains(u"404"_s)) << absent->GetTraces().toStdString();

  // A script that fails: the traces say the request failed, with the call, its code and its meaning.
  const IPtr<TTraitementAutoProxy> erreur = CreerInterface<TTraitementAutoProxy>(
      FAttente, FThread.get(), u"AgentEssai/1.0"_s, base + u"/erreur.pac"_s, u"http://a.fr/"_s);
  AttendreTraitement(IPtr<ITraitementConfigClientsHttp>(static_cast<ITraitementAutoProxy*>(erreur.get())));
  EXPECT_FALSE(erreur->GetSucces());
  EXPECT_TRUE(erreur->GetTraces().contains(u"Échec de la requête http (WinHttpGetProxyForUrl - 0x00002F92)\r\n"
                                           u"Auncun proxy n'a pu être localisé pour l'URL spécifiée.\r\n"_s))
      << erreur->GetTraces().toStdString();

  // WPAD that finds no script: the traces say the automatic detection failed.
  FUrlWpad.clear();
  const IPtr<TTraitementAutoProxy> wpad = CreerInterface<TTraitementAutoProxy>(
      FAttente, FThread.get(), u"AgentEssai/1.0"_s, QString(), u"http://a.fr/"_s);
  AttendreTraitement(IPtr<ITraitementConfigClientsHttp>(static_cast<ITraitementAutoProxy*>(wpad.get())));
  EXPECT_FALSE(wpad->GetSucces());
  EXPECT_TRUE(wpad->GetTraces().contains(u"Échec de la requête http (WinHttpGetProxyForUrl - 0x00002F94)\r\n"
                                         u"La détection automatique du proxy a échoué.\r\n"_s))
      << wpad->GetTraces().toStdString();

  // A script that loops: stopping the thread cancels it.
  const IPtr<TTraitementAutoProxy> boucle = CreerInterface<TTraitementAutoProxy>(
      IPtr<IReveilThread>(), FThread.get(), u"AgentEssai/1.0"_s, base + u"/boucle.pac"_s, u"http://a.fr/"_s);
  FThread->AjouterTraitement(IPtr<ITraitementConfigClientsHttp>(static_cast<ITraitementAutoProxy*>(boucle.get())));
  FThread.reset();
  EXPECT_TRUE(boucle->EstAcheve());
  EXPECT_FALSE(boucle->GetSucces());
  // Cancelled while its script was fetched or run.
  EXPECT_TRUE(boucle->GetTraces().contains(u"annulée"_s) || boucle->GetTraces().contains(u"interrompue"_s))
      << boucle->GetTraces().toStdString();
}

TEST_F(ThreadConfigClientsHttp, WpadEtReglagesDesNavigateurs) {
  FUrlWpad = u"http://wpad.exemple.fr/wpad.dat"_s;
  QDir().mkpath(FDossier.filePath("firefox/abc.default"));
  QFile prefs(FDossier.filePath("firefox/abc.default/prefs.js"));
  ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
  prefs.write("user_pref(\"network.proxy.autoconfig_url\", \"http://pac.fr/p.pac\");\n"
              "user_pref(\"network.proxy.http\", \"ff\");\n"
              "user_pref(\"network.proxy.no_proxies_on\", \"a.fr, b.fr\");\n"
              "user_pref(\"network.proxy.ssl\", \"fs\");\nuser_pref(\"network.proxy.ssl_port\", 3129);\n");
  prefs.close();
  Demarrer();
  AttendreTraitement(CreerInterface<TTraitementWpad>(FAttente, FThread.get(), 2));
  EXPECT_EQ(Copie().UrlConfigProxies(), FUrlWpad);
  FUrlWpad = u"http://wpad.autre.fr/wpad.dat"_s;
  AttendreTraitement(CreerInterface<TTraitementWpad>(FAttente, FThread.get(), 2));
  TypeConfigClientsHttp copie = Copie();
  EXPECT_EQ(copie.UrlConfigProxies(), u"http://wpad.exemple.fr/wpad.dat"_s);
  EXPECT_TRUE(copie.TabUrlConfigProxiesConnues().contains(FUrlWpad));

  const IPtr<TTraitementRechercheParamProxyNavigateurs> navigateurs =
      CreerInterface<TTraitementRechercheParamProxyNavigateurs>();
  FThread->AjouterTraitement(navigateurs);
  Attendre([&] { return navigateurs->EstAcheve(); });
  copie = Copie();
  EXPECT_TRUE(copie.TabUrlConfigProxiesConnues().contains(u"http://pac.fr/p.pac"_s));
  EXPECT_TRUE(copie.TabProxiesConnus().contains(u"fs:3129"_s));
  EXPECT_FALSE(copie.TabProxiesConnus().filter(u"ff"_s).size());  // an HTTP proxy without a port adds none
  EXPECT_TRUE(copie.TabExceptionsProxiesConnues().contains(u"b.fr"_s));
}

struct CasPrefs {
  const char* texte;
  QStringList proxies;
  QStringList exceptions;
  QStringList urls;
};

TEST(PrefsFirefox, LectureDesClesDansLOrdre) {
  const CasPrefs cas[] = {
      {"user_pref(\"network.proxy.http\", \"h\");\nuser_pref(\"network.proxy.http_port\", 80);\n", {u"h:80"_s}, {}, {}},
      // No port for HTTP: nothing, and the search goes on from the same place.
      {"user_pref(\"network.proxy.http\", \"h\");\nuser_pref(\"network.proxy.ssl\", \"s\");\n"
       "user_pref(\"network.proxy.ssl_port\", 443);\n",
       {u"s:443"_s}, {}, {}},
      {"user_pref(\"network.proxy.no_proxies_on\", \"a,, b ,c/d\");", {}, {u"a"_s, u"b"_s}, {}},
      // Keys out of order are not found.
      {"user_pref(\"network.proxy.ssl\", \"s\");\nuser_pref(\"network.proxy.ssl_port\", 1);\n"
       "user_pref(\"network.proxy.autoconfig_url\", \"http://x/p\");\n",
       {}, {}, {u"http://x/p"_s}},
      {"user_pref(\"network.proxy.http\", \"h", {}, {}, {}},
  };
  for (const CasPrefs& c : cas) {
    TypeConfigClientsHttp config;
    TTraitementRechercheParamProxyNavigateurs::LirePrefsFirefox(QString::fromUtf8(c.texte), config);
    EXPECT_EQ(config.TabProxiesConnus(), c.proxies) << c.texte;
    EXPECT_EQ(config.TabExceptionsProxiesConnues(), c.exceptions) << c.texte;
    EXPECT_EQ(config.TabUrlConfigProxiesConnues(), c.urls) << c.texte;
  }
}

TEST(Wpad, AdressesEssayeesParDomaine) {
  EXPECT_EQ(TReglagesDecouverteProxy::CandidatsWpad(u"Ecole.Exemple.fr"_s),
            (QStringList{u"http://wpad.ecole.exemple.fr/wpad.dat"_s, u"http://wpad.exemple.fr/wpad.dat"_s}));
  EXPECT_TRUE(TReglagesDecouverteProxy::CandidatsWpad(u"fr"_s).isEmpty());
  EXPECT_TRUE(TReglagesDecouverteProxy::CandidatsWpad(QString()).isEmpty());
}

TEST(Wpad, AdresseAnnonceeParLesBauxDhcp) {
  const struct {
    const char* bail;
    const char* url;
  } cas[] = {
      // NetworkManager's state of a device: the [dhcp4] section only.
      {"[device]\nmanaged=true\n[dhcp4]\ndhcp_lease_time=3600\nwpad=http://wpad.ecole.fr/proxy.pac\n",
       "http://wpad.ecole.fr/proxy.pac"},
      {"[dhcp6]\nwpad=http://ailleurs/p.pac\n", ""},
      // dhclient: the last lease counts, as text or as bytes ending with a null.
      {"lease {\n  interface \"eth0\";\n  option unknown-252 \"http://ancien/wpad.dat\";\n}\n"
       "lease {\n  interface \"eth0\";\n  option wpad \"https://w.ecole.fr/wpad.dat\";\n}\n",
       "https://w.ecole.fr/wpad.dat"},
      {"lease {\n  option unknown-252 68:74:74:70:3a:2f:2f:77:2f:70:2e:70:61:63:00;\n}\n", "http://w/p.pac"},
      {"lease {\n  option wpad \"http://a/p.pac\";\n}\nlease {\n  option routers 10.0.0.1;\n}\n", ""},
      // Only a web address of printable characters is taken.
      {"lease {\n  option wpad \"file:///etc/passwd\";\n}\n", ""},
      {"lease {\n  option wpad \"http://a b/p.pac\";\n}\n", ""},
      {"lease {\n  option unknown-252 68:74:7g;\n}\n", ""},
  };
  for (const auto& c : cas) EXPECT_EQ(TReglagesDecouverteProxy::UrlWpadBailDhcp(c.bail), QString::fromLatin1(c.url)) << c.bail;

  // Detection reads the newest lease that announces an address, and DNS is not asked for DHCP alone.
  QTemporaryDir dossier;
  const auto deposer = [&](const char* nom, const QByteArray& contenu, int age) {
    QFile f(dossier.filePath(QString::fromLatin1(nom)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
    // Written out before the time is set, or the close would date the file now.
    f.flush();
    f.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime);
  };
  deposer("dhclient.eth0.leases", "lease {\n  option wpad \"http://vieux/wpad.dat\";\n}\n", 100);
  deposer("dhclient.eth1.leases", "lease {\n  option wpad \"http://recent/wpad.dat\";\n}\n", 10);
  deposer("sans-option", "lease {\n}\n", 0);
  const auto avant = TReglagesDecouverteProxy::DefinirDetecteurWpad({});
  TReglagesDecouverteProxy::DefinirDossiersBauxDhcp({dossier.path()});
  EXPECT_EQ(TReglagesDecouverteProxy::DetecterUrlWpad(1), u"http://recent/wpad.dat"_s);
  TReglagesDecouverteProxy::DefinirDossiersBauxDhcp({dossier.filePath(u"absent"_s)});
  EXPECT_TRUE(TReglagesDecouverteProxy::DetecterUrlWpad(1).isEmpty());
  TReglagesDecouverteProxy::DefinirDossiersBauxDhcp({});
  TReglagesDecouverteProxy::DefinirDetecteurWpad(avant);
}

TEST_F(ThreadConfigClientsHttp, FinDuThreadRelanceSonExceptionDansLesAttentes) {
  // The folder of the file is a file: the start-up fails, and the creator gets the error.
  QFile bloqueur(FDossier.filePath("config"));
  ASSERT_TRUE(bloqueur.open(QIODevice::WriteOnly));
  bloqueur.close();
  FThread = CreerUnique<TThreadConfigClientsHttp>(FDossier.path() + u"/config"_s, u"A"_s);
  FThread->Start();
  EXPECT_NE(MessageLeve<Exception>([&] { FThread->AttendreFinInitialisation(); }), u"<rien>"_s);

  // A thread that ended without an exception: "Aucun message".
  FThread = CreerUnique<TThreadConfigClientsHttp>(FDossier.path() + u"/autre"_s, u"A"_s);
  FThread->Start();
  FThread->AttendreFinInitialisation();
  FThread->DemanderArret();
  FThread->WaitFor();
  const auto condition = CreerInterface<TConditionFinDAttenteTraitementConfigClientsHttp>(
      FThread.get(), CreerInterface<TTraitementRechercheParamProxyNavigateurs>());
  EXPECT_EQ(MessageLeve<Exception>([&] { condition->AttenteTerminee(false, false); }), u"Aucun message"_s);
}

}  // namespace
