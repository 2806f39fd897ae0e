#pragma once
// The developers' inventory of what was drawn on screen: icon-font characters, resource images and plain texts,
// each kind a sorted set of unique texts, kept while the option EspionStructureTalmeo of the library options is
// on, for inspection from a debugger. It also holds the glyph-name table of the icon font, taken once at first
// need rather than at this module's start, since the user-interface library registers the full table after it. Used from the drawing code on the main thread only; freed with the late finalisation.
//
//   TDebuggerListeImage::TraceVornFontChar(DescriptionCodeVornFont(code));
//   … TDebuggerListeImage::Contenu(TDebuggerListeImage::dtVornChar)

#include "Objets/ClasseFinalisable.h"
#include "Texte/NomsGlyphes.h"

#include <QStringList>
#include <cstdint>
#include <vector>

class TDebuggerListeImage : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TDebuggerListeImage)
 public:
  enum TDebugType : uint8_t { dtVornChar, dtPng, dtTextBrut };

  static void TraceVornFontChar(const QString& AChars) { Tracer(dtVornChar, AChars); }
  static void TraceImgRessource(const QString& AImgRes) { Tracer(dtPng, AImgRes); }
  static void TraceTexteBrut(const QString& ATexte) { Tracer(dtTextBrut, ATexte); }
  // Empties the whole inventory.
  static void Reset();

  // The texts of one kind, in increasing order.
  static QStringList Contenu(TDebugType AType);
  // The glyph names of the icon font, as CreerListeNomsGlyphes gave them the first time.
  static const std::vector<TNomGlyphe>& NomsGlyphes();
  // The name of the glyph of that code; empty for a glyph without name.
  static QString NomGlyphe(uint32_t ACode);

  static void Finaliser();

 private:
  // Nothing while the option is off; never an empty text or the lone character U+0000.
  static void Tracer(TDebugType AType, const QString& ATexte);
};

// "#%.4x" of the glyph's code, ":", then a blank and its name when it has one.
QString DescriptionGlyphe(char16_t AGlyphe);
