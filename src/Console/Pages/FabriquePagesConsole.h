#pragma once
// The pages of a server's tabs that the console has, found by the tab's identifier. A tab whose page the table
// does not hold shows its caption only.

#include "ServeursAdministres/MoteurAffichageAS.h"

#include <QString>
#include <functional>

class TGestionServeurAdministre;
class QWidget;

// Makes the page of one server inside AOwner.
using TCreateurPageConsole = std::function<QWidget*(QWidget* AOwner, TGestionServeurAdministre* AServeur)>;

// The page of a server's authentication delegations: its model lives in a library above the console's, which
// registers this maker at start-up. Without it, the tab shows its caption only.
struct IFabriquePageDelegationsAS : IInterface {
  ORQ_INTERFACE(IFabriquePageDelegationsAS, IInterface, "{3C8E51A7-0B6D-4F29-A4E2-7D15C93B8F06}")
  virtual IPtr<IInstanciateurFrameAS> Instanciateur(TGestionServeurAdministre* AServeur) = 0;
};

class TFabriqueInstanciateursPagesConsole : public TObjetInterfacable, public IFabriqueInstanciateursPagesAS {
  ORQ_INTERFACES(TFabriqueInstanciateursPagesConsole, TObjetInterfacable, IFabriqueInstanciateursPagesAS)

 public:
  TFabriqueInstanciateursPagesConsole() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  IPtr<IInstanciateurFrameAS> Instanciateur(const QString& AID, TGestionServeurAdministre* AServeur) override;

  // The page maker of the tab AID; empty when the console has no such page.
  static TCreateurPageConsole CreateurPage(const QString& AID);
};
