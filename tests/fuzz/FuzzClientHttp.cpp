// The response side of the HTTP client: a raw server on 127.0.0.1 answers each request it reads with the next
// piece of the input (cut at the separator line), whatever those bytes are, then closes the connection, so that
// an answer that never says where it ends ends there rather than at the client's time limit.
// The first byte chooses how the client asks: directly or through the server taken as a proxy (with
// credentials for every challenge, so that a 407 loops), a plain request or a SOAP call through the transport,
// the body kept or handed to a sink, HTTP/1.1 or 1.0. Nothing leaves the loopback: a direct request follows no
// redirect, and through the proxy every address is the server's. A response kept is never beyond the size
// limit; the proxy is asked for credentials a bounded number of times.

#include "Application/Attente.h"
#include "OutilsFuzz.h"
#include "Reseau/Certificats/Certificat.h"
#include "Reseau/Http/ClientHttp.h"
#include "Reseau/Soap/TransportSoap.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// Answers each request with the next piece on a connection of its own.
class TServeurBrut {
 public:
  TServeurBrut() {
    FEcoute = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t longueur = sizeof adresse;
    if (FEcoute < 0 || ::bind(FEcoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 ||
        ::listen(FEcoute, 64) != 0 || ::getsockname(FEcoute, reinterpret_cast<sockaddr*>(&adresse), &longueur) != 0)
      std::abort();
    FPort = ntohs(adresse.sin_port);
    std::thread([this] { Accepter(); }).detach();
  }
  uint16_t Port() const { return FPort; }
  void Preparer(const QList<QByteArray>& reponses) {
    std::lock_guard verrou(FVerrou);
    FReponses = reponses;
    FSuivante = 0;
  }

 private:
  void Accepter() {
    for (;;) {
      const int connexion = ::accept4(FEcoute, nullptr, nullptr, SOCK_CLOEXEC);
      if (connexion < 0) continue;
      timeval delai{2, 0};
      ::setsockopt(connexion, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
      ::setsockopt(connexion, SOL_SOCKET, SO_SNDTIMEO, &delai, sizeof delai);
      std::thread([this, connexion] {
        Servir(connexion);
        ::close(connexion);
      }).detach();
    }
  }
  // One request: the header block, then as many body bytes as Content-Length says (no chunked bodies here).
  static bool LireRequete(int connexion, QByteArray& tampon) {
    for (;;) {
      const qsizetype fin = tampon.indexOf("\r\n\r\n");
      if (fin >= 0) {
        const QByteArray entetes = tampon.left(fin).toLower();
        const qsizetype cle = entetes.indexOf("\r\ncontent-length:");
        const qsizetype corps =
            cle < 0 ? 0 : entetes.mid(cle + 17, entetes.indexOf('\r', cle + 2) - cle - 17).trimmed().toLongLong();
        if (tampon.size() >= fin + 4 + corps) {
          tampon.remove(0, fin + 4 + corps);
          return true;
        }
      }
      char bloc[4096];
      const ssize_t n = ::recv(connexion, bloc, sizeof bloc, 0);
      if (n <= 0) return false;
      tampon.append(bloc, n);
    }
  }
  void Servir(int connexion) {
    QByteArray tampon;
    if (!LireRequete(connexion, tampon)) return;
    QByteArray reponse;
    {
      std::lock_guard verrou(FVerrou);
      if (FSuivante >= FReponses.size()) return;
      reponse = FReponses[FSuivante++];
    }
    for (qsizetype envoye = 0; envoye < reponse.size();) {
      const ssize_t n = ::send(connexion, reponse.constData() + envoye, reponse.size() - envoye, MSG_NOSIGNAL);
      if (n <= 0) return;
      envoye += n;
    }
  }

  int FEcoute = -1;
  uint16_t FPort = 0;
  std::mutex FVerrou;
  QList<QByteArray> FReponses;
  qsizetype FSuivante = 0;
};

// Every request through the server as a proxy when asked, with new credentials for every challenge.
class TSessionFuzz : public TSessionClientsHttp {
 public:
  TSessionFuzz(const QString& proxy) : TSessionClientsHttp({}), FProxy(proxy) {}
  bool TryGetProxy(const QString&, uint16_t, bool, const IPtr<IAttente>&, QString& proxy) override {
    proxy = FProxy;
    return !FProxy.isEmpty();
  }
  bool TryGetInfoAuthProxy(const QString&, uint32_t schemas, uint32_t premierSchema, TypeInfoAuthHttp& infoAuth) override {
    ++Demandes;
    if (schemas == 0) return false;
    infoAuth.Schema = premierSchema;
    infoAuth.Identifiant = TypeLoginOffusque::Create(QStringLiteral("u%1").arg(Demandes));
    infoAuth.MotDePasse = TypeMotDePasseOffusque::Create(QStringLiteral("p"));
    return true;
  }
  int Demandes = 0;

 private:
  QString FProxy;
};

constexpr int64_t TailleMax = 256 * 1024;

void Requete(TSessionFuzz& session, const QString& serveur, uint16_t port, uint8_t choix) {
  TClientHttp client(session, serveur, port);
  const IPtr<IAttente> attente(CreerInterface<TAttenteBloquante>());
  TRequeteHttp requete(client, attente, choix & 0x08 ? QStringLiteral("POST") : QStringLiteral("GET"),
                       QStringLiteral("/page?q=1"), false, (choix & 0x20) != 0,
                       choix & 0x10 ? QStringLiteral("HTTP/1.0") : QStringLiteral("HTTP/1.1"));
  requete.AffecterTimeOuts(0, 1000, 1000, 300);
  if (serveur == QLatin1String("127.0.0.1")) requete.DesactiverFonctionsHttp({fhdRedirects});
  int64_t recus = 0;
  if (choix & 0x04) requete.SetRecepteurReponse([&](const char*, int64_t taille) { recus += taille; });
  try {
    requete.Executer(choix & 0x08 ? QByteArray("corps=1") : QByteArray(), QStringLiteral("X-Essai: 1"), (choix & 0x40) != 0);
  } catch (const Exception&) {
  }
  if (requete.Reponse().size() > TailleMax || (recus > 0 && !requete.Reponse().isEmpty())) std::abort();
  for (const uint32_t niveau : {1u, 11u, 18u, 19u, 20u, 22u, 29u, 33u, 43u, 53u, 62u}) requete.GetEnteteHttpParNiveau(niveau);
  requete.GetEnteteHttpParNom(QStringLiteral("Content-Type"));
}

void AppelSoap(TSessionFuzz& session, const QString& url, uint8_t choix) {
  TypeTimeOutsSoap delais;
  delais.Connexion = delais.Envoi = 1000;
  delais.Reception = 300;
  const auto transport = CreerInterface<TTransportSoapWinHTTP>(url, session, IPtr<IAttente>(CreerInterface<TAttenteBloquante>()),
                                                               QString(), IPtr<ICertificat>(), (choix & 0x20) != 0,
                                                               IPtr<IPatcheurAppelSoap>(), delais);
  if (choix & 0x10) transport->SetOptions(TypeOptionsTransportSoap{otsSoap12});
  transport->AvantExecution(QStringLiteral("urn:fuzz#Lire"));
  try {
    transport->Executer(QByteArrayLiteral("<Envelope/>"));
  } catch (const Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  static TServeurBrut* serveur = [] {
    TReglagesClientHttp::DefinirTailleMaxReponse(TailleMax);
    return new TServeurBrut;
  }();
  const uint8_t choix = donnees[0];
  serveur->Preparer(MorceauxFuzz(QByteArray(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1))));
  // Through the proxy the server's own name is never resolved: every address goes to the proxy.
  const bool parProxy = choix & 0x01;
  TSessionFuzz session(parProxy ? QStringLiteral("127.0.0.1:%1").arg(serveur->Port()) : QString());
  const QString nom = parProxy ? QStringLiteral("serveur.invalid") : QStringLiteral("127.0.0.1");
  if (choix & 0x02 && parProxy) AppelSoap(session, QStringLiteral("http://%1:%2/soap.php").arg(nom).arg(serveur->Port()), choix);
  else Requete(session, nom, serveur->Port(), choix);
  if (session.Demandes > 2 * TReglagesClientHttp::NombreMaxEnvois + 2) std::abort();
  return 0;
}
