#pragma once
// The HTTP client service of the application (ISessionsClientsHttp): every HTTP exchange of the system takes its
// session from it. It also offers the reading and the changes of the HTTP client configuration
// (IConfigClientsHttp), and tells subscribers (IAbonneChangementConfigClientsHttp) when the configuration in force
// has changed.
//
// An instance serves one thread; another thread asks CreerSessionsPourThread for an instance of its own.

#include "Application/Attente.h"
#include "Plateforme/Interface.h"
#include "Reseau/Http/ClientHttp.h"
#include "Reseau/Http/ResultatsConfigClientsHttp.h"

#include <QString>
#include <QStringList>

// Told after the sessions of the service were reconfigured.
struct IAbonneChangementConfigClientsHttp : IInterface {
  ORQ_INTERFACE(IAbonneChangementConfigClientsHttp, IInterface, "{C740EB52-E3F2-4582-A9ED-19E341617AA7}")
  virtual void SurChangementConfig() = 0;
};

// Reading and changing the HTTP client configuration. Getters read this instance's copy; each change goes to the
// configuration thread and, when the copy changed, reconfigures the sessions and tells the subscribers; a change
// asked from a stale copy is not made. Changes raise the thread's errors, the copy then unchanged.
struct IConfigClientsHttp : IInterface {
  ORQ_INTERFACE(IConfigClientsHttp, IInterface, "{7DC48AC8-F37E-4533-8D3D-9B9BC282A250}")
  virtual bool GetUtiliserVersionsTLSDuSysteme() = 0;
  virtual bool GetSansSupportTls1_3() = 0;
  virtual bool GetAnciennesVersionsTLS() = 0;
  virtual bool SetAnciennesVersionsTLS(bool valeur) = 0;
  virtual TypeGenreConfigProxyClientsHttp GetGenreConfigProxy() = 0;
  virtual bool SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp genre) = 0;
  virtual QString GetProxyHttpSysteme() = 0;
  virtual QString GetProxyHttpsSysteme() = 0;
  virtual QStringList GetTabExceptionsProxiesSysteme() = 0;
  virtual QString GetProxyHttpTalmeo() = 0;
  virtual bool SetProxyHttpTalmeo(const QString& proxy) = 0;
  virtual QString GetProxyHttpsTalmeo() = 0;
  virtual bool SetProxyHttpsTalmeo(const QString& proxy) = 0;
  virtual QStringList GetTabExceptionsProxiesTalmeo() = 0;
  virtual bool SetTabExceptionsProxiesTalmeo(const QStringList& exceptions) = 0;
  virtual QString GetUrlConfigProxies() = 0;
  virtual bool SetUrlConfigProxies(const QString& url) = 0;
  virtual QStringList GetTabProxiesConnus() = 0;
  virtual QStringList GetTabExceptionsProxiesConnues() = 0;
  virtual QStringList GetTabUrlConfigProxiesConnues() = 0;
  // The built-in test address first, then the user's.
  virtual QStringList GetTabUrlTest() = 0;
  virtual bool AjouterProxyConnu(const QString& proxy) = 0;
  // False at once when both texts are equal.
  virtual bool RenommerProxyConnu(const QString& avant, const QString& apres) = 0;
  virtual bool PeutSupprimerProxyConnu(const QString& proxy) = 0;
  virtual void SupprimerTabProxiesConnus(const QStringList& proxies) = 0;
  virtual bool AjouterExceptionProxiesConnue(const QString& exception) = 0;
  virtual bool RenommerExceptionProxiesConnue(const QString& avant, const QString& apres) = 0;
  virtual bool PeutSupprimerExceptionProxiesConnue(const QString& exception) = 0;
  virtual void SupprimerTabExceptionsProxiesConnues(const QStringList& exceptions) = 0;
  virtual bool AjouterUrlConfigProxiesConnue(const QString& url) = 0;
  virtual bool RenommerUrlConfigProxiesConnue(const QString& avant, const QString& apres) = 0;
  virtual void SupprimerTabUrlConfigProxiesConnues(const QStringList& urls) = 0;
  virtual bool AjouterUrlTest(const QString& url) = 0;
  virtual bool RenommerUrlTest(const QString& avant, const QString& apres) = 0;
  virtual bool PeutSupprimerUrlTest(const QString& url) = 0;
  virtual void SupprimerTabUrlTest(const QStringList& urls) = 0;
  virtual QStringList GetTabProxiesAvecInfoAuth() = 0;
  virtual void SupprimerInfoAuthDeProxies(const QStringList& proxies) = 0;
  virtual bool CopierConfigTalmeoVersConfigSysteme() = 0;
  // Tests of every test address; credentials a proxy asks for are asked to the user, then the test runs again.
  virtual TypeTabResultatsTestsConfigClientsHttp TesterProxy(const QString& proxy, const IPtr<IAttente>& attente) = 0;
  virtual TypeTabResultatsTestsConfigClientsHttp TesterUrlConfigProxies(const QString& url,
                                                                        const IPtr<IAttente>& attente) = 0;
  virtual TypeTabResultatsTestsConfigClientsHttp TesterConfig(const IPtr<IAttente>& attente) = 0;
  virtual TypeTabPropositionsModifConfigClientsHttp RechercherAutresConfigs(const IPtr<IAttente>& attente) = 0;
  virtual bool AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp& proposition) = 0;
  // Takes the thread's configuration when this copy is stale (not while requests of this instance run).
  virtual void VerifierChangementConfig(bool verifierConfigSysteme) = 0;
  virtual void Abonner(const IPtr<IAbonneChangementConfigClientsHttp>& abonne) = 0;
  virtual void Desabonner(const IPtr<IAbonneChangementConfigClientsHttp>& abonne) = 0;
};

struct ISessionsClientsHttp : IConfigClientsHttp {
  ORQ_INTERFACE(ISessionsClientsHttp, IConfigClientsHttp, "{F830481E-3747-4FB2-AA63-615146DAA1E2}")
  // The sessions live as long as the service; the caller does not free them.
  // Never offers TLS 1.0 and 1.1.
  virtual TSessionClientsHttp& GetSessionSansAnciennesVersionsTLS() = 0;
  // Always offers them.
  virtual TSessionClientsHttp& GetSessionAvecAnciennesVersionsTLS() = 0;
  // Follows the configuration's choice: the session of ordinary callers.
  virtual TSessionClientsHttp& GetSession() = 0;
  // A new instance sharing this one's configuration thread, for another thread.
  virtual IPtr<ISessionsClientsHttp> CreerSessionsPourThread() = 0;
};
