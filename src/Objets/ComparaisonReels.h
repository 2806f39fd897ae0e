#pragma once
// The total order of floating values, read from their bits: NaNs with the sign bit (largest payload first) < −∞ <
// finite values < +∞ < NaNs without the sign bit (smallest payload first), with −0 equal to +0. Grades keep
// special meanings in NaN payloads, so every double of the system is compared this way, bit for bit.

#include <bit>
#include <cstdint>

constexpr uint64_t ReelEnBits(double valeur) { return std::bit_cast<uint64_t>(valeur); }
constexpr double BitsEnReel(uint64_t bits) { return std::bit_cast<double>(bits); }

// 0 NaN with the sign bit, 1 −∞, 2 finite, 3 +∞, 4 NaN without the sign bit.
constexpr int ClasseReel(uint64_t bits) {
  constexpr uint64_t MoinsInfini = 0xFFF0000000000000ull;
  constexpr uint64_t PlusInfini = 0x7FF0000000000000ull;
  if (bits > MoinsInfini) return 0;
  if (bits == MoinsInfini) return 1;
  if (bits < PlusInfini || bits >= 0x8000000000000000ull) return 2;
  if (bits == PlusInfini) return 3;
  return 4;
}

// −1, 0 or 1 in the total order above.
int CompareReelsParBits(double a, double b);
inline bool ReelsEgaux(double a, double b) { return CompareReelsParBits(a, b) == 0; }
