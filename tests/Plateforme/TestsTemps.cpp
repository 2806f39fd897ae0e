/*
 * Checks the conversions between day counts, TDateTime, milliseconds since 1601, Windows time
 * structures, ISO 8601 text and the tick counter. Milliseconds since 1601 are the common form that
 * most of these conversions pass through. Expected values come from Qt's calendar or from
 * constants, so that the code is not measured against itself. The tests on local time set the time
 * zone through an object that puts the former one back when it is destroyed.
 */
#include "Plateforme/DateHeure.h"
#include "Plateforme/TickCount.h"
#include "support/FuseauHoraire.h"
#include "support/Impression.h"
#include "support/MessageLeve.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <gtest/gtest.h>

namespace {

// Milliseconds since 1601 of a UTC instant, through the civil calendar of Qt as an independent reckoning.
int64_t MsDepuis1601(int a, int mo, int j, int h, int mi, int s = 0, int ms = 0) {
  const int64_t jours = QDate(1601, 1, 1).daysTo(QDate(a, mo, j));
  // The day count is 64-bit and comes first in the product, so the whole sum is computed in 64
  // bits; 32 bits would overflow after about 25 days.
  return ((jours * 24 + h) * 60 + mi) * 60000 + s * 1000 + ms;
}

TEST(CalendrierCivil, SuitLeCalendrierDeQtSurDesMillenaires) {
  // From year 1 on: Qt's calendar has no year 0.
  const QDate origine(1970, 1, 1);
  // The count starts negative, at year 1, and ends after year 4100. A step of 97 days shares no
  // factor with the week or with the 400-year cycle, so the dates tested keep changing weekday and
  // place in the month.
  for (int64_t jours = origine.daysTo(QDate(1, 1, 1)); jours <= 800000; jours += 97) {
    int a, m, j;
    DateDepuis1970(jours, a, m, j);
    const QDate attendue = origine.addDays(jours);
    // ASSERT stops at the first wrong date, where EXPECT could report thousands.
    ASSERT_EQ(QDate(a, m, j), attendue) << jours;
    ASSERT_EQ(JoursDepuis1970(a, m, j), jours);
  }
}

TEST(CalendrierCivil, CodeLesDatesCommeLaBibliothequeDExecution) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_EQ(EncodeDate(1601, 1, 1), DateTimeOrigineHeureSysteme);
  EXPECT_EQ(EncodeDate(2024, 5, 12), 45424.0);
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 5, 12)), 1);  // a Sunday
  EXPECT_EQ(DayOfWeek(0.0), 7);                       // a Saturday
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2000));
  // Before the origin the fraction still runs forward from midnight.
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
  int a, mo, j, h, mi, s, ms;
  // The whole part -1 is the day before the origin, and the fraction is read without its sign:
  // 0.25 of a day is 06:00.
  DecodeDate(-1.25, a, mo, j);
  DecodeTime(-1.25, h, mi, s, ms);
  EXPECT_EQ(QDate(a, mo, j), QDate(1899, 12, 29));
  EXPECT_EQ(h, 6);
  DecodeTime(EncodeTime(23, 59, 59, 999), h, mi, s, ms);
  // The four fields are packed as hhmmsszzz, so that one comparison covers them all.
  EXPECT_EQ(h * 10000000 + mi * 100000 + s * 1000 + ms, 235959999);
  EXPECT_EQ(MessageLeve<EConvertError>([] { EncodeDate(2023, 2, 29); }), "Argument de codage de date incorrect");
  EXPECT_EQ(MessageLeve<EConvertError>([] { EncodeTime(24, 0, 0, 0); }), "Argument de codage d'heure incorrect");
}

TEST(HeureSysteme, OrigineEtDateTime) {
  // The second argument chooses UTC when true and local time when false. Instant 0 is 1 January
  // 1601, 109205 days before the TDateTime origin.
  EXPECT_EQ(HeureSystemeEnDateTime(0, true), -109205.0);
  EXPECT_EQ(DateTimeEnHeureSysteme(0.0, true), 109205LL * 86400000);
  // A double cannot hold most milliseconds exactly as a fraction of a day; the round trip gives
  // back the same one because the way back rounds.
  EXPECT_EQ(DateTimeEnHeureSysteme(HeureSystemeEnDateTime(MsDepuis1601(2024, 5, 12, 8, 30, 0, 1), true), true),
            MsDepuis1601(2024, 5, 12, 8, 30, 0, 1));
  // To the nearest millisecond.
  EXPECT_EQ(DateTimeEnHeureSysteme(1.4 / MsParJour, true), 109205LL * 86400000 + 1);
  EXPECT_EQ(DateTimeEnHeureSysteme(1.6 / MsParJour, true), 109205LL * 86400000 + 2);
  EXPECT_THROW(DateTimeEnHeureSysteme(std::nan(""), true), ERangeError);
}

TEST(HeureSysteme, FileTimeEtSystemTime) {
  // A FILETIME counts units of 100 ns, 10000 to the millisecond, with its low half first. 19999
  // units are cut to 1 ms, and a high half of 1 is 2^32 units, or 429496.7 ms, cut to 429496.
  EXPECT_EQ(FileTimeEnHeureSysteme(FILETIME{19999, 0}), 1);
  EXPECT_EQ(FileTimeEnHeureSysteme(FILETIME{0, 1}), 429496);
  const SYSTEMTIME origine = HeureSystemeEnSystemTime(0);
  EXPECT_EQ(origine.wYear, 1601);
  // SYSTEMTIME numbers the days from Sunday = 0, while DayOfWeek above starts from Sunday = 1.
  EXPECT_EQ(origine.wDayOfWeek, 1);  // a Monday
  const SYSTEMTIME s = HeureSystemeEnSystemTime(MsDepuis1601(2024, 2, 29, 23, 59, 58, 7));
  EXPECT_EQ(QDate(s.wYear, s.wMonth, s.wDay), QDate(2024, 2, 29));
  EXPECT_EQ(s.wDayOfWeek, 4);  // a Thursday
  EXPECT_EQ(s.wHour * 10000000 + s.wMinute * 100000 + s.wSecond * 1000 + s.wMilliseconds, 235958007);
  EXPECT_EQ(SystemTimeEnHeureSysteme(s), MsDepuis1601(2024, 2, 29, 23, 59, 58, 7));
}

TEST(HeureSysteme, AppelsSystemeRefusesNommes) {
  // An instant before 1601 has no system time, so it raises an error instead of giving a date.
  EXPECT_TRUE(MessageLeve<EOSError>([] { HeureSystemeEnSystemTime(-1); })
                  .startsWith("Erreur interne : "));
  SYSTEMTIME s;
  s.wYear = 2023, s.wMonth = 2, s.wDay = 29;
  EXPECT_TRUE(MessageLeve<EOSError>([&] { SystemTimeEnHeureSysteme(s); })
                  .startsWith("Erreur interne : "));
}

TEST(ChaineISO8601, AllerRetour) {
  const QString texte = QStringLiteral("2024-05-12T08:30:00.000Z");
  EXPECT_EQ(ChaineISO8601EnHeureSysteme(texte), MsDepuis1601(2024, 5, 12, 8, 30));
  EXPECT_EQ(HeureSystemeEnChaineISO8601(ChaineISO8601EnHeureSysteme(texte)), texte);
  EXPECT_EQ(HeureSystemeEnChaineISO8601(MsDepuis1601(1999, 12, 31, 23, 59, 59, 999)), "1999-12-31T23:59:59.999Z");
  EXPECT_EQ(HeureSystemeEnChaineISO8601(0), "1601-01-01T00:00:00.000Z");
}

TEST(ChaineISO8601, RefuseCeQuiNAPasLaFormeExacte) {
  // Each row breaks one thing: no milliseconds, a space for the "T", no "Z", a trailing space,
  // nothing at all.
  for (const char* texte : {"2024-05-12T08:30:00Z", "2024-05-12 08:30:00.000Z", "2024-05-12T08:30:00.000",
                            "2024-05-12T08:30:00.000Z ", ""}) {
    const QString t = QString::fromUtf8(texte);
    EXPECT_EQ(MessageLeve<Exception>([&] { ChaineISO8601EnHeureSysteme(t); }),
              "'" + t + "' ne correspond pas à une date et une heure correctes")
        << texte;
  }
}

TEST(ChaineISO8601, ChampsIncorrects) {
  // These texts have the right shape, so the failure comes from a later stage and has another
  // message: first a field that is not made of digits ("-1" is refused too), then a date that does
  // not exist or precedes 1601.
  EXPECT_EQ(MessageLeve<EConvertError>([] { ChaineISO8601EnHeureSysteme("2024-0A-12T08:30:00.000Z"); }),
            "'0A' n'est pas une valeur entière correcte");
  EXPECT_EQ(MessageLeve<EConvertError>([] { ChaineISO8601EnHeureSysteme("2024-05-12T08:30:-1.000Z"); }),
            "'-1' n'est pas une valeur entière correcte");
  EXPECT_TRUE(MessageLeve<EOSError>([] { ChaineISO8601EnHeureSysteme("2024-13-12T08:30:00.000Z"); })
                  .startsWith("Erreur interne : "));
  EXPECT_TRUE(MessageLeve<EOSError>([] { ChaineISO8601EnHeureSysteme("1600-12-31T23:59:59.999Z"); })
                  .startsWith("Erreur interne : "));
}

// The two clocks are read one after the other: a thread paused between the two readings shifts a conversion by
// the pause, hence the margin.
TEST(TickCount, SuitLHeureSystemeAuMomentDeLaConversion) {
  constexpr double marge = 250;
  // The conversion is bracketed by two readings of the system time, so its result must fall
  // between them, give or take the margin.
  const int64_t avant = HeureSystemeMs();
  const int64_t converti = TickCountEnHeureSysteme(TickCountCourant());
  const int64_t apres = HeureSystemeMs();
  EXPECT_GE(converti, avant - marge);
  EXPECT_LE(converti, apres + marge);
  const int64_t tick = TickCountCourant();
  // Each direction reads the clocks again, so a round trip is only close to the starting tick, not
  // equal to it.
  EXPECT_NEAR(static_cast<double>(HeureSystemeEnTickCount(TickCountEnHeureSysteme(tick))), tick, marge);
  EXPECT_NEAR(static_cast<double>(ChaineISO8601EnTickCount(TickCountEnChaineISO8601(tick))), tick, marge);
  EXPECT_NEAR(static_cast<double>(DateTimeEnTickCount(TickCountEnDateTime(tick, true), true)), tick, marge);
  EXPECT_GE(TickCountCourant(), tick);
}

TEST(DelaiEnTimeoutWin32, DonneLAttenteDeLaPlateforme) {
  // 0xFFFFFFFF means an endless wait to Win32, and zero or a negative delay asks for it. A longer
  // finite delay is capped one below, at 0xFFFFFFFE, so that it cannot turn into an endless one.
  const struct {
    int64_t delai;
    uint32_t attendu;
  } cas[] = {{0, 0xFFFFFFFFu}, {-1, 0xFFFFFFFFu}, {INT64_MIN, 0xFFFFFFFFu}, {1500, 1500},
             {0xFFFFFFFELL, 0xFFFFFFFEu}, {0xFFFFFFFFLL, 0xFFFFFFFEu}, {0x100000000LL, 0xFFFFFFFEu}};
  for (const auto& c : cas) EXPECT_EQ(DelaiEnTimeoutWin32(c.delai), c.attendu) << c.delai;
}

// Local time is that of Paris: UTC+1 in winter, UTC+2 from the last Sunday of March 02:00 (01:00 UTC) to the last
// Sunday of October 03:00 (01:00 UTC).
class HeureLocaleParis : public ::testing::Test {
 protected:
  // The fixture is built anew for each test, so the zone is set before the body runs and given up
  // after it.
  TFuseauHoraireTemporaire FFuseau{"Europe/Paris"};
};

TEST_F(HeureLocaleParis, UTCVersLocale) {
  // In March one minute of UTC takes the local time from 01:59 to 03:00. In October 00:30 and
  // 01:30 UTC both read 02:30, so the local text alone cannot tell them apart.
  const struct {
    int64_t utc;
    const char* locale;
  } cas[] = {
      {MsDepuis1601(2024, 5, 12, 8, 30), "12/05/2024 10:30:00"},
      {MsDepuis1601(2024, 1, 15, 8, 30), "15/01/2024 09:30:00"},
      {MsDepuis1601(2024, 3, 31, 0, 59), "31/03/2024 01:59:00"},
      {MsDepuis1601(2024, 3, 31, 1, 0), "31/03/2024 03:00:00"},
      {MsDepuis1601(2024, 10, 27, 0, 30), "27/10/2024 02:30:00"},
      {MsDepuis1601(2024, 10, 27, 1, 30), "27/10/2024 02:30:00"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(DateTimeEnTexte(HeureSystemeEnDateTime(c.utc, false)), c.locale) << HeureSystemeEnChaineISO8601(c.utc).toStdString();
}

TEST_F(HeureLocaleParis, LocaleVersUTC) {
  // In the last row 01:30 comes before the change and is still UTC+2, hence 23:30 UTC on the day
  // before.
  const struct {
    TDateTime locale;
    int64_t utc;
  } cas[] = {
      {EncodeDateTime(2024, 5, 12, 10, 30, 0, 0), MsDepuis1601(2024, 5, 12, 8, 30)},
      {EncodeDateTime(2024, 1, 15, 9, 30, 0, 0), MsDepuis1601(2024, 1, 15, 8, 30)},
      {EncodeDateTime(2024, 3, 31, 3, 0, 0, 0), MsDepuis1601(2024, 3, 31, 1, 0)},
      // 02:30 happens twice on 2024-10-27: the second time, in standard time, is taken.
      {EncodeDateTime(2024, 10, 27, 2, 30, 0, 0), MsDepuis1601(2024, 10, 27, 1, 30)},
      {EncodeDateTime(2024, 10, 27, 1, 30, 0, 0), MsDepuis1601(2024, 10, 26, 23, 30)},
  };
  for (const auto& c : cas)
    EXPECT_EQ(DateTimeEnHeureSysteme(c.locale, false), c.utc) << DateTimeEnTexte(c.locale).toStdString();
}

TEST_F(HeureLocaleParis, HeureSauteeRefusee) {
  // Encoding accepts 02:30, since it knows nothing of zones; only the conversion to UTC finds that
  // the clocks went from 02:00 to 03:00.
  const TDateTime sautee = EncodeDateTime(2024, 3, 31, 2, 30, 0, 0);
  EXPECT_EQ(MessageLeve<ELocalTimeInvalid>([&] { DateTimeEnHeureSysteme(sautee, false); }),
            "L'heure locale « 31/03/2024 02:30:00 » n'existe pas (elle tombe dans l'heure sautée au passage à "
            "l'heure d'été).");
}

// Every ten minutes across both transitions of a year, in that order and then backwards, against Qt's own local
// time: an offset kept from one date must not serve the other side of a transition.
TEST_F(HeureLocaleParis, SuitLesPassagesDansLesDeuxSens) {
  QList<int64_t> instants;
  for (const auto& [debut, fin] : {std::pair{MsDepuis1601(2024, 3, 29, 0, 0), MsDepuis1601(2024, 4, 2, 0, 0)},
                                   std::pair{MsDepuis1601(2024, 10, 25, 0, 0), MsDepuis1601(2024, 10, 29, 0, 0)}})
    for (int64_t ms = debut; ms < fin; ms += 600000) instants.append(ms);
  // Going backwards, each transition is met from its later side, which forward reading alone would
  // not test.
  QList<int64_t> aRebours(instants.rbegin(), instants.rend());
  for (const QList<int64_t>& suite : {instants, aRebours}) {
    for (const int64_t ms : suite) {
      // Qt counts from 1970, so the distance between the two origins is taken off.
      const int64_t ms1970 = ms - MsDepuis1601(1970, 1, 1, 0, 0);
      const QDateTime locale = QDateTime::fromMSecsSinceEpoch(ms1970, Qt::UTC).toLocalTime();
      const TDateTime attendue = EncodeDateTime(locale.date().year(), locale.date().month(), locale.date().day(),
                                                locale.time().hour(), locale.time().minute(), 0, 0);
      const TDateTime lue = HeureSystemeEnDateTime(ms, false);
      ASSERT_EQ(DateTimeEnTexte(lue), DateTimeEnTexte(attendue)) << HeureSystemeEnChaineISO8601(ms).toStdString();
      // The hour read twice in October is taken the second time, in standard time.
      const bool ambigue = ms >= MsDepuis1601(2024, 10, 27, 0, 0) && ms < MsDepuis1601(2024, 10, 27, 1, 0);
      // From 00:00 to 01:00 UTC the clock reads 02:00 to 03:00 for the first time. Converted back,
      // that reading is taken as the second pass, one hour or 3600000 ms later; every other
      // instant returns unchanged.
      ASSERT_EQ(DateTimeEnHeureSysteme(lue, false), ambigue ? ms + 3600000 : ms)
          << HeureSystemeEnChaineISO8601(ms).toStdString();
    }
  }
}

TEST(HeureLocale, UnAutreFuseauNeGardePasLeDecalageDuPrecedent) {
  const int64_t ms = MsDepuis1601(2024, 7, 1, 12, 0);
  // Paris comes back at the end, after UTC, so an offset kept from the zone before would show
  // 12:00 instead of 14:00.
  for (const auto& [fuseau, locale] : {std::pair{"Europe/Paris", "01/07/2024 14:00:00"},
                                       std::pair{"America/New_York", "01/07/2024 08:00:00"},
                                       std::pair{"UTC", "01/07/2024 12:00:00"},
                                       std::pair{"Europe/Paris", "01/07/2024 14:00:00"}}) {
    // The zone lasts for one turn of the loop, so each row starts again from the original one.
    TFuseauHoraireTemporaire temporaire(fuseau);
    EXPECT_EQ(DateTimeEnTexte(HeureSystemeEnDateTime(ms, false)), locale) << fuseau;
    EXPECT_EQ(DateTimeEnHeureSysteme(HeureSystemeEnDateTime(ms, false), false), ms) << fuseau;
  }
}

TEST(HeureLocale, LeFuseauEstRestaure) {
  const char* avant = std::getenv("TZ");
  // The text is copied at once, because the pointer from getenv may no longer be valid after the
  // environment changes; later, avant is only compared with null.
  const QByteArray copie = avant ? QByteArray(avant) : QByteArray();
  { TFuseauHoraireTemporaire fuseau("America/New_York"); }
  const char* apres = std::getenv("TZ");
  // An unset TZ must be unset again afterwards, which differs from being set to an empty text.
  EXPECT_EQ(avant != nullptr, apres != nullptr);
  if (apres) {
    EXPECT_EQ(copie, QByteArray(apres));
  }
}

}  // namespace
