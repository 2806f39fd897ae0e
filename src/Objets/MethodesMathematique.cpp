/*
 * Converts doubles to 32-bit integers, computes checksums and counts set bits. The functions keep
 * no state between calls; they share only a CRC-16 table built at compile time. For CRC-32, text
 * goes to the byte array overload and from there to the pointer overload, which feeds zlib.
 */
#include "Objets/MethodesMathematique.h"

#include <zlib.h>

#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace {
constexpr double PlusGrandEntier = 2147483647.0;
constexpr double Ecart = 1e-12;
}  // namespace

int32_t TMethodesMathematique::DoubleEnEntier(double valeur, TRoundingMode mode) {
  // A NaN has no integer value; converting it would be undefined.
  if (std::isnan(valeur)) return 0;
  // Tested before the cast, since converting a double outside the int32_t range is undefined;
  // infinities stop here too. The bounds are symmetric, so -2147483648 is never returned.
  if (valeur > PlusGrandEntier) return 2147483647;
  if (valeur < -PlusGrandEntier) return -2147483647;
  double arrondi;
  switch (mode) {
    case rmNearest:
      arrondi = std::floor(valeur + 0.5);
      break;
    case rmDown:
      arrondi = std::floor(valeur + Ecart);
      break;
    case rmUp:
      arrondi = std::ceil(valeur - Ecart);
      break;
    default:
      // The nudge points away from zero: -2.9999999999999996 gives -3, not -2.
      arrondi = std::trunc(valeur + (valeur < 0 ? -Ecart : valeur > 0 ? Ecart : 0.0));
      break;
  }
  return static_cast<int32_t>(std::clamp(arrondi, -PlusGrandEntier, PlusGrandEntier));
}

namespace {

// Entry i is the byte i after eight shift steps, which lets Crc16 consume a whole byte at a time;
// entry 1 is 0xC0C1.
constexpr std::array<uint16_t, 256> TableCrc16() {
  std::array<uint16_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint16_t crc = static_cast<uint16_t>(i);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    table[i] = crc;
  }
  return table;
}
constexpr std::array<uint16_t, 256> Crc16Table = TableCrc16();

}  // namespace

uint16_t TMethodesMathematique::Crc16(const void* tampon, int64_t taille) {
  const auto* octets = static_cast<const uint8_t*>(tampon);
  uint16_t crc = 0;
  for (int64_t i = 0; i < taille; ++i) crc = static_cast<uint16_t>((crc >> 8) ^ Crc16Table[(crc ^ octets[i]) & 0xFF]);
  return crc;
}

uint32_t TMethodesMathematique::Crc32(const void* tampon, int64_t taille, uint32_t crcInitial) {
  // zlib takes at most 4 GiB minus one at a time.
  const auto* octets = static_cast<const Bytef*>(tampon);
  uLong crc = crcInitial;
  // Carrying crc from piece to piece equals a single pass: 2.5 GiB takes three calls. An empty
  // buffer returns crcInitial.
  while (taille > 0) {
    const uInt morceau = static_cast<uInt>(std::min<int64_t>(taille, 0x40000000));
    crc = crc32(crc, octets, morceau);
    octets += morceau;
    taille -= morceau;
  }
  return static_cast<uint32_t>(crc);
}

uint32_t TMethodesMathematique::Crc32(const QByteArray& donnees, uint32_t crcInitial) {
  return Crc32(donnees.constData(), donnees.size(), crcInitial);
}

uint32_t TMethodesMathematique::Crc32_Old(const QString& chaine) {
  QByteArray octets(chaine.size() * 2, Qt::Uninitialized);
  qToLittleEndian<char16_t>(chaine.utf16(), chaine.size(), octets.data());
  // zlib inverts the register on entry and exit: all ones start it at 0, and the complement
  // cancels the final inversion. An empty text gives 0.
  return ~Crc32(octets, 0xFFFFFFFFu);
}

int32_t TMethodesMathematique::CompterElements(const void* ensemble, int32_t taille) {
  const auto* octets = static_cast<const uint8_t*>(ensemble);
  int32_t nombre = 0;
  for (int32_t i = 0; i < taille; ++i) nombre += std::popcount(octets[i]);
  return nombre;
}
