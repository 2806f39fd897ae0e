#pragma once
// The country for which the software is distributed, with the two-letter codes used in instance and folder names.

#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"

#include <QString>
#include <cstdint>

enum class TypePaysDistribution : uint8_t { FRANCE, ITALIE, BELGIQUE, SUISSE, PAYSBAS, ALLEMAGNE, ANGLETERRE, MAROC, CANADA, USA };
ORQ_ENUM(TypePaysDistribution, FRANCE, ITALIE, BELGIQUE, SUISSE, PAYSBAS, ALLEMAGNE, ANGLETERRE, MAROC, CANADA, USA)

using TypePaysDistributions = EnumSet<TypePaysDistribution>;
ORQ_ENSEMBLE(TypePaysDistributions)

// "FR", "IT"…; empty for a value outside the enumeration.
QString CodePaysDistribution(TypePaysDistribution pays);
// The name of the country's flag image: "flag" and the code.
QString NomRessourceDrapeau(TypePaysDistribution pays);
// The country a ".distrib" file names: its whole text (UTF-8 unless a byte-order mark says otherwise), trimmed of
// spaces and control characters and upper-cased, is exactly "PAYSDISTRIBUTION=" and an enumeration name. False
// for anything else, a missing, unreadable or oversized file.
bool LireFichierPaysDistribution(const QString& AFichier, TypePaysDistribution& APays);
inline bool EstHorsFrance(TypePaysDistribution pays) { return pays != TypePaysDistribution::FRANCE; }
