/*
 * Steps sets of HTTP configuration tests and automatic-proxy evaluations until all their members
 * are finished. It has two levels: a group holds one member per test address, and a collection
 * holds one group per proxy or per automatic-configuration address and passes calls down to it.
 * EffectuerTraitements is to be repeated until it answers true; the getters only know members
 * created by an earlier pass. Members are not removed, so an address missing from a later list
 * still counts in the answer. The lists carry no lock, and the pool is held by reference, so it
 * must outlive the groups.
 */
#include "Reseau/Http/GroupesTraitementsConfigClientsHttp.h"

#include "Reseau/Http/PoolTravauxConfigClientsHttp.h"

namespace {

bool Egaux(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

// --- Tests -----------------------------------------------------------------------------------------------------------

TTraitementsTestsElemConfigClientsHttp::TTraitementsTestsElemConfigClientsHttp(TThreadConfigClientsHttp* threadConfig,
                                                                               const TypeConfigClientsHttp& config,
                                                                               TPoolTravauxConfigClientsHttp& pool)
    : FThreadConfig(threadConfig), FConfig(config.Dupliquer()), FPool(pool) {}

// Each new test is created with FConfig, the group's own copy, while config belongs to the caller
// and is handed to Traiter. With no member and an empty tabUrlTest the answer is true at once.
bool TTraitementsTestsElemConfigClientsHttp::EffectuerTraitements(TypeConfigClientsHttp& config,
                                                                  const QStringList& tabUrlTest) {
  for (const QString& url : tabUrlTest) {
    bool present = false;
    for (const IPtr<ITraitementTestElemConfigClientsHttp>& traitement : FTraitements)
      if (Egaux(traitement->GetUrlTest(), url)) present = true;
    if (!present)
      FTraitements.append(IPtr<ITraitementTestElemConfigClientsHttp>(
          TTraitementTestElemConfigClientsHttp::CreerDansPool(FThreadConfig, FConfig, url, FPool).get()));
  }
  bool acheves = true;
  for (const IPtr<ITraitementTestElemConfigClientsHttp>& traitement : FTraitements) {
    if (!traitement->EstAcheve()) traitement->Traiter(config);
    // EstAcheve is asked again after Traiter, so a test that ends during this step counts in this
    // pass. The && can skip this question but not the Traiter above, so an unfinished test does
    // not hold back the next ones.
    acheves = acheves && traitement->EstAcheve();
  }
  return acheves;
}

// Each member is asked, finished or not, so a read before EffectuerTraitements has answered true
// can include tests still under way.
TypeTabResultatsTestsConfigClientsHttp TTraitementsTestsElemConfigClientsHttp::GetTabResultats() const {
  TypeTabResultatsTestsConfigClientsHttp resultats;
  for (const IPtr<ITraitementTestElemConfigClientsHttp>& traitement : FTraitements)
    resultats.append(traitement->GetResultat());
  return resultats;
}

TypeTabDemandesAuthProxy TTraitementsTestsElemConfigClientsHttp::GetTabDemandesAuthProxy() const {
  TypeTabDemandesAuthProxy demandes;
  for (const IPtr<ITraitementTestElemConfigClientsHttp>& traitement : FTraitements)
    FusionnerTabDemandesAuthProxy(demandes, traitement->GetTabDemandesAuthProxy());
  return demandes;
}

namespace {

// Works on a duplicate so that configInit stays usable for the next proxy. It is a free function
// because the base class constructor needs the finished configuration before FProxy exists.
TypeConfigClientsHttp ConfigProxy(const TypeConfigClientsHttp& configInit, const QString& proxy) {
  TypeConfigClientsHttp config = configInit.Dupliquer();
  config.SetGenreConfigProxy(gcpConfigTalmeo);
  config.SetProxyHttpTalmeo(proxy);
  config.SetProxyHttpsTalmeo(proxy);
  return config;
}

}  // namespace

TTraitementsTestProxyClientsHttp::TTraitementsTestProxyClientsHttp(TThreadConfigClientsHttp* threadConfig,
                                                                   const TypeConfigClientsHttp& configInit,
                                                                   const QString& proxy,
                                                                   TPoolTravauxConfigClientsHttp& pool)
    : TTraitementsTestsElemConfigClientsHttp(threadConfig, ConfigProxy(configInit, proxy), pool), FProxy(proxy) {}

// FConfigInit is the template for groups created later: a proxy that first appears on the third
// pass still starts from the configuration given here, not from the one passed to that call.
TTraitementsTestTabProxiesClientsHttp::TTraitementsTestTabProxiesClientsHttp(TThreadConfigClientsHttp* threadConfig,
                                                                             const TypeConfigClientsHttp& configInit,
                                                                             TPoolTravauxConfigClientsHttp& pool)
    : FThreadConfig(threadConfig), FConfigInit(configInit.Dupliquer()), FPool(pool) {}

bool TTraitementsTestTabProxiesClientsHttp::EffectuerTraitements(const QStringList& tabProxies,
                                                                 const QStringList& tabUrlTest,
                                                                 TypeConfigClientsHttp& config) {
  for (const QString& proxy : tabProxies) {
    bool present = false;
    for (const auto& groupe : FTraitements)
      if (Egaux(groupe->Proxy(), proxy)) present = true;
    if (!present)
      FTraitements.push_back(
          std::make_unique<TTraitementsTestProxyClientsHttp>(FThreadConfig, FConfigInit, proxy, FPool));
  }
  bool acheves = true;
  // The call comes first and unconditionally. Behind "acheves &&", the first unfinished group
  // would keep all those after it from being stepped in this pass.
  for (const auto& groupe : FTraitements)
    if (!groupe->EffectuerTraitements(config, tabUrlTest)) acheves = false;
  return acheves;
}

TypeTabResultatsTestsConfigClientsHttp TTraitementsTestTabProxiesClientsHttp::GetTabResultatsDeProxy(
    const QString& proxy) const {
  for (const auto& groupe : FTraitements)
    if (Egaux(groupe->Proxy(), proxy)) return groupe->GetTabResultats();
  return {};
}

TypeTabDemandesAuthProxy TTraitementsTestTabProxiesClientsHttp::GetTabDemandesAuthProxy() const {
  TypeTabDemandesAuthProxy demandes;
  for (const auto& groupe : FTraitements) FusionnerTabDemandesAuthProxy(demandes, groupe->GetTabDemandesAuthProxy());
  return demandes;
}

// --- Auto-proxy evaluations --------------------------------------------------------------------------------------

TTraitementsAutoProxyUrlConfigClientsHttp::TTraitementsAutoProxyUrlConfigClientsHttp(
    TThreadConfigClientsHttp* threadConfig, const QString& urlConfig, TPoolTravauxConfigClientsHttp& pool)
    : FThreadConfig(threadConfig), FUrlConfig(urlConfig), FPool(pool) {}

// No configuration is stored here: the user agent comes from the config of the pass that creates
// the evaluation.
bool TTraitementsAutoProxyUrlConfigClientsHttp::EffectuerTraitements(TypeConfigClientsHttp& config,
                                                                     const QStringList& tabUrlTest) {
  for (const QString& url : tabUrlTest) {
    bool present = false;
    for (const IPtr<TTraitementAutoProxy>& traitement : FTraitements)
      if (Egaux(traitement->GetUrl(), url)) present = true;
    if (!present)
      FTraitements.append(
          TTraitementAutoProxy::CreerDansPool(FThreadConfig, config.UserAgent(), FUrlConfig, url, FPool));
  }
  bool acheves = true;
  for (const IPtr<TTraitementAutoProxy>& traitement : FTraitements) {
    if (!traitement->EstAcheve()) traitement->Traiter(config);
    acheves = acheves && traitement->EstAcheve();
  }
  return acheves;
}

// All or nothing, so that entry i of the answer always belongs to tabUrlTest[i]. For two addresses
// where the first gives "p:8080" and the second direct access, the answer is {"p:8080", ""}; if
// the second evaluation failed, it is {}, and the first proxy is dropped too.
QStringList TTraitementsAutoProxyUrlConfigClientsHttp::GetProxiesTrouves(const QStringList& tabUrlTest) const {
  QStringList proxies;
  for (const QString& url : tabUrlTest) {
    TTraitementAutoProxy* trouve = nullptr;
    for (const IPtr<TTraitementAutoProxy>& traitement : FTraitements)
      if (Egaux(traitement->GetUrl(), url)) {
        trouve = traitement.get();
        break;
      }
    if (trouve == nullptr || !trouve->GetSucces()) return {};
    proxies.append(trouve->GetProxy());
  }
  return proxies;
}

bool TTraitementsAutoProxyTabUrlConfigClientsHttp::EffectuerTraitements(const QStringList& tabUrlConfig,
                                                                        const QStringList& tabUrlTest,
                                                                        TypeConfigClientsHttp& config) {
  for (const QString& urlConfig : tabUrlConfig) {
    bool present = false;
    for (const auto& groupe : FTraitements)
      if (Egaux(groupe->UrlConfig(), urlConfig)) present = true;
    if (!present)
      FTraitements.push_back(
          std::make_unique<TTraitementsAutoProxyUrlConfigClientsHttp>(FThreadConfig, urlConfig, FPool));
  }
  bool acheves = true;
  for (const auto& groupe : FTraitements)
    if (!groupe->EffectuerTraitements(config, tabUrlTest)) acheves = false;
  return acheves;
}

QStringList TTraitementsAutoProxyTabUrlConfigClientsHttp::GetProxiesTrouves(const QString& urlConfig,
                                                                           const QStringList& tabUrlTest) const {
  for (const auto& groupe : FTraitements)
    if (Egaux(groupe->UrlConfig(), urlConfig)) return groupe->GetProxiesTrouves(tabUrlTest);
  return {};
}

// Finished evaluations receive the call as well, and the list is left as it is.
void TTraitementsAutoProxyUrlConfigClientsHttp::Annuler() {
  for (const IPtr<TTraitementAutoProxy>& traitement : FTraitements) traitement->Annuler();
}

void TTraitementsAutoProxyTabUrlConfigClientsHttp::Annuler() {
  for (const auto& groupe : FTraitements) groupe->Annuler();
}
