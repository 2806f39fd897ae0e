#include "Objets/AidesDeveloppement.h"

#include <csignal>

void ArretDebogueur() { std::raise(SIGTRAP); }

void FinInvocationService() {}
