#pragma once
// The country for which the software is distributed, with the two-letter codes used in instance and folder names.

#include <QString>
#include <cstdint>

enum class TypePaysDistribution : uint8_t { FRANCE, ITALIE, BELGIQUE, SUISSE, PAYSBAS, ALLEMAGNE, ANGLETERRE, MAROC, CANADA, USA };

// "FR", "IT"…; empty for a value outside the enumeration.
QString CodePaysDistribution(TypePaysDistribution pays);
// The name of the country's flag image: "flag" and the code.
QString NomRessourceDrapeau(TypePaysDistribution pays);
inline bool EstHorsFrance(TypePaysDistribution pays) { return pays != TypePaysDistribution::FRANCE; }
