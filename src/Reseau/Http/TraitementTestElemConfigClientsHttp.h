#pragma once
// The elementary configuration test: one real GET of one test address through one HTTP client configuration,
// on a worker of its own with a session of its own, so that many run at once. Its outcome is a result, never an
// exception:
// - "200": etcSucces; another status: etcErreurServeur (the server was reached), or etcErreurComm for a 407;
// - a 407 from a proxy whose credentials are not stored: etcAuthProxyNecessaire and one request for them (a test
//   never asks the user);
// - any failure on the way (address, name, connection, TLS, time-out): etcErreurComm with the error's message.
// The detail is "Code HTTP <status> (<text>)" once an answer came.

#include "Reseau/Http/ClientHttp.h"
#include "Reseau/Http/ConfigClientsHttp.h"
#include "Reseau/Http/ResultatsConfigClientsHttp.h"
#include "Reseau/Http/TraitementConfigClientsHttp.h"

#include <QString>
#include <atomic>
#include <memory>

class TPoolTravauxConfigClientsHttp;

// The body of one elementary test. What it needs of the configuration thread (the stored credentials, the
// evaluation of an automatic configuration) comes through the two abstract operations.
class TTestElemConfigClientsHttp {
 public:
  // config: a Dupliquer of the configuration to test (no credentials).
  TTestElemConfigClientsHttp(const TypeConfigClientsHttp& config, const QString& urlTest);
  virtual ~TTestElemConfigClientsHttp() = default;

  // Runs the test on the calling thread, with a blocking wait.
  void Executer();

  const TypeResultatTestConfigClientsHttp& Resultat() const { return FResultat; }
  const TypeTabDemandesAuthProxy& TabDemandesAuthProxy() const { return FTabDemandesAuthProxy; }

  // The hooks of the test's session.
  bool TryGetProxy(void* handleSession, const QString& nomServeur, uint16_t portTcp, bool https,
                   const IPtr<IAttente>& reveil, QString& proxy);
  bool TryGetInfoAuthProxy(const QString& proxy, uint32_t schemas, uint32_t premierSchema,
                           TypeInfoAuthHttp& infoAuth);

 protected:
  // The master copy's stored credentials for that proxy (see TypeConfigClientsHttp::TryGetInfoAuthProxy).
  virtual bool TryGetInfoAuthProxyStocke(const QString& proxy, uint32_t schemas, uint32_t premierSchema,
                                         uint32_t& schemaRetenu, TypeInfoAuthHttp& infoAuth) = 0;
  // Evaluates the automatic configuration at urlAutoProxy (empty: WPAD discovery) for that server: the first
  // proxy found (empty: direct access) and the evaluation's traces.
  virtual void EvaluerAutoProxy(void* handleSession, const QString& urlAutoProxy, const QString& nomServeur,
                                uint16_t portTcp, bool https, const IPtr<IAttente>& reveil, QString& proxy,
                                QString& traces) = 0;

  TypeConfigClientsHttp FConfig;
  QString FUrlTest;
  TypeResultatTestConfigClientsHttp FResultat;
  TypeTabDemandesAuthProxy FTabDemandesAuthProxy;
};

// The session of an elementary test: its proxy and credential hooks go to the test.
class TSessionClientsHttpTest : public TSessionClientsHttp {
 public:
  TSessionClientsHttpTest(const TypeInfoCreationSessionClientsHttp& infoCreation, TTestElemConfigClientsHttp& test)
      : TSessionClientsHttp(infoCreation), FTest(test) {}
  bool TryGetProxy(const QString& nomServeur, uint16_t portTcp, bool https, const IPtr<IAttente>& reveil,
                   QString& proxy) override {
    return FTest.TryGetProxy(Handle(), nomServeur, portTcp, https, reveil, proxy);
  }
  bool TryGetInfoAuthProxy(const QString& proxy, uint32_t schemas, uint32_t premierSchema,
                           TypeInfoAuthHttp& infoAuth) override {
    return FTest.TryGetInfoAuthProxy(proxy, schemas, premierSchema, infoAuth);
  }

 private:
  TTestElemConfigClientsHttp& FTest;
};

// The elementary test as a treatment of the configuration thread: the test runs as a job of the pool, its hooks
// going to the configuration thread (the master copy's credentials, the auto-proxy treatments).
struct ITraitementTestElemConfigClientsHttp : ITraitementConfigClientsHttp {
  ORQ_INTERFACE(ITraitementTestElemConfigClientsHttp, ITraitementConfigClientsHttp,
                "{1458CBCE-F65D-49B6-9606-67FCF6EA3CA2}")
  virtual QString GetUrlTest() = 0;
  virtual TypeResultatTestConfigClientsHttp GetResultat() = 0;
  virtual TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() = 0;
};

ORQ_TEXTE(TraitementTestElemConfigClientsHttp_RS_TestAnnule, "Test annulé")

class TTraitementTestElemConfigClientsHttp : public TTraitementConfigClientsHttp,
                                             public ITraitementTestElemConfigClientsHttp {
  ORQ_INTERFACES(TTraitementTestElemConfigClientsHttp, TTraitementConfigClientsHttp,
                 ITraitementTestElemConfigClientsHttp)

 public:
  TTraitementTestElemConfigClientsHttp(const IPtr<IReveilThread>& reveil, TThreadConfigClientsHttp* threadConfig,
                                       const TypeConfigClientsHttp& config, const QString& urlTest);
  // The test queued at once on the pool. A test cancelled before it ran completes with etcErreurComm and
  // "Test annulé".
  static IPtr<TTraitementTestElemConfigClientsHttp> CreerDansPool(TThreadConfigClientsHttp* threadConfig,
                                                                  const TypeConfigClientsHttp& config,
                                                                  const QString& urlTest,
                                                                  TPoolTravauxConfigClientsHttp& pool);
  ~TTraitementTestElemConfigClientsHttp() override;

  void Traiter(TypeConfigClientsHttp& config) override;
  bool EstAcheve() override { return TTraitementConfigClientsHttp::EstAcheve(); }
  void Annuler() override {}
  QString GetUrlTest() override { return FUrlTest; }
  TypeResultatTestConfigClientsHttp GetResultat() override { return FResultat.Dupliquer(); }
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() override { return CopierTabDemandesAuthProxy(FTabDemandesAuthProxy); }

 private:
  std::unique_ptr<TTestElemConfigClientsHttp> FTest;
  std::atomic<bool> FFini{false};
  QString FUrlTest;
  TypeResultatTestConfigClientsHttp FResultat;
  TypeTabDemandesAuthProxy FTabDemandesAuthProxy;
};
