/*
 * Runs HTTP requests on libcurl and reports failures under WinHTTP-style step names. A session
 * holds the settings and the shared cookies, DNS entries and TLS sessions; a request copies those
 * settings when built, takes its options, then Executer sends it. The executing thread drives the
 * transfer, and while nothing is ready a helper thread polls the network and wakes it. Callbacks
 * from libcurl store the answer, supply the body and can refuse a send; an exception raised in the
 * body callbacks is kept and rethrown once libcurl has returned.
 */
#include "Reseau/Http/ClientHttp.h"

#include "Reseau/Certificats/Certificat.h"
#include "Reseau/Certificats/ContexteSecuriteTLS.h"
#include "Reseau/Http/ExceptionWinhttp.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "Plateforme/BibliothequeDifferee.h"
#include "Reseau/Proxy/ProxiesHttp.h"
#include "Reseau/Proxy/ProxySysteme.h"

#include <QRegularExpression>
#include <QStringList>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <curl/curl.h>
#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace {

// Numbered information levels of the response headers.
constexpr uint32_t NiveauContentType = 1;
constexpr uint32_t NiveauLastModified = 11;
constexpr uint32_t NiveauVersion = 18;
constexpr uint32_t NiveauStatut = 19;
constexpr uint32_t NiveauTexteStatut = 20;
constexpr uint32_t NiveauEntetesBruts = 22;
constexpr uint32_t NiveauContentEncoding = 29;
constexpr uint32_t NiveauLocation = 33;
constexpr uint32_t NiveauSetCookie = 43;
constexpr uint32_t NiveauContentRange = 53;
constexpr uint32_t NiveauRange = 62;

// Without AffecterTimeOuts: 60 s to connect, 30 s without a byte sent or received.
constexpr int32_t DelaiConnexionHttpParDefaut = 60000;
constexpr int32_t DelaiEchangeParDefaut = 30000;
// Past this number libcurl ends the transfer with an error instead of returning the last
// redirecting answer.
constexpr long NombreMaxRedirections = 10;
// The longest the helper thread sleeps when the transfer library has no timer running.
constexpr long DelaiVeilleMax = 1000;
// Large blocks: fewer hand-overs between the helper thread and the executing thread on long bodies.
constexpr long TailleTamponReception = 256 * 1024;

// Caps a response gathered in memory, 256 MiB at first. A body handed to a receiver is not counted
// against it.
std::atomic<int64_t> TailleMaxReponseEnVigueur{int64_t{256} * 1024 * 1024};

// The transfer library is opened at the first HTTP session, not with the program: with the libraries it needs
// (Kerberos, LDAP, SSH, RTMP, HTTP/2, about fifteen) it was loaded and resolved at every start of the console,
// whose first window makes no HTTP request. Found by its version's name, where the loader finds the libraries the
// program names; never closed.
constexpr char NomBibliothequeCurl[] = "libcurl.so.4";

// Each pointer takes its type from the libcurl header, so calls through the table are checked like
// direct ones. Chargee must be true before any pointer is used: after a failed load some of them
// can still be null.
struct TFonctionsCurl {
  bool Chargee = false;
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_share_init) share_init = nullptr;
  decltype(&::curl_share_setopt) share_setopt = nullptr;
  decltype(&::curl_share_cleanup) share_cleanup = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;
  decltype(&::curl_multi_poll) multi_poll = nullptr;
  decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
  decltype(&::curl_multi_timeout) multi_timeout = nullptr;
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&::curl_slist_append) slist_append = nullptr;
  decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

TFonctionsCurl OuvrirCurl() {
  // Static, so the library stays open as long as the pointers taken from it. The chain of && below
  // stops at the first symbol not found and leaves Chargee false.
  static const TBibliothequeDifferee b(NomBibliothequeCurl);
  TFonctionsCurl f;
  f.Chargee = b.Charger("curl_global_init", f.global_init) &&
              b.Charger("curl_share_init", f.share_init) &&
              b.Charger("curl_share_setopt", f.share_setopt) &&
              b.Charger("curl_share_cleanup", f.share_cleanup) &&
              b.Charger("curl_easy_init", f.easy_init) &&
              b.Charger("curl_easy_setopt", f.easy_setopt) &&
              b.Charger("curl_easy_getinfo", f.easy_getinfo) &&
              b.Charger("curl_easy_cleanup", f.easy_cleanup) &&
              b.Charger("curl_multi_init", f.multi_init) &&
              b.Charger("curl_multi_add_handle", f.multi_add_handle) &&
              b.Charger("curl_multi_remove_handle", f.multi_remove_handle) &&
              b.Charger("curl_multi_perform", f.multi_perform) &&
              b.Charger("curl_multi_info_read", f.multi_info_read) &&
              b.Charger("curl_multi_poll", f.multi_poll) &&
              b.Charger("curl_multi_wakeup", f.multi_wakeup) &&
              b.Charger("curl_multi_timeout", f.multi_timeout) &&
              b.Charger("curl_multi_cleanup", f.multi_cleanup) &&
              b.Charger("curl_slist_append", f.slist_append) &&
              b.Charger("curl_slist_free_all", f.slist_free_all);
  // The library's global state is made once, before any session uses it.
  if (f.Chargee) f.global_init(CURL_GLOBAL_DEFAULT);
  return f;
}

// Every call of the transfer library goes through here; a session is made only once it is loaded (InitialiserCurl),
// and every other call works on a session's handles.
const TFonctionsCurl& Curl() {
  // The initialisation of a local static runs once even when several threads arrive together. A
  // failed load is remembered too: later sessions fail at once without another try.
  static const TFonctionsCurl fonctions = OuvrirCurl();
  return fonctions;
}

bool InitialiserCurl() { return Curl().Chargee; }

// The header lines of a raw block (the status line first), CR LF or LF separated, folded lines joined.
QList<QByteArray> LignesEntetes(const QByteArray& entetes) {
  QList<QByteArray> lignes;
  for (QByteArray ligne : entetes.split('\n')) {
    if (ligne.endsWith('\r')) ligne.chop(1);
    // Blank lines are dropped, so the one that closes the block gives no entry.
    if (ligne.isEmpty()) continue;
    // A folded line joins the header before it. The test on the size keeps it from being glued to
    // the status line when no header has come yet.
    if ((ligne[0] == ' ' || ligne[0] == '\t') && lignes.size() > 1) {
      lignes.last() += ' ' + ligne.trimmed();
    } else {
      lignes.append(ligne);
    }
  }
  return lignes;
}

// Element 0 is the version, 1 the code, any other the reason. "HTTP/1.1 404 Not Found" gives
// "HTTP/1.1", "404" and "Not Found"; "HTTP/2 200" has an empty reason. A block that does not start
// with a status line gives an empty text for each.
QString ElementLigneStatut(const QByteArray& entetes, int element) {
  const QList<QByteArray> lignes = LignesEntetes(entetes);
  if (lignes.isEmpty() || !lignes[0].startsWith("HTTP/")) return {};
  const QByteArray& ligne = lignes[0];
  const qsizetype blanc1 = ligne.indexOf(' ');
  if (element == 0) return QString::fromLatin1(blanc1 < 0 ? ligne : ligne.left(blanc1));
  if (blanc1 < 0) return {};
  const QByteArray reste = ligne.mid(blanc1 + 1);
  const qsizetype blanc2 = reste.indexOf(' ');
  if (element == 1) return QString::fromLatin1(blanc2 < 0 ? reste.trimmed() : reste.left(blanc2));
  return blanc2 < 0 ? QString() : QString::fromLatin1(reste.mid(blanc2 + 1).trimmed());
}

// Zero means an unknown scheme, which the callers skip. Names are compared without regard to case,
// as HTTP requires.
uint32_t SchemaParNom(const QByteArray& nom) {
  const QByteArray n = nom.toLower();
  if (n == "basic") return SchemasAuthHttp::Basic;
  if (n == "ntlm") return SchemasAuthHttp::Ntlm;
  if (n == "passport1.4" || n == "passport") return SchemasAuthHttp::Passport;
  if (n == "digest") return SchemasAuthHttp::Digest;
  if (n == "negotiate") return SchemasAuthHttp::Negotiate;
  return 0;
}

unsigned long AuthCurlDepuisSchema(uint32_t schema) {
  switch (schema) {
    case SchemasAuthHttp::Basic: return CURLAUTH_BASIC;
    case SchemasAuthHttp::Ntlm: return CURLAUTH_NTLM;
    case SchemasAuthHttp::Digest: return CURLAUTH_DIGEST;
    case SchemasAuthHttp::Negotiate: return CURLAUTH_NEGOTIATE;
    // Passport and zero end here: libcurl then chooses among the methods that the proxy offers.
    default: return CURLAUTH_ANY;
  }
}

// Whether a server is reached directly under a bypass list ("<local>": names without a dot; "*" wildcards).
bool ServeurSansProxy(const QString& nomServeur, const QString& pasDeProxyPour) {
  static const QRegularExpression separateurs(QStringLiteral("[;\\s]+"));
  for (const QString& entree : pasDeProxyPour.split(separateurs, Qt::SkipEmptyParts)) {
    if (entree.compare(QLatin1String("<local>"), Qt::CaseInsensitive) == 0) {
      if (!nomServeur.contains(QLatin1Char('.'))) return true;
      continue;
    }
    const QRegularExpression motif(QRegularExpression::wildcardToRegularExpression(entree),
                                   QRegularExpression::CaseInsensitiveOption);
    if (motif.match(nomServeur).hasMatch()) return true;
  }
  return false;
}

QString ProxyDesReglages(const TypeInfoProxyHttp& reglages, const QString& nomServeur, uint16_t port, bool https) {
  TypeInfoProxyHttp info = reglages;
  if (info.GenreConfig == GenresConfigProxy::Automatique) {
    // The system's automatic settings answer for the very address (an automatic configuration included).
    QString hote = nomServeur.contains(QLatin1Char(':')) ? QLatin1Char('[') + nomServeur + QLatin1Char(']') : nomServeur;
    return TProxySysteme::ProxyPour((https ? QStringLiteral("https://") : QStringLiteral("http://")) + hote +
                                    QLatin1Char(':') + QString::number(port) + QLatin1Char('/'));
  }
  // The default configuration replaces the request's before the next two tests, so its own kind
  // and its own bypass list decide.
  if (info.GenreConfig == GenresConfigProxy::ParDefaut) info = TypeInfoProxyHttp::GetConfigProxyParDefaut();
  if (info.GenreConfig != GenresConfigProxy::ProxyNomme) return {};
  if (ServeurSansProxy(nomServeur, info.PasDeProxyPour)) return {};
  return ChercherProxyHttp(ChaineVersListeProxiesHttp(info.ServeurProxy),
                           https ? QStringLiteral("https") : QStringLiteral("http"));
}

// The numbers are those of NumeroApiEnCours; the names go into the exceptions to tell at which
// step a request failed.
const char* NomApi(int numero) {
  switch (numero) {
    case 1: return "API_RECEIVE_RESPONSE";
    case 2: return "API_QUERY_DATA_AVAILABLE";
    case 3: return "API_READ_DATA";
    case 4: return "API_WRITE_DATA";
    case 5: return "API_SEND_REQUEST";
    default: return "";
  }
}

}  // namespace

// --- Settings, records -------------------------------------------------------------------------------------------

int64_t TReglagesClientHttp::TailleMaxReponse() { return TailleMaxReponseEnVigueur.load(); }

// The limit is read again for each block received, so a change also reaches the transfers already
// running.
void TReglagesClientHttp::DefinirTailleMaxReponse(int64_t octets) { TailleMaxReponseEnVigueur.store(octets); }

TypeInfoAuthHttp TypeInfoAuthHttp::Dupliquer() const {
  TypeInfoAuthHttp copie;
  copie.Schema = Schema;
  copie.Identifiant = Identifiant.Dupliquer();
  copie.MotDePasse = MotDePasse.Dupliquer();
  return copie;
}

// A value comes whole however long it is: a cut-off buffer would lose a long cookie or location.
QString ChercherEnteteHttp(const QByteArray& entetes, const QString& nom) {
  const QByteArray nomLatin1 = nom.toLatin1();
  const QList<QByteArray> lignes = LignesEntetes(entetes);
  // Starts after the status line. The first header of that name wins: with several Set-Cookie
  // lines, only the first value is returned.
  for (qsizetype i = 1; i < lignes.size(); ++i) {
    const qsizetype deuxPoints = lignes[i].indexOf(':');
    if (deuxPoints <= 0) continue;
    if (lignes[i].left(deuxPoints).trimmed().compare(nomLatin1, Qt::CaseInsensitive) == 0) {
      return QString::fromLatin1(lignes[i].mid(deuxPoints + 1).trimmed());
    }
  }
  return {};
}

// Reads the first word of each Proxy-Authenticate line. For a line "NTLM" followed by a line
// "Basic realm=x", schemas holds both bits and premierSchema is Ntlm. Both outputs are reset
// first, so they stay 0 when the answer names no known scheme.
void SchemasAuthentificationProxy(const QByteArray& entetes, uint32_t& schemas, uint32_t& premierSchema) {
  schemas = 0;
  premierSchema = 0;
  const QList<QByteArray> lignes = LignesEntetes(entetes);
  for (qsizetype i = 1; i < lignes.size(); ++i) {
    const qsizetype deuxPoints = lignes[i].indexOf(':');
    if (deuxPoints <= 0 ||
        lignes[i].left(deuxPoints).trimmed().compare("Proxy-Authenticate", Qt::CaseInsensitive) != 0) {
      continue;
    }
    const QByteArray valeur = lignes[i].mid(deuxPoints + 1).trimmed();
    qsizetype fin = 0;
    while (fin < valeur.size() && valeur[fin] != ' ' && valeur[fin] != ',' && valeur[fin] != '\t') ++fin;
    const uint32_t schema = SchemaParNom(valeur.left(fin));
    if (schema == 0) continue;
    if (premierSchema == 0) premierSchema = schema;
    schemas |= schema;
  }
}

// --- Session -----------------------------------------------------------------------------------------------------

struct TSessionClientsHttp::TDonnees {
  // Guards Info, which Reconfigurer may change while other threads build requests. The array of
  // locks below serves libcurl instead, one per kind of shared data, so that work on cookies does
  // not hold up a DNS lookup.
  mutable std::mutex Verrou;
  TypeInfoCreationSessionClientsHttp Info;
  CURLSH* Partage = nullptr;
  std::mutex VerrousPartage[CURL_LOCK_DATA_LAST];

  // The access kind is ignored: a shared read takes the mutex as exclusively as a write. The
  // context is the TDonnees given as CURLSHOPT_USERDATA.
  static void Verrouiller(CURL*, curl_lock_data donnee, curl_lock_access, void* contexte) {
    static_cast<TDonnees*>(contexte)->VerrousPartage[donnee].lock();
  }
  static void Deverrouiller(CURL*, curl_lock_data donnee, void* contexte) {
    static_cast<TDonnees*>(contexte)->VerrousPartage[donnee].unlock();
  }
};

TSessionClientsHttp::TSessionClientsHttp(const TypeInfoCreationSessionClientsHttp& infoCreation)
    : F(std::make_unique<TDonnees>()) {
  // Tested before any other libcurl call, because the function pointers may be null when the
  // library did not load.
  if (!InitialiserCurl()) throw EExceptionWinhttp(CodesErreurHttp::ErreurInterne, QStringLiteral("WinHttpOpen"));
  F->Info = infoCreation;
  F->Partage = Curl().share_init();
  if (F->Partage == nullptr) throw EExceptionWinhttp(CodesErreurHttp::ErreurInterne, QStringLiteral("WinHttpOpen"));
  // The lock functions and their context are set before any data is shared, since requests on
  // several threads will use this handle together. The context pointer stays valid because
  // TDonnees is held on the heap by F.
  Curl().share_setopt(F->Partage, CURLSHOPT_LOCKFUNC, &TDonnees::Verrouiller);
  Curl().share_setopt(F->Partage, CURLSHOPT_UNLOCKFUNC, &TDonnees::Deverrouiller);
  Curl().share_setopt(F->Partage, CURLSHOPT_USERDATA, F.get());
  Curl().share_setopt(F->Partage, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  Curl().share_setopt(F->Partage, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  Curl().share_setopt(F->Partage, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
}

TSessionClientsHttp::~TSessionClientsHttp() {
  // libcurl refuses to free a share that an easy handle still uses, so the requests of a session
  // must be destroyed before it.
  if (F->Partage != nullptr) Curl().share_cleanup(F->Partage);
}

// Takes effect for requests built afterwards: each one works from the copy that InfoCreation
// returns in its constructor.
void TSessionClientsHttp::Reconfigurer(const TypeInfoProxyHttp& infoProxy, bool anciennesVersionsTLS) {
  std::lock_guard verrou(F->Verrou);
  if (!(infoProxy == F->Info.InfoProxy)) F->Info.InfoProxy = infoProxy;
  if (anciennesVersionsTLS != F->Info.AnciennesVersionsTLS) F->Info.AnciennesVersionsTLS = anciennesVersionsTLS;
}

TypeInfoCreationSessionClientsHttp TSessionClientsHttp::InfoCreation() const {
  std::lock_guard verrou(F->Verrou);
  return F->Info;
}

void* TSessionClientsHttp::Handle() const { return F->Partage; }

// False means that no proxy is supplied here, and the request's constructor then turns to the
// session's settings.
bool TSessionClientsHttp::TryGetProxy(const QString&, uint16_t, bool, const IPtr<IAttente>&, QString&) {
  return false;
}

// False means that there are no credentials to offer, so a 407 from the proxy is left as the
// response.
bool TSessionClientsHttp::TryGetInfoAuthProxy(const QString&, uint32_t, uint32_t, TypeInfoAuthHttp&) {
  return false;
}

TClientHttp::TClientHttp(TSessionClientsHttp& session, const QString& nomServeur, uint16_t portTcp)
    : FSession(session), FNomServeur(nomServeur), FPortTcp(portTcp) {}

// --- End condition -----------------------------------------------------------------------------------------------

TConditionFinDAttenteRequeteHttp::TConditionFinDAttenteRequeteHttp(const std::atomic<bool>* notificationEnAttente,
                                                                   const std::atomic<bool>* interrompue)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FNotificationEnAttente(notificationEnAttente),
      FInterrompue(interrompue) {}

// A notification ends the wait whatever else happens. With a null FInterrompue, neither an
// interruption nor the application's stop can end it.
bool TConditionFinDAttenteRequeteHttp::AttenteTerminee(bool arretApplication, bool) {
  if (FNotificationEnAttente->load()) return true;
  return FInterrompue != nullptr && (arretApplication || FInterrompue->load());
}

// --- Request -----------------------------------------------------------------------------------------------------

namespace {

// A method whose request has the same effect sent once or twice.
bool MethodeIdempotente(const QByteArray& verbe) {
  // The comparison is exact, so the verb must come in upper case, as the constructor stores it.
  // POST and PATCH are among those that give false.
  return verbe == "GET" || verbe == "HEAD" || verbe == "PUT" || verbe == "DELETE" || verbe == "OPTIONS" ||
         verbe == "TRACE";
}

}  // namespace

// The libcurl handles of one request, its buffers and its callbacks. Its own address is given to
// libcurl as the callbacks' context and captured by the helper thread, so the object must not
// move; the request keeps it behind a unique_ptr.
struct TRequeteHttp::TTransfert {
  CURL* Easy = nullptr;
  CURLM* Multi = nullptr;
  curl_slist* Entetes = nullptr;
  bool DansMulti = false;
  char TexteErreur[CURL_ERROR_SIZE] = {};

  // Options set before Executer.
  bool Https = false;
  QByteArray Verbe;
  TypeFonctionsHttpDesactivable Desactivees;
  TRecepteurReponse Recepteur;

  // The exchange in progress.
  QByteArray* Reponse = nullptr;
  // Raw header block of the latest response, status line included, from which the header getters
  // read.
  QByteArray EntetesReponse;
  bool EntetesComplets = false;
  QByteArray Donnees;
  uint64_t TailleTotale = 0;
  TGetDonneesAEnvoyer Source;
  QByteArray Bloc;
  // Counts within the current block, while Envoye counts over the whole body; both move together
  // in LireCorps.
  qsizetype PositionBloc = 0;
  uint64_t Envoye = 0;
  bool ReponseTropLongue = false;
  // Once a hop of the exchange went encrypted, a redirection back to plain HTTP is refused.
  bool SautChiffre = false;
  bool RedirectionEnClairRefusee = false;
  // A request went out on a connection and no answer has begun since: the transfer library starting it again
  // means the connection died under it, and a request that is not idempotent is not sent twice.
  bool RequeteSansReponse = false;
  bool RenvoiRefuse = false;
  std::exception_ptr ErreurRappel;

  // The helper thread: armed by the executing thread, it sleeps in the transfer library's poll until the network
  // or a wake-up calls, then disarms and wakes the executing thread. Both never use the transfer at once.
  std::thread Veilleur;
  // Guards Arme, Fin and DelaiVeille, the three values that the two threads exchange.
  std::mutex Verrou;
  std::condition_variable Signal;
  bool Arme = false;
  bool Fin = false;
  long DelaiVeille = 0;

  ~TTransfert() {
    if (Veilleur.joinable()) {
      {
        // Fin is set under the lock so that the helper cannot miss it between its test and its
        // sleep. The helper may be in the poll or on the condition, hence both wake-ups; it is
        // joined before the handles it uses are freed.
        std::lock_guard verrou(Verrou);
        Fin = true;
      }
      Curl().multi_wakeup(Multi);
      Signal.notify_all();
      Veilleur.join();
    }
    // libcurl wants the easy handle taken out before either handle is freed. The header list goes
    // last because the easy handle refers to it without a copy.
    if (DansMulti) Curl().multi_remove_handle(Multi, Easy);
    if (Multi != nullptr) Curl().multi_cleanup(Multi);
    if (Easy != nullptr) Curl().easy_cleanup(Easy);
    Curl().slist_free_all(Entetes);
  }

  void Veiller(std::atomic<bool>* notificationEnAttente, IAttente* attente) {
    std::unique_lock verrou(Verrou);
    for (;;) {
      Signal.wait(verrou, [this] { return Arme || Fin; });
      if (Fin) return;
      const long delai = DelaiVeille;
      // The lock is released for the poll, which may last up to a second, so that the destructor
      // can set Fin in the meantime.
      verrou.unlock();
      Curl().multi_poll(Multi, nullptr, 0, static_cast<int>(delai), nullptr);
      verrou.lock();
      // Disarming comes first, as it marks the end of the helper's use of Multi. The flag is then
      // set before Reveiller, otherwise the awakened thread would find its end condition still
      // false and go back to sleep.
      Arme = false;
      Signal.notify_all();
      notificationEnAttente->store(true);
      attente->Reveiller(nullptr);
    }
  }

  // Returns once the helper has left the poll, so the caller may use or destroy the transfer
  // again. A wake-up sent just before the poll starts is not lost: libcurl makes that next poll
  // return at once.
  void AttendreVeilleurAuRepos() {
    Curl().multi_wakeup(Multi);
    std::unique_lock verrou(Verrou);
    Signal.wait(verrou, [this] { return !Arme; });
  }

  // The asynchronous step that failed, named as the request's phases are.
  int NumeroApiEnCours() const {
    // Tested from the latest step back to the earliest. With 400 of 1000 bytes supplied by the
    // source the answer is 4 (writing), with all 1000 it is 1 (waiting for the response), and once
    // the headers are complete it is 3. A body passed whole in memory does not advance Envoye, so
    // it stays at 5 until the headers are in.
    if (EntetesComplets) return 3;
    if (TailleTotale > 0 && Envoye >= TailleTotale) return 1;
    if (Envoye > 0) return 4;
    return 5;
  }

  // Called before each request of the exchange, redirections included, once its connection is there.
  static int AvantRequete(void* contexte, char*, char*, int, int) {
    auto* t = static_cast<TTransfert*>(contexte);
    // The flag is cleared by RecevoirEntete when a status line arrives. A redirected POST
    // therefore passes, its first request having been answered, whereas a second attempt after a
    // silent connection is stopped here.
    if (t->RequeteSansReponse && !MethodeIdempotente(t->Verbe)) {
      t->RenvoiRefuse = true;
      return CURL_PREREQFUNC_ABORT;
    }
    t->RequeteSansReponse = true;
    if (t->Desactivees.Contient(fhdRedirects)) return CURL_PREREQFUNC_OK;
    char* schema = nullptr;
    Curl().easy_getinfo(t->Easy, CURLINFO_SCHEME, &schema);
    const bool chiffre = schema && qstricmp(schema, "https") == 0;
    // SautChiffre remembers earlier hops: http to https to http is refused at the third request,
    // while http to http to https goes through.
    if (!chiffre && t->SautChiffre) {
      t->RedirectionEnClairRefusee = true;
      return CURL_PREREQFUNC_ABORT;
    }
    t->SautChiffre |= chiffre;
    return CURL_PREREQFUNC_OK;
  }

  static size_t RecevoirEntete(char* donnees, size_t, size_t taille, void* contexte) {
    // libcurl delivers one complete header line per call, with an element size of 1. Returning
    // another count than the one received would make it abort the transfer.
    auto* t = static_cast<TTransfert*>(contexte);
    const QByteArray ligne(donnees, static_cast<qsizetype>(taille));
    if (ligne.startsWith("HTTP/")) {
      // A new response begins (after a redirection, an interim answer or a proxy's CONNECT answer): only the
      // last one is kept.
      t->EntetesReponse = ligne;
      t->EntetesComplets = false;
      // Any status line counts as an answer begun, so the next request of the exchange may go out
      // even for a POST.
      t->RequeteSansReponse = false;
      if (!t->Recepteur) t->Reponse->clear();
    } else {
      t->EntetesReponse += ligne;
      // The blank line closes the headers; from here on a failure is reported as one of reading
      // data.
      if (ligne == "\r\n" || ligne == "\n") t->EntetesComplets = true;
    }
    return taille;
  }

  static size_t RecevoirCorps(char* donnees, size_t, size_t taille, void* contexte) {
    auto* t = static_cast<TTransfert*>(contexte);
    try {
      if (t->Recepteur) {
        t->Recepteur(donnees, static_cast<int64_t>(taille));
      } else {
        // Checked before the append, so the buffer does not pass the limit. With a limit of 1000
        // and 900 bytes held, a block of 200 is refused whole. Returning 0 makes libcurl fail with
        // a write error, and the flag lets Executer report the real cause.
        if (t->Reponse->size() + static_cast<int64_t>(taille) > TReglagesClientHttp::TailleMaxReponse()) {
          t->ReponseTropLongue = true;
          return 0;
        }
        t->Reponse->append(donnees, static_cast<qsizetype>(taille));
      }
    } catch (...) {
      // An exception must not cross libcurl's C frames. It is kept here, the transfer is made to
      // fail, and Executer rethrows it after multi_perform.
      t->ErreurRappel = std::current_exception();
      return 0;
    }
    return taille;
  }

  static size_t LireCorps(char* tampon, size_t, size_t taille, void* contexte) {
    auto* t = static_cast<TTransfert*>(contexte);
    try {
      if (t->Envoye >= t->TailleTotale) return 0;
      // The source is asked for a block starting at the offset already sent, and may give any
      // length but zero. An empty block before the announced total is an error, since the server
      // would wait for bytes that do not come.
      if (t->PositionBloc >= t->Bloc.size()) {
        t->Bloc = t->Source(t->Envoye);
        t->PositionBloc = 0;
        if (t->Bloc.isEmpty()) {
          throw Exception(ClientHttp_RS_SourceDonneesVide_DD,
                          {static_cast<int64_t>(t->Envoye), static_cast<int64_t>(t->TailleTotale)});
        }
      }
      // Three limits apply: what is left in the block, what is left of the announced total, and
      // the room in the buffer. With 900 of 1000 bytes sent and a block of 300, 100 are copied and
      // the rest is dropped; the next call returns 0, which ends the body.
      const uint64_t disponible = std::min<uint64_t>(static_cast<uint64_t>(t->Bloc.size() - t->PositionBloc),
                                                     t->TailleTotale - t->Envoye);
      const size_t copie = static_cast<size_t>(std::min<uint64_t>(disponible, taille));
      std::memcpy(tampon, t->Bloc.constData() + t->PositionBloc, copie);
      t->PositionBloc += static_cast<qsizetype>(copie);
      t->Envoye += copie;
      return copie;
    } catch (...) {
      t->ErreurRappel = std::current_exception();
      return CURL_READFUNC_ABORT;
    }
  }

  // libcurl calls this when it must send the body again, after an authentication round for
  // instance. Only a return to the start is accepted, so the source must be able to supply its
  // data from offset 0 a second time.
  static int Rembobiner(void* contexte, curl_off_t position, int origine) {
    auto* t = static_cast<TTransfert*>(contexte);
    if (position != 0 || origine != SEEK_SET) return CURL_SEEKFUNC_CANTSEEK;
    t->Envoye = 0;
    t->Bloc.clear();
    t->PositionBloc = 0;
    return CURL_SEEKFUNC_OK;
  }

  // A fresh exchange: the response and the body source start again from 0.
  void Lancer() {
    Reponse->clear();
    EntetesReponse.clear();
    EntetesComplets = false;
    Envoye = 0;
    Bloc.clear();
    PositionBloc = 0;
    ReponseTropLongue = false;
    SautChiffre = false;
    RedirectionEnClairRefusee = false;
    RequeteSansReponse = false;
    RenvoiRefuse = false;
    TexteErreur[0] = 0;
    // A finished easy handle restarts only if it is removed and added again. DansMulti is cleared
    // in between so that, should the add fail, the destructor does not remove it twice.
    if (DansMulti) {
      Curl().multi_remove_handle(Multi, Easy);
      DansMulti = false;
    }
    if (Curl().multi_add_handle(Multi, Easy) != CURLM_OK) {
      throw EExceptionWinhttp(CodesErreurHttp::ErreurInterne, QStringLiteral("WinHttpSendRequest"));
    }
    DansMulti = true;
  }
};

namespace {

// easy_setopt is variadic and converts nothing: the value must have the exact type that libcurl
// expects for the option. That is why numbers are passed as 1L or cast to long or curl_off_t.
template <class T>
void Option(CURL* easy, CURLoption option, T valeur, const char* nom) {
  if (Curl().easy_setopt(easy, option, valeur) != CURLE_OK) {
    throw EExceptionWinhttp(CodesErreurHttp::ErreurInterne,
                            QStringLiteral("WinHttpSetOption, ") + QString::number(static_cast<int>(option)) +
                                QStringLiteral(" ") + QString::fromLatin1(nom));
  }
}

// libcurl calls this while preparing a TLS connection, before the handshake. A failure to add the
// roots stops the connection instead of going on with fewer of them.
CURLcode AjouterRacinesTls(CURL*, void* parametresTls, void*) {
  return AjouterRacinesApprouvees(parametresTls) ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

// Why the server's certificate was refused, in the words of the TLS layer; empty for another failure. The chain's
// verdict when it failed; a chain that holds was refused for its name, which the transfer library checks itself
// after the chain and marks as an unspecified verdict (it pins no key and asks for no stapled status here).
QString RaisonRefusCertificat(CURL* easy, CURLcode resultat) {
  if (resultat != CURLE_PEER_FAILED_VERIFICATION) return {};
  long verification = X509_V_OK;
  if (Curl().easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verification) != CURLE_OK) return {};
  if (verification == X509_V_OK || verification == X509_V_ERR_UNSPECIFIED)
    return ContexteSecuriteTLS_RS_NomServeurIncorrect.Texte();
  // An expired certificate, for example, arrives here with its own verdict code and gets the
  // matching text.
  return TexteVerificationCertificat(verification);
}

void OptionTexte(CURL* easy, CURLoption option, const QString& texte, const char* nom) {
  // libcurl copies the string options passed through here, so the UTF-8 buffer may end with this
  // function.
  const QByteArray octets = texte.toUtf8();
  Option(easy, option, octets.constData(), nom);
}

}  // namespace

TRequeteHttp::TRequeteHttp(TClientHttp& client, const IPtr<IAttente>& attente, const QString& methode,
                           const QString& paramUrl, bool https, bool pragmaNoCache, const QString& versionHttp)
    : FClient(client), FAttente(attente), FVersionHttpAttendue(versionHttp), FTransfert(std::make_unique<TTransfert>()) {
  TSessionClientsHttp& session = FClient.Session();
  // DebutRequete must be matched by one FinRequete. The destructor does not run when a constructor
  // throws, so the catch block below makes the call itself.
  session.DebutRequete();
  FDebutRequeteAppele = true;
  try {
    TTransfert& t = *FTransfert;
    t.Https = https;
    t.Reponse = &FReponse;
    t.Easy = Curl().easy_init();
    t.Multi = Curl().multi_init();
    if (t.Easy == nullptr || t.Multi == nullptr) {
      throw EExceptionWinhttp(CodesErreurHttp::ErreurInterne, QStringLiteral("WinHttpOpenRequest"));
    }
    const TypeInfoCreationSessionClientsHttp info = session.InfoCreation();
    const QString& serveur = FClient.NomServeur();
    const QString hote = serveur.contains(QLatin1Char(':')) ? QLatin1Char('[') + serveur + QLatin1Char(']') : serveur;
    // The path must begin with a slash to follow the port: an empty text becomes "/", and "a/b"
    // becomes "/a/b".
    QString chemin = paramUrl.isEmpty() ? QStringLiteral("/") : paramUrl;
    if (!chemin.startsWith(QLatin1Char('/'))) chemin.prepend(QLatin1Char('/'));
    const QString url = (https ? QStringLiteral("https://") : QStringLiteral("http://")) + hote + QLatin1Char(':') +
                        QString::number(FClient.PortTcp()) + chemin;
    CURL* e = t.Easy;
    OptionTexte(e, CURLOPT_URL, url, "URL");
    // Sends the path as written; libcurl would otherwise resolve "/../" and "/./" before sending.
    Option(e, CURLOPT_PATH_AS_IS, 1L, "PATH_AS_IS");
    Option(e, CURLOPT_PROTOCOLS_STR, "http,https", "PROTOCOLS");
    Option(e, CURLOPT_SHARE, static_cast<CURLSH*>(session.Handle()), "SHARE");
    // Keeps libcurl from using signals for its timeouts, which is required in a program with
    // several threads.
    Option(e, CURLOPT_NOSIGNAL, 1L, "NOSIGNAL");
    // libcurl writes to this buffer as long as the handle lives, so it is a member of the transfer
    // and not a local.
    Option(e, CURLOPT_ERRORBUFFER, t.TexteErreur, "ERRORBUFFER");
    Option(e, CURLOPT_BUFFERSIZE, TailleTamponReception, "BUFFERSIZE");
    if (!info.UserAgent.isEmpty()) OptionTexte(e, CURLOPT_USERAGENT, info.UserAgent, "USERAGENT");
    if (versionHttp == QLatin1String("HTTP/1.0")) {
      Option(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0), "HTTP_VERSION");
    } else if (versionHttp == QLatin1String("HTTP/1.1")) {
      Option(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1), "HTTP_VERSION");
    }
    // The server's certificate is judged as every client of the console judges it: the system's roots and those of
    // the "ROOT" stores.
    Option(e, CURLOPT_SSL_CTX_FUNCTION, &AjouterRacinesTls, "SSL_CTX_FUNCTION");
    if (!info.UtiliserVersionsTLSDuSysteme) {
      // The lowest and highest versions occupy separate bits of one option. Without old versions
      // and without TLS 1.3 support, both limits are TLS 1.2.
      const long minimum = info.AnciennesVersionsTLS ? CURL_SSLVERSION_TLSv1_0 : CURL_SSLVERSION_TLSv1_2;
      const long maximum = info.SansSupportTls1_3 ? CURL_SSLVERSION_MAX_TLSv1_2 : CURL_SSLVERSION_MAX_TLSv1_3;
      Option(e, CURLOPT_SSLVERSION, minimum | maximum, "SECURE_PROTOCOLS");
    }
    // The method; a body is added by Executer.
    const QByteArray verbe = methode.toUpper().toLatin1();
    t.Verbe = verbe;
    // HEAD needs NOBODY, as libcurl would otherwise wait for a body that does not come. Other
    // verbs are sent with the caller's spelling, while Verbe holds the upper-case form used in
    // comparisons.
    if (verbe == "HEAD") {
      Option(e, CURLOPT_NOBODY, 1L, "NOBODY");
    } else if (verbe != "GET" && verbe != "POST") {
      OptionTexte(e, CURLOPT_CUSTOMREQUEST, methode, "CUSTOMREQUEST");
    }
    if (pragmaNoCache) {
      t.Entetes = Curl().slist_append(t.Entetes, "Pragma: no-cache");
      t.Entetes = Curl().slist_append(t.Entetes, "Cache-Control: no-cache");
    }
    // Gives every request its limits; a caller's later call to AffecterTimeOuts replaces them.
    AffecterTimeOuts(0, DelaiConnexionHttpParDefaut, DelaiEchangeParDefaut, DelaiEchangeParDefaut);

    // The proxy: the session's hook, else its settings; always explicit, so that no variable of the process
    // environment chooses one.
    QString proxy;
    if (!session.TryGetProxy(serveur, FClient.PortTcp(), https, FAttente, proxy)) {
      proxy = ProxyDesReglages(info.InfoProxy, serveur, FClient.PortTcp(), https);
    }
    FProxy = proxy.trimmed();
    QString adresseProxy = FProxy;
    if (!adresseProxy.isEmpty() && !adresseProxy.contains(QStringLiteral("://"))) {
      adresseProxy.prepend(QStringLiteral("http://"));
    }
    // Set even when empty: an empty text turns the proxy off, whereas leaving the option unset
    // would let libcurl read the environment. The empty NOPROXY likewise overrides the no_proxy
    // variable.
    OptionTexte(e, CURLOPT_PROXY, adresseProxy, "PROXY");
    Option(e, CURLOPT_NOPROXY, "", "NOPROXY");
    if (!FProxy.isEmpty()) {
      TypeInfoAuthHttp infoAuth;
      // The two zeros say that the proxy has not yet announced any scheme; Executer asks again
      // with the real ones after a 407.
      if (session.TryGetInfoAuthProxy(FProxy, 0, 0, infoAuth)) SetInfoAuthProxy(infoAuth);
    }
  } catch (...) {
    // Handles are freed before FinRequete, the order that the destructor also follows, so the
    // share is no longer in use when the session learns that the request has ended.
    FTransfert.reset();
    session.FinRequete();
    FDebutRequeteAppele = false;
    throw;
  }
}

TRequeteHttp::~TRequeteHttp() {
  FTransfert.reset();
  if (FDebutRequeteAppele) FClient.Session().FinRequete();
}

void TRequeteHttp::SetInfoAuthProxy(const TypeInfoAuthHttp& infoAuthProxy) {
  CURL* e = FTransfert->Easy;
  QString identifiant = infoAuthProxy.Identifiant.EstVide() ? QString() : infoAuthProxy.Identifiant.EnClair();
  QString motDePasse = infoAuthProxy.MotDePasse.EstVide() ? QString() : infoAuthProxy.MotDePasse.EnClair();
  QByteArray identifiantUtf8 = identifiant.toUtf8();
  QByteArray motDePasseUtf8 = motDePasse.toUtf8();
  EffacerTexte(identifiant);
  EffacerTexte(motDePasse);
  // The results are kept and tested only after the wipe, so a failure cannot leave the clear
  // credentials behind in these buffers. libcurl works from its own copies.
  const CURLcode r1 = Curl().easy_setopt(e, CURLOPT_PROXYUSERNAME, identifiantUtf8.constData());
  const CURLcode r2 = Curl().easy_setopt(e, CURLOPT_PROXYPASSWORD, motDePasseUtf8.constData());
  EffacerOctets(identifiantUtf8);
  EffacerOctets(motDePasseUtf8);
  const CURLcode r3 = Curl().easy_setopt(e, CURLOPT_PROXYAUTH, AuthCurlDepuisSchema(infoAuthProxy.Schema));
  if (r1 != CURLE_OK || r2 != CURLE_OK || r3 != CURLE_OK) {
    throw EExceptionWinhttp(CodesErreurHttp::ErreurInterne, QStringLiteral("WinHttpSetCredentials"));
  }
}

void TRequeteHttp::AffecterTimeOuts(int32_t resolveTimeout, int32_t connectTimeout, int32_t sendTimeout,
                                    int32_t receiveTimeout) {
  CURL* e = FTransfert->Easy;
  // libcurl's connection limit includes name resolution, so the two delays are added: 5000 and
  // 60000 give 65000 ms. A connection delay of 0 or less passes 0, which selects libcurl's
  // built-in limit.
  const long connexion = connectTimeout > 0 ? static_cast<long>(connectTimeout) + std::max(0, resolveTimeout) : 0;
  Option(e, CURLOPT_CONNECTTIMEOUT_MS, connexion, "CONNECTTIMEOUT");
  const int32_t echange = std::max(sendTimeout, receiveTimeout);
  // Ends a transfer that stays under one byte per second for the given time, in either direction,
  // so the larger of the two delays is used. libcurl counts in whole seconds and the value is
  // rounded up: 1500 ms gives 2 s. Zero or less disables the check.
  Option(e, CURLOPT_LOW_SPEED_LIMIT, echange > 0 ? 1L : 0L, "LOW_SPEED_LIMIT");
  Option(e, CURLOPT_LOW_SPEED_TIME, echange > 0 ? static_cast<long>((echange + 999) / 1000) : 0L, "LOW_SPEED_TIME");
}

// Converts the certificate and its key to PEM in memory and hands both to libcurl, so that nothing
// is written to disk. A missing key and a key that cannot be exported raise different codes.
void TRequeteHttp::AjouterCertificatClient(const IPtr<ICertificat>& certificat) {
  auto* x509 = static_cast<X509*>(certificat->Contexte(false));
  auto* cle = static_cast<EVP_PKEY*>(certificat->ClePrivee());
  if (cle == nullptr) throw EExceptionWinhttp(CodesErreurHttp::CertificatClientSansCle, QStringLiteral("WinHttpSetOption, 47"));
  BIO* memoire = BIO_new(BIO_s_mem());
  const bool ok = x509 != nullptr && PEM_write_bio_X509(memoire, x509) == 1;
  char* donnees = nullptr;
  const long taille = BIO_get_mem_data(memoire, &donnees);
  // The pointer refers to the BIO's own memory, so the bytes are copied before the BIO is freed.
  QByteArray pemCertificat(donnees, static_cast<qsizetype>(taille));
  BIO_free(memoire);
  memoire = BIO_new(BIO_s_mem());
  const bool okCle = PEM_write_bio_PrivateKey(memoire, cle, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  const long tailleCle = BIO_get_mem_data(memoire, &donnees);
  QByteArray pemCle(donnees, static_cast<qsizetype>(tailleCle));
  BIO_free_all(memoire);
  if (!ok || !okCle) {
    EffacerOctets(pemCle);
    throw EExceptionWinhttp(CodesErreurHttp::CertificatClientCleInaccessible, QStringLiteral("WinHttpSetOption, 47"));
  }
  // CURL_BLOB_COPY makes libcurl take its own copy, which is what allows the key to be wiped right
  // after the options are set.
  curl_blob blobCertificat{pemCertificat.data(), static_cast<size_t>(pemCertificat.size()), CURL_BLOB_COPY};
  curl_blob blobCle{pemCle.data(), static_cast<size_t>(pemCle.size()), CURL_BLOB_COPY};
  CURL* e = FTransfert->Easy;
  const bool reglee = Curl().easy_setopt(e, CURLOPT_SSLCERTTYPE, "PEM") == CURLE_OK &&
                      Curl().easy_setopt(e, CURLOPT_SSLCERT_BLOB, &blobCertificat) == CURLE_OK &&
                      Curl().easy_setopt(e, CURLOPT_SSLKEYTYPE, "PEM") == CURLE_OK &&
                      Curl().easy_setopt(e, CURLOPT_SSLKEY_BLOB, &blobCle) == CURLE_OK;
  // Wiped before the result is tested, so that the exception path leaves no key in this buffer
  // either.
  EffacerOctets(pemCle);
  if (!reglee) throw EExceptionWinhttp(CodesErreurHttp::ErreurInterne, QStringLiteral("WinHttpSetOption, 47"));
}

void TRequeteHttp::DesactiverFonctionsHttp(const TypeFonctionsHttpDesactivable& fonctions) {
  // Adds to the functions already disabled. Executer reads the set when it fixes the options, so
  // this must be called before it.
  FTransfert->Desactivees += fonctions;
}

// With a receiver the body blocks go to it as they arrive, FReponse stays empty and the size limit
// does not apply.
void TRequeteHttp::SetRecepteurReponse(TRecepteurReponse recepteur) { FTransfert->Recepteur = std::move(recepteur); }

// Meant for another thread than the executing one. The flag is raised before the wake-up so that
// the executing thread, once roused by the helper, already sees it; the wake-up is the one libcurl
// call allowed from any thread on a handle in use.
void TRequeteHttp::Interrompre() {
  FInterrompue.store(true);
  Curl().multi_wakeup(FTransfert->Multi);
}

QString TRequeteHttp::GetEnteteHttpParNom(const QString& nom) const {
  return ChercherEnteteHttp(FTransfert->EntetesReponse, nom);
}

// Before any answer the block is empty and so is each result. An unlisted level also gives an
// empty text.
QString TRequeteHttp::GetEnteteHttpParNiveau(uint32_t niveau) const {
  const QByteArray& entetes = FTransfert->EntetesReponse;
  switch (niveau) {
    case NiveauContentType: return ChercherEnteteHttp(entetes, QStringLiteral("Content-Type"));
    case NiveauLastModified: return ChercherEnteteHttp(entetes, QStringLiteral("Last-Modified"));
    case NiveauVersion: return ElementLigneStatut(entetes, 0);
    case NiveauStatut: return ElementLigneStatut(entetes, 1);
    case NiveauTexteStatut: return ElementLigneStatut(entetes, 2);
    case NiveauEntetesBruts: return QString::fromLatin1(entetes);
    case NiveauContentEncoding: return ChercherEnteteHttp(entetes, QStringLiteral("Content-Encoding"));
    case NiveauLocation: return ChercherEnteteHttp(entetes, QStringLiteral("Location"));
    case NiveauSetCookie: return ChercherEnteteHttp(entetes, QStringLiteral("Set-Cookie"));
    case NiveauContentRange: return ChercherEnteteHttp(entetes, QStringLiteral("Content-Range"));
    case NiveauRange: return ChercherEnteteHttp(entetes, QStringLiteral("Range"));
    default: return {};
  }
}

QString TRequeteHttp::ServeurNomme() const {
  const QString& nom = FClient.NomServeur();
  return (nom.contains(QLatin1Char(':')) ? QLatin1Char('[') + nom + QLatin1Char(']') : nom) + QLatin1Char(':') +
         QString::number(FClient.PortTcp());
}

void TRequeteHttp::Executer(const QByteArray& donnees, const QString& entetesSupplementaires, bool verifierVersionHttp,
                            uint64_t tailleTotale, const TGetDonneesAEnvoyer& sourceDonnees) {
  TTransfert& t = *FTransfert;
  CURL* e = t.Easy;
  // The body: whole in donnees, or given by the source block by block.
  t.Donnees = donnees;
  t.Source = sourceDonnees;
  // The source and its announced size count only when donnees is empty; otherwise the size is that
  // of donnees and the source is set aside in the second branch.
  t.TailleTotale = sourceDonnees && donnees.isEmpty() ? tailleTotale : static_cast<uint64_t>(donnees.size());
  if (t.Source && t.TailleTotale > 0) {
    // POST makes libcurl send a body; a PUT or another special verb keeps the name set by
    // CUSTOMREQUEST in the constructor.
    Option(e, CURLOPT_POST, 1L, "POST");
    Option(e, CURLOPT_READFUNCTION, &TTransfert::LireCorps, "READFUNCTION");
    Option(e, CURLOPT_READDATA, &t, "READDATA");
    Option(e, CURLOPT_SEEKFUNCTION, &TTransfert::Rembobiner, "SEEKFUNCTION");
    Option(e, CURLOPT_SEEKDATA, &t, "SEEKDATA");
    Option(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.TailleTotale), "POSTFIELDSIZE");
  } else if (!t.Donnees.isEmpty()) {
    t.Source = nullptr;
    Option(e, CURLOPT_POST, 1L, "POST");
    Option(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.Donnees.size()), "POSTFIELDSIZE");
    // libcurl does not copy this buffer and reads it again when a request is resent, hence the
    // copy held in t.Donnees.
    Option(e, CURLOPT_POSTFIELDS, t.Donnees.constData(), "POSTFIELDS");
  } else {
    t.Source = nullptr;
    t.TailleTotale = 0;
    if (t.Verbe != "GET" && t.Verbe != "HEAD") {
      // An empty body, announced as such.
      Option(e, CURLOPT_POST, 1L, "POST");
      Option(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0), "POSTFIELDSIZE");
      Option(e, CURLOPT_POSTFIELDS, "", "POSTFIELDS");
    }
  }
  // The headers: the caller's, and none of the library's own defaults that the caller did not ask for.
  bool avecContentType = false;
  bool avecAccept = false;
  bool avecExpect = false;
  // Notes which of three headers the caller gave while building the list. libcurl reads "X-Test:"
  // as an order to remove the header, and "X-Test;" as a header with an empty value, so a line
  // ending with a colon is rewritten in the second form.
  for (const QString& ligne : entetesSupplementaires.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
    const QString nom = ligne.section(QLatin1Char(':'), 0, 0).trimmed();
    avecContentType |= nom.compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0;
    avecAccept |= nom.compare(QLatin1String("Accept"), Qt::CaseInsensitive) == 0;
    avecExpect |= nom.compare(QLatin1String("Expect"), Qt::CaseInsensitive) == 0;
    // A header given without a value is sent empty, not removed.
    const QByteArray octets = (ligne.trimmed().endsWith(QLatin1Char(':')) ? ligne.trimmed().chopped(1) + QLatin1Char(';')
                                                                           : ligne).toUtf8();
    t.Entetes = Curl().slist_append(t.Entetes, octets.constData());
  }
  // A name with nothing after the colon removes libcurl's own header: the form content type of a
  // POST, the general Accept, and the Expect that could delay a large body while waiting for an
  // interim answer.
  if (!avecContentType) t.Entetes = Curl().slist_append(t.Entetes, "Content-Type:");
  if (!avecAccept) t.Entetes = Curl().slist_append(t.Entetes, "Accept:");
  if (!avecExpect) t.Entetes = Curl().slist_append(t.Entetes, "Expect:");
  Option(e, CURLOPT_HTTPHEADER, t.Entetes, "HTTPHEADER");
  Option(e, CURLOPT_HEADERFUNCTION, &TTransfert::RecevoirEntete, "HEADERFUNCTION");
  Option(e, CURLOPT_HEADERDATA, &t, "HEADERDATA");
  Option(e, CURLOPT_WRITEFUNCTION, &TTransfert::RecevoirCorps, "WRITEFUNCTION");
  Option(e, CURLOPT_WRITEDATA, &t, "WRITEDATA");
  // An empty file name reads nothing but switches on cookie handling, which then uses the cookies
  // shared by the session.
  if (!t.Desactivees.Contient(fhdCookies)) Option(e, CURLOPT_COOKIEFILE, "", "COOKIEFILE");
  if (!t.Desactivees.Contient(fhdRedirects)) {
    Option(e, CURLOPT_FOLLOWLOCATION, 1L, "FOLLOWLOCATION");
    Option(e, CURLOPT_MAXREDIRS, NombreMaxRedirections, "MAXREDIRS");
    // The default policy: a secure request never goes on in clear (a 307 or 308 would send its body again).
    Option(e, CURLOPT_REDIR_PROTOCOLS_STR, t.Https ? "https" : "http,https", "REDIR_PROTOCOLS");
  }
  // Before each request of the exchange: a plain request redirected to HTTPS never goes back to HTTP after it,
  // and a request that is not idempotent is never sent again on a new connection behind the caller's back.
  Option(e, CURLOPT_PREREQFUNCTION, &TTransfert::AvantRequete, "PREREQFUNCTION");
  Option(e, CURLOPT_PREREQDATA, &t, "PREREQDATA");
  // One option has the connection closed after use, the other avoids taking an existing one; both
  // are needed for a connection that serves this request alone.
  if (t.Desactivees.Contient(fhdKeepAlive)) {
    Option(e, CURLOPT_FORBID_REUSE, 1L, "FORBID_REUSE");
    Option(e, CURLOPT_FRESH_CONNECT, 1L, "FRESH_CONNECT");
  }

  // The helper is started at the first execution and then kept, asleep until armed. It uses raw
  // pointers to this request and to its waiting object, which is why the transfer's destructor
  // joins it.
  if (!t.Veilleur.joinable()) {
    t.Veilleur = std::thread([&t, this, attente = FAttente.get()] { t.Veiller(&FNotificationEnAttente, attente); });
  }
  const IPtr<IConditionFinDAttente> condition(
      CreerInterface<TConditionFinDAttenteRequeteHttp>(&FNotificationEnAttente, &FInterrompue));
  TypeInfoAuthHttp infoAuth;  // what the hook gave, kept for the whole execution
  // Counts the sends of this execution. Retries after a lost connection and those after a 407 draw
  // on the same limit, so the two together cannot loop without end.
  int envois = 1;
  t.Lancer();
  for (;;) {
    int actifs = 0;
    // Does what can be done without blocking, callbacks included, then returns; the waiting takes
    // place at the end of the loop.
    if (Curl().multi_perform(t.Multi, &actifs) != CURLM_OK) {
      throw EExceptionWinhttp(CodesErreurHttp::ErreurInterne, QString::fromLatin1(NomApi(t.NumeroApiEnCours())),
                              ServeurNomme());
    }
    // Looked at before the results, where the same failure would appear only as a general libcurl
    // error.
    if (t.ErreurRappel) std::rethrow_exception(std::exchange(t.ErreurRappel, nullptr));
    int restants = 0;
    bool fini = false;
    while (CURLMsg* message = Curl().multi_info_read(t.Multi, &restants)) {
      if (message->msg != CURLMSG_DONE || message->easy_handle != e) continue;
      const CURLcode resultat = message->data.result;
      long codeConnect = 0;
      // Through a proxy, an HTTPS request refused at the CONNECT step ends in a libcurl error
      // although a 407 was received. This code lets that case reach the authentication step below
      // instead of being thrown.
      Curl().easy_getinfo(e, CURLINFO_HTTP_CONNECTCODE, &codeConnect);
      // A redirection refused by the policy leaves the redirecting answer as the response.
      const bool redirectionRefusee =
          (resultat == CURLE_UNSUPPORTED_PROTOCOL && t.Https && StatutReponse().startsWith(QLatin1Char('3'))) ||
          (resultat == CURLE_ABORTED_BY_CALLBACK && t.RedirectionEnClairRefusee);
      if (resultat != CURLE_OK && codeConnect != 407 && !redirectionRefusee) {
        // The two causes known from the callbacks are tested before the general translation, since
        // libcurl reports them just as a write error or an abort.
        if (t.ReponseTropLongue) {
          throw EExceptionWinhttp(CodesErreurHttp::ReponseTropLongue, QString::fromLatin1(NomApi(3)), ServeurNomme());
        }
        if (t.RenvoiRefuse) {
          throw EExceptionWinhttp(CodesErreurHttp::ErreurConnexion, QString::fromLatin1(NomApi(t.NumeroApiEnCours())),
                                  ServeurNomme());
        }
        // The connection closed before any answer: only a request that may run twice goes again, whole (the
        // body is in memory or its source starts again from 0, the headers are the same). A POST the server may
        // already have acted on is a failure the caller sees.
        if ((resultat == CURLE_SEND_FAIL_REWIND || resultat == CURLE_GOT_NOTHING) && MethodeIdempotente(t.Verbe) &&
            envois < TReglagesClientHttp::NombreMaxEnvois) {
          ++envois;
          // Lancer takes the easy handle out of the multi handle, which ends the life of the
          // message being read. The break leaves the inner loop at once and the outer one drives
          // the new attempt.
          t.Lancer();
          break;
        }
        throw EExceptionWinhttp(CodeErreurHttpDepuisCurl(resultat), QString::fromLatin1(NomApi(t.NumeroApiEnCours())),
                                ServeurNomme(), RaisonRefusCertificat(e, resultat));
      }
      // Credentials are asked for with the schemes that the proxy has just announced, then the
      // whole request is sent again. If the hook has none, the limit is reached or authentication
      // is disabled, the 407 stands as the response.
      if (StatutReponse() == QLatin1String("407") && !t.Desactivees.Contient(fhdAuthentication) &&
          envois < TReglagesClientHttp::NombreMaxEnvois) {
        uint32_t schemas = 0;
        uint32_t premierSchema = 0;
        SchemasAuthentificationProxy(t.EntetesReponse, schemas, premierSchema);
        if (FClient.Session().TryGetInfoAuthProxy(FProxy, schemas, premierSchema, infoAuth)) {
          SetInfoAuthProxy(infoAuth);
          ++envois;
          t.Lancer();
          break;
        }
      }
      fini = true;
    }
    if (fini) break;
    // Placed after the results, so an answer that is already complete is returned even if an
    // interruption came meanwhile.
    if (FInterrompue.load()) throw EAbort(ClientHttp_RS_Interrompue);
    // libcurl gives -1 when no timer is running and 0 when it has work to do at once; in the
    // second case the loop goes round without waiting.
    long delai = -1;
    Curl().multi_timeout(t.Multi, &delai);
    if (delai == 0) continue;
    {
      std::lock_guard verrou(t.Verrou);
      // Cleared before arming: done afterwards, it could erase the notification of a helper that
      // returned quickly, and the wait would miss it. The delay is bounded, -1 and 5000 both
      // giving 1000 while 250 stays 250.
      FNotificationEnAttente.store(false);
      t.DelaiVeille = delai < 0 || delai > DelaiVeilleMax ? DelaiVeilleMax : delai;
      t.Arme = true;
    }
    t.Signal.notify_all();
    FAttente->Attendre(condition, 0);
    // The wait ended without network news, through an interruption or the application's stop. The
    // helper may still be polling, so it is brought to rest before an exception lets the caller
    // destroy the request; the flag then tells the two causes apart.
    if (!FNotificationEnAttente.load()) {
      t.AttendreVeilleurAuRepos();
      if (FInterrompue.load()) throw EAbort(ClientHttp_RS_Interrompue);
      throw ExceptionArretApplication();
    }
  }

  if (verifierVersionHttp) {
    const QString statut = StatutReponse();
    const QString version = VersionReponse();
    const QString entetes = TousLesEntetesReponse();
    // Raises for one case: HTTP/1.1 was expected and an HTTP/1.0 proxy answered 407 asking for
    // NTLM. NTLM authenticates the connection itself, so it needs one that stays open between
    // requests. Any other version difference passes.
    if (statut != QLatin1String("200") && version < FVersionHttpAttendue &&
        FVersionHttpAttendue == QLatin1String("HTTP/1.1") && version == QLatin1String("HTTP/1.0") &&
        statut == QLatin1String("407") && entetes.contains(QLatin1String("Proxy-Authenticate: NTLM"))) {
      // Looks for a known Squid version in the raw headers, so that the message can name it;
      // otherwise the general message carries the headers.
      for (const char* versionSquid : {"2.4", "2.5", "2.6", "2.7", "3.0", "3.1"}) {
        if (entetes.contains(QStringLiteral("(squid/") + QLatin1String(versionSquid))) {
          throw Exception(ClientHttp_RS_VersionHttpIncorrecteSquid_SS, {QString::fromLatin1(versionSquid), entetes});
        }
      }
      throw Exception(ClientHttp_RS_VersionHttpIncorrecte_S, {entetes});
    }
  }
}
