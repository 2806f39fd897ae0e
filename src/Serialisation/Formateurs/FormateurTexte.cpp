/*
 * Gives each elementary value a text form and reads it back, with all text passing through the
 * virtual EcrireTexte and LireTexte, so a derived formatter changes the layout by overriding those
 * two. Integers are parsed at 64 bits and then checked against the width asked for. Numbers use
 * fixed settings and dates use ISO 8601. The indented variant shares one growing prefix between
 * its lines and its sections, so each opening needs its closing.
 */
#include "Serialisation/Formateurs/FormateurTexte.h"

#include "Plateforme/ConversionsNombres.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

[[noreturn]] void LeverDebordement() { throw EConvertError(QString::fromUtf16(RtlTextes::DebordementEntier)); }

// The check comes before the cast, which alone would wrap: 300 asked for as int8_t would come back
// as 44.
template <class T>
T SigneDansLargeur(int64_t v) {
  if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) LeverDebordement();
  return static_cast<T>(v);
}

template <class T>
T NonSigneDansLargeur(uint64_t v) {
  if (v > std::numeric_limits<T>::max()) LeverDebordement();
  return static_cast<T>(v);
}

// The local time zone's offset from universal time, in minutes, at a local date.
int DecalageLocalMinutes(TDateTime locale) {
  double ecart;
  try {
    ecart = locale - DateTimeLocaleEnUTC(locale);
  } catch (const ELocalTimeInvalid&) {
    // A local time skipped by the change to summer time: the offset of the same instant read as universal.
    ecart = DateTimeUTCEnLocale(locale) - locale;
  }
  // Rounded, because a difference of day fractions is inexact: two hours may come out as 119.9999
  // minutes, which truncation would turn into 119.
  return static_cast<int>(std::lround(ecart * 24 * 60));
}

// ISO 8601: a date "YYYY-MM-DD", then optionally "T" and "hh:mm", ":ss", ".fff", then optionally "Z" or an
// offset "+hh:mm", "-hh", "+hhmm". Answers the value as universal time when the text carries a zone (or none).
bool LireISO8601(const QString& texte, TDateTime& valeur, bool& avecZone) {
  static const QRegularExpression motif(QStringLiteral(
      "^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d{1,9}))?)?)?"
      "(Z|[+-]\\d{2}(?::?\\d{2})?)?$"));
  const QRegularExpressionMatch m = motif.match(texte);
  if (!m.hasMatch()) return false;
  // Groups that took no part in the match are empty and convert to 0, so a date alone means
  // midnight.
  const int annee = m.captured(1).toInt(), mois = m.captured(2).toInt(), jour = m.captured(3).toInt();
  const int heure = m.captured(4).toInt(), minute = m.captured(5).toInt(), seconde = m.captured(6).toInt();
  const QString fraction = m.captured(7);
  // The digits are read as a decimal fraction, so "5" is 500 ms and "1234" is 123 ms. "9996"
  // rounds to 1000, which the min below holds at 999 instead of carrying into the next second.
  const int ms = fraction.isEmpty() ? 0 : static_cast<int>(std::lround((QStringLiteral("0.") + fraction).toDouble() * 1000));
  TDateTime date, heureDuJour;
  if (!TryEncodeDate(annee, mois, jour, date) || !TryEncodeTime(heure, minute, seconde, std::min(ms, 999), heureDuJour))
    return false;
  valeur = date + heureDuJour;
  const QString zone = m.captured(8);
  avecZone = !zone.isEmpty();
  if (avecZone && zone != u"Z") {
    const int signe = zone[0] == u'-' ? -1 : 1;
    // Without the colon, "+02:00" and "+0200" are the same digits. The offset is then subtracted
    // to reach universal time: 14:00+02:00 is 120 minutes ahead and becomes 12:00.
    const QString chiffres = zone.mid(1).remove(u':');
    const int minutes = chiffres.left(2).toInt() * 60 + (chiffres.size() > 2 ? chiffres.mid(2).toInt() : 0);
    valeur -= signe * minutes / (24.0 * 60.0);
  }
  return true;
}

}  // namespace

// ---- TCustomFormateurTexte ----

TCustomFormateurTexte::TCustomFormateurTexte(QStringConverter::Encoding encodage, QIODevice* flux, bool libererFlux,
                                             const QString& entete)
    : TCustomFormateur(encodage, flux, libererFlux), FEntete(entete) {
  // Numbers are written the same whatever the user's regional settings.
  FFormatSettings = TFormatSettings{};
  FFormatSettings.DecimalSeparator = u'.';
  FFormatSettings.ThousandSeparator = QChar();
  FFormatSettings.CurrencyString.clear();
  FFormatSettings.DateSeparator = QChar();
  FFormatSettings.TimeSeparator = QChar();
  FFormatSettings.ShortDateFormat.clear();
  FFormatSettings.LongDateFormat.clear();
  FFormatSettings.ShortTimeFormat.clear();
  FFormatSettings.LongTimeFormat.clear();
}

void TCustomFormateurTexte::EcrireTexte(const QString& texte) {
  if (texte.isEmpty()) return;
  QIODevice* flux = GetFlux();
  // The header goes out in the same write as the first text, so empty values alone leave the
  // stream without one. The position decides, not a flag.
  const QByteArray octets = EncoderTexte(flux->pos() == 0 ? FEntete + texte : texte);
  if (flux->write(octets) != octets.size()) LeverErreurEcriture();
}

void TCustomFormateurTexte::EcrireBooleen(bool valeur) {
  EcrireTexte(valeur ? QStringLiteral("true") : QStringLiteral("false"));
}

bool TCustomFormateurTexte::LireBooleen() {
  const QString texte = LireTexte();
  if (texte == u"true") return true;
  if (texte == u"false") return false;
  throw EConvertError(CustomFormateurTexte_RS_PasUneValeurBooleenne_S, {texte});
}

int64_t TCustomFormateurTexte::LireInt64() { return StrToInt64(LireTexte()); }
int8_t TCustomFormateurTexte::LireShortInt() { return SigneDansLargeur<int8_t>(LireInt64()); }
int16_t TCustomFormateurTexte::LireSmallInt() { return SigneDansLargeur<int16_t>(LireInt64()); }
int32_t TCustomFormateurTexte::LireLongInt() { return SigneDansLargeur<int32_t>(LireInt64()); }
// Unsigned values have their own path because those above 9223372036854775807 do not fit the
// signed one.
uint64_t TCustomFormateurTexte::LireUInt64() { return StrToUInt64(LireTexte()); }
uint8_t TCustomFormateurTexte::LireByte() { return NonSigneDansLargeur<uint8_t>(LireUInt64()); }
uint16_t TCustomFormateurTexte::LireWord() { return NonSigneDansLargeur<uint16_t>(LireUInt64()); }
uint32_t TCustomFormateurTexte::LireLongWord() { return NonSigneDansLargeur<uint32_t>(LireUInt64()); }

void TCustomFormateurTexte::EcrireDouble(double valeur) { EcrireTexte(FloatToStr(valeur, FFormatSettings)); }

double TCustomFormateurTexte::LireDouble() { return StrToFloat(LireTexte(), FFormatSettings); }

QString TCustomFormateurTexte::DateTimeEnTexteISO8601(TDateTime date, bool estUTC) {
  // The tolerance, under a tenth of a microsecond, lets a computed value that misses 0 by rounding
  // still give the marker LireDateTime tests first.
  if (std::fabs(date) <= 1e-12) return QStringLiteral("0");
  int annee, mois, jour, heure, minute, seconde, ms;
  DecodeDate(date, annee, mois, jour);
  DecodeTime(date, heure, minute, seconde, ms);
  QString texte = Format(u"%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3d", {annee, mois, jour, heure, minute, seconde, ms});
  // The clock fields stay as they are and the offset is stated beside them: a local 14:00 two
  // hours ahead of universal time ends in "+02:00".
  const int decalage = estUTC ? 0 : DecalageLocalMinutes(date);
  if (decalage == 0) return texte + u'Z';
  const int absolu = std::abs(decalage);
  return texte + Format(u"%s%.2d:%.2d", {decalage > 0 ? u"+" : u"-", absolu / 60, absolu % 60});
}

void TCustomFormateurTexte::EcrireDateTime(TDateTime date, bool estUTC) { EcrireTexte(DateTimeEnTexteISO8601(date, estUTC)); }

TDateTime TCustomFormateurTexte::LireDateTime(bool retournerUTC) {
  const QString texte = LireTexte();
  // Tested before the ISO pattern, which needs at least a full date. The 0 is returned without
  // zone conversion, whatever retournerUTC says.
  if (texte == u"0") return 0;
  TDateTime utc;
  bool avecZone;
  if (!LireISO8601(texte, utc, avecZone)) throw EConvertError(QString::fromUtf16(RtlTextes::DateTimeIncorrecte), {texte});
  return retournerUTC ? utc : DateTimeUTCEnLocale(utc);
}

char16_t TCustomFormateurTexte::LireChar() {
  const QString texte = LireTexte();
  // The count is in UTF-16 units: an empty text raises, and so does a character that needs a
  // surrogate pair.
  if (texte.size() != 1) throw EConvertError(CustomFormateurTexte_RS_PasLeBonNombreDeCaracteres_S, {texte});
  return texte[0].unicode();
}

QString TCustomFormateurTexte::OctetsEnBase64(const QByteArray& octets) {
  const QByteArray base64 = octets.toBase64();
  QString texte;
  texte.reserve(base64.size() + base64.size() / 76 * 2);
  for (qsizetype i = 0; i < base64.size(); i += 76) {
    if (i > 0) texte += QStringLiteral("\r\n");
    texte += QString::fromLatin1(base64.mid(i, 76));
  }
  return texte;
}

void TCustomFormateurTexte::EcrireOctets(const QByteArray& valeur) { EcrireTexte(OctetsEnBase64(valeur)); }

// By default fromBase64 skips characters outside its alphabet, so the CR LF between lines needs no
// removal.
QByteArray TCustomFormateurTexte::LireOctets() { return QByteArray::fromBase64(LireTexte().toLatin1()); }

void TCustomFormateurTexte::EcrireTampon(const void* tampon, int32_t taille) {
  // QByteArray takes a negative length as "up to the null terminator", so a negative size is
  // brought to 0 first.
  EcrireOctets(QByteArray(static_cast<const char*>(tampon), std::max(taille, 0)));
}

void TCustomFormateurTexte::LireTampon(void* tampon, int32_t taille) {
  const QByteArray octets = LireOctets();
  // The decoded size must equal taille exactly, and the error is raised before anything is copied
  // into tampon.
  if (octets.size() != taille) LeverErreurLecture();
  std::memcpy(tampon, octets.constData(), static_cast<size_t>(taille));
}

// ---- TFormateurTexte ----

TFormateurTexte::TFormateurTexte(QStringConverter::Encoding encodage, QIODevice* flux, bool libererFlux,
                                 const QString& entete, const QString& indentation)
    : TCustomFormateurTexte(encodage, flux, libererFlux, entete), FIndentation(indentation) {}

void TFormateurTexte::EcrireTexte(const QString& texte) {
  // The CR LF keeps the argument from being empty, which is how an empty value gets past the early
  // return of the base.
  TCustomFormateurTexte::EcrireTexte(FIndentationCourante + texte + QStringLiteral("\r\n"));
}

void TFormateurTexte::DebutSectionEcriture(const QString& nom) {
  // Written before the prefix grows, so the heading stands one level outside its block.
  EcrireTexte(nom);
  FIndentationCourante += FIndentation;
}

void TFormateurTexte::DebutSectionLecture(const QString& /*nom*/) { FIndentationCourante += FIndentation; }

void TFormateurTexte::FermerSection() {
  FIndentationCourante.chop(std::min(FIndentation.size(), FIndentationCourante.size()));
}
