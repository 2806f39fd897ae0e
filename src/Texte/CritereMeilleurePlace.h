#pragma once
// The criteria that rank the places of a lesson, and their default order by country.

#include "Objets/PaysDistribution.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"

#include <QList>
#include <cstdint>

enum TypeChampMP : uint8_t {
  cCritereMorcellement,
  cCritereMorcellementPur,
  cCritereTrousImpairs,
  cCritereDemarrageHeurePleine,
  cCritereNbTrous,
  cCritereTrousQuinzaine,
  cCritereDjEntamees,
  cCritereDistanceCousinsMemeMatiere,
  cCritereCousinsIndesirablesMemeMatiere,
  cCritereVoeux,
  cCritereJourPenaliseIncomp2j,
  cCritereEquilibrageServices,
  cCritereMemeMatiereMemeHoraire
};
ORQ_ENUM(TypeChampMP, cCritereMorcellement, cCritereMorcellementPur, cCritereTrousImpairs,
         cCritereDemarrageHeurePleine, cCritereNbTrous, cCritereTrousQuinzaine, cCritereDjEntamees,
         cCritereDistanceCousinsMemeMatiere, cCritereCousinsIndesirablesMemeMatiere, cCritereVoeux,
         cCritereJourPenaliseIncomp2j, cCritereEquilibrageServices, cCritereMemeMatiereMemeHoraire)

// Twelve criteria for Italy (no balancing of services), thirteen elsewhere.
QList<TypeChampMP> CriteresMeilleurePlaceParDefaut(TypePaysDistribution pays);
