#pragma once
// TSessionsClientsHttp: the HTTP client service of the application (ISessionsClientsHttp). Creating it starts the
// configuration thread, which owns the master copy of the configuration and its file "ConfigClientsHttp.xcfg" in
// the maker-wide folder "Commun". The service keeps its own copy (without credentials) in step with the master
// copy, hands out three sessions (never, always, or as configured offering TLS 1.0 and 1.1), chooses the proxy of
// requests that need an automatic configuration, supplies the stored proxy credentials (asking the user through
// DemanderInfoAuthProxy for missing ones), runs the tests and the search of other configurations, and tells its
// subscribers when the configuration in force changed.
//
// An instance serves one thread; CreerSessionsPourThread gives another thread an instance sharing the
// configuration thread, which belongs to the first instance (that one must outlive the others).

#include "Application/Fichiers/DossierSpecial.h"
#include "Application/InformationApplication.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "Reseau/Http/ThreadConfigClientsHttp.h"

#include <QList>
#include <atomic>
#include <memory>

class TSessionsClientsHttp;

// A session whose hooks go to the service.
class TSessionClientsHttpAvecGestionProxy : public TSessionClientsHttp {
 public:
  TSessionClientsHttpAvecGestionProxy(const TypeInfoCreationSessionClientsHttp& infoCreation,
                                      TSessionsClientsHttp& sessions)
      : TSessionClientsHttp(infoCreation), FSessions(sessions) {}
  void DebutRequete() override;
  void FinRequete() override;
  bool TryGetProxy(const QString& nomServeur, uint16_t portTcp, bool https, const IPtr<IAttente>& reveil,
                   QString& proxy) override;
  bool TryGetInfoAuthProxy(const QString& proxy, uint32_t schemas, uint32_t premierSchema,
                           TypeInfoAuthHttp& infoAuth) override;

 private:
  TSessionsClientsHttp& FSessions;
};

class TSessionsClientsHttp : public TObjetInterfacable, public ISessionsClientsHttp {
  ORQ_INTERFACES(TSessionsClientsHttp, TObjetInterfacable, ISessionsClientsHttp, IConfigClientsHttp)

 public:
  // The folder "Commun" of the maker (created when missing) and the user agent from the application and the
  // system; avecNomMachine: the machine's full name ends the user agent. Raises the configuration thread's
  // start-up failure and the failure to read the machine's name.
  static IPtr<TSessionsClientsHttp> Create(IInformationApplication& informationApplication,
                                           IDossierSpecial& dossierSpecial, bool avecNomMachine) {
    return CreerInterface<TSessionsClientsHttp>(DossierConfig(dossierSpecial),
                                                ConstruireUserAgent(informationApplication, avecNomMachine));
  }
  static QString DossierConfig(IDossierSpecial& dossierSpecial);
  static QString ConstruireUserAgent(IInformationApplication& informationApplication, bool avecNomMachine);
  // A configuration thread of its own over that folder, with that user agent.
  TSessionsClientsHttp(const QString& dossierFichierConfig, const QString& userAgent);
  // Shares the given thread (not owned).
  explicit TSessionsClientsHttp(TThreadConfigClientsHttp* threadConfig);
  ~TSessionsClientsHttp() override;

  // Asks the user for the login and password of that proxy; false here (no one to ask).
  virtual bool DemanderInfoAuthProxy(const QString& proxy, TypeInfoAuthHttp& infoAuth);
  // Queues the search of the browsers' settings, and, when the configuration in force is WPAD discovery, the
  // WPAD discoveries (DHCP, then DNS): the network is asked for a proxy script only when the user chose it.
  void LancerRecherchesParamProxy();

  // The hooks of the sessions.
  void DebutRequete();
  void FinRequete();
  bool TryGetProxy(void* handleSession, const QString& nomServeur, uint16_t portTcp, bool https,
                   const IPtr<IAttente>& attente, QString& proxy);
  bool TryGetInfoAuthProxy(const QString& proxy, uint32_t schemas, uint32_t premierSchema,
                           TypeInfoAuthHttp& infoAuth);

  TThreadConfigClientsHttp* ThreadConfig() const { return FThreadConfig; }
  // The calls this instance made to the configuration thread.
  int NbAppelsThread() const { return FNbAppelsThread; }

  // ISessionsClientsHttp
  TSessionClientsHttp& GetSessionSansAnciennesVersionsTLS() override;
  TSessionClientsHttp& GetSessionAvecAnciennesVersionsTLS() override;
  TSessionClientsHttp& GetSession() override;
  IPtr<ISessionsClientsHttp> CreerSessionsPourThread() override;

  // IConfigClientsHttp
  bool GetUtiliserVersionsTLSDuSysteme() override { return FConfig.UtiliserVersionsTLSDuSysteme(); }
  bool GetSansSupportTls1_3() override { return FConfig.SansSupportTls1_3(); }
  bool GetAnciennesVersionsTLS() override { return FConfig.AnciennesVersionsTLS(); }
  bool SetAnciennesVersionsTLS(bool valeur) override;
  TypeGenreConfigProxyClientsHttp GetGenreConfigProxy() override { return FConfig.GenreConfigProxy(); }
  bool SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp genre) override;
  QString GetProxyHttpSysteme() override { return FConfig.ProxyHttpSysteme(); }
  QString GetProxyHttpsSysteme() override { return FConfig.ProxyHttpsSysteme(); }
  QStringList GetTabExceptionsProxiesSysteme() override { return FConfig.TabExceptionsProxiesSysteme(); }
  QString GetProxyHttpTalmeo() override { return FConfig.ProxyHttpTalmeo(); }
  bool SetProxyHttpTalmeo(const QString& proxy) override;
  QString GetProxyHttpsTalmeo() override { return FConfig.ProxyHttpsTalmeo(); }
  bool SetProxyHttpsTalmeo(const QString& proxy) override;
  QStringList GetTabExceptionsProxiesTalmeo() override { return FConfig.TabExceptionsProxiesTalmeo(); }
  bool SetTabExceptionsProxiesTalmeo(const QStringList& exceptions) override;
  QString GetUrlConfigProxies() override { return FConfig.UrlConfigProxies(); }
  bool SetUrlConfigProxies(const QString& url) override;
  QStringList GetTabProxiesConnus() override { return FConfig.TabProxiesConnus(); }
  QStringList GetTabExceptionsProxiesConnues() override { return FConfig.TabExceptionsProxiesConnues(); }
  QStringList GetTabUrlConfigProxiesConnues() override { return FConfig.TabUrlConfigProxiesConnues(); }
  QStringList GetTabUrlTest() override { return FConfig.GetTabUrlTestPlusBuiltIn(); }
  bool AjouterProxyConnu(const QString& proxy) override;
  bool RenommerProxyConnu(const QString& avant, const QString& apres) override;
  bool PeutSupprimerProxyConnu(const QString& proxy) override { return FConfig.ProxyConnuModifiable(proxy); }
  void SupprimerTabProxiesConnus(const QStringList& proxies) override;
  bool AjouterExceptionProxiesConnue(const QString& exception) override;
  bool RenommerExceptionProxiesConnue(const QString& avant, const QString& apres) override;
  bool PeutSupprimerExceptionProxiesConnue(const QString& exception) override {
    return FConfig.ExceptionProxiesConnueModifiable(exception);
  }
  void SupprimerTabExceptionsProxiesConnues(const QStringList& exceptions) override;
  bool AjouterUrlConfigProxiesConnue(const QString& url) override;
  bool RenommerUrlConfigProxiesConnue(const QString& avant, const QString& apres) override;
  void SupprimerTabUrlConfigProxiesConnues(const QStringList& urls) override;
  bool AjouterUrlTest(const QString& url) override;
  bool RenommerUrlTest(const QString& avant, const QString& apres) override;
  bool PeutSupprimerUrlTest(const QString& url) override { return FConfig.UrlTestModifiable(url); }
  void SupprimerTabUrlTest(const QStringList& urls) override;
  QStringList GetTabProxiesAvecInfoAuth() override;
  void SupprimerInfoAuthDeProxies(const QStringList& proxies) override;
  bool CopierConfigTalmeoVersConfigSysteme() override;
  TypeTabResultatsTestsConfigClientsHttp TesterProxy(const QString& proxy, const IPtr<IAttente>& attente) override;
  TypeTabResultatsTestsConfigClientsHttp TesterUrlConfigProxies(const QString& url,
                                                                const IPtr<IAttente>& attente) override;
  TypeTabResultatsTestsConfigClientsHttp TesterConfig(const IPtr<IAttente>& attente) override;
  TypeTabPropositionsModifConfigClientsHttp RechercherAutresConfigs(const IPtr<IAttente>& attente) override;
  bool AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp& proposition) override;
  void VerifierChangementConfig(bool verifierConfigSysteme) override;
  void Abonner(const IPtr<IAbonneChangementConfigClientsHttp>& abonne) override;
  void Desabonner(const IPtr<IAbonneChangementConfigClientsHttp>& abonne) override;

 protected:
  // An instance of the same class for another thread (the graphic service gives one of its own).
  virtual IPtr<TSessionsClientsHttp> CreerPourThread(TThreadConfigClientsHttp* threadConfig);

 private:
  // A change through the thread; the sessions follow when the copy changed.
  template <class F>
  bool Changer(F&& changement);
  void ReconfigurerSessions();
  TSessionClientsHttp& Session(std::unique_ptr<TSessionClientsHttpAvecGestionProxy>& session, int choixTLS);
  TypeConfigClientsHttp ConfigDeTest() const;
  TypeTabResultatsTestsConfigClientsHttp ExecuterTestConfig(const TypeConfigClientsHttp& config,
                                                            const IPtr<IAttente>& attente);
  bool TraiterDemandesAuthProxy(const TypeTabDemandesAuthProxy& demandes);
  // Queues the treatment on the thread and waits for its end.
  void Attendre(const IPtr<ITraitementConfigClientsHttp>& traitement, const IPtr<IAttente>& attente);

  TThreadConfigClientsHttp* FThreadConfig;
  bool FThreadConfigPossede;
  TypeConfigClientsHttp FConfig;
  std::atomic<int32_t> FNbRequetesEnCours{0};
  int FNbAppelsThread = 0;
  QList<IPtr<IAbonneChangementConfigClientsHttp>> FAbonnes;
  std::unique_ptr<TSessionClientsHttpAvecGestionProxy> FSessionSansAnciennesVersionsTLS;
  std::unique_ptr<TSessionClientsHttpAvecGestionProxy> FSessionAvecAnciennesVersionsTLS;
  std::unique_ptr<TSessionClientsHttpAvecGestionProxy> FSessionConfig;
};
