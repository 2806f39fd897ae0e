/*
 * Finds a week day's name by counting from a chosen first day.
 */
#include "Texte/UtilitaireFormatage.h"

QString TUtilitaireJourSemaine::JourToStr(uint32_t premierJourSemaine, uint32_t indice, bool nomLong,
                                          const TFormatSettings& reglages) {
  if (premierJourSemaine < 1 || premierJourSemaine > 7 || indice > 6) return {};
  uint32_t jour = premierJourSemaine + indice;
  // First day 2 with indice 6 gives 8, hence 1.
  if (jour >= 8) jour -= 7;
  return nomLong ? reglages.LongDayNames[jour - 1] : reglages.ShortDayNames[jour - 1];
}
