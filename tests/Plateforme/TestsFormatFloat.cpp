/*
 * Runs FormatFloat over one table of format, value and expected text, with the comma and the
 * no-break space of the default settings.
 */
#include "Plateforme/Format.h"
#include "support/Impression.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatFloat, MotifsDelphi) {
  struct Cas {
    const char16_t* format;
    double valeur;
    const char16_t* attendu;
  };
  // Rounding follows the stored binary value: 1.005 lies just under the half and gives "1,00",
  // while 0.125 is exact and goes up to "0,13". The section follows the rounded result, so 0.2
  // under "0" takes the zero section, and -0.001 loses its sign.
  const Cas cas[] = {
      {u"0.##", 12.5, u"12,5"},        {u"0.00", 12.5, u"12,50"},     {u"00.00", 5.5, u"05,50"},
      {u"0.##", 12.0, u"12"},          {u"0.", 12.4, u"12"},          {u"0.00", 1.005, u"1,00"},
      {u"0.00", 2.675, u"2,67"},       {u"0.00", 0.125, u"0,13"},     {u"0.00", -0.5, u"-0,50"},
      {u"0.00", -0.001, u"0,00"},      {u"#.##", 0.5, u",5"},         {u"#,##0.00", 1234567.891, u"1\u00A0234\u00A0567,89"},
      {u"0.0#", 1.5, u"1,5"},          {u"0.0#", 1.0, u"1,0"},        {u"00", 123, u"123"},
      {u"0.00;(0.00)", -1.5, u"(1,50)"}, {u"0;-0;'zéro'", 0.2, u"zéro"}, {u"0.00 'pts'", 3, u"3,00 pts"},
      {u"0.00E+00", 12345, u"1,23E+04"}, {u"0.0e-0", 0.00123, u"1,2e-3"}, {u"", 1.5, u"1,5"},
      {u";(0.00)", 12.5, u"12,5"},     {u";(0.00)", -12.5, u"(12,50)"}, {u";(0.00)", 0, u"0"},
      {u";(0.00);'nul'", 0, u"nul"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(FormatFloat(QString::fromUtf16(c.format), c.valeur), QString::fromUtf16(c.attendu))
        << QString::fromUtf16(c.format).toStdString() << " " << c.valeur;
}

}  // namespace
