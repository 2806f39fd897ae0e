#pragma once
// The OAuth2 refresh-token grant for the SMTP configuration: the request body, the reading of the token
// endpoint's answer, a synchronous refresh (the settings form's test) and the long-lived service the storage of
// the mail settings asks for the state of the tokens. The service answers at once; when a renewal is due it sends
// the request on a thread of its own and writes the new tokens back through the storage when the answer comes, on
// the main thread at idle time.
//
// A request is kept with its endpoint and the SHA-256 of its body: a refused or unreadable answer is not asked
// again until the configuration changes (new digest); a transport failure is retried 10 minutes later.
#include "Courrier/StockageParametresInternet.h"
#include "Reseau/Http/ServiceTalmeoRequeteHttpThreadSecondaire.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// Before the expiry, a token good for less than this is renewed.
inline constexpr int64_t MargeActualisationJetonsMs = 300000;
// A request that failed on the way is sent again no sooner than this.
inline constexpr int64_t DelaiNouvelEssaiActualisationMs = 600000;
// The longest access-token life an answer may give (ten years, in seconds).
inline constexpr int64_t DureeMaxJetonAccesS = 315360000;

// "grant_type=refresh_token&client_id=…&client_secret=…&refresh_token=…", form-encoded, in UTF-8.
QByteArray CorpsRequeteActualisationJetons(const TypeConfigOAuthSmtp& AConfigOAuth);
// Takes the new tokens from a "200" answer of type "application/json…": true, the record updated, when the answer
// carries an access token and a life of 1 s to 10 years; otherwise false and the record unchanged.
bool InterpreterReponseJetons(const QByteArray& AReponse, const QString& AStatut, const QString& ATypeContenu,
                              TypeConfigOAuthSmtp& AConfigOAuth);
// The endpoint must be an https address: the request carries the client secret and the refresh token.
bool PointTermJetonAcceptable(const QString& APointTermJeton);
// Renews the tokens into AConfigOAuth, waiting through AAttente; false on any failure, never raises.
bool ActualiserJetonsOAuthSmtp(const IPtr<ISessionsClientsHttp>& ASessionsHttp, const IPtr<IAttente>& AAttente,
                               TypeConfigOAuthSmtp& AConfigOAuth);

struct IServiceTalmeoActualisationJetonsOAuthSmtp : IServiceTalmeo {
  ORQ_INTERFACE(IServiceTalmeoActualisationJetonsOAuthSmtp, IServiceTalmeo, "{6F2F6C1E-85CF-4EB5-BC6E-1D04B867370C}")
  // On the main thread: the state of the tokens of the storage's configuration; may start a renewal.
  virtual TypeEtatJetonsOAuthSmtp EvaluerJetons(const IPtr<IStockageParametresInternet>& AStockage,
                                                const IPtr<ISessionsClientsHttp>& ASessionsHttp) = 0;
  // No new renewal; one under way still ends and its answer is taken, but no evaluation follows it.
  virtual void Arreter() = 0;
};

class TServiceTalmeoActualisationJetonsOAuthSmtp : public TServiceRequeteHttpThreadSecondaire,
                                                   public IServiceTalmeoActualisationJetonsOAuthSmtp {
  ORQ_INTERFACES(TServiceTalmeoActualisationJetonsOAuthSmtp, TServiceRequeteHttpThreadSecondaire,
                 IServiceTalmeoActualisationJetonsOAuthSmtp)

 public:
  TypeEtatJetonsOAuthSmtp EvaluerJetons(const IPtr<IStockageParametresInternet>& AStockage,
                                        const IPtr<ISessionsClientsHttp>& ASessionsHttp) override;
  void Arreter() override { FArrete = true; }
  // The storage going away: the answer of a request under way is then dropped.
  void OublierStockage() { FStockage = nullptr; }

  bool GetActif() override { return TServiceRequeteHttpThreadSecondaire::GetActif(); }
  void SetActif(bool actif) override { TServiceRequeteHttpThreadSecondaire::SetActif(actif); }
  bool Executer() override { return TServiceRequeteHttpThreadSecondaire::Executer(); }
  bool Entrer() override { return TServiceRequeteHttpThreadSecondaire::Entrer(); }
  void Sortir() override { TServiceRequeteHttpThreadSecondaire::Sortir(); }

  // For tests: the time before which the same request is not sent again.
  int64_t ProchainEssaiAutorise() const { return FProchainEssaiAutorise; }
  int RequetesLancees() const { return FRequetesLancees; }
  // The request's time-outs in ms; tests shorten the wait for an answer.
  int32_t DelaiConnexionMs = 60000;
  int32_t DelaiEnvoiMs = 30000;
  int32_t DelaiReceptionMs = 30000;

 protected:
  void TraiterReponseHttp(const QByteArray& reponse, const QString& statut, const QString& strStatut,
                          const QString& typeMime, const QList<TypeEnteteReponse>& entetes,
                          std::unique_ptr<Exception> exception) override;
  void ApresFinThread() override;

 private:
  // Not owned: the storage owns this service and, going away, stops it and waits for its request.
  IStockageParametresInternet* FStockage = nullptr;
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  bool FArrete = false;
  QString FPointTermJetonDemande;
  QByteArray FEmpreinteRequete;
  int64_t FProchainEssaiAutorise = 0;
  int FRequetesLancees = 0;
};

IPtr<IServiceTalmeoActualisationJetonsOAuthSmtp> CreerServiceActualisationJetonsOAuthSmtp();

// Ends when the refresh service has no request left; the first time the application is stopping, abandons it.
class TConditionFinDAttenteMajJetonsOAuthSmtp : public TObjetInterfacable, public IConditionFinDAttente {
  ORQ_INTERFACES(TConditionFinDAttenteMajJetonsOAuthSmtp, TObjetInterfacable, IConditionFinDAttente)

 public:
  TConditionFinDAttenteMajJetonsOAuthSmtp(const IPtr<IServiceTalmeoActualisationJetonsOAuthSmtp>& AService,
                                          bool AAbandonSurArret)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FService(AService), FAbandonSurArret(AAbandonSurArret) {}
  bool AttenteTerminee(bool AArretApplication, bool AAvantSommeil) override;

 private:
  IPtr<IServiceTalmeoActualisationJetonsOAuthSmtp> FService;
  bool FAbandonSurArret;
};
