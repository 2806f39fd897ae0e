#pragma once
// The proxy settings of an HTTP session: how the proxy is chosen, the proxy list and the list of servers
// reached directly. Shared by the HTTP sessions, the HTTP client configuration and the proxy discovery.

#include <QString>
#include <cstdint>

namespace GenresConfigProxy {
inline constexpr uint32_t ParDefaut = 0;    // the machine's default proxy settings
inline constexpr uint32_t SansProxy = 1;
inline constexpr uint32_t ProxyNomme = 3;   // the list in ServeurProxy
inline constexpr uint32_t Automatique = 4;  // the system's automatic proxy settings
}  // namespace GenresConfigProxy

struct TypeInfoProxyHttp {
  uint32_t GenreConfig = GenresConfigProxy::ParDefaut;
  QString ServeurProxy;    // entries "host:port" or "scheme=host:port", separated by ";"
  QString PasDeProxyPour;  // servers reached directly, separated by ";" ("<local>": names without a dot)

  // Compared exactly, case counting.
  friend bool operator==(const TypeInfoProxyHttp&, const TypeInfoProxyHttp&) = default;

  // The machine's default proxy settings of the HTTP client; no proxy until set.
  static TypeInfoProxyHttp GetConfigProxyParDefaut();
  static void SetConfigProxyParDefaut(const TypeInfoProxyHttp& infoProxy);
};
