#pragma once
// The run-time library's conversions of texts to numbers (StrToInt and friends), with its rules: blanks before
// the number are skipped, blanks after it are not; an optional sign; decimal digits, or hexadecimal ones after
// "$", "0x" or "x"; a value outside the type is refused. The raising forms give the library's French texts.

#include "Plateforme/Format.h"

#include <QString>
#include <QStringView>
#include <cstdint>

namespace RtlTextes {
inline constexpr char16_t EntierIncorrect[] = u"'%s' n'est pas une valeur entière correcte";
inline constexpr char16_t FlottantIncorrect[] = u"'%s' n'est pas une valeur en virgule flottante correcte";
inline constexpr char16_t DebordementEntier[] = u"Débordement d'entier";
inline constexpr char16_t BooleenIncorrect[] = u"'%s' n'est pas une valeur booléenne correcte";
}  // namespace RtlTextes

bool TryStrToInt64(QStringView texte, int64_t& valeur);
bool TryStrToUInt64(QStringView texte, uint64_t& valeur);
bool TryStrToInt(QStringView texte, int32_t& valeur);
// Raise EConvertError "'…' n'est pas une valeur entière correcte".
int64_t StrToInt64(QStringView texte);
uint64_t StrToUInt64(QStringView texte);
int32_t StrToInt(QStringView texte);
// The default when the text is not an integer of 32 bits.
int32_t StrToIntDef(QStringView texte, int32_t defaut);

// A floating value written with the decimal separator of the settings, an optional exponent ("E" or "e"),
// blanks allowed around it; no thousands separator.
bool TryStrToFloat(QStringView texte, double& valeur, const TFormatSettings& reglages = FormatSettings());
// Raises EConvertError "'…' n'est pas une valeur en virgule flottante correcte".
double StrToFloat(QStringView texte, const TFormatSettings& reglages = FormatSettings());

// "True" or "False" in any case, or a number (0 false, any other true), as the run-time library reads Booleans.
bool TryStrToBool(QStringView texte, bool& valeur);
// Raises EConvertError "'…' n'est pas une valeur booléenne correcte".
bool StrToBool(QStringView texte);
