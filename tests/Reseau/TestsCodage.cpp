/*
 * Checks the drawing of random strings by character class and the rules that accept or reject a
 * password. The drawing tests repeat their calls, because one random result could satisfy a rule
 * by luck, and they compare properties of the string instead of its exact text. The checking tests
 * pass fixed strings and read both the verdict and the output arguments that give the reason.
 * Impossible requests must throw, and their full message is compared. Per-class limits start from
 * OccurencesSansLimite, with a single class then changed.
 */
#include "Reseau/Chiffrement/Codage.h"
#include "Reseau/Chiffrement/UtilitaireMotDePasse.h"
#include "support/MessageLeve.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// An empty string passes, which is why the caller also checks the size.
bool ToutDans(const QString& chaine, const QString& permis) {
  for (QChar c : chaine)
    if (!permis.contains(c)) return false;
  return true;
}

TEST(GetRandomString, CaracteresDesClassesPossibles) {
  // The drawable sets leave out some look-alikes: 8 digits without 0 and 1, and 23 capitals
  // without I, L and O, so 31 characters in all.
  const QString permis = QStringLiteral("23456789ABCDEFGHJKMNPQRSTUVWXYZ");
  for (int i = 0; i < 20; ++i) {
    const QString s = TCustomCodage::GetRandomString(10, false, {tcNum, tcMaj}, {});
    EXPECT_EQ(s.size(), 10);
    EXPECT_TRUE(ToutDans(s, permis)) << s.toStdString();
  }
}

TEST(GetRandomString, ClassesObligatoiresAjouteesDansLOrdreQuandIlNeResteQueLaPlace) {
  // Three characters for three mandatory classes leave no free position, so each one can be
  // checked by its index: digit, capital, special.
  for (int i = 0; i < 30; ++i) {
    const QString s = TCustomCodage::GetRandomString(3, false, {}, {tcNum, tcMaj, tcSpe});
    ASSERT_EQ(s.size(), 3);
    EXPECT_TRUE(TCustomCodage::CaracteresTirage(tcNum).contains(s[0])) << s.toStdString();
    EXPECT_TRUE(TCustomCodage::CaracteresTirage(tcMaj).contains(s[1])) << s.toStdString();
    EXPECT_TRUE(TCustomCodage::CaracteresTirage(tcSpe).contains(s[2])) << s.toStdString();
  }
  for (int i = 0; i < 30; ++i) {
    // Here 12 characters leave 10 free positions for 2 mandatory classes, so only the presence of
    // a digit and a special character is checked, not where they stand.
    const QString s = TCustomCodage::GetRandomString(12, false, {tcMin}, {tcNum, tcSpe});
    bool chiffre = false, special = false;
    for (QChar c : s) {
      chiffre |= TCustomCodage::CaracteresTirage(tcNum).contains(c);
      special |= TCustomCodage::CaracteresTirage(tcSpe).contains(c);
    }
    EXPECT_TRUE(chiffre && special) << s.toStdString();
  }
}

TEST(GetRandomString, SansRepetitionAucunCaractereDeuxFois) {
  // Drawing 8 characters without repetition from a class of 8 must use it up completely. The order
  // is random, hence the sort before comparing.
  const QString tous = TCustomCodage::GetRandomString(8, true, {tcNum}, {});
  QString trie = tous;
  std::sort(trie.begin(), trie.end());
  EXPECT_EQ(trie, QStringLiteral("23456789"));
  // Letters overlap lower and upper case: a letter drawn once is gone from every class.
  for (int i = 0; i < 10; ++i) {
    // A QSet drops duplicates, so its size reaches the requested length only if no character came
    // twice.
    const QString s = TCustomCodage::GetRandomString(46, true, {tcLet, tcMin, tcMaj}, {});
    EXPECT_EQ(QSet<QChar>(s.begin(), s.end()).size(), 46) << s.toStdString();
    const QString t = TCustomCodage::GetRandomString(40, true, {tcLet}, {tcMin, tcMaj, tcNum});
    EXPECT_EQ(QSet<QChar>(t.begin(), t.end()).size(), 40) << t.toStdString();
  }
}

TEST(GetRandomString, LimitesDOccurrences) {
  TypeOccurences max = OccurencesSansLimite;
  // The mandatory class guarantees one digit and this limit allows two, so at least 8 of the 10
  // characters must be capitals.
  max[tcNum] = 2;
  for (int i = 0; i < 20; ++i) {
    const QString s = TCustomCodage::GetRandomString(10, false, {}, {tcNum, tcMaj}, max);
    int chiffres = 0;
    for (QChar c : s) chiffres += c.isDigit();
    EXPECT_GE(chiffres, 1);
    EXPECT_LE(chiffres, 2) << s.toStdString();
  }
}

TEST(GetRandomString, DemandesImpossiblesRefusees) {
  EXPECT_EQ(MessageLeve<EArgumentOutOfRangeException>([] { TCustomCodage::GetRandomString(9, true, {tcNum}, {}); }),
            QStringLiteral("Le nombre de caractères demandé sans doublons (9) dépasse l'ensemble des caractères "
                           "disponibles (8)"));
  // Three mandatory classes need at least three positions, so a length of 2 is refused before the
  // question of which characters to draw matters.
  EXPECT_EQ(MessageLeve<EArgumentOutOfRangeException>(
                [] { TCustomCodage::GetRandomString(2, false, {}, {tcNum, tcMin, tcMaj}); }),
            QStringLiteral("Le nombre de caractères demandé (2) doit être supérieur ou égal aux nombres d'éléments "
                           "obligatoires à insérer (3)"));
  const QString plusRien = QStringLiteral("Aucun caractère ne peut plus être tiré pour composer les 5 caractères demandés");
  EXPECT_EQ(MessageLeve<EArgumentOutOfRangeException>([] { TCustomCodage::GetRandomString(5, false, {}, {}); }), plusRien);
  TypeOccurences max = OccurencesSansLimite;
  // The single digit allowed is used by the mandatory class, and no other class can fill the 4
  // positions left. The message still quotes the 5 characters requested.
  max[tcNum] = 1;
  EXPECT_EQ(MessageLeve<EArgumentOutOfRangeException>([&] { TCustomCodage::GetRandomString(5, false, {tcNum}, {tcNum}, max); }),
            plusRien);
  // A length of zero is valid even with no class at all: nothing has to be drawn, so nothing
  // throws.
  EXPECT_EQ(TCustomCodage::GetRandomString(0, false, {}, {}), QString());
}

// TailleMin to Interdites are the inputs of one check; Valide and the fields after it are the
// expected verdict and outputs.
struct CasContrainte {
  int TailleMin;
  TypeOptionsGenerationMotDePasse Options;
  const char16_t* MotDePasse;
  QStringList Interdites;
  bool Valide;
  TypesPwdChar Manquants;
  bool TropCourt;
  bool Chaines;
};

TEST(VerifContrainte, ReglesDuServeur) {
  // A forbidden word matches only as the whole password and without regard to case: "DUPONT" is
  // refused, "dupont2024" is accepted. With "abcd" only tcMaj is reported for the mixed-case rule,
  // since lower case is present. In "aBcé" the accented letter satisfies the special character
  // rule.
  const CasContrainte cas[] = {
      {8, {OGMDP_AvecAuMoinsUnChiffre}, u"abcdefgh", {}, false, {tcNum}, false, false},
      {8, {OGMDP_AvecAuMoinsUnChiffre}, u"abcdefg1", {}, true, {}, false, false},
      {8, {OGMDP_AvecAuMoinsUnChiffre}, u"abcdef1", {}, false, {}, true, false},
      {0, {}, u"DUPONT", {QStringLiteral("dupont"), QStringLiteral("dupont")}, false, {}, false, true},
      {0, {}, u"dupont2024", {QStringLiteral("dupont")}, true, {}, false, false},
      {4, {OGMDP_AvecMelangeMinusculeMajuscule, OGMDP_AvecAuMoinsUnCaractereSpecial}, u"abcd", {}, false,
       {tcMaj, tcSpe}, false, false},
      {4, {OGMDP_AvecMelangeMinusculeMajuscule, OGMDP_AvecAuMoinsUnCaractereSpecial}, u"aBcé", {}, true, {}, false, false},
      {4, {OGMDP_AvecAuMoinsUneLettre, OGMDP_AvecControleIdentifiantDifferent}, u"1234", {}, false, {tcLet}, false, false},
      // Never trimmed: the blanks count in the length and as special characters.
      {8, {OGMDP_AvecAuMoinsUnCaractereSpecial}, u"  abcde1", {}, true, {}, false, false},
  };
  for (const CasContrainte& c : cas) {
    SCOPED_TRACE(QString::fromUtf16(c.MotDePasse).toStdString());
    // The outputs start with values that are wrong for most cases, so a case passes only if
    // VerifContrainte overwrites them and does not merely add to them.
    TypesPwdChar manquants{tcNum, tcLet};
    bool tropCourt = true, repetitions = true, chaines = true;
    EXPECT_EQ(TUtilitaireMotDePasse::VerifContrainte(c.TailleMin, c.Options, QString::fromUtf16(c.MotDePasse), c.Interdites,
                                                     false, false, manquants, tropCourt, repetitions, chaines),
              c.Valide);
    EXPECT_EQ(manquants, c.Manquants);
    EXPECT_EQ(tropCourt, c.TropCourt);
    EXPECT_FALSE(repetitions);
    EXPECT_EQ(chaines, c.Chaines);
  }
  TypesPwdChar manquants;
  bool tropCourt, repetitions, chaines;
  // With both flags after the forbidden list true, the password is refused although no output
  // gives a reason; with the second one false, the same password is accepted. A caller therefore
  // can't explain every refusal from the outputs alone.
  EXPECT_FALSE(TUtilitaireMotDePasse::VerifContrainte(8, {}, QStringLiteral("abcdefg1"), {}, true, true, manquants,
                                                      tropCourt, repetitions, chaines));
  EXPECT_TRUE(manquants.EstVide() && !tropCourt && !repetitions && !chaines);
  EXPECT_TRUE(TUtilitaireMotDePasse::VerifContrainte(8, {}, QStringLiteral("abcdefg1"), {}, true, false, manquants,
                                                     tropCourt, repetitions, chaines));
}

TEST(VerifierString, MinimumDOccurrencesEtRepetitions) {
  // The same neutral value serves for minimums as for maximums: "ab12" passes without a capital or
  // a special character, so only digits are constrained here.
  TypeOccurences min = OccurencesSansLimite;
  min[tcNum] = 2;
  struct Cas {
    const char16_t* Chaine;
    bool Manque;
  };
  // A class counts as missing when it falls below its minimum, not only when it is absent: "ab1"
  // has one digit out of the two required and still reports tcNum.
  for (const Cas& c : {Cas{u"ab1", true}, Cas{u"ab12", false}, Cas{u"ab123", false}, Cas{u"abc", true}}) {
    TypesPwdChar manquants;
    bool tropCourt, repetitions, chaines;
    const bool valide = TCustomCodage::VerifierString(QString::fromUtf16(c.Chaine), 0, false, {}, {}, min, manquants,
                                                      tropCourt, repetitions, chaines);
    EXPECT_EQ(manquants.Contient(tcNum), c.Manque) << QString::fromUtf16(c.Chaine).toStdString();
    EXPECT_EQ(valide, !c.Manque);
  }
  TypesPwdChar manquants;
  bool tropCourt, repetitions, chaines;
  // Repetition is case-sensitive: the second "a" of "abca" is a duplicate, while "abcA" has four
  // different characters.
  EXPECT_FALSE(TCustomCodage::VerifierString(QStringLiteral("abca"), 0, true, {}, {}, OccurencesSansLimite, manquants,
                                             tropCourt, repetitions, chaines));
  EXPECT_TRUE(repetitions);
  EXPECT_TRUE(TCustomCodage::VerifierString(QStringLiteral("abcA"), 0, true, {}, {}, OccurencesSansLimite, manquants,
                                            tropCourt, repetitions, chaines));
}

}  // namespace
