#pragma once
// The search for other configurations: every known automatic-configuration address and WPAD discovery are
// evaluated for every test address, direct access and every known proxy are tested on every test address, and
// the configurations the tests show to work are proposed, in this order: the system's settings, custom proxy
// pairs (by HTTP proxy, then HTTPS proxy, direct access first) with the direct-access servers they need, the
// automatic-configuration addresses in their known order, WPAD.
//
// All the evaluations and tests of one search share one pool of workers (at most
// TPoolTravauxConfigClientsHttp::NbMaxDefaut threads), however many proxies and addresses are known.

#include "Reseau/Http/ConfigClientsHttp.h"
#include "Reseau/Http/GroupesTraitementsConfigClientsHttp.h"
#include "Reseau/Http/PoolTravauxConfigClientsHttp.h"
#include "Reseau/Http/ResultatsConfigClientsHttp.h"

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

// Fills the system's side of the summary: the proxy the system's settings give for each of its test addresses,
// and the system's own proxies.
void RemplirProxiesSystemeBilan(TypeBilanRechercheConfigClientsHttp& bilan, const TypeConfigClientsHttp& config);

TypeTabPropositionsModifConfigClientsHttp CalculerPropositionsConfigClientsHttp(
    const TypeBilanRechercheConfigClientsHttp& bilan);

struct ITraitementRechercheAutresConfigClientsHttp : ITraitementConfigClientsHttp {
  ORQ_INTERFACE(ITraitementRechercheAutresConfigClientsHttp, ITraitementConfigClientsHttp,
                "{4CB89181-A2C1-4B2A-A87E-E9E221CEF13F}")
  virtual TypeTabPropositionsModifConfigClientsHttp GetTabPropositions() = 0;
  virtual TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() = 0;
};

class TTraitementRechercheAutresConfigClientsHttp : public TTraitementConfigClientsHttp,
                                                    public ITraitementRechercheAutresConfigClientsHttp {
  ORQ_INTERFACES(TTraitementRechercheAutresConfigClientsHttp, TTraitementConfigClientsHttp,
                 ITraitementRechercheAutresConfigClientsHttp)

 public:
  // configInit: the configuration in force when the search was asked (its TLS choices and user agent serve the
  // tests). nbMaxTravailleurs: the bound of the search's workers.
  TTraitementRechercheAutresConfigClientsHttp(const IPtr<IReveilThread>& reveil,
                                              TThreadConfigClientsHttp* threadConfig,
                                              const TypeConfigClientsHttp& configInit,
                                              int nbMaxTravailleurs = TPoolTravauxConfigClientsHttp::NbMaxDefaut);

  void Traiter(TypeConfigClientsHttp& config) override;
  bool EstAcheve() override { return TTraitementConfigClientsHttp::EstAcheve(); }
  void Annuler() override;
  TypeTabPropositionsModifConfigClientsHttp GetTabPropositions() override {
    return CopierTabPropositionsModifConfigClientsHttp(FTabPropositions);
  }
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() override { return CopierTabDemandesAuthProxy(FTabDemandesAuthProxy); }
  // The workers the search started (never above its bound).
  int NbTravailleurs() const { return FPool.NbTravailleurs(); }

 private:
  TPoolTravauxConfigClientsHttp FPool;
  TTraitementsAutoProxyTabUrlConfigClientsHttp FTraitementsAutoProxy;
  TTraitementsTestTabProxiesClientsHttp FTraitementsTest;
  TypeTabPropositionsModifConfigClientsHttp FTabPropositions;
  TypeTabDemandesAuthProxy FTabDemandesAuthProxy;
};
