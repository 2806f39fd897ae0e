#pragma once
// Putting a server's database in service (publishing it to the client applications) and stopping it. The server
// may refuse; its refusal deals with the administrator itself and says whether to call again, with a context it
// may have changed. The manager also keeps the last publication state read from the server. It is one of the
// server's auxiliary objects: registered under its class, refreshed first, owned by the server. Main thread.

#include "Application/ServiceTalmeoActualisation.h"
#include "Objets/ObjetInterfacable.h"

class TGestionServeurAdministreSignale;

class TGestionASPublicationData : public TObjetInterfacable, public IActualisable {
  ORQ_INTERFACES(TGestionASPublicationData, TObjetInterfacable, IActualisable)

 public:
  // Made with Creer: it then registers itself among the server's auxiliary objects.
  explicit TGestionASPublicationData(TGestionServeurAdministreSignale* AEntite);
  void AfterConstruction() override;

  // Reads the state when the server offers the service.
  void Actualiser() override;
  // Shows the connected users on success, the connection settings (or the page the refusal names) otherwise,
  // when the server is shown; then a forced refresh.
  void MettreEnService();
  // Stops with the reason "the server stops its function", checking the exclusive mode and the clients; then a
  // forced refresh. A failure while the refusal deals with the administrator ends it silently, without refresh.
  void ArreterMiseEnService();

  bool EstPublie() const { return FEstPublie; }

 private:
  TGestionServeurAdministreSignale* FEntite;
  bool FEstPublie = false;
};
