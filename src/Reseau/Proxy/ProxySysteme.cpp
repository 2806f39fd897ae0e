/*
 * Answers which proxy serves an address, and reads or writes the machine's default proxy settings.
 * A question goes to the installed source when there is one, else to libproxy; ProxyPour reduces
 * the answers to one usable address, and InfoProxy turns the answers for http and https into
 * settings. GetConfigProxyParDefaut falls back on InfoProxy while the registry holds no kind.
 */
#include "Reseau/Proxy/ProxySysteme.h"

#include "Application/Systeme/MagasinRegistre.h"
#include "Plateforme/BibliothequeDifferee.h"
#include "Plateforme/ConversionsNombres.h"
#include "Reseau/Http/ExceptionWinhttp.h"
#include "Reseau/Proxy/ProxiesHttp.h"

#include <QUrl>
#include <mutex>

#include <proxy.h>

namespace {

std::mutex& VerrouProxy() {
  // Never freed, so it stays usable while static objects are destroyed at exit. It guards the
  // installed source and also the questions put to libproxy.
  static auto* verrou = new std::mutex;
  return *verrou;
}

TProxySysteme::TSource& SourceInstallee() {
  static auto* source = new TProxySysteme::TSource;
  return *source;
}

// The system's proxy library is opened at the first question, not with the program: the console's first window
// asks none. Without it, as without a factory, the question has no proxy for an answer.
struct TFonctionsLibproxy {
  bool Chargees = false;
  decltype(&::px_proxy_factory_new) factory_new = nullptr;
  decltype(&::px_proxy_factory_get_proxies) get_proxies = nullptr;
  decltype(&::px_proxy_factory_free_proxies) free_proxies = nullptr;
};

const TFonctionsLibproxy& FonctionsLibproxy() {
  // Filled once, on the first call, even when several threads arrive together. The library object
  // is static too, so it lives as long as the pointers taken from it.
  static const TFonctionsLibproxy fonctions = [] {
    static const TBibliothequeDifferee b("libproxy.so.1");
    TFonctionsLibproxy f;
    // True only when all three functions were found, so the factory is never created with an
    // incomplete set.
    f.Chargees = b.Charger("px_proxy_factory_new", f.factory_new) &&
                 b.Charger("px_proxy_factory_get_proxies", f.get_proxies) &&
                 b.Charger("px_proxy_factory_free_proxies", f.free_proxies);
    return f;
  }();
  return fonctions;
}

// One factory for the process: libproxy reads its settings on each question.
QStringList ProxiesLibproxy(const QString& url) {
  const TFonctionsLibproxy& px = FonctionsLibproxy();
  // Created once; a failure is kept as well, and every later question then gets an empty list.
  static pxProxyFactory* fabrique = px.Chargees ? px.factory_new() : nullptr;
  QStringList proxies;
  if (!fabrique) return proxies;
  char** reponse = nullptr;
  {
    // The factory is shared by all threads, so questions to it go one at a time. The answer
    // belongs to this call and is copied outside the lock.
    std::lock_guard verrou(VerrouProxy());
    reponse = px.get_proxies(fabrique, url.toUtf8().constData());
  }
  if (!reponse) return proxies;
  // The array ends with a null pointer; the texts are copied before the array is released.
  for (char** p = reponse; *p; ++p) proxies.append(QString::fromUtf8(*p));
  px.free_proxies(reponse);
  return proxies;
}

constexpr char16_t NomGenre[] = u"GenreConfig";
constexpr char16_t NomServeurProxy[] = u"ServeurProxy";
constexpr char16_t NomPasDeProxyPour[] = u"PasDeProxyPour";

}  // namespace

QStringList TProxySysteme::ProxiesPour(const QString& url) {
  TSource source;
  {
    // The source is copied and the lock released before it is called: ProxiesLibproxy takes the
    // same non-recursive mutex and would block forever if it were still held here.
    std::lock_guard verrou(VerrouProxy());
    source = SourceInstallee();
  }
  return source ? source(url) : ProxiesLibproxy(url);
}

QString TProxySysteme::ProxyPour(const QString& url) {
  for (const QString& proxy : ProxiesPour(url)) {
    const QUrl u(proxy);
    if (u.scheme().compare(QLatin1String("direct"), Qt::CaseInsensitive) == 0) return {};
    // Only HTTP proxies are usable; others (SOCKS) are passed over.
    if (u.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 || u.host().isEmpty()) continue;
    // QUrl gives -1 for a port not written; the host is then returned alone.
    return u.port() > 0 ? u.host() + QLatin1Char(':') + QString::number(u.port()) : u.host();
  }
  return {};
}

TypeInfoProxyHttp TProxySysteme::InfoProxy() {
  // One question for each scheme, about a host under the reserved "invalid" domain, which names no
  // real server.
  return InfoProxyHttpDepuis(ProxyPour(QStringLiteral("http://sonde.invalid/")),
                             ProxyPour(QStringLiteral("https://sonde.invalid/")), QString());
}

TypeInfoProxyHttp InfoProxyHttpDepuis(const QString& proxyHttp, const QString& proxyHttps,
                                      const QString& pasDeProxyPour) {
  TypeInfoProxyHttp info;
  // No address at all means no proxy, and the exception list is then dropped. Otherwise "a:1" and
  // "b:2" give "http=a:1;https=b:2", while "a:1" twice gives just "a:1".
  if (proxyHttp.isEmpty() && proxyHttps.isEmpty()) {
    info.GenreConfig = GenresConfigProxy::SansProxy;
    return info;
  }
  info.GenreConfig = GenresConfigProxy::ProxyNomme;
  info.ServeurProxy = ListeProxiesHttpVersChaine(ListeProxiesHttpDepuisHttpEtHttps(proxyHttp, proxyHttps));
  info.PasDeProxyPour = pasDeProxyPour;
  return info;
}

TProxySysteme::TSource TProxySysteme::DefinirSource(TSource source) {
  std::lock_guard verrou(VerrouProxy());
  // The caller gets the previous source back and can reinstall it later; an empty source returns
  // the questions to libproxy.
  std::swap(SourceInstallee(), source);
  return source;
}

// --- The machine's default proxy settings of the HTTP client ---------------------------------------------------------

TypeInfoProxyHttp TypeInfoProxyHttp::GetConfigProxyParDefaut() {
  const QString cle = QString::fromUtf16(CleProxyParDefaut);
  QString genre;
  if (!TMagasinRegistre::LireValeur(TypeRucheRegistre::Machine, cle, QString::fromUtf16(NomGenre), genre))
    return TProxySysteme::InfoProxy();  // never set on this machine: the system's settings
  TypeInfoProxyHttp info;
  int32_t valeur = 0;
  // Only the number of ProxyNomme selects a named proxy: a stored "4", or a text that is not a
  // number, reads as SansProxy.
  info.GenreConfig = TryStrToInt(genre, valeur) && valeur == static_cast<int32_t>(GenresConfigProxy::ProxyNomme)
                         ? GenresConfigProxy::ProxyNomme
                         : GenresConfigProxy::SansProxy;
  if (info.GenreConfig == GenresConfigProxy::ProxyNomme) {
    TMagasinRegistre::LireValeur(TypeRucheRegistre::Machine, cle, QString::fromUtf16(NomServeurProxy),
                                 info.ServeurProxy);
    TMagasinRegistre::LireValeur(TypeRucheRegistre::Machine, cle, QString::fromUtf16(NomPasDeProxyPour),
                                 info.PasDeProxyPour);
  }
  return info;
}

void TypeInfoProxyHttp::SetConfigProxyParDefaut(const TypeInfoProxyHttp& infoProxy) {
  // As the machine setting it stands for: a named proxy or none.
  const bool nomme = infoProxy.GenreConfig == GenresConfigProxy::ProxyNomme;
  const QString cle = QString::fromUtf16(CleProxyParDefaut);
  // The kind is written last, and the first failure stops the chain, so it changes only once both
  // lists are stored. Without a named proxy, both lists are emptied.
  const bool ok =
      TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, cle, QString::fromUtf16(NomServeurProxy),
                                     nomme ? infoProxy.ServeurProxy : QString()) &&
      TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, cle, QString::fromUtf16(NomPasDeProxyPour),
                                     nomme ? infoProxy.PasDeProxyPour : QString()) &&
      TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, cle, QString::fromUtf16(NomGenre),
                                     QString::number(nomme ? GenresConfigProxy::ProxyNomme : GenresConfigProxy::SansProxy));
  if (!ok) throw EExceptionWinhttp(CodesErreurHttp::ErreurInterne, QStringLiteral("WinHttpSetDefaultProxyConfiguration"));
}
