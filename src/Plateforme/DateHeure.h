#pragma once
// TDateTime: a double counting days since 1899-12-30 at midnight, the fraction being the time of day.
// Before that day the integral part counts back and the fraction still runs forward from midnight (-1.25 is
// 1899-12-29 06:00), as the run-time library encodes it. The calendar is the proleptic Gregorian one.

#include "Plateforme/Exceptions.h"

#include <QString>
#include <cstdint>

using TDateTime = double;

inline constexpr int HeuresParJour = 24;
inline constexpr int64_t MsParJour = 86400000;
// TDateTime of 1970-01-01, the origin of the platform's clock.
inline constexpr double UnixDateDelta = 25569.0;

namespace RtlTextes {
inline constexpr char16_t DateTimeIncorrecte[] = u"'%s' ne correspond pas à une date et une heure correctes";
inline constexpr char16_t ArgumentCodageDate[] = u"Argument de codage de date incorrect";
inline constexpr char16_t ArgumentCodageHeure[] = u"Argument de codage d'heure incorrect";
inline constexpr char16_t HeureLocaleIncorrecte[] =
    u"L'heure locale « %s » n'existe pas (elle tombe dans l'heure sautée au passage à l'heure d'été).";
}  // namespace RtlTextes

// A local time that the local time zone skips (the hour lost when daylight saving time starts).
ORQ_EXCEPTION(ELocalTimeInvalid, Exception)

bool IsLeapYear(int annee);
// 28 to 31; 0 for a month outside 1..12.
int DaysInAMonth(int annee, int mois);

// Days from 1970-01-01 to a civil date (negative before), and back. Any year, no check of the month or day.
int64_t JoursDepuis1970(int annee, int mois, int jour);
void DateDepuis1970(int64_t jours, int& annee, int& mois, int& jour);

bool TryEncodeDate(int annee, int mois, int jour, TDateTime& resultat);
bool TryEncodeTime(int heure, int minute, int seconde, int ms, TDateTime& resultat);
// Raise EConvertError on a date or time that does not exist.
TDateTime EncodeDate(int annee, int mois, int jour);
TDateTime EncodeTime(int heure, int minute, int seconde, int ms);
TDateTime EncodeDateTime(int annee, int mois, int jour, int heure, int minute, int seconde, int ms);
void DecodeDate(TDateTime valeur, int& annee, int& mois, int& jour);
// The time of day rounded to the millisecond (a value that rounds up to the next midnight gives 00:00:00.000).
void DecodeTime(TDateTime valeur, int& heure, int& minute, int& seconde, int& ms);
// 1 for Sunday to 7 for Saturday.
int DayOfWeek(TDateTime valeur);

// Linear conversions between TDateTime and milliseconds since 1970-01-01 UTC (no time zone involved); the
// second rounds to the nearest millisecond, ties to even, and raises ERangeError outside the 64-bit range.
double DateTimeEnMsDepuis1970(TDateTime valeur);
int64_t DateTimeEnMsDepuis1970Arrondi(TDateTime valeur);
TDateTime MsDepuis1970EnDateTime(int64_t ms);

// Conversions with the platform's local time zone (the TZ variable when set). A local time that occurs twice
// (when daylight saving time ends) is taken as standard time; one that does not exist raises ELocalTimeInvalid.
TDateTime DateTimeUTCEnLocale(TDateTime utc);
TDateTime DateTimeLocaleEnUTC(TDateTime locale);

// "dd/mm/yyyy hh:nn:ss", the short text of a date and time in messages.
QString DateTimeEnTexte(TDateTime valeur);
