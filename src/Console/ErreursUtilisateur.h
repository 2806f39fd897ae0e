#pragma once
// What a user reads of an error. A service that the server does not publish is no fault of the console: the user
// reads that the server does not offer it, no error report is offered, and the service's GUID goes to the trace
// only.

#include "Plateforme/Exceptions.h"
#include "Plateforme/TextesUtilisateur.h"

#include <exception>

ORQ_TEXTE(ErreursUtilisateur_RS_ServiceNonPropose, "Ce serveur ne propose pas ce service.")

// A remote service looked up on a server that does not publish it.
bool EstServiceNonPropose(const std::exception& AErreur);
// The error's message, or the text above for a missing service (whose message is then traced).
QString TexteErreurUtilisateur(const std::exception& AErreur);
