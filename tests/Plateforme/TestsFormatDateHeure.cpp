/*
 * Checks the text made from dates and the numbers read from text, mostly through tables that pair
 * an input with its expected result. A default TFormatSettings supplies the French conventions,
 * and the separators are then replaced one at a time to show that the functions follow the
 * settings they are given. The parsing tests look at the success flag first and at the value only
 * when the text was accepted.
 */
#include "Plateforme/ConversionsNombres.h"
#include "Plateforme/FormatDateHeure.h"
#include "support/Impression.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatDateTime, SpecificateursTable) {
  // Sunday 12 May 2024, 08:05:09.045.
  const TDateTime date = EncodeDateTime(2024, 5, 12, 8, 5, 9, 45);
  // The default settings are what yields "dim.", "mai", the slash, the colon and the short date
  // "12/05/2024" expected below.
  const TFormatSettings fr;
  const struct {
    const char16_t* format;
    const char* attendu;
  } cas[] = {
      {u"dd/mm/yyyy", "12/05/2024"},
      {u"d/m/yy", "12/5/24"},
      {u"ddd dd", "dim. 12"},
      {u"dddd d mmmm yyyy", "dimanche 12 mai 2024"},
      {u"mmm", "mai"},
      {u"hh:nn:ss.zzz", "08:05:09.045"},
      {u"h:n:s z", "8:5:9 45"},
      // Minutes, not the month, right after an hour.
      {u"hh:mm", "08:05"},
      {u"HH:MM DD/MM", "08:05 12/05"},
      {u"'le' dd \"à\" hh", "le 12 à 08"},
      {u"ddddd", "12/05/2024"},
      {u"t", "08:05"},
      {u"c", "12/05/2024 08:05:09"},
      {u"x", "x"},
      // Letters are read in their upper case, beyond ASCII too: the long s as the seconds, an accent as itself.
      {u"\u017F\u017F é", "09 é"},
  };
  for (const auto& c : cas) EXPECT_EQ(FormatDateTime(c.format, date, fr), c.attendu) << QString::fromUtf16(c.format).toStdString();
  // A date with no time part makes "c" leave the time out, whereas the 08:05:09 row of the table
  // shows both.
  EXPECT_EQ(FormatDateTime(u"c", EncodeDate(2024, 5, 12), fr), "12/05/2024");
  // Numbers padded with zeros to their width, never cut; zero is one digit.
  EXPECT_EQ(FormatDateTime(u"yyyy yy mm/d h:n:s zzz z", EncodeDateTime(987, 1, 2, 0, 0, 0, 5), fr),
            "0987 87 01/2 0:0:0 005 5");
  // Fields are cut, not rounded: 999 ms stay out of the seconds, so 23:59:59.999 does not roll
  // over into the next year.
  EXPECT_EQ(FormatDateTime(u"yy/m/dd hh:nn:ss", EncodeDateTime(9999, 12, 31, 23, 59, 59, 999), fr),
            "99/12/31 23:59:59");
}

TEST(FormatDateTime, SeparateursDesReglages) {
  // The "/" and ":" of a format stand for the separators of the settings, so "hh:nn" gives "08h30"
  // here.
  TFormatSettings reglages;
  reglages.DateSeparator = u'.';
  reglages.TimeSeparator = u'h';
  EXPECT_EQ(FormatDateTime(u"dd/mm/yyyy hh:nn", EncodeDateTime(2024, 5, 12, 8, 30, 0, 0), reglages),
            "12.05.2024 08h30");
}

TEST(ConversionsNombres, Entiers) {
  // Blanks are accepted before the number but not after it, and "$" or "0x" announces hexadecimal.
  // 2147483648 is one past the 32-bit maximum and must be refused, not wrapped.
  const struct {
    const char* texte;
    bool lu;
    int32_t valeur;
  } cas[] = {{"42", true, 42},           {"  -17", true, -17},        {"+5", true, 5},
             {"$1F", true, 31},           {"0x10", true, 16},          {"2147483647", true, 2147483647},
             {"-2147483648", true, INT32_MIN}, {"2147483648", false, 0}, {"99999999999", false, 0},
             {"", false, 0},              {"12a", false, 0},           {"1 2", false, 0},
             {"-", false, 0},             {"4 ", false, 0}};
  for (const auto& c : cas) {
    int32_t v = 0;
    EXPECT_EQ(TryStrToInt(QString::fromUtf8(c.texte), v), c.lu) << c.texte;
    if (c.lu) {
      EXPECT_EQ(v, c.valeur) << c.texte;
    }
  }
  EXPECT_EQ(StrToIntDef(u"abc", -1), -1);
  int64_t grand;
  EXPECT_TRUE(TryStrToInt64(u"99999999999", grand));
  EXPECT_EQ(grand, 99999999999LL);
  // This is 2^63, one more than an int64_t can hold.
  EXPECT_FALSE(TryStrToInt64(u"9223372036854775808", grand));
}

TEST(ConversionsNombres, Reels) {
  const TFormatSettings fr;
  // Blanks may surround a number but not split it, and one side of the comma may be empty, though
  // not both. "7.5" fails because the separator is a comma here, and "1e999" because it exceeds a
  // double.
  const struct {
    const char* texte;
    bool lu;
    double valeur;
  } cas[] = {{"7,5", true, 7.5},  {" -1,25 ", true, -1.25}, {"3", true, 3},     {",5", true, 0.5},
             {"5,", true, 5},     {"1,5E3", true, 1500},    {"2e-2", true, 0.02}, {"7.5", false, 0},
             {"1 234", false, 0}, {"", false, 0},           {",", false, 0},   {"1E", false, 0},
             {"1,2,3", false, 0}, {"--1", false, 0},        {"1e999", false, 0}};
  for (const auto& c : cas) {
    double v = 0;
    EXPECT_EQ(TryStrToFloat(QString::fromUtf8(c.texte), v, fr), c.lu) << c.texte;
    if (c.lu) {
      EXPECT_DOUBLE_EQ(v, c.valeur) << c.texte;
    }
  }
  TFormatSettings point;
  point.DecimalSeparator = u'.';
  double v = 0;
  EXPECT_TRUE(TryStrToFloat(u"7.5", v, point));
  EXPECT_EQ(v, 7.5);
}

}  // namespace
