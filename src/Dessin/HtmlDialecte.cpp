// The dialect of the rich texts: the value readers, the CSS declarations and the tag attributes as they apply
// to the nodes.

#include "Dessin/GestionCacheImages.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/HtmlImages.h"
#include "Dessin/HtmlNoeuds.h"
#include "Dessin/ImagePng.h"
#include "Dessin/JeuxCouleurs.h"

#include <QLoggingCategory>

#include <cmath>
#include <limits>

namespace {

// Turns the text of an opening tag into the state of a node. ReadAttributes cuts the text into
// names and quoted values, and ApplyStyleAttribute hands each one to ApplyAttribute, splitting a
// style into one call per declaration. The inline and block versions of ApplyAttribute run the
// common one first, then pass style declarations to ApplyCssProperty, which uses the Parse readers
// to fill the fields. Attributes and declarations take effect in the order of the text, so a later
// one works on what the earlier ones left. The document, when there is one, supplies colours,
// hooks and registered objects.
Q_LOGGING_CATEGORY(categorieHtml, "orq.html")

char16_t MinusculeAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// MulDiv: the product over the divisor, rounded half away from zero.
int32_t MulDiv(int64_t a, int64_t b, int64_t c) {
  // Adding half the divisor before dividing does the rounding, on absolute values so that both
  // signs behave alike: 7 * 50 / 100 computes (700 + 100) / 200 = 4, and -7 gives -4. The divisor
  // must not be zero; ParseInteger passes 100.
  const int64_t p = a * b;
  const int64_t q = (std::llabs(p) * 2 + std::llabs(c)) / (std::llabs(c) * 2);
  const int64_t r = ((p < 0) != (c < 0)) ? -q : q;
  return static_cast<int32_t>(std::clamp<int64_t>(r, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// A 64-bit integer written in decimal or, after "$" or "0x", in hexadecimal; a sign and blanks around allowed.
std::optional<int64_t> LireEntier64(const QString& AValeur, bool AHexaParDefaut) {
  // The sign is taken off before the prefix is looked for, so "-$1F" reads as -31. The flag only
  // chooses the base of a number without prefix: "10" is 10 or 16.
  QString t = AValeur.trimmed();
  bool negatif = false;
  if (t.startsWith(u'-') || t.startsWith(u'+')) {
    negatif = t.startsWith(u'-');
    t.remove(0, 1);
  }
  int base = AHexaParDefaut ? 16 : 10;
  if (t.startsWith(u'$')) {
    t.remove(0, 1);
    base = 16;
  } else if (t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
    t.remove(0, 2);
    base = 16;
  }
  // A lone sign or prefix leaves nothing to convert and counts as no number, not as zero.
  if (t.isEmpty()) return std::nullopt;
  bool ok = false;
  // Read unsigned so that a hexadecimal value using all 64 bits is accepted; the cast then gives
  // its signed counterpart, "$FFFFFFFFFFFFFFFF" becoming -1.
  const qulonglong n = t.toULongLong(&ok, base);
  if (!ok) return std::nullopt;
  const auto v = static_cast<int64_t>(n);
  return negatif ? -v : v;
}

// A colour of the dialect is read as written: blanks kept before a ";" make it no colour.
bool LireCouleur(const QString& AValeur, TColor& AColor, TColor ARepli) {
  // The fallback is stored even on failure, so the caller has a defined colour whichever way this
  // returns.
  if (!AValeur.isEmpty() && (AValeur.front().isSpace() || AValeur.back().isSpace())) {
    AColor = ARepli;
    return false;
  }
  return ParseCssColor(AValeur, AColor, ARepli);
}

// One colour serves all four sides; a list of several colours is not split. On failure the
// fallback is set again, whatever the reader left in the variable.
void LireCouleurs(const QString& AValeur, TBorderColors& AColors, TColor ARepli) {
  TColor c = ARepli;
  if (!LireCouleur(AValeur, c, ARepli)) c = ARepli;
  AColors = {c, c, c, c};
}

// Empty pieces are dropped, so every word has at least one character. ParseBorder relies on this
// when it looks at the first character of each word.
QStringList Mots(const QString& AValeur) { return AValeur.split(u' ', Qt::SkipEmptyParts); }

// The value is cut to 80 characters because a picture given inline can be very long. The four
// texts go through a single arg call, so a "%1" inside the value is not taken for a placeholder.
void Tracer(const THtmlContent* ANoeud, const QString& AAttribut, const QString& AValeur, const QString& ACause) {
  qCWarning(categorieHtml).noquote() << QStringLiteral("Attribut %1=\"%2\" ignoré sur <%3> : %4")
                                            .arg(AAttribut, AValeur.left(80), ANoeud->TypeToString(), ACause);
}

const std::array<std::u16string_view, 6> NomsListesPuces = {u"disc", u"square", u"circle", u"dash", u"arrow", u""};
// Case carries the meaning here: a search by IndexNomHtml that ignored case would find "a" at 1,
// the place of "A", instead of 2.
const std::array<std::u16string_view, 5> NomsNumerotations = {u"1", u"A", u"a", u"I", u"i"};

}  // namespace

// Returns the position of the first equal name, or -1. The position is the whole result, so
// reordering a table changes what its names mean to the callers. Ignoring case covers the letters
// A to Z only; accented letters must match exactly.
int IndexNomHtml(const std::u16string_view* ANoms, size_t ACompte, QStringView ANom, bool ASansCasse) {
  for (size_t i = 0; i < ACompte; ++i) {
    const std::u16string_view n = ANoms[i];
    if (static_cast<size_t>(ANom.size()) != n.size()) continue;
    bool egal = true;
    for (size_t k = 0; k < n.size() && egal; ++k) {
      const char16_t a = ANom[static_cast<qsizetype>(k)].unicode();
      egal = ASansCasse ? MinusculeAscii(a) == MinusculeAscii(n[k]) : a == n[k];
    }
    if (egal) return static_cast<int>(i);
  }
  return -1;
}

// ---------------------------------------------------------------------------------------------------------------
// Value readers

TypeParamUnit THtmlContent::ParseUnit(const QString& AValue) {
  // Searches back from the end for the last digit and compares all that follows it with the units:
  // "1.5PX" leaves "px". A blank before or after the unit prevents the match, so "12 px" has no
  // unit. Earlier digits cannot match either, since what follows them contains a digit.
  for (qsizetype i = AValue.size() - 1; i >= 0; --i) {
    const QChar c = AValue[i];
    if (c < u'0' || c > u'9') continue;
    const QString reste = AValue.mid(i + 1).toLower();
    if (reste == QStringLiteral("pt")) return TypeParamUnit::puPt;
    if (reste == QStringLiteral("px")) return TypeParamUnit::puPx;
    if (reste == QStringLiteral("%")) return TypeParamUnit::puPerCent;
  }
  return TypeParamUnit::puNotDefined;
}

// Reads leading blanks, a sign and digits, then stops, so "12px" gives 12 and "1.5" gives 1. A "%"
// directly after the digits takes that share of ABase: "50%" of 200 is 100. A base of 100
// therefore keeps the percentage as written, and a base of 0 turns any percentage into 0. Text
// without digits gives 0.
int32_t THtmlContent::ParseInteger(const QString& AValue, int32_t ABase) {
  qsizetype i = 0;
  const qsizetype n = AValue.size();
  while (i < n && AValue[i] == u' ') ++i;
  bool negatif = false;
  if (i < n && (AValue[i] == u'-' || AValue[i] == u'+')) {
    negatif = AValue[i] == u'-';
    ++i;
  }
  int64_t valeur = 0;
  bool chiffre = false;
  while (i < n && AValue[i] >= u'0' && AValue[i] <= u'9') {
    chiffre = true;
    // Accumulation stops once the value passes the 32-bit maximum, which keeps it far inside 64
    // bits however many digits follow. The digits are still consumed, so that a "%" after them is
    // seen.
    if (valeur <= std::numeric_limits<int32_t>::max()) valeur = valeur * 10 + (AValue[i].unicode() - u'0');
    ++i;
  }
  if (!chiffre) return 0;
  // Every number of the dialect is a size, a count or a percentage: bounded when read, so sums of them hold.
  const int32_t entier = TReglagesLongueursHtml::Borner(static_cast<double>(negatif ? -valeur : valeur));
  if (i < n && AValue[i] == u'%') return TReglagesLongueursHtml::Borner(MulDiv(entier, ABase, 100));
  return entier;
}

int32_t THtmlContent::ParseAbsInteger(const QString& AValue) {
  const int32_t n = ParseInteger(AValue, 0);
  // The smallest 32-bit integer has no positive counterpart, so abs would overflow on it; the
  // maximum is returned instead. The base of 0 above makes a percentage count as 0.
  return n == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : std::abs(n);
}

double THtmlContent::ParseFloat(const QString& AValue) {
  QString t = AValue;
  // Both "1,5" and "1.5" read as 1.5. Unlike ParseInteger, the conversion wants the whole text to
  // be a number: "1.5x" gives 0, as do infinity and NaN.
  t.replace(u',', u'.');
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return 0;
  return std::clamp<double>(v, -TReglagesLongueursHtml::LongueurMax(), TReglagesLongueursHtml::LongueurMax());
}

// Writes only the output that fits the unit and leaves the other as it was, so callers set both to
// 0 first. The returned unit tells which one counts. With AUnitless a bare number is taken as
// pixels, without the DPI ratio applied to "px" and "pt"; otherwise it changes nothing and only
// puNotDefined comes back.
TypeParamUnit THtmlContent::ParseLength(const QString& AValue, int32_t& APixels, int32_t& APerCent,
                                        bool AUnitless) const {
  const TypeParamUnit unite = ParseUnit(AValue);
  switch (unite) {
    case TypeParamUnit::puPt:
      // There are 72 points and 96 pixels to the inch: at a ratio of 1, "12pt" becomes 12 * 96 /
      // 72 = 16 pixels.
      APixels = TReglagesLongueursHtml::Borner(ParseInteger(AValue, 100) * DPIRatio() * 96 / 72);
      break;
    case TypeParamUnit::puPx: APixels = TReglagesLongueursHtml::Borner(ParseInteger(AValue, 100) * DPIRatio()); break;
    case TypeParamUnit::puPerCent: APerCent = ParseInteger(AValue, 100); break;
    case TypeParamUnit::puNotDefined:
      if (AUnitless) APixels = ParseInteger(AValue, 100);
      break;
  }
  return unite;
}

// Reads one to four lengths in the order top, right, bottom, left. The outputs are reset first, so
// an empty text clears the sides and returns false. A single word applies to all four; with two or
// three, the sides without a word stay at zero: "4px 8px" sets the top and the right only.
bool THtmlContent::ParseBoxSides(const QString& AValue, TBorderPixels& APixels, TRect& APerCent) const {
  APixels = {0, 0, 0, 0};
  APerCent = TRect();
  if (AValue.isEmpty()) return false;
  const QStringList mots = AValue.split(u' ');
  if (mots.size() == 1) {
    int32_t px = 0, pc = 0;
    ParseLength(mots[0], px, pc, true);
    APixels = {px, px, px, px};
    APerCent = {pc, pc, pc, pc};
    return true;
  }
  // TRect names its sides instead of indexing them; this table puts them in the same order as the
  // words and the pixel array, and the two must stay in step.
  int32_t* pourcents[] = {&APerCent.Top, &APerCent.Right, &APerCent.Bottom, &APerCent.Left};
  for (qsizetype i = 0; i < std::min<qsizetype>(4, mots.size()); ++i) {
    int32_t px = 0, pc = 0;
    ParseLength(mots[i], px, pc, true);
    APixels[static_cast<size_t>(i)] = px;
    *pourcents[i] = pc;
  }
  return true;
}

// Maps the CSS names onto the few pen styles: the relief styles and "double" are drawn solid,
// "none" and "hidden" clear. The comparison is case-sensitive, which suits the lower-cased values
// sent by ApplyAttribute. An unknown name leaves AStyle untouched, so a default set beforehand
// survives.
bool THtmlContent::ParseBorderStyle(const QString& AValue, TPenStyle& AStyle) {
  static const std::array<std::pair<std::u16string_view, TPenStyle>, 10> styles = {{
      {u"dotted", TPenStyle::psDot},
      {u"dashed", TPenStyle::psDash},
      {u"solid", TPenStyle::psSolid},
      {u"double", TPenStyle::psSolid},
      {u"groove", TPenStyle::psSolid},
      {u"ridge", TPenStyle::psSolid},
      {u"inset", TPenStyle::psSolid},
      {u"outset", TPenStyle::psSolid},
      {u"none", TPenStyle::psClear},
      {u"hidden", TPenStyle::psClear},
  }};
  for (const auto& [nom, style] : styles)
    if (QStringView(AValue) == QStringView(nom.data(), static_cast<qsizetype>(nom.size()))) {
      AStyle = style;
      return true;
    }
  return false;
}

// Accepts width, style and colour in any order, as in "red 2px solid". The first word starting
// with a digit is the width, and without one the method returns false before touching any output.
// The style defaults to solid and the colour to the frame colour.
bool THtmlContent::ParseBorder(const QString& AValue, int32_t& AWidth, TPenStyle& AStyle, TColor& AColor) const {
  QStringList mots = Mots(AValue);
  qsizetype iLargeur = -1;
  for (qsizetype i = 0; i < mots.size() && iLargeur < 0; ++i)
    if (mots[i][0].isDigit()) iLargeur = i;
  if (iLargeur < 0) return false;
  int32_t px = 0, pc = 0;
  // A bare number is not accepted as a length here: "1 solid" is recognised as a border, but its
  // width stays 0.
  ParseLength(mots[iLargeur], px, pc, false);
  AWidth = px;
  mots.removeAt(iLargeur);
  AStyle = TPenStyle::psSolid;
  for (qsizetype i = 0; i < mots.size(); ++i)
    if (ParseBorderStyle(mots[i], AStyle)) {
      // The style word is removed so that it is not tried as a colour below. The loop ends at
      // once, so the shifted indices do no harm.
      mots.removeAt(i);
      break;
    }
  AColor = CouleurCadre();
  // The first word that reads as a colour wins; words that mean nothing are passed over.
  for (const QString& m : mots) {
    TColor c;
    if (ParseCssColor(m, c, clNone)) {
      AColor = c;
      break;
    }
  }
  return true;
}

// Gives the four sides the same border. A text without a width, such as "none", clears them all,
// which is how a border set earlier is taken away.
bool THtmlContent::ParseBorderAll(const QString& AValue, TBorderPixels& APixels, TBorderStyles& AStyles,
                                  TBorderColors& AColors) const {
  int32_t largeur = 0;
  TPenStyle style = TPenStyle::psClear;
  TColor couleur = clNone;
  if (ParseBorder(AValue, largeur, style, couleur)) {
    APixels = {largeur, largeur, largeur, largeur};
    AStyles = {style, style, style, style};
    AColors = {couleur, couleur, couleur, couleur};
    return true;
  }
  APixels = {0, 0, 0, 0};
  AStyles = {TPenStyle::psClear, TPenStyle::psClear, TPenStyle::psClear, TPenStyle::psClear};
  AColors = {clNone, clNone, clNone, clNone};
  return false;
}

// ---------------------------------------------------------------------------------------------------------------
// CSS declarations

bool THtmlContent::ApplyCssProperty(TypeCssProperty AProperty, const QString& AValue) {
  using enum TypeCssProperty;
  // Returns the position of the value in the list, or -1. Several cases below cast this position
  // straight to an enumeration, so the order of the words must follow that of the enumerators. The
  // match is exact: "bold " with a trailing blank is not found.
  auto motCle = [&](std::initializer_list<std::u16string_view> AMots) -> int {
    int i = 0;
    for (const std::u16string_view m : AMots) {
      if (QStringView(AValue) == QStringView(m.data(), static_cast<qsizetype>(m.size()))) return i;
      ++i;
    }
    return -1;
  };
  // Sets one side of a margin or padding. Percentages and pixels live in separate stores and only
  // the one matching the unit is written. A bare number counts as pixels, and a text without
  // digits gives 0.
  auto cote = [&](TypeBorder ACote, TBorderPixels& APixels, TRect& APourcents) {
    int32_t px = 0, pc = 0;
    switch (ParseLength(AValue, px, pc, true)) {
      case TypeParamUnit::puPerCent:
        switch (ACote) {
          case TypeBorder::bTop: APourcents.Top = pc; break;
          case TypeBorder::bRight: APourcents.Right = pc; break;
          case TypeBorder::bBottom: APourcents.Bottom = pc; break;
          case TypeBorder::bLeft: APourcents.Left = pc; break;
        }
        break;
      default: APixels[Cote(ACote)] = px; break;
    }
  };
  // Sets one side of the border. Unlike ParseBorderAll, a text without a width leaves the side as
  // it was.
  auto bordureCote = [&](TypeBorder ACote) {
    int32_t largeur = 0;
    TPenStyle style = TPenStyle::psSolid;
    TColor couleur = clNone;
    if (!ParseBorder(AValue, largeur, style, couleur)) return;
    FBorderPixels[Cote(ACote)] = largeur;
    FBorderStyles[Cote(ACote)] = style;
    FBorderColors[Cote(ACote)] = couleur;
  };
  // Receives the percentages of border and outline widths, which are not kept: a width of "10%"
  // ends up as 0 pixels.
  TRect ignore;
  // True means that the property belongs to this level, even when its value was unreadable and
  // changed nothing. False leaves it to the derived class.
  switch (AProperty) {
    case cpFontFamily: {
      QString nom = AValue;
      // Only the first family of the list is kept: "'arial', serif" gives arial. The quotes are
      // removed throughout, before the comma is looked for.
      nom.remove(u'\'');
      const qsizetype virgule = nom.indexOf(u',');
      FftName = virgule >= 0 ? nom.left(virgule) : nom;
      return true;
    }
    case cpFontSize: {
      // Called before the value is read, so that "smaller" and "larger" step from the delta in
      // force after it and the settings below are not made ahead of it.
      InheritStyles();
      // Steps in the order of the words in the next line: "small" is 0, "medium" 1 and "xx-large"
      // 4. These words set the delta, whereas "smaller" and "larger" move it by one.
      static constexpr int32_t pas[] = {-2, -1, 0, 1, 2, 3, 4};
      const int i = motCle({u"xx-small", u"x-small", u"small", u"medium", u"large", u"x-large", u"xx-large"});
      if (i >= 0) {
        FDeltaFtSize = pas[i];
        return true;
      }
      if (AValue == QStringLiteral("smaller")) {
        --FDeltaFtSize;
        return true;
      }
      if (AValue == QStringLiteral("larger")) {
        ++FDeltaFtSize;
        return true;
      }
      if (motCle({u"length", u"%", u"inherit"}) >= 0) return true;
      switch (ParseUnit(AValue)) {
        case TypeParamUnit::puPt:
          // Points are stored as written, with their unit, while pixels are already multiplied by
          // the DPI ratio. A size without a known unit only resets the unit and leaves the number.
          FftSize = std::abs(ParseInteger(AValue, 100));
          FFtUnit = TypeParamUnit::puPt;
          break;
        case TypeParamUnit::puPx:
          FftSize = TReglagesLongueursHtml::Borner(ParseInteger(AValue, 100) * DPIRatio());
          FFtUnit = TypeParamUnit::puPx;
          break;
        default: FFtUnit = TypeParamUnit::puNotDefined; break;
      }
      return true;
    }
    case cpFontStyle: {
      const int i = motCle({u"normal", u"italic", u"oblique", u"none", u"inherit"});
      if (i < 0) return true;
      FFontStyle = static_cast<TypeFontStyle>(i);
      // "normal" and "none" remove the italic; "inherit" is recorded but leaves the font styles
      // alone.
      if (FFontStyle == TypeFontStyle::ftsItalic || FFontStyle == TypeFontStyle::ftsOblique)
        FftStyles.Inclure(TFontStyle::fsItalic);
      else if (FFontStyle != TypeFontStyle::ftsInherit)
        FftStyles.Exclure(TFontStyle::fsItalic);
      return true;
    }
    case cpFontWeight: {
      const int i = motCle({u"normal", u"bold", u"bolder", u"lighter", u"inherit", u"size"});
      if (i >= 0) {
        FFontWeight = static_cast<TypeFontWeight>(i);
        // "inherit" and "size" fall through both tests: they are recorded without changing the
        // bold style.
        if (FFontWeight == TypeFontWeight::fwNormal || FFontWeight == TypeFontWeight::fwLighter)
          FftStyles.Exclure(TFontStyle::fsBold);
        else if (FFontWeight == TypeFontWeight::fwBold || FFontWeight == TypeFontWeight::fwBolder)
          FftStyles.Inclure(TFontStyle::fsBold);
        return true;
      }
      bool ok = false;
      const int poids = AValue.trimmed().toInt(&ok);
      if (!ok) return true;
      FBoldValue = poids;
      // Numeric weights come down to two: 400 and below is normal, above is bold, so 500 is
      // already bold. The number itself stays in FBoldValue.
      if (poids > 400) {
        FFontWeight = TypeFontWeight::fwBold;
        FftStyles.Inclure(TFontStyle::fsBold);
      } else {
        FFontWeight = TypeFontWeight::fwNormal;
        FftStyles.Exclure(TFontStyle::fsBold);
      }
      return true;
    }
    case cpTextDecoration: {
      const int i = motCle({u"inherit", u"underline", u"line-through", u"none"});
      if (i < 0) return true;
      const auto mot = static_cast<TypeTextDeco>(i);
      if (mot == TypeTextDeco::tdInherit) {
        // "inherit" replaces the whole set, while the other words add to it and remove the inherit
        // mark. Two declarations, underline then line-through, therefore give both lines.
        FTextDeco = TypeTextDecos{TypeTextDeco::tdInherit};
        return true;
      }
      if (mot == TypeTextDeco::tdUnderline) FftStyles.Inclure(TFontStyle::fsUnderline);
      if (mot == TypeTextDeco::tdLineThrough) FftStyles.Inclure(TFontStyle::fsStrikeOut);
      if (mot == TypeTextDeco::tdNone) {
        FftStyles.Exclure(TFontStyle::fsUnderline);
        FftStyles.Exclure(TFontStyle::fsStrikeOut);
      }
      FTextDeco.Exclure(TypeTextDeco::tdInherit);
      FTextDeco.Inclure(mot);
      return true;
    }
    case cpTextAlign: {
      const int i = motCle({u"left", u"right", u"center", u"justify", u"inherit"});
      if (i >= 0) FHAlign = static_cast<TypeHAlignment>(i);
      return true;
    }
    case cpVerticalAlign: {
      const int i = motCle({u"inherit", u"top", u"center", u"bottom"});
      if (i >= 0) FVAlign = static_cast<TypeVAlignment>(i);
      return true;
    }
    // These three concern blocks only; returning false lets THtmlBlock::ApplyCssProperty read
    // them.
    case cpLineHeight:
    case cpListStyleType:
    case cpTransform: return false;
    case cpColor: {
      // An unreadable colour does not keep the previous one: the text goes back to the document's
      // font colour, or to clNone outside a document. The background goes back to clNone.
      const TColor repli = FDocument ? FDocument->DocumentFontColor() : clNone;
      TColor c;
      FColors[TypeFontColorStyle::fcsFont] = LireCouleur(AValue, c, repli) ? c : repli;
      return true;
    }
    case cpBackgroundColor: {
      TColor c;
      FColors[TypeFontColorStyle::fcsBkg] = LireCouleur(AValue, c, clNone) ? c : clNone;
      return true;
    }
    case cpWidth:
    case cpHeight: {
      int32_t px = 0, pc = 0;
      const TypeParamUnit u = ParseLength(AValue, px, pc, false);
      const bool largeur = AProperty == cpWidth;
      // Without a unit the declaration is ignored, so "100" or "auto" leaves the size alone. A
      // negative size counts by its magnitude, and the smallest integer, which abs cannot turn
      // positive, becomes 0. Pixels and percentages have their own fields.
      if (u == TypeParamUnit::puPt || u == TypeParamUnit::puPx)
        (largeur ? FWidth : FHeight) = px == std::numeric_limits<int32_t>::min() ? 0 : std::abs(px);
      else if (u == TypeParamUnit::puPerCent)
        (largeur ? FWidthPerCent : FHeightPerCent) = pc == std::numeric_limits<int32_t>::min() ? 0 : std::abs(pc);
      return true;
    }
    case cpBorderWidth: ParseBoxSides(AValue, FBorderPixels, ignore); return true;
    case cpOutlineWidth: ParseBoxSides(AValue, FOutlinePixels, ignore); return true;
    case cpBorderStyle: {
      TPenStyle s;
      if (ParseBorderStyle(AValue, s)) FBorderStyles = {s, s, s, s};
      return true;
    }
    case cpOutlineStyle: ParseBorderStyle(AValue, FOutlineStyles[0]); return true;
    case cpBorderColor: LireCouleurs(AValue, FBorderColors, CouleurCadre()); return true;
    case cpOutlineColor: LireCouleurs(AValue, FOutlineColors, CouleurCadre()); return true;
    case cpBorderRadius: {
      int32_t px = 0, pc = 0;
      const TypeParamUnit u = ParseLength(AValue, px, pc, true);
      FBorderRadius = u == TypeParamUnit::puPerCent ? pc : px;
      return true;
    }
    case cpOutline: ParseBorderAll(AValue, FOutlinePixels, FOutlineStyles, FOutlineColors); return true;
    case cpBorder: ParseBorderAll(AValue, FBorderPixels, FBorderStyles, FBorderColors); return true;
    case cpMargin: ParseBoxSides(AValue, FMarginPixels, FMarginPerCent); return true;
    case cpPadding: ParseBoxSides(AValue, FPaddingPixels, FPaddingPerCent); return true;
    case cpMarginLeft: cote(TypeBorder::bLeft, FMarginPixels, FMarginPerCent); return true;
    case cpMarginTop: cote(TypeBorder::bTop, FMarginPixels, FMarginPerCent); return true;
    case cpMarginRight: cote(TypeBorder::bRight, FMarginPixels, FMarginPerCent); return true;
    case cpMarginBottom: cote(TypeBorder::bBottom, FMarginPixels, FMarginPerCent); return true;
    case cpPaddingLeft: cote(TypeBorder::bLeft, FPaddingPixels, FPaddingPerCent); return true;
    case cpPaddingTop: cote(TypeBorder::bTop, FPaddingPixels, FPaddingPerCent); return true;
    case cpPaddingRight: cote(TypeBorder::bRight, FPaddingPixels, FPaddingPerCent); return true;
    case cpPaddingBottom: cote(TypeBorder::bBottom, FPaddingPixels, FPaddingPerCent); return true;
    case cpBorderLeft: bordureCote(TypeBorder::bLeft); return true;
    case cpBorderTop: bordureCote(TypeBorder::bTop); return true;
    case cpBorderRight: bordureCote(TypeBorder::bRight); return true;
    case cpBorderBottom: bordureCote(TypeBorder::bBottom); return true;
    case cpTextShadow: {
      // "none" anywhere in the value switches the shadow off, before the words are cut.
      if (AValue.contains(QStringLiteral("none"))) {
        FShadowText = TypeOnOffNot::SetOff;
        return true;
      }
      const QStringList mots = Mots(AValue);
      FShadowText = TypeOnOffNot::SetOn;
      // The first two words are the horizontal and vertical offsets, 0 when missing. ParseInteger
      // ignores their unit and no DPI ratio is applied: "2px 3px gray" gives 2 by 3.
      FShadowSize = QSize(mots.size() > 0 ? ParseInteger(mots[0], 0) : 0, mots.size() > 1 ? ParseInteger(mots[1], 0) : 0);
      TColor c = clBlack;
      // All the words from the third on are joined again, since a colour such as "rgb(1, 2, 3)"
      // contains blanks. Black stands in when they do not form a colour.
      if (mots.size() > 2 && !ParseCssColor(mots.mid(2).join(u' ').trimmed(), c, clBlack)) c = clBlack;
      FShadowClr = c;
      return true;
    }
    case cpOverflow: {
      const int i = motCle({u"visible", u"hidden", u"inherit"});
      if (i >= 0) FOverflowAttribute = static_cast<TypeOverflowAttribute>(i);
      return true;
    }
    case cpTextOverflow: {
      const int i = motCle({u"clip", u"ellipsis", u"inherit"});
      if (i >= 0) FTxtOverflowAttribute = static_cast<TypeTxtOverflowAttr>(i);
      return true;
    }
    case cpWhiteSpace: {
      const int i = motCle({u"normal", u"nowrap", u"inherit"});
      if (i >= 0) FWhiteSpace = static_cast<TypeWhiteSpace>(i);
      return true;
    }
  }
  return false;
}

// Runs the common version first and reads only what it declined. The result returned is that of
// the common version, so it stays false for the three properties handled here; ApplyAttribute
// ignores it.
bool THtmlBlock::ApplyCssProperty(TypeCssProperty AProperty, const QString& AValue) {
  const bool resultat = THtmlContent::ApplyCssProperty(AProperty, AValue);
  if (resultat || AValue.isEmpty()) return resultat;
  switch (AProperty) {
    case TypeCssProperty::cpLineHeight: {
      int32_t px = 0, pc = 0;
      switch (ParseLength(AValue, px, pc, true)) {
        case TypeParamUnit::puPt:
        case TypeParamUnit::puPx: FLineHeight = px; break;
        case TypeParamUnit::puPerCent: FLineHPerCent = pc; break;
        case TypeParamUnit::puNotDefined:
          // A bare number is a factor, read again as a decimal because ParseInteger would cut
          // "1.5" to 1. The fixed height is reset so that it does not compete with the factor.
          FLineHFactor = ParseFloat(AValue);
          FLineHeight = 0;
          break;
      }
      break;
    }
    case TypeCssProperty::cpListStyleType:
      if (auto v = ValeurDeNom<TypeUlAttribute>(NomsListesPuces, AValue, false)) FUlAttribute = *v;
      break;
    case TypeCssProperty::cpTransform: {
      const qsizetype p = AValue.indexOf(QStringLiteral("rotate("));
      // Skips the seven characters of "rotate(" and reads at most three: "rotate(90deg)" gives
      // "90d", hence 90. The remainder brings a full turn of 360 back to 0.
      if (p >= 0) FTextAngle = ParseInteger(AValue.mid(p + 7, 3), 0) % 360;
      break;
    }
    default: break;
  }
  return resultat;
}

// ---------------------------------------------------------------------------------------------------------------
// Attributes

void THtmlContent::ApplyAttribute(const QString&, TypeHtmlAttribute AAttribute, const QString& AValue, bool) {
  using enum TypeHtmlAttribute;
  // Handles what all nodes share; the derived versions call this first and then treat their own
  // attributes. The marks such as hidden are set by the mere presence of the attribute, whatever
  // its value says.
  switch (AAttribute) {
    case haId: FId = AValue; break;
    case haClass:
      FClass = AValue;
      // The class is stored before the hook runs, so the hook can already read it from the node.
      if (FDocument && FDocument->OnDecodeClass) FDocument->OnDecodeClass(AValue, this);
      break;
    case haTitle: FTitle = AValue; break;
    case haOnClick: FOnClick = AValue; break;
    case haOnMouseOver: FOnMouseOver = AValue; break;
    case haOnMouseOut: FOnMouseOut = AValue; break;
    case haHidden: FHidden = true; break;
    case haOverrideFtSize: FOverrideFtSize = true; break;
    case haBorder: {
      const int32_t n = ParseAbsInteger(AValue);
      // A border of 0 does not clear an existing one; the attribute only ever adds a solid frame
      // in the frame colour.
      if (n > 0) {
        const int32_t l = TReglagesLongueursHtml::Borner(n * DPIRatio());
        FBorderPixels = {l, l, l, l};
        FBorderStyles = {TPenStyle::psSolid, TPenStyle::psSolid, TPenStyle::psSolid, TPenStyle::psSolid};
        const TColor c = CouleurCadre();
        FBorderColors = {c, c, c, c};
      }
      break;
    }
    case haTag:
      // A tag that is not a number is logged and the previous one is kept.
      if (const auto n = LireEntier64(AValue, false))
        FNodeTag = *n;
      else
        Tracer(this, QStringLiteral("tag"), AValue, QStringLiteral("pas un nombre"));
      break;
    case haTObject: {
      // Hexadecimal even without a prefix: "1A" is 26. The number only serves as a key for the
      // document's registered objects, and an unknown key or a node without a document gives a
      // null object.
      const auto n = LireEntier64(AValue, true);
      if (!n) {
        Tracer(this, QStringLiteral("tobject"), AValue, QStringLiteral("pas un nombre"));
        break;
      }
      FNodeData = FDocument ? FDocument->ObjetEnregistre(*n) : nullptr;
      if (!FNodeData) Tracer(this, QStringLiteral("tobject"), AValue, QStringLiteral("objet inconnu"));
      break;
    }
    default: break;
  }
}

void THtmlInLine::ApplyAttribute(const QString& APropertyName, TypeHtmlAttribute AAttribute, const QString& AValue,
                                 bool AAvecValeur) {
  THtmlContent::ApplyAttribute(APropertyName, AAttribute, AValue, AAvecValeur);
  using enum TypeHtmlAttribute;
  using enum TypeHtmlInLine;
  switch (AAttribute) {
    case haStyle: {
      static const TypeHtmlsInLine avecStyle{hiSpan,     hiA,   hiHr,  hiInput, hiSelect,
                                             hiTextArea, hiPre, hiImg, hiVornFont};
      // Inline types accept styles only when listed here, so a new type takes none until it is
      // added. Blocks work the other way round, with a list of exclusions.
      if (!avecStyle.Contient(FInLineType)) break;
      if (auto p = ValeurDeNom<TypeCssProperty>(NomsProprietesCss, APropertyName, false))
        ApplyCssProperty(*p, AValue.toLower());
      break;
    }
    case haHref:
      if (FInLineType != hiA) break;
      // "&amp;" must be replaced last: "&amp;gt;" then yields the text "&gt;", where the reverse
      // order would go on to turn it into ">".
      FURL = QString(AValue).replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
      if (!FURL.isEmpty()) AppliquerStyleLien(FURL.startsWith(u'#'));
      break;
    case haClass:
      if (FInLineType != hiA) break;
      FUrlType = UrlTypeDeClasse(AValue);
      // The link style is applied from both href and class, so that the two attributes may come in
      // either order. A leading "#" marks a target within the document.
      AppliquerStyleLien(FURL.startsWith(u'#'));
      break;
    case haType:
      if (FInLineType != hiInput) break;
      if (auto t = ValeurDeNom<TypeInputAttribute>(NomsTypesInput, AValue, false)) {
        FInputAttribute = *t;
        // An input aligns to the right by default, but only while its alignment is inherited, so
        // one set earlier is kept.
        if (FHAlign == TypeHAlignment::haInherit) FHAlign = TypeHAlignment::haRight;
      }
      break;
    // FMaxLValue is emptied here and with the maximum length, so that it does not outlive a change
    // of either.
    case haValue: FValue = AValue; FMaxLValue.clear(); break;
    case haName: FName = AValue; break;
    case haChecked: FChecked = true; break;
    case haDisabled: FDisabled = true; break;
    case haDown: FDown = true; break;
    case haReadOnly: FReadOnly = true; break;
    case haRows: FRows = ParseAbsInteger(AValue); break;
    case haCols: FCols = ParseAbsInteger(AValue); break;
    case haMaxLength: FMaxLength = ParseAbsInteger(AValue); FMaxLValue.clear(); break;
    case haSize: FInputSize = ParseAbsInteger(AValue); break;
    case haSrc:
      if (FInLineType == hiImg) LireImage(AValue);
      break;
    case haResourceId:
      FResourceId = AValue;
      LireImageRessource(AValue);
      break;
    // Only the first UTF-16 unit of the value counts.
    case haVornCode: FVornCode = AValue.isEmpty() ? 0 : AValue[0].unicode(); break;
    case haFFVornCode: FFullFrmVornCode = AValue.isEmpty() ? 0 : AValue[0].unicode(); break;
    case haVornSup:
      // An unknown name falls back to none here and for the two colours below, whereas an unknown
      // ratio keeps the previous one.
      FVornSuperPos = ValeurDeNom<TypeVornFontSuperposition>(NomsVornFontSuperposition, AValue, true)
                          .value_or(TypeVornFontSuperposition::fsNone);
      break;
    case haVornSupClr:
      FVornSupClr = ValeurDeNom<TypeVornFontColor>(NomsVornFontColor, AValue, true).value_or(TypeVornFontColor::fcNone);
      break;
    case haFFVornClr:
      FFullFrmVornClr =
          ValeurDeNom<TypeVornFontColor>(NomsVornFontColor, AValue, true).value_or(TypeVornFontColor::fcNone);
      break;
    case haFFVornRatio:
      if (auto r = ValeurDeNom<TypeVornFontRatio>(NomsVornFontRatio, AValue, true)) FFullFrmVornRatio = *r;
      break;
    case haVornSupTxt: FVornStateText = AValue; break;
    case haVornDtrClr: {
      TColor c;
      FVornDetourColor = LireCouleur(AValue, c, clNone) ? c : clNone;
      break;
    }
    case haVornDtrFr: FVornDetourForce = true; break;
    case haVornBlcDs: FVornFontRondBlancEnDessous = true; break;
    case haFFVornDtr: FFullFrmDetour = true; break;
    default: break;
  }
}

void THtmlInLine::LireImage(const QString& AValue) {
  QString url = AValue;
  // Encoded data may be wrapped over several lines in the text; the breaks are removed before
  // decoding.
  url.remove(u'\r').remove(u'\n');
  QString erreur;
  FImage = DecoderImageDataUrl(url, erreur);
  // The image is replaced even on failure, and a failure is logged only when the decoder gave a
  // reason.
  if (FImage.isNull() && !erreur.isEmpty()) Tracer(this, QStringLiteral("src"), url, erreur);
}

// Looks for the name in the picture cache first, then as a JPEG resource, then as a bitmap, each
// attempt following the failure of the one before. An empty name changes nothing.
void THtmlInLine::LireImageRessource(const QString& ANom) {
  if (ANom.isEmpty()) return;
  FPng = ImageDepuisCache(ANom);
  if (!FPng) {
    try {
      FImage = ChargerJpegRessource(ANom);
    } catch (const Exception&) {
      try {
        FImage = ChargerBitmapRessource(ANom);
      } catch (const Exception&) {
        // No picture of that name: the node draws none.
      }
    }
    return;
  }
  // For printing, the PNG is rendered once into FImage over the document's automatic back colour.
  // Clearing FPng afterwards leaves the node with the plain image only.
  if (FDocument && FDocument->DrawOptions().Contient(TypeDrawOption::doPrintMode)) {
    FPng->InitTransparentBitmap(FImage, FDocument->AutoBackColor());
    FPng = nullptr;
  }
}

void THtmlBlock::ApplyAttribute(const QString& APropertyName, TypeHtmlAttribute AAttribute, const QString& AValue,
                                bool AAvecValeur) {
  THtmlContent::ApplyAttribute(APropertyName, AAttribute, AValue, AAvecValeur);
  using enum TypeHtmlAttribute;
  using enum TypeHtmlBlock;
  switch (AAttribute) {
    case haStyle: {
      static const TypeHtmlsBlock sansStyle{hbHead, hbMeta, hbScript, hbLink, hbCaption};
      // Lists the blocks that refuse styles; a new block type accepts them unless it is added
      // here.
      if (sansStyle.Contient(FBlockType)) break;
      if (auto p = ValeurDeNom<TypeCssProperty>(NomsProprietesCss, APropertyName, false))
        ApplyCssProperty(*p, AValue.toLower());
      break;
    }
    case haType:
      // The same attribute names a bullet for one kind of list and a numbering for the other. An
      // unknown name keeps the current choice.
      if (FBlockType == hbUl) {
        if (auto v = ValeurDeNom<TypeUlAttribute>(NomsListesPuces, AValue, false)) FUlAttribute = *v;
      } else if (FBlockType == hbOl) {
        if (auto v = ValeurDeNom<TypeOlAttribute>(NomsNumerotations, AValue, false)) FOlAttribute = *v;
      }
      break;
    case haRowSpan:
    case haColSpan: {
      // Spans of 0 and 1 are both stored as 0, which stands for no span; "3" is stored as 3.
      const int32_t n = ParseAbsInteger(AValue);
      (AAttribute == haRowSpan ? FRowSpan : FColSpan) = n <= 1 ? 0 : n;
      break;
    }
    case haCellPadding: FCellPadding = ParseAbsInteger(AValue); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Reading an opening tag

void THtmlContent::ReadAttributes(QStringView ATexte) {
  // The attributes that may take effect without a value. Any other known name standing alone is
  // skipped.
  static const std::array<TypeHtmlAttribute, 8> sansValeur = {
      TypeHtmlAttribute::haChecked,   TypeHtmlAttribute::haDisabled, TypeHtmlAttribute::haReadOnly,
      TypeHtmlAttribute::haHidden,    TypeHtmlAttribute::haVornDtrFr, TypeHtmlAttribute::haVornBlcDs,
      TypeHtmlAttribute::haFFVornDtr, TypeHtmlAttribute::haOverrideFtSize};
  const qsizetype n = ATexte.size();
  qsizetype i = 0;
  while (i < n) {
    while (i < n && ATexte[i] == u' ') ++i;
    const qsizetype debut = i;
    while (i < n && ATexte[i] != u' ' && ATexte[i] != u'/' && ATexte[i] != u'=' && ATexte[i] != u'>') ++i;
    if (i > debut) {
      const QString nom = ATexte.mid(debut, i - debut).toString().toLower();
      const auto attribut = ValeurDeNom<TypeHtmlAttribute>(NomsAttributsHtml, nom, false);
      if (attribut && i < n && ATexte[i] == u'=') {
        ++i;
        if (i >= n || ATexte[i] != u'"') return;
        const qsizetype debutValeur = i + 1;
        qsizetype fin = debutValeur;
        while (fin < n && ATexte[fin] != u'"') ++fin;
        if (fin >= n) return;
        // An empty value is not applied at all. The position then moves to the closing quote,
        // which the increment at the end of the loop steps over.
        if (fin > debutValeur) ApplyStyleAttribute(*attribut, ATexte.mid(debutValeur, fin - debutValeur));
        i = fin;
      } else if (attribut && (i >= n || ATexte[i] == u' ' || ATexte[i] == u'>' ||
                              (ATexte[i] == u'/' && i + 1 < n && ATexte[i + 1] == u'>'))) {
        if (std::find(sansValeur.begin(), sansValeur.end(), *attribut) != sansValeur.end())
          ApplyAttribute(QString(), *attribut, QString(), false);
      } else if (!attribut && i < n && ATexte[i] == u'=') {
        // An unknown name: its value's characters are read by the following rounds.
        ++i;
        // The position is already past the "=", so the increment at the end of the loop must be
        // avoided or it would swallow a character.
        continue;
      }
      if (i < n && ATexte[i] == u'>') return;
    }
    ++i;
  }
}

// Passes other attributes on unchanged and cuts a style into declarations: "color: red; width:
// 10px" makes two calls, with the names color and width. The last one needs no ";".
void THtmlContent::ApplyStyleAttribute(TypeHtmlAttribute AAttribute, QStringView AValue) {
  if (AAttribute != TypeHtmlAttribute::haStyle) {
    ApplyAttribute(QString(), AAttribute, AValue.toString(), true);
    return;
  }
  const qsizetype n = AValue.size();
  qsizetype i = 0;
  while (i < n) {
    while (i < n && AValue[i] == u' ') ++i;
    const qsizetype debutNom = i;
    while (i < n && AValue[i] != u':' && AValue[i] != u'>') ++i;
    // A piece without ":" ends the reading, and the declarations before it remain applied.
    if (i >= n || AValue[i] == u'>') return;
    const QString nom = AValue.mid(debutNom, i - debutNom).toString().toLower().trimmed();
    ++i;
    while (i < n && AValue[i] == u' ') ++i;
    const qsizetype debutValeur = i;
    while (i < n && AValue[i] != u';' && AValue[i] != u'>') ++i;
    // Blanks before the value were skipped, but those after it are kept, unlike around the name.
    // LireCouleur and the keyword comparisons therefore see them and refuse such a value.
    ApplyAttribute(nom, TypeHtmlAttribute::haStyle, AValue.mid(debutValeur, i - debutValeur).toString(), true);
    if (i >= n || AValue[i] == u'>') return;
    ++i;
  }
}
