#pragma once
// The names of the icon font's glyphs with their code points, for the developers' inventory of what was drawn.
// The full table belongs to the user-interface library, which is built after this one: it registers its table
// here at start-up (EnregistrerNomsGlyphesVornFont); until then the list holds the names this library knows.

#include <QString>
#include <cstdint>
#include <vector>

struct TNomGlyphe {
  QString Nom;
  uint32_t CodePoint;
};

// One entry per glyph of the icon font, in the order of the registered table.
std::vector<TNomGlyphe> CreerListeNomsGlyphes();

// Where the list comes from: a function giving the whole table. Answers the previous source; none puts back
// the built-in names.
using TSourceNomsGlyphes = std::vector<TNomGlyphe> (*)();
TSourceNomsGlyphes DefinirSourceNomsGlyphes(TSourceNomsGlyphes ASource);
