/*
 * Checks the text that Format and the FloatToStr family produce, character by character, with a
 * decimal comma, no-break spaces between thousands and the euro sign. Most cases are table rows:
 * the Format rows pass through FormatVecteur, which turns a stored vector back into an argument
 * list, and the number rows call FloatToStrF directly. FloatToDecimal is also tested alone,
 * because its digits and exponent show the rounding before any layout. Malformed formats and
 * mismatched arguments must throw EConvertError with the exact message.
 */
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"
#include "support/Impression.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

struct CasFormat {
  const char* format;
  std::vector<TVarRec> arguments;
  const char* attendu;
};

// Format is called with a braced list, whose length is fixed when compiling, so each vector size
// needs its own call. Four arguments is the limit: a longer row would lose the rest, and needs a
// new case here.
QString FormatVecteur(const char* format, const std::vector<TVarRec>& a) {
  switch (a.size()) {
    case 0: return Format(QString::fromUtf8(format), {});
    case 1: return Format(QString::fromUtf8(format), {a[0]});
    case 2: return Format(QString::fromUtf8(format), {a[0], a[1]});
    case 3: return Format(QString::fromUtf8(format), {a[0], a[1], a[2]});
    default: return Format(QString::fromUtf8(format), {a[0], a[1], a[2], a[3]});
  }
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasFormat. Without it a failing row would be printed as raw bytes.
void PrintTo(const CasFormat& c, std::ostream* os) { *os << c.format << " -> " << c.attendu; }

class FormatDelphi : public ::testing::TestWithParam<CasFormat> {};

TEST_P(FormatDelphi, DonneLeTexteAttendu) {
  const CasFormat& c = GetParam();
  EXPECT_EQ(FormatVecteur(c.format, c.arguments), QString::fromUtf8(c.attendu)) << c.format;
}

// An explicit index also moves the position for what follows: in "%1:s %0:s %s" the last item
// comes after index 0, so it takes argument 1 and gives "b a b". For integers the precision is a
// minimum number of digits, sign excluded (-5 with .3 gives -005); for %e it counts significant
// digits (.3 gives -1,23). The argument's width decides the hexadecimal form of -1: 8 digits for
// an int, 16 for a long long. A value that rounds to zero loses its minus sign.
const CasFormat casFormat[] = {
    {"Erreur interne (%2:s, 0x%0:.8x) : %1:s", {13, "Accès refusé.", "CreateEvent"},
     "Erreur interne (CreateEvent, 0x0000000D) : Accès refusé."},
    {"%d", {42}, "42"},
    {"%.2d", {5}, "05"},
    {"%.3d", {-5}, "-005"},
    {"%5d|%-5d|", {12, 34}, "   12|34   |"},
    {"%*d", {4, 7}, "   7"},
    {"%x", {255}, "FF"},
    {"%x", {-1}, "FFFFFFFF"},
    {"%x", {static_cast<long long>(-1)}, "FFFFFFFFFFFFFFFF"},
    {"%.4X", {10}, "000A"},
    {"%u", {-1}, "4294967295"},
    {"%s et %s", {"un", "deux"}, "un et deux"},
    {"%1:s %0:s %s", {"a", "b"}, "b a b"},
    {"%.2s", {"abcdef"}, "ab"},
    {"100 %%", {}, "100 %"},
    {"%f", {1.5}, "1,50"},
    {"%.0f", {2.5}, "3"},
    {"%.2f", {0.125}, "0,13"},
    {"%.2f", {-0.001}, "0,00"},
    {"%.3f", {-1234.5678}, "-1234,568"},
    {"%n", {1234567.891}, "1\u00a0234\u00a0567,89"},
    {"%.0n", {999.5}, "1\u00a0000"},
    {"%e", {1.5}, "1,50000000000000E+000"},
    {"%.3e", {-12345.0}, "-1,23E+004"},
    {"%g", {0.1 + 0.2}, "0,3"},
    {"%g", {1234.5}, "1234,5"},
    {"%g", {100.0}, "100"},
    {"%g", {0.0001}, "0,0001"},
    {"%g", {0.0}, "0"},
    {"%m", {1234.5}, "1\u00a0234,50 €"},
    {"%m", {-2.0}, "-2,00 €"},
    {"%s", {u'é'}, "é"},
};

INSTANTIATE_TEST_SUITE_P(Table, FormatDelphi, ::testing::ValuesIn(casFormat));

// Arguments are not converted to suit the format: the integer 3 is refused by %f as well as by %s.
// The message quotes the faulty item alone, index included, as in '%2:s'.
TEST(Format, RefuseUnFormatIncorrectOuUnArgumentManquant) {
  const struct {
    const char* format;
    std::vector<TVarRec> arguments;
    const char* message;
  } cas[] = {
      {"%d", {}, "Aucun argument pour le format '%d'"},
      {"%2:s", {"a"}, "Aucun argument pour le format '%2:s'"},
      {"%d", {"texte"}, "Format '%d' incorrect ou incompatible avec l'argument"},
      {"%f", {3}, "Format '%f' incorrect ou incompatible avec l'argument"},
      {"%s", {3}, "Format '%s' incorrect ou incompatible avec l'argument"},
      {"%q", {3}, "Format '%q' incorrect ou incompatible avec l'argument"},
      {"fin %", {}, "Format 'fin %' incorrect ou incompatible avec l'argument"},
  };
  for (const auto& c : cas) {
    try {
      FormatVecteur(c.format, c.arguments);
      ADD_FAILURE() << "aucune erreur pour " << c.format;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
    }
  }
}

TEST(FloatToDecimal, ArronditLesChiffresDecimauxAuPlusProche) {
  EXPECT_EQ(FloatToDecimal(2.675, 17, 2).Chiffres, QByteArray("267"));  // 2.67499999… in binary
  // Rounding 9.995 to one decimal carries through every digit to 10.0. Trailing zeros are dropped,
  // which leaves "1", and the exponent places the point after that many digits: 0.1 x 10^2.
  const TDecimalFlottant neuf = FloatToDecimal(9.995, 17, 1);
  EXPECT_EQ(neuf.Chiffres, QByteArray("1"));
  EXPECT_EQ(neuf.Exposant, 2);
  // 0.04 rounds to 0.0, and zero is represented by an empty digit string; code reading the first
  // digit must allow for it.
  EXPECT_TRUE(FloatToDecimal(0.04, 17, 1).Chiffres.isEmpty());
  EXPECT_TRUE(FloatToDecimal(std::numeric_limits<double>::quiet_NaN(), 15).Special);
}

TEST(FloatToStr, UtiliseLaFormeGeneraleAQuinzeChiffres) {
  EXPECT_EQ(FloatToStr(1.0 / 3), QStringLiteral("0,333333333333333"));
  EXPECT_EQ(FloatToStr(1e20), QStringLiteral("1E20"));
  // The switch to an exponent lies just below 0.0001, which the Format table still expects written
  // out as 0,0001.
  EXPECT_EQ(FloatToStr(0.00001), QStringLiteral("1E-5"));
  EXPECT_EQ(FloatToStr(-std::numeric_limits<double>::infinity()), QStringLiteral("-INF"));
  EXPECT_EQ(FloatToStr(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NAN"));
}

// Fixed and grouped numbers write the digits they round to, carries into a new digit and the values too large
// for the precision that go to the general form included.
TEST(FloatToStrF, FormesFixeGroupeeEtMonetaire) {
  struct Cas {
    double valeur;
    TFloatFormat forme;
    // The precision bounds the significant digits. The second number gives the decimals in the
    // fixed, grouped and currency forms, but the least number of exponent digits in ffExponent: 2
    // gives E+05.
    int precision, chiffres;
    const char* attendu;
  };
  // Halves round away from zero: 125000.5 gives 125 001 and -0.5 gives -1. A carry can add a digit
  // and a separator, as 999999.996 does. 12345678901.5 has eleven digits before the point against
  // a precision of 10, so it takes the general form, its trailing zero dropped. 1e300 asks for 18
  // digits and gets 17.
  const Cas cas[] = {
      {1.25, TFloatFormat::ffFixed, 10, 2, "1,25"},
      {-1.25, TFloatFormat::ffFixed, 10, 2, "-1,25"},
      {0.005, TFloatFormat::ffFixed, 10, 2, "0,01"},
      {-0.001, TFloatFormat::ffFixed, 10, 2, "0,00"},
      {0, TFloatFormat::ffFixed, 10, 3, "0,000"},
      {9.995, TFloatFormat::ffFixed, 10, 2, "9,99"},  // 9.99499… in binary
      {9.9951, TFloatFormat::ffFixed, 10, 2, "10,00"},
      {999999.996, TFloatFormat::ffNumber, 10, 2, "1\u00a0000\u00a0000,00"},
      {125000.5, TFloatFormat::ffNumber, 10, 0, "125\u00a0001"},
      {-1234567.891, TFloatFormat::ffNumber, 10, 2, "-1\u00a0234\u00a0567,89"},
      {123.456, TFloatFormat::ffNumber, 10, 1, "123,5"},
      {12345678901.5, TFloatFormat::ffNumber, 10, 2, "1,23456789E10"},
      {1e300, TFloatFormat::ffFixed, 18, 2, "1,0000000000000001E300"},
      {0.000123456, TFloatFormat::ffFixed, 10, 6, "0,000123"},
      {1234.5, TFloatFormat::ffCurrency, 18, 2, "1\u00a0234,50 \u20ac"},
      {-0.5, TFloatFormat::ffCurrency, 18, 0, "-1 \u20ac"},
      {1.0 / 3, TFloatFormat::ffGeneral, 15, 0, "0,333333333333333"},
      {123456.0, TFloatFormat::ffExponent, 4, 2, "1,235E+05"},
      {5e-324, TFloatFormat::ffGeneral, 17, 0, "4,9406564584124654E-324"},
      {1.7976931348623157e308, TFloatFormat::ffGeneral, 17, 0, "1,7976931348623157E308"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(FloatToStrF(c.valeur, c.forme, c.precision, c.chiffres), QString::fromUtf8(c.attendu))
        << c.valeur << " " << c.chiffres;

  // The same forms with separators other than the settings'.
  EXPECT_EQ(FloatToStrFixe(-1234567.891, 10, 2, u'.', u' '), QStringLiteral("-1 234 567.89"));
  // A null QChar as the thousands separator means no grouping at all.
  EXPECT_EQ(FloatToStrFixe(1234567.891, 10, 2, u',', QChar()), QStringLiteral("1234567,89"));
  EXPECT_EQ(FloatToStrFixe(999.9999, 10, 2, u',', u' '), QStringLiteral("1 000,00"));
  // The fallback to the general form keeps the decimal separator passed in, here a point, and does
  // no grouping.
  EXPECT_EQ(FloatToStrFixe(12345678901.5, 10, 2, u'.', u' '), QStringLiteral("1.23456789E10"));
  EXPECT_EQ(FloatToStrFixe(-std::numeric_limits<double>::infinity(), 10, 2, u'.', u' '), QStringLiteral("-INF"));
}

}  // namespace
