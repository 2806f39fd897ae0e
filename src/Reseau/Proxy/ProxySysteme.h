#pragma once
// The system's proxy settings, as the desktop and the environment give them (libproxy: environment variables,
// desktop settings, and the automatic configuration those name), and the machine's default proxy settings of
// the HTTP client, kept in the machine hive of the registry store.

#include "Reseau/Proxy/InfoProxyHttp.h"

#include <QString>
#include <QStringList>
#include <functional>

class TProxySysteme {
 public:
  // The proxies for one address, in order of preference, as "scheme://host:port" ("direct://" for no proxy).
  using TSource = std::function<QStringList(const QString& url)>;

  static QStringList ProxiesPour(const QString& url);
  // The first HTTP proxy ("host:port") the system gives for the address; empty for direct access.
  static QString ProxyPour(const QString& url);
  // The system's settings as proxy settings: the proxies for an HTTP and an HTTPS address, no proxy when both go
  // direct.
  static TypeInfoProxyHttp InfoProxy();
  // Tests put their own source in place and restore the previous one; an empty source gives libproxy back.
  static TSource DefinirSource(TSource source);
};

// Proxy settings for an HTTP and an HTTPS proxy ("host:port", empty for direct access): no proxy when both are
// empty, else the named list, one entry when both are the same.
TypeInfoProxyHttp InfoProxyHttpDepuis(const QString& proxyHttp, const QString& proxyHttps,
                                      const QString& pasDeProxyPour);

// The key and values of the machine's default proxy settings in the machine hive.
inline constexpr char16_t CleProxyParDefaut[] = u"ClientsHttp\\ProxyParDefaut";
