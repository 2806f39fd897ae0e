#include "Objets/MethodesMathematique.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double PlusGrandEntier = 2147483647.0;
constexpr double Ecart = 1e-12;
}  // namespace

int32_t TMethodesMathematique::DoubleEnEntier(double valeur, TRoundingMode mode) {
  // A NaN has no integer value; converting it would be undefined.
  if (std::isnan(valeur)) return 0;
  if (valeur > PlusGrandEntier) return 2147483647;
  if (valeur < -PlusGrandEntier) return -2147483647;
  double arrondi;
  switch (mode) {
    case rmNearest:
      // Half is added, then the value is rounded down as below, nudge included.
      arrondi = std::floor(valeur + 0.5 + Ecart);
      break;
    case rmDown:
      arrondi = std::floor(valeur + Ecart);
      break;
    case rmUp:
      arrondi = std::ceil(valeur - Ecart);
      break;
    default:
      arrondi = std::trunc(valeur + (valeur < 0 ? -Ecart : valeur > 0 ? Ecart : 0.0));
      break;
  }
  return static_cast<int32_t>(std::clamp(arrondi, -PlusGrandEntier, PlusGrandEntier));
}
