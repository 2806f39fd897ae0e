// The duration formatters and the duration tool: texts written, texts read back, and the errors of a reading.

#include "Serialisation/Formateurs/FormateurDuree.h"
#include "Serialisation/Formateurs/OutilDuree.h"

#include "support/Impression.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

// A duration is a number of days held in a double, so a minute is 1/1440 and an hour 1/24: 425 *
// Minute is 7h05.
constexpr double Minute = 1.0 / 1440;
constexpr double Heure = 1.0 / 24;
// No-break space, expected between thousands from the sequence formatter and from the tool.
const QString Nbsp(QChar(0x00A0));

// Durations are compared as whole minutes because fractions such as 425/1440 have no exact binary
// form.
int64_t EnMinutes(TypeDuree d) { return DureeEnUnites(d, MinutesParJour); }

// Common start of the refusal messages. When the formatter can say more, the detail follows after
// one space.
QString Impossible(const char* chaine) {
  return QStringLiteral("Impossible de convertir en durée la chaîne \"%1\".").arg(QString::fromUtf8(chaine));
}

// The text of the error of a reading, or "" when it succeeded; the duration read goes to duree.
QString LireDuree(TCustomFormateurDuree& formateur, const QString& chaine, TypeDuree& duree) {
  // The error is an object, null on success; this is why EXPECT_FALSE on such a call elsewhere
  // asserts that the reading succeeded.
  const IPtr<IErreur> erreur = formateur.TryChaineEnDuree(chaine, duree);
  return erreur ? erreur->GetTexte() : QString();
}

TEST(FormateurHeuresMinutes, Ecrit) {
  // The arguments are the mark after the hours, the mark after the minutes and the thousands
  // separator; here the minutes have no mark.
  TFormateurDureeEnHeuresEtMinutes f(QStringLiteral("h"), QString(), QStringLiteral(" "));
  // 425 is 7 * 60 + 5, and the minutes are padded to two digits.
  EXPECT_EQ(f.DureeEnChaine(425 * Minute), "7h05");
  EXPECT_EQ(f.DureeEnChaine((1234 * 60 + 5) * Minute), "1 234h05");
  // The sign applies to the whole duration: the absolute value is split into 1h30, then "- " is
  // put in front.
  EXPECT_EQ(f.DureeEnChaine(-90 * Minute), "- 1h30");
  EXPECT_EQ(f.DureeEnChaine(0), "0h00");
  EXPECT_EQ(f.DureeEnChaine(DureeIndefinie), "");
  // An infinite duration has no hours and minutes, so it gives the same empty text as an undefined
  // one.
  EXPECT_EQ(f.DureeEnChaine(std::numeric_limits<double>::infinity()), "");
  TFormateurDureeEnHeuresEtMinutes unites(QStringLiteral("h"), QStringLiteral("mn"), QString());
  EXPECT_EQ(unites.DureeEnChaine((1234 * 60 + 5) * Minute), "1234h05mn");
}

TEST(FormateurHeuresMinutes, Lit) {
  TFormateurDureeEnHeuresEtMinutes f(QStringLiteral("h"), QString(), QStringLiteral(" "));
  // A number alone counts as minutes, hours may stand without minutes, and the case of the mark
  // does not matter. Parentheses do not negate: "(7h05)" stays at 425 and only the minus sign
  // gives -425. "1 234h05" is 1234 * 60 + 5 = 74045. The last case has the largest signed 32-bit
  // number of hours, whose minutes need 64 bits.
  const struct {
    const char* texte;
    int64_t minutes;
  } cas[] = {{"7h05", 425},   {"7H5", 425},   {"(7h05)", 425}, {"- 7h05", -425}, {"(-7h05)", -425},
             {"+7h05", 425},  {"45", 45},     {"7h", 420},     {"7 h 05", 425},  {"1 234h05", 74045},
             {"0h00", 0},     {" 7h05", 425},  {"2147483647h", 2147483647LL * 60}};
  for (const auto& c : cas) {
    TypeDuree d = 0;
    EXPECT_EQ(LireDuree(f, QString::fromUtf8(c.texte), d), "") << c.texte;
    EXPECT_EQ(EnMinutes(d), c.minutes) << c.texte;
  }
  // What it writes reads back.
  for (int64_t m : {0, 5, 59, 60, 425, 74045, -90, -1}) {
    TypeDuree d = 0;
    // -1 is the delicate value: its hours are zero and cannot carry a sign, so the text must keep
    // the minus separately for the reading to find it.
    EXPECT_EQ(LireDuree(f, f.DureeEnChaine(m * Minute), d), "") << m;
    EXPECT_EQ(EnMinutes(d), m);
  }
}

TEST(FormateurHeuresMinutes, Refuse) {
  TFormateurDureeEnHeuresEtMinutes f(QStringLiteral("h"), QString(), QStringLiteral(" "));
  const struct {
    const char* texte;
    // Empty when the message stops after the quoted text, with no explanation added.
    const char* detail;
  } cas[] = {{"90", "Nombre de minutes incorrect \"90\"."},
             {"7h05h", ""},
             // With a space for thousands separator, a space after the minutes belongs to their number.
             {"7h05 30", "Caractère inattendu \" \" après \"7h05\"."},
             {"7h05 ", "Caractère inattendu \" \" après \"7h05\"."},
             {"5 mn", "Caractère inattendu \" \" après \"5\"."},
             {"7hh30", "Séparateur horaire inconnu \"hh\" au lieu de \"h\"."},
             {"(7h)05", "Caractère inattendu \")\" après \"(7h\"."},
             {"", ""},
             {"   ", ""},
             {"( -", ""},
             {"abc", ""},
             // Too large for a number: refused, never read as 0 hours.
             {"99999999999h", "Nombre trop grand \"99999999999\"."},
             {"--7h", "Signe incorrect \"--\"."},
             {"+-7h", "Signe incorrect \"+-\"."}};
  for (const auto& c : cas) {
    // Starts from a valid duration, so that the check below proves the refusal itself made it
    // undefined.
    TypeDuree d = 0;
    const QString attendu = *c.detail ? Impossible(c.texte) + u' ' + QString::fromUtf8(c.detail) : Impossible(c.texte);
    EXPECT_EQ(LireDuree(f, QString::fromUtf8(c.texte), d), attendu) << c.texte;
    EXPECT_TRUE(EstDureeIndefinie(d)) << c.texte;
  }
  // Here the minutes have a mark of their own, so an unknown one is reported against the list of
  // known units instead of against the hour separator.
  TFormateurDureeEnHeuresEtMinutes unites(QStringLiteral("h"), QStringLiteral("mn"), QString());
  TypeDuree d;
  EXPECT_EQ(LireDuree(unites, QStringLiteral("7h05mn"), d), "");
  EXPECT_EQ(EnMinutes(d), 425);
  // The letters are taken as one run: "hm" is looked up whole, not as "h" followed by something
  // else.
  EXPECT_EQ(LireDuree(unites, QStringLiteral("7hm"), d),
            Impossible("7hm") + " Unité inconnue \"hm\", les unités connues sont \"h\" et \"mn\".");
}

// Texts drawn from the characters the grammar knows: a reading either fails with an undefined duration, or
// gives a duration whose text reads back to the same number of minutes.
TEST(FormateurHeuresMinutes, TextesAleatoires) {
  TFormateurDureeEnHeuresEtMinutes f(QStringLiteral("h"), QStringLiteral("mn"), QString(QChar(0x00A0)));
  const QString alphabet = QStringLiteral("0123456789hHmMnN ()+-x") + QChar(0x00A0);
  // The fixed seed draws the same texts on each run, so a failure can be reproduced.
  std::mt19937 alea(19);
  for (int essai = 0; essai < 20000; ++essai) {
    QString texte;
    // Lengths go from 0 to 11, which includes the empty text.
    const int longueur = static_cast<int>(alea() % 12);
    for (int i = 0; i < longueur; ++i) texte += alphabet[static_cast<qsizetype>(alea() % alphabet.size())];
    TypeDuree d = 0;
    const IPtr<IErreur> erreur = f.TryChaineEnDuree(texte, d);
    if (erreur) {
      ASSERT_TRUE(EstDureeIndefinie(d)) << texte.toStdString();
      // The first 40 characters end inside the word "chaîne", before the quotation, so the
      // comparison does not depend on the text drawn.
      ASSERT_TRUE(erreur->GetTexte().startsWith(Impossible("").left(40))) << texte.toStdString();
      continue;
    }
    TypeDuree relue = 0;
    // Durations are compared and not texts, because several spellings can give the same one, as
    // "7h05" and "7H5" do above.
    ASSERT_FALSE(f.TryChaineEnDuree(f.DureeEnChaine(d), relue)) << texte.toStdString();
    ASSERT_EQ(EnMinutes(relue), EnMinutes(d)) << texte.toStdString();
  }
}

TEST(FormateurHeuresMinutesSecondes, EcritEtLit) {
  TFormateurDureeEnHeuresEtMinutesEtSecondes f(QStringLiteral("h"), QStringLiteral("mn"), QStringLiteral("s"),
                                               QStringLiteral(" "));
  // 7 * 3600 + 5 * 60 + 30 = 25530 seconds, divided by the 86400 seconds of a day.
  const double septHeures = (7 * 3600 + 5 * 60 + 30) / 86400.0;
  EXPECT_EQ(f.DureeEnChaine(septHeures), "7h 05mn 30s");
  EXPECT_EQ(f.DureeEnChaine(-septHeures), "- 7h 05mn 30s");
  EXPECT_EQ(f.DureeEnChaine(DureeIndefinie), "");
  TypeDuree d;
  EXPECT_EQ(LireDuree(f, QStringLiteral("7h 05mn 30s"), d), "");
  EXPECT_EQ(DureeEnUnites(d, SecondesParJour), 25530);
  // A number without a mark counts as seconds here, whereas the formatter without seconds takes it
  // as minutes.
  EXPECT_EQ(LireDuree(f, QStringLiteral("30"), d), "");
  EXPECT_EQ(DureeEnUnites(d, SecondesParJour), 30);
  EXPECT_EQ(LireDuree(f, QStringLiteral("-5mn"), d), "");
  EXPECT_EQ(DureeEnUnites(d, SecondesParJour), -300);
  // The limit on seconds holds even when they stand alone: 75 is refused and not turned into 1mn
  // 15s.
  EXPECT_EQ(LireDuree(f, QStringLiteral("75"), d), Impossible("75") + " Nombre de secondes incorrect \"75\".");
  EXPECT_EQ(LireDuree(f, QStringLiteral("7mn 75"), d), Impossible("7mn 75") + " Nombre de secondes incorrect \"75\".");
  // 60 is already out of range for minutes that follow hours.
  EXPECT_EQ(LireDuree(f, QStringLiteral("1h 60mn"), d), Impossible("1h 60mn") + " Nombre de minutes incorrect \"60\".");
  // Units must go from the largest to the smallest; minutes after seconds are refused without a
  // detail.
  EXPECT_EQ(LireDuree(f, QStringLiteral("30s 5mn"), d), Impossible("30s 5mn"));
  EXPECT_TRUE(EstDureeIndefinie(d));
  EXPECT_EQ(LireDuree(f, QStringLiteral("7hs"), d),
            Impossible("7hs") + " Unité inconnue \"hs\", les unités connues sont \"h\", \"mn\" et \"s\".");
}

TEST(FormateurDecimal, HeuresDecimalesEtCentiemes) {
  TFormateurDureeEnNombreDecimalDHeures decimal(QStringLiteral(" "));
  EXPECT_EQ(decimal.DureeEnChaine(7.5 * Heure), "7,50");
  // The sign touches the number, unlike the "- 1h30" of the hours and minutes form. It is not
  // counted as a digit when thousands are grouped: -123,50 gets no separator, -1 234,50 gets one.
  EXPECT_EQ(decimal.DureeEnChaine(-123.5 * Heure), "-123,50");
  EXPECT_EQ(decimal.DureeEnChaine(-1234.5 * Heure), "-1 234,50");
  EXPECT_EQ(decimal.DureeEnChaine(1234 * Heure), "1 234,00");
  EXPECT_EQ(decimal.DureeEnChaine(DureeIndefinie), "");
  TypeDuree d;
  EXPECT_EQ(LireDuree(decimal, QStringLiteral("1 234,50"), d), "");
  EXPECT_DOUBLE_EQ(d * 24, 1234.5);
  // This formatter accepts a plain number only, so an hour mark is refused.
  EXPECT_EQ(LireDuree(decimal, QStringLiteral("7h"), d), Impossible("7h"));
  EXPECT_TRUE(EstDureeIndefinie(d));

  // The braces are needed: with parentheses, C++ would take this line as the declaration of a
  // function.
  TFormateurDureeEnHeuresEtCentiemes centiemes{QString()};
  // 61 / 60 is 1.0167, rounded to 1,02; 421 / 60 is 7.0167 and gives 7,02; 425 / 60 is 7.0833 and
  // gives 7,08.
  EXPECT_EQ(centiemes.DureeEnChaine(61 * Minute), "1,02");
  EXPECT_EQ(centiemes.DureeEnChaine(3 * Minute), "0,05");
  EXPECT_EQ(centiemes.DureeEnChaine(421 * Minute), "7,02");
  EXPECT_EQ(centiemes.DureeEnChaine(425 * Minute), "7,08");
  // 1,02 hour is 61.2 minutes, so the reading has to round to the whole minute to find 61 again.
  EXPECT_EQ(LireDuree(centiemes, QStringLiteral("1,02"), d), "");
  EXPECT_EQ(EnMinutes(d), 61);
  EXPECT_EQ(LireDuree(centiemes, QStringLiteral("7,02"), d), "");
  EXPECT_EQ(EnMinutes(d), 421);
  // Each minute survives the two decimals: a hundredth of an hour is 0.6 minute, so rounding the
  // text moves the value by 0.3 minute at most and the nearest minute is still the right one.
  for (int64_t m = 0; m < 3000; ++m) {
    ASSERT_EQ(LireDuree(centiemes, centiemes.DureeEnChaine(m * Minute), d), "");
    ASSERT_EQ(EnMinutes(d), m);
  }

  // Same value as above without its useless zeros: 7,50 becomes 7,5 and 7,00 loses its comma too,
  // while 7,02 is kept whole.
  TFormateurDureeEnHeuresEtCentiemesMinimise minimise{QString()};
  EXPECT_EQ(minimise.DureeEnChaine(450 * Minute), "7,5");
  EXPECT_EQ(minimise.DureeEnChaine(420 * Minute), "7");
  EXPECT_EQ(minimise.DureeEnChaine(421 * Minute), "7,02");
  EXPECT_EQ(minimise.DureeEnChaine(426 * Minute), "7,1");
  EXPECT_EQ(minimise.DureeEnChaine(DureeIndefinie), "");
}

TEST(FormateurSequences, EcritEtLit) {
  TFormateurDureeEnSequences sequences;
  // The length of a sequence is in minutes: 90 minutes over 60 make 1,50 sequences.
  sequences.SetDureeSequence(60);
  EXPECT_EQ(sequences.DureeEnChaine(90 * Minute), "1,50");
  // The thousands separator that the writing puts is accepted by the reading.
  const QString deuxMille = sequences.DureeEnChaine(2000 * Heure);
  EXPECT_EQ(deuxMille, "2" + Nbsp + "000,00");
  TypeDuree d;
  EXPECT_EQ(LireDuree(sequences, deuxMille, d), "");
  EXPECT_EQ(EnMinutes(d), 120000);
  // The decimals are optional when reading: 2 sequences of 60 minutes are 120 minutes.
  EXPECT_EQ(LireDuree(sequences, QStringLiteral("2"), d), "");
  EXPECT_EQ(EnMinutes(d), 120);
  sequences.SetDureeSequence(55);
  // 82.5 minutes, rounded to the even minute.
  EXPECT_EQ(LireDuree(sequences, QStringLiteral("1,5"), d), "");
  EXPECT_EQ(EnMinutes(d), 82);
  EXPECT_EQ(LireDuree(sequences, QStringLiteral("deux"), d), Impossible("deux"));
  EXPECT_TRUE(EstDureeIndefinie(d));

  // A length of 0 writes nothing and reads nothing: no division by zero.
  TFormateurDureeEnSequences sansLongueur;
  EXPECT_EQ(sansLongueur.DureeEnChaine(Heure), "");
  EXPECT_EQ(LireDuree(sansLongueur, QStringLiteral("2"), d), Impossible("2"));
  EXPECT_TRUE(EstDureeIndefinie(d));

  // A place has no length until one is set, and nothing is written before that.
  TFormateurDureeEnPlaces places;
  EXPECT_EQ(places.DureeEnChaine(Heure), "");
  places.SetDureePlace(30);
  // The divisor is the length times the number of places: 90 / (30 * 2) = 1,50, and reading 3
  // gives 3 * 60 = 180 minutes.
  places.SetNombrePlace(2);
  EXPECT_EQ(places.DureeEnChaine(90 * Minute), "1,50");
  EXPECT_EQ(LireDuree(places, QStringLiteral("3"), d), "");
  EXPECT_EQ(EnMinutes(d), 180);
}

TEST(FormateurDebogage, EcritEtRelit) {
  TFormateurDureePourDebogage f;
  // The text holds the number of days with a decimal point, then its breakdown, from which units
  // equal to zero are left out.
  EXPECT_EQ(f.DureeEnChaine(1.5), "1.5 soit 1 jour 12 heures");
  // With all the units at zero, the smallest one is written so that the breakdown is not empty.
  EXPECT_EQ(f.DureeEnChaine(0), "0 soit 0 milliseconde");
  // The expected number is taken from the text itself, up to its first space, because its exact
  // digits depend on the double; only the breakdown is checked here. It also covers singular and
  // plural units.
  EXPECT_EQ(f.DureeEnChaine(2 + (3 * 3600 + 60 + 2) / 86400.0 + 0.001 / 86400),
            f.DureeEnChaine(2 + (3 * 3600 + 60 + 2) / 86400.0 + 0.001 / 86400).section(u' ', 0, 0) +
                " soit 2 jours 3 heures 1 minute 2 secondes 1 milliseconde");
  EXPECT_TRUE(f.DureeEnChaine(-Minute).endsWith(" soit - 1 minute"));
  EXPECT_EQ(f.DureeEnChaine(DureeIndefinie), "NAN");
  EXPECT_EQ(f.DureeEnChaine(std::numeric_limits<double>::infinity()), "+ infini");
  EXPECT_EQ(f.DureeEnChaine(-std::numeric_limits<double>::infinity()), "- infini");
  // For a duration this large only the days are written, without breakdown or exponent.
  EXPECT_EQ(f.DureeEnChaine(2e8), "200000000 jours");
  for (double v : {1.5, 0.0, -Minute, 12345.678, 2e8, std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity()}) {
    TypeDuree d = 0;
    EXPECT_EQ(LireDuree(f, f.DureeEnChaine(v), d), "") << v;
    // Infinities are compared directly because EXPECT_NEAR would subtract them and obtain NaN. For
    // the others the tolerance is relative, so 0 must read back exactly.
    if (std::isinf(v))
      EXPECT_EQ(d, v);
    else
      EXPECT_NEAR(d, v, std::fabs(v) * 1e-14);
  }
  TypeDuree d = 0;
  // Reading "NAN" succeeds and gives an undefined duration, so with this formatter only the
  // returned error tells a failure from a success.
  EXPECT_EQ(LireDuree(f, QStringLiteral("NAN"), d), "");
  EXPECT_TRUE(EstDureeIndefinie(d));
  EXPECT_EQ(LireDuree(f, QStringLiteral("1,5 soit"), d), Impossible("1,5 soit"));
}

TEST(ErreurChaineEnDuree, EstUneErreurSerialisable) {
  DeclarerMetaInfoFormateurDuree();
  const IPtr<IErreur> erreur = TErreurChaineEnDuree::Creer(QStringLiteral("x"), QStringLiteral("détail"));
  EXPECT_EQ(erreur->GetTexte(), Impossible("x") + " détail");
  auto* objet = dynamic_cast<TErreurChaineEnDuree*>(erreur.get());
  // Stops the test if the error is of another class, since the null pointer would be dereferenced
  // just below.
  ASSERT_TRUE(objet);
  EXPECT_EQ(objet->ClassName(), "TErreurChaineEnDuree");
  EXPECT_EQ(erreur->GetNombreSousResultats(), 0);
}

// Builds a new tool for each test, so a format or a length set by one test does not reach the
// next.
class OutilDuree : public ::testing::Test {
 protected:
  IPtr<TOutilDuree> FObjet = CreerInterface<TOutilDuree>();
  // Second reference to the same object, through its interface. Members are initialised in the
  // order of their declaration, so FObjet must stay before it.
  IPtr<IOutilDuree> FOutil = IPtr<IOutilDuree>(static_cast<IOutilDuree*>(FObjet.get()));
};

TEST_F(OutilDuree, SelonLeFormat) {
  const TypeDuree uneHeureEtDemie = 90 * Minute;
  // A new tool starts in hours and minutes.
  EXPECT_EQ(FOutil->GetFormat(), fdcHeuresMinutes);
  EXPECT_EQ(FOutil->DureeEnChaine(uneHeureEtDemie), "1h30");
  TypeDuree d = 0;
  EXPECT_FALSE(FOutil->TryChaineEnDuree(QStringLiteral("1h30"), d));
  EXPECT_EQ(EnMinutes(d), 90);

  FOutil->SetFormat(fdcHeuresCentiemes);
  EXPECT_EQ(FOutil->DureeEnChaine(uneHeureEtDemie), "1,50");
  // The format in hundredths already expresses hours, so the hourly text is the same as the
  // ordinary one.
  EXPECT_EQ(FOutil->DureeEnChaineHoraire(uneHeureEtDemie), "1,50");

  FOutil->SetFormat(fdcSequences);
  FOutil->SetDureeSequence(60);
  EXPECT_EQ(FOutil->GetDureeSequence(), 60u);
  // Sequences are not hours: the hourly methods fall back on hours and minutes, while
  // DureeEnChaine gives 90 / 60 = 1,50 sequences.
  EXPECT_EQ(FOutil->DureeEnChaineHoraire(uneHeureEtDemie), "1h30");
  EXPECT_EQ(FOutil->DureeEnChaine(uneHeureEtDemie), "1,50");
  EXPECT_FALSE(FOutil->TryChaineEnDureeHoraire(QStringLiteral("2h"), d));
  EXPECT_EQ(EnMinutes(d), 120);

  FOutil->SetFormat(fdcPersonnalise);
  // The custom format has no hourly form, so writing gives an empty text.
  EXPECT_EQ(FOutil->DureeEnChaineHoraire(uneHeureEtDemie), "");
  // A marker value: the reading returns no error and yet leaves it in place. A caller cannot
  // conclude from the missing error that the duration was filled in.
  d = 5;
  EXPECT_FALSE(FOutil->TryChaineEnDureeHoraire(QStringLiteral("2h"), d));
  EXPECT_EQ(d, 5);
  // Places whose length was never set write nothing.
  EXPECT_EQ(FOutil->DureeEnChaine(uneHeureEtDemie), "");
  FOutil->SetDureePlace(45);
  FOutil->SetNombrePlace(2);
  // The custom format counts in places: 90 / (45 * 2) = 1,00.
  EXPECT_EQ(FOutil->DureeEnChaine(uneHeureEtDemie), "1,00");

  // A format outside the enumeration writes and reads nothing.
  FOutil->SetFormat(static_cast<TypeFormatDureeEnChaine>(9));
  EXPECT_EQ(FOutil->DureeEnChaine(uneHeureEtDemie), "");
  d = 5;
  EXPECT_FALSE(FOutil->TryChaineEnDuree(QStringLiteral("2h"), d));
  EXPECT_EQ(d, 5);
  // The format passed as an argument is used instead of the current one, which is still outside
  // the enumeration.
  EXPECT_EQ(FOutil->DureeEnChaineSelonFormat(uneHeureEtDemie, fdcHeuresMinutes), "1h30");
}

TEST_F(OutilDuree, FormesFixes) {
  EXPECT_EQ(FOutil->DureeEnChaineHeuresMinutes(425 * Minute), "7h05");
  EXPECT_EQ(FOutil->DureeEnChaineHeuresMinutes(74045 * Minute), "1" + Nbsp + "234h05");
  // The half minute of 425.5 becomes the 30 seconds.
  EXPECT_EQ(FOutil->DureeEnChaineHeuresMinutesSecondes(425.5 * Minute), "7h 05mn 30s");
  EXPECT_EQ(FOutil->DureeEnChaineCentiemes(425 * Minute), "7,08");
  EXPECT_EQ(FOutil->DureeEnChaineCentiemesMinimise(426 * Minute), "7,1");
  EXPECT_EQ(FOutil->DureeEnChaineDebogage(1.5), "1.5 soit 1 jour 12 heures");
  EXPECT_EQ(FOutil->MinutesEnChaine(425), "7h05");
  // The hours are zero, yet the sign is kept in front of the text.
  EXPECT_EQ(FOutil->MinutesEnChaineHeuresMinutes(-5), "- 0h05");
  // 3 times 20 minutes is one hour.
  EXPECT_EQ(FOutil->ProduitEnChaine(3, 20 * Minute), "1h00");
  // 6 units at 4 per hour last 6 / 4 = 1.5 hours.
  EXPECT_EQ(FOutil->UnitesEnChaine(6, 4), "1h30");
  // Zero units per hour: no division by zero, an undefined duration and no text.
  EXPECT_EQ(FOutil->UnitesEnChaine(6, 0), "");
  EXPECT_TRUE(EstDureeIndefinie(FOutil->UnitesParHeureEnDuree(6, 0)));
  EXPECT_DOUBLE_EQ(FOutil->UnitesParHeureEnDuree(6, 4), 90 * Minute);
  // The inverse calculation: 1.5 hours at 4 units per hour give back 6.
  EXPECT_EQ(FOutil->DureeEnUnitesParHeure(90 * Minute, 4), 6);
  EXPECT_EQ(FOutil->RapportDeDurees(Heure, 20 * Minute), 3);
  TypeDuree d;
  EXPECT_FALSE(FOutil->TryChaineEnDureeCentiemes(QStringLiteral("1,02"), d));
  EXPECT_EQ(EnMinutes(d), 61);
  EXPECT_FALSE(FOutil->TryChaineEnDureeHeuresMinutes("1" + Nbsp + "234h05", d));
  EXPECT_EQ(EnMinutes(d), 74045);
}

TEST_F(OutilDuree, ChaineEnMinutes) {
  bool enErreur = false;
  // A failed reading gives 0, which is also the value of "0h00"; only enErreur tells them apart.
  EXPECT_EQ(FOutil->ChaineEnMinutes(QStringLiteral("xyz"), enErreur), 0);
  EXPECT_TRUE(enErreur);
  EXPECT_EQ(FOutil->ChaineEnMinutes(QStringLiteral("xyz")), 0);
  EXPECT_EQ(FOutil->ChaineEnMinutes(QStringLiteral("2h"), enErreur), 120);
  // The flag was true after the earlier failure, so a success must set it back to false.
  EXPECT_FALSE(enErreur);
  // The minutes would be 60 times too large for a signed 32-bit number, so the result stops at its
  // maximum.
  EXPECT_EQ(FOutil->ChaineEnMinutes(QStringLiteral("2147483647h")), 2147483647);
}

TEST_F(OutilDuree, NombreDePlaces) {
  FOutil->SetNombrePlace(0);
  // 0 and negative numbers are brought up to 1, which keeps a place count from cancelling the
  // divisor or changing its sign.
  EXPECT_EQ(FObjet->GetNombrePlace(), 1);
  FOutil->SetNombrePlace(-3);
  EXPECT_EQ(FObjet->GetNombrePlace(), 1);
  FOutil->SetNombrePlace(4);
  EXPECT_EQ(FObjet->GetNombrePlace(), 4);
}

TEST_F(OutilDuree, NombreDeDureesDans) {
  const struct {
    double a, b;
    // 50 minutes hold 20 minutes 2.5 times: option 2 gives 3, options 0, 1 and 3 give 2. 10
    // minutes hold them 0.5 time: option 1 gives 0, while 8 and 9 give 1. A duration of zero still
    // gives 0 with option 9.
    uint8_t options;
    // Exact ratios such as 7 hours in 1 hour must give 7 whether the option rounds up or down,
    // despite the binary fractions. Dividing by a zero duration gives the largest 32-bit number,
    // or 0 when both are zero.
    int32_t attendu;
  } cas[] = {{Heure, 20 * Minute, 0, 3},         {Heure, 20 * Minute, 1, 3},      {Heure, 20 * Minute, 2, 3},
             {Heure, 20 * Minute, 9, 3},         {50 * Minute, 20 * Minute, 1, 2}, {50 * Minute, 20 * Minute, 0, 2},
             {50 * Minute, 20 * Minute, 2, 3},   {50 * Minute, 20 * Minute, 3, 2}, {10 * Minute, 20 * Minute, 1, 0},
             {10 * Minute, 20 * Minute, 9, 1},   {10 * Minute, 20 * Minute, 8, 1}, {7 * Heure, Heure, 1, 7},
             {7 * Heure, Heure, 2, 7},           {0, Heure, 9, 0},                 {Heure, 0, 1, 2147483647},
             {0, 0, 1, 0}};
  for (const auto& c : cas)
    EXPECT_EQ(FOutil->NombreDeDureesDans(c.a, c.b, c.options), c.attendu) << c.a << " " << c.b << " " << int(c.options);
  EXPECT_EQ(FOutil->NombreDeDureesDansProduit(7, Heure, Heure, 1), 7);
  // 50 / 20 = 2.5 goes up to 3 with option 2, and 3 * 20 minutes is 60.
  EXPECT_DOUBLE_EQ(FOutil->ArrondirAuMultiple(50 * Minute, 20 * Minute, 2), 60 * Minute);
  // A negative count keeps its sign.
  EXPECT_DOUBLE_EQ(FOutil->ArrondirAuMultiple(-50 * Minute, 20 * Minute, 1), -60 * Minute);
  // The three results are even: 40 minutes fit 1.5 times in one hour, which gives 2; half an hour
  // is shorter than 40 minutes and gives 2 as well; two hours hold them 3 times and give 6.
  EXPECT_EQ(FOutil->NombreDeDemiDureesDansHeures(1, 40 * Minute), 2);
  EXPECT_EQ(FOutil->NombreDeDemiDureesDansHeures(0.5, 40 * Minute), 2);
  EXPECT_EQ(FOutil->NombreDeDemiDureesDansHeures(2, 40 * Minute), 6);
  EXPECT_EQ(FOutil->Produit(3, 4), 12);
}

TEST_F(OutilDuree, SommeEtTri) {
  EXPECT_EQ(FOutil->SommeDurees({}), 0);
  EXPECT_DOUBLE_EQ(FOutil->SommeDurees({Heure, 2 * Heure}), 3 * Heure);
  EXPECT_TRUE(FOutil->TrierDurees({}, false).isEmpty());
  // Equal durations are all kept.
  EXPECT_EQ(FOutil->TrierDurees({3, 1, 2, 1}, false), (QList<TypeDuree>{1, 1, 2, 3}));
  EXPECT_EQ(FOutil->TrierDurees({3, 1, 2}, true), (QList<TypeDuree>{3, 2, 1}));
  const QList<TypeDuree> avecIndefinie = FOutil->TrierDurees({2, DureeIndefinie, 1}, false);
  ASSERT_EQ(avecIndefinie.size(), 3);
  // In ascending order the undefined duration comes first, and the defined ones stay sorted after
  // it.
  EXPECT_TRUE(EstDureeIndefinie(avecIndefinie[0]));
  EXPECT_EQ(avecIndefinie[1], 1);
}

}  // namespace
