#pragma once
// Arithmetic helpers shared by the layers above.

#include "Plateforme/Objet.h"
#include "Objets/ClasseFinalisable.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

enum TRoundingMode : uint8_t { rmNearest, rmDown, rmUp, rmTruncate };

class TMethodesMathematique : public TClasseNonInstanciable {
 public:
  // The value as a 32-bit integer in the rounding mode, saturating at ±2147483647; halves go up to nearest, and a
  // nudge of 1e-12 absorbs representation errors in the other modes (2.9999999999999996 rounds down to 3).
  // Not a number gives 0.
  static int32_t DoubleEnEntier(double valeur, TRoundingMode mode);

  // CRC-16/ARC: reflected polynomial 0xA001, initial value 0, no final inversion ("123456789" gives 0xBB3D).
  static uint16_t Crc16(const void* tampon, int64_t taille);
  // The standard CRC-32 (zlib's crc32), continuing from crcInitial (0 for a new checksum).
  static uint32_t Crc32(const void* tampon, int64_t taille, uint32_t crcInitial = 0);
  static uint32_t Crc32(const QByteArray& donnees, uint32_t crcInitial = 0);
  // The checksum of the first versions, still stored beside old data: the complement of Crc32 over the
  // UTF-16LE bytes of the text, started from all ones.
  static uint32_t Crc32_Old(const QString& chaine);
  // The number of bits set in taille bytes: the number of members of a set stored there.
  static int32_t CompterElements(const void* ensemble, int32_t taille);
};
