#pragma once
// The locale-aware text comparisons of the run-time library (AnsiCompareStr, AnsiCompareText). Every
// locale-aware comparison of the system goes through these two, so that switching them (to ICU collation of the
// user's locale, say) changes every sort and search at once. Until a collation is installed they compare
// ordinally, case-insensitively for AnsiCompareText.

#include <QStringView>

// Negative, 0 or positive, as a < b, a = b, a > b.
using TFonctionComparaisonLocale = int (*)(QStringView a, QStringView b, bool ignorerCasse);

int AnsiCompareStr(QStringView a, QStringView b);
int AnsiCompareText(QStringView a, QStringView b);
inline bool AnsiSameStr(QStringView a, QStringView b) { return AnsiCompareStr(a, b) == 0; }
inline bool AnsiSameText(QStringView a, QStringView b) { return AnsiCompareText(a, b) == 0; }

// Installs the process-wide comparison (none restores the ordinal one) and answers the previous one.
TFonctionComparaisonLocale DefinirComparaisonLocale(TFonctionComparaisonLocale comparaison);
