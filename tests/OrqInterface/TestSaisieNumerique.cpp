// The rules of the number field without a window, with the separators of a French workstation: the text
// rewritten after a keystroke and its caret, the refused input and its messages, the values brought to the
// kind's rules and bounds, and the steps of the keys.

#include "CommunProduits/Affichage/Saisies/SaisieNumerique.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>

namespace {

// Builds a model with fixed French separators, so that the results don't depend on the machine,
// and tests the rules as plain calls on text and caret. A key first goes through Touche, which
// consumes it, replaces it or leaves it to the field; the text that results goes through
// Normaliser, which rewrites it, places the caret and reports errors. Values set by code or by
// steps go through AppliquerValeur, which returns the text to show. Hours and times are held as
// hours plus minutes over a hundred: 2.50 is 2:50, not two and a half hours.
TModeleNumerique ModeleSaisieNum(TypeValueType AType, double AMin = 0, double AMax = 0) {
  TModeleNumerique m(TSeparateursLocale::De(QLocale(QLocale::French, QLocale::France)));
  m.SetValueType(AType);
  // Bounds left at 0 and 0 mean no bounds, and the field then accepts a sign.
  m.SetMinValue(AMin);
  // A time of day keeps the upper limit that its kind gives it, 23:59; AMax is ignored for it.
  if (AType != TypeValueType::vtTime) m.SetMaxValue(AMax);
  return m;
}

TEST(SaisieNumerique, LaLocaleFrancaiseDonneLaVirguleEtLesDeuxPoints) {
  const TSeparateursLocale s = TSeparateursLocale::De(QLocale(QLocale::French, QLocale::France));
  EXPECT_EQ(s.Decimal, u',');
  EXPECT_EQ(s.Heure, u':');
  EXPECT_EQ(TSeparateursLocale::De(QLocale(QLocale::English, QLocale::UnitedStates)).Decimal, u'.');
}

// Avant is the text with the keystroke already in it, and Curseur the caret just after that
// keystroke. Selection is the length selected from CurseurApres on: for 12,0 the caret is at 3 and
// the one character selected is the 0.
struct CasNormalisation {
  const char16_t* Avant;
  int32_t Curseur;
  const char16_t* Apres;
  int32_t CurseurApres;
  int32_t Selection;
  TInputErrors Erreurs;
};

// A decimal field whose whole part has two digits (bounds 0 and 99), two decimals.
TEST(SaisieNumerique, UnDecimalADeuxChiffresEntiersRecritLaSaisie) {
  // The caret tells which digit is new. In 132,5 with the caret at 2 the 3 was just typed, so the
  // 2 behind it is pushed out and 13,5 stays. In 127,5 with the caret at 3 the 7 comes after two
  // whole digits, so it moves past the comma and takes the place of the 5.
  const CasNormalisation cas[] = {
      {u"125", 3, u"12,5", 4, 0, {}},                             // the third whole digit goes after the comma
      {u"132,5", 2, u"13,5", 2, 0, {TInputError::ieBadRange}},    // a digit typed inside the whole part
      {u"127,5", 3, u"12,7", 4, 0, {}},                           // typed just after the whole part
      {u"12,", 3, u"12,0", 3, 1, {}},                             // a comma at the end: 0 added and selected
      {u"12,345", 6, u"12,34", 5, 0, {TInputError::ieDoublePrecision}},
      {u"012", 3, u"12", 2, 0, {}},                               // leading zeros
      {u",5", 1, u"0,5", 2, 0, {}},
      {u"1.5", 3, u"1,5", 3, 0, {}},                              // any separator becomes the field's
      {u"1,2.5", 5, u"12,5", 4, 0, {}},                           // only the last separator stays
      {u"1a2", 3, u"12", 2, 0, {TInputError::ieBadChar}},
      {u"1-2", 3, u"12", 2, 0, {TInputError::ieBadRange}},        // no sign inside, none allowed at all
      {u"-5", 2, u"5", 1, 0, {TInputError::ieBadRange}},
  };
  for (const CasNormalisation& c : cas) {
    // A new model for each case, so that no value carries over from the one before.
    TModeleNumerique m = ModeleSaisieNum(TypeValueType::vtFloat, 0, 99);
    // The expected texts all rest on this width, which comes from the maximum of 99.
    ASSERT_EQ(m.NbChiffresEntiers(), 2);
    const TSaisieNormalisee n = m.Normaliser(QString::fromUtf16(c.Avant), c.Curseur);
    const QString avant = QString::fromUtf16(c.Avant);
    EXPECT_EQ(n.Texte, QString::fromUtf16(c.Apres)) << avant.toStdString();
    EXPECT_EQ(n.Curseur, c.CurseurApres) << avant.toStdString();
    EXPECT_EQ(n.LongueurSelection, c.Selection) << avant.toStdString();
    EXPECT_EQ(n.Erreurs, c.Erreurs) << avant.toStdString();
    double lu = 0;
    ASSERT_TRUE(m.EssayerLireValeur(n.Texte, lu));
    // The model must hold the value of the rewritten text, not that of the text as typed.
    EXPECT_EQ(m.Valeur(), lu);
  }
}

// Typing 0, a comma, 3 then 5 gives 0,35: the zero put back in front keeps the caret after the digits typed.
TEST(SaisieNumerique, UnZeroRemisDevantLaVirguleGardeLeCurseurApresLaSaisie) {
  TModeleNumerique m = ModeleSaisieNum(TypeValueType::vtFloat, 0, 99);
  TSaisieNormalisee n = m.Normaliser(QStringLiteral("0,3"), 3);
  EXPECT_EQ(n.Texte, QStringLiteral("0,3"));
  EXPECT_EQ(n.Curseur, 3);
  n = m.Normaliser(QStringLiteral("0,35"), 4);
  EXPECT_EQ(n.Texte, QStringLiteral("0,35"));
  EXPECT_DOUBLE_EQ(m.Valeur(), 0.35);
}

// Texts that a second rewriting would change: a decimal without decimals, a lone sign, an hours field without
// its two minute digits.
TEST(SaisieNumerique, UnTexteRecritNeChangePlus) {
  TModeleNumerique entier = ModeleSaisieNum(TypeValueType::vtFloat);
  entier.SetDecimal(0);
  // With no decimals the comma goes as well as the 5; a leftover comma would be changed by the
  // next rewriting.
  TSaisieNormalisee n = entier.Normaliser(QStringLiteral("12,5"), 4);
  EXPECT_EQ(n.Texte, QStringLiteral("12"));
  EXPECT_EQ(n.Erreurs, TInputErrors{TInputError::ieDoublePrecision});
  // Once the decimals are cut only the sign would be left, so the text becomes empty and the value
  // a NaN.
  n = entier.Normaliser(QStringLiteral("-,5"), 3);
  EXPECT_EQ(n.Texte, QString());
  EXPECT_TRUE(std::isnan(entier.Valeur()));
  TModeleNumerique heures = ModeleSaisieNum(TypeValueType::vtHours);
  heures.SetDecimal(0);
  // The request for no decimals has no effect on hours: the minutes need their two digits.
  EXPECT_EQ(heures.Decimal(), 2);
  EXPECT_EQ(heures.Normaliser(QStringLiteral("-"), 1).Texte, QStringLiteral("0:00"));
}

TEST(SaisieNumerique, LesMessagesDesErreurs) {
  TModeleNumerique decimal = ModeleSaisieNum(TypeValueType::vtFloat, 0, 99);
  // In MessageErreurs each message ends with a line break; the messages asked for one at a time
  // have none.
  EXPECT_EQ(decimal.MessageErreurs({TInputError::ieDoublePrecision}),
            QStringLiteral("La partie fractionnaire est limitée à 2 chiffres\r\n"));
  EXPECT_EQ(decimal.MessageCaracteres(), QStringLiteral("Seuls les chiffres et les caractères \", ; . \" sont autorisés"));
  // Without bounds negative numbers are possible, so the sign joins the allowed characters; with a
  // minimum of 0 it is left out.
  EXPECT_EQ(ModeleSaisieNum(TypeValueType::vtFloat).MessageCaracteres(),
            QStringLiteral("Seuls les chiffres et les caractères \", ; . -\" sont autorisés"));
  TModeleNumerique entier = ModeleSaisieNum(TypeValueType::vtInteger, 0, 100);
  // Two errors give two lines, the characters first and then the range.
  EXPECT_EQ(entier.MessageErreurs({TInputError::ieBadChar, TInputError::ieBadRange}),
            QStringLiteral("Seuls les chiffres sont autorisés\r\n"
                           "Les valeurs saisies doivent être comprises entre 0 et 100\r\n"));
  EXPECT_EQ(ModeleSaisieNum(TypeValueType::vtInteger).MessageCaracteres(),
            QStringLiteral("Seuls les chiffres et le signe - sont autorisés"));
  // No bounds, so there is no range to explain and the message is empty.
  EXPECT_EQ(ModeleSaisieNum(TypeValueType::vtInteger).MessagePlage(), QString());
  TModeleNumerique heure = ModeleSaisieNum(TypeValueType::vtTime);
  EXPECT_EQ(heure.MessagePlage(), QStringLiteral("Les valeurs saisies ne doivent pas dépasser 23:59"));
  EXPECT_EQ(heure.MessagePrecision(), QStringLiteral("Le nombre de minutes est limité à 59"));
  EXPECT_EQ(heure.MessageCaracteres(), QStringLiteral("Seuls les chiffres et les caractères \", ; .  :\" sont autorisés"));
}

TEST(SaisieNumerique, LesHeuresLimitentLesMinutesA59) {
  TModeleNumerique m = ModeleSaisieNum(TypeValueType::vtHours);
  EXPECT_EQ(m.Separateur(), u':');
  // While typing, 75 minutes are reported but left in place.
  TSaisieNormalisee n = m.Normaliser(QStringLiteral("1:75"), 4);
  EXPECT_EQ(n.Texte, QStringLiteral("1:75"));
  EXPECT_EQ(n.Erreurs, TInputErrors{TInputError::ieDoublePrecision});
  // The length is enforced, though: a third minute digit is dropped.
  n = m.Normaliser(QStringLiteral("1:755"), 5);
  EXPECT_EQ(n.Texte, QStringLiteral("1:75"));
  TInputErrors erreurs;
  // A value applied is corrected where typed text was only reported: 1.75 is 1 hour and 75
  // minutes, cut to 1:59.
  EXPECT_EQ(m.AppliquerValeur(1.75, erreurs), QStringLiteral("1:59"));
  EXPECT_DOUBLE_EQ(m.Value(), 1.59);
  // Having no value shows as 0:00; Valeur still tells it apart with a NaN, while Value gives a
  // plain 0.
  EXPECT_EQ(m.AppliquerValeur(TModeleNumerique::SansValeur, erreurs), QStringLiteral("0:00"));
  EXPECT_TRUE(std::isnan(m.Valeur()));
  EXPECT_EQ(m.Value(), 0);
}

TEST(SaisieNumerique, UneHeureDuJourResteAvant24Heures) {
  TModeleNumerique m = ModeleSaisieNum(TypeValueType::vtTime);
  TInputErrors erreurs;
  // Only the hour is brought back: 24.30 is 24:30, the 24 becomes 23 and the 30 minutes stay.
  EXPECT_EQ(m.AppliquerValeur(24.30, erreurs), QStringLiteral("23:30"));
  EXPECT_EQ(m.Hours(), 23);
  EXPECT_EQ(m.Minutes(), 30);
  EXPECT_EQ(m.AppliquerValeur(7.05, erreurs), QStringLiteral("07:05"));
  EXPECT_EQ(m.Normaliser(QString(), 0).Texte, QStringLiteral("00:00"));
  // Two digits fill the hour, so the 4 goes after the separator; the minutes may stay unfinished
  // while typing.
  EXPECT_EQ(m.Normaliser(QStringLiteral("234"), 3).Texte, QStringLiteral("23:4"));
  EXPECT_TRUE(m.Normaliser(QStringLiteral("24:00"), 5).Erreurs.Contient(TInputError::ieBadRange));
}

TEST(SaisieNumerique, LesValeursAppliqueesRespectentLesBornes) {
  TModeleNumerique m = ModeleSaisieNum(TypeValueType::vtInteger, 0, 100);
  TInputErrors erreurs;
  EXPECT_EQ(m.AppliquerValeur(-5, erreurs), QStringLiteral("0"));
  EXPECT_EQ(m.AppliquerValeur(250, erreurs), QStringLiteral("100"));
  // The decimals are cut off, not rounded: 42.9 gives 42 and not 43.
  EXPECT_EQ(m.AppliquerValeur(42.9, erreurs), QStringLiteral("42"));
  // A minimum alone: MaxValue 0 below it bounds nothing.
  TModeleNumerique minimum = ModeleSaisieNum(TypeValueType::vtInteger, 5, 0);
  EXPECT_EQ(minimum.AppliquerValeur(2, erreurs), QStringLiteral("5"));
  EXPECT_EQ(minimum.AppliquerValeur(70, erreurs), QStringLiteral("70"));
  EXPECT_EQ(minimum.Value(), 70);
  EXPECT_TRUE(minimum.Normaliser(QStringLiteral("70"), 2).Erreurs.EstVide());
  TModeleNumerique libre = ModeleSaisieNum(TypeValueType::vtInteger);
  // Even without bounds the value is held to ten digits.
  EXPECT_EQ(libre.AppliquerValeur(-1e15, erreurs), QStringLiteral("-9999999999"));
  TModeleNumerique decimal = ModeleSaisieNum(TypeValueType::vtFloat);
  EXPECT_EQ(decimal.AppliquerValeur(2.5, erreurs), QStringLiteral("2,5"));
  // Useless zeros are left out, until SetShowDigits asks for every decimal and gives 3,00.
  EXPECT_EQ(decimal.AppliquerValeur(3, erreurs), QStringLiteral("3"));
  decimal.SetShowDigits(true);
  EXPECT_EQ(decimal.FormaterValeur(3), QStringLiteral("3,00"));
  // Here no value gives an empty text, unlike the hours, which show 0:00.
  EXPECT_EQ(decimal.AppliquerValeur(TModeleNumerique::SansValeur, erreurs), QString());
}

TEST(SaisieNumerique, LesTouchesQuiNeSontPasDesChiffres) {
  TModeleNumerique borne = ModeleSaisieNum(TypeValueType::vtInteger, 0, 100);
  // The sign is a known character that these bounds rule out, hence a range error; a letter, or a
  // comma in a whole number, is a character error.
  TToucheNumerique t = borne.Touche(QStringLiteral("12"), 2, 2, u'-');
  EXPECT_EQ(t.Effet, TToucheNumerique::Action::Consommer);
  EXPECT_FALSE(t.TexteModifie);
  EXPECT_EQ(t.Erreurs, TInputErrors{TInputError::ieBadRange});
  t = borne.Touche(QStringLiteral("12"), 2, 2, u'a');
  EXPECT_EQ(t.Erreurs, TInputErrors{TInputError::ieBadChar});
  EXPECT_EQ(borne.Touche(QStringLiteral("12"), 2, 2, u',').Erreurs, TInputErrors{TInputError::ieBadChar});
  // A good digit is left for the field itself to insert.
  EXPECT_EQ(borne.Touche(QStringLiteral("12"), 2, 2, u'5').Effet, TToucheNumerique::Action::Laisser);

  TModeleNumerique libre = ModeleSaisieNum(TypeValueType::vtFloat);
  // The sign goes to the front wherever the caret is, and the caret moves from 1 to 2 to stay
  // after the same digit. The same key typed again takes the sign away.
  t = libre.Touche(QStringLiteral("12"), 1, 1, u'-');
  EXPECT_EQ(t.Texte, QStringLiteral("-12"));
  EXPECT_EQ(t.Curseur, 2);
  t = libre.Touche(QStringLiteral("-12"), 2, 2, u'-');
  EXPECT_EQ(t.Texte, QStringLiteral("12"));
  t = libre.Touche(QStringLiteral("12"), 2, 2, u'.');
  EXPECT_EQ(t.Effet, TToucheNumerique::Action::Remplacer);
  EXPECT_EQ(t.Caractere, u',');
  t = libre.Touche(QStringLiteral("12,5"), 1, 1, u';');
  EXPECT_EQ(t.Effet, TToucheNumerique::Action::Consommer);
  EXPECT_EQ(t.Curseur, 3);  // just after the comma already there
  // Character 8 is Backspace: deleting the 5 would leave 12 and a bare comma.
  t = libre.Touche(QStringLiteral("12,5"), 4, 4, QChar(8));
  EXPECT_EQ(t.Texte, QStringLiteral("12"));  // the comma goes with the last decimal
  // An ordinary deletion needs no special handling and is left to the field.
  EXPECT_EQ(libre.Touche(QStringLiteral("125"), 3, 3, QChar(8)).Effet, TToucheNumerique::Action::Laisser);
}

TEST(SaisieNumerique, LesPasDesTouches) {
  TModeleNumerique m = ModeleSaisieNum(TypeValueType::vtHours);
  TInputErrors erreurs;
  // Goes through the same stages as a step key: read the text, let the model take it in, get the
  // step for the caret's place, add it, bound it and format it. The step depends on the caret: a
  // minute after the separator, an hour before it.
  const auto monter = [&](const QString& texte, int32_t curseur, double facteur) {
    double v = 0;
    EXPECT_TRUE(m.EssayerLireValeur(texte, v));
    m.Normaliser(texte, curseur);
    return m.AppliquerValeur(m.Borner(m.Monter(v, facteur * m.Pas(texte, curseur))), erreurs);
  };
  EXPECT_EQ(monter(QStringLiteral("2:50"), 2, 1), QStringLiteral("2:51"));
  // The minutes carry over at 60: 2.59 plus one minute gives 3.00 and not 2.60.
  EXPECT_EQ(monter(QStringLiteral("2:59"), 2, 1), QStringLiteral("3:00"));
  EXPECT_EQ(monter(QStringLiteral("2:58"), 3, 1), QStringLiteral("2:59"));
  EXPECT_EQ(monter(QStringLiteral("2:50"), 1, 1), QStringLiteral("3:50"));   // before the separator: an hour
  EXPECT_EQ(monter(QStringLiteral("2:30"), 4, 10), QStringLiteral("2:40"));  // Page Up: ten steps
  m.LargeIncrement = 50;
  // The large increment set to 50 changes nothing here: ten steps still add ten minutes.
  EXPECT_EQ(monter(QStringLiteral("2:30"), 4, 10), QStringLiteral("2:40"));
  // Down from a whole hour: the minutes start again from 59.
  double v = 0;
  m.EssayerLireValeur(QStringLiteral("3:00"), v);
  m.Normaliser(QStringLiteral("3:00"), 3);
  // The borrow works the same way: one minute below 3.00 is 2.59, where plain subtraction would
  // give 2.99.
  EXPECT_DOUBLE_EQ(m.Descendre(v, m.Pas(QStringLiteral("3:00"), 3)), 2.59);

  TModeleNumerique d = ModeleSaisieNum(TypeValueType::vtFloat, 0, 100);
  d.Normaliser(QStringLiteral("2,99"), 4);
  // A decimal field has no such carry: with the caret after the last decimal the step is 0.01, and
  // 2.99 gives 3.
  EXPECT_DOUBLE_EQ(d.Monter(2.99, d.Pas(QStringLiteral("2,99"), 4)), 3);
  // Descendre may go below the minimum, here to -1; Borner brings the result back to 0.
  EXPECT_DOUBLE_EQ(d.Borner(d.Descendre(0, 1)), 0);
}

}  // namespace
