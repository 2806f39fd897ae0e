/*
 * Converts proxy lists to and from text and picks the address serving a protocol. An empty
 * protocol stands for any, in the text form as in the search.
 */
#include "Reseau/Proxy/ProxiesHttp.h"

#include <QStringList>

QString ProxyHttpVersChaine(const TypeProxyHttp& proxy) {
  return proxy.Protocole.isEmpty() ? proxy.Adresse : proxy.Protocole + u'=' + proxy.Adresse;
}

TypeProxyHttp ChaineVersProxyHttp(const QString& texte) {
  const qsizetype egal = texte.indexOf(u'=');
  if (egal < 0) return {QString(), texte};
  // Cut at the first "=": "http=a:80" gives "http" and "a:80", and a later "=" stays in the
  // address.
  return {texte.left(egal), texte.mid(egal + 1)};
}

QString ListeProxiesHttpVersChaine(const TypeListeProxiesHttp& liste) {
  QStringList textes;
  for (const TypeProxyHttp& proxy : liste) textes.append(ProxyHttpVersChaine(proxy));
  return textes.join(u';');
}

TypeListeProxiesHttp ChaineVersListeProxiesHttp(const QString& texte) {
  TypeListeProxiesHttp liste;
  QString item;
  auto terminer = [&] {
    // Adjacent separators add no item: "a:1; b:2" gives two.
    if (!item.isEmpty()) liste.append(ChaineVersProxyHttp(item));
    item.clear();
  };
  for (QChar c : texte) {
    if (c == u' ' || c == u';' || c == u'\t')
      terminer();
    else
      item += c;
  }
  // The last item has no separator to end it.
  terminer();
  return liste;
}

QString ChercherProxyHttp(const TypeListeProxiesHttp& liste, const QString& protocole) {
  // Order decides: in "a:1;https=b:2", https gets a:1.
  for (const TypeProxyHttp& proxy : liste)
    if (proxy.Protocole.isEmpty() || proxy.Protocole.compare(protocole, Qt::CaseInsensitive) == 0) return proxy.Adresse;
  return QString();
}

TypeListeProxiesHttp ListeProxiesHttpDepuisHttpEtHttps(const QString& proxyHttp, const QString& proxyHttps) {
  if (proxyHttp.isEmpty() && proxyHttps.isEmpty()) return {};
  if (proxyHttps.isEmpty()) return {{QStringLiteral("http"), proxyHttp}};
  if (proxyHttp.isEmpty()) return {{QStringLiteral("https"), proxyHttps}};
  // The merged item serves other protocols too.
  if (proxyHttp == proxyHttps) return {{QString(), proxyHttp}};
  return {{QStringLiteral("http"), proxyHttp}, {QStringLiteral("https"), proxyHttps}};
}
