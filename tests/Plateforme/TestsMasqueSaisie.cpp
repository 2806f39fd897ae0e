/*
 * Checks input masks in two uses: FormatMaskText, which lays a whole value out in one call, and
 * TEditeurMasque, which is fed key by key. The editor keeps the text while the caller holds the
 * cursor, which each call receives and moves. The tests compare the displayed text, the cursor,
 * the extracted value and whether the required positions are filled.
 */
#include "Plateforme/MasqueSaisie.h"
#include "support/Impression.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatMaskText, DonneLeTexteAttendu) {
  // A mask has up to three parts: the pattern, "0" when the value comes without its literals, and
  // the character shown for a blank. A leading "!" aligns to the right: ten digits in twelve
  // places leave two empty places and one literal space, hence three spaces in front.
  const struct {
    const char* masque;
    const char* valeur;
    const char* attendu;
  } cas[] = {
      {"!99 99 99 99 99 99;0;–", "0123456789", "   01 23 45 67 89"},
      {"!99 99 99 99 99 99;0;–", "123456789", "    1 23 45 67 89"},
      {"!99 99 99 99 99 99;0;–", "331234567890", "33 12 34 56 78 90"},
      {"!99 99 99 99 99 99;0;–", "", "                 "},
      {"!\\+\\ 999;0;–", "33", "+  33"},
      {"!\\+\\ 999;0;–", "1", "+   1"},
      // Nothing of the value is lost: the surplus stands in front.
      {"!\\+\\ 999;0;–", "1234", "1+ 234"},
      {"000-000;0;_", "12", "12 -   "},
      {"000;0;_", "12345", "12345"},
      {"99/99;0", "1231", "12/31"},
      {"99:99;0", "0830", "08:30"},
      {">LL<ll<>aa;0", "abCDeF", "ABcdeF"},
      {"\\;99_9;0", "123", ";12 3"},
      // A value that carries its literals is shown as it stands.
      {"000-000;1;_", "12-34", "12-34"},
      {"000-000", "12-34", "12-34"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(FormatMaskText(QString::fromUtf8(c.masque), QString::fromUtf8(c.valeur)), QString::fromUtf8(c.attendu))
        << c.masque << " / " << c.valeur;
}

}  // namespace

namespace {

// Keys: a character is typed, "<" is Backspace, ">" is Delete.
TEST(TEditeurMasque, SaisieTouchesEtValeur) {
  // In the row "01a23<<", the "a" is refused, "2" and "3" bring the cursor to 6, and the two
  // Backspaces take it back to 4 and then 3, over the literal space. Optional "9" places may stay
  // empty in a complete entry; "0" and "L" places may not.
  const struct {
    const char* masque;
    const char* touches;
    const char* texte;
    int32_t curseur;
    const char* valeur;
    bool complet;
  } cas[] = {
      {"!99 99 99 99 99 99;0;–", "0123", "01 23 –– –– –– ––", 6, "0123", true},
      {"!99 99 99 99 99 99;0;–", "0123456789012x", "01 23 45 67 89 01", 17, "012345678901", true},
      {"!99 99 99 99 99 99;0;–", "01a23<<", "01 –– –– –– –– ––", 3, "01", true},
      {"!90\\/90\\/0000;1;0", "12052024", "12/05/2024", 10, "12/05/2024", true},
      {"!90\\/90\\/0000;1;0", "12", "12/00/0000", 3, "12/  /", false},
      {"!90\\/90\\/0000;1;0", "1x2/", "12/00/0000", 3, "12/  /", false},
      {"!90\\/90\\/0000;0;0", "12052024", "12/05/2024", 10, "12052024", true},
      {"!aaaaaa;1;0", "ab-c1", "abc100", 4, "abc1", true},
      {"!aaaaaa;1;0", "abc<", "ab0000", 2, "ab", true},
      {">LL-00;0;_", "ab12", "AB-12", 5, "AB12", true},
      {">LL-00;0;_", "a1", "A_-__", 1, "A", false},
  };
  for (const auto& c : cas) {
    TEditeurMasque editeur(QString::fromUtf8(c.masque));
    // The same cursor goes through every key of a row, so its final value depends on each earlier
    // step.
    int32_t curseur = 0;
    for (const char* t = c.touches; *t; ++t) {
      if (*t == '<')
        editeur.EffacerAvant(curseur);
      else if (*t == '>')
        editeur.EffacerApres(curseur);
      else
        editeur.Saisir(QChar::fromLatin1(*t), curseur);
    }
    const auto trace = testing::Message() << c.masque << " / " << c.touches;
    EXPECT_EQ(editeur.Texte(), QString::fromUtf8(c.texte)) << trace;
    EXPECT_EQ(curseur, c.curseur) << trace;
    EXPECT_EQ(editeur.Valeur(), QString::fromUtf8(c.valeur)) << trace;
    EXPECT_EQ(editeur.EstComplet(), c.complet) << trace;
  }
}

TEST(TEditeurMasque, ValeurRelueEtCollage) {
  TEditeurMasque date(QStringLiteral("!90\\/90\\/0000;1;0"));
  date.SetValeur(QStringLiteral("01/02/2003"));
  EXPECT_EQ(date.Texte(), "01/02/2003");
  EXPECT_EQ(date.Valeur(), "01/02/2003");
  EXPECT_TRUE(date.EstComplet());

  TEditeurMasque numero(QString::fromUtf8("!99 99 99 99 99 99;0;–"));
  // A value set at once is aligned to the right, as "!" asks, while typed digits fill the same
  // mask from the left: "0123" typed gives "01 23" at the start.
  numero.SetValeur(QStringLiteral("0123456789"));
  EXPECT_EQ(numero.Texte(), QString::fromUtf8("–– 01 23 45 67 89"));
  EXPECT_EQ(numero.Valeur(), "0123456789");

  // The literals of a pasted text are passed over where the mask shows them; other characters refused.
  TEditeurMasque colle(QStringLiteral("!90\\/90\\/0000;0;_"));
  int32_t curseur = 0;
  // The slashes fall where the mask has its own and are stepped over, and the "x" is dropped
  // without stopping the paste, so eight digits end at column 10.
  colle.Coller(QStringLiteral("31/1x2/1999"), curseur);
  EXPECT_EQ(colle.Texte(), "31/12/1999");
  EXPECT_EQ(colle.Valeur(), "31121999");
  EXPECT_EQ(curseur, 10);
}

TEST(TEditeurMasque, TexteAvecLesPositionsVidesEnEspacesALeurPlace) {
  // The blank "0" of a date mask is no digit typed: only typed positions stay, each in its column.
  TEditeurMasque date(QStringLiteral("!90\\/90\\/0000;1;0"));
  EXPECT_EQ(date.TexteBlancsEnEspaces(), "  /  /    ");
  // Column 3 is the first place of the month, so the day stays untyped.
  int32_t curseur = 3;
  date.Saisir(u'0', curseur);
  date.Saisir(u'8', curseur);
  EXPECT_EQ(date.Texte(), "00/08/0000");
  EXPECT_EQ(date.TexteBlancsEnEspaces(), "  /08/    ");
  // Blanks at both ends are trimmed from the value, but inner ones stay: "12" typed alone gives
  // "12/  /" in the table above.
  EXPECT_EQ(date.Valeur(), "/08/");
}

}  // namespace
