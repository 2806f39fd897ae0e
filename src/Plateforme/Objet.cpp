#include "Plateforme/Objet.h"

// Out of line, so that the compiler does not pair the allocation of a class with the release of another one
// (interfaced objects release their memory through a destroying delete).
void LibererObjetInacheve(TObject* objet) noexcept { delete objet; }
