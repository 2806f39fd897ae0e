/*
 * Converts durations in days to whole unit counts and back, and maps minutes onto hundredths of an
 * hour and back. Whole counts come from floor with a small tolerance, and results too large for
 * the integer type stop at its bounds.
 */
#include "Texte/Dates/Duree.h"

#include <limits>

namespace {

constexpr double Tolerance = 1e-12;

int64_t BornerInt64(double valeur) {
  // 2^63 is the first double beyond the 64-bit range.
  if (valeur >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  // The lower bound is itself a double, so the strict test lets it through; casting a value
  // outside the range would be undefined.
  if (valeur < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(valeur);
}

}  // namespace

int64_t DureeEnUnites(TypeDuree duree, int32_t unitesParJour) {
  if (std::isnan(duree)) return 0;
  return BornerInt64(std::floor(duree * unitesParJour + 0.5 + Tolerance));
}

void UnitesEnDuree(TypeDuree& duree, int32_t unitesParJour, int64_t nombre) {
  duree = static_cast<double>(nombre) / unitesParJour;
}

int32_t RapportDurees(TypeDuree duree, double diviseur) {
  if (std::isnan(duree) || std::isnan(diviseur)) return 0;
  // Tested before dividing, so a negative duration also gives the maximum here.
  if (diviseur == 0) return std::numeric_limits<int32_t>::max();
  const double rapport = std::floor(duree / diviseur + Tolerance);
  if (rapport >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (rapport <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(rapport);
}

TypeDuree DureeMinutesEnDureeCentiemes(TypeDuree duree) {
  if (std::isnan(duree) || std::fabs(duree) > 372827.02204861114) return duree;
  const double a = duree * 5760;  // quarter minutes
  // Flooring keeps q from going negative: -1 minute gives a = -4, c = -1, q = 8, p = 12, hence -8
  // quarters, or -2 hundredths.
  const double c = std::floor(a / 12);  // blocks of 3 minutes
  const double q = a - 12 * c;
  double p;
  // The pieces of slope 5 absorb the extra hundredths just before minutes 1 and 2. Neighbouring
  // pieces meet at their ends, which keeps the mapping invertible.
  if (q < 3)
    p = q;
  else if (q < 4)
    p = 5 * q - 12;
  else if (q < 8)
    p = q + 4;
  else if (q < 9)
    p = 5 * q - 28;
  else
    p = q + 8;
  return (p + 20 * c) / 9600;
}

TypeDuree DureeCentiemesEnDureeMinutes(TypeDuree duree) {
  if (std::isnan(duree) || std::fabs(duree) > 223696.21322916666) return duree;
  const double a = duree * 9600;  // quarter hundredths
  const double c = std::floor(a / 20);  // blocks of 5 hundredths
  const double p = a - 20 * c;
  double q;
  // Inverse pieces, cut at the images of the other method's bounds: 2 hundredths give p = 8, q =
  // 4, so 1 minute.
  if (p < 3)
    q = p;
  else if (p < 8)
    q = (p + 12) / 5;
  else if (p < 12)
    q = p - 4;
  else if (p < 17)
    q = (p + 28) / 5;
  else
    q = p - 8;
  return (q + 12 * c) / 5760;
}

int64_t DureeEnCentiemesDHeure(TypeDuree duree) {
  return DureeEnUnites(DureeMinutesEnDureeCentiemes(duree), CentiemesDHeureParJour);
}
