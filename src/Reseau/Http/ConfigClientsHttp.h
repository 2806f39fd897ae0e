#pragma once
// TypeConfigClientsHttp: the whole configuration of the HTTP clients (which proxy configuration is in force, the
// proxies and direct-access exceptions of each, the proxies, exceptions and configuration addresses met so far,
// the test addresses, the TLS choices, the user agent and the proxy credentials the user entered), and the
// questions the client asks of it per request: the proxy for a server, the stored credentials for a proxy.
//
// A value with a revision counter: every setter that changes something increments it, which tells the
// configuration thread when to write the file and tells holders of a copy that theirs is stale. Text lists are
// kept sorted, trimmed and without duplicates under the locale-aware comparison that ignores case.
//
// Its XML form is the content of "ConfigClientsHttp.xcfg" (one element Version1 under the root). The proxies'
// login names and passwords are not in that shared file: they go to the user's own store
// (TMotsDePasseProxiesUtilisateur).

#include "Reseau/Http/ClientHttp.h"
#include "Reseau/Http/ResultatsConfigClientsHttp.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "Plateforme/DocumentXml.h"

// The test address that every test runs besides the user's: the machine's setting (ValeurUrlTestIntegree under
// CleReglagesClientsHttp, in the machine hive of the registry store), else this page, which answers over HTTPS
// wherever the Internet can be reached.
inline constexpr char16_t UrlTestIntegree[] = u"https://deb.debian.org/";
inline constexpr char16_t CleReglagesClientsHttp[] = u"\\Software\\Talmeo\\Clients HTTP";
inline constexpr char16_t ValeurUrlTestIntegree[] = u"UrlTestIntegree";

// The proxy credentials of the configuration, kept in the user's own store (the user hive of the registry store,
// a file only its owner reads), by proxy. Values are the passwords' and login names' stored texts sealed under
// the user's key (SceauSecrets.h), as the SMTP credentials are; the obfuscated value of an older store is read
// once and sealed.
class TMotsDePasseProxiesUtilisateur {
 public:
  static bool Lire(const QString& proxy, TypeMotDePasseOffusque& motDePasse);
  static bool LireIdentifiant(const QString& proxy, TypeLoginOffusque& identifiant);
  // Makes the store hold exactly these credentials (same index); false when it cannot be written.
  static bool Remplacer(const QStringList& proxies, const QList<TypeInfoAuthHttp>& infosAuth);
};

class TypeConfigClientsHttp {
 public:
  int32_t Revision() const { return FRevision; }

  // ---- Fields ----
  const QString& UserAgent() const { return FUserAgent; }
  bool UtiliserVersionsTLSDuSysteme() const { return FUtiliserVersionsTLSDuSysteme; }
  bool SansSupportTls1_3() const { return FSansSupportTls1_3; }
  bool AnciennesVersionsTLS() const { return FAnciennesVersionsTLS; }
  TypeGenreConfigProxyClientsHttp GenreConfigProxy() const { return FGenreConfigProxy; }
  const QString& ProxyHttpSysteme() const { return FProxyHttpSysteme; }
  const QString& ProxyHttpsSysteme() const { return FProxyHttpsSysteme; }
  const QStringList& TabExceptionsProxiesSysteme() const { return FTabExceptionsProxiesSysteme; }
  const QString& ProxyHttpTalmeo() const { return FProxyHttpTalmeo; }
  const QString& ProxyHttpsTalmeo() const { return FProxyHttpsTalmeo; }
  const QStringList& TabExceptionsProxiesTalmeo() const { return FTabExceptionsProxiesTalmeo; }
  const QString& UrlConfigProxies() const { return FUrlConfigProxies; }
  const QStringList& TabProxiesConnus() const { return FTabProxiesConnus; }
  const QStringList& TabExceptionsProxiesConnues() const { return FTabExceptionsProxiesConnues; }
  const QStringList& TabUrlConfigProxiesConnues() const { return FTabUrlConfigProxiesConnues; }
  const QStringList& TabUrlTest() const { return FTabUrlTest; }

  // Setters answer whether the field changed. Texts are trimmed and compared exactly; a proxy also becomes
  // known, an automatic-configuration address too. A list is replaced unless it is the very list held, each
  // value added as by AjouterDansTab; exceptions also become known.
  bool SetUserAgent(const QString& valeur);
  bool SetUtiliserVersionsTLSDuSysteme(bool valeur);
  bool SetSansSupportTls1_3(bool valeur);
  bool SetAnciennesVersionsTLS(bool valeur);
  bool SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp valeur);
  bool SetProxyHttpSysteme(const QString& valeur);
  bool SetProxyHttpsSysteme(const QString& valeur);
  void SetTabExceptionsProxiesSysteme(const QStringList& valeurs);
  bool SetProxyHttpTalmeo(const QString& valeur);
  bool SetProxyHttpsTalmeo(const QString& valeur);
  void SetTabExceptionsProxiesTalmeo(const QStringList& valeurs);
  bool SetUrlConfigProxies(const QString& valeur);
  void SetTabProxiesConnus(const QStringList& valeurs);
  void SetTabExceptionsProxiesConnues(const QStringList& valeurs);
  void SetTabUrlConfigProxiesConnues(const QStringList& valeurs);
  void SetTabUrlTest(const QStringList& valeurs);

  // ---- Known values ----
  bool AjouterProxyConnu(const QString& proxy) { return AjouterDansTab(proxy, FTabProxiesConnus); }
  bool AjouterExceptionProxiesConnue(const QString& exception) {
    return AjouterDansTab(exception, FTabExceptionsProxiesConnues);
  }
  bool AjouterUrlConfigProxiesConnue(const QString& url) { return AjouterDansTab(url, FTabUrlConfigProxiesConnues); }
  bool AjouterUrlTest(const QString& url) { return AjouterDansTab(url, FTabUrlTest); }
  // False for an empty proxy and for the system's proxies.
  bool ProxyConnuModifiable(const QString& proxy) const;
  // Also empties the custom proxies equal to it and drops its credentials.
  void SupprimerProxyConnu(const QString& proxy);
  // False for an exception of the system's.
  bool ExceptionProxiesConnueModifiable(const QString& exception) const;
  void SupprimerExceptionProxiesConnue(const QString& exception);
  // Also empties the automatic-configuration address equal to it.
  void SupprimerUrlConfigProxiesConnue(const QString& url);
  // True for an address the user added (the built-in one is not).
  bool UrlTestModifiable(const QString& url) const;
  void SupprimerUrlTest(const QString& url) { SupprimerDeTab(url, FTabUrlTest); }
  // The built-in test address, then the user's.
  QStringList GetTabUrlTestPlusBuiltIn() const;
  // The built-in test address in force: the one a test put (DefinirUrlTestIntegree), else the machine's setting
  // when it is an http or https address, else UrlTestIntegree. DefinirUrlTestIntegree answers the one it
  // replaces (empty: none); empty: the setting or the default back.
  static QString UrlTestIntegreeEnVigueur();
  static QString DefinirUrlTestIntegree(const QString& url);

  // ---- Proxy credentials ----
  // The credentials to offer a proxy. The scheme kept is premierSchema when it is Digest or Basic, else the first
  // of Digest and Basic in schemas, else 0 (nothing known). False without stored credentials, and when
  // infoAuth already holds this very entry for the same scheme (the same credentials are not offered twice to
  // one challenge); a different scheme becomes the entry's (a revision step). When true, infoAuth is a copy of
  // the entry.
  bool TryGetInfoAuthProxy(const QString& proxy, uint32_t schemas, uint32_t premierSchema, uint32_t& schemaRetenu,
                           TypeInfoAuthHttp& infoAuth);
  void SetInfoAuthProxy(const QString& proxy, const TypeInfoAuthHttp& infoAuth);
  QStringList GetTabProxiesAvecInfoAuth() const { return FTabProxiesAvecInfoAuth; }
  void SupprimerInfoAuthDeProxy(const QString& proxy);

  // A copy with texts of its own and the same revision, without the stored credentials: the copies handed to
  // other threads.
  TypeConfigClientsHttp Dupliquer() const;

  // ---- File form ----
  // Nothing happens when the root has no Version1. Raises the XML utilities' conversion error for a malformed
  // boolean or scheme number. Passwords come from the user's store, or from the file when an older one holds them:
  // those are then sealed in the user's store and the answer is true, the file is to be written again at once
  // (EcrireXml) so that it no longer holds them.
  bool LireXml(TNoeudXml racine);
  // Replaces Version1 under the root; the passwords go to the user's store, never to the file. False when the
  // user's store cannot be written (the file part is written all the same).
  bool EcrireXml(TNoeudXml racine) const;

  // ---- Proxy of the sessions and of one request ----
  TypeInfoProxyHttp ConstruireInfoProxyDeGenre(TypeGenreConfigProxyClientsHttp genre) const;
  TypeInfoProxyHttp ConstruireInfoProxy() const { return ConstruireInfoProxyDeGenre(FGenreConfigProxy); }
  TypeInfoCreationSessionClientsHttp ConstruireInfoCreation(bool anciennesVersionsTLS) const;
  // Takes the system's default proxy configuration into the system's fields and the known lists.
  void AffecterInfoProxySysteme(const TypeInfoProxyHttp& infoProxy);
  void AppliquerPropositionModif(const TypePropositionModifConfigClientsHttp& proposition);
  // True with the proxy to use (empty: direct); false when an automatic configuration must be run first, at
  // urlAutoProxy (empty: WPAD discovery).
  bool TryGetProxyEffectif(const QString& nomServeur, bool https, QString& proxy, QString& urlAutoProxy) const;
  QString GetProxyEffectifConfigSysteme(const QString& nomServeur, bool https) const;

  // Inserts at the sorted place when absent; neither trimmed nor counted.
  static void InsererDansTabExceptions(const QString& exception, QStringList& tabExceptions);
  // Found: true and its index; else false and the index where it would be inserted.
  static bool ChercherDansTab(const QString& valeur, const QStringList& tab, qsizetype& indice);

 private:
  bool AjouterDansTab(const QString& valeur, QStringList& tab);
  void SupprimerDeTab(const QString& valeur, QStringList& tab);
  bool AffecterTexte(QString& champ, const QString& valeur);
  void AffecterTab(QStringList& champ, const QStringList& valeurs, QStringList* connues);

  int32_t FRevision = 0;
  QString FUserAgent;
  bool FUtiliserVersionsTLSDuSysteme = false;
  bool FSansSupportTls1_3 = false;
  bool FAnciennesVersionsTLS = false;
  TypeGenreConfigProxyClientsHttp FGenreConfigProxy = gcpConfigSysteme;
  QString FProxyHttpSysteme;
  QString FProxyHttpsSysteme;
  QStringList FTabExceptionsProxiesSysteme;
  QString FProxyHttpTalmeo;
  QString FProxyHttpsTalmeo;
  QStringList FTabExceptionsProxiesTalmeo;
  QString FUrlConfigProxies;
  QStringList FTabProxiesConnus;
  QStringList FTabExceptionsProxiesConnues;
  QStringList FTabUrlConfigProxiesConnues;
  QStringList FTabUrlTest;
  QStringList FTabProxiesAvecInfoAuth;
  QList<TypeInfoAuthHttp> FTabInfoAuth;
};

// The effective proxy among a configuration's: the HTTPS one or the HTTP one; none (direct) when an exception
// equals the server name ignoring case, or is "<local>" and the name has no dot. Exceptions are whole names.
QString ProxyEffectifConfigClientsHttp(const QString& nomServeur, bool https, const QString& proxyHttp,
                                       const QString& proxyHttps, const QStringList& exceptions);
