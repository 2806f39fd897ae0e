#include "Texte/NomsGlyphes.h"

namespace {

struct TGlyphe {
  const char16_t* Nom;
  uint32_t CodePoint;
};

// The glyphs of the icon font that the console draws by name.
constexpr TGlyphe Glyphes[] = {
    {u"C_icon_afficher_masquer", 59985},
};

}  // namespace

std::vector<TNomGlyphe> CreerListeNomsGlyphes() {
  std::vector<TNomGlyphe> liste;
  liste.reserve(std::size(Glyphes));
  for (const TGlyphe& g : Glyphes) liste.push_back({QString::fromUtf16(g.Nom), g.CodePoint});
  return liste;
}
