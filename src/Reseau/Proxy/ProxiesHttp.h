#pragma once
// HTTP proxy lists and their text form: items "protocole=adresse" or "adresse", separated by blanks or ";".

#include <QList>
#include <QString>

struct TypeProxyHttp {
  QString Protocole;  // the URL scheme served ("http", "https"); empty for any
  QString Adresse;    // host, or host:port

  friend bool operator==(const TypeProxyHttp&, const TypeProxyHttp&) = default;
};

using TypeListeProxiesHttp = QList<TypeProxyHttp>;

QString ProxyHttpVersChaine(const TypeProxyHttp& proxy);
TypeProxyHttp ChaineVersProxyHttp(const QString& texte);
QString ListeProxiesHttpVersChaine(const TypeListeProxiesHttp& liste);
TypeListeProxiesHttp ChaineVersListeProxiesHttp(const QString& texte);
// The address of the first item for that protocol (ignoring case) or for any; empty when none.
QString ChercherProxyHttp(const TypeListeProxiesHttp& liste, const QString& protocole);
TypeListeProxiesHttp ListeProxiesHttpDepuisHttpEtHttps(const QString& proxyHttp, const QString& proxyHttps);
