#pragma once
// The refusal of a server to stop listening while clients are connected to it
// (EErreurArretMiseEnServiceClientsConnectes): a change of its TCP port or of IP v6 then asks the administrator
// first.

#include "ServeursAdministres/ErreursActivationDesactivationServeur.h"

// That refusal, raised here or read back from a server's answer.
bool EstErreurClientsConnectes(const Exception& AErreur);
