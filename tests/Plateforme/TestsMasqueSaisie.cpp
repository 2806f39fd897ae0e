#include "Plateforme/MasqueSaisie.h"
#include "support/Impression.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatMaskText, DonneLeTexteAttendu) {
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
