/*
 * Steps a search turn after turn until its automatic evaluations and its proxy tests are both
 * complete, then turns what they reached into configurations to propose. Until then each turn
 * rebuilds the lists of addresses and proxies from the configuration; the last one condenses the
 * outcomes into a summary, and the proposals are computed from that summary alone. Its rows follow
 * Proxies and its columns UrlsTest, so these lists must keep their order while it is filled.
 */
#include "Reseau/Http/TraitementRechercheAutresConfigClientsHttp.h"

#include "Reseau/Http/UrlDecomposee.h"

void RemplirProxiesSystemeBilan(TypeBilanRechercheConfigClientsHttp& bilan, const TypeConfigClientsHttp& config) {
  bilan.ProxiesSysteme.clear();
  for (const QString& url : bilan.UrlsTest) {
    TypeUrlDecomposee decomposee;
    // An address that does not crack still takes an empty entry, so that ProxiesSysteme keeps the
    // indices of UrlsTest.
    bilan.ProxiesSysteme.append(decomposee.TrySetUrlComplete(url)
                                    ? config.GetProxyEffectifConfigSysteme(decomposee.NomServeur, decomposee.Https)
                                    : QString());
  }
  bilan.ProxyHttpSysteme = config.ProxyHttpSysteme();
  bilan.ProxyHttpsSysteme = config.ProxyHttpsSysteme();
}

// The proposals of a search, from what its evaluations and tests reached.
TypeTabPropositionsModifConfigClientsHttp CalculerPropositionsConfigClientsHttp(
    const TypeBilanRechercheConfigClientsHttp& bilan) {
  const QStringList& p = bilan.Proxies;
  const qsizetype n = p.size();
  // The test addresses that crack; another one (a hand-edited file) stays out of the matrix.
  QList<qsizetype> colonnes;
  QList<bool> https;
  QStringList serveurs;
  for (qsizetype j = 0; j < bilan.UrlsTest.size(); ++j) {
    TypeUrlDecomposee url;
    if (!url.TrySetUrlComplete(bilan.UrlsTest[j])) continue;
    colonnes.append(j);
    https.append(url.Https);
    serveurs.append(url.NomServeur);
  }
  const qsizetype m = colonnes.size();
  // Here j counts the cracked addresses and colonnes turns it into an index of UrlsTest. An
  // unknown proxy (-1) or a missing cell reads as not reached.
  const auto atteint = [&](qsizetype i, qsizetype j) {
    return i >= 0 && i < bilan.Atteint.size() && bilan.Atteint[i].value(colonnes[j], false);
  };
  const auto indiceProxy = [&](const QString& proxy) {
    for (qsizetype i = 0; i < n; ++i)
      if (p[i].compare(proxy, Qt::CaseInsensitive) == 0) return i;
    return qsizetype(-1);
  };

  TypeTabPropositionsModifConfigClientsHttp propositions;
  // A system proxy absent from the tested ones does not rule the system's settings out; a tested
  // one that missed its address does.
  bool systemeOK = n > 0;
  for (qsizetype j = 0; j < m && systemeOK; ++j) {
    const qsizetype i = indiceProxy(bilan.ProxiesSysteme.value(colonnes[j]));
    if (i >= 0 && !atteint(i, j)) systemeOK = false;
  }
  if (systemeOK) {
    TypePropositionModifConfigClientsHttp proposition;
    proposition.GenreConfigProxy = gcpConfigSysteme;
    propositions.append(proposition);
  }

  // Whether proxy i suits the scheme k (0: http, 1: https).
  const auto convient = [&](qsizetype i, bool k) {
    // When direct access misses an address of the scheme, the proxy must reach each address that
    // direct access misses; otherwise reaching one address is enough. With http addresses A and B
    // and direct access reaching A alone, a proxy reaching only B suits and one reaching only A
    // does not. Without an address of the scheme, nothing suits.
    bool directEchoue = false;
    for (qsizetype j = 0; j < m; ++j)
      if (https[j] == k && !atteint(0, j)) directEchoue = true;
    for (qsizetype j = 0; j < m; ++j) {
      if (https[j] != k) continue;
      if (directEchoue) {
        if (!atteint(0, j) && !atteint(i, j)) return false;
      } else if (atteint(i, j)) {
        return true;
      }
    }
    return directEchoue;
  };
  QList<bool> convientHttp, convientHttps;
  for (qsizetype i = 0; i < n; ++i) {
    convientHttp.append(convient(i, false));
    convientHttps.append(convient(i, true));
  }
  for (qsizetype a = 0; a < n; ++a) {
    for (qsizetype b = 0; b < n; ++b) {
      if (!convientHttp[a] || !convientHttps[b]) continue;
      // A mixed pair is kept only when neither of its proxies could serve both schemes. If P suits
      // both and Q only https, (P, P) is proposed and (P, Q) is dropped.
      if (a != b && (convientHttps[a] || convientHttp[b])) continue;
      // The same pair as the system's, already proposed above, would be a duplicate.
      if (systemeOK && p[a].compare(bilan.ProxyHttpSysteme, Qt::CaseInsensitive) == 0 &&
          p[b].compare(bilan.ProxyHttpsSysteme, Qt::CaseInsensitive) == 0)
        continue;
      TypePropositionModifConfigClientsHttp proposition;
      proposition.GenreConfigProxy = gcpConfigTalmeo;
      proposition.ProxyHttpTalmeo = p[a];
      proposition.ProxyHttpsTalmeo = p[b];
      // A server that direct access reaches and the chosen proxy misses becomes an exception;
      // convient has already made sure that the proxy reaches the others.
      for (qsizetype j = 0; j < m; ++j)
        if (atteint(0, j) && !atteint(https[j] ? b : a, j))
          TypeConfigClientsHttp::InsererDansTabExceptions(serveurs[j], proposition.TabExceptionsProxiesTalmeo);
      propositions.append(proposition);
    }
  }

  for (const TypeBilanRechercheConfigClientsHttp::TypeAutoProxy& autoProxy : bilan.AutoProxies) {
    if (autoProxy.ProxiesTrouves.isEmpty()) continue;
    bool ok = true;
    for (qsizetype j = 0; j < m && ok; ++j) {
      // Stricter than for the system's settings: a proxy that was not tested gives -1, hence not
      // reached, and drops the proposal.
      const qsizetype i = indiceProxy(autoProxy.ProxiesTrouves.value(colonnes[j]));
      ok = atteint(i, j);
    }
    if (!ok) continue;
    TypePropositionModifConfigClientsHttp proposition;
    if (autoProxy.UrlConfig.isEmpty()) {
      proposition.GenreConfigProxy = gcpWpad;
    } else {
      proposition.GenreConfigProxy = gcpUrlConfig;
      proposition.UrlConfigProxies = autoProxy.UrlConfig;
    }
    propositions.append(proposition);
  }
  return propositions;
}

// FPool is declared before the two groups that receive it, so it is built first and destroyed
// last.
TTraitementRechercheAutresConfigClientsHttp::TTraitementRechercheAutresConfigClientsHttp(
    const IPtr<IReveilThread>& reveil, TThreadConfigClientsHttp* threadConfig, const TypeConfigClientsHttp& configInit,
    int nbMaxTravailleurs)
    : TTraitementConfigClientsHttp(reveil),
      FPool(threadConfig, nbMaxTravailleurs),
      FTraitementsAutoProxy(threadConfig, FPool),
      FTraitementsTest(threadConfig, configInit, FPool) {}

// Does not mark the search done: that stays with Traiter, once both groups report that they are
// complete.
void TTraitementRechercheAutresConfigClientsHttp::Annuler() {
  FPool.Annuler();
  FTraitementsAutoProxy.Annuler();
}

void TTraitementRechercheAutresConfigClientsHttp::Traiter(TypeConfigClientsHttp& config) {
  if (EstAcheve()) return;
  QStringList urlsConfig = config.TabUrlConfigProxiesConnues();
  urlsConfig.append(QString());  // WPAD
  const QStringList urlsTest = config.GetTabUrlTestPlusBuiltIn();
  const bool autoAcheves = FTraitementsAutoProxy.EffectuerTraitements(urlsConfig, urlsTest, config);
  QStringList proxies{QString()};  // direct access, then the known proxies (with those just found)
  proxies.append(config.TabProxiesConnus());
  // Tests are stepped even while evaluations are still running, so both advance in the same turn;
  // completion is judged only afterwards.
  const bool testsAcheves = FTraitementsTest.EffectuerTraitements(proxies, urlsTest, config);
  if (!autoAcheves || !testsAcheves) return;

  TypeBilanRechercheConfigClientsHttp bilan;
  bilan.Proxies = proxies;
  bilan.UrlsTest = urlsTest;
  for (const QString& proxy : proxies) {
    const TypeTabResultatsTestsConfigClientsHttp resultats = FTraitementsTest.GetTabResultatsDeProxy(proxy);
    QList<bool> atteint;
    for (const QString& url : urlsTest) {
      TypeResultatTestConfigClientsHttp resultat;
      // An error status counts as reached, because the server itself answered; an absent result
      // counts as a miss.
      atteint.append(TryGetResultatTestConfigClientsHttp(resultats, url, resultat) &&
                     (resultat.Etat == etcErreurServeur || resultat.Etat == etcSucces));
    }
    bilan.Atteint.append(atteint);
  }
  RemplirProxiesSystemeBilan(bilan, config);
  for (const QString& urlConfig : urlsConfig)
    bilan.AutoProxies.append({urlConfig, FTraitementsAutoProxy.GetProxiesTrouves(urlConfig, urlsTest)});
  // Both lists are stored before Achever, since the caller may read them as soon as the treatment
  // shows as done.
  FTabPropositions = CalculerPropositionsConfigClientsHttp(bilan);
  FTabDemandesAuthProxy = FTraitementsTest.GetTabDemandesAuthProxy();
  Achever();
}
