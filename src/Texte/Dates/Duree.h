#pragma once
// Durations: a double counting days (one hour is 1/24, one minute 1/1440). NaN is the undefined duration (what a
// failed reading gives); +∞ and −∞ are allowed. Conversions into counts of units round half up with a
// tolerance of 1e-12 against representation error.

#include "Objets/ComparaisonReels.h"

#include <cmath>
#include <cstdint>

using TypeDuree = double;

// The undefined duration: the quiet NaN with the sign bit set.
inline constexpr TypeDuree DureeIndefinie = BitsEnReel(0xFFF8000000000000ull);

// Units per day.
inline constexpr int32_t MinutesParJour = 1440;
inline constexpr int32_t SecondesParJour = 86400;
inline constexpr int32_t MillisecondesParJour = 86400000;
inline constexpr int32_t CentiemesDHeureParJour = 2400;
inline constexpr int32_t HeuresParJourDuree = 24;

// floor(d × unitesParJour + 0.5 + 1e-12): a half goes towards +∞, for negative values too. 0 for an undefined
// duration; the 64-bit bounds for values beyond them.
int64_t DureeEnUnites(TypeDuree duree, int32_t unitesParJour);
void UnitesEnDuree(TypeDuree& duree, int32_t unitesParJour, int64_t nombre);
inline double DureeEnUnitesReelles(TypeDuree duree, int32_t unitesParJour) { return duree * unitesParJour; }
inline void UnitesReellesEnDuree(TypeDuree& duree, int32_t unitesParJour, double valeur) {
  duree = valeur / unitesParJour;
}
// How many whole times the divisor fits in the duration: floor(d / diviseur + 1e-12), brought into the 32-bit
// range; 2147483647 for a zero divisor, 0 when either is undefined.
int32_t RapportDurees(TypeDuree duree, double diviseur);

// The reversible mapping between durations in whole minutes and durations in whole hundredths of an hour
// (1 minute ↔ 2 hundredths, 2 ↔ 3, 3 ↔ 5). Undefined durations and those beyond the 32-bit quarter counts pass
// unchanged.
TypeDuree DureeMinutesEnDureeCentiemes(TypeDuree duree);
TypeDuree DureeCentiemesEnDureeMinutes(TypeDuree duree);
// Whole hundredths of an hour of the mapped duration.
int64_t DureeEnCentiemesDHeure(TypeDuree duree);

// Below a ten-millionth of a second under zero.
inline bool EstDureeNegative(TypeDuree duree) { return duree < -1.1574074074074076e-12; }
inline bool EstDureeIndefinie(TypeDuree duree) { return std::isnan(duree); }
inline bool EstDureeInfinie(TypeDuree duree) { return std::isinf(duree); }
inline bool EstDureeMoinsInfinie(TypeDuree duree) { return std::isinf(duree) && duree < 0; }
inline bool EstDureePlusInfinie(TypeDuree duree) { return std::isinf(duree) && duree > 0; }
