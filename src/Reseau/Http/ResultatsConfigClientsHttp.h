#pragma once
// The small value types that carry the outcome of the HTTP configuration's treatments to the sessions service,
// the configuration form and the internet-access check: the result of testing one address, a proxy's request
// for credentials and a proposed change of the configuration. Copies handed from one thread to another are deep
// (Dupliquer: texts of their own).

#include "Plateforme/TextesUtilisateur.h"
#include "Plateforme/TypeInfo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// A text (a list) holding its own characters, so that a copy handed to another thread shares nothing.
QString CopieProfonde(const QString& texte);
QStringList CopieProfonde(const QStringList& liste);

// Which proxy configuration is in force; stored by name.
enum TypeGenreConfigProxyClientsHttp : uint8_t {
  gcpConfigSysteme,  // the system's default proxy configuration
  gcpConfigTalmeo,   // the custom proxies of the configuration
  gcpUrlConfig,      // the automatic-configuration (PAC) address of the configuration
  gcpWpad            // discovery of the configuration with WPAD
};
ORQ_ENUM(TypeGenreConfigProxyClientsHttp, gcpConfigSysteme, gcpConfigTalmeo, gcpUrlConfig, gcpWpad)

ORQ_TEXTE(Type_ResultatTestConfigClientsHttp_RS_ErreurComm, "Échec")
ORQ_TEXTE(Type_ResultatTestConfigClientsHttp_RS_AuthProxyNecessaire, "Authentification nécessaire")
ORQ_TEXTE(Type_ResultatTestConfigClientsHttp_RS_ErreurServeur, "Avertissement")
ORQ_TEXTE(Type_ResultatTestConfigClientsHttp_RS_Succes, "Succès")
ORQ_TEXTE(Type_ResultatTestConfigClientsHttp_RS_DescUrlTestConfigClientsHttp, "Adresse de test")
ORQ_TEXTE(Type_ResultatTestConfigClientsHttp_RS_DescEtatTestConfigClientsHttp, "Résultat")
ORQ_TEXTE(Type_ResultatTestConfigClientsHttp_RS_DescInfoComplTestConfigClientsHttp, "Détail")
ORQ_TEXTE(Type_ResultatTestConfigClientsHttp_RS_DescProxyTestConfigClientsHttp, "Serveur proxy utilisé")
ORQ_TEXTE(Type_ResultatTestConfigClientsHttp_RS_AccesAInternet_S, "%s parvient à accéder à internet.")
// The link "ConfHtml" of the advice opens the "Configuration HTTP" dialog.
ORQ_TEXTE(Type_ResultatTestConfigClientsHttp_RS_AVerifier_S,
          "<p><b>%0:s ne parvient pas à accéder à internet.</b></p>"
          "<p>Vérifiez les points suivants :</p>"
          "<ul>"
          "<li>la configuration HTTP de %0:s, par le menu <a href=\"ConfHtml\">Configuration &gt; "
          "Configuration HTTP...</a> (proxy du système, proxy personnalisé, script de configuration automatique "
          "ou détection automatique, identifiant et mot de passe du proxy) ;</li>"
          "<li>les mises à jour du système, y compris celles des certificats racines ;</li>"
          "<li>l'anti-virus, qui ne doit pas bloquer ni intercepter les connexions du programme %1:s ;</li>"
          "<li>le pare-feu de l'ordinateur, qui doit autoriser le programme %1:s à se connecter aux ports 80 et "
          "443 ;</li>"
          "<li>le pare-feu du réseau, qui doit autoriser ces mêmes connexions.</li>"
          "</ul>"
          "<p>En cas de doute, transmettez ces informations à l'administrateur de votre réseau.</p>")
ORQ_TEXTE(Type_ResultatTestConfigClientsHttp_RS_CodeHttp_SS, "Code HTTP %0:s (%1:s)")

// A proxy that asked for authentication, and the scheme chosen for it (SchemasAuthHttp).
struct TypeDemandeAuthProxy {
  QString Proxy;
  uint32_t SchemaRetenu = 0;

  static TypeDemandeAuthProxy Create(const QString& proxy, uint32_t schemaRetenu) { return {proxy, schemaRetenu}; }
  TypeDemandeAuthProxy Dupliquer() const;
  friend bool operator==(const TypeDemandeAuthProxy&, const TypeDemandeAuthProxy&) = default;
};
using TypeTabDemandesAuthProxy = QList<TypeDemandeAuthProxy>;

TypeTabDemandesAuthProxy CopierTabDemandesAuthProxy(const TypeTabDemandesAuthProxy& tab);
// Gathers the requests of many tests, one per proxy: an empty destination takes the whole source; otherwise each
// request of the source whose proxy differs (ignoring case) from those the destination held before the call is
// appended.
void FusionnerTabDemandesAuthProxy(TypeTabDemandesAuthProxy& dest, const TypeTabDemandesAuthProxy& source);

// The order counts: from etcErreurServeur on, the address was reached.
enum TypeEtatTestConfigClientsHttp : uint8_t {
  etcErreurComm,           // no connection, an error, or a 407 without credentials
  etcAuthProxyNecessaire,  // a proxy asked for credentials that are not stored
  etcErreurServeur,        // the server answered, but not 200
  etcSucces                // the server answered 200
};
ORQ_ENUM(TypeEtatTestConfigClientsHttp, etcErreurComm, etcAuthProxyNecessaire, etcErreurServeur, etcSucces)

// The four texts of the states, in the enumeration's order, in the current language.
QStringList GetTabStrEtatsTestsConfigClientsHttp();

struct TypeResultatTestConfigClientsHttp {
  QString UrlTest;
  TypeEtatTestConfigClientsHttp Etat = etcErreurComm;
  QString InfoCompl;        // "Code HTTP %0:s (%1:s)", or the error's message
  QString Proxy;            // the proxy used; empty for direct access
  QString TracesAutoProxy;  // the lines of the automatic proxy evaluation, when there was one

  TypeResultatTestConfigClientsHttp Dupliquer() const;
  friend bool operator==(const TypeResultatTestConfigClientsHttp&,
                         const TypeResultatTestConfigClientsHttp&) = default;
};
using TypeTabResultatsTestsConfigClientsHttp = QList<TypeResultatTestConfigClientsHttp>;

TypeTabResultatsTestsConfigClientsHttp CopierTabResultatsTestsConfigClientsHttp(
    const TypeTabResultatsTestsConfigClientsHttp& tab);
// The first result for that address (ignoring case); false and a cleared result when there is none.
bool TryGetResultatTestConfigClientsHttp(const TypeTabResultatsTestsConfigClientsHttp& tab, const QString& urlTest,
                                         TypeResultatTestConfigClientsHttp& resultat);
// Some test failed (etcErreurComm or etcAuthProxyNecessaire).
bool AvecEchecTestConfigClientsHttp(const TypeTabResultatsTestsConfigClientsHttp& tab);
// Some "https://" address was reached (etcErreurServeur or etcSucces).
bool AvecAccesHttpsTestConfigClientsHttp(const TypeTabResultatsTestsConfigClientsHttp& tab);

// A change of the configuration found to work. Fields the kind does not use are empty.
struct TypePropositionModifConfigClientsHttp {
  TypeGenreConfigProxyClientsHttp GenreConfigProxy = gcpConfigSysteme;
  QString ProxyHttpTalmeo;   // gcpConfigTalmeo; empty: direct access for HTTP
  QString ProxyHttpsTalmeo;  // gcpConfigTalmeo; empty: direct access for HTTPS
  QStringList TabExceptionsProxiesTalmeo;  // gcpConfigTalmeo
  QString UrlConfigProxies;  // gcpUrlConfig

  TypePropositionModifConfigClientsHttp Dupliquer() const;
  friend bool operator==(const TypePropositionModifConfigClientsHttp&,
                         const TypePropositionModifConfigClientsHttp&) = default;
};
using TypeTabPropositionsModifConfigClientsHttp = QList<TypePropositionModifConfigClientsHttp>;

TypeTabPropositionsModifConfigClientsHttp CopierTabPropositionsModifConfigClientsHttp(
    const TypeTabPropositionsModifConfigClientsHttp& tab);
