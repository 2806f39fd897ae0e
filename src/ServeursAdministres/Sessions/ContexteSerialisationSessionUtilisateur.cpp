/*
 * Publishes one sessions manager in a parentless context, under the name that
 * TGestionDonneesAnnexesSession::Deserialiser looks up while it reads itself.
 */
#include "ServeursAdministres/Sessions/ContexteSerialisationSessionUtilisateur.h"

#include "ServeursAdministres/Sessions/GestionDonneesAnnexesSession.h"

TContexteSerialisationSessionUtilisateur::TContexteSerialisationSessionUtilisateur(
    const IPtr<IGestionSessionsUtilisateurs>& AGestionSessions)
    : TContexteSerialisation(nullptr) {
  SetInterface(NomGestionSessionsContexte, AGestionSessions.get());
}
