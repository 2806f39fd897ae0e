/*
 * Checks how times, dates, durations and integers become French text, and how typed dates are read
 * back. Nearly all tests walk a table of inputs and expected results. Date functions take the
 * order of day, month and year from a TFormatSettings, given explicitly or taken from the
 * program-wide one, which one test changes and must restore. The start-up test runs in its own
 * process because the announcement it looks for happens once per process.
 */
#include "Objets/AidesDeveloppement.h"
#include "Plateforme/MasqueSaisie.h"
#include "Texte/Dates/DateFormat.h"
#include "Texte/Numerotations.h"
#include "Texte/Dates/Times.h"
#include "support/Impression.h"

#include <QStringList>

#include <cmath>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

// In a fresh process (the module starts once per process): the module says it starts, once, when its values are
// first read.
QStringList gTextesInitialisation;

TEST(HeuresMort, LeModuleSAnnonceASonDemarrage) {
  // This style runs the test binary again for the child, so the module has not already been
  // started there by another test.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        DefinirRecepteurTraceInitialisation([](const QString& texte) { gTextesInitialisation.append(texte); });
        const bool avant = gTextesInitialisation.isEmpty();
        (void)TCustomTime::HeureEnChaine(750, true, true);
        (void)TCustomTime::HeureEnChaine(150, true, true);
        _exit(avant && gTextesInitialisation == QStringList{QStringLiteral("Initialisation du module Times.")} ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

// Input is in hundredths of an hour: 730 is 7 h and 30 × 60 / 100 = 18 min, so 7h18, and 5 gives 3
// min. With both flags off, 750 is still converted but printed as 730 without a separator.
// INT32_MIN is there because its opposite does not fit in 32 bits.
TEST(Heures, HeureEnChaine) {
  const struct {
    int32_t centiemes;
    bool enCentiemes, format;
    const char* separateur;
    const char* attendu;
  } cas[] = {{730, false, true, "", "7h18"},   {750, false, true, "", "7h30"}, {750, true, true, "", "7,50"},
             {705, true, true, "", "7,05"},    {750, false, false, "", "730"}, {-750, false, true, "", "-7h30"},
             {730, false, true, ":", "7:18"},  {5, false, true, "", "0h03"},   {INT32_MIN, true, true, "", "-21474836,48"}};
  for (const auto& c : cas)
    EXPECT_EQ(TCustomTime::HeureEnChaine(c.centiemes, c.enCentiemes, c.format, QString::fromUtf8(c.separateur)),
              c.attendu)
        << c.centiemes;
}

TEST(Heures, MinutesEtCentiemes) {
  EXPECT_EQ(TCustomTime::MinuteToString(425, false), "7h05");
  EXPECT_EQ(TCustomTime::MinuteToString(45, false), "0h45");
  // The hour part is 0 and cannot carry a sign, so the minus has to be written separately.
  EXPECT_EQ(TCustomTime::MinuteToString(-5, false), "-0h05");
  // 74072 = 1234 × 60 + 32. The flag groups the thousands of the hours, which changes nothing up
  // to 999.
  EXPECT_EQ(TCustomTime::MinuteToString(74072, true), "1 234h32");
  EXPECT_EQ(TCustomTime::MinuteToString(74072, false), "1234h32");
  EXPECT_EQ(TCustomTime::MinuteToString(1234567 * 60, true), "1 234 567h00");
  EXPECT_EQ(TCustomTime::MinuteToString(999 * 60, true), "999h00");

  // Rounded to the nearest hundredth: 1 min is 1.67, so 2, and 2 min is 3.33, so 3. Negative
  // values mirror positive ones: 61 gives 102 and -61 gives -102.
  const struct {
    int32_t minutes, centiemes;
  } correspondances[] = {{1, 2}, {2, 3}, {3, 5}, {30, 50}, {60, 100}, {61, 102}, {-61, -102}, {0, 0}, {-1, -2}};
  for (const auto& c : correspondances) EXPECT_EQ(TCustomTime::MinuteToCentihour(c.minutes), c.centiemes) << c.minutes;

  // The flag drops trailing zeros only: 710 becomes 7,1, while 705 keeps its inner zero as 7,05.
  const struct {
    int32_t centiemes;
    bool minimiser;
    const char* attendu;
  } textes[] = {{750, false, "7,50"}, {700, true, "7"},    {710, true, "7,1"},  {705, true, "7,05"},
                {700, false, "7,00"}, {725, true, "7,25"}, {-750, true, "-7,5"}, {5, false, "0,05"}};
  for (const auto& t : textes) EXPECT_EQ(TCustomTime::CentihourToString(t.centiemes, t.minimiser), t.attendu);
}

TEST(Heures, FormatHeureIgnoreLeJour) {
  EXPECT_EQ(TCustomTime::FormatHeure(EncodeTime(8, 30, 0, 0)), "08h30");
  // Seconds are cut, not rounded: 17:05:59 stays 17h05.
  EXPECT_EQ(TCustomTime::FormatHeure(EncodeDateTime(2024, 5, 12, 17, 5, 59, 0)), "17h05");
}

// The order follows the short pattern, while its widths do not: M/d/yyyy still gives two-digit day
// and month. Affichage keeps the slash in each row; Masque and TexteVide carry the real separator.
// In a mask, 9 is an optional digit and 0 a required one, so 90 accepts a one-digit day.
TEST(FormatsDate, SelonLeModeleCourt) {
  const struct {
    const char* modele;
    char16_t separateur;
    const char* affichage;
    const char* masque;
    const char* vide;
  } cas[] = {{"dd/MM/yyyy", u'/', "dd/mm/yyyy", "!90\\/90\\/0000;1;0", "00/00/0000"},
             {"dd.MM.yyyy", u'.', "dd/mm/yyyy", "!90\\.90\\.0000;1;0", "00.00.0000"},
             {"yyyy-MM-dd", u'-', "yyyy/mm/dd", "!0000\\-90\\-90;1;0", "0000-00-00"},
             {"M/d/yyyy", u'/', "mm/dd/yyyy", "!90\\/90\\/0000;1;0", "00/00/0000"}};
  for (const auto& c : cas) {
    TFormatSettings reglages;
    reglages.ShortDateFormat = QString::fromUtf8(c.modele);
    reglages.DateSeparator = c.separateur;
    const TypeFormatsDate formats = GetFormatsDate(reglages);
    EXPECT_EQ(formats.Affichage, c.affichage) << c.modele;
    EXPECT_EQ(formats.Masque, c.masque) << c.modele;
    EXPECT_EQ(formats.TexteVide, c.vide) << c.modele;
  }
  // The display pattern prints the locale's separator.
  TFormatSettings allemand;
  allemand.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
  allemand.DateSeparator = u'.';
  EXPECT_EQ(DateEnChaineSelonFormat(EncodeDate(2024, 5, 12), {dfAnnee4Digits}, allemand), "12.05.2024");
  // The edit mask keeps its literals in the value and aligns it to the right.
  EXPECT_EQ(FormatMaskText(GetFormatsDate(allemand).Masque, QStringLiteral("12.05.2024")), "12.05.2024");
}

// A lenient reader: out-of-range parts are brought back, so 45/13/2024 becomes 31/12/2024, and a
// lone ISO year gets day 1. Reading stops at the first unreadable part, so 12/xx/2024 keeps only
// the day.
TEST(FormatsDate, DecoderDateSaisie) {
  const TFormatSettings fr;
  TFormatSettings us;
  us.ShortDateFormat = QStringLiteral("M/d/yyyy");
  TFormatSettings iso;
  iso.ShortDateFormat = QStringLiteral("yyyy-MM-dd");
  iso.DateSeparator = u'-';
  const struct {
    const char* texte;
    const TFormatSettings* reglages;
    bool reconnu;
    uint16_t annee, mois, jour;
  } cas[] = {{"12", &fr, true, 0, 0, 12},           {"12/05", &fr, true, 0, 5, 12},
             {"12/05/2024", &fr, true, 2024, 5, 12}, {"45/13/2024", &fr, true, 2024, 12, 31},
             {"12/xx/2024", &fr, true, 0, 0, 12},    {"5/12", &us, true, 0, 5, 12},
             {"2024-05-12", &iso, true, 2024, 5, 12}, {"2024", &iso, true, 2024, 0, 1},
             {"0/5", &fr, false, 7, 7, 7},           {"", &fr, false, 7, 7, 7},
             {"abc", &fr, false, 7, 7, 7},           {"/05", &fr, false, 7, 7, 7}};
  for (const auto& c : cas) {
    // The 7s reappear in the refused rows: on failure this function leaves its outputs untouched.
    uint16_t a = 7, m = 7, j = 7;
    EXPECT_EQ(DecoderDateSaisie(QString::fromUtf8(c.texte), a, m, j, *c.reglages), c.reconnu) << c.texte;
    EXPECT_EQ(a, c.annee) << c.texte;
    EXPECT_EQ(m, c.mois) << c.texte;
    EXPECT_EQ(j, c.jour) << c.texte;
  }
}

// Stricter than DecoderDateSaisie: one unreadable part refuses the whole text, as in 12/xx, though
// a trailing separator is allowed. On failure the outputs are set to 0 rather than left alone.
TEST(FormatsDate, LireDatePartielle) {
  const TFormatSettings fr;
  TFormatSettings us;
  us.ShortDateFormat = QStringLiteral("M/d/yyyy");
  TFormatSettings iso;
  iso.ShortDateFormat = QStringLiteral("yyyy-MM-dd");
  iso.DateSeparator = u'-';
  // Missing parts are 0 and nothing is brought into range: the caller completes and checks the date.
  const struct {
    const char* texte;
    const TFormatSettings* reglages;
    bool reconnu;
    uint16_t jour, mois, annee;
  } cas[] = {{"12", &fr, true, 12, 0, 0},          {"12/", &fr, true, 12, 0, 0},
             {"12/05", &fr, true, 12, 5, 0},       {"12/05/2024", &fr, true, 12, 5, 2024},
             {"45/13/2024", &fr, true, 45, 13, 2024}, {"0/5", &fr, true, 0, 5, 0},
             {"5/12", &us, true, 12, 5, 0},        {"2024-05-12", &iso, true, 12, 5, 2024},
             {"2024", &iso, true, 0, 0, 2024},     {"", &fr, false, 0, 0, 0},
             {"abc", &fr, false, 0, 0, 0},         {"12/xx", &fr, false, 0, 0, 0},
             {"/05", &fr, false, 0, 0, 0},         {"12//2024", &fr, false, 0, 0, 0},
             {"1/2/3/4", &fr, false, 0, 0, 0},     {"12345", &fr, false, 0, 0, 0},
             {"-3", &fr, false, 0, 0, 0},          {"12.05", &fr, false, 0, 0, 0}};
  for (const auto& c : cas) {
    uint16_t j = 7, m = 7, a = 7;
    // The outputs come as day, month, year, the reverse of DecoderDateSaisie. All are uint16_t, so
    // the compiler would not catch a swap.
    EXPECT_EQ(LireDatePartielle(QString::fromUtf8(c.texte), j, m, a, *c.reglages), c.reconnu) << c.texte;
    EXPECT_EQ(j, c.jour) << c.texte;
    EXPECT_EQ(m, c.mois) << c.texte;
    EXPECT_EQ(a, c.annee) << c.texte;
  }
}

TEST(FormatsDate, DateEtHeureSelonFormat) {
  const TDateTime date = EncodeDateTime(2024, 5, 12, 8, 30, 0, 0);
  // Two rules are easy to miss: the short day name wins when both prefixes are asked for, and
  // dfAvecSecondes alone brings the whole time without dfAvecHeures.
  const struct {
    TypeDateTimeFormat format;
    const char* attendu;
  } cas[] = {{{}, "12/05"},
             {{dfAnnee2Digits}, "12/05/24"},
             {{dfAnnee4Digits}, "12/05/2024"},
             {{dfPrefixeNomJourLong, dfAnnee4Digits}, "dimanche 12/05/2024"},
             {{dfPrefixeNomJour}, "dim. 12/05"},
             {{dfPrefixeNomJour, dfPrefixeNomJourLong}, "dim. 12/05"},
             {{dfAnnee4Digits, dfAvecHeures}, "12/05/2024 à 08:30"},
             {{dfAvecSecondes}, "12/05 à 08:30:00"}};
  for (const auto& c : cas) EXPECT_EQ(DateEnChaineSelonFormat(date, c.format), c.attendu) << c.attendu;

  TFormatSettings iso;
  iso.ShortDateFormat = QStringLiteral("yyyy-MM-dd");
  iso.DateSeparator = u'-';
  EXPECT_EQ(DateEnChaineSelonFormat(date, {}, iso), "05-12");
  EXPECT_EQ(DateEnChaineSelonFormat(date, {dfAnnee2Digits}, iso), "24-05-12");
  // The same settings changed between two dates: the second follows the new order.
  TFormatSettings& programme = FormatSettings();
  // FormatSettings() is shared by the whole program, so the pattern is saved here and put back
  // below; later tests rely on the day-first order.
  const QString courte = programme.ShortDateFormat;
  EXPECT_EQ(DateEnChaineSelonFormat(date, {dfAnnee4Digits}), "12/05/2024");
  programme.ShortDateFormat = QStringLiteral("yyyy-MM-dd");
  // Only the pattern was changed, so the separator is still a slash.
  EXPECT_EQ(DateEnChaineSelonFormat(date, {dfAnnee4Digits}), "2024/05/12");
  programme.ShortDateFormat = QStringLiteral("MM/dd/yyyy");
  EXPECT_EQ(DateEnChaineSelonFormat(date, {dfAnnee4Digits}), "05/12/2024");
  programme.ShortDateFormat = courte;
  EXPECT_EQ(DateEnChaineSelonFormat(date, {dfAnnee4Digits}), "12/05/2024");

  EXPECT_EQ(HeureEnChaineSelonFormat(date, {}), "08:30");
  EXPECT_EQ(HeureEnChaineSelonFormat(date, {dfAvecSecondes}), "08:30:00");
  static_assert(sizeof(TypeDateTimeFormat) == 1);
  // 0x21 sets bits 0 and 5, one for each member, so reordering or inserting flags in the
  // enumeration would change the stored byte.
  EXPECT_EQ(TypeDateTimeFormat({dfPrefixeNomJour, dfAvecSecondes}).Octets()[0], 0x21);
}

TEST(FormatsDate, Intervalles) {
  const TDateTime jour = EncodeDate(2024, 5, 12);
  // Dates count in days, so adding a time gives that hour of the day, and dix + 2 further down is
  // 10:00 two days later.
  const TDateTime huit = jour + EncodeTime(8, 0, 0, 0), dix = jour + EncodeTime(10, 0, 0, 0);
  EXPECT_EQ(IntervalleEnChaineSelonFormat(huit, dix, {dfAnnee4Digits, dfAvecHeures, dfAvecSecondes}),
            "12/05/2024 de 08:00:00 à 10:00:00");
  EXPECT_EQ(IntervalleEnChaineSelonFormat(huit, dix, {dfAnnee4Digits, dfAvecHeures}), "12/05/2024 de 08:00 à 10:00");
  // Equal bounds collapse to a single time instead of "de ... à ...".
  EXPECT_EQ(IntervalleEnChaineSelonFormat(huit, huit, {dfAnnee4Digits, dfAvecHeures}), "12/05/2024 à 08:00");
  // Without a time option, two hours of the same day look identical, so the date is written once.
  EXPECT_EQ(IntervalleEnChaineSelonFormat(huit, dix, {}), "12/05");
  EXPECT_EQ(IntervalleEnChaineSelonFormat(huit, dix + 2, {dfAnnee4Digits}), "du 12/05/2024 au 14/05/2024");
}

TEST(FormatsDate, HeuresCumulees) {
  // The value is in days: 1.5 × 24 = 36. Hours do not wrap at midnight, so 4 days and 5 hours give
  // 101h00.
  EXPECT_EQ(HeuresCumuleesEnChaine(1.5, {}), "36h00");
  EXPECT_EQ(HeuresCumuleesEnChaine(EncodeTime(7, 30, 15, 0), {}), "07h30");
  EXPECT_EQ(HeuresCumuleesEnChaine(EncodeTime(7, 30, 15, 0), {dfAvecSecondes}), "07h30mn15s");
  EXPECT_EQ(HeuresCumuleesEnChaine(4 + EncodeTime(5, 0, 0, 0), {}), "101h00");
  // A negative duration is its magnitude after a minus sign.
  EXPECT_EQ(HeuresCumuleesEnChaine(-1.25, {}), "-30h00");
  // A time that rounds up to midnight carries into the hours.
  EXPECT_EQ(HeuresCumuleesEnChaine(0.9999999999999, {}), "24h00");
  EXPECT_EQ(HeuresCumuleesEnChaine(std::nan(""), {}), "");
}

// Letters count without a zero: Z is 26, AA is 27 and ZZ is 702, so AAA is 703. 65536 checks that
// the value is not cut to 16 bits. Roman numerals stop at 3999, beyond which plain digits are
// used. Zero and negatives give an empty text in both styles.
TEST(Numerotations, Styles) {
  const struct {
    int32_t valeur;
    TypeNumerotation style;
    const char* attendu;
  } cas[] = {{42, n123, "42"},     {-3, n123, "-3"},      {0, n123, "0"},        {1, nABC, "A"},
             {25, nABC, "Y"},      {26, nABC, "Z"},       {27, nABC, "AA"},      {52, nABC, "AZ"},
             {53, nABC, "BA"},     {702, nABC, "ZZ"},     {703, nABC, "AAA"},    {0, nABC, ""},
             {-1, nABC, ""},       {65535, nABC, "CRXO"}, {65536, nABC, "CRXP"}, {1, NRoman, "I"},
             {4, NRoman, "IV"},    {9, NRoman, "IX"},     {49, NRoman, "XLIX"},  {999, NRoman, "CMXCIX"},
             {0, NRoman, ""},      {-5, NRoman, ""},      {2024, NRoman, "MMXXIV"}, {3999, NRoman, "MMMCMXCIX"},
             {4000, NRoman, "4000"}, {888, NRoman, "DCCCLXXXVIII"}};
  for (const auto& c : cas) EXPECT_EQ(TNumerotation::IntToTypeNumerotation(c.valeur, c.style), c.attendu) << c.valeur;
}

}  // namespace
