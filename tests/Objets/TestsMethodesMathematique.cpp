/*
 * Checks checksums and bit counting against known values, including empty input and a checksum
 * computed in two parts.
 */
#include "Objets/MethodesMathematique.h"

#include <gtest/gtest.h>

namespace {

const QByteArray Controle = QByteArrayLiteral("123456789");

TEST(MethodesMathematique, Crc16ArcDuTexteDeControle) {
  EXPECT_EQ(TMethodesMathematique::Crc16(Controle.constData(), Controle.size()), 0xBB3D);
  // No bytes leave the starting value 0 unchanged, and a null pointer is accepted with a size of
  // 0.
  EXPECT_EQ(TMethodesMathematique::Crc16(nullptr, 0), 0);
  const uint8_t un = 0x01;
  EXPECT_EQ(TMethodesMathematique::Crc16(&un, 1), 0xC0C1);
}

TEST(MethodesMathematique, Crc32EstCeluiDeZlibEtSePoursuit) {
  EXPECT_EQ(TMethodesMathematique::Crc32(Controle), 0xCBF43926u);
  EXPECT_EQ(TMethodesMathematique::Crc32(QByteArray()), 0u);
  // A checksum continued over the second half equals the one of the whole.
  const uint32_t debut = TMethodesMathematique::Crc32(Controle.constData(), 4, 0);
  // The first call covers bytes 0 to 3, and its result seeds this one over the remaining 5 of the
  // 9.
  EXPECT_EQ(TMethodesMathematique::Crc32(Controle.constData() + 4, 5, debut), 0xCBF43926u);
}

TEST(MethodesMathematique, Crc32AncienSurLesOctetsUtf16) {
  // Values of zlib: ~crc32(texte.encode('utf-16le'), 0xFFFFFFFF).
  EXPECT_EQ(TMethodesMathematique::Crc32_Old(QStringLiteral("123456789")), 0xC58B273Au);
  EXPECT_EQ(TMethodesMathematique::Crc32_Old(QStringLiteral("Orq é")), 0x6E34F33Fu);
  // An empty text leaves the seed 0xFFFFFFFF as it is, and the complement turns it into 0.
  EXPECT_EQ(TMethodesMathematique::Crc32_Old(QString()), 0u);
}

TEST(MethodesMathematique, CompterElementsCompteLesBits) {
  const uint8_t ensemble[] = {0xFF, 0x01};
  // 0xFF holds 8 set bits and 0x01 holds one, so two bytes give 9. The second argument counts
  // bytes, not bits.
  EXPECT_EQ(TMethodesMathematique::CompterElements(ensemble, 2), 9);
  EXPECT_EQ(TMethodesMathematique::CompterElements(ensemble, 1), 8);
  EXPECT_EQ(TMethodesMathematique::CompterElements(ensemble, 0), 0);
}

}  // namespace
