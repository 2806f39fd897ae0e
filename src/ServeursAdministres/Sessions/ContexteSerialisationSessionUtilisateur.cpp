#include "ServeursAdministres/ContexteSerialisationSessionUtilisateur.h"

#include "ServeursAdministres/GestionDonneesAnnexesSession.h"

TContexteSerialisationSessionUtilisateur::TContexteSerialisationSessionUtilisateur(
    const IPtr<IGestionSessionsUtilisateurs>& AGestionSessions)
    : TContexteSerialisation(nullptr) {
  SetInterface(NomGestionSessionsContexte, AGestionSessions.get());
}
