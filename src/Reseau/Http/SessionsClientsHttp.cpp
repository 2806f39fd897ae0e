/*
 * Gives one thread its HTTP sessions and keeps them in line with a configuration held by a
 * separate configuration thread. FConfig is the local copy: it is refreshed when no request is
 * running, or rewritten by a setter, and either path ends in ReconfigurerSessions when something
 * changed. Sessions are created on first use and call back into the service at the start and end
 * of a request, for an automatic proxy and for proxy credentials. Longer work, such as proxy
 * scripts, tests and searches, is queued on the configuration thread while the caller waits in
 * Attendre.
 */
#include "Reseau/Http/SessionsClientsHttp.h"

#include "Application/Systeme/InfosSysteme.h"
#include "Reseau/Proxy/TraitementAutoProxy.h"
#include "Reseau/Http/TraitementRechercheAutresConfigClientsHttp.h"
#include "Reseau/Http/TraitementTestConfigClientsHttp.h"
#include "Reseau/Http/UserAgentClientsHttp.h"
#include "Reseau/Sockets/UtilitairesReseau.h"

// --- Sessions -----------------------------------------------------------------------------------------------------

void TSessionClientsHttpAvecGestionProxy::DebutRequete() { FSessions.DebutRequete(); }

void TSessionClientsHttpAvecGestionProxy::FinRequete() { FSessions.FinRequete(); }

bool TSessionClientsHttpAvecGestionProxy::TryGetProxy(const QString& nomServeur, uint16_t portTcp, bool https,
                                                      const IPtr<IAttente>& reveil, QString& proxy) {
  return FSessions.TryGetProxy(Handle(), nomServeur, portTcp, https, reveil, proxy);
}

bool TSessionClientsHttpAvecGestionProxy::TryGetInfoAuthProxy(const QString& proxy, uint32_t schemas,
                                                              uint32_t premierSchema, TypeInfoAuthHttp& infoAuth) {
  return FSessions.TryGetInfoAuthProxy(proxy, schemas, premierSchema, infoAuth);
}

// --- Service ------------------------------------------------------------------------------------------------------

namespace {

// The TLS choice of each session: never, always, or the configuration's.
constexpr int TLSJamais = 0;
constexpr int TLSToujours = 1;
constexpr int TLSSelonConfig = 2;

}  // namespace

QString TSessionsClientsHttp::DossierConfig(IDossierSpecial& dossierSpecial) {
  return dossierSpecial.GetDossier(rdsDonneesCommunes, NDS_Societe, TypeOptionsDossierSpecial{odsCreer},
                                   QStringLiteral("Commun"));
}

QString TSessionsClientsHttp::ConstruireUserAgent(IInformationApplication& informationApplication,
                                                  bool avecNomMachine) {
  return UserAgentClientsHttp(informationApplication, InfosOS(), avecNomMachine ? NomCompletMachine() : QString());
}

TSessionsClientsHttp::TSessionsClientsHttp(const QString& dossierFichierConfig, const QString& userAgent)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FThreadConfigPossede(true) {
  // The smart pointer keeps ownership until start-up has succeeded. If AttendreFinInitialisation
  // throws, the destructor of this half-built service does not run, so the pointer is what
  // destroys the thread.
  auto thread = CreerUnique<TThreadConfigClientsHttp>(dossierFichierConfig, userAgent);
  thread->Start();
  thread->AttendreFinInitialisation();
  FThreadConfig = thread.release();
  // First filling of FConfig. No session or subscriber exists yet, so a reported change has no one
  // to reach.
  VerifierChangementConfig(false);
}

TSessionsClientsHttp::TSessionsClientsHttp(TThreadConfigClientsHttp* threadConfig)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FThreadConfig(threadConfig), FThreadConfigPossede(false) {
  VerifierChangementConfig(false);
}

TSessionsClientsHttp::~TSessionsClientsHttp() {
  // Sessions go first because they hold a reference to this service, and through it use the
  // configuration thread.
  FSessionConfig.reset();
  FSessionAvecAnciennesVersionsTLS.reset();
  FSessionSansAnciennesVersionsTLS.reset();
  // Only the instance that created the thread stops it. The wait must come before the delete,
  // since the thread's code is still using the object until it ends.
  if (FThreadConfigPossede) {
    FThreadConfig->DemanderArret();
    FThreadConfig->WaitFor();
    delete FThreadConfig;
  }
}

bool TSessionsClientsHttp::DemanderInfoAuthProxy(const QString&, TypeInfoAuthHttp&) { return false; }

void TSessionsClientsHttp::LancerRecherchesParamProxy() {
  ++FNbAppelsThread;
  FThreadConfig->AjouterTraitement(CreerInterface<TTraitementRechercheParamProxyNavigateurs>());
  if (FConfig.GenreConfigProxy() != gcpWpad) return;
  // No wake-up object is given, because nobody waits for these treatments; those passed to
  // Attendre get the caller's.
  FThreadConfig->AjouterTraitement(CreerInterface<TTraitementWpad>(IPtr<IReveilThread>(), FThreadConfig, 1));
  FThreadConfig->AjouterTraitement(CreerInterface<TTraitementWpad>(IPtr<IReveilThread>(), FThreadConfig, 2));
}

void TSessionsClientsHttp::DebutRequete() {
  // The check must come before the increment, as VerifierChangementConfig does nothing while the
  // count is above zero. With two overlapping requests the count goes 0, 1, 2 and only the first
  // one checks; the next check comes once both have ended.
  if (FNbRequetesEnCours == 0) VerifierChangementConfig(false);
  ++FNbRequetesEnCours;
}

// Each call must match one DebutRequete. A missing one would leave the count above zero, and
// changes made elsewhere would no longer be picked up.
void TSessionsClientsHttp::FinRequete() { --FNbRequetesEnCours; }

void TSessionsClientsHttp::Attendre(const IPtr<ITraitementConfigClientsHttp>& traitement,
                                    const IPtr<IAttente>& attente) {
  // Results of the treatment may be read once this method returns. The same attente serves as the
  // treatment's wake-up object in the callers here, so they must build the treatment with it.
  ++FNbAppelsThread;
  FThreadConfig->AjouterTraitement(traitement);
  attente->Attendre(CreerInterface<TConditionFinDAttenteTraitementConfigClientsHttp>(FThreadConfig, traitement), 0);
}

// True only when an automatic configuration produced a proxy for this server; in the other cases
// proxy comes back empty. The session handle is not used.
bool TSessionsClientsHttp::TryGetProxy(void*, const QString& nomServeur, uint16_t portTcp, bool https,
                                       const IPtr<IAttente>& attente, QString& proxy) {
  proxy.clear();
  QString urlAutoProxy;
  // The configuration settles the matter without a script, so the proxy it wrote is wiped and
  // nothing is reported. Otherwise urlAutoProxy is what the treatment below works from.
  if (FConfig.TryGetProxyEffectif(nomServeur, https, proxy, urlAutoProxy)) {
    proxy.clear();
    return false;
  }
  const IPtr<TTraitementAutoProxy> traitement = TTraitementAutoProxy::CreateCompUrl(
      IPtr<IReveilThread>(attente), FThreadConfig, FConfig.UserAgent(), urlAutoProxy, nomServeur, portTcp, https);
  Attendre(IPtr<ITraitementConfigClientsHttp>(static_cast<ITraitementAutoProxy*>(traitement.get())), attente);
  proxy = traitement->GetProxy();
  return !proxy.isEmpty();
}

bool TSessionsClientsHttp::TryGetInfoAuthProxy(const QString& proxy, uint32_t schemas, uint32_t premierSchema,
                                               TypeInfoAuthHttp& infoAuth) {
  uint32_t schema = 0;
  ++FNbAppelsThread;
  // Three cases. Credentials found with a non-zero schema give true. A zero schema gives false
  // without asking anyone. A non-zero schema without credentials, for example schema 1 and a
  // result of false, goes on to DemanderInfoAuthProxy.
  if (FThreadConfig->TryGetInfoAuthProxy(proxy, schemas, premierSchema, schema, infoAuth) || schema == 0)
    return schema != 0;
  if (!DemanderInfoAuthProxy(proxy, infoAuth)) return false;
  // The schema retained by the configuration thread replaces whatever the prompt left there, and
  // must be set before the credentials are stored.
  infoAuth.Schema = schema;
  FThreadConfig->SetInfoAuthProxy(proxy, infoAuth);
  return true;
}

TSessionClientsHttp& TSessionsClientsHttp::Session(std::unique_ptr<TSessionClientsHttpAvecGestionProxy>& session,
                                                   int choixTLS) {
  // A session is built once and then changed in place by ReconfigurerSessions, so the returned
  // reference stays valid as long as this service lives.
  if (!session) {
    // Brings FConfig up to date before the session is built from it, unless a request is running.
    // The session being created is still null here, so a reconfiguration skips it.
    VerifierChangementConfig(false);
    const bool anciennes = choixTLS == TLSSelonConfig ? FConfig.AnciennesVersionsTLS() : choixTLS == TLSToujours;
    session = std::make_unique<TSessionClientsHttpAvecGestionProxy>(FConfig.ConstruireInfoCreation(anciennes), *this);
  }
  return *session;
}

TSessionClientsHttp& TSessionsClientsHttp::GetSessionSansAnciennesVersionsTLS() {
  return Session(FSessionSansAnciennesVersionsTLS, TLSJamais);
}

TSessionClientsHttp& TSessionsClientsHttp::GetSessionAvecAnciennesVersionsTLS() {
  return Session(FSessionAvecAnciennesVersionsTLS, TLSToujours);
}

TSessionClientsHttp& TSessionsClientsHttp::GetSession() { return Session(FSessionConfig, TLSSelonConfig); }

IPtr<TSessionsClientsHttp> TSessionsClientsHttp::CreerPourThread(TThreadConfigClientsHttp* threadConfig) {
  // Picks the constructor that does not own the thread. The new instance has its own FConfig,
  // sessions, request count and subscriber list; subscribers of this one are not carried over.
  return CreerInterface<TSessionsClientsHttp>(threadConfig);
}

IPtr<ISessionsClientsHttp> TSessionsClientsHttp::CreerSessionsPourThread() {
  return IPtr<ISessionsClientsHttp>(CreerPourThread(FThreadConfig));
}

void TSessionsClientsHttp::ReconfigurerSessions() {
  const TypeInfoProxyHttp infoProxy = FConfig.ConstruireInfoProxy();
  // A session not yet created needs nothing: Session will build it from the current FConfig. The
  // two fixed sessions keep their TLS choice, and only the third follows the configuration.
  if (FSessionSansAnciennesVersionsTLS) FSessionSansAnciennesVersionsTLS->Reconfigurer(infoProxy, false);
  if (FSessionAvecAnciennesVersionsTLS) FSessionAvecAnciennesVersionsTLS->Reconfigurer(infoProxy, true);
  if (FSessionConfig) FSessionConfig->Reconfigurer(infoProxy, FConfig.AnciennesVersionsTLS());
  // Iterating over a copy lets a subscriber call Abonner or Desabonner from SurChangementConfig
  // without disturbing the loop. One removed during the loop is still called this time.
  // Subscribers come after the sessions, so they find these already reconfigured.
  const QList<IPtr<IAbonneChangementConfigClientsHttp>> abonnes = FAbonnes;
  for (const IPtr<IAbonneChangementConfigClientsHttp>& abonne : abonnes) abonne->SurChangementConfig();
}

void TSessionsClientsHttp::VerifierChangementConfig(bool verifierConfigSysteme) {
  // Sessions are not reconfigured from here under a running request. The change is not lost, as
  // the next DebutRequete that finds a zero count checks again.
  if (FNbRequetesEnCours != 0) return;
  ++FNbAppelsThread;
  if (FThreadConfig->VerifierChangementConfig(FConfig, verifierConfigSysteme)) ReconfigurerSessions();
}

template <class F>
bool TSessionsClientsHttp::Changer(F&& changement) {
  ++FNbAppelsThread;
  // The callable writes the new state into FConfig and returns whether it changed, which is also
  // the result of the public setters. Unlike VerifierChangementConfig, this path does not look at
  // the request count, so a setter takes effect at once.
  const bool change = changement();
  if (change) ReconfigurerSessions();
  return change;
}

bool TSessionsClientsHttp::SetAnciennesVersionsTLS(bool valeur) {
  return Changer([&] { return FThreadConfig->SetAnciennesVersionsTLS(valeur, FConfig); });
}

bool TSessionsClientsHttp::SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp genre) {
  return Changer([&] { return FThreadConfig->SetGenreConfigProxy(genre, FConfig); });
}

bool TSessionsClientsHttp::SetProxyHttpTalmeo(const QString& proxy) {
  return Changer([&] { return FThreadConfig->SetProxyHttpTalmeo(proxy, FConfig); });
}

bool TSessionsClientsHttp::SetProxyHttpsTalmeo(const QString& proxy) {
  return Changer([&] { return FThreadConfig->SetProxyHttpsTalmeo(proxy, FConfig); });
}

bool TSessionsClientsHttp::SetTabExceptionsProxiesTalmeo(const QStringList& exceptions) {
  return Changer([&] { return FThreadConfig->SetTabExceptionsProxiesTalmeo(exceptions, FConfig); });
}

bool TSessionsClientsHttp::SetUrlConfigProxies(const QString& url) {
  return Changer([&] { return FThreadConfig->SetUrlConfigProxies(url, FConfig); });
}

bool TSessionsClientsHttp::AjouterProxyConnu(const QString& proxy) {
  return Changer([&] { return FThreadConfig->AjouterProxyConnu(proxy, FConfig); });
}

bool TSessionsClientsHttp::RenommerProxyConnu(const QString& avant, const QString& apres) {
  // Renaming to the same text costs no call and notifies nobody. The comparison is case-sensitive,
  // so "Proxy" to "proxy" is still passed on.
  if (avant == apres) return false;
  return Changer([&] { return FThreadConfig->RenommerProxyConnu(avant, apres, FConfig); });
}

void TSessionsClientsHttp::SupprimerTabProxiesConnus(const QStringList& proxies) {
  // An empty list is dropped before it reaches the thread. Whether anything was really removed is
  // not reported to the caller.
  if (!proxies.isEmpty()) Changer([&] { return FThreadConfig->SupprimerTabProxiesConnus(proxies, FConfig); });
}

bool TSessionsClientsHttp::AjouterExceptionProxiesConnue(const QString& exception) {
  return Changer([&] { return FThreadConfig->AjouterExceptionProxiesConnue(exception, FConfig); });
}

bool TSessionsClientsHttp::RenommerExceptionProxiesConnue(const QString& avant, const QString& apres) {
  if (avant == apres) return false;
  return Changer([&] { return FThreadConfig->RenommerExceptionProxiesConnue(avant, apres, FConfig); });
}

void TSessionsClientsHttp::SupprimerTabExceptionsProxiesConnues(const QStringList& exceptions) {
  if (!exceptions.isEmpty())
    Changer([&] { return FThreadConfig->SupprimerTabExceptionsProxiesConnues(exceptions, FConfig); });
}

bool TSessionsClientsHttp::AjouterUrlConfigProxiesConnue(const QString& url) {
  return Changer([&] { return FThreadConfig->AjouterUrlConfigProxiesConnue(url, FConfig); });
}

bool TSessionsClientsHttp::RenommerUrlConfigProxiesConnue(const QString& avant, const QString& apres) {
  if (avant == apres) return false;
  return Changer([&] { return FThreadConfig->RenommerUrlConfigProxiesConnue(avant, apres, FConfig); });
}

void TSessionsClientsHttp::SupprimerTabUrlConfigProxiesConnues(const QStringList& urls) {
  if (!urls.isEmpty()) Changer([&] { return FThreadConfig->SupprimerTabUrlConfigProxiesConnues(urls, FConfig); });
}

bool TSessionsClientsHttp::AjouterUrlTest(const QString& url) {
  return Changer([&] { return FThreadConfig->AjouterUrlTest(url, FConfig); });
}

bool TSessionsClientsHttp::RenommerUrlTest(const QString& avant, const QString& apres) {
  if (avant == apres) return false;
  return Changer([&] { return FThreadConfig->RenommerUrlTest(avant, apres, FConfig); });
}

void TSessionsClientsHttp::SupprimerTabUrlTest(const QStringList& urls) {
  if (!urls.isEmpty()) Changer([&] { return FThreadConfig->SupprimerTabUrlTest(urls, FConfig); });
}

QStringList TSessionsClientsHttp::GetTabProxiesAvecInfoAuth() {
  ++FNbAppelsThread;
  return FThreadConfig->GetTabProxiesAvecInfoAuth();
}

void TSessionsClientsHttp::SupprimerInfoAuthDeProxies(const QStringList& proxies) {
  ++FNbAppelsThread;
  // Credentials are held by the configuration thread and not in FConfig, so this bypasses Changer:
  // sessions are not reconfigured and subscribers are not told.
  FThreadConfig->SupprimerInfoAuthDeProxies(proxies);
}

bool TSessionsClientsHttp::CopierConfigTalmeoVersConfigSysteme() {
  return Changer([&] { return FThreadConfig->CopierConfigTalmeoVersConfigSysteme(FConfig); });
}

bool TSessionsClientsHttp::AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp& proposition) {
  return Changer([&] { return FThreadConfig->AppliquerPropositionModifConfig(proposition, FConfig); });
}

// Duplicates are not filtered. A subscriber added twice is called twice per change, and needs two
// calls to Desabonner, which removes one entry at a time and ignores an unknown one.
void TSessionsClientsHttp::Abonner(const IPtr<IAbonneChangementConfigClientsHttp>& abonne) { FAbonnes.append(abonne); }

void TSessionsClientsHttp::Desabonner(const IPtr<IAbonneChangementConfigClientsHttp>& abonne) {
  FAbonnes.removeOne(abonne);
}

// --- Tests and search ------------------------------------------------------------------------------------------------

bool TSessionsClientsHttp::TraiterDemandesAuthProxy(const TypeTabDemandesAuthProxy& demandes) {
  // Tells the caller whether a new run is worthwhile, that is, whether at least one set of
  // credentials was stored. With three demands and a refusal on the second, the first is stored,
  // the third is not asked, and the result is true. An empty list gives false.
  bool traitees = false;
  for (const TypeDemandeAuthProxy& demande : demandes) {
    TypeInfoAuthHttp infoAuth;
    if (!DemanderInfoAuthProxy(demande.Proxy, infoAuth)) break;
    infoAuth.Schema = demande.SchemaRetenu;
    ++FNbAppelsThread;
    FThreadConfig->SetInfoAuthProxy(demande.Proxy, infoAuth);
    traitees = true;
  }
  return traitees;
}

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::ExecuterTestConfig(const TypeConfigClientsHttp& config,
                                                                                const IPtr<IAttente>& attente) {
  // Each pass runs a new treatment, since credentials entered after one pass can change the
  // outcome of the next. The loop ends when a pass demands none or when the first demand is
  // refused; with the DemanderInfoAuthProxy of this class, that means a single pass.
  for (;;) {
    const IPtr<TTraitementTestConfigClientsHttp> traitement =
        CreerInterface<TTraitementTestConfigClientsHttp>(IPtr<IReveilThread>(attente), FThreadConfig, config);
    Attendre(IPtr<ITraitementConfigClientsHttp>(static_cast<ITraitementTestConfigClientsHttp*>(traitement.get())),
             attente);
    if (!TraiterDemandesAuthProxy(traitement->GetTabDemandesAuthProxy())) return traitement->GetTabResultats();
  }
}

TypeConfigClientsHttp TSessionsClientsHttp::ConfigDeTest() const {
  // Only the user agent and TLS settings are carried over. Proxies, exceptions and script address
  // keep their default values, so a test does not depend on the proxy settings in force.
  TypeConfigClientsHttp config;
  config.SetUserAgent(FConfig.UserAgent());
  config.SetUtiliserVersionsTLSDuSysteme(FConfig.UtiliserVersionsTLSDuSysteme());
  config.SetSansSupportTls1_3(FConfig.SansSupportTls1_3());
  config.SetAnciennesVersionsTLS(FConfig.AnciennesVersionsTLS());
  return config;
}

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::TesterProxy(const QString& proxy,
                                                                         const IPtr<IAttente>& attente) {
  TypeConfigClientsHttp config = ConfigDeTest();
  config.SetGenreConfigProxy(gcpConfigTalmeo);
  // The same proxy is set for both protocols, so HTTP and HTTPS test addresses both go through the
  // candidate.
  config.SetProxyHttpTalmeo(proxy);
  config.SetProxyHttpsTalmeo(proxy);
  return ExecuterTestConfig(config, attente);
}

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::TesterUrlConfigProxies(const QString& url,
                                                                                    const IPtr<IAttente>& attente) {
  TypeConfigClientsHttp config = ConfigDeTest();
  config.SetGenreConfigProxy(gcpUrlConfig);
  config.SetUrlConfigProxies(url);
  return ExecuterTestConfig(config, attente);
}

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::TesterConfig(const IPtr<IAttente>& attente) {
  // Tests the local copy as it stands, proxy settings included, without first checking for a newer
  // configuration.
  return ExecuterTestConfig(FConfig, attente);
}

TypeTabPropositionsModifConfigClientsHttp TSessionsClientsHttp::RechercherAutresConfigs(const IPtr<IAttente>& attente) {
  // Called for its effect, the returned session being ignored: on first use it creates the
  // configured session and refreshes FConfig, which the search starts from.
  GetSession();
  for (;;) {
    // As in ExecuterTestConfig, the search starts over with a new treatment after credentials were
    // supplied. Propositions of the earlier pass are discarded, and only those of the last one are
    // returned.
    const IPtr<TTraitementRechercheAutresConfigClientsHttp> traitement =
        CreerInterface<TTraitementRechercheAutresConfigClientsHttp>(IPtr<IReveilThread>(attente), FThreadConfig,
                                                                    FConfig.Dupliquer());
    Attendre(IPtr<ITraitementConfigClientsHttp>(
                 static_cast<ITraitementRechercheAutresConfigClientsHttp*>(traitement.get())),
             attente);
    if (!TraiterDemandesAuthProxy(traitement->GetTabDemandesAuthProxy())) return traitement->GetTabPropositions();
  }
}
