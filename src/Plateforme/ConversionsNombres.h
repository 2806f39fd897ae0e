#pragma once
// Number texts read back, with the run-time library's rules (StrToInt, TextToFloat and their Try and Def forms).
//
// Whole numbers: leading spaces, an optional sign, then decimal digits, or hexadecimal ones after "$" or "0x";
// nothing may follow. A value beyond the type's range is a failure, never a truncated number.
// Floats: leading and trailing spaces, an optional sign, digits with at most one decimal separator of the
// format settings (at least one digit), an optional exponent "E" or "e" with its sign and digits. No
// thousands separator.

#include "Plateforme/Format.h"

#include <QStringView>
#include <cstdint>

bool TryStrToInt(QStringView texte, int32_t& valeur);
bool TryStrToInt64(QStringView texte, int64_t& valeur);
int32_t StrToIntDef(QStringView texte, int32_t defaut);

bool TryStrToFloat(QStringView texte, double& valeur, const TFormatSettings& reglages = FormatSettings());
double StrToFloatDef(QStringView texte, double defaut, const TFormatSettings& reglages = FormatSettings());
