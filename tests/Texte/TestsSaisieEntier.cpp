/*
 * Checks the rules behind an integer entry field without any widget. SetBornes decides whether a
 * sign is allowed and how long the text may be, FrappeAcceptee judges one key, and Corriger turns
 * the finished text into a value or gives back the text to show instead.
 */
#include "Texte/SaisieEntier.h"

#include <gtest/gtest.h>

namespace {

TEST(ReglesSaisieEntier, LeSigneNEstPermisQueSansBorneInferieurePositive) {
  TReglesSaisieEntier regles;
  // Equal bounds of 0 mean no bounds. With false as first argument the sign is refused even when
  // the lower bound is negative, as the last case shows.
  regles.SetBornes(true, 0, 0);
  EXPECT_TRUE(regles.NegatifAutorise) << "sans bornes";
  regles.SetBornes(true, 0, 10);
  EXPECT_FALSE(regles.NegatifAutorise);
  regles.SetBornes(true, -1, 10);
  EXPECT_TRUE(regles.NegatifAutorise);
  regles.SetBornes(false, -1, 10);
  EXPECT_FALSE(regles.NegatifAutorise);
}

// Each keystroke typed at the end of the text, as far as it is accepted.
TEST(ReglesSaisieEntier, LaLongueurSuitLaBorneDuCoteDuNombre) {
  struct Cas {
    int32_t Min, Max;
    const char16_t* Frappes;
    const char16_t* Attendu;
  };
  // While typing, the length is limited but not the range: 0 is accepted with a minimum of 1. The
  // limit depends on the sign: with -50..100, "-500" stops at "-50" and "1000" at "100".
  const Cas cas[] = {
      {1, 65535, u"123456", u"12345"},        {1, 65535, u"0", u"0"},
      {-50, 100, u"-500", u"-50"},            {-50, 100, u"1000", u"100"},
      {-50, 100, u"5-", u"5"},                {-5, -1, u"-123", u"-1"},
      {0, 0, u"21474836470", u"2147483647"},  {0, 0, u"-21474836480", u"-2147483648"},
      // Within the bounds' length, one digit beyond 32 bits.
      {-2147483647 - 1, 2147483647, u"-21474836499", u"-214748364"},
  };
  for (const Cas& c : cas) {
    TReglesSaisieEntier regles;
    regles.SetBornes(true, c.Min, c.Max);
    QString texte;
    for (const QChar touche : QString::fromUtf16(c.Frappes)) {
      const auto fin = static_cast<int32_t>(texte.size());
      if (regles.FrappeAcceptee(touche, texte, fin, 0)) texte = TReglesSaisieEntier::TexteApresFrappe(texte, touche, fin, 0);
    }
    EXPECT_EQ(texte, QString::fromUtf16(c.Attendu)) << c.Min << ".." << c.Max;
  }
}

TEST(ReglesSaisieEntier, UnTexteQuiNEstPasUnNombreMontrableRendLaDerniereValeur) {
  TReglesSaisieEntier regles;
  regles.SetBornes(false, 1, 65535);
  int32_t valeur = 80;
  EXPECT_EQ(regles.Corriger(QStringLiteral("8a0"), valeur), QStringLiteral("80"));
  EXPECT_EQ(regles.Corriger(QStringLiteral("123456"), valeur), QStringLiteral("80"));
  // A nullopt means that the text needs no replacement.
  EXPECT_EQ(regles.Corriger(QStringLiteral("443"), valeur), std::nullopt);
  EXPECT_EQ(valeur, 443);
  EXPECT_EQ(regles.Corriger(QString(), valeur), std::nullopt);
  EXPECT_EQ(valeur, 443) << "un texte vide non permis garde la valeur";
  regles.VideAutorise = true;
  EXPECT_EQ(regles.Corriger(QString(), valeur), std::nullopt);
  EXPECT_EQ(valeur, 0);
  regles.SetBornes(true, 0, 0);
  // The value is 0 from the step before, hence the "0" shown.
  EXPECT_EQ(regles.Corriger(QStringLiteral("99999999999"), valeur), QStringLiteral("0"));
  EXPECT_EQ(regles.Corriger(QStringLiteral("-"), valeur), std::nullopt);
  // The marker is typed over whole.
  EXPECT_TRUE(regles.FrappeAcceptee(u'7', QStringLiteral("xxx"), 3, 0));
  EXPECT_FALSE(regles.FrappeAcceptee(u'a', QStringLiteral("XXX"), 0, 3));
}

}  // namespace
