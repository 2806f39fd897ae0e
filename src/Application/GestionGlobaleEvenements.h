#pragma once
// The program-wide notifications, such as the closing of the application, which every application object sends
// to the subscribers of TNotifFermetureApplication as it terminates. A subscriber's exception stops the call and
// leaves the termination (geiAbandonner).

#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Interface.h"
#include "Serialisation/Services/InvocateurMultiple.h"

// The notification that the application is closing (no arguments).
struct TMarqueFermetureApplication;
using TNotifFermetureApplication = TPtrMethode<void(), TMarqueFermetureApplication>;

struct IGestionGlobaleEvenements : IInterface {
  ORQ_INTERFACE(IGestionGlobaleEvenements, IInterface, "{0D7C3A58-6E21-4B9F-8C14-5A93E2F7B061}")
  virtual TGestionnaireInvocateursMultiples& GetGestionnaireInvocateurs() = 0;
};

class TGestionGlobaleEvenements : public TObjetInterfacable, public IGestionGlobaleEvenements {
  ORQ_INTERFACES(TGestionGlobaleEvenements, TObjetInterfacable, IGestionGlobaleEvenements)

 public:
  TGestionGlobaleEvenements() : TObjetInterfacable(TLiberation::AuDernierRelease), FGestionnaire(geiAbandonner) {}
  TGestionnaireInvocateursMultiples& GetGestionnaireInvocateurs() override { return FGestionnaire; }

 private:
  TGestionnaireInvocateursMultiples FGestionnaire;
};
