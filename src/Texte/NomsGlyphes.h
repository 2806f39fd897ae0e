#pragma once
// The names of the icon font's glyphs with their code points, for the developers' inventory of what was drawn.

#include <QString>
#include <cstdint>
#include <vector>

struct TNomGlyphe {
  QString Nom;
  uint32_t CodePoint;
};

// One entry per glyph of the icon font, in code-point order.
std::vector<TNomGlyphe> CreerListeNomsGlyphes();
