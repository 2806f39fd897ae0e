/*
 * Orders two doubles by class first, then by value or raw bits within the class.
 */
#include "Objets/ComparaisonReels.h"

int CompareReelsParBits(double a, double b) {
  const uint64_t ba = ReelEnBits(a), bb = ReelEnBits(b);
  if (ba == bb) return 0;
  const int ca = ClasseReel(ba), cb = ClasseReel(bb);
  if (ca != cb) return ca < cb ? -1 : 1;
  switch (ca) {
    case 2:
      return (a > b) - (a < b);
    case 4:
      return ba < bb ? -1 : 1;
    case 0:
      // With the sign bit set, a larger payload means larger bits, and it comes first.
      return ba > bb ? -1 : 1;
    default:
      return 0;
  }
}
