#pragma once
// Whether a shared library is in the process, asked without loading it: the libraries the program opens at the
// first use of their feature (Plateforme/BibliothequeDifferee.h) are not there before.

#include "support/ProcessusNeuf.h"

#include <dlfcn.h>

inline bool BibliothequeChargee(const char* ANomFichier) {
  void* bibliotheque = dlopen(ANomFichier, RTLD_NOW | RTLD_NOLOAD);
  if (bibliotheque != nullptr) dlclose(bibliotheque);
  return bibliotheque != nullptr;
}
