#pragma once
// Date texts of lists, entry fields and settings pages, after an option set that column and cell descriptions
// store as one byte, and the date patterns of a date entry field. Every operation reads the format settings it
// is given (the program-wide ones by default): date separator, short date pattern, day names.

#include "Plateforme/DateHeure.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/Format.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Plateforme/TypeInfo.h"

#include <QString>
#include <cstdint>

enum TypeOptionDateTimeFormat : uint8_t {
  dfPrefixeNomJour,      // short day name before the date
  dfPrefixeNomJourLong,  // long day name before the date
  dfAnnee2Digits,        // year on two digits
  dfAnnee4Digits,        // year on four digits
  dfAvecHeures,          // time of day after the date
  dfAvecSecondes         // time with seconds
};
ORQ_ENUM(TypeOptionDateTimeFormat, dfPrefixeNomJour, dfPrefixeNomJourLong, dfAnnee2Digits, dfAnnee4Digits,
         dfAvecHeures, dfAvecSecondes)

using TypeDateTimeFormat = EnumSet<TypeOptionDateTimeFormat>;
ORQ_ENSEMBLE(TypeDateTimeFormat)
static_assert(sizeof(TypeDateTimeFormat) == 1);

ORQ_TEXTE(DateFormat_RS_ALHeure, "à")
ORQ_TEXTE(DateFormat_RS_EntreLesHeures, "%s de %s à %s")
ORQ_TEXTE(DateFormat_RS_DuAu, "du %s au %s")

// The patterns of a date in the order of the short date pattern: the display pattern ("dd/mm/yyyy",
// "mm/dd/yyyy" or "yyyy/mm/dd", whose "/" prints as the date separator), the edit mask («!90\.90\.0000;1;0»)
// and the text of an empty date («00.00.0000»).
struct TypeFormatsDate {
  QString Affichage;
  QString Masque;
  QString TexteVide;
};
TypeFormatsDate GetFormatsDate(const TFormatSettings& reglages = FormatSettings());

// Reads a partial date typed in a list filter («12», «12/05», «12/05/2024») in the order of the short date
// pattern. The day is brought into 1..31 (1 when missing), a month other than 0 into 1..12, the year is kept
// (0 when missing). False, and the outputs untouched, when the first number is 0 or unreadable.
bool DecoderDateSaisie(const QString& chaine, uint16_t& annee, uint16_t& mois, uint16_t& jour,
                       const TFormatSettings& reglages = FormatSettings());

// Reads a partial date typed in a list's type-ahead search («12», «12/05», «12/05/2024»): up to three whole
// numbers separated by the date separator, in the order of the short date pattern; missing parts are 0. False,
// and the outputs 0, when the text is anything else.
bool LireDatePartielle(const QString& texte, uint16_t& jour, uint16_t& mois, uint16_t& annee,
                       const TFormatSettings& reglages = FormatSettings());

// «12/05», «12/05/24», «dimanche 12/05/2024», «12/05/2024 à 08:30».
QString DateEnChaineSelonFormat(TDateTime date, TypeDateTimeFormat format,
                                const TFormatSettings& reglages = FormatSettings());
// "hh:nn", or "hh:nn:ss" with dfAvecSecondes, always with ":".
QString HeureEnChaineSelonFormat(TDateTime date, TypeDateTimeFormat format);
// «du 12/05 au 14/05», «12/05/2024 de 08:00 à 10:00», or the date of the start.
QString IntervalleEnChaineSelonFormat(TDateTime debut, TDateTime fin, TypeDateTimeFormat format,
                                      const TFormatSettings& reglages = FormatSettings());
// Hours counted past 24: «36h00» for a day and a half, «07h30mn15s» with dfAvecSecondes. A negative duration
// is the text of its magnitude after "-"; an undefined or infinite one gives an empty text.
QString HeuresCumuleesEnChaine(TDateTime duree, TypeDateTimeFormat format);
