/*
 * Checks the conversion of bytes to hexadecimal text and back, then the reading of single digits.
 * The byte-array form runs over a table of texts. The raw-buffer form reuses one buffer from check
 * to check, so the order of those calls matters.
 */
#include "Texte/Hexa.h"
#include "support/Impression.h"

#include "Plateforme/Exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(Hexa, OctetsEnHexaPoidsFortDAbord) {
  const uint8_t octets[] = {0x0A, 0xFF, 0x10};
  EXPECT_EQ(OctetsEnHexa(octets, 3, true), QStringLiteral("0AFF10"));
  EXPECT_EQ(OctetsEnHexa(octets, 3, false), QStringLiteral("0aff10"));
  EXPECT_EQ(TBytesEnHexa(QByteArray(), true), QString());
}

TEST(Hexa, HexaEnTBytesVerifieLongueurEtChiffres) {
  struct Cas {
    const char16_t* Texte;
    bool Reussit;
    QByteArray Octets;
  };
  // An empty text succeeds with no bytes, while an odd number of digits fails.
  const Cas cas[] = {{u"0aFF", true, QByteArray("\x0A\xFF", 2)},
                     {u"0aF", false, {}},
                     {u"zz", false, {}},
                     {u"", true, {}},
                     {u"0g", false, {}}};
  for (const Cas& c : cas) {
    QByteArray octets;
    EXPECT_EQ(HexaEnTBytes(QString::fromUtf16(c.Texte), octets), c.Reussit) << QString::fromUtf16(c.Texte).toStdString();
    if (c.Reussit) {
      EXPECT_EQ(octets, c.Octets);
    }
  }
}

TEST(Hexa, HexaEnOctetsSArreteAuPremierChiffreFautif) {
  uint8_t tampon[2] = {0x55, 0x55};
  EXPECT_TRUE(HexaEnOctets(u"", tampon, 0));
  EXPECT_FALSE(HexaEnOctets(u"0A", tampon, 2));
  EXPECT_EQ(tampon[0], 0x55);  // a wrong length writes nothing
  // Four digits match the two bytes asked for, so the conversion starts: 0A is stored, then z
  // stops it. A failure can therefore leave the buffer partly written, with 0x55 still in the
  // second byte.
  EXPECT_FALSE(HexaEnOctets(u"0Az0", tampon, 2));
  EXPECT_EQ(tampon[0], 0x0A);
  EXPECT_EQ(tampon[1], 0x55);
  try {
    HexaEnOctetsVerifie(u"0Az0", tampon, 2);
    ADD_FAILURE() << "hexadécimal fautif accepté";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Valeur héxadécimale incorrecte"));
  }
  uint8_t valeur = 0;
  EXPECT_TRUE(ValeurChiffreHexa(u'f', valeur));
  EXPECT_EQ(valeur, 15);
  EXPECT_FALSE(ValeurChiffreHexa(u'G', valeur));
  EXPECT_FALSE(ValeurChiffreHexa(QChar(0xFF10), valeur));  // a full-width digit is no hexadecimal digit
}

}  // namespace
