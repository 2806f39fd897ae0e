#pragma once
// The run-time library's FormatDateTime: the text of a TDateTime after a pattern and the format settings.
//
// Specifiers, in either case: "d" "dd" (day), "ddd" "dddd" (short and long day names), "ddddd" "dddddd" (short
// and long date patterns); "m" "mm" (month, or minutes right after an hour), "mmm" "mmmm" (month names); "yy"
// (two-digit year) and "yyyy"; "h" "hh", "n" "nn", "s" "ss" (hour on 24 hours, minutes, seconds), "z" "zzz"
// (milliseconds); "t" "tt" (short and long time patterns); "c" (short date, then the long time unless it is
// midnight); "/" and ":" the date and time separators; texts between single or double quotes as they stand.
// Every other character is written as it stands.

#include "Plateforme/DateHeure.h"
#include "Plateforme/Format.h"

#include <QString>
#include <QStringView>

QString FormatDateTime(QStringView format, TDateTime valeur, const TFormatSettings& reglages = FormatSettings());
