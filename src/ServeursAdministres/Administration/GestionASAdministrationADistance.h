#pragma once
// A server's remote-administration settings (whether it may be administered over TCP, on which port, from which
// addresses, and the server's message about them) as the remote-administration page shows them, kept from the
// server's last refresh; the page calls the setters itself. One of the server's auxiliary objects: registered
// under its class, refreshed first, owned by the server. Main thread.

#include "Application/ServiceTalmeoActualisation.h"
#include "Objets/ObjetInterfacable.h"
#include "ServeursAdministres/Administration/ServicesASAdministration.h"

class TGestionServeurAdministreSignale;

class TGestionASAdministrationADistance : public TObjetInterfacable, public IActualisable {
  ORQ_INTERFACES(TGestionASAdministrationADistance, TObjetInterfacable, IActualisable)

 public:
  // Made with Creer: it then registers itself among the server's auxiliary objects.
  explicit TGestionASAdministrationADistance(TGestionServeurAdministreSignale* AServeur);
  void AfterConstruction() override;

  // A server without the service leaves the values as they were.
  void Actualiser() override;

  const TypeParametresAdministrationDistance& ParametresAdministration() const { return FParametresAdministration; }
  const TypeBlocsIp& BlocsIpAutorisees() const { return FBlocsIpAutorisees; }
  const QString& Message() const { return FMessage; }

 private:
  TGestionServeurAdministreSignale* FServeur;
  TypeParametresAdministrationDistance FParametresAdministration;
  TypeBlocsIp FBlocsIpAutorisees;
  QString FMessage;
};
