/*
 * Checks the conversions of text to integers and to floating-point numbers, both those that return
 * false on bad text and those that throw EConvertError. A table of cases feeds the signed 64-bit
 * conversion. Two further tests take the limits of the other integer types, the text of the error
 * and the decimal separator.
 */
#include "Plateforme/ConversionsNombres.h"
#include "Plateforme/Exceptions.h"

#include <gtest/gtest.h>

namespace {

struct CasEntier {
  const char* texte;
  bool valide;
  int64_t valeur;
};

class ConversionEntier : public testing::TestWithParam<CasEntier> {};

TEST_P(ConversionEntier, SuitLesReglesDeLaBibliotheque) {
  const CasEntier& cas = GetParam();
  // A value that no case expects, so a success that leaves v unwritten is caught.
  int64_t v = -12345;
  EXPECT_EQ(TryStrToInt64(QString::fromUtf8(cas.texte), v), cas.valide);
  if (cas.valide) {
    EXPECT_EQ(v, cas.valeur);
  }
}

// Leading spaces are accepted, but a trailing space or a leading tab is not. Both $ and 0x mark
// hexadecimal: $1F is 1 * 16 + 15 = 31. One past the largest value is refused, not wrapped round.
INSTANTIATE_TEST_SUITE_P(Textes, ConversionEntier,
                         testing::Values(CasEntier{"12", true, 12}, CasEntier{"  -7", true, -7},
                                         CasEntier{"+3", true, 3}, CasEntier{"$1F", true, 31},
                                         CasEntier{"0x10", true, 16}, CasEntier{"12 ", false, 0},
                                         CasEntier{"", false, 0}, CasEntier{"-", false, 0},
                                         CasEntier{"1.5", false, 0}, CasEntier{"\t1", false, 0},
                                         CasEntier{"9223372036854775807", true, INT64_MAX},
                                         CasEntier{"-9223372036854775808", true, INT64_MIN},
                                         CasEntier{"9223372036854775808", false, 0}));

TEST(ConversionsNombres, LargeursEtMessages) {
  int32_t i;
  EXPECT_FALSE(TryStrToInt(QStringLiteral("2147483648"), i));
  EXPECT_EQ(StrToInt(QStringLiteral("-2147483648")), INT32_MIN);
  EXPECT_EQ(StrToUInt64(QStringLiteral("18446744073709551615")), UINT64_MAX);
  uint64_t u;
  EXPECT_FALSE(TryStrToUInt64(QStringLiteral("-1"), u));
  try {
    StrToInt(QStringLiteral("abc"));
    // Reached only when StrToInt does not throw.
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("'abc' n'est pas une valeur entière correcte"));
  }
}

TEST(ConversionsNombres, Flottants) {
  TFormatSettings point;
  point.DecimalSeparator = u'.';
  double d;
  // A trailing space is accepted here, unlike in the integer cases.
  EXPECT_TRUE(TryStrToFloat(QStringLiteral(" 1.5E3 "), d, point));
  EXPECT_EQ(d, 1500);
  EXPECT_TRUE(TryStrToFloat(QStringLiteral("-0.25"), d, point));
  EXPECT_EQ(d, -0.25);
  EXPECT_FALSE(TryStrToFloat(QStringLiteral("1,5"), d, point));
  EXPECT_FALSE(TryStrToFloat(QStringLiteral("--1"), d, point));
  EXPECT_FALSE(TryStrToFloat(QString(), d, point));
  TFormatSettings virgule;
  // Settings left at their defaults take the comma as decimal separator.
  EXPECT_EQ(StrToFloat(QStringLiteral("2,5"), virgule), 2.5);
  EXPECT_THROW(StrToFloat(QStringLiteral("x"), virgule), EConvertError);
}

}  // namespace
