/*
 * Performs one GET through a session of its own and turns its outcome, a status or an exception,
 * into a result. Executer runs on a pool worker, and the session's hooks come back to the test
 * during the request, where they record the proxy, the traces and a missing credential in the same
 * result. The job sets FFini last and Traiter reads the test only after seeing it: this order
 * hands the data from the worker to the configuration thread.
 */
#include "Reseau/Http/TraitementTestElemConfigClientsHttp.h"

#include "Application/Attente.h"
#include "Plateforme/Format.h"
#include "Reseau/Http/PoolTravauxConfigClientsHttp.h"
#include "Reseau/Proxy/TraitementAutoProxy.h"
#include "Reseau/Http/UrlDecomposee.h"

#include <memory>

TTestElemConfigClientsHttp::TTestElemConfigClientsHttp(const TypeConfigClientsHttp& config, const QString& urlTest)
    : FConfig(config.Dupliquer()), FUrlTest(urlTest) {
  // Gives the test its own characters instead of a buffer shared with the caller's string.
  FUrlTest.detach();
}

void TTestElemConfigClientsHttp::Executer() {
  // Set before anything can fail: Traiter takes an empty UrlTest as the sign that the test never
  // ran.
  FResultat.UrlTest = FUrlTest;
  // The address is cracked inside the try as well, so a malformed one becomes a result. An
  // exception leaving this method would keep the pool job from setting FFini, and the treatment
  // would never complete.
  try {
    TypeUrlDecomposee url;
    url.Decomposer(FUrlTest);
    const IPtr<IAttente> attente(CreerInterface<TAttenteBloquante>());
    TSessionClientsHttpTest session(FConfig.ConstruireInfoCreation(FConfig.AnciennesVersionsTLS()), *this);
    TClientHttp client(session, url.NomServeur, url.PortTcp);
    TRequeteHttp requete(client, attente, QStringLiteral("GET"), url.ParamUrl + url.ExtraInfo, url.Https, false,
                         QStringLiteral("HTTP/1.1"));
    requete.Executer({}, QStringLiteral("Accept: text/html\r\nAccept-Language: fr-FR"), true);
    const QString statut = requete.StatutReponse();
    // A 200 wins over whatever the hooks recorded; for another status, etcAuthProxyNecessaire set
    // by TryGetInfoAuthProxy is kept. Otherwise a 404 gives etcErreurServeur, and a 407 gives
    // etcErreurComm because it comes from the proxy, not from the server.
    if (statut == u"200")
      FResultat.Etat = etcSucces;
    else if (FResultat.Etat != etcAuthProxyNecessaire)
      FResultat.Etat = statut == u"407" ? etcErreurComm : etcErreurServeur;
    FResultat.InfoCompl =
        Format(Type_ResultatTestConfigClientsHttp_RS_CodeHttp_SS, {statut, requete.StrStatutReponse()});
  } catch (const Exception& e) {
    FResultat.Etat = etcErreurComm;
    FResultat.InfoCompl = e.Message();
  } catch (const std::exception& e) {
    FResultat.Etat = etcErreurComm;
    FResultat.InfoCompl = QString::fromUtf8(e.what());
  }
}

bool TTestElemConfigClientsHttp::TryGetProxy(void* handleSession, const QString& nomServeur, uint16_t portTcp,
                                             bool https, const IPtr<IAttente>& reveil, QString& proxy) {
  QString urlAutoProxy;
  // False when the configuration alone cannot settle the proxy; urlAutoProxy then tells what to
  // evaluate.
  bool decide = FConfig.TryGetProxyEffectif(nomServeur, https, proxy, urlAutoProxy);
  if (!decide) {
    QString traces;
    EvaluerAutoProxy(handleSession, urlAutoProxy, nomServeur, portTcp, https, reveil, proxy, traces);
    FResultat.TracesAutoProxy = traces;
  }
  FResultat.Proxy = proxy;
  // True only for a proxy found by an evaluation. One that the configuration settles itself is
  // noted in the result, yet answered with false.
  return !decide && !proxy.isEmpty();
}

bool TTestElemConfigClientsHttp::TryGetInfoAuthProxy(const QString& proxy, uint32_t schemas, uint32_t premierSchema,
                                                     TypeInfoAuthHttp& infoAuth) {
  uint32_t schemaRetenu = 0;
  if (TryGetInfoAuthProxyStocke(proxy, schemas, premierSchema, schemaRetenu, infoAuth)) return true;
  // A retained scheme without stored credentials is what the user would have to supply. The list
  // is replaced, not extended, so a repeated challenge still leaves a single request.
  if (schemaRetenu != 0) {
    FResultat.Etat = etcAuthProxyNecessaire;
    FTabDemandesAuthProxy = {TypeDemandeAuthProxy::Create(proxy, schemaRetenu)};
  }
  return false;
}

namespace {

// The test of a treatment: the credentials are the master copy's, an automatic configuration is evaluated by an
// auto-proxy treatment of the configuration thread.
class TTestElemThreadConfig : public TTestElemConfigClientsHttp {
 public:
  TTestElemThreadConfig(TThreadConfigClientsHttp* threadConfig, const TypeConfigClientsHttp& config,
                        const QString& urlTest)
      : TTestElemConfigClientsHttp(config, urlTest), FThreadConfig(threadConfig) {}

 protected:
  bool TryGetInfoAuthProxyStocke(const QString& proxy, uint32_t schemas, uint32_t premierSchema,
                                 uint32_t& schemaRetenu, TypeInfoAuthHttp& infoAuth) override {
    return FThreadConfig->TryGetInfoAuthProxy(proxy, schemas, premierSchema, schemaRetenu, infoAuth);
  }
  void EvaluerAutoProxy(void*, const QString& urlAutoProxy, const QString& nomServeur, uint16_t portTcp, bool https,
                        const IPtr<IAttente>& reveil, QString& proxy, QString& traces) override {
    // Runs on the test's worker: the evaluation is handed to the configuration thread, and reveil
    // serves both as the object this worker waits on and as the one the treatment wakes when done.
    const IPtr<TTraitementAutoProxy> traitement = TTraitementAutoProxy::CreateCompUrl(
        IPtr<IReveilThread>(reveil.get()), FThreadConfig, FConfig.UserAgent(), urlAutoProxy, nomServeur, portTcp,
        https);
    const IPtr<ITraitementConfigClientsHttp> t(static_cast<ITraitementAutoProxy*>(traitement.get()));
    FThreadConfig->AjouterTraitement(t);
    // The proxy and traces are read only after this wait. If the configuration thread has ended,
    // the condition raises instead of leaving the worker blocked.
    reveil->Attendre(CreerInterface<TConditionFinDAttenteTraitementConfigClientsHttp>(FThreadConfig, t), 0);
    proxy = traitement->GetProxy();
    traces = traitement->GetTraces();
  }

 private:
  TThreadConfigClientsHttp* FThreadConfig;
};

}  // namespace

TTraitementTestElemConfigClientsHttp::TTraitementTestElemConfigClientsHttp(const IPtr<IReveilThread>& reveil,
                                                                           TThreadConfigClientsHttp* threadConfig,
                                                                           const TypeConfigClientsHttp& config,
                                                                           const QString& urlTest)
    : TTraitementConfigClientsHttp(reveil),
      FTest(std::make_unique<TTestElemThreadConfig>(threadConfig, config, urlTest)),
      FUrlTest(urlTest) {
  // The treatment keeps its own copy of the address, so GetUrlTest does not touch the test while a
  // worker runs it.
  FUrlTest.detach();
}

IPtr<TTraitementTestElemConfigClientsHttp> TTraitementTestElemConfigClientsHttp::CreerDansPool(
    TThreadConfigClientsHttp* threadConfig, const TypeConfigClientsHttp& config, const QString& urlTest,
    TPoolTravauxConfigClientsHttp& pool) {
  // No one to wake: Achever then only sets the flag, and the owner finds the end by checking
  // EstAcheve.
  IPtr<TTraitementTestElemConfigClientsHttp> traitement =
      CreerInterface<TTraitementTestElemConfigClientsHttp>(IPtr<IReveilThread>(), threadConfig, config, urlTest);
  // The job holds a reference to the treatment, which therefore outlives its run even if the
  // caller lets go. A cancelled job sets FFini too, or Traiter would wait for it forever.
  pool.Ajouter([traitement](bool annule) {
    if (!annule) traitement->FTest->Executer();
    traitement->FFini = true;
  });
  return traitement;
}

TTraitementTestElemConfigClientsHttp::~TTraitementTestElemConfigClientsHttp() = default;

void TTraitementTestElemConfigClientsHttp::Traiter(TypeConfigClientsHttp&) {
  // Until FFini is set the worker may still be writing the result, so nothing of FTest is read
  // before.
  if (EstAcheve() || !FFini) return;
  FResultat = FTest->Resultat().Dupliquer();
  if (FResultat.UrlTest.isEmpty()) {  // cancelled before it ran
    FResultat.UrlTest = FUrlTest;
    FResultat.InfoCompl = TraitementTestElemConfigClientsHttp_RS_TestAnnule;
  }
  // Copied before Achever, after which the getters may be called.
  FTabDemandesAuthProxy = CopierTabDemandesAuthProxy(FTest->TabDemandesAuthProxy());
  Achever();
}
