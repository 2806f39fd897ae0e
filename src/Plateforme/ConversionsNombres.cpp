/*
 * Turns texts into integers, floating values and Booleans. Integer readers skip leading spaces,
 * take the sign, then share one routine that builds an unsigned 64-bit magnitude; sign and range
 * are applied afterwards, the 32-bit form going through the 64-bit one. Floating values are
 * rewritten in ASCII for std::from_chars, and Booleans fall back on them. The Try forms write
 * their output only on success.
 */
#include "Plateforme/ConversionsNombres.h"

#include "Plateforme/Exceptions.h"

#include <charconv>
#include <string>

namespace {

// Digits of the number after the blanks and the sign: its magnitude, or false.
bool LireMagnitude(QStringView texte, qsizetype i, uint64_t& magnitude) {
  int base = 10;
  if (i < texte.size() && texte[i] == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < texte.size() && texte[i] == u'0' && (texte[i + 1] == u'x' || texte[i + 1] == u'X')) {
    base = 16;
    i += 2;
  } else if (i < texte.size() && (texte[i] == u'x' || texte[i] == u'X')) {
    base = 16;
    ++i;
  }
  // Refuses an empty text, a lone sign and a bare prefix such as "$" or "0x"; a lone "0" matches
  // no prefix and stays decimal.
  if (i >= texte.size()) return false;
  uint64_t v = 0;
  for (; i < texte.size(); ++i) {
    const char16_t c = texte[i].unicode();
    int chiffre;
    if (c >= u'0' && c <= u'9') chiffre = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f') chiffre = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F') chiffre = c - u'A' + 10;
    else return false;
    // Tested before multiplying, since unsigned overflow would wrap silently: after
    // 1844674407370955161 in base 10, a digit 5 gives exactly UINT64_MAX and passes, a 6 is
    // refused.
    if (v > (UINT64_MAX - static_cast<uint64_t>(chiffre)) / static_cast<uint64_t>(base)) return false;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(chiffre);
  }
  magnitude = v;
  return true;
}

qsizetype SauterBlancs(QStringView texte) {
  qsizetype i = 0;
  while (i < texte.size() && texte[i] == u' ') ++i;
  return i;
}

[[noreturn]] void LeverEntierIncorrect(QStringView texte) {
  throw EConvertError(QString::fromUtf16(RtlTextes::EntierIncorrect), {texte.toString()});
}

}  // namespace

bool TryStrToInt64(QStringView texte, int64_t& valeur) {
  qsizetype i = SauterBlancs(texte);
  bool negatif = false;
  if (i < texte.size() && (texte[i] == u'-' || texte[i] == u'+')) negatif = texte[i++] == u'-';
  uint64_t magnitude;
  if (!LireMagnitude(texte, i, magnitude)) return false;
  // The negative side reaches one further: 9223372036854775808 is accepted only after "-".
  if (negatif ? magnitude > static_cast<uint64_t>(INT64_MAX) + 1 : magnitude > static_cast<uint64_t>(INT64_MAX))
    return false;
  // Negated while still unsigned, because INT64_MIN has no positive counterpart to negate as
  // int64_t.
  valeur = negatif ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

bool TryStrToUInt64(QStringView texte, uint64_t& valeur) {
  qsizetype i = SauterBlancs(texte);
  // A "-" is left in place and fails as a digit, so even "-0" is refused.
  if (i < texte.size() && texte[i] == u'+') ++i;
  return LireMagnitude(texte, i, valeur);
}

bool TryStrToInt(QStringView texte, int32_t& valeur) {
  int64_t v;
  // Hexadecimal gets no wrap to negative: "$FFFFFFFF" reads as 4294967295 and is refused, not
  // turned into -1.
  if (!TryStrToInt64(texte, v) || v < INT32_MIN || v > INT32_MAX) return false;
  valeur = static_cast<int32_t>(v);
  return true;
}

int64_t StrToInt64(QStringView texte) {
  int64_t v;
  if (!TryStrToInt64(texte, v)) LeverEntierIncorrect(texte);
  return v;
}

uint64_t StrToUInt64(QStringView texte) {
  uint64_t v;
  if (!TryStrToUInt64(texte, v)) LeverEntierIncorrect(texte);
  return v;
}

int32_t StrToInt(QStringView texte) {
  int32_t v;
  if (!TryStrToInt(texte, v)) LeverEntierIncorrect(texte);
  return v;
}

bool TryStrToFloat(QStringView texte, double& valeur, const TFormatSettings& reglages) {
  const QStringView t = texte.trimmed();
  if (t.isEmpty()) return false;
  std::string ascii;
  ascii.reserve(static_cast<size_t>(t.size()));
  for (QChar c : t) {
    // With a comma as separator, "1,5" becomes "1.5" while "1.5" is refused. Other letters being
    // refused too, "inf" and "nan" never reach from_chars.
    if (c == reglages.DecimalSeparator) ascii.push_back('.');
    else if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'e' || c == u'E') ascii.push_back(static_cast<char>(c.unicode()));
    else return false;
  }
  // from_chars takes no leading "+": the library does.
  const char* debut = ascii.data();
  const char* fin = debut + ascii.size();
  bool negatif = false;
  if (*debut == '+' || *debut == '-') negatif = *debut++ == '-';
  // from_chars accepts a minus itself, so a second sign such as "+-5" must be stopped here.
  if (debut == fin || *debut == '+' || *debut == '-') return false;
  double v;
  const auto [p, erreur] = std::from_chars(debut, fin, v, std::chars_format::general);
  // An unread remainder, as in "1.5.2", or a value out of range, as in "1e999", fails.
  if (erreur != std::errc() || p != fin) return false;
  valeur = negatif ? -v : v;
  return true;
}

double StrToFloat(QStringView texte, const TFormatSettings& reglages) {
  double v;
  if (!TryStrToFloat(texte, v, reglages))
    throw EConvertError(QString::fromUtf16(RtlTextes::FlottantIncorrect), {texte.toString()});
  return v;
}

int32_t StrToIntDef(QStringView texte, int32_t defaut) {
  int32_t v;
  return TryStrToInt(texte, v) ? v : defaut;
}

bool TryStrToBool(QStringView texte, bool& valeur) {
  if (texte.compare(u"True", Qt::CaseInsensitive) == 0) {
    valeur = true;
    return true;
  }
  if (texte.compare(u"False", Qt::CaseInsensitive) == 0) {
    valeur = false;
    return true;
  }
  // Blanks are trimmed for numbers only: " 1 " is true, but " True " fails both comparisons and
  // then the number reading.
  double nombre = 0;
  if (!TryStrToFloat(texte, nombre)) return false;
  valeur = nombre != 0;
  return true;
}

bool StrToBool(QStringView texte) {
  bool valeur = false;
  if (!TryStrToBool(texte, valeur))
    throw EConvertError(QString::fromUtf16(RtlTextes::BooleenIncorrect), {texte.toString()});
  return valeur;
}
