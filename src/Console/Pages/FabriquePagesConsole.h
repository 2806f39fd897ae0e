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

class TFabriqueInstanciateursPagesConsole : public TObjetInterfacable, public IFabriqueInstanciateursPagesAS {
  ORQ_INTERFACES(TFabriqueInstanciateursPagesConsole, TObjetInterfacable, IFabriqueInstanciateursPagesAS)

 public:
  TFabriqueInstanciateursPagesConsole() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  IPtr<IInstanciateurFrameAS> Instanciateur(const QString& AID, TGestionServeurAdministre* AServeur) override;

  // The page maker of the tab AID; empty when the console has no such page.
  static TCreateurPageConsole CreateurPage(const QString& AID);
};
