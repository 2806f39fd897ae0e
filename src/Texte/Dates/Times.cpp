/*
 * Builds the texts of hours from hundredths of an hour, minutes or a time of day, and converts
 * minutes to hundredths. The integer methods work on the 64-bit magnitude and put the sign back at
 * the end. Decimal forms share one separator, fixed at its first reading.
 */
#include "Texte/Dates/Times.h"

#include "Objets/AidesDeveloppement.h"
#include "Plateforme/Format.h"
#include "Plateforme/FormatDateHeure.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Pads to two digits but doesn't cut longer numbers.
QString DeuxChiffres(int64_t valeur) { return QString::number(valeur).rightJustified(2, u'0'); }

// The module's start, when its values are first read: they are fixed then.
QChar DemarrerModule() {
  TraceInitialisationModule(QStringLiteral("Initialisation du module Times."));
  return FormatSettings().DecimalSeparator;
}

}  // namespace

QChar SeparateurDecimal() {
  // A function-local static is initialised once, even with concurrent first calls, so the trace is
  // written once too.
  static const QChar separateur = DemarrerModule();
  return separateur;
}

QString TCustomTime::HeureEnChaine(int32_t heureCentieme, bool enCentiemes, bool format, const QString& carSepar) {
  QString separateur;
  if (format) {
    if (enCentiemes)
      separateur = SeparateurDecimal();
    else
      separateur = carSepar.isEmpty() ? QString(CaractereHeure) : carSepar;
  }
  // In 64 bits: the most negative value has no 32-bit opposite.
  const int64_t valeur = std::llabs(static_cast<int64_t>(heureCentieme));
  QString texte = QString::number(valeur / 100) + separateur;
  const int64_t centiemes = valeur % 100;
  // Rounds half up: 30 hundredths give (1800 + 50) / 100 = 18 minutes. 99 give 59, so the minutes
  // can't reach 60 and no carry into the hours is needed.
  texte += enCentiemes ? DeuxChiffres(centiemes) : DeuxChiffres((centiemes * 60 + 50) / 100);
  // Added to the finished text because a zero hour count would lose the sign: -50 gives «-0h30».
  if (heureCentieme < 0) texte.prepend(u'-');
  return texte;
}

QString TCustomTime::MinuteToString(int32_t minutes, bool avecSepMilliers) {
  const int64_t valeur = std::llabs(static_cast<int64_t>(minutes));
  QString heures = QString::number(valeur / 60);
  if (avecSepMilliers)
    for (qsizetype i = heures.size() - 3; i > 0; i -= 3) heures.insert(i, u' ');
  // Groups are inserted from the right, so the positions still to come don't shift: 1234567
  // becomes «1234 567», then «1 234 567».
  QString texte = heures + CaractereHeure + DeuxChiffres(valeur % 60);
  if (minutes < 0) texte.prepend(u'-');
  return texte;
}

int32_t TCustomTime::MinuteToCentihour(int32_t minutes) {
  const int64_t m = std::llabs(static_cast<int64_t>(minutes));
  // Adding 30 before dividing by 60 rounds to the nearest hundredth: 2 minutes give 230 / 60 = 3.
  // 59 minutes give 98, so the hour never gains an extra 100.
  const int64_t centiemes = (m / 60) * 100 + ((m % 60) * 100 + 30) / 60;
  // Beyond 35791394 hours the hundredths no longer fit: they stop at the largest value.
  return static_cast<int32_t>(std::min<int64_t>(centiemes, INT32_MAX) * (minutes < 0 ? -1 : 1));
}

QString TCustomTime::CentihourToString(int32_t centihours, bool minimiser) {
  const int64_t v = std::llabs(static_cast<int64_t>(centihours));
  // When minimised, a trailing zero is dropped: 750 has h = 50 and ends in «5», while 705 keeps
  // «05».
  const int64_t h = v % 100;
  QString texte = QString::number(v / 100);
  if (!minimiser)
    texte += SeparateurDecimal() + DeuxChiffres(h);
  else if (h != 0)
    texte += SeparateurDecimal() + (h % 10 == 0 ? QString::number(h / 10) : DeuxChiffres(h));
  if (centihours < 0) texte.prepend(u'-');
  return texte;
}

QString TCustomTime::FormatHeure(TDateTime heure) {
  // Settings that are empty but for the hour character as time separator.
  TFormatSettings reglages;
  // The ":" of the pattern prints as this separator, whatever the program-wide settings say.
  reglages.TimeSeparator = CaractereHeure;
  return FormatDateTime(u"hh:nn", heure, reglages);
}
