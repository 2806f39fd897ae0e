/*
 * Supplies the default order of the placement criteria, with one fixed list for Italy and another
 * for the remaining countries. The rank is the position in the list, so moving an entry changes
 * the default.
 */
#include "Texte/CritereMeilleurePlace.h"

QList<TypeChampMP> CriteresMeilleurePlaceParDefaut(TypePaysDistribution pays) {
  if (pays == TypePaysDistribution::ITALIE)
    return {cCritereJourPenaliseIncomp2j, cCritereTrousImpairs, cCritereDemarrageHeurePleine,
            cCritereTrousQuinzaine, cCritereNbTrous, cCritereDjEntamees,
            cCritereMorcellement, cCritereCousinsIndesirablesMemeMatiere, cCritereMemeMatiereMemeHoraire,
            cCritereDistanceCousinsMemeMatiere, cCritereVoeux, cCritereMorcellementPur};
  // cCritereMorcellement stands second here and seventh in the Italian list.
  return {cCritereJourPenaliseIncomp2j, cCritereMorcellement, cCritereTrousImpairs,
          cCritereDemarrageHeurePleine, cCritereCousinsIndesirablesMemeMatiere, cCritereTrousQuinzaine,
          cCritereNbTrous, cCritereEquilibrageServices, cCritereMemeMatiereMemeHoraire,
          cCritereDistanceCousinsMemeMatiere, cCritereDjEntamees, cCritereVoeux,
          cCritereMorcellementPur};
}
