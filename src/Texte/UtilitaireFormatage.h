#pragma once
// The text of a week day counted from the first day of the week.

#include "Objets/ClasseFinalisable.h"
#include "Plateforme/Format.h"

#include <QString>
#include <cstdint>

class TUtilitaireJourSemaine : public TClasseNonInstanciable {
 public:
  // The long or short day name of the format settings for the day indice (0 to 6) after the first day of the
  // week premierJourSemaine (1 for Sunday, 2 for Monday … 7 for Saturday). Empty outside these ranges.
  static QString JourToStr(uint32_t premierJourSemaine, uint32_t indice, bool nomLong,
                           const TFormatSettings& reglages = FormatSettings());
};
