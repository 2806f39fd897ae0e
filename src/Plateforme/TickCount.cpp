/*
 * Converts times between a tick count running since boot, a system time in milliseconds since
 * 1601, the FILETIME and SYSTEMTIME structures, TDateTime and ISO 8601 text. The system time is
 * the hub: tick conversions go through it and reuse its own conversions. Ticks and system times
 * are linked by the gap between the two clocks at the moment of the call, so the same tick can
 * give another time once the wall clock is adjusted. The two structure conversions answer false on
 * values out of range, and their callers here turn that into an exception.
 */
#include "Plateforme/TickCount.h"

#include "Plateforme/ErreursSysteme.h"

#include <cerrno>
#include <cmath>
#include <ctime>

namespace {

// Milliseconds from 1601-01-01 to 1970-01-01.
constexpr int64_t Ms1601A1970 = 11644473600000;
// A file time counts units of 100 ns.
constexpr int64_t UnitesFileTimeParMs = 10000;
// Days from 1970-01-01 of 1601-01-01.
constexpr int64_t Jours1601 = -134774;
// The last year that fits whole: a signed 64-bit count of 100 ns units from 1601 runs out during
// 30828.
constexpr int AnneeMaxSystemTime = 30827;

int64_t LireHorloge(clockid_t horloge) {
  timespec t{};
  clock_gettime(horloge, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The high half is widened before the shift, because shifting a 32-bit value by 32 is undefined.
uint64_t ValeurFileTime(const FILETIME& f) { return (static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime; }

FILETIME EnFileTime(uint64_t valeur) {
  return {static_cast<uint32_t>(valeur & 0xFFFFFFFFu), static_cast<uint32_t>(valeur >> 32)};
}

[[noreturn]] void LeverErreurAppel(const char* nom) {
  // No system call has failed at this point, so errno means nothing and EINVAL is given instead.
  throw ExceptionErreurSysteme(ExceptionSysteme_RS_ErreurInterne_DSS, EINVAL, QString::fromLatin1(nom));
}

[[noreturn]] void LeverDateTimeIncorrecte(const QString& chaine) {
  throw Exception(QString::fromUtf16(RtlTextes::DateTimeIncorrecte), {chaine});
}

// The run-time library's strict conversion of a digit field: digits only.
int ChampEntier(QStringView champ) {
  // Has no overflow check: the caller passes fields of two to four characters, so the result is at
  // most 9999 and also fits the 16-bit fields.
  int valeur = 0;
  for (QChar c : champ) {
    if (c < u'0' || c > u'9')
      throw EConvertError(Format(u"'%s' n'est pas une valeur entière correcte", {champ.toString()}));
    valeur = valeur * 10 + (c.unicode() - u'0');
  }
  return valeur;
}

}  // namespace

bool FileTimeToSystemTime(const FILETIME& fileTime, SYSTEMTIME& systemTime) {
  const uint64_t valeur = ValeurFileTime(fileTime);
  if (valeur > static_cast<uint64_t>(INT64_MAX)) return false;
  // Anything below a millisecond is dropped, so converting back may give a slightly earlier file
  // time.
  const auto ms = static_cast<int64_t>(valeur / UnitesFileTimeParMs);
  const int64_t jours = ms / MsParJour;
  const int64_t msDuJour = ms % MsParJour;
  int annee, mois, jour;
  // Shifts the origin from 1601 to 1970: day 0 becomes -134774.
  DateDepuis1970(jours + Jours1601, annee, mois, jour);
  systemTime.wYear = static_cast<uint16_t>(annee);
  systemTime.wMonth = static_cast<uint16_t>(mois);
  systemTime.wDay = static_cast<uint16_t>(jour);
  // 1601-01-01 was a Monday.
  systemTime.wDayOfWeek = static_cast<uint16_t>((jours + 1) % 7);
  // For example, 3723004 ms into the day gives 1 h, 2 min, 3 s and 4 ms.
  systemTime.wHour = static_cast<uint16_t>(msDuJour / 3600000);
  systemTime.wMinute = static_cast<uint16_t>(msDuJour / 60000 % 60);
  systemTime.wSecond = static_cast<uint16_t>(msDuJour / 1000 % 60);
  systemTime.wMilliseconds = static_cast<uint16_t>(msDuJour % 1000);
  return true;
}

bool SystemTimeToFileTime(const SYSTEMTIME& s, FILETIME& fileTime) {
  // The year is tested first, so DaysInAMonth is asked only about years in range. The day of the
  // week is neither checked nor used.
  if (s.wYear < 1601 || s.wYear > AnneeMaxSystemTime || s.wDay < 1 || s.wDay > DaysInAMonth(s.wYear, s.wMonth) ||
      s.wHour > 23 || s.wMinute > 59 || s.wSecond > 59 || s.wMilliseconds > 999)
    return false;
  const int64_t jours = JoursDepuis1970(s.wYear, s.wMonth, s.wDay) - Jours1601;
  // The time of day is computed as int, which is enough: it reaches 86399999 at most.
  const int64_t ms = jours * MsParJour + ((s.wHour * 60 + s.wMinute) * 60 + s.wSecond) * 1000 + s.wMilliseconds;
  fileTime = EnFileTime(static_cast<uint64_t>(ms) * UnitesFileTimeParMs);
  return true;
}

// The boot-time clock counts on while the machine sleeps, as the system's tick counter does.
int64_t TickCountCourant() { return LireHorloge(CLOCK_BOOTTIME); }

int64_t HeureSystemeMs() { return LireHorloge(CLOCK_REALTIME) + Ms1601A1970; }

// A tick or a time read from a peer can be anything: one that the shift carries out of range is refused.
static int64_t Decaler(int64_t valeur, int64_t decalage) {
  int64_t resultat;
  if (__builtin_add_overflow(valeur, decalage, &resultat)) throw ERangeError();
  return resultat;
}

int64_t TickCountEnHeureSysteme(int64_t tick) {
  const int64_t heure = HeureSystemeMs();
  // A tick taken 5000 ms ago gives the current time less 5000. The gap between the clocks is
  // computed first, so the caller's value enters only the checked addition.
  return Decaler(tick, heure - TickCountCourant());
}

int64_t HeureSystemeEnTickCount(int64_t ms) {
  // A time before the machine started gives a negative tick.
  const int64_t tick = TickCountCourant();
  return Decaler(ms, tick - HeureSystemeMs());
}

TDateTime HeureSystemeEnDateTime(int64_t ms, bool estUTC) {
  const TDateTime utc = static_cast<double>(ms) / MsParJour + DateTimeOrigineHeureSysteme;
  return estUTC ? utc : DateTimeUTCEnLocale(utc);
}

int64_t DateTimeEnHeureSysteme(TDateTime dateTime, bool estUTC) {
  const TDateTime utc = estUTC ? dateTime : DateTimeLocaleEnUTC(dateTime);
  // Rounded, not cut: a fraction of a day in floating point can fall just below the intended
  // millisecond.
  const double ms = std::nearbyint((utc - DateTimeOrigineHeureSysteme) * MsParJour);
  // Casting a double outside the int64_t range is undefined, so the bound sits a little under
  // 2^63; infinities and NaN are refused too.
  if (!std::isfinite(ms) || std::fabs(ms) >= 9.2e18) throw ERangeError();
  return static_cast<int64_t>(ms);
}

int64_t FileTimeEnHeureSysteme(const FILETIME& fileTime) {
  return static_cast<int64_t>(ValeurFileTime(fileTime) / UnitesFileTimeParMs);
}

SYSTEMTIME HeureSystemeEnSystemTime(int64_t ms) {
  // The range tests come before the multiplication in the condition, so that it cannot overflow.
  SYSTEMTIME s;
  // A negative time or one past the file-time range has no file time: the call refuses it.
  if (ms < 0 || ms > INT64_MAX / UnitesFileTimeParMs ||
      !FileTimeToSystemTime(EnFileTime(static_cast<uint64_t>(ms) * UnitesFileTimeParMs), s))
    LeverErreurAppel("FileTimeToSystemTime");
  return s;
}

int64_t SystemTimeEnHeureSysteme(const SYSTEMTIME& systemTime) {
  FILETIME f;
  if (!SystemTimeToFileTime(systemTime, f)) LeverErreurAppel("SystemTimeToFileTime");
  return FileTimeEnHeureSysteme(f);
}

QString HeureSystemeEnChaineISO8601(int64_t ms) {
  const SYSTEMTIME s = HeureSystemeEnSystemTime(ms);
  // Years up to 9999 give the 24 characters that ChaineISO8601EnHeureSysteme requires; a later
  // year takes a fifth digit and is not read back.
  return Format(u"%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ",
                {s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute, s.wSecond, s.wMilliseconds});
}

int64_t ChaineISO8601EnHeureSysteme(const QString& chaine) {
  // Positions counted from 0 here, from 1 in the shape's description.
  if (chaine.size() != 24 || chaine[4] != u'-' || chaine[7] != u'-' || chaine[10] != u'T' || chaine[13] != u':' ||
      chaine[16] != u':' || chaine[19] != u'.' || chaine[23] != u'Z')
    LeverDateTimeIncorrecte(chaine);
  // The shape is established here, so each field has its full width. Digits are checked by
  // ChampEntier, and ranges, such as an hour of 24, by SystemTimeEnHeureSysteme.
  const QStringView texte(chaine);
  SYSTEMTIME s;
  s.wYear = static_cast<uint16_t>(ChampEntier(texte.mid(0, 4)));
  s.wMonth = static_cast<uint16_t>(ChampEntier(texte.mid(5, 2)));
  s.wDay = static_cast<uint16_t>(ChampEntier(texte.mid(8, 2)));
  s.wHour = static_cast<uint16_t>(ChampEntier(texte.mid(11, 2)));
  s.wMinute = static_cast<uint16_t>(ChampEntier(texte.mid(14, 2)));
  s.wSecond = static_cast<uint16_t>(ChampEntier(texte.mid(17, 2)));
  s.wMilliseconds = static_cast<uint16_t>(ChampEntier(texte.mid(20, 3)));
  return SystemTimeEnHeureSysteme(s);
}

TDateTime TickCountEnDateTime(int64_t tick, bool estUTC) {
  return HeureSystemeEnDateTime(TickCountEnHeureSysteme(tick), estUTC);
}

int64_t DateTimeEnTickCount(TDateTime dateTime, bool estUTC) {
  return HeureSystemeEnTickCount(DateTimeEnHeureSysteme(dateTime, estUTC));
}

QString TickCountEnChaineISO8601(int64_t tick) { return HeureSystemeEnChaineISO8601(TickCountEnHeureSysteme(tick)); }

int64_t ChaineISO8601EnTickCount(const QString& chaine) {
  return HeureSystemeEnTickCount(ChaineISO8601EnHeureSysteme(chaine));
}

uint32_t DelaiEnTimeoutWin32(int64_t delai) {
  // Zero or less means no time limit. A positive delay stays finite however long it is: from
  // 4294967295 up it becomes 4294967294, since the value above is INFINITE itself.
  if (delai <= 0) return INFINITE;
  // The low 32 bits alone would turn a delay of 2^32 ms into no wait at all.
  return delai >= INFINITE ? INFINITE - 1 : static_cast<uint32_t>(delai);
}
