// The program block of the administration console.

#include "CommunProduits/Affichage/VornFontCodes.h"
#include "Dessin/GestionCacheImages.h"
#include "Objets/ClasseFinalisable.h"

#include <cstdio>

namespace {
constexpr char NomProgramme[] = "AdminServeurOrq";
constexpr char VersionProgramme[] = ORQ_VERSION;
}  // namespace

int main(int /*argc*/, char** /*argv*/) {
  TFinalisationProgramme finalisation;
  EnregistrerNomsGlyphesVornFont();
  EnregistrerGestionCacheImages();
  std::printf("%s %s\n", NomProgramme, VersionProgramme);
  return 0;
}
