/*
 * Runs the HTTP client against small local servers and checks both sides of the exchange: what the
 * caller gets back and what the server received. A session holds the agent name and the proxy
 * settings, a TClientHttp ties it to a host and port, and a TRequeteHttp built on that client
 * performs one request through Executer. The plain tests use a server whose handler fills in the
 * reply, the HTTPS ones a Python process with a certificate of the test authority. The subjects
 * with most at stake are repeated requests, interruption, redirections that leave HTTPS, and the
 * size limit of responses.
 */
#include "Reseau/Http/ClientHttp.h"
#include "Reseau/Http/ExceptionWinhttp.h"
#include "Reseau/Http/ResultatsConfigClientsHttp.h"
#include "Reseau/Certificats/TestCertificatServeur.h"
#include "GenerateurCertificats.h"
#include "ServeurHttpEssai.h"
#include "support/BibliothequeChargee.h"
#include "support/MessageLeve.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A session that counts its requests and may name a proxy.
class TSessionEssai : public TSessionClientsHttp {
 public:
  TSessionEssai() : TSessionClientsHttp(Info()) {}
  // Static because the constructor calls it to feed the base class, before the object exists.
  // Asking for no proxy keeps requests to the local servers from following the machine's settings.
  static TypeInfoCreationSessionClientsHttp Info() {
    TypeInfoCreationSessionClientsHttp info;
    info.UserAgent = QStringLiteral("AgentEssai/1.0");
    info.InfoProxy.GenreConfig = GenresConfigProxy::SansProxy;
    return info;
  }
  void DebutRequete() override { ++Debuts; }
  void FinRequete() override { ++Fins; }
  std::atomic<int> Debuts{0};
  std::atomic<int> Fins{0};
};

class ClientHttp : public ::testing::Test {
 protected:
  // The size limit is a static setting, so a test that lowers it would otherwise affect those that
  // follow.
  void TearDown() override { TReglagesClientHttp::DefinirTailleMaxReponse(TailleMaxAvant); }

  std::unique_ptr<TRequeteHttp> Requete(TServeurHttpEssai& serveur, const QString& methode, const QString& chemin) {
    // The request is built on a reference to the client. Each client has its own allocation, so
    // its address stays valid when the vector grows.
    FClients.push_back(std::make_unique<TClientHttp>(FSession, QStringLiteral("127.0.0.1"), serveur.Port()));
    return std::make_unique<TRequeteHttp>(*FClients.back(), FAttente, methode, chemin, false, false, QStringLiteral("HTTP/1.1"));
  }

  const int64_t TailleMaxAvant = TReglagesClientHttp::TailleMaxReponse();
  // Declared before FClients and so destroyed after the clients built on it.
  TSessionEssai FSession;
  IPtr<IAttente> FAttente{CreerInterface<TAttenteBloquante>()};
  std::vector<std::unique_ptr<TClientHttp>> FClients;  // each outlives its requests
};

// The program starts without the transfer library and the libraries it needs: the first session opens it.
TEST(BibliothequeTransfert, OuverteParLaPremiereSession) {
  // A library stays loaded once an earlier test has opened a session, so the first assertion means
  // something only in a process where none has been created.
  if (RejoueDansUnProcessusNeuf()) return;
  ASSERT_FALSE(BibliothequeChargee("libcurl.so.4"));
  TSessionEssai session;
  EXPECT_TRUE(BibliothequeChargee("libcurl.so.4"));
}

TEST_F(ClientHttp, StatutsEtCorpsDesReponses) {
  struct Cas {
    int statut;
    const char* corps;
  };
  for (const Cas& c : {Cas{200, "bonjour"}, Cas{404, "introuvable"}, Cas{500, ""}}) {
    TServeurHttpEssai serveur([&](const TRequeteRecueEssai&, TReponseEssai& r) {
      r.Statut = c.statut;
      r.Texte = "Texte du statut";
      r.Corps = c.corps;
      r.AjouterEntete("Content-Type", "text/plain; charset=utf-8");
    });
    auto requete = Requete(serveur, QStringLiteral("GET"), QStringLiteral("/page?x=1"));
    // Statuses 404 and 500 are ordinary answers: Executer returns and the status is read
    // afterwards. The last argument turns on the check for old proxies, which must let these
    // replies through.
    requete->Executer({}, {}, true);
    EXPECT_EQ(requete->StatutReponse(), QString::number(c.statut));
    EXPECT_EQ(requete->StrStatutReponse(), QStringLiteral("Texte du statut"));
    EXPECT_EQ(requete->VersionReponse(), QStringLiteral("HTTP/1.1"));
    EXPECT_EQ(requete->Reponse(), QByteArray(c.corps));
    EXPECT_EQ(requete->TypeMimeReponse(), QStringLiteral("text/plain; charset=utf-8"));
    // The block is kept raw, from the status line to the empty line that closes the headers.
    EXPECT_TRUE(requete->TousLesEntetesReponse().startsWith(QStringLiteral("HTTP/1.1 ")));
    EXPECT_TRUE(requete->TousLesEntetesReponse().endsWith(QStringLiteral("\r\n\r\n")));
    // ASSERT stops here if nothing was received, since the next lines index the list.
    ASSERT_EQ(serveur.Requetes().size(), 1);
    EXPECT_EQ(serveur.Requetes()[0].Chemin, QByteArray("/page?x=1"));
    EXPECT_EQ(serveur.Requetes()[0].Entete("User-Agent"), QByteArray("AgentEssai/1.0"));
  }
}

TEST_F(ClientHttp, CorpsEntierEtEntetesDeLAppelant) {
  TServeurHttpEssai serveur([](const TRequeteRecueEssai&, TReponseEssai& r) { r.Corps = "reçu"; });
  {
    auto requete = Requete(serveur, QStringLiteral("POST"), QStringLiteral("/envoi"));
    const QByteArray corps(5000, 'b');
    // Headers are separated by CR LF and the last one needs no ending. "X-Vide:" is a trap:
    // libcurl takes a name with nothing after the colon as an order to remove that header, so an
    // empty header has to be passed to it in another form.
    requete->Executer(corps, QStringLiteral("X-Un: 1\r\nContent-Type: text/xml; charset=utf-8\r\nX-Vide:"), false);
    EXPECT_EQ(requete->StatutReponse(), QStringLiteral("200"));
  }
  const TRequeteRecueEssai recue = serveur.Requetes().value(0);
  EXPECT_EQ(recue.Methode, QByteArray("POST"));
  EXPECT_EQ(recue.Corps, QByteArray(5000, 'b'));
  EXPECT_EQ(recue.Entete("X-Un"), QByteArray("1"));
  EXPECT_EQ(recue.Entete("Content-Type"), QByteArray("text/xml; charset=utf-8"));
  // A null value means an absent header; the header must be there, though empty.
  EXPECT_FALSE(recue.Entete("X-Vide").isNull());
  // Nothing the caller did not ask for.
  EXPECT_TRUE(recue.Entete("Expect").isNull());
  EXPECT_TRUE(recue.Entete("Accept").isNull());
  // Read after the scope of the request has closed: one start and one end were signalled to the
  // session.
  EXPECT_EQ(FSession.Debuts.load(), 1);
  EXPECT_EQ(FSession.Fins.load(), 1);
}

TEST_F(ClientHttp, SourceDeDonneesAppeleeAvecLeTotalEnvoye) {
  TServeurHttpEssai serveur([](const TRequeteRecueEssai&, TReponseEssai&) {});
  QList<uint64_t> appels;
  QByteArray attendu;
  {
    auto requete = Requete(serveur, QStringLiteral("PUT"), QStringLiteral("/flux"));
    // The source is called with the count of bytes already sent until the announced 10000 are
    // reached. Four blocks of 3000 make 12000, so only the first 1000 bytes of the last block
    // leave.
    requete->Executer({}, {}, false, 10000, [&](uint64_t envoye) {
      appels.append(envoye);
      // The call is recorded before the block is made, so the blocks are filled with 'b', 'c', 'd'
      // and 'e'. A block lost, repeated or out of order would show in the comparison.
      const QByteArray bloc(3000, static_cast<char>('a' + appels.size()));
      attendu += bloc;
      return bloc;
    });
  }
  EXPECT_EQ(appels, (QList<uint64_t>{0, 3000, 6000, 9000}));
  const TRequeteRecueEssai recue = serveur.Requetes().value(0);
  EXPECT_EQ(recue.Methode, QByteArray("PUT"));
  EXPECT_EQ(recue.Corps, attendu.left(10000));
}

TEST_F(ClientHttp, SourceQuiNeDonneRienEstUneErreurClaire) {
  TServeurHttpEssai serveur([](const TRequeteRecueEssai&, TReponseEssai&) {});
  auto requete = Requete(serveur, QStringLiteral("POST"), QStringLiteral("/"));
  EXPECT_EQ(MessageLeve<Exception>([&] {
              // Gives 40 bytes, then nothing although 100 were announced. The length has already
              // been promised to the server, so the request cannot simply end there.
              requete->Executer({}, {}, false, 100, [](uint64_t envoye) { return envoye == 0 ? QByteArray(40, 'a') : QByteArray(); });
            }),
            QStringLiteral("La source du corps de la requête HTTP n'a rien donné après 40 octets sur 100."));
}

// A connection closed before any answer: a request that may run twice is sent again whole, with the same
// headers and body; a POST is never sent a second time behind the caller's back, it fails.
TEST_F(ClientHttp, ConnexionFermeeSansReponseNeRenvoieQueLesRequetesIdempotentes) {
  struct Cas {
    const char* Methode;
    QByteArray Corps;
    bool Source;  // the body comes from a source block by block
    bool Renvoyee;
  };
  for (const Cas& c : {Cas{"POST", "grant_type=refresh_token&x=1", false, false},
                       Cas{"POST", QByteArray(9000, 'p'), true, false}, Cas{"PATCH", "a=1", false, false},
                       Cas{"GET", {}, false, true}, Cas{"PUT", QByteArray(9000, 'u'), true, true},
                       Cas{"DELETE", {}, false, true}}) {
    SCOPED_TRACE(c.Methode);
    // Atomic because the handler runs on the server's thread. It counts the requests of one case:
    // the first is dropped, the next one answered.
    std::atomic<int> recues{0};
    TServeurHttpEssai serveur([&](const TRequeteRecueEssai&, TReponseEssai& r) {
      if (recues++ == 0) r.Fermer = true;
      r.Corps = "réponse";
    });
    auto requete = Requete(serveur, QString::fromLatin1(c.Methode), QStringLiteral("/jeton"));
    const QString entetes = QStringLiteral("Content-Type: application/x-www-form-urlencoded\r\nX-Essai: 7");
    const auto executer = [&] {
      if (c.Source) {
        // The block is computed from the offset alone, so the source can start again from zero
        // when the request is sent a second time. The 9000 bytes go out as 4000, 4000 and 1000.
        requete->Executer({}, entetes, false, static_cast<uint64_t>(c.Corps.size()),
                          [&](uint64_t envoye) { return c.Corps.mid(static_cast<qsizetype>(envoye), 4000); });
      } else {
        requete->Executer(c.Corps, entetes, false);
      }
    };
    if (c.Renvoyee) {
      executer();
      EXPECT_EQ(requete->Reponse(), QByteArray("réponse"));
    } else {
      EXPECT_THROW(executer(), EExceptionWinhttp);
    }
    const QList<TRequeteRecueEssai> vues = serveur.Requetes();
    // Two requests for the methods that may be repeated, one for POST and PATCH. Counting on the
    // server's side shows a repetition that the caller would not see.
    ASSERT_EQ(vues.size(), c.Renvoyee ? 2 : 1);
    for (const TRequeteRecueEssai& vue : vues) {
      EXPECT_EQ(vue.Methode, QByteArray(c.Methode));
      EXPECT_EQ(vue.Chemin, QByteArray("/jeton"));
      // Holds for both sendings: the second carries the whole body again, not just what was left
      // of it.
      EXPECT_EQ(vue.Corps, c.Corps);
      EXPECT_EQ(vue.Entete("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
      EXPECT_EQ(vue.Entete("X-Essai"), QByteArray("7"));
    }
  }
}

// The same when the connection that dies was kept open from an earlier answer of the exchange (here a redirection
// that keeps the method): the transfer library would start the request again on a new connection by itself.
TEST_F(ClientHttp, ConnexionReutiliseeQuiMeurtNeRenvoiePasUnPost) {
  for (const char* methode : {"POST", "PUT"}) {
    SCOPED_TRACE(methode);
    std::atomic<int> suites{0};
    TServeurHttpEssai serveur([&](const TRequeteRecueEssai& q, TReponseEssai& r) {
      // The first answer redirects with 307, which keeps the method and the body, and leaves the
      // connection open so that "/suite" arrives on it. The first "/suite" is then dropped without
      // a reply.
      if (q.Chemin == "/debut") {
        r.Statut = 307;
        r.AjouterEntete("Location", "/suite");
        r.GarderConnexion = true;
      } else if (suites++ == 0) {
        r.Fermer = true;
      } else {
        r.Corps = "fin";
      }
    });
    auto requete = Requete(serveur, QString::fromLatin1(methode), QStringLiteral("/debut"));
    const bool post = qstrcmp(methode, "POST") == 0;
    if (post) {
      EXPECT_THROW(requete->Executer("a=1", {}, false), EExceptionWinhttp);
    } else {
      requete->Executer("a=1", {}, false);
      EXPECT_EQ(requete->Reponse(), QByteArray("fin"));
    }
    const QList<TRequeteRecueEssai> vues = serveur.Requetes();
    // For POST the server sees "/debut" and a single "/suite"; for PUT a second "/suite" follows,
    // which is answered.
    ASSERT_EQ(vues.size(), post ? 2 : 3);
    for (const TRequeteRecueEssai& vue : vues) EXPECT_EQ(vue.Corps, QByteArray("a=1"));
  }
}

TEST_F(ClientHttp, InterrompreDepuisUnAutreThread) {
  // Set once the request exists and before Executer, so the handler finds it filled when the first
  // request arrives.
  TRequeteHttp* enCours = nullptr;
  TServeurHttpEssai serveur([&](const TRequeteRecueEssai&, TReponseEssai& r) {
    // The server gives no answer, so the interruption alone can end the wait.
    r.SansReponse = true;
    enCours->Interrompre();  // on the server's thread, while Executer waits
  });
  auto requete = Requete(serveur, QStringLiteral("GET"), QStringLiteral("/jamais"));
  enCours = requete.get();
  EXPECT_EQ(MessageLeve<EAbort>([&] { requete->Executer({}, {}, false); }),
            QStringLiteral("La requête HTTP a été interrompue."));
}

TEST_F(ClientHttp, InterrompueAvantExecuter) {
  TServeurHttpEssai serveur([](const TRequeteRecueEssai&, TReponseEssai& r) { r.SansReponse = true; });
  auto requete = Requete(serveur, QStringLiteral("GET"), QStringLiteral("/"));
  // The order has to be remembered until Executer is called. The server does not answer, so a
  // forgotten interruption could not pass unnoticed as a normal reply.
  requete->Interrompre();
  EXPECT_EQ(MessageLeve<EAbort>([&] { requete->Executer({}, {}, false); }),
            QStringLiteral("La requête HTTP a été interrompue."));
}

TEST_F(ClientHttp, EntetesLusEnEntier) {
  const QByteArray longue(600, 'v');
  TServeurHttpEssai serveur([&](const TRequeteRecueEssai&, TReponseEssai& r) {
    r.AjouterEntete("X-Longue", longue);
    r.AjouterEntete("Location", "/ailleurs");
    r.AjouterEntete("Set-Cookie", "a=1");
    r.AjouterEntete("Set-Cookie", "b=2");
    // 201 is not a redirection: Location is read as a plain header and is not followed.
    r.Statut = 201;
  });
  auto requete = Requete(serveur, QStringLiteral("GET"), QStringLiteral("/"));
  requete->Executer({}, {}, false);
  // Names are found whatever their case, and the 600 characters come back uncut.
  EXPECT_EQ(requete->GetEnteteHttpParNom(QStringLiteral("x-longue")), QString::fromLatin1(longue));
  EXPECT_EQ(requete->Location(), QStringLiteral("/ailleurs"));
  // Of several headers with the same name, the first one is returned.
  EXPECT_EQ(requete->SetCookie(), QStringLiteral("a=1"));
  EXPECT_EQ(requete->GetEnteteHttpParNom(QStringLiteral("Absent")), QString());
  EXPECT_EQ(requete->LastModified(), QString());
}

TEST_F(ClientHttp, CorpsPlafonneOuVerseAUnRecepteur) {
  TServeurHttpEssai serveur([](const TRequeteRecueEssai&, TReponseEssai& r) { r.TailleCorpsGenere = 300000; });
  // The limit is a third of the 300000 bytes the server generates, so the first request has to
  // fail partway through the body.
  TReglagesClientHttp::DefinirTailleMaxReponse(100000);
  {
    auto requete = Requete(serveur, QStringLiteral("GET"), QStringLiteral("/gros"));
    try {
      requete->Executer({}, {}, false);
      ADD_FAILURE() << "aucune erreur";
    } catch (const EExceptionWinhttp& e) {
      EXPECT_EQ(e.Code(), CodesErreurHttp::ReponseTropLongue);
      // The text is checked by its end because the message begins with the target of the request.
      EXPECT_TRUE(e.Message().endsWith(QStringLiteral("La réponse dépasse la taille maximale autorisée."))) << e.Message().toStdString();
    }
  }
  auto requete = Requete(serveur, QStringLiteral("GET"), QStringLiteral("/gros"));
  int64_t recus = 0;
  // With a receiver, the body is handed over in pieces and not kept: the limit no longer applies
  // and Reponse stays empty. An ASSERT that fails in here leaves only the receiver, not the test.
  requete->SetRecepteurReponse([&](const char* donnees, int64_t taille) {
    for (int64_t i = 0; i < taille; ++i) ASSERT_EQ(donnees[i], 'x');
    recus += taille;
  });
  requete->Executer({}, {}, false);
  EXPECT_EQ(recus, 300000);
  EXPECT_TRUE(requete->Reponse().isEmpty());
}

TEST_F(ClientHttp, ConnexionRefuseeLeveUneErreurHttp) {
  // The server is created for its port number and closed at once: nothing listens on that port any
  // more, so the connection is refused.
  uint16_t port = 0;
  { TServeurHttpEssai ferme([](const TRequeteRecueEssai&, TReponseEssai&) {}); port = ferme.Port(); }
  TClientHttp client(FSession, QStringLiteral("127.0.0.1"), port);
  TRequeteHttp requete(client, FAttente, QStringLiteral("GET"), QStringLiteral("/"), false, false, QStringLiteral("HTTP/1.1"));
  try {
    requete.Executer({}, {}, false);
    ADD_FAILURE() << "aucune erreur";
  } catch (const EExceptionWinhttp& e) {
    EXPECT_EQ(e.Code(), CodesErreurHttp::ConnexionImpossible);
    // The message names the host and port first, then gives the cause on a second line.
    EXPECT_EQ(e.Message(), QStringLiteral("Échec de la requête http vers 127.0.0.1:%1\r\n"
                                          "Impossible d'établir une connexion avec le serveur.").arg(port));
  }
}

TEST_F(ClientHttp, AncienProxySquidSansHttp11) {
  TServeurHttpEssai serveur([](const TRequeteRecueEssai&, TReponseEssai& r) {
    // The answer combines a 1.0 protocol, a 407 that proposes NTLM and the name of Squid with its
    // version. The check, on when the last argument of Executer is true, turns this into an error
    // that quotes version 3.0 and the raw headers.
    r.Version = "HTTP/1.0";
    r.Statut = 407;
    r.Texte = "Proxy Authentication Required";
    r.AjouterEntete("Server", "squid/3.0.STABLE8");
    r.AjouterEntete("Proxy-Authenticate", "NTLM");
    r.AjouterEntete("Via", "1.0 passerelle (squid/3.0.STABLE8)");
  });
  auto requete = Requete(serveur, QStringLiteral("GET"), QStringLiteral("/"));
  const QString message = MessageLeve<Exception>([&] { requete->Executer({}, {}, true); });
  EXPECT_TRUE(message.startsWith(QStringLiteral(
      "L'authentification intégrée du système a échoué car vous utilisez la version 3.0 de Squid qui ne gère pas "
      "HTTP version 1.1\r\nEntêtes HTTP :\r\nHTTP/1.0 407")))
      << message.toStdString();
  // Without the check, the 407 is an answer like another.
  auto sansVerif = Requete(serveur, QStringLiteral("GET"), QStringLiteral("/"));
  sansVerif->Executer({}, {}, false);
  EXPECT_EQ(sansVerif->StatutReponse(), QStringLiteral("407"));
}

TEST(EntetesHttp, LectureDuBlocBrut) {
  // The block mixes two known schemes, one unknown, a header name in lower case and a value folded
  // over two lines.
  const QByteArray bloc =
      "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Digest realm=\"x\"\r\n"
      "proxy-authenticate: Basic realm=\"y\"\r\nProxy-Authenticate: Inconnu\r\nX-Plie: a\r\n b\r\n\r\n";
  uint32_t schemas = 0;
  uint32_t premier = 0;
  SchemasAuthentificationProxy(bloc, schemas, premier);
  // The known schemes are gathered as bits, whatever the case of the header name, and the unknown
  // one adds nothing. The scheme met first is returned apart, here Digest.
  EXPECT_EQ(schemas, SchemasAuthHttp::Basic | SchemasAuthHttp::Digest);
  EXPECT_EQ(premier, SchemasAuthHttp::Digest);
  // A line that begins with a space continues the value above it, and the fold becomes a single
  // space.
  EXPECT_EQ(ChercherEnteteHttp(bloc, QStringLiteral("X-Plie")), QStringLiteral("a b"));
  // Both variables still hold the results of the first call, so the zeros below show that they are
  // reset when no scheme is found.
  SchemasAuthentificationProxy("HTTP/1.1 200 OK\r\n\r\n", schemas, premier);
  EXPECT_EQ(schemas, 0u);
  EXPECT_EQ(premier, 0u);
}

}  // namespace

namespace {

TEST(SessionClientsHttp, ProxyDesReglagesEtReconfiguration) {
  TypeInfoCreationSessionClientsHttp info;
  // One proxy for each protocol, then the exceptions: "<local>" covers names without a dot, such
  // as "serveur", and "*.interne.fr" covers the hosts of that domain.
  info.InfoProxy = {GenresConfigProxy::ProxyNomme, QStringLiteral("http=p:3128;https=q:3129"),
                    QStringLiteral("<local>; *.interne.fr")};
  TSessionClientsHttp session(info);
  const IPtr<IAttente> attente = CreerInterface<TAttenteBloquante>();
  struct Cas {
    const char* serveur;
    bool https;
    const char* proxy;
  };
  const auto verifier = [&](const Cas& c) {
    TClientHttp client(session, QString::fromUtf8(c.serveur), 80);
    // The request is built but not executed: the choice of proxy can be read without opening a
    // connection.
    TRequeteHttp requete(client, attente, QStringLiteral("GET"), QStringLiteral("/"), c.https, false, QString());
    EXPECT_EQ(requete.Proxy(), QString::fromUtf8(c.proxy)) << c.serveur << ' ' << c.https;
  };
  for (const Cas& c : {Cas{"serveur", false, ""}, Cas{"a.interne.fr", false, ""}, Cas{"x.fr", false, "p:3128"},
                       Cas{"x.fr", true, "q:3129"}}) {
    verifier(c);
  }
  // The session is reconfigured in place. "x.fr", which went through p:3128 just before, now gets
  // no proxy.
  session.Reconfigurer({GenresConfigProxy::SansProxy, QString(), QString()}, false);
  verifier(Cas{"x.fr", false, ""});
  EXPECT_EQ(session.InfoCreation().InfoProxy.GenreConfig, GenresConfigProxy::SansProxy);
}

}  // namespace

namespace {

// An HTTPS server of Python's standard library on 127.0.0.1, holding the test authority's server certificate:
// "/ok" answers "bonjour", any other path redirects (307) to the address given.
class ClientHttps : public AvecMagasinsTemporaires {
 protected:
  void TearDown() override {
    // The server process is stopped before the base class tears down its own part.
    if (FServeur.state() != QProcess::NotRunning) {
      FServeur.kill();
      FServeur.waitForFinished(5000);
    }
    AvecMagasinsTemporaires::TearDown();
  }

  // False when the server cannot start here.
  bool Demarrer(const QByteArray& redirection) {
    // Writes the certificate and key to files, starts the server with them and waits for its port.
    // The redirection address is the target sent back for paths other than "/ok".
    const TypeCertificatTest& c = JeuCommun().Serveur;
    const QString cert = FDossier.filePath(QStringLiteral("s.pem"));
    const QString cle = FDossier.filePath(QStringLiteral("s.key"));
    if (!c.Ecrire(cert, c.Pem()) || !c.Ecrire(cle, c.PemCle())) return false;
    // With "-c", the script's arguments start at sys.argv[1]: certificate, key, then redirection
    // address. The body is read before the answer, because closing a connection with unread data
    // can reset it. Port 0 lets the system choose a free one; the script prints it, and without
    // the flush the number would stay in Python's buffer and the wait would time out.
    static const char script[] = R"(
import http.server, ssl, sys
class Gestion(http.server.BaseHTTPRequestHandler):
    def repondre(self):
        self.rfile.read(int(self.headers.get('Content-Length') or 0))
        if self.path == '/ok':
            self.send_response(200)
            self.send_header('Content-Length', '7')
            self.end_headers()
            self.wfile.write(b'bonjour')
        else:
            self.send_response(307)
            self.send_header('Location', sys.argv[3])
            self.send_header('Content-Length', '0')
            self.end_headers()
    do_GET = do_POST = repondre
    def log_message(self, *a):
        pass
serveur = http.server.HTTPServer(('127.0.0.1', 0), Gestion)
contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
contexte.load_cert_chain(sys.argv[1], sys.argv[2])
serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True)
print(serveur.server_address[1], flush=True)
serveur.serve_forever()
)";
    FServeur.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-c"), QString::fromLatin1(script), cert, cle, QString::fromLatin1(redirection)});
    // The port is printed once the socket is listening, so a line to read also means that
    // connections can be made.
    if (!FServeur.waitForStarted(5000) || !FServeur.waitForReadyRead(10000)) return false;
    // Text that is not a number converts to 0, which the next line treats as a failed start.
    FPort = static_cast<uint16_t>(FServeur.readLine().trimmed().toUInt());
    return FPort != 0;
  }

  // Connects to "localhost", the name under which the test certificate is accepted; the first flag
  // asks for HTTPS.
  std::unique_ptr<TRequeteHttp> Requete(const QString& methode, const QString& chemin) {
    FClients.push_back(std::make_unique<TClientHttp>(FSession, QStringLiteral("localhost"), FPort));
    return std::make_unique<TRequeteHttp>(*FClients.back(), FAttente, methode, chemin, true, false,
                                          QStringLiteral("HTTP/1.1"));
  }

  QProcess FServeur;
  uint16_t FPort = 0;
  TSessionEssai FSession;
  IPtr<IAttente> FAttente{CreerInterface<TAttenteBloquante>()};
  std::vector<std::unique_ptr<TClientHttp>> FClients;  // each outlives its requests
};

}  // namespace

TEST_F(ClientHttps, AutoriteApprouveeEtRedirectionVersHttpRefusee) {
  // The redirection target, in plain HTTP. It stays unused if the client behaves, and its list of
  // received requests is the proof.
  TServeurHttpEssai clair([](const TRequeteRecueEssai&, TReponseEssai& r) { r.Corps = "en clair"; });
  if (!Demarrer("http://127.0.0.1:" + QByteArray::number(clair.Port()) + "/cible"))
    GTEST_SKIP() << "le serveur HTTPS de Python ne démarre pas ici";

  // The test authority is not trusted yet; then the name asked is none of the certificate's. Each refusal says why.
  const auto refus = [&](const QString& AServeur) {
    FClients.push_back(std::make_unique<TClientHttp>(FSession, AServeur, FPort));
    TRequeteHttp requete(*FClients.back(), FAttente, QStringLiteral("GET"), QStringLiteral("/ok"), true, false,
                         QStringLiteral("HTTP/1.1"));
    try {
      requete.Executer({}, {}, false);
    } catch (const EExceptionWinhttp& e) {
      EXPECT_EQ(e.Code(), CodesErreurHttp::EchecSecurite);
      return e.Message();
    }
    return QString();
  };
  EXPECT_TRUE(refus(QStringLiteral("localhost"))
                  .endsWith(QString::fromUtf8("Erreur de sécurité : le certificat du serveur n'a pas pu être vérifié : "
                                              "le certificat du serveur a été émis par une autorité de certification "
                                              "qui n'est pas approuvée.")))
      << refus(QStringLiteral("localhost")).toStdString();
  OuvrirMagasinCertificats(QStringLiteral("ROOT"), false)->Ajouter(ChargerCertificatDer(JeuCommun().Autorite.Der()).get());
  EXPECT_TRUE(refus(QStringLiteral("127.0.0.1"))
                  .endsWith(QString::fromUtf8("Erreur de sécurité : le certificat du serveur n'a pas pu être vérifié : "
                                              "le nom du serveur ne correspond à aucun des noms du certificat.")))
      << refus(QStringLiteral("127.0.0.1")).toStdString();
  // With the authority trusted and the right name, the request passes. The earlier refusals must
  // not have been remembered by the session.
  auto ok = Requete(QStringLiteral("GET"), QStringLiteral("/ok"));
  ok->Executer({}, {}, false);
  EXPECT_EQ(ok->StatutReponse(), QStringLiteral("200"));
  EXPECT_EQ(ok->Reponse(), QByteArray("bonjour"));

  // A secure POST redirected to plain HTTP: the redirecting answer is the response, and no byte goes in clear.
  auto redirigee = Requete(QStringLiteral("POST"), QStringLiteral("/envoi"));
  // A 307 asks for the same method and body to be sent again, so following it would carry "secret"
  // over plain HTTP. Executer raises no error: the caller receives the 307 itself.
  redirigee->Executer(QByteArray("secret"), QStringLiteral("Content-Type: text/plain"), false);
  EXPECT_EQ(redirigee->StatutReponse(), QStringLiteral("307"));
  EXPECT_TRUE(clair.Requetes().isEmpty());
}

TEST_F(ClientHttps, UneRequeteEnClairPasseeEnHttpsNeRevientPasEnClair) {
  TServeurHttpEssai clair([](const TRequeteRecueEssai&, TReponseEssai& r) { r.Corps = "en clair"; });
  if (!Demarrer("http://127.0.0.1:" + QByteArray::number(clair.Port()) + "/cible"))
    GTEST_SKIP() << "le serveur HTTPS de Python ne démarre pas ici";
  OuvrirMagasinCertificats(QStringLiteral("ROOT"), false)
      ->Ajouter(ChargerCertificatDer(JeuCommun().Autorite.Der()).get());
  const uint16_t portHttps = FPort;
  // First hop, in plain HTTP: sends the POST on to the HTTPS server, whose own 307 then points to
  // the plain server "clair".
  TServeurHttpEssai entree([portHttps](const TRequeteRecueEssai&, TReponseEssai& r) {
    r.Statut = 307;
    r.AjouterEntete("Location", "https://localhost:" + QByteArray::number(portHttps) + "/envoi");
  });

  // HTTP, then HTTPS, then HTTP again: the last hop is refused and the HTTPS answer that asked for it stays.
  FClients.push_back(std::make_unique<TClientHttp>(FSession, QStringLiteral("127.0.0.1"), entree.Port()));
  TRequeteHttp requete(*FClients.back(), FAttente, QStringLiteral("POST"), QStringLiteral("/depart"), false, false,
                       QStringLiteral("HTTP/1.1"));
  requete.Executer(QByteArray("secret"), QStringLiteral("Content-Type: text/plain"), false);
  EXPECT_EQ(requete.StatutReponse(), QStringLiteral("307"));
  // "/cible" appears in the Location sent by the HTTPS server, while the first server named
  // "/envoi": the answer kept is thus that of the second hop.
  EXPECT_TRUE(requete.TousLesEntetesReponse().contains(QStringLiteral("/cible")));
  EXPECT_TRUE(clair.Requetes().isEmpty());
}

// The console runs on Linux: the network's texts speak of the system and of the machine's administrator.
TEST(TextesReseau, AucunTexteNeNommeWindows) {
  // These texts must be in the registry, or the search below would pass simply because it did not
  // meet them.
  for (const char* nom : {"ClientHttp_RS_VersionHttpIncorrecteSquid_SS", "ClientHttp_RS_VersionHttpIncorrecte_S",
                          "Type_ResultatTestConfigClientsHttp_RS_AVerifier_S",
                          "TestCertificatServeur_RS_CertificatsIntermediairesAbsents"})
    EXPECT_NE(TRegistreTextesUtilisateur::Chercher(QString::fromLatin1(nom)), nullptr) << nom;
  // Goes through the whole registry; EXPECT lets it continue after a failure, so one run names all
  // the texts concerned.
  TRegistreTextesUtilisateur::PourChaque([](const TTexteUtilisateur& texte) {
    EXPECT_FALSE(texte.TexteOriginal().contains(u"windows", Qt::CaseInsensitive)) << texte.Nom();
  });
  EXPECT_TRUE(QString(TestCertificatServeur_RS_CertificatsIntermediairesAbsents).contains(u"administrateur de la machine"));
  EXPECT_TRUE(QString(Type_ResultatTestConfigClientsHttp_RS_AVerifier_S).contains(u"les mises à jour du système"));
}
