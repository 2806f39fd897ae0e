#pragma once
// Annex data of remote calls: what travels beside a call's parameters to set the context it runs in on the
// serving side (the caller's session, its preferred languages). An annex-data manager writes its data for each
// request on the calling side, and on the serving side reads them back into a transaction that frames the run
// of the service method.
//
// The call options (authorisation flags) are those of the method called; a manager may write nothing for some
// of them (a notification, for instance), in which case its reading answers no transaction.

#include "Plateforme/Interface.h"

#include <cstdint>

struct IFormatter;

// Flag of the call options that marks a notification: a call without answer.
inline constexpr int32_t AutorisationAppelNotification = 0x10;
// Flag of the call options of a request that carries no annex data: the serving side reads none.
inline constexpr int32_t AutorisationSansDonneesAnnexes = 0x8000;

struct ITransactionBackendServices : IInterface {
  ORQ_INTERFACE(ITransactionBackendServices, IInterface, "{64581BE2-A6FB-4FC4-ADB0-9FC845844877}")
  // Before the service method runs; the invocation journal may be absent.
  virtual void Commencer(IInterface* AJournalInvocation) = 0;
  // After it, also when it raised (ASucces false).
  virtual void Terminer(bool ASucces) = 0;
};

struct IGestionDonneesAnnexes : IInterface {
  ORQ_INTERFACE(IGestionDonneesAnnexes, IInterface, "{92CBCDB6-8F4A-44B7-BB23-2BEBB36FE65E}")
  // Calling side: writes this manager's annex data of one request.
  virtual void EcrireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) = 0;
  // Serving side: reads them back; the transaction to run the call in, or none.
  virtual IPtr<ITransactionBackendServices> LireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) = 0;
};
