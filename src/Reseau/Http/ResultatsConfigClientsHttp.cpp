/*
 * Copies, merges and queries the result types of the HTTP configuration tests. The functions keep
 * no state and work only on their arguments. Each Dupliquer rebuilds its texts through
 * CopieProfonde, and the list copies call Dupliquer on each element, so depth is kept from the
 * list down to the characters.
 */
#include "Reseau/Http/ResultatsConfigClientsHttp.h"

#include "Plateforme/ComparaisonTextes.h"

// A plain QString copy shares its buffer by reference counting; building from the characters and
// the length allocates a new one.
QString CopieProfonde(const QString& texte) { return QString(texte.constData(), texte.size()); }

QStringList CopieProfonde(const QStringList& liste) {
  QStringList copie;
  copie.reserve(liste.size());
  for (const QString& texte : liste) copie.append(CopieProfonde(texte));
  return copie;
}

TypeDemandeAuthProxy TypeDemandeAuthProxy::Dupliquer() const { return {CopieProfonde(Proxy), SchemaRetenu}; }

TypeTabDemandesAuthProxy CopierTabDemandesAuthProxy(const TypeTabDemandesAuthProxy& tab) {
  TypeTabDemandesAuthProxy copie;
  copie.reserve(tab.size());
  for (const TypeDemandeAuthProxy& demande : tab) copie.append(demande.Dupliquer());
  return copie;
}

void FusionnerTabDemandesAuthProxy(TypeTabDemandesAuthProxy& dest, const TypeTabDemandesAuthProxy& source) {
  if (dest.isEmpty()) {
    dest = source;
    return;
  }
  // Only the first avant entries are compared, that is, those held before the call. With dest
  // {"a"} and source {"A", "b"}, "A" is skipped and "b" appended.
  const qsizetype avant = dest.size();
  for (const TypeDemandeAuthProxy& demande : source) {
    bool present = false;
    for (qsizetype i = 0; i < avant && !present; ++i) present = AnsiSameText(dest.at(i).Proxy, demande.Proxy);
    if (!present) dest.append(demande);
  }
}

QStringList GetTabStrEtatsTestsConfigClientsHttp() {
  return {Type_ResultatTestConfigClientsHttp_RS_ErreurComm, Type_ResultatTestConfigClientsHttp_RS_AuthProxyNecessaire,
          Type_ResultatTestConfigClientsHttp_RS_ErreurServeur, Type_ResultatTestConfigClientsHttp_RS_Succes};
}

TypeResultatTestConfigClientsHttp TypeResultatTestConfigClientsHttp::Dupliquer() const {
  // The braces fill the fields in declaration order; a field added at the end of the struct and
  // forgotten here would silently take its default in the copy.
  return {CopieProfonde(UrlTest), Etat, CopieProfonde(InfoCompl), CopieProfonde(Proxy),
          CopieProfonde(TracesAutoProxy)};
}

TypeTabResultatsTestsConfigClientsHttp CopierTabResultatsTestsConfigClientsHttp(
    const TypeTabResultatsTestsConfigClientsHttp& tab) {
  TypeTabResultatsTestsConfigClientsHttp copie;
  copie.reserve(tab.size());
  for (const TypeResultatTestConfigClientsHttp& resultat : tab) copie.append(resultat.Dupliquer());
  return copie;
}

bool TryGetResultatTestConfigClientsHttp(const TypeTabResultatsTestsConfigClientsHttp& tab, const QString& urlTest,
                                         TypeResultatTestConfigClientsHttp& resultat) {
  // The match is copied deeply, so resultat shares no text with tab.
  for (const TypeResultatTestConfigClientsHttp& r : tab) {
    if (AnsiSameText(r.UrlTest, urlTest)) {
      resultat = r.Dupliquer();
      return true;
    }
  }
  resultat = {};
  return false;
}

// etcErreurServeur is not a failure here, since the server did answer. An empty list gives false,
// which therefore does not prove that a test succeeded.
bool AvecEchecTestConfigClientsHttp(const TypeTabResultatsTestsConfigClientsHttp& tab) {
  for (const TypeResultatTestConfigClientsHttp& r : tab)
    if (r.Etat == etcErreurComm || r.Etat == etcAuthProxyNecessaire) return true;
  return false;
}

bool AvecAccesHttpsTestConfigClientsHttp(const TypeTabResultatsTestsConfigClientsHttp& tab) {
  for (const TypeResultatTestConfigClientsHttp& r : tab) {
    if (r.Etat >= etcErreurServeur && r.UrlTest.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
      return true;
  }
  return false;
}

TypePropositionModifConfigClientsHttp TypePropositionModifConfigClientsHttp::Dupliquer() const {
  return {GenreConfigProxy, CopieProfonde(ProxyHttpTalmeo), CopieProfonde(ProxyHttpsTalmeo),
          CopieProfonde(TabExceptionsProxiesTalmeo), CopieProfonde(UrlConfigProxies)};
}

TypeTabPropositionsModifConfigClientsHttp CopierTabPropositionsModifConfigClientsHttp(
    const TypeTabPropositionsModifConfigClientsHttp& tab) {
  TypeTabPropositionsModifConfigClientsHttp copie;
  copie.reserve(tab.size());
  for (const TypePropositionModifConfigClientsHttp& p : tab) copie.append(p.Dupliquer());
  return copie;
}
