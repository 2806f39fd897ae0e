// The entry points of the one fuzz program: every target is linked in with its entry points renamed
// (OrqFuzz_<target>, OrqFuzzInit_<target>, see CMakeLists.txt), and the program runs the one its name gives
// (fuzz_<target>, a link to it) or, failing that, the variable ORQ_FUZZ_CIBLE.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define ORQ_CIBLE_FUZZ(nom)                                                    \
  extern "C" int OrqFuzz_##nom(const uint8_t* donnees, std::size_t taille); \
  extern "C" __attribute__((weak)) int OrqFuzzInit_##nom(int* argc, char*** argv);
#include "CiblesFuzz.inc"
#undef ORQ_CIBLE_FUZZ

namespace {

struct TCibleFuzz {
  const char* Nom;
  int (*Entree)(const uint8_t*, std::size_t);
  int (*Initialisation)(int*, char***);  // null when the target has none
};

const TCibleFuzz Cibles[] = {
#define ORQ_CIBLE_FUZZ(nom) {#nom, OrqFuzz_##nom, OrqFuzzInit_##nom},
#include "CiblesFuzz.inc"
#undef ORQ_CIBLE_FUZZ
};

const TCibleFuzz* cible = nullptr;

// The target's name: the program's own name after "fuzz_", else ORQ_FUZZ_CIBLE.
const char* NomCible(const char* programme) {
  const char* base = std::strrchr(programme, '/');
  base = base ? base + 1 : programme;
  if (std::strncmp(base, "fuzz_", 5) == 0) return base + 5;
  return std::getenv("ORQ_FUZZ_CIBLE");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const char* nom = NomCible(**argv);
  for (const TCibleFuzz& c : Cibles)
    if (nom && std::strcmp(c.Nom, nom) == 0) cible = &c;
  if (!cible) {
    std::fprintf(stderr, "Cible de fuzz inconnue : %s. Cibles :", nom ? nom : "(aucune)");
    for (const TCibleFuzz& c : Cibles) std::fprintf(stderr, " %s", c.Nom);
    std::fprintf(stderr, "\nLancer fuzz_<cible> (un lien vers ce programme) ou définir ORQ_FUZZ_CIBLE.\n");
    std::exit(2);
  }
  return cible->Initialisation ? cible->Initialisation(argc, argv) : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  return cible->Entree(donnees, taille);
}
