#pragma once
// The refusal of a server to stop listening while clients are connected to it: a change of its TCP port or of
// IP v6 then asks the administrator first. It crosses the wire under its class name.

#include "Plateforme/Exceptions.h"

ORQ_EXCEPTION(EErreurArretMiseEnServiceClientsConnectes, Exception)

// That refusal, raised here or read back from a server's answer.
bool EstErreurClientsConnectes(const Exception& AErreur);
