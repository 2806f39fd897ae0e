#pragma once
// Groups of configuration treatments, stepped together by a composite treatment at each turn of the
// configuration thread: the tests of one configuration on every test address, of one proxy, of many proxies; the
// auto-proxy evaluations of one automatic-configuration address (or WPAD) for every test address, and of many.
// Each pass appends the members still missing (addresses or proxies that appeared meanwhile), steps those not
// done, and answers whether all are done. Members run as jobs of the pool their owner gives.

#include "Reseau/Http/ConfigClientsHttp.h"
#include "Reseau/Http/ResultatsConfigClientsHttp.h"
#include "Reseau/Proxy/TraitementAutoProxy.h"
#include "Reseau/Http/TraitementTestElemConfigClientsHttp.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TPoolTravauxConfigClientsHttp;

class TTraitementsTestsElemConfigClientsHttp {
 public:
  TTraitementsTestsElemConfigClientsHttp(TThreadConfigClientsHttp* threadConfig, const TypeConfigClientsHttp& config,
                                         TPoolTravauxConfigClientsHttp& pool);
  virtual ~TTraitementsTestsElemConfigClientsHttp() = default;

  // Addresses are compared ignoring case: one given twice runs once.
  bool EffectuerTraitements(TypeConfigClientsHttp& config, const QStringList& tabUrlTest);
  // In the order of the members.
  TypeTabResultatsTestsConfigClientsHttp GetTabResultats() const;
  // One per proxy, the first kept.
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() const;

 protected:
  TThreadConfigClientsHttp* FThreadConfig;
  TypeConfigClientsHttp FConfig;
  TPoolTravauxConfigClientsHttp& FPool;
  QList<IPtr<ITraitementTestElemConfigClientsHttp>> FTraitements;
};

// The tests of one proxy: the configuration given with the custom kind and that proxy for both schemes (none:
// direct access).
class TTraitementsTestProxyClientsHttp : public TTraitementsTestsElemConfigClientsHttp {
 public:
  TTraitementsTestProxyClientsHttp(TThreadConfigClientsHttp* threadConfig, const TypeConfigClientsHttp& configInit,
                                   const QString& proxy, TPoolTravauxConfigClientsHttp& pool);
  const QString& Proxy() const { return FProxy; }

 private:
  QString FProxy;
};

class TTraitementsTestTabProxiesClientsHttp {
 public:
  TTraitementsTestTabProxiesClientsHttp(TThreadConfigClientsHttp* threadConfig, const TypeConfigClientsHttp& configInit,
                                        TPoolTravauxConfigClientsHttp& pool);
  // Every group runs at each pass.
  bool EffectuerTraitements(const QStringList& tabProxies, const QStringList& tabUrlTest,
                            TypeConfigClientsHttp& config);
  // Empty for a proxy without a group (compared ignoring case).
  TypeTabResultatsTestsConfigClientsHttp GetTabResultatsDeProxy(const QString& proxy) const;
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() const;

 private:
  TThreadConfigClientsHttp* FThreadConfig;
  TypeConfigClientsHttp FConfigInit;
  TPoolTravauxConfigClientsHttp& FPool;
  std::vector<std::unique_ptr<TTraitementsTestProxyClientsHttp>> FTraitements;
};

// The evaluations of one automatic-configuration address (empty: WPAD discovery), one per test address.
class TTraitementsAutoProxyUrlConfigClientsHttp {
 public:
  TTraitementsAutoProxyUrlConfigClientsHttp(TThreadConfigClientsHttp* threadConfig, const QString& urlConfig,
                                            TPoolTravauxConfigClientsHttp& pool);
  // The proxies found become known to config.
  bool EffectuerTraitements(TypeConfigClientsHttp& config, const QStringList& tabUrlTest);
  // One proxy per test address ("": direct access); empty when an address has no evaluation or its evaluation
  // failed.
  QStringList GetProxiesTrouves(const QStringList& tabUrlTest) const;
  const QString& UrlConfig() const { return FUrlConfig; }
  void Annuler();

 private:
  TThreadConfigClientsHttp* FThreadConfig;
  QString FUrlConfig;
  TPoolTravauxConfigClientsHttp& FPool;
  QList<IPtr<TTraitementAutoProxy>> FTraitements;
};

class TTraitementsAutoProxyTabUrlConfigClientsHttp {
 public:
  TTraitementsAutoProxyTabUrlConfigClientsHttp(TThreadConfigClientsHttp* threadConfig,
                                               TPoolTravauxConfigClientsHttp& pool)
      : FThreadConfig(threadConfig), FPool(pool) {}
  bool EffectuerTraitements(const QStringList& tabUrlConfig, const QStringList& tabUrlTest,
                            TypeConfigClientsHttp& config);
  // Empty for an address without a group (compared ignoring case).
  QStringList GetProxiesTrouves(const QString& urlConfig, const QStringList& tabUrlTest) const;
  // The thread stops: the running evaluations end at once.
  void Annuler();

 private:
  TThreadConfigClientsHttp* FThreadConfig;
  TPoolTravauxConfigClientsHttp& FPool;
  std::vector<std::unique_ptr<TTraitementsAutoProxyUrlConfigClientsHttp>> FTraitements;
};
