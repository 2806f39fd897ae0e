#include "Plateforme/DateHeure.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <utility>

namespace {

// Days from 1970-01-01 of 1899-12-30, the origin of TDateTime.
constexpr int64_t Jours1899 = -25569;

int64_t DivisionPlancher(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The day number of a TDateTime and its time of day in milliseconds, as the run-time library splits them: the
// whole value rounded to the millisecond, the day truncated towards zero and the time taken without sign.
void Decouper(TDateTime valeur, int64_t& jour, int64_t& msDuJour) {
  const double total = std::nearbyint(valeur * MsParJour);
  if (!std::isfinite(total) || std::fabs(total) >= 9.2e18) throw ERangeError();
  const auto ms = static_cast<int64_t>(total);
  jour = ms / MsParJour;
  msDuJour = std::llabs(ms) % MsParJour;
}

TDateTime Composer(TDateTime date, TDateTime heure) { return date < 0 ? date - heure : date + heure; }

int DecalageMs(const QTimeZone& zone, int64_t msUtc) {
  return zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(msUtc, Qt::UTC)) * 1000;
}

// What the system zone is read from: the TZ variable when it names a zone, else the file /etc/localtime, known by
// which file it is and when it was written (setting the system's zone again replaces it). Asking Qt for the zone's
// name costs a microsecond, three files read; this costs a getenv and at most one stat.
struct TSourceZone {
  QByteArray tz;
  bool fichier = false;
  bool fichierLu = false;
  dev_t peripherique = 0;
  ino_t inode = 0;
  int64_t ecrit = 0;
  off_t taille = 0;
};

const char* VariableTZ() {
  const char* tz = std::getenv("TZ");
  return tz && *tz && std::strcmp(tz, ":/etc/localtime") != 0 ? tz : nullptr;
}

int64_t DateEcriture(const struct stat& etat) { return int64_t(etat.st_mtim.tv_sec) * 1000000000 + etat.st_mtim.tv_nsec; }

TSourceZone SourceZone() {
  TSourceZone source;
  if (const char* tz = VariableTZ()) {
    source.tz = tz;
    return source;
  }
  source.fichier = true;
  struct stat etat;
  source.fichierLu = ::stat("/etc/localtime", &etat) == 0;
  if (source.fichierLu) {
    source.peripherique = etat.st_dev;
    source.inode = etat.st_ino;
    source.ecrit = DateEcriture(etat);
    source.taille = etat.st_size;
  }
  return source;
}

// Whether the zone is still read from that source; nothing allocated.
bool SourceInchangee(const TSourceZone& source) {
  if (const char* tz = VariableTZ()) return !source.fichier && source.tz == tz;
  if (!source.fichier) return false;
  struct stat etat;
  const bool lu = ::stat("/etc/localtime", &etat) == 0;
  if (lu != source.fichierLu) return false;
  return !lu || (etat.st_dev == source.peripherique && etat.st_ino == source.inode &&
                 DateEcriture(etat) == source.ecrit && etat.st_size == source.taille);
}

// The offset of the system zone over the UTC instants [debut, fin) between two of its transitions, kept per thread:
// reading the zone's rules costs thousands of instructions a date, and the offset changes twice a year at most.
// It holds for the zone it was read from only, whose source is checked at each use.
struct TPeriodeDecalage {
  TSourceZone source;
  int64_t debut = 0;
  int64_t fin = 0;
  int decalage = 0;
};

TPeriodeDecalage& PeriodeDecalage() {
  thread_local TPeriodeDecalage periode;
  return periode;
}

// The cached period when it belongs to the system zone in force, else none.
const TPeriodeDecalage* PeriodeEnVigueur() {
  const TPeriodeDecalage& periode = PeriodeDecalage();
  return periode.debut < periode.fin && SourceInchangee(periode.source) ? &periode : nullptr;
}

// Reads the period around the instant from the zone's transitions; a zone whose transitions are not known and
// that has daylight saving time keeps no period.
void RetenirPeriode(TSourceZone source, const QTimeZone& zone, int64_t instant, int decalage) {
  TPeriodeDecalage& periode = PeriodeDecalage();
  periode = {};
  int64_t debut = INT64_MIN, fin = INT64_MAX;
  if (zone.hasTransitions()) {
    const auto avant = zone.previousTransition(QDateTime::fromMSecsSinceEpoch(instant + 1, Qt::UTC));
    const auto apres = zone.nextTransition(QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC));
    if (avant.atUtc.isValid()) debut = avant.atUtc.toMSecsSinceEpoch();
    if (apres.atUtc.isValid()) fin = apres.atUtc.toMSecsSinceEpoch();
  } else if (zone.hasDaylightTime()) {
    return;
  }
  // The ends must give the same offset as the instant, or the transitions are not what they seem.
  if (debut > instant || fin <= instant || (debut != INT64_MIN && DecalageMs(zone, debut) != decalage) ||
      (fin != INT64_MAX && DecalageMs(zone, fin - 1) != decalage))
    return;
  periode = {std::move(source), debut, fin, decalage};
}

}  // namespace

bool IsLeapYear(int annee) { return annee % 4 == 0 && (annee % 100 != 0 || annee % 400 == 0); }

int DaysInAMonth(int annee, int mois) {
  static constexpr int jours[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mois < 1 || mois > 12) return 0;
  return mois == 2 && IsLeapYear(annee) ? 29 : jours[mois - 1];
}

// Years are counted from March, so that the leap day ends the year, in eras of 400 years (146097 days).
int64_t JoursDepuis1970(int annee, int mois, int jour) {
  const int64_t a = static_cast<int64_t>(annee) - (mois <= 2);
  const int64_t ere = DivisionPlancher(a, 400);
  const int64_t anneeDeLEre = a - ere * 400;
  const int64_t moisDepuisMars = (mois + 9) % 12;
  const int64_t jourDeLAnnee = (153 * moisDepuisMars + 2) / 5 + jour - 1;
  const int64_t jourDeLEre = anneeDeLEre * 365 + anneeDeLEre / 4 - anneeDeLEre / 100 + jourDeLAnnee;
  return ere * 146097 + jourDeLEre - 719468;
}

void DateDepuis1970(int64_t jours, int& annee, int& mois, int& jour) {
  const int64_t z = jours + 719468;
  const int64_t ere = DivisionPlancher(z, 146097);
  const int64_t jourDeLEre = z - ere * 146097;
  const int64_t anneeDeLEre = (jourDeLEre - jourDeLEre / 1460 + jourDeLEre / 36524 - jourDeLEre / 146096) / 365;
  const int64_t jourDeLAnnee = jourDeLEre - (365 * anneeDeLEre + anneeDeLEre / 4 - anneeDeLEre / 100);
  const int64_t moisDepuisMars = (5 * jourDeLAnnee + 2) / 153;
  jour = static_cast<int>(jourDeLAnnee - (153 * moisDepuisMars + 2) / 5 + 1);
  mois = static_cast<int>(moisDepuisMars < 10 ? moisDepuisMars + 3 : moisDepuisMars - 9);
  annee = static_cast<int>(anneeDeLEre + ere * 400 + (mois <= 2));
}

bool TryEncodeDate(int annee, int mois, int jour, TDateTime& resultat) {
  if (annee < 1 || annee > 9999 || jour < 1 || jour > DaysInAMonth(annee, mois)) return false;
  resultat = static_cast<double>(JoursDepuis1970(annee, mois, jour) - Jours1899);
  return true;
}

bool TryEncodeTime(int heure, int minute, int seconde, int ms, TDateTime& resultat) {
  if (heure < 0 || heure >= HeuresParJour || minute < 0 || minute >= 60 || seconde < 0 || seconde >= 60 || ms < 0 ||
      ms >= 1000)
    return false;
  resultat = (((heure * 60 + minute) * 60 + seconde) * 1000 + ms) / static_cast<double>(MsParJour);
  return true;
}

TDateTime EncodeDate(int annee, int mois, int jour) {
  TDateTime resultat;
  if (!TryEncodeDate(annee, mois, jour, resultat))
    throw EConvertError(QString::fromUtf16(RtlTextes::ArgumentCodageDate));
  return resultat;
}

TDateTime EncodeTime(int heure, int minute, int seconde, int ms) {
  TDateTime resultat;
  if (!TryEncodeTime(heure, minute, seconde, ms, resultat))
    throw EConvertError(QString::fromUtf16(RtlTextes::ArgumentCodageHeure));
  return resultat;
}

TDateTime EncodeDateTime(int annee, int mois, int jour, int heure, int minute, int seconde, int ms) {
  return Composer(EncodeDate(annee, mois, jour), EncodeTime(heure, minute, seconde, ms));
}

void DecodeDate(TDateTime valeur, int& annee, int& mois, int& jour) {
  int64_t j, ms;
  Decouper(valeur, j, ms);
  DateDepuis1970(j + Jours1899, annee, mois, jour);
}

void DecodeTime(TDateTime valeur, int& heure, int& minute, int& seconde, int& ms) {
  int64_t j, t;
  Decouper(valeur, j, t);
  ms = static_cast<int>(t % 1000);
  seconde = static_cast<int>(t / 1000 % 60);
  minute = static_cast<int>(t / 60000 % 60);
  heure = static_cast<int>(t / 3600000);
}

int DayOfWeek(TDateTime valeur) {
  int64_t j, ms;
  Decouper(valeur, j, ms);
  // 1899-12-30 was a Saturday.
  return static_cast<int>(((j + 6) % 7 + 7) % 7) + 1;
}

double DateTimeEnMsDepuis1970(TDateTime valeur) { return (valeur - UnixDateDelta) * MsParJour; }

int64_t DateTimeEnMsDepuis1970Arrondi(TDateTime valeur) {
  const double ms = std::nearbyint(DateTimeEnMsDepuis1970(valeur));
  if (!std::isfinite(ms) || std::fabs(ms) >= 9.2e18) throw ERangeError();
  return static_cast<int64_t>(ms);
}

TDateTime MsDepuis1970EnDateTime(int64_t ms) { return static_cast<double>(ms) / MsParJour + UnixDateDelta; }

TDateTime DateTimeUTCEnLocale(TDateTime utc) {
  const int64_t instant = DateTimeEnMsDepuis1970Arrondi(utc);
  const TPeriodeDecalage* periode = PeriodeEnVigueur();
  int decalage;
  if (periode && instant >= periode->debut && instant < periode->fin) {
    decalage = periode->decalage;
  } else {
    TSourceZone source = SourceZone();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    decalage = DecalageMs(zone, instant);
    RetenirPeriode(std::move(source), zone, instant, decalage);
  }
  return utc + static_cast<double>(decalage) / MsParJour;
}

TDateTime DateTimeLocaleEnUTC(TDateTime locale) {
  const int64_t heureMurale = DateTimeEnMsDepuis1970Arrondi(locale);
  // A day on either side of the wall-clock time inside one period: the only offset that can have given it.
  const TPeriodeDecalage* periode = PeriodeEnVigueur();
  if (periode && heureMurale - MsParJour >= periode->debut && heureMurale + MsParJour < periode->fin)
    return locale - static_cast<double>(periode->decalage) / MsParJour;
  TSourceZone source = SourceZone();
  const QTimeZone zone = QTimeZone::systemTimeZone();
  // The offsets in force a day before and a day after frame every transition near that wall-clock time; an
  // instant is a reading of it when the offset in force at that instant is the one that gave it.
  const int decalages[] = {DecalageMs(zone, heureMurale - MsParJour), DecalageMs(zone, heureMurale + MsParJour)};
  bool trouve = false;
  int retenu = 0;
  for (int decalage : decalages) {
    const int64_t instant = heureMurale - decalage;
    if (DecalageMs(zone, instant) != decalage) continue;
    const bool heureEte = zone.isDaylightTime(QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC));
    if (!trouve || !heureEte) retenu = decalage;
    trouve = true;
  }
  if (!trouve) throw ELocalTimeInvalid(QString::fromUtf16(RtlTextes::HeureLocaleIncorrecte), {DateTimeEnTexte(locale)});
  RetenirPeriode(std::move(source), zone, heureMurale - retenu, retenu);
  return locale - static_cast<double>(retenu) / MsParJour;
}

QString DateTimeEnTexte(TDateTime valeur) {
  int a, mo, j, h, mi, s, ms;
  DecodeDate(valeur, a, mo, j);
  DecodeTime(valeur, h, mi, s, ms);
  return Format(u"%.2d/%.2d/%.4d %.2d:%.2d:%.2d", {j, mo, a, h, mi, s});
}
