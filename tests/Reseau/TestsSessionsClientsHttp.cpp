// The HTTP client service over a real configuration thread, its file in a folder of the test, tested against
// servers on loopback (and squid for proxy credentials). The built-in test address is one of the test's servers.

#include "Reseau/Http/SessionsClientsHttp.h"

#include "Application/Systeme/MagasinRegistre.h"
#include "Reseau/Proxy/ProxySysteme.h"
#include "Reseau/Proxy/TraitementAutoProxy.h"
#include "Reseau/Http/TraitementRechercheAutresConfigClientsHttp.h"
#include "ServeurHttpEssai.h"
#include "SquidEssai.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <mutex>

using namespace Qt::StringLiterals;

namespace {

using namespace squid_essai;

// Asks nobody: gives the credentials it holds (or refuses) and counts the questions.
class TSessionsEssai : public TSessionsClientsHttp {
 public:
  using TSessionsClientsHttp::TSessionsClientsHttp;
  // True gives squid's credentials to each question; false plays a user who declines.
  bool Donner = true;
  // One entry per question, in order, so a test can tell a question never asked from one asked
  // twice.
  QStringList Questions;

  // The proxy is recorded before the decision, so a refusal counts as a question too. On refusal
  // infoAuth is left as it came.
  bool DemanderInfoAuthProxy(const QString& proxy, TypeInfoAuthHttp& infoAuth) override {
    Questions.append(proxy);
    if (!Donner) return false;
    infoAuth.Identifiant = TypeLoginOffusque::Create(Utilisateur);
    infoAuth.MotDePasse = TypeMotDePasseOffusque::Create(MotDePasseProxy);
    return true;
  }
};

// Counts the notifications it receives, so a test can check both that a change was announced and
// that a call without effect was not.
class TAbonneEssai : public TObjetInterfacable, public IAbonneChangementConfigClientsHttp {
  ORQ_INTERFACES(TAbonneEssai, TObjetInterfacable, IAbonneChangementConfigClientsHttp)

 public:
  TAbonneEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SurChangementConfig() override { ++Nb; }
  int Nb = 0;
};

// What every test of the service puts in place and takes back: the registry stores, the system's proxy (direct),
// the browsers' folder, the WPAD detection (counted), the built-in test address (the page server).
class TEnvironnementSessions {
 public:
  // Keeps the former proxy source, WPAD detector and test address as it replaces them. Calls must
  // alternate with Desinstaller: a second call in a row would save the substitutes as if they were
  // the originals.
  void Installer() {
    ASSERT_TRUE(FDossier.isValid());
    TMagasinRegistre::DefinirFichiers(FDossier.filePath("machine.json"), FDossier.filePath("utilisateur.json"));
    // Answers direct for every request, so the proxy settings of the machine running the tests
    // cannot alter the results.
    FSourceAvant = TProxySysteme::DefinirSource([](const QString&) { return QStringList{u"direct://"_s}; });
    TTraitementRechercheParamProxyNavigateurs::DefinirDossierProfilsFirefox(FDossier.filePath("firefox/"));
    FDetecteurAvant = TReglagesDecouverteProxy::DefinirDetecteurWpad([this](uint32_t cible) {
      // The detector can be called from another thread than the one that reads the list through
      // CiblesWpad, hence the lock on both sides.
      std::lock_guard verrou(FVerrou);
      FCiblesWpad.append(cible);
      return QString();
    });
    FUrlIntegreeAvant = TypeConfigClientsHttp::DefinirUrlTestIntegree(UrlPage());
  }
  void Desinstaller() {
    // The service is released first, while the stores, the proxy source and the detector of the
    // test are still in place, so its last work does not run against the restored ones.
    Sessions = nullptr;
    TypeConfigClientsHttp::DefinirUrlTestIntegree(FUrlIntegreeAvant);
    TReglagesDecouverteProxy::DefinirDetecteurWpad(FDetecteurAvant);
    TTraitementRechercheParamProxyNavigateurs::DefinirDossierProfilsFirefox({});
    TProxySysteme::DefinirSource(FSourceAvant);
    TMagasinRegistre::DefinirFichiers({}, {});
  }
  // The service, its test addresses reduced to the built-in one.
  void Creer() {
    Sessions = CreerInterface<TSessionsEssai>(FDossier.filePath("Commun"), u"AgentEssai/1.0"_s);
    Sessions->SupprimerTabUrlTest(Sessions->GetTabUrlTest());
  }
  QString Chemin(const char* nom) const { return FDossier.filePath(QString::fromLatin1(nom)); }
  QString UrlPage() const { return u"http://127.0.0.1:%1/page"_s.arg(FPage.Port()); }
  QList<uint32_t> CiblesWpad() {
    // The copy is made under the lock, so the caller can sort or compare its list while detections
    // continue.
    std::lock_guard verrou(FVerrou);
    return FCiblesWpad;
  }

  IPtr<TSessionsEssai> Sessions;
  IPtr<IAttente> Attente{CreerInterface<TAttenteBloquante>()};

 private:
  QTemporaryDir FDossier;
  // Only the body is set; the tests count on the reply's default status, 200 (OK).
  TServeurHttpEssai FPage{[](const TRequeteRecueEssai&, TReponseEssai& reponse) { reponse.Corps = "page"; }};
  TProxySysteme::TSource FSourceAvant;
  TReglagesDecouverteProxy::TDetecteurWpad FDetecteurAvant;
  QString FUrlIntegreeAvant;
  std::mutex FVerrou;
  QList<uint32_t> FCiblesWpad;
};

// GoogleTest builds a new fixture for each test, so each one starts with its own folder, page
// server and empty list of WPAD targets.
class SessionsClientsHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    E.Installer();
    E.Creer();
  }
  void TearDown() override { E.Desinstaller(); }
  TEnvironnementSessions E;
};

TEST_F(SessionsClientsHttp, UnRenommageSansChangementOuUneListeVideNeContactePasLeThread) {
  TSessionsEssai& s = *E.Sessions;
  // Calls that must change nothing. The removals return no value, so their lambdas return false to
  // pass through the same check as the renames.
  const std::function<bool()> sansEffet[] = {
      [&] { return s.RenommerProxyConnu(u"a:1"_s, u"a:1"_s); },
      [&] { return s.RenommerExceptionProxiesConnue(u"x"_s, u"x"_s); },
      [&] { return s.RenommerUrlConfigProxiesConnue(u"http://c/p.pac"_s, u"http://c/p.pac"_s); },
      [&] { return s.RenommerUrlTest(u"http://t/"_s, u"http://t/"_s); },
      [&] { s.SupprimerTabProxiesConnus({}); return false; },
      [&] { s.SupprimerTabExceptionsProxiesConnues({}); return false; },
      [&] { s.SupprimerTabUrlConfigProxiesConnues({}); return false; },
      [&] { s.SupprimerTabUrlTest({}); return false; },
  };
  for (const auto& appel : sansEffet) {
    // The count is taken again before each call, so a failure points at that call alone and not at
    // the sum of the earlier ones.
    const int avant = s.NbAppelsThread();
    EXPECT_FALSE(appel());
    EXPECT_EQ(s.NbAppelsThread(), avant);
  }
  // Texts that differ (in case only) do go to the thread.
  ASSERT_TRUE(s.AjouterProxyConnu(u"a:1"_s));
  // Counted after the addition, which makes its own trip to the thread; only the rename is
  // measured.
  const int avant = s.NbAppelsThread();
  s.RenommerProxyConnu(u"a:1"_s, u"A:1"_s);
  EXPECT_EQ(s.NbAppelsThread(), avant + 1);
}

TEST_F(SessionsClientsHttp, UnChangementReconfigureEtPrevientLesAbonnes) {
  TSessionsEssai& s = *E.Sessions;
  const IPtr<TAbonneEssai> abonne = CreerInterface<TAbonneEssai>();
  s.Abonner(IPtr<IAbonneChangementConfigClientsHttp>(abonne));
  // Setting the proxy returns true because the value changed, adds it to the known proxies and
  // notifies once. Setting the same value again returns false and leaves the count at 1.
  EXPECT_TRUE(s.SetProxyHttpTalmeo(u"p:1"_s));
  EXPECT_EQ(s.GetProxyHttpTalmeo(), u"p:1"_s);
  EXPECT_TRUE(s.GetTabProxiesConnus().contains(u"p:1"_s));
  EXPECT_EQ(abonne->Nb, 1);
  EXPECT_FALSE(s.SetProxyHttpTalmeo(u"p:1"_s));
  EXPECT_EQ(abonne->Nb, 1);

  // A change made by another instance reaches this one at its next check.
  const IPtr<ISessionsClientsHttp> autre = s.CreerSessionsPourThread();
  // The other instance changes the master copy held by the thread. This instance still shows its
  // old value until VerifierChangementConfig fetches the new one, which also notifies its
  // subscriber: the count goes from 1 to 2.
  EXPECT_TRUE(autre->SetProxyHttpsTalmeo(u"q:2"_s));
  EXPECT_TRUE(s.GetProxyHttpsTalmeo().isEmpty());
  s.VerifierChangementConfig(false);
  EXPECT_EQ(s.GetProxyHttpsTalmeo(), u"q:2"_s);
  EXPECT_EQ(abonne->Nb, 2);

  // The thread's refusal comes to the caller, the copy unchanged.
  EXPECT_THROW(s.AjouterProxyConnu(u"http://r:3"_s), Exception);
  EXPECT_FALSE(s.GetTabProxiesConnus().contains(u"http://r:3"_s));
  s.Desabonner(IPtr<IAbonneChangementConfigClientsHttp>(abonne));
  // A real change, since p:1 was set, but made after unsubscribing: the count must stay at 2.
  s.SetProxyHttpTalmeo({});
  EXPECT_EQ(abonne->Nb, 2);
}

TEST_F(SessionsClientsHttp, LaCopieVersLeSystemeRefuseeParLeMagasinNeChangeRien) {
  TSessionsEssai& s = *E.Sessions;
  s.SetGenreConfigProxy(gcpConfigTalmeo);
  s.SetProxyHttpTalmeo(u"p:1"_s);
  // The machine's store cannot be written: its folder is a file.
  QFile bloquant(E.Chemin("bloquant"));
  // A plain file stands where the path bloquant/machine.json needs a folder. Unlike removed write
  // permissions, this stops the write even when the tests run as root.
  ASSERT_TRUE(bloquant.open(QIODevice::WriteOnly));
  bloquant.close();
  TMagasinRegistre::DefinirFichiers(E.Chemin("bloquant/machine.json"), E.Chemin("utilisateur.json"));
  EXPECT_THROW(s.CopierConfigTalmeoVersConfigSysteme(), Exception);
  EXPECT_EQ(s.GetGenreConfigProxy(), gcpConfigTalmeo);
  // The first check reads this instance's copy only. Asking the thread again would bring in a
  // change made to the master copy before the store refused, so the type is read a second time.
  s.VerifierChangementConfig(false);
  EXPECT_EQ(s.GetGenreConfigProxy(), gcpConfigTalmeo) << "la copie maîtresse n'a pas changé";

  // With a writable store the same call succeeds and moves the configuration from gcpConfigTalmeo
  // to gcpConfigSysteme, which shows that the earlier failure came from the store.
  TMagasinRegistre::DefinirFichiers(E.Chemin("machine.json"), E.Chemin("utilisateur.json"));
  EXPECT_TRUE(s.CopierConfigTalmeoVersConfigSysteme());
  EXPECT_EQ(s.GetGenreConfigProxy(), gcpConfigSysteme);
}

TEST_F(SessionsClientsHttp, LeProxyDUneRequeteResteAuxSessionsQuandLaConfigurationLeDecide) {
  struct Cas {
    TypeGenreConfigProxyClientsHttp Genre;
    const char* Nom;
  };
  TSessionsEssai& s = *E.Sessions;
  s.SetProxyHttpTalmeo(u"p:1"_s);
  for (const Cas c : {Cas{gcpConfigSysteme, "système"}, Cas{gcpConfigTalmeo, "personnalisé"},
                      Cas{gcpWpad, "WPAD sans découverte"}}) {
    s.SetGenreConfigProxy(c.Genre);
    // Filled beforehand, so that finding it empty afterwards proves TryGetProxy cleared it and did
    // not merely leave it alone.
    QString proxy = u"x"_s;
    // No proxy is handed over even for gcpConfigTalmeo, although p:1 is configured: false leaves
    // the choice to the sessions.
    EXPECT_FALSE(s.TryGetProxy(nullptr, u"serveur.exemple"_s, 80, false, E.Attente, proxy)) << c.Nom;
    EXPECT_TRUE(proxy.isEmpty()) << c.Nom;
  }
}

TEST_F(SessionsClientsHttp, LeTestDonneLEtatDeChaqueAdresse) {
  TServeurHttpEssai absent([](const TRequeteRecueEssai&, TReponseEssai& reponse) {
    reponse.Statut = 404;
    reponse.Texte = "Not Found";
  });
  TSessionsEssai& s = *E.Sessions;
  const QString urlAbsente = u"http://127.0.0.1:%1/absent"_s.arg(absent.Port());
  ASSERT_TRUE(s.AjouterUrlTest(urlAbsente));
  const TypeTabResultatsTestsConfigClientsHttp resultats = s.TesterConfig(E.Attente);
  // Creer removed the listed addresses, so there are two results: the built-in address, which
  // comes first without being in the list, then the one added here. The failure of one does not
  // stop the other from being tested.
  ASSERT_EQ(resultats.size(), 2);
  EXPECT_EQ(resultats[0].UrlTest, E.UrlPage());
  EXPECT_EQ(resultats[0].Etat, etcSucces);
  EXPECT_EQ(resultats[0].InfoCompl, u"Code HTTP 200 (OK)"_s);
  EXPECT_EQ(resultats[1].UrlTest, urlAbsente);
  EXPECT_EQ(resultats[1].Etat, etcErreurServeur);
  EXPECT_EQ(resultats[1].InfoCompl, u"Code HTTP 404 (Not Found)"_s);
  EXPECT_TRUE(E.Sessions->Questions.isEmpty());
}

// The built-in address is a setting of the machine, else a page that answers on the Internet (a setting that
// names no web address is ignored). Set to the test's server it succeeds; to a closed port, it fails with a reason
// in French.
TEST_F(SessionsClientsHttp, LAdresseDeTestIntegreeEstUnReglageDeLaMachine) {
  // Lifts the address that Installer imposed, which would otherwise take precedence over the
  // machine's setting; it is put back at the end of the test.
  const QString definie = TypeConfigClientsHttp::DefinirUrlTestIntegree({});
  // Writes to the machine hive, which Installer directed to machine.json in the test's folder, so
  // the real settings stay untouched.
  const auto regler = [](const QString& AUrl) {
    EXPECT_TRUE(TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, QString::fromUtf16(CleReglagesClientsHttp),
                                               QString::fromUtf16(ValeurUrlTestIntegree), AUrl));
  };
  EXPECT_EQ(TypeConfigClientsHttp::UrlTestIntegreeEnVigueur(), u"https://deb.debian.org/"_s);
  // Three ways of naming no web address: text without a scheme, a scheme other than HTTP, and a
  // web scheme without a host. Each leaves the default in force.
  for (const QString& refusee : {u"pas une adresse"_s, u"ftp://serveur/fichier"_s, u"https://"_s}) {
    regler(refusee);
    EXPECT_EQ(TypeConfigClientsHttp::UrlTestIntegreeEnVigueur(), u"https://deb.debian.org/"_s) << refusee.toStdString();
  }
  // The spaces around the address must be dropped: the result below is compared with the bare
  // address.
  regler(u"  "_s + E.UrlPage() + u" "_s);
  TypeTabResultatsTestsConfigClientsHttp resultats = E.Sessions->TesterConfig(E.Attente);
  ASSERT_EQ(resultats.size(), 1);
  EXPECT_EQ(resultats[0].UrlTest, E.UrlPage());
  EXPECT_EQ(resultats[0].Etat, etcSucces);
  EXPECT_EQ(resultats[0].InfoCompl, u"Code HTTP 200 (OK)"_s);

  // The server lives only for the block that follows. Once destroyed it leaves a port number on
  // which nothing listens, so the connection is refused.
  uint16_t port;
  {
    TServeurHttpEssai ferme([](const TRequeteRecueEssai&, TReponseEssai&) {});
    port = ferme.Port();
  }
  const QString fermee = u"http://127.0.0.1:%1/"_s.arg(port);
  regler(fermee);
  resultats = E.Sessions->TesterConfig(E.Attente);
  ASSERT_EQ(resultats.size(), 1);
  EXPECT_EQ(resultats[0].UrlTest, fermee);
  EXPECT_EQ(resultats[0].Etat, etcErreurComm);
  EXPECT_FALSE(resultats[0].InfoCompl.isEmpty());
  // Words typical of a network library's English messages, searched without regard to case, and
  // the opening of a hexadecimal code in brackets. One match means that a raw message reached the
  // user.
  static const QRegularExpression anglais(u"(?i)couldn't|could not|failed|refused|error|timeout|\\(0x"_s);
  EXPECT_FALSE(anglais.match(resultats[0].InfoCompl).hasMatch()) << resultats[0].InfoCompl.toStdString();
  TypeConfigClientsHttp::DefinirUrlTestIntegree(definie);
}

TEST_F(SessionsClientsHttp, LesRecherchesDeParametresNInterrogentWpadQueSurChoix) {
  struct Cas {
    TypeGenreConfigProxyClientsHttp Genre;
    QList<uint32_t> Cibles;
  };
  // The list of WPAD targets is not emptied between rounds, so the case that fills it must stay
  // last, after the three that expect none.
  for (const Cas& c : {Cas{gcpConfigSysteme, {}}, Cas{gcpConfigTalmeo, {}}, Cas{gcpUrlConfig, {}},
                       Cas{gcpWpad, {1, 2}}}) {
    // Undoes the installation of SetUp or of the previous round before making a new one, so the
    // saved originals stay right. The last round's installation is undone by TearDown.
    E.Desinstaller();
    E.Installer();
    E.Creer();
    E.Sessions->SetGenreConfigProxy(c.Genre);
    E.Sessions->LancerRecherchesParamProxy();
    E.Sessions = nullptr;  // the thread ends once its treatments are done
    // Read only after the service is released: before that, a search still running could add a
    // target.
    QList<uint32_t> cibles = E.CiblesWpad();
    // The searches may reach the detector in either order, so {2, 1} is as good as {1, 2}.
    std::sort(cibles.begin(), cibles.end());
    EXPECT_EQ(cibles, c.Cibles) << int(c.Genre);
  }
}

TEST_F(SessionsClientsHttp, LaRecherchePasseParUnNombreBorneDeTravailleurs) {
  // Thirty known proxies that refuse connections, and direct access: one search, four workers at most.
  TSessionsEssai& s = *E.Sessions;
  for (int i = 0; i < 30; ++i) {
    uint16_t port;
    { TServeurHttpEssai ferme([](const TRequeteRecueEssai&, TReponseEssai&) {}); port = ferme.Port(); }
    s.AjouterProxyConnu(u"127.0.0.1:%1"_s.arg(port));
  }
  // The query makes this address differ from the built-in one, so it counts as a second test
  // address although the same server answers both.
  s.AjouterUrlTest(E.UrlPage() + u"?2"_s);
  TypeConfigClientsHttp config;
  // Fills config from the thread's copy, which holds the thirty proxies and the address just
  // added. The search works on the configuration it is given.
  s.ThreadConfig()->VerifierChangementConfig(config, false);
  // Built by hand instead of through RechercherAutresConfigs, to set the limit of four workers and
  // keep the object whose NbTravailleurs is read below.
  const IPtr<TTraitementRechercheAutresConfigClientsHttp> recherche =
      CreerInterface<TTraitementRechercheAutresConfigClientsHttp>(IPtr<IReveilThread>(E.Attente), s.ThreadConfig(),
                                                                  config, 4);
  const IPtr<ITraitementConfigClientsHttp> traitement(
      static_cast<ITraitementRechercheAutresConfigClientsHttp*>(recherche.get()));
  s.ThreadConfig()->AjouterTraitement(traitement);
  // The number of workers and the proposals are read only after this wait, once the treatment has
  // ended.
  E.Attente->Attendre(CreerInterface<TConditionFinDAttenteTraitementConfigClientsHttp>(s.ThreadConfig(), traitement), 0);
  EXPECT_LE(recherche->NbTravailleurs(), 4) << "64 évaluations et tests, 4 travailleurs au plus";
  EXPECT_GE(recherche->NbTravailleurs(), 1);
  // Only direct access works: the system's settings (direct) are proposed, nothing else.
  const TypeTabPropositionsModifConfigClientsHttp propositions = recherche->GetTabPropositions();
  ASSERT_EQ(propositions.size(), 1);
  EXPECT_EQ(propositions[0].GenreConfigProxy, gcpConfigSysteme);
}

TEST_F(SessionsClientsHttp, LaRechercheProposeLaConfigurationAutomatiqueQuiMarche) {
  // A server that answers 200 to every request plays the proxy; a script names it.
  TServeurHttpEssai proxy([](const TRequeteRecueEssai&, TReponseEssai& reponse) { reponse.Corps = "par le proxy"; });
  const QString nomProxy = u"127.0.0.1:%1"_s.arg(proxy.Port());
  // The script names the proxy for every URL and host. nomProxy is captured by value, so the
  // handler keeps its own copy on whatever thread serves the request.
  TServeurHttpEssai scripts([nomProxy](const TRequeteRecueEssai&, TReponseEssai& reponse) {
    reponse.Corps = "function FindProxyForURL(url, host) { return 'PROXY " + nomProxy.toUtf8() + "'; }";
  });
  const QString urlScript = u"http://127.0.0.1:%1/proxy.pac"_s.arg(scripts.Port());
  TSessionsEssai& s = *E.Sessions;
  ASSERT_TRUE(s.AjouterUrlConfigProxiesConnue(urlScript));
  const TypeTabPropositionsModifConfigClientsHttp propositions = s.RechercherAutresConfigs(E.Attente);
  // Both ways work, so both are proposed, the system's direct access first and the script second.
  // The proxy server answers 200 by itself and forwards nothing, so success through it needs no
  // other server.
  ASSERT_EQ(propositions.size(), 2);
  EXPECT_EQ(propositions[0].GenreConfigProxy, gcpConfigSysteme);
  EXPECT_EQ(propositions[1].GenreConfigProxy, gcpUrlConfig);
  EXPECT_EQ(propositions[1].UrlConfigProxies, urlScript);
  // The search adds the proxy it discovered to the thread's copy; this instance sees it only after
  // this check.
  s.VerifierChangementConfig(false);
  EXPECT_TRUE(s.GetTabProxiesConnus().contains(nomProxy));  // found by the evaluation
  // The search makes a single detection with target 3, where LancerRecherchesParamProxy makes
  // separate ones with 1 and 2.
  EXPECT_EQ(E.CiblesWpad(), QList<uint32_t>{3});            // the search tried WPAD, as it was asked
}

class SessionsClientsHttpProxy : public TestsAvecSquid {
 protected:
  void SetUp() override {
    TestsAvecSquid::SetUp();
    // A skip raised in the base SetUp leaves only that method, so it must be tested here before
    // the environment is installed.
    if (IsSkipped()) return;
    E.Installer();
    E.Creer();
  }
  void TearDown() override { E.Desinstaller(); }
  TEnvironnementSessions E;
};

TEST_F(SessionsClientsHttpProxy, LesIdentifiantsDonnesSontGardesEtLeTestRecommence) {
  TSessionsEssai& s = *E.Sessions;
  // Squid asks for credentials, the service puts one question and the test starts again with the
  // answer. The caller sees one result, the final success, and not the first refusal.
  const TypeTabResultatsTestsConfigClientsHttp resultats = s.TesterProxy(Proxy(), E.Attente);
  EXPECT_EQ(s.Questions, QStringList{Proxy()});
  ASSERT_EQ(resultats.size(), 1);
  EXPECT_EQ(resultats[0].Etat, etcSucces) << resultats[0].InfoCompl.toStdString();
  EXPECT_EQ(resultats[0].Proxy, Proxy());
  EXPECT_EQ(s.GetTabProxiesAvecInfoAuth(), QStringList{Proxy()});
  // Stored: a second test asks nothing.
  EXPECT_EQ(s.TesterProxy(Proxy(), E.Attente)[0].Etat, etcSucces);
  // Still one question in all: the second test used the credentials kept for this proxy.
  EXPECT_EQ(s.Questions.size(), 1);
}

TEST_F(SessionsClientsHttpProxy, UnRefusDeLUtilisateurLaisseLaDemandeDAuthentification) {
  TSessionsEssai& s = *E.Sessions;
  s.Donner = false;
  // The question is put once, then the refusal is taken as final: the result says that the proxy
  // needs authentication, and no credentials are kept for it.
  const TypeTabResultatsTestsConfigClientsHttp resultats = s.TesterProxy(Proxy(), E.Attente);
  EXPECT_EQ(s.Questions, QStringList{Proxy()});
  ASSERT_EQ(resultats.size(), 1);
  EXPECT_EQ(resultats[0].Etat, etcAuthProxyNecessaire);
  EXPECT_TRUE(s.GetTabProxiesAvecInfoAuth().isEmpty());
}

}  // namespace
