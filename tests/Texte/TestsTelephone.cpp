/*
 * Checks a phone number type that reduces its dialling code and number to digits, judges their
 * validity and formats them for display. It also covers the input mask, the default dialling codes
 * and the set of phone kinds.
 */
#include "Texte/Coordonnees/Telephone.h"
#include "support/Impression.h"

#include <gtest/gtest.h>

namespace {

TEST(Telephone, NeGardeQueLesChiffres) {
  const TypeTelephone t("+33", "(01) 23-45.67 89");
  EXPECT_EQ(t.GetIndicatif(), "33");
  EXPECT_EQ(t.GetNumero(), "0123456789");
  TypeTelephone long_;
  long_.SetNumero("1234 5678 9012 3456");
  // Only the last 12 of the 16 digits are kept, so the leading 1234 is lost.
  EXPECT_EQ(long_.GetNumero(), "567890123456");
  EXPECT_EQ(ChiffresSeulement(""), "");
  // Only ASCII digits count: the superscript two and the Arabic-Indic three are dropped.
  EXPECT_EQ(ChiffresSeulement("a1²٣b2"), "12");
}

TEST(Telephone, Validite) {
  EXPECT_TRUE(TypeTelephone("33", "0123456789").EstValide());
  EXPECT_FALSE(TypeTelephone("33", "0000").EstValide());
  EXPECT_FALSE(TypeTelephone("33", "").EstValide());
  EXPECT_FALSE(TypeTelephone("", "0123456789").EstValide());
  // A lone plus sign holds no digit, so it counts as a missing dialling code.
  EXPECT_FALSE(TypeTelephone("+", "0123456789").EstValide());
}

TEST(Telephone, Formes) {
  // Pairs are formed from the right, so an odd count leaves the single digit in front: 9 digits
  // start with "6", 11 with "1".
  const struct {
    const char* numero;
    const char* formate;
  } numeros[] = {{"0123456789", "01 23 45 67 89"},
                 {"612345678", "6 12 34 56 78"},
                 {"331234567890", "33 12 34 56 78 90"},
                 {"12345678901", "1 23 45 67 89 01"},
                 {"", ""}};
  for (const auto& n : numeros) EXPECT_EQ(TypeTelephone("33", n.numero).NumeroFormate(), n.formate) << n.numero;
  // The code is padded with spaces to three characters after the plus sign.
  const struct {
    const char* indicatif;
    const char* formate;
  } indicatifs[] = {{"33", "(+  33)"}, {"352", "(+ 352)"}, {"1", "(+   1)"}};
  for (const auto& i : indicatifs)
    EXPECT_EQ(TypeTelephone(i.indicatif, "1").IndicatifFormate(), i.formate) << i.indicatif;
  EXPECT_EQ(MasqueNumeroTelephone(), "!99 99 99 99 99 99;0;–");
}

TEST(Telephone, IndicatifsParDefaut) {
  ASSERT_EQ(IndicatifsTelephoniquesParDefaut.size(), 31u);
  EXPECT_EQ(QStringView(IndicatifsTelephoniquesParDefaut[0]), u"33");
  EXPECT_EQ(QStringView(IndicatifsTelephoniquesParDefaut[7]), u"352");
  EXPECT_EQ(QStringView(IndicatifsTelephoniquesParDefaut[29]), u"1");
  EXPECT_EQ(QStringView(IndicatifsTelephoniquesParDefaut[30]), u"1");
}

TEST(Telephone, LesGenresFormentUnEnsembleDUnOctet) {
  const TypeGenresTelephones genres{TGTMobile, TGTFax};
  EXPECT_EQ(sizeof(TypeGenresTelephones), 1u);
  // One bit per kind, at the position of its value: bits 1 and 3 give 2 + 8 = 0x0A.
  EXPECT_EQ(genres.EnOctets(), QByteArray::fromHex("0A"));
  EXPECT_EQ(TypeInfo<TypeGenreTelephone>()->NomValeur(TGTBureau), QStringLiteral("TGTBureau"));
}

}  // namespace
