#pragma once
// The class-to-source map of the developer tools, generated at build time from the sources (see
// GenererCarteClasses.py): each unit with its uses, each class with its unit.

#include <cstddef>
#include <cstdint>

struct TEntreeCarteUnite {
  const char16_t* Unite;
  // The unit has a .cpp (its source), else its header is.
  bool AvecCpp;
  // One path per line, relative to the source root; "//" lines are group titles.
  const char16_t* UsesInterface;
  const char16_t* UsesImplementation;
};

struct TEntreeCarteClasse {
  const char16_t* Classe;
  int32_t Unite;
};

extern const char16_t* const RacineSourcesConstruction;
extern const TEntreeCarteUnite CarteUnitesSources[];
extern const size_t NombreCarteUnitesSources;
extern const TEntreeCarteClasse CarteClassesSources[];
extern const size_t NombreCarteClassesSources;
