/*
 * Checks durations stored as a floating-point number of days, and the reading of durations typed
 * by a user. The first tests convert between days and whole units, including undefined and
 * infinite values, then go from minutes to hundredths of an hour and back. The others run tables
 * of typed texts through ValiderSaisie, which returns a status and also fills an output duration.
 * That output is checked in whole minutes, on refusals too, which avoids comparing inexact
 * fractions of a day.
 */
#include "Objets/ComparaisonReels.h"
#include "Texte/Dates/Duree.h"
#include "Texte/Dates/SaisieHoraire.h"
#include "support/Impression.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double Minute = 1.0 / 1440;
constexpr double Heure = 1.0 / 24;

int64_t EnMinutes(TypeDuree d) { return DureeEnUnites(d, MinutesParJour); }

TEST(Duree, ConversionsEnUnites) {
  // Halves are rounded upwards, not away from zero: -2.5 gives -2 while 2.5 gives 3.
  EXPECT_EQ(DureeEnUnites(-2.5 * Minute, MinutesParJour), -2);
  EXPECT_EQ(DureeEnUnites(2.5 * Minute, MinutesParJour), 3);
  EXPECT_EQ(DureeEnUnites(7 * Heure, HeuresParJourDuree), 7);
  EXPECT_EQ(DureeEnUnites(1.5, MillisecondesParJour), 129600000);
  // An undefined duration counts as 0, and an infinite one stops at the largest integer instead of
  // overflowing.
  EXPECT_EQ(DureeEnUnites(DureeIndefinie, MinutesParJour), 0);
  EXPECT_EQ(DureeEnUnites(std::numeric_limits<double>::infinity(), MinutesParJour), INT64_MAX);
  TypeDuree d;
  UnitesEnDuree(d, MinutesParJour, 90);
  EXPECT_DOUBLE_EQ(d, 90 * Minute);
  UnitesReellesEnDuree(d, HeuresParJourDuree, 7.5);
  EXPECT_DOUBLE_EQ(DureeEnUnitesReelles(d, MinutesParJour), 450);

  EXPECT_EQ(RapportDurees(Heure, 20 * Minute), 3);
  // 50 / 20 is 2.5 and gives 2: the half does not go up here, unlike in DureeEnUnites.
  EXPECT_EQ(RapportDurees(50 * Minute, 20 * Minute), 2);
  // A zero divisor gives the largest signed 32-bit integer rather than an error.
  EXPECT_EQ(RapportDurees(Heure, 0), 2147483647);
  EXPECT_EQ(RapportDurees(DureeIndefinie, Heure), 0);
}

TEST(Duree, ValeursSpeciales) {
  // The undefined duration is a NaN, which is not equal even to itself, so its bits are compared.
  EXPECT_EQ(ReelEnBits(DureeIndefinie), 0xFFF8000000000000ull);
  EXPECT_TRUE(EstDureeIndefinie(DureeIndefinie));
  const double infini = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(EstDureeInfinie(infini) && EstDureeInfinie(-infini));
  EXPECT_TRUE(EstDureePlusInfinie(infini) && !EstDureePlusInfinie(-infini));
  EXPECT_TRUE(EstDureeMoinsInfinie(-infini) && !EstDureeMoinsInfinie(infini));
  // Tiny negative remainders left by floating-point arithmetic do not count as negative; the
  // threshold lies between 1e-13 and 1e-11 day.
  EXPECT_FALSE(EstDureeNegative(-1e-13));
  EXPECT_TRUE(EstDureeNegative(-1e-11));
  EXPECT_FALSE(EstDureeNegative(0));
}

// One minute is 5/3 of a hundredth of an hour, so two different minutes never round to the same
// hundredth and the way back is exact. For example 1 minute is 1.67, rounded to 2, and 2
// hundredths are 1.2 minutes, rounded to 1.
TEST(Duree, MinutesEtCentiemesSontReversibles) {
  const struct {
    int minutes;
    int64_t centiemes;
  } cas[] = {{1, 2}, {2, 3}, {3, 5}, {30, 50}, {61, 102}, {421, 702}, {-1, -2}, {-61, -102}};
  for (const auto& c : cas) EXPECT_EQ(DureeEnCentiemesDHeure(c.minutes * Minute), c.centiemes) << c.minutes;
  auto allerRetour = [](int64_t m) {
    return EnMinutes(DureeCentiemesEnDureeMinutes(DureeMinutesEnDureeCentiemes(m * Minute)));
  };
  for (int64_t m = -20000; m <= 200000; ++m) ASSERT_EQ(allerRetour(m), m);
  // Up to the bound, by a stride prime to 3.
  for (int64_t m = 0; m < 536870000; m += 1000003) ASSERT_EQ(allerRetour(m), m);
  EXPECT_TRUE(std::isnan(DureeMinutesEnDureeCentiemes(DureeIndefinie)));
  EXPECT_TRUE(std::isnan(DureeCentiemesEnDureeMinutes(DureeIndefinie)));
  // Beyond the bound the value passes unchanged.
  EXPECT_EQ(DureeMinutesEnDureeCentiemes(400000.0), 400000.0);
  // 300000 days make 720000000 hundredths of an hour.
  EXPECT_EQ(DureeCentiemesEnDureeMinutes(300000.0), 300000.0);
}

// The field minutes is the duration expected in the output even when the status is an error.
struct CasSaisie {
  const char* texte;
  TSaisieHoraire::TypeErreurSaisieHoraire statut;
  int64_t minutes;
};

// One or two digits alone are hours, so "45" is 45 hours and too long; with three or four digits
// the last two are minutes, so "130" is 1 h 30. A format error leaves 0, while a value outside the
// limits is still returned, unless it has too many digits to be read. The upper limit itself is
// refused: 23h59 passes, 24h does not.
TEST(SaisieHoraire, HeuresEtMinutes) {
  const CasSaisie cas[] = {
      {"7h30", TSaisieHoraire::esAucune, 450},
      {"7:30", TSaisieHoraire::esAucune, 450},
      {"7 30", TSaisieHoraire::esAucune, 450},
      {"07h30mn", TSaisieHoraire::esAucune, 450},
      {" +7h30", TSaisieHoraire::esAucune, 450},
      {"\t7h30 ", TSaisieHoraire::esAucune, 450},
      {"0730", TSaisieHoraire::esAucune, 450},
      {"7", TSaisieHoraire::esAucune, 420},
      {"7h", TSaisieHoraire::esAucune, 420},
      {"45", TSaisieHoraire::esDureeHorsLimite, 45 * 60},
      {"130", TSaisieHoraire::esAucune, 90},
      {"0045", TSaisieHoraire::esAucune, 45},
      {"7h75", TSaisieHoraire::esFormatInvalide, 0},
      {"7h30 2", TSaisieHoraire::esFormatInvalide, 0},
      {"h30", TSaisieHoraire::esFormatInvalide, 0},
      {"", TSaisieHoraire::esFormatInvalide, 0},
      {"   ", TSaisieHoraire::esFormatInvalide, 0},
      {"+ ", TSaisieHoraire::esFormatInvalide, 0},
      {"24h", TSaisieHoraire::esDureeHorsLimite, 1440},
      {"23h59", TSaisieHoraire::esAucune, 1439},
      {"-1h", TSaisieHoraire::esDureeHorsLimite, -60},
      {"999999999", TSaisieHoraire::esDureeHorsLimite, 0},
      {"7h999999999", TSaisieHoraire::esDureeHorsLimite, 0},
  };
  for (const auto& c : cas) {
    // An arbitrary starting value, so that an expected 0 proves the function wrote the output.
    TypeDuree d = 123;
    EXPECT_EQ(TSaisieHoraire::ValiderSaisie(QString::fromUtf8(c.texte), {}, 0, 1, 0, d), c.statut) << c.texte;
    EXPECT_EQ(EnMinutes(d), c.minutes) << c.texte;
  }
  TypeDuree d;
  // With the lower limit at -1 day a negative entry passes, and its sign covers the minutes too:
  // -(7 * 60 + 30) is -450.
  EXPECT_EQ(TSaisieHoraire::ValiderSaisie(QStringLiteral("-7h30"), {}, -1, 1, 0, d), TSaisieHoraire::esAucune);
  EXPECT_EQ(EnMinutes(d), -450);
}

// In hundredths, "7,5" is 7.5 hours, or 450 minutes, and comma and point are equivalent. In
// sequences the number multiplies the 55 minutes given: "1,5" makes 82.5, rounded to 83, and "30"
// makes 1650, beyond the 1440 of a day.
TEST(SaisieHoraire, Decimales) {
  const TypeDuree sequence = 55 * Minute;
  const struct {
    const char* texte;
    TypeOptionsSaisieDuree options;
    TSaisieHoraire::TypeErreurSaisieHoraire statut;
    int64_t minutes;
  } cas[] = {{"7,5", {SD_EnCentieme}, TSaisieHoraire::esAucune, 450},
             {"7.5", {SD_EnCentieme}, TSaisieHoraire::esAucune, 450},
             {"-0,5", {SD_EnCentieme}, TSaisieHoraire::esDureeHorsLimite, -30},
             {"7,5h", {SD_EnCentieme}, TSaisieHoraire::esFormatInvalide, 0},
             {"7,5,1", {SD_EnCentieme}, TSaisieHoraire::esFormatInvalide, 0},
             {"2", {SD_EnSequence}, TSaisieHoraire::esAucune, 110},
             {"1,5", {SD_EnSequence}, TSaisieHoraire::esAucune, 83},
             {"30", {SD_EnSequence}, TSaisieHoraire::esDureeHorsLimite, 1650}};
  for (const auto& c : cas) {
    TypeDuree d;
    EXPECT_EQ(TSaisieHoraire::ValiderSaisie(QString::fromUtf8(c.texte), c.options, 0, 1, sequence, d), c.statut)
        << c.texte;
    EXPECT_EQ(EnMinutes(d), c.minutes) << c.texte;
  }
}

}  // namespace
