#pragma once
// Text forms of hours: hundredths of an hour (centihours, 750 is 7.5 hours), minutes, and times of day.
//
// The module values are fixed the first time they are read: the decimal separator is the one of the format
// settings at that moment and does not follow a later change.

#include "Objets/ClasseFinalisable.h"
#include "Plateforme/DateHeure.h"

#include <QChar>
#include <QString>
#include <cstdint>

// 'h', written between hours and minutes.
inline constexpr QChar CaractereHeure = u'h';
// "mn", written after minutes when seconds follow.
inline const QString SuffixeMinutes = QStringLiteral("mn");
// 's', written after seconds.
inline constexpr QChar CaractereSecondes = u's';
// The decimal separator of the format settings when first read.
QChar SeparateurDecimal();

class TCustomTime : public TClasseNonInstanciable {
 public:
  enum TypeFormatHeure : uint8_t { FH_HeuresMinutesSecondes, FH_HeuresMinutes, FH_CentiemesHeures };

  // Whole hours, then the separator, then hundredths (EnCentiemes) or minutes rounded half up, on two digits;
  // without Format no separator at all. The separator is SeparateurDecimal() with EnCentiemes, otherwise
  // CarSepar, or CaractereHeure when it is empty. 730 gives «7h18», «7,30» or «730»; a negative value «-7h30».
  static QString HeureEnChaine(int32_t heureCentieme, bool enCentiemes, bool format, const QString& carSepar = {});
  // «7h05», «-0h05»; with the thousands grouping, hours in groups of three separated by a plain space:
  // «1 234h05».
  static QString MinuteToString(int32_t minutes, bool avecSepMilliers);
  // Hundredths of an hour, the minutes of the hour rounded: 1 minute gives 2, 2 give 3, 3 give 5.
  static int32_t MinuteToCentihour(int32_t minutes);
  // «7,50»; minimised: «7», «7,5», «7,05».
  static QString CentihourToString(int32_t centihours, bool minimiser);
  // The time of day as «08h30»; the day is ignored.
  static QString FormatHeure(TDateTime heure);
};
