#pragma once
// The two session notifiers: each owns the invoker of its interface's subscribers. A subscriber's exception is
// dropped and the others are still told.

#include "ServeursAdministres/Sessions/I_NotifieurChangementSession.h"

class TNotifieurChangementSession : public TObjetInterfacable, public INotifieurChangementSession {
  ORQ_INTERFACES(TNotifieurChangementSession, TObjetInterfacable, INotifieurChangementSession)

 public:
  TNotifieurChangementSession();
  IPtr<IInvocateurMultipleInterface> GetInvocateur() override { return FInvocateur; }

 private:
  IPtr<IInvocateurMultipleInterface> FInvocateur;
};

class TNotifieurEventImpactantSession : public TObjetInterfacable, public INotifieurEventImpactantSession {
  ORQ_INTERFACES(TNotifieurEventImpactantSession, TObjetInterfacable, INotifieurEventImpactantSession)

 public:
  TNotifieurEventImpactantSession();
  IPtr<IInvocateurMultipleInterface> GetInvocateur() override { return FInvocateur; }

 private:
  IPtr<IInvocateurMultipleInterface> FInvocateur;
};
