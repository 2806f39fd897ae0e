/*
 * Checks the renewal of the SMTP account's OAuth2 tokens from the pure functions up to real HTTPS
 * exchanges. The first tests cover the request body, the reading of the answer and the choice of
 * endpoint without any network. The fixture then runs a settings store against a local Python
 * server: VerifierJetonsOAuth starts a request in the background, and its end is handled when the
 * idle services run, which Terminer or the store's wait object does. A fake clock that tests
 * advance by hand makes expiry and retry times exact. The last test repeats the synchronous
 * renewal against an npm server when that package is installed.
 */
#include "Courrier/ActualisationJetonsOAuthSmtp.h"

#include "Application/ServicesApplication.h"
#include "Plateforme/Horloge.h"
#include "../Reseau/ConfigClientsHttpEssai.h"
#include "../Reseau/GenerateurCertificats.h"
#include "StockageEssai.h"
#include "support/HorlogeFactice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <array>
#include <limits>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The expiry of 1234 and the token "acces-ancien" are recognisable values: a test that still finds
// them knows that the record was not touched. The endpoint is left unset, and tests that send a
// request fill it in.
TypeConfigOAuthSmtp OAuthEssai() {
  TypeConfigOAuthSmtp oauth;
  oauth.IdClient = TypeLoginOffusque::Create(u"client id"_s);
  oauth.SecretClient = TypeMotDePasseOffusque::Create(u"s3cr&t=é"_s);
  oauth.JetonActualisation = TypeMotDePasseOffusque::Create(u"actualisation-1"_s);
  oauth.JetonAcces = TypeMotDePasseOffusque::Create(u"acces-ancien"_s);
  oauth.AvecJetons = true;
  oauth.ExpirationJetonAcces = 1234;
  return oauth;
}

// A wait that runs the idle services before each sleep, as the console's main thread does.
class TAttenteAvecServices : public TAttenteBloquante {
 protected:
  // A blocking wait holds the very thread that has to run the idle services, and those services
  // handle the end of a request. Running them here lets VerifierJetonsOAuth(true) see the request
  // finish.
  void AvantSommeil(bool& attendre, bool& verifier) override {
    TServicesApplication::Invoquer(dsiIdle);
    attendre = true;
    verifier = true;
  }
};

}  // namespace

TEST(ActualisationJetonsOAuthSmtp, CorpsDeLaRequeteEncodeCommeUnFormulaire) {
  TypeConfigOAuthSmtp oauth = OAuthEssai();
  // Form encoding: the space becomes "+", "&" becomes %26, "=" becomes %3D, and "é" is written as
  // its two UTF-8 bytes, %C3%A9. Left raw, the "&" of the secret would start a new field.
  EXPECT_EQ(CorpsRequeteActualisationJetons(oauth),
            QByteArray("grant_type=refresh_token&client_id=client+id&client_secret=s3cr%26t%3D%C3%A9"
                       "&refresh_token=actualisation-1"));
  oauth.SecretClient = TypeMotDePasseOffusque();
  // An empty secret keeps its field with nothing after the "=", rather than dropping client_secret
  // from the body.
  EXPECT_EQ(CorpsRequeteActualisationJetons(oauth),
            QByteArray("grant_type=refresh_token&client_id=client+id&client_secret=&refresh_token=actualisation-1"));
}

TEST(ActualisationJetonsOAuthSmtp, InterpretationDeLaReponse) {
  // Fixes the present at 5000000 ms, so that an answer valid for 3600 s has to give the expiry
  // 5000000 + 3600 * 1000 = 8600000.
  THorlogeFactice horloge(5000000);
  struct Cas {
    const char* Nom;
    const char* Statut;
    const char* Type;
    QByteArray Corps;
    bool Accepte;
  };
  const QByteArray bon = R"({"access_token":"acces-nouveau","expires_in":3600})";
  // The refused durations surround the accepted range: 0, -5, a fraction, a text, and 315360001,
  // one second above the limit of 315360000 (3650 days of 86400 s). The value 1e300 also guards
  // the conversion to an integer, which it would overflow.
  for (const Cas& c : {
           Cas{"accepte", "200", "application/json; charset=utf-8", bon, true},
           Cas{"type en majuscules", "200", "Application/JSON", bon, false},
           Cas{"autre type", "200", "text/plain", bon, false},
           Cas{"statut 400", "400", "application/json", R"({"error":"invalid_grant"})", false},
           Cas{"statut 201", "201", "application/json", bon, false},
           Cas{"json malforme", "200", "application/json", R"({"access_token":)", false},
           Cas{"pas un objet", "200", "application/json", "[1]", false},
           Cas{"sans jeton", "200", "application/json", R"({"expires_in":3600})", false},
           Cas{"jeton vide", "200", "application/json", R"({"access_token":"","expires_in":3600})", false},
           Cas{"sans duree", "200", "application/json", R"({"access_token":"a"})", false},
           Cas{"duree nulle", "200", "application/json", R"({"access_token":"a","expires_in":0})", false},
           Cas{"duree negative", "200", "application/json", R"({"access_token":"a","expires_in":-5})", false},
           Cas{"duree enorme", "200", "application/json", R"({"access_token":"a","expires_in":315360001})", false},
           Cas{"duree 1e300", "200", "application/json", R"({"access_token":"a","expires_in":1e300})", false},
           Cas{"duree fractionnaire", "200", "application/json", R"({"access_token":"a","expires_in":1.5})", false},
           Cas{"duree en texte", "200", "application/json", R"({"access_token":"a","expires_in":"3600"})", false},
           Cas{"jeton d'actualisation non texte", "200", "application/json",
               R"({"access_token":"a","expires_in":60,"refresh_token":7})", false},
       }) {
    // A new record for each case, so that what an accepted answer assigns cannot hide a partial
    // assignment in a later one.
    TypeConfigOAuthSmtp oauth = OAuthEssai();
    EXPECT_EQ(InterpreterReponseJetons(c.Corps, QString::fromLatin1(c.Statut), QString::fromLatin1(c.Type), oauth),
              c.Accepte)
        << c.Nom;
    if (c.Accepte) {
      EXPECT_EQ(oauth.JetonAcces.EnClair(), u"acces-nouveau"_s);
      EXPECT_EQ(oauth.ExpirationJetonAcces, 5000000 + 3600000);
      // This answer carries no refresh_token, so the previous one has to stay: losing it would
      // make the next renewal impossible.
      EXPECT_EQ(oauth.JetonActualisation.EnClair(), u"actualisation-1"_s);
    } else {
      // Nothing assigned: the record is as it was.
      EXPECT_TRUE(oauth.MemeValeurQue(OAuthEssai())) << c.Nom;
      EXPECT_EQ(oauth.JetonAcces.EnClair(), u"acces-ancien"_s) << c.Nom;
    }
  }
  TypeConfigOAuthSmtp oauth = OAuthEssai();
  // The longest accepted duration, exactly 315360000 s, together with a refresh_token, which this
  // time replaces the old one.
  EXPECT_TRUE(InterpreterReponseJetons(R"({"access_token":"b","expires_in":315360000,"refresh_token":"actualisation-2"})",
                                       u"200"_s, u"application/json"_s, oauth));
  EXPECT_EQ(oauth.JetonActualisation.EnClair(), u"actualisation-2"_s);
}

TEST(ActualisationJetonsOAuthSmtp, SeulUnPointTerminalHttpsEstAccepte) {
  for (const auto& [url, accepte] : {std::pair{u"https://login.exemple.fr/jeton"_s, true},
                                     std::pair{u"http://login.exemple.fr/jeton"_s, false},
                                     std::pair{u"ftp://login.exemple.fr/"_s, false}, std::pair{u""_s, false},
                                     std::pair{u"pas une adresse"_s, false}})
    EXPECT_EQ(PointTermJetonAcceptable(url), accepte) << url.toStdString();
}

namespace {

// The mail settings store against a token endpoint on loopback HTTPS, under a fake clock that only moves when told.
class ActualisationJetonsReelle : public AvecStockageTemporaire {
 protected:
  void SetUp() override {
    // Comes first, because the base SetUp checks the temporary folder that the lines below write
    // into.
    AvecStockageTemporaire::SetUp();
    // Moves the certificate stores into the temporary folder, so that the test authority added to
    // ROOT on the next line is not put in the stores of the machine or the user.
    DefinirRacinesMagasinsCertificats(FTemp.filePath(u"utilisateur"_s), FTemp.filePath(u"machine"_s));
    OuvrirMagasinCertificats(u"ROOT"_s, false)->Ajouter(ChargerCertificatDer(JeuCommun().Autorite.Der()).get());
    // Waiting must not move the clock. Otherwise the expiry and retry times checked below would
    // depend on how long the server took to answer.
    FHorloge.AvancerPendantLesAttentes(false);
    const TypeCertificatTest& c = JeuCommun().Serveur;
    const QString cert = FTemp.filePath(u"s.pem"_s);
    const QString cle = FTemp.filePath(u"s.key"_s);
    ASSERT_TRUE(c.Ecrire(cert, c.Pem()) && c.Ecrire(cle, c.PemCle()));
    // The server receives its certificate and key as files and announces the port it listens on as
    // its first line of output.
    FServeur.start(u"/usr/bin/python3"_s,
                   {QString::fromLocal8Bit(qgetenv("ORQ_FIXTURES")) + u"/oauth/serveur-jetons-essai.py"_s, cert, cle});
    if (!FServeur.waitForStarted(5000)) GTEST_FAIL() << "python3 absent (scripts/dependances.sh l'installe)";
    // The port's line whole: read before its end, the rest of it would be taken for a request.
    while (!FServeur.canReadLine())
      if (!FServeur.waitForReadyRead(10000)) GTEST_FAIL() << "python3 absent (scripts/dependances.sh l'installe)";
    // toUInt gives 0 for text that is not a number, so the check below also catches a malformed
    // first line.
    FPort = static_cast<uint16_t>(FServeur.readLine().trimmed().toUInt());
    ASSERT_NE(FPort, 0);
  }
  void TearDown() override {
    // The store goes first, while the server, the certificate stores and the temporary folder
    // still exist: a request may be running, and releasing the store waits for its thread. Killing
    // the server earlier would change how that request ends.
    FStockage = nullptr;
    FServeur.kill();
    FServeur.waitForFinished(5000);
    DefinirRacinesMagasinsCertificats(QString(), QString());
    AvecStockageTemporaire::TearDown();
  }

  QString Url(const char* AChemin) const {
    return u"https://localhost:%1%2"_s.arg(FPort).arg(QString::fromLatin1(AChemin));
  }
  // A store whose configuration's token expires ADans ms from now.
  void Preparer(const QString& APointTermJeton, int64_t ADans) {
    // Replaces any store of an earlier call. The wait object is the one that runs the idle
    // services, without which a blocking check could not see its request end.
    FStockage = Stockage(GenreStockageFichier, 4, IPtr<ISessionsClientsHttp>(CreerInterface<TSessionsClientsHttpEssai>()),
                         IPtr<IAttente>(CreerInterface<TAttenteAvecServices>()));
    FStockage->EcrireComptesExpediteur(Comptes());
    // A negative ADans gives a token that has already expired: with the clock at 1000000, -1
    // stores the expiry 999999.
    FStockage->EcrireConfigSmtp(ConfigOAuth(APointTermJeton, Horloge().TickCount() + ADans));
  }
  TServiceTalmeoActualisationJetonsOAuthSmtp& Service() { return *FStockage->ServiceActualisationJetons(); }
  // Runs the idle services until the request's end has been handled.
  void Terminer() {
    // The limit is a number of turns because the fake clock stands still and cannot measure a
    // timeout. Yielding gives the request's thread time to run, and the assertion below reports a
    // request that did not end within those turns.
    for (int i = 0; i < 50000000 && Service().GetActif(); ++i) {
      TServicesApplication::Invoquer(dsiIdle);
      std::this_thread::yield();
    }
    ASSERT_FALSE(Service().GetActif());
  }
  // What the endpoint received, one object per request (a line that is not one is kept whole, as "brut").
  QList<QJsonObject> Requetes() {
    // Waits up to 50 ms for more output, then drains every whole line. The lines add up in
    // FRequetes, so each call returns all the requests since the start of the test, not just the
    // new ones.
    while (FServeur.canReadLine() || FServeur.waitForReadyRead(50))
      while (FServeur.canReadLine()) {
        const QByteArray ligne = FServeur.readLine();
        const QJsonDocument document = QJsonDocument::fromJson(ligne);
        FRequetes << (document.isObject() ? document.object() : QJsonObject{{u"brut"_s, QString::fromUtf8(ligne)}});
      }
    return FRequetes;
  }
  // Declared before the store, hence destroyed after it: the clock outlives the objects that read
  // it.
  THorlogeFactice FHorloge{1000000, 46000.5};
  QProcess FServeur;
  uint16_t FPort = 0;
  QList<QJsonObject> FRequetes;
  IPtr<TStockageParametresInternet> FStockage;
};

}  // namespace

// The requests an endpoint saw, for a failure's message.
std::string Decrire(const QList<QJsonObject>& ARequetes) {
  QByteArray texte;
  for (const QJsonObject& requete : ARequetes) texte += QJsonDocument(requete).toJson(QJsonDocument::Compact) + '\n';
  return texte.toStdString();
}

TEST_F(ActualisationJetonsReelle, SixMinutesValideQuatreMinutesActualiseEnArrierePlan) {
  // Six minutes left is beyond the renewal margin, so the check starts nothing; the four minutes
  // used further down fall within it.
  Preparer(Url("/ok"), 6 * 60000);
  EXPECT_EQ(FStockage->VerifierJetonsOAuth(false), ejoJetonValide);
  EXPECT_EQ(Service().RequetesLancees(), 0);

  FStockage->EcrireConfigSmtp(ConfigOAuth(Url("/ok"), Horloge().TickCount() + 4 * 60000));
  // The token is still good for four minutes, so the caller gets it at once while its renewal
  // starts behind it.
  EXPECT_EQ(FStockage->VerifierJetonsOAuth(false), ejoJetonValide);
  EXPECT_EQ(Service().RequetesLancees(), 1);
  // A check made while a request is active joins it instead of starting a second one, so the count
  // stays at 1.
  EXPECT_EQ(FStockage->VerifierJetonsOAuth(false), ejoJetonValide);
  EXPECT_EQ(Service().RequetesLancees(), 1);
  // The token expires while the request runs.
  FHorloge.Avancer(5 * 60000);
  // The clock has gone from 1000000 to 1300000 and the token expired at 1240000. It can no longer
  // be used, and the state now reports the running request.
  EXPECT_EQ(FStockage->VerifierJetonsOAuth(false), ejoActualisationEnCours);
  EXPECT_EQ(FStockage->GetEtatJetonsOAuth(), ejoActualisationEnCours);
  Terminer();

  const TypeConfigSmtp config = FStockage->LireConfigSmtp();
  EXPECT_EQ(config.ConfigOAuth.JetonAcces.EnClair(), u"acces-nouveau"_s);
  // The clock still reads 1300000, so the new expiry is 1300000 + 3600000 = 4900000.
  EXPECT_EQ(config.ConfigOAuth.ExpirationJetonAcces, Horloge().TickCount() + 3600000);
  EXPECT_EQ(config.ConfigOAuth.JetonActualisation.EnClair(), u"actualisation-1"_s);
  EXPECT_EQ(FStockage->VerifierJetonsOAuth(false), ejoJetonValide);
  // The new token has an hour left, well outside the margin, so the check just made did not ask
  // again.
  EXPECT_EQ(Service().RequetesLancees(), 1);
  // The endpoint saw the one grant, whole.
  const auto requetes = Requetes();
  ASSERT_EQ(requetes.size(), 1) << Decrire(requetes);
  EXPECT_EQ(requetes[0].value(u"chemin").toString(), u"/ok"_s);
  EXPECT_EQ(requetes[0].value(u"type").toString(), u"application/x-www-form-urlencoded"_s);
  EXPECT_EQ(requetes[0].value(u"corps").toString(),
            u"grant_type=refresh_token&client_id=client+id&client_secret=s3cr%26t%3D%C3%A9&refresh_token=actualisation-1"_s);
  // The new token reached the file, sealed.
  EXPECT_EQ(Stockage()->LireConfigSmtp().ConfigOAuth.JetonAcces.EnClair(), u"acces-nouveau"_s);
}

TEST_F(ActualisationJetonsReelle, UnRefusNEstPasRedemandeAvantUnChangement) {
  Preparer(Url("/refus"), -1);
  EXPECT_EQ(FStockage->VerifierJetonsOAuth(false), ejoActualisationEnCours);
  Terminer();
  // The largest int64_t is a date that the clock cannot pass: after a refusal, time alone does not
  // allow another attempt.
  EXPECT_EQ(Service().ProchainEssaiAutorise(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(FStockage->LireConfigSmtp().ConfigOAuth.JetonAcces.EnClair(), u"acces-ancien"_s);
  // Two advances of an hour each show that the refusal holds, where a transport failure would be
  // retried after ten minutes.
  for (int i = 0; i < 2; ++i) {
    FHorloge.Avancer(3600000);
    EXPECT_EQ(FStockage->VerifierJetonsOAuth(false), ejoEchecActualisation);
  }
  EXPECT_EQ(Service().RequetesLancees(), 1);
  // A new refresh token: a new request.
  TypeConfigSmtp config = FStockage->LireConfigSmtp();
  // The changed grant is what lifts the block, without the clock moving. The expired access token
  // stays as it was, which is why the next check starts a request at once.
  config.ConfigOAuth.JetonActualisation = TypeMotDePasseOffusque::Create(u"actualisation-2"_s);
  FStockage->EcrireConfigSmtp(config);
  EXPECT_EQ(FStockage->VerifierJetonsOAuth(false), ejoActualisationEnCours);
  EXPECT_EQ(Service().RequetesLancees(), 2);
  Terminer();
}

TEST_F(ActualisationJetonsReelle, UnEchecDeTransportEstRetenteDixMinutesPlusTard) {
  // A loopback port nobody listens on any more.
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed port lets the system choose a free one when binding. getsockname then reads it
  // back, and closing the socket leaves a port where a connection is refused.
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t taille = sizeof adresse;
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &taille);
  ::close(s);
  const uint16_t port = ntohs(adresse.sin_port);
  Preparer(u"https://localhost:%1/ok"_s.arg(port), -1);
  EXPECT_EQ(FStockage->VerifierJetonsOAuth(false), ejoActualisationEnCours);
  Terminer();
  // Ten minutes, or 600000 ms, counted from the clock, which has not moved since the request was
  // started.
  EXPECT_EQ(Service().ProchainEssaiAutorise(), Horloge().TickCount() + 600000);
  EXPECT_EQ(FStockage->VerifierJetonsOAuth(false), ejoEchecActualisation);
  // Tests the boundary itself: at 599999 ms the retry is still refused and the count stays at 1.
  // One more millisecond reaches the allowed time exactly, and a second request leaves.
  FHorloge.Avancer(599999);
  EXPECT_EQ(FStockage->VerifierJetonsOAuth(false), ejoEchecActualisation);
  EXPECT_EQ(Service().RequetesLancees(), 1);
  FHorloge.Avancer(1);
  EXPECT_EQ(FStockage->VerifierJetonsOAuth(false), ejoActualisationEnCours);
  EXPECT_EQ(Service().RequetesLancees(), 2);
  Terminer();
}

TEST_F(ActualisationJetonsReelle, LaReponseDUneConfigurationChangeeEstIgnoree) {
  Preparer(Url("/ok"), -1);
  EXPECT_EQ(FStockage->VerifierJetonsOAuth(false), ejoActualisationEnCours);
  // Changed before the answer is handled.
  TypeConfigSmtp config = FStockage->LireConfigSmtp();
  // No idle service has run since the check, so even if the answer from "/ok" has arrived, it has
  // not been handled. It will meet a configuration that differs from the one it was asked for.
  config.ConfigOAuth.PointTermJeton = Url("/refus");
  FStockage->EcrireConfigSmtp(config);
  // The count going from 1 to 2 marks the moment when the first answer has been handled and the
  // request for the new configuration has started.
  while (Service().RequetesLancees() == 1) {
    TServicesApplication::Invoquer(dsiIdle);
    std::this_thread::yield();
  }
  // The answer was dropped; the new configuration got its own request at once.
  EXPECT_EQ(FStockage->LireConfigSmtp().ConfigOAuth.JetonAcces.EnClair(), u"acces-ancien"_s);
  Terminer();
  // Had the answer from "/ok" been stored, the token here would be "acces-nouveau". The second
  // request went to "/refus", which leaves the old token in place and gives the failure state
  // checked next.
  EXPECT_EQ(FStockage->LireConfigSmtp().ConfigOAuth.JetonAcces.EnClair(), u"acces-ancien"_s);
  EXPECT_EQ(FStockage->VerifierJetonsOAuth(false), ejoEchecActualisation);
}

TEST_F(ActualisationJetonsReelle, LAttenteAttendLaFinDeLActualisation) {
  Preparer(Url("/ok"), -1);
  // With true, the call returns once the renewal is over, so no Terminer is needed: the wait
  // object given by Preparer runs the idle services meanwhile.
  EXPECT_EQ(FStockage->VerifierJetonsOAuth(true), ejoJetonValide);
  EXPECT_EQ(FStockage->LireConfigSmtp().ConfigOAuth.JetonAcces.EnClair(), u"acces-nouveau"_s);
}

TEST_F(ActualisationJetonsReelle, LiberationDuStockagePendantUneRequeteAttendLeThread) {
  Preparer(Url("/bloque"), -1);
  // Set before the check that starts the request. These limits of one second bound the time that
  // releasing the store can spend waiting for the thread.
  Service().DelaiEnvoiMs = 1000;
  Service().DelaiReceptionMs = 1000;
  EXPECT_EQ(FStockage->VerifierJetonsOAuth(false), ejoActualisationEnCours);
  // This reference keeps the service alive after the store has gone, so that its state can still
  // be asked.
  const IPtr<TServiceTalmeoActualisationJetonsOAuthSmtp> service(FStockage->ServiceActualisationJetons());
  FStockage = nullptr;
  // No idle service was run here, so it is the release of the store that ended the request.
  EXPECT_FALSE(service->GetActif());
}

TEST_F(ActualisationJetonsReelle, LaFormeSynchroneEtLeRefusDuClair) {
  TypeConfigOAuthSmtp oauth = OAuthEssai();
  oauth.PointTermJeton = Url("/ok");
  const IPtr<ISessionsClientsHttp> sessions(CreerInterface<TSessionsClientsHttpEssai>());
  // The plain blocking wait is enough here: the synchronous form finishes its exchange without the
  // idle services.
  const IPtr<IAttente> attente(CreerInterface<TAttenteBloquante>());
  EXPECT_TRUE(ActualiserJetonsOAuthSmtp(sessions, attente, oauth));
  EXPECT_EQ(oauth.JetonAcces.EnClair(), u"acces-nouveau"_s);
  for (const char* chemin : {"/refus", "/malforme"}) {
    // A new record for each path, so that the token obtained from "/ok" cannot pass for one left
    // untouched by a failure.
    TypeConfigOAuthSmtp refuse = OAuthEssai();
    refuse.PointTermJeton = Url(chemin);
    EXPECT_FALSE(ActualiserJetonsOAuthSmtp(sessions, attente, refuse)) << chemin;
    EXPECT_EQ(refuse.JetonAcces.EnClair(), u"acces-ancien"_s);
  }
  // Each grant sent once, whole, in order.
  const auto requetes = Requetes();
  ASSERT_EQ(requetes.size(), 3) << Decrire(requetes);
  for (qsizetype i = 0; i < requetes.size(); ++i) {
    EXPECT_EQ(requetes[i].value(u"chemin").toString(), QString::fromLatin1(std::array{"/ok", "/refus", "/malforme"}[i]));
    EXPECT_EQ(requetes[i].value(u"type").toString(), u"application/x-www-form-urlencoded"_s);
    // The endpoint is not part of the body, so the three requests carry the same one, equal to
    // what OAuthEssai() gives.
    EXPECT_EQ(requetes[i].value(u"corps").toString(), QString::fromLatin1(CorpsRequeteActualisationJetons(OAuthEssai())));
  }
  // In clear, the secrets do not leave: no request at all.
  TypeConfigOAuthSmtp clair = OAuthEssai();
  // Same host, port and path as the first call that succeeded; the scheme alone explains the
  // refusal.
  clair.PointTermJeton = Url("/ok").replace(u"https:"_s, u"http:"_s);
  EXPECT_FALSE(ActualiserJetonsOAuthSmtp(sessions, attente, clair));
  // The same rule through the store: the check reports a failure at once, without counting a
  // request as started.
  Preparer(clair.PointTermJeton, -1);
  EXPECT_EQ(FStockage->VerifierJetonsOAuth(false), ejoEchecActualisation);
  EXPECT_EQ(Service().RequetesLancees(), 0);
  // The list covers the whole test, so a size still at 3 shows that neither attempt in clear added
  // a line to the server's output.
  EXPECT_EQ(Requetes().size(), 3);
}

// The refresh grant answered by npm's oauth2-mock-server on loopback HTTPS under the test authority: a new access
// token valid one hour and a new refresh token, the grant received whole.
TEST(ActualisationJetonsNpm, UnServeurOAuth2DuRegistreNpmRenouvelleLesJetons) {
  // ORQ_NPM names the folder of the npm packages; without it, the folder "npm" two levels above
  // the test program's own is used.
  const QString npm = qEnvironmentVariable("ORQ_NPM").isEmpty()
                          ? QDir(QCoreApplication::applicationDirPath() + u"/../../npm"_s).absolutePath()
                          : qEnvironmentVariable("ORQ_NPM");
  if (!QFileInfo::exists(npm + u"/node_modules/oauth2-mock-server/package.json"_s))
    GTEST_SKIP() << "oauth2-mock-server absent (scripts/paquets-npm.sh)";
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  DefinirRacinesMagasinsCertificats(temp.filePath(u"utilisateur"_s), temp.filePath(u"machine"_s));
  OuvrirMagasinCertificats(u"ROOT"_s, false)->Ajouter(ChargerCertificatDer(JeuCommun().Autorite.Der()).get());
  const TypeCertificatTest& c = JeuCommun().Serveur;
  const QString cert = temp.filePath(u"s.pem"_s);
  const QString cle = temp.filePath(u"s.key"_s);
  ASSERT_TRUE(c.Ecrire(cert, c.Pem()) && c.Ecrire(cle, c.PemCle()));
  // Beside its package, so that the import resolves.
  const QString script = npm + u"/serveur-oauth2-mock-essai-%1.mjs"_s.arg(QCoreApplication::applicationPid());
  // QFile::copy does not overwrite, so a script left by an interrupted run with the same process
  // id would make the copy fail.
  QFile::remove(script);
  ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(qgetenv("ORQ_FIXTURES")) + u"/oauth/serveur-oauth2-mock-essai.mjs"_s,
                          script));
  QProcess serveur;
  serveur.setWorkingDirectory(npm);
  serveur.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  serveur.start(u"node"_s, {script, cert, cle});
  // Set up before the first check that can leave the test, because the skip and the assertions
  // below return from the function. It runs before serveur and temp are destroyed, so the server
  // is stopped and the certificate roots are reset while the temporary folder still exists.
  const auto finir = qScopeGuard([&] {
    serveur.kill();
    serveur.waitForFinished(5000);
    QFile::remove(script);
    DefinirRacinesMagasinsCertificats(QString(), QString());
  });
  if (!serveur.waitForStarted(10000)) GTEST_SKIP() << "node absent";
  while (!serveur.canReadLine()) ASSERT_TRUE(serveur.waitForReadyRead(30000)) << "le serveur OAuth2 ne démarre pas";
  const uint16_t port = static_cast<uint16_t>(serveur.readLine().trimmed().toUInt());
  ASSERT_NE(port, 0);

  THorlogeFactice horloge(5000000);
  // The clock stays at 5000000 during the exchange, which makes the expected expiry exactly
  // 8600000.
  horloge.AvancerPendantLesAttentes(false);
  TypeConfigOAuthSmtp oauth = OAuthEssai();
  oauth.PointTermJeton = u"https://localhost:%1/token"_s.arg(port);
  const IPtr<ISessionsClientsHttp> sessions(CreerInterface<TSessionsClientsHttpEssai>());
  const IPtr<IAttente> attente(CreerInterface<TAttenteBloquante>());
  ASSERT_TRUE(ActualiserJetonsOAuthSmtp(sessions, attente, oauth));
  // A signed token, in three parts.
  EXPECT_EQ(oauth.JetonAcces.EnClair().count(u'.'), 2) << oauth.JetonAcces.EnClair().toStdString();
  EXPECT_EQ(oauth.ExpirationJetonAcces, Horloge().TickCount() + 3600000);
  EXPECT_FALSE(oauth.JetonActualisation.EnClair().isEmpty());
  // This server issues a new refresh token with each grant, so the one sent must have been
  // replaced in the record.
  EXPECT_NE(oauth.JetonActualisation.EnClair(), u"actualisation-1"_s);
  QJsonObject requete;
  // Skips output lines that do not hold a JSON object, and gives up when nothing more comes for
  // five seconds; the checks below then fail on an empty object.
  while (requete.isEmpty() && (serveur.canReadLine() || serveur.waitForReadyRead(5000)))
    requete = QJsonDocument::fromJson(serveur.readLine()).object();
  EXPECT_EQ(requete.value(u"grant").toString(), u"refresh_token"_s);
  // These are the values as the server decoded them. Finding the space, "&", "=" and "é" again
  // shows that the form encoding survives a round trip through another implementation.
  EXPECT_EQ(requete.value(u"client").toString(), u"client id"_s);
  EXPECT_EQ(requete.value(u"secret").toString(), u"s3cr&t=é"_s);
  EXPECT_EQ(requete.value(u"actualisation").toString(), u"actualisation-1"_s);
  EXPECT_EQ(requete.value(u"statut").toInt(), 200);
}
