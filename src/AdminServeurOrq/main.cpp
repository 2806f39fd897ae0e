// The program block of the administration console.

#include "CommunProduits/Affichage/VornFontCodes.h"
#include "Dessin/AliasPolices.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/GestionCacheImages.h"
#include "Dialogues/ImplMonsieurFiche.h"
#include "Objets/ClasseFinalisable.h"

#include <cstdio>

namespace {
constexpr char NomProgramme[] = "AdminServeurOrq";
constexpr char VersionProgramme[] = ORQ_VERSION;
}  // namespace

int main(int /*argc*/, char** /*argv*/) {
  // Before any application object.
  NeutraliserEchelleQt();
  UtiliserAliasPolices(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/polices-orq.conf"));
  TFinalisationProgramme finalisation;
  EnregistrerNomsGlyphesVornFont();
  EnregistrerGestionCacheImages();
  EnregistrerMonsieurFiche();
  std::printf("%s %s\n", NomProgramme, VersionProgramme);
  return 0;
}
