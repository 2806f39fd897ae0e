#pragma once
// The HTTP and HTTPS client: a session (user agent, proxy settings, TLS protocols, shared cookies and
// connections), a connection to one server and port (TClientHttp) and one request with its response
// (TRequeteHttp).
//
// A request runs on the thread that executes it, which waits through the wait service (IAttente) so that a
// thread with windows stays responsive: a helper thread of the request only sleeps until the network has
// something for it, then wakes the executing thread, which moves the transfer on itself. The data source, the
// response sink and the session's hooks are therefore all called on the executing thread. Interrompre, from any
// thread, wakes both and makes Executer raise EAbort "La requête HTTP a été interrompue."
//
//   TSessionClientsHttp session(info);
//   TClientHttp client(session, QStringLiteral("serveur.fr"), 443);
//   TRequeteHttp requete(client, attente, QStringLiteral("GET"), QStringLiteral("/page"), true, false,
//                        QStringLiteral("HTTP/1.1"));
//   requete.Executer({}, {}, false);
//   if (requete.StatutReponse() == u"200") … requete.Reponse() …
//
// HTTP status codes are not errors: the caller reads StatutReponse. A proxy asking for authentication (407) gets
// the credentials the session's hook gives, a bounded number of times; without them the 407 is the response.
// Failures of the transfer raise EExceptionWinhttp (Reseau/Http/ExceptionWinhttp.h).

#include "Application/Attente.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Chiffrement/IdentifiantsOffusques.h"
#include "Reseau/Proxy/InfoProxyHttp.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

struct ICertificat;

ORQ_TEXTE(ClientHttp_RS_Interrompue, "La requête HTTP a été interrompue.")
// The proxy's NTLM scheme is the system's integrated authentication here, not a Windows one.
ORQ_TEXTE(ClientHttp_RS_VersionHttpIncorrecteSquid_SS,
          "L'authentification intégrée du système a échoué car vous utilisez la version %0:s de Squid qui ne gère "
          "pas HTTP version 1.1\r\nEntêtes HTTP :\r\n%1:s")
ORQ_TEXTE(ClientHttp_RS_VersionHttpIncorrecte_S,
          "L'authentification intégrée du système a échoué car vous utilisez un proxy qui ne gère pas HTTP version "
          "1.1\r\nEntêtes HTTP :\r\n%s")
ORQ_TEXTE(ClientHttp_RS_SourceDonneesVide_DD,
          "La source du corps de la requête HTTP n'a rien donné après %0:d octets sur %1:d.")

struct TypeInfoCreationSessionClientsHttp {
  QString UserAgent;
  TypeInfoProxyHttp InfoProxy;
  bool UtiliserVersionsTLSDuSysteme = false;  // leave the TLS protocols to the system
  bool SansSupportTls1_3 = false;             // do not offer TLS 1.3
  bool AnciennesVersionsTLS = false;          // also offer TLS 1.0 and 1.1
};

// Authentication schemes, as sets of bits.
namespace SchemasAuthHttp {
inline constexpr uint32_t Basic = 1;
inline constexpr uint32_t Ntlm = 2;
inline constexpr uint32_t Passport = 4;
inline constexpr uint32_t Digest = 8;
inline constexpr uint32_t Negotiate = 16;
}  // namespace SchemasAuthHttp

struct TypeInfoAuthHttp {
  uint32_t Schema = 0;
  TypeLoginOffusque Identifiant;
  TypeMotDePasseOffusque MotDePasse;

  // A copy whose login and password hold their own bytes.
  TypeInfoAuthHttp Dupliquer() const;
};

// The next block of the request body, given the count of body bytes already handed to the transfer. It must
// give at least one byte while bytes remain.
using TGetDonneesAEnvoyer = std::function<QByteArray(uint64_t envoye)>;
// Receives the response body block by block, in place of Reponse.
using TRecepteurReponse = std::function<void(const char* donnees, int64_t taille)>;

enum TypeFonctionHttpDesactivable : uint8_t { fhdCookies, fhdRedirects, fhdAuthentication, fhdKeepAlive };
ORQ_ENUM(TypeFonctionHttpDesactivable, fhdCookies, fhdRedirects, fhdAuthentication, fhdKeepAlive)
using TypeFonctionsHttpDesactivable = EnumSet<TypeFonctionHttpDesactivable>;

// Settings of the HTTP client that hold for the whole process.
class TReglagesClientHttp {
 public:
  // The largest response body a request keeps in memory (Reponse); a longer one fails with 12184 "La réponse
  // dépasse la taille maximale autorisée." A request given a sink (SetRecepteurReponse) has no limit.
  static int64_t TailleMaxReponse();
  static void DefinirTailleMaxReponse(int64_t octets);
  // How many times one execution sends its request at most (resends asked by the server or the transfer, proxy
  // authentication) before it takes the last answer as it is.
  static constexpr int NombreMaxEnvois = 8;
};

class TSessionClientsHttp {
 public:
  explicit TSessionClientsHttp(const TypeInfoCreationSessionClientsHttp& infoCreation);
  virtual ~TSessionClientsHttp();
  TSessionClientsHttp(const TSessionClientsHttp&) = delete;
  TSessionClientsHttp& operator=(const TSessionClientsHttp&) = delete;

  // Takes the proxy settings and the old-TLS permission for the requests created from now on.
  void Reconfigurer(const TypeInfoProxyHttp& infoProxy, bool anciennesVersionsTLS);
  TypeInfoCreationSessionClientsHttp InfoCreation() const;
  // The shared state of the session's transfers (the transfer library's share handle).
  void* Handle() const;

  // Hooks, called by the requests of this session on the threads that create, execute and destroy them;
  // requests of one session may run on several threads at once.
  virtual void DebutRequete() {}
  virtual void FinRequete() {}
  // True when the request must go through the proxy given in proxy ("host:port").
  virtual bool TryGetProxy(const QString& nomServeur, uint16_t portTcp, bool https, const IPtr<IAttente>& reveil,
                           QString& proxy);
  // True when credentials for that proxy are known, given in infoAuth; schemas is the set of schemes the proxy
  // offers and premierSchema its first choice (both 0 when unknown).
  virtual bool TryGetInfoAuthProxy(const QString& proxy, uint32_t schemas, uint32_t premierSchema,
                                   TypeInfoAuthHttp& infoAuth);

 private:
  struct TDonnees;
  std::unique_ptr<TDonnees> F;
};

class TClientHttp {
 public:
  // The session must outlive the client; a client serves any number of requests.
  TClientHttp(TSessionClientsHttp& session, const QString& nomServeur, uint16_t portTcp);
  TSessionClientsHttp& Session() const { return FSession; }
  const QString& NomServeur() const { return FNomServeur; }
  uint16_t PortTcp() const { return FPortTcp; }

 private:
  TSessionClientsHttp& FSession;
  QString FNomServeur;
  uint16_t FPortTcp;
};

// Ends the wait of a request: a notification is pending, or (when the interruption flag is given) the request
// is interrupted or the application stops.
class TConditionFinDAttenteRequeteHttp : public TObjetInterfacable, public IConditionFinDAttente {
  ORQ_INTERFACES(TConditionFinDAttenteRequeteHttp, TObjetInterfacable, IConditionFinDAttente)

 public:
  TConditionFinDAttenteRequeteHttp(const std::atomic<bool>* notificationEnAttente, const std::atomic<bool>* interrompue);
  bool AttenteTerminee(bool arretApplication, bool avantSommeil) override;

 private:
  const std::atomic<bool>* FNotificationEnAttente;
  const std::atomic<bool>* FInterrompue;
};

class TRequeteHttp {
 public:
  // Opens the request: the session's DebutRequete, then the proxy (the session's TryGetProxy hook, else its
  // settings) and the proxy credentials already known (TryGetInfoAuthProxy), offered before any challenge.
  // paramUrl is the path and query; versionHttp "HTTP/1.1", "HTTP/1.0" or empty for the library's choice.
  TRequeteHttp(TClientHttp& client, const IPtr<IAttente>& attente, const QString& methode, const QString& paramUrl,
               bool https, bool pragmaNoCache, const QString& versionHttp);
  ~TRequeteHttp();
  TRequeteHttp(const TRequeteHttp&) = delete;
  TRequeteHttp& operator=(const TRequeteHttp&) = delete;

  // Options, set before Executer.
  void SetInfoAuthProxy(const TypeInfoAuthHttp& infoAuthProxy);
  // In ms; 0 or less: no limit. Without this call: no resolve limit, 60 s to connect, 30 s to send or receive.
  void AffecterTimeOuts(int32_t resolveTimeout, int32_t connectTimeout, int32_t sendTimeout, int32_t receiveTimeout);
  void AjouterCertificatClient(const IPtr<ICertificat>& certificat);
  void DesactiverFonctionsHttp(const TypeFonctionsHttpDesactivable& fonctions);
  void DesactiverCookies() { DesactiverFonctionsHttp({fhdCookies}); }
  // The body goes to the sink block by block instead of Reponse, without size limit.
  void SetRecepteurReponse(TRecepteurReponse recepteur);

  // Sends the request and reads the whole response. Either the whole body is in donnees (tailleTotale 0 or its
  // length, no source), or donnees is empty and the source gives tailleTotale bytes block by block. Extra
  // headers are CR LF separated. verifierVersionHttp: a proxy answering 407 in HTTP/1.0 to a request asking for
  // HTTP/1.1 while offering the system's integrated authentication raises the old-proxy message.
  void Executer(const QByteArray& donnees, const QString& entetesSupplementaires, bool verifierVersionHttp,
                uint64_t tailleTotale = 0, const TGetDonneesAEnvoyer& sourceDonnees = {});
  // Any thread, any time while the request lives.
  void Interrompre();

  // The body of the last response (empty with a sink).
  const QByteArray& Reponse() const { return FReponse; }
  // The proxy the request goes through, empty for a direct request.
  const QString& Proxy() const { return FProxy; }

  // A header of the last response by name (the first of that name, ignoring case), whole; empty when absent.
  QString GetEnteteHttpParNom(const QString& nom) const;
  // A header by its information level: 1 Content-Type, 11 Last-Modified, 18 version, 19 status code, 20 status
  // text, 22 all the headers (CR LF separated, ending with an empty line), 29 Content-Encoding, 33 Location,
  // 43 Set-Cookie, 53 Content-Range, 62 Range.
  QString GetEnteteHttpParNiveau(uint32_t niveau) const;
  QString TypeMimeReponse() const { return GetEnteteHttpParNiveau(1); }
  QString LastModified() const { return GetEnteteHttpParNiveau(11); }
  QString VersionReponse() const { return GetEnteteHttpParNiveau(18); }
  QString StatutReponse() const { return GetEnteteHttpParNiveau(19); }
  QString StrStatutReponse() const { return GetEnteteHttpParNiveau(20); }
  QString TousLesEntetesReponse() const { return GetEnteteHttpParNiveau(22); }
  QString EncodageContenu() const { return GetEnteteHttpParNiveau(29); }
  QString Location() const { return GetEnteteHttpParNiveau(33); }
  QString SetCookie() const { return GetEnteteHttpParNiveau(43); }
  QString ContentRange() const { return GetEnteteHttpParNiveau(53); }
  QString Range() const { return GetEnteteHttpParNiveau(62); }

 private:
  struct TTransfert;
  // The server as a failure names it: "smtp.lycee.fr:443".
  QString ServeurNomme() const;
  TClientHttp& FClient;
  IPtr<IAttente> FAttente;
  QString FProxy;
  QString FVersionHttpAttendue;
  QByteArray FReponse;
  std::atomic<bool> FNotificationEnAttente{false};
  std::atomic<bool> FInterrompue{false};
  std::unique_ptr<TTransfert> FTransfert;
  bool FDebutRequeteAppele = false;
};

// Parsing of a raw header block as the request reads it, exposed for its tests and fuzz target: the value of
// the first header of that name (ignoring case), whole, or a null text when absent.
QString ChercherEnteteHttp(const QByteArray& entetes, const QString& nom);
// The schemes a proxy offers in its Proxy-Authenticate headers, as SchemasAuthHttp bits, and its first one.
void SchemasAuthentificationProxy(const QByteArray& entetes, uint32_t& schemas, uint32_t& premierSchema);
