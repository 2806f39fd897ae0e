/*
 * Builds and compares the value records that describe a glyph to draw. The factories for a main
 * glyph all go through CreateBasic, and the one for a full-frame glyph starts from its own Empty,
 * so shared defaults are set in one place. The two Update methods then change the superposed sign
 * in place and answer whether anything changed.
 */
#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"

// Starts from Empty, so the glyph has Detoure set. FFFVornString stays empty, which leaves
// ACodeChar as the character drawn.
TypeFullFrameSuperpositionInfoChar TypeFullFrameSuperpositionInfoChar::CreateFFBasic(
    TypeCodeChar ACodeChar, TypeVornFontRatio ARatio, TypeVornFontColor AVornFontColor) {
  TypeFullFrameSuperpositionInfoChar r = Empty();
  r.FFFCodeChar = ACodeChar;
  r.VornFontColor = AVornFontColor;
  r.Ratio = ARatio;
  return r;
}

// Not the same as a default-constructed record, which has ratio rGrand and Detoure false.
TypeFullFrameSuperpositionInfoChar TypeFullFrameSuperpositionInfoChar::Empty() {
  TypeFullFrameSuperpositionInfoChar r;
  r.Ratio = TypeVornFontRatio::rNormal;
  r.Detoure = true;
  return r;
}

// With no string and code 0 the result is one null character, not an empty string; FFInitialized
// tells whether there is a glyph.
QString TypeFullFrameSuperpositionInfoChar::FullFrameCharsString() const {
  return FFFVornString.isEmpty() ? QString(QChar(FFFCodeChar)) : FFFVornString;
}

TypeInfoChar TypeInfoChar::CreateBasic(TypeCodeChar ACodeChar, TColor AColor, TypeVornFontState AState,
                                       TypeVornFontRatio ARatio) {
  TypeInfoChar r;
  r.FCodeChar = ACodeChar;
  r.FontColor = AColor;
  // Needed because the field's default is 0, which is a colour, whereas clNone means no
  // background.
  r.BkgColor = clNone;
  r.PictoState = AState;
  r.FRatio = ARatio;
  return r;
}

// The code stays 0, so Initialized depends on the string alone.
TypeInfoChar TypeInfoChar::CreateBaseString(const QString& AVornString, TColor AColor, TypeVornFontState AState) {
  TypeInfoChar r = CreateBasic(0, AColor, AState, TypeVornFontRatio::rNormal);
  r.FVornString = AVornString;
  return r;
}

TypeInfoChar TypeInfoChar::CreateFull(TypeCodeChar ACodeChar, TypeVornFontSuperposition ASuperposition,
                                      TVerticalAlignment ASupVAlign, TypeVornFontColor ASuperposColor,
                                      TypeVornFontState AState) {
  TypeInfoChar r = CreateBasic(ACodeChar, clNone, AState, TypeVornFontRatio::rNormal);
  r.InfoSuperposition.Superposition = ASuperposition;
  r.InfoSuperposition.SuperposClr = ASuperposColor;
  r.InfoSuperposition.SuperposVAlign = ASupVAlign;
  return r;
}

TypeInfoChar TypeInfoChar::CreateFullSupText(TypeCodeChar ACodeChar, const QString& ASuperposText,
                                             TVerticalAlignment ASupVAlign, TypeVornFontColor ASuperposColor,
                                             TypeVornFontState AState) {
  TypeInfoChar r = CreateBasic(ACodeChar, clNone, AState, TypeVornFontRatio::rNormal);
  // Superposition stays fsNone here: the text itself is the sign.
  r.InfoSuperposition.SuperposText = ASuperposText;
  r.InfoSuperposition.SuperposClr = ASuperposColor;
  r.InfoSuperposition.SuperposVAlign = ASupVAlign;
  return r;
}

TypeInfoChar TypeInfoChar::Empty() {
  return CreateBasic(0, clNone, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal);
}

QString TypeInfoChar::CharsString() const {
  return FVornString.isEmpty() ? QString(QChar(FCodeChar)) : FVornString;
}

// With fsLock, fcRed and taAlignTop stored, a call with fsLock, fcNone and taAlignTop returns
// false; with fsDelete instead it returns true and the sign stays red.
bool TypeInfoChar::UpdateSuperposition(TypeVornFontSuperposition ASuperposition, TypeVornFontColor ASuperposColor,
                                       TVerticalAlignment ASupVAlign) {
  TypeInfoSuperposition& s = InfoSuperposition;
  const bool change = ASuperposition != s.Superposition || ASupVAlign != s.SuperposVAlign ||
                      (ASuperposColor != TypeVornFontColor::fcNone && ASuperposColor != s.SuperposClr);
  if (!change) return false;
  if (ASuperposColor != TypeVornFontColor::fcNone) s.SuperposClr = ASuperposColor;
  s.Superposition = ASuperposition;
  s.SuperposVAlign = ASupVAlign;
  return true;
}

bool TypeInfoChar::UpdateSuperpositionText(const QString& ASuperposText, TypeVornFontColor ASuperposColor,
                                           TVerticalAlignment ASupVAlign) {
  TypeInfoSuperposition& s = InfoSuperposition;
  const bool change = ASuperposText != s.SuperposText || ASupVAlign != s.SuperposVAlign ||
                      (ASuperposColor != TypeVornFontColor::fcNone && ASuperposColor != s.SuperposClr);
  if (!change) return false;
  // Without this test, a new text passed with fcNone would erase the stored colour.
  if (ASuperposColor != TypeVornFontColor::fcNone) s.SuperposClr = ASuperposColor;
  s.SuperposText = ASuperposText;
  s.SuperposVAlign = ASupVAlign;
  return true;
}

// FCodeChar counts even when FVornString replaces it, so two records with the same string but
// different codes are unequal.
bool operator==(const TypeInfoChar& a, const TypeInfoChar& b) {
  const TypeInfoSuperposition& sa = a.InfoSuperposition;
  const TypeInfoSuperposition& sb = b.InfoSuperposition;
  return a.FCodeChar == b.FCodeChar && sa.Superposition == sb.Superposition &&
         sa.SuperposVAlign == sb.SuperposVAlign && sa.SuperposText == sb.SuperposText &&
         sa.SuperposClr == sb.SuperposClr && sa.SuperposHorsCadre == sb.SuperposHorsCadre &&
         a.FVornString == b.FVornString && a.FontColor == b.FontColor && a.PictoState == b.PictoState;
}
