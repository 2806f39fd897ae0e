#pragma once
// Arithmetic helpers shared by the layers above.

#include "Plateforme/Objet.h"
#include "Objets/ClasseFinalisable.h"

#include <cstdint>

enum TRoundingMode : uint8_t { rmNearest, rmDown, rmUp, rmTruncate };

class TMethodesMathematique : public TClasseNonInstanciable {
 public:
  // The value as a 32-bit integer in the rounding mode, saturating at ±2147483647; halves go up to nearest, and a
  // nudge of 1e-12 absorbs representation errors in the other modes (2.9999999999999996 rounds down to 3).
  // Not a number gives 0.
  static int32_t DoubleEnEntier(double valeur, TRoundingMode mode);
};
