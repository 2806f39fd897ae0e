/*
 * Answers the glyph list from a registered function when there is one, otherwise from a small
 * built-in table. The function pointer is the only shared state, swapped atomically.
 */
#include "Texte/NomsGlyphes.h"

#include <atomic>

namespace {

struct TGlyphe {
  const char16_t* Nom;
  uint32_t CodePoint;
};

// The glyphs of the icon font that this library draws by name.
constexpr TGlyphe Glyphes[] = {
    {u"C_icon_afficher_masquer", 59985},
};

std::vector<TNomGlyphe> NomsConnus() {
  std::vector<TNomGlyphe> liste;
  liste.reserve(std::size(Glyphes));
  for (const TGlyphe& g : Glyphes) liste.push_back({QString::fromUtf16(g.Nom), g.CodePoint});
  return liste;
}

// A local static, so registration works even during the static initialization of another source
// file.
std::atomic<TSourceNomsGlyphes>& Source() {
  static std::atomic<TSourceNomsGlyphes> source{nullptr};
  return source;
}

}  // namespace

std::vector<TNomGlyphe> CreerListeNomsGlyphes() {
  const TSourceNomsGlyphes source = Source().load(std::memory_order_acquire);
  return source ? source() : NomsConnus();
}

TSourceNomsGlyphes DefinirSourceNomsGlyphes(TSourceNomsGlyphes ASource) {
  return Source().exchange(ASource, std::memory_order_acq_rel);
}
