#pragma once
// The month calendar without its window: weekdays, the 42 cells of a month's grid, forbidden days, the months of
// the month list, the HTML of the grid, and a typed date read in the order of a date pattern. Day and month names
// are those of the locale given.

#include "Dessin/Canevas.h"
#include "Dessin/Couleur.h"
#include "Objets/TypeEnsemble.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <cstdint>

// Sunday first, as the weekday numbers of dates count them.
enum class TbsDaysOfWeek : uint8_t { Sun, Mon, Tue, Wed, Thu, Fri, Sat };
ORQ_ENUM(TbsDaysOfWeek, Sun, Mon, Tue, Wed, Thu, Fri, Sat)
using TbsDaysOfWeeks = EnumSet<TbsDaysOfWeek>;
static_assert(sizeof(TbsDaysOfWeeks) == 1);

enum class TypeModeAffichageMois : uint8_t { MAM_AnneeCivile, MAM_TousEntreMinEtMax };
ORQ_ENUM(TypeModeAffichageMois, MAM_AnneeCivile, MAM_TousEntreMinEtMax)

struct TypeStyleDateMarquees {
  TFontStyles StyleJour;
  TColor CouleurJour = clNone;
  TColor CouleurCadreJour = clNone;
  uint16_t EpaisseurCadreJour = 0;
};
// Marked days by whole-day serial.
using TypeDatesMarquees = QHash<int32_t, TypeStyleDateMarquees>;

// The day serial of a date (its time of day dropped).
int32_t JourEntier(TDateTime ADate);
TbsDaysOfWeek JourSemaine(TDateTime ADate);
TDateTime PremierDuMois(TDateTime ADate);
// The date moved by whole months, the day kept within the target month.
TDateTime DecalerMois(TDateTime ADate, int32_t AMois);
// The weekday's name: long ("samedi") or short ("sam.").
QString NomJour(const QLocale& ALocale, TbsDaysOfWeek AJour, bool ALong);

// The forbidden weekdays and days of a calendar or a date edit.
struct TJoursInterdits {
  TbsDaysOfWeeks JoursInterdits;
  TypeEnsemble<int32_t> DatesInterdites;

  void InterdireDate(TDateTime ADate);
  // Every whole day from the day of ADebut to AFin.
  void InterdirePeriode(TDateTime ADebut, TDateTime AFin);
  void InterdireDates(const QList<TDateTime>& ADates);
  // Values above 6 are no weekday and change nothing.
  void InterdireJour(uint8_t AJour);
  bool EstJourInterdit(TDateTime ADate) const;
};

// Bounds (0: none) and forbidden days.
struct TRestrictionsCalendrier {
  TDateTime DateMin = 0;
  TDateTime DateMax = 0;
  TJoursInterdits Interdits;
  bool EstDateInterdite(TDateTime ADate) const;
};

// The date of the grid's first cell: the row holding the 1st is the first row; a month starting on the grid's
// first weekday starts in the second row.
TDateTime PremiereCelluleGrille(TDateTime ADate, TbsDaysOfWeek APremierJour);
inline constexpr int32_t NombreCellulesGrille = 42;

struct TypeParametresGrille {
  TDateTime Date = 0;
  TDateTime Maintenant = 0;
  TbsDaysOfWeek PremierJour = TbsDaysOfWeek::Mon;
  bool EncadrerJours = false;
  bool GriserJoursPasses = false;
  TRestrictionsCalendrier Restrictions;
  TypeDatesMarquees DatesMarquees;
};
// The HTML table of the grid: a header of short day names, six rows of cells whose ids are their day serials.
QString ConstruireHtmlGrille(const TypeParametresGrille& AParametres, const QLocale& ALocale);

// The first days of the months of the month list: the months between the bounds in range mode (both bounds
// set), else those of ADate's year within the bounds.
QList<TDateTime> MoisDeLaListe(TDateTime ADate, TDateTime ADateMin, TDateTime ADateMax, bool APlage);
QString NomMoisListe(const QLocale& ALocale, TDateTime AMois, bool AAvecAnnee);
// The index of that month in the list; -2 when absent after the list, -1 before it or when the list is empty.
int32_t IndexMois(const QList<TDateTime>& AMois, int32_t AAnnee, int32_t AMoisAnnee);

// Reads a typed date in the order of a display pattern ("dd/mm/yyyy", "mm/dd/yyyy", "yyyy/mm/dd"): up to three
// numbers separated by ASeparateur, blanks around them allowed; without the year, the current one; a year of
// one or two digits falls within fifty years of the current one. False when the text is no date.
bool LireDateSelonFormat(const QString& ATexte, const QString& AFormat, QChar ASeparateur, TDateTime& ADate,
                         int32_t AAnneeCourante);
