#pragma once
// The code points of the icon font ("Vorn-Font", private-use area) and the table of the known glyphs with
// their names, which the developer inspection tools print beside each glyph a control uses.

#include <QList>
#include <QString>
#include <cstdint>

// One code point of the icon font; 0 means no glyph.
using TypeCodeChar = char16_t;

struct TypeGlypheVornFont {
  QString Nom;  // "C_icon_" and the glyph's own name
  TypeCodeChar Code = 0;
};

// The 565 known glyphs, every name and every code once.
QList<TypeGlypheVornFont> CreerListeCodesVornFont();
// The name of a code, or an empty string when the table has no such glyph.
QString NomCodeVornFont(TypeCodeChar ACode);

// Makes this table the glyph-name list of the developer aids (Texte/NomsGlyphes.h); the program calls it at
// start-up.
void EnregistrerNomsGlyphesVornFont();
