#pragma once
// A reading context that carries a sessions manager to the objects read from a request, so that a received
// session annex-data manager finds its sessions. The console makes one per administered server's connection,
// holding that server's manager, as the parent context of the connection's interlocutor.

#include "Serialisation/Objets/ObjetSerialisable.h"
#include "ServeursAdministres/Sessions/I_GestionSessionsUtilisateurs.h"

class TContexteSerialisationSessionUtilisateur : public TContexteSerialisation {
  ORQ_CLASSE(TContexteSerialisationSessionUtilisateur, TContexteSerialisation)

 public:
  // Without parent; the manager is the named interface "GestionSessionsUtilisateurs".
  explicit TContexteSerialisationSessionUtilisateur(const IPtr<IGestionSessionsUtilisateurs>& AGestionSessions);
};
