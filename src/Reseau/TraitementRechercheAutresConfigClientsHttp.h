#pragma once
// The search for other configurations: every known automatic-configuration address and WPAD discovery are
// evaluated for every test address, direct access and every known proxy are tested on every test address, and
// the configurations the tests show to work are proposed, in this order: the system's settings, custom proxy
// pairs (by HTTP proxy, then HTTPS proxy, direct access first) with the direct-access servers they need, the
// automatic-configuration addresses in their known order, WPAD.

#include "Reseau/ConfigClientsHttp.h"
#include "Reseau/ResultatsConfigClientsHttp.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the evaluations and tests of one search reached, from which the proposals are computed.
struct TypeBilanRechercheConfigClientsHttp {
  QStringList Proxies;            // direct access ("") first, then the known proxies
  QStringList UrlsTest;           // the test addresses
  QList<QList<bool>> Atteint;     // [proxy][address]: the server was reached (an error status or a success)
  QStringList ProxiesSysteme;     // [address]: the proxy the system's settings give ("": direct)
  QString ProxyHttpSysteme;       // the system's own proxies
  QString ProxyHttpsSysteme;
  struct TypeAutoProxy {
    QString UrlConfig;            // "": WPAD discovery
    QStringList ProxiesTrouves;   // [address]: the proxy found ("": direct); empty when an evaluation failed
  };
  QList<TypeAutoProxy> AutoProxies;
};

TypeTabPropositionsModifConfigClientsHttp CalculerPropositionsConfigClientsHttp(
    const TypeBilanRechercheConfigClientsHttp& bilan);
