/*
 * Checks the typing, erasing and pasting of telephone numbers in a field that regroups its digits
 * after each change. The functions modify the text and the caret in place, from a selection start
 * and length, a layout model and a maximum number of digits. Most tests use a model of six pairs
 * and a limit of 12 digits.
 */
#include "Texte/Coordonnees/SaisieTelephone.h"
#include "Texte/Coordonnees/Telephone.h"
#include "support/Impression.h"

#include <gtest/gtest.h>

namespace {

const QString& ModeleDefaut() {
  static const QString modele = QStringLiteral("99 99 99 99 99 99");
  return modele;
}

TEST(SaisieTelephone, ChiffresTapesUnParUn) {
  // Pairs are formed from the right, so an odd number of digits leaves a single one in front: a
  // third digit turns "01" into "0 12".
  const char* attendus[] = {"0",        "01",        "0 12",        "01 23",        "0 12 34",
                            "01 23 45", "0 12 34 56", "01 23 45 67", "0 12 34 56 78", "01 23 45 67 89"};
  QString texte;
  int32_t curseur = 0;
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(SaisirTelephone(texte, curseur, curseur, 0, QChar(u'0' + i), ModeleDefaut(), 12),
              TResultatSaisieTelephone::Accepte);
    EXPECT_EQ(texte, attendus[i]);
    EXPECT_EQ(curseur, texte.size());
  }
  // A digit in the middle keeps the caret after it.
  QString milieu = QStringLiteral("01 23");
  curseur = 1;
  SaisirTelephone(milieu, curseur, 1, 0, u'9', ModeleDefaut(), 12);
  // Inserting 9 after the 0 gives the digits 09123, laid out as "0 91 23". The caret moves from 1
  // to 3 because it also passes the new space.
  EXPECT_EQ(milieu, "0 91 23");
  EXPECT_EQ(curseur, 3);
}

TEST(SaisieTelephone, CaracteresRefusesEtLimite) {
  QString texte = QStringLiteral("01 23 45 67 89 01");
  int32_t curseur = static_cast<int32_t>(texte.size());
  EXPECT_EQ(SaisirTelephone(texte, curseur, curseur, 0, u'2', ModeleDefaut(), 12),
            TResultatSaisieTelephone::LongueurMax);
  // A selected digit is replaced even at the limit.
  EXPECT_EQ(SaisirTelephone(texte, curseur, 0, 1, u'7', ModeleDefaut(), 12), TResultatSaisieTelephone::Accepte);
  EXPECT_EQ(texte, "71 23 45 67 89 01");
  QString court = QStringLiteral("01");
  curseur = 2;
  EXPECT_EQ(SaisirTelephone(court, curseur, 2, 0, u'a', ModeleDefaut(), 12),
            TResultatSaisieTelephone::CaractereInterdit);
  // Separators are ignored without an error, whereas a letter is reported as forbidden. In both
  // cases the text is unchanged.
  EXPECT_EQ(SaisirTelephone(court, curseur, 2, 0, u' ', ModeleDefaut(), 12), TResultatSaisieTelephone::Ignore);
  EXPECT_EQ(SaisirTelephone(court, curseur, 2, 0, u'-', ModeleDefaut(), 12), TResultatSaisieTelephone::Ignore);
  EXPECT_EQ(court, "01");
  // An Arabic-Indic three is stored as 3.
  EXPECT_EQ(SaisirTelephone(court, curseur, 2, 0, QChar(0x0663), ModeleDefaut(), 12),
            TResultatSaisieTelephone::Accepte);
  EXPECT_EQ(court, "0 13");
  // The dialling code: three digits.
  int32_t max = 0;
  // ModeleTelephone also sets max, here 3 for a model of three 9s.
  const QString indice = ModeleTelephone(QStringLiteral("999"), max);
  QString code = QStringLiteral("331");
  curseur = 3;
  EXPECT_EQ(max, 3);
  EXPECT_EQ(SaisirTelephone(code, curseur, 3, 0, u'4', indice, max), TResultatSaisieTelephone::LongueurMax);
}

TEST(SaisieTelephone, Effacement) {
  const struct {
    const char* texte;
    int32_t curseur;
    bool gauche;
    bool ctrl;
    const char* attendu;
    int32_t curseurAttendu;
  } cas[] = {
      {"01 23", 5, true, false, "0 12", 4},
      {"01 23", 5, true, true, "01", 2},
      {"01 23", 3, true, false, "0 23", 2},
      {"01 23", 2, false, false, "0 13", 3},
      {"01 23", 0, false, true, "23", 0},
      {"01 23 45", 0, true, false, "01 23 45", 0},
  };
  // Erasing skips separators: backspace at 3 in "01 23" removes the 1, not the space, and gives "0
  // 23". With ctrl a whole group goes.
  for (const auto& c : cas) {
    QString texte = QString::fromUtf8(c.texte);
    int32_t curseur = c.curseur;
    EffacerTelephone(texte, curseur, curseur, 0, c.gauche, c.ctrl, ModeleDefaut(), 12);
    EXPECT_EQ(texte, QString::fromUtf8(c.attendu)) << c.texte << " " << c.curseur << " " << c.gauche << c.ctrl;
    EXPECT_EQ(curseur, c.curseurAttendu) << c.texte << " " << c.curseur << " " << c.gauche << c.ctrl;
  }
}

TEST(SaisieTelephone, CollageFiltre) {
  QString texte;
  int32_t curseur = 0;
  const TCollageTelephone r =
      CollerTelephone(texte, curseur, 0, 0, QStringLiteral("+33 (0)1 23 45 67 89 99"), ModeleDefaut(), 12);
  // The paste holds 14 digits: the first 12 are kept, and both problems are reported together.
  EXPECT_TRUE(r.CaractereInterdit);
  EXPECT_TRUE(r.LongueurMax);
  EXPECT_EQ(texte, "33 01 23 45 67 89");
  EXPECT_EQ(curseur, texte.size());
  // A number set by code with too many digits keeps them at the end; a second layout changes nothing.
  const QString long_ = DisposerTelephone(QStringLiteral("01234567890123"), ModeleDefaut(), 12);
  // The first 12 digits fill the model and the two extra ones follow without a space.
  EXPECT_EQ(long_, "01 23 45 67 89 0123");
  EXPECT_EQ(DisposerTelephone(long_, ModeleDefaut(), 12), long_);
}

}  // namespace
