#pragma once
// The wait for the end of a server's test mail: the server calls back once with the result and the trace of the
// exchange; the wait also ends when the application stops or 3 minutes after the condition was made, with an error
// result then.

#include "Application/Attente.h"
#include "Plateforme/TextesUtilisateur.h"
#include "ServeursAdministres/Messagerie/ServiceConfigurationSMTPServeur.h"

#include <functional>

ORQ_TEXTE(AttenteTestSMTP_RS_AucuneReponse, "Aucune réponse du serveur dans les 3 minutes")

// How long a test may last before it is taken as failed.
inline constexpr int64_t DelaiMaxTestSMTPMs = 180000;

struct IConditionFinDAttenteTestSMTP : IConditionFinDAttente {
  ORQ_INTERFACE(IConditionFinDAttenteTestSMTP, IConditionFinDAttente, "{BB2281F8-C77D-4BBE-8BB3-337BB98E9ECB}")
  // Waits with the hourglass through the program's wait service, the window staying responsive.
  virtual void Attendre() = 0;
  virtual IPtr<IResultat> GetResultat() = 0;
  virtual QString GetTrace() = 0;
};

class TConditionFinDAttenteTestSMTP : public TObjetInterfacable,
                                      public ICallbackEMail,
                                      public IConditionFinDAttenteTestSMTP {
  ORQ_INTERFACES(TConditionFinDAttenteTestSMTP, TObjetInterfacable, ICallbackEMail, IConditionFinDAttenteTestSMTP,
                 IConditionFinDAttente)

 public:
  // AAttente: the wait service; none takes the program's.
  explicit TConditionFinDAttenteTestSMTP(const IPtr<IAttente>& AAttente = nullptr);

  void SurFinEnvoi(const IPtr<IResultat>& AResultat, const QString& ATrace) override;
  bool AttenteTerminee(bool AArretApplication, bool AAvantSommeil) override;
  void Attendre() override;
  IPtr<IResultat> GetResultat() override { return FResultat; }
  QString GetTrace() override { return FTrace; }

  // The answer came (not a time-out nor a stop).
  bool Repondu() const { return FRepondu; }
  // Ends the wait early when it answers true (the user interrupted, the server's connection went).
  std::function<bool()> Arret;

 private:
  IPtr<IAttente> FAttente;
  IPtr<IResultat> FResultat;
  bool FTermine = false;
  bool FRepondu = false;
  // Ended by the application's stop, not by the deadline.
  bool FArretApplication = false;
  QString FTrace;
  int64_t FEcheance;
};
