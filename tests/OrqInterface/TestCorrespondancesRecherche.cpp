/*
 * Checks how a typed text is matched against a list of strings, and how the matches are ranked and
 * marked. A small helper keeps the items and their normalised forms in step and hands both to
 * ClasserItems with the analysed text. Whole-text matches get 100 or 99, a phrase gets 50 minus
 * its position, and separate words found by a second pass get negative levels. Masks follow the
 * normalised text and are converted back to the displayed characters for highlighting.
 */
#include "Listes/CorrespondancesRecherche.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace TestCorrespondancesRechercheNs {

struct TRecherche {
  TItemsRecherche Items;
  QStringList Normalises;
  TSearchResults Resultats;

  explicit TRecherche(const QStringList& ATextes) {
    for (const QString& t : ATextes) {
      Items.Add(t);
      Normalises.append(NormaliserPourRecherche(t));
    }
  }
  // Returns a reference to the one result object, which the next call refills: a reference kept
  // from an earlier search then shows the new results, so check the first before searching again.
  const TSearchResults& Chercher(const QString& ATexte, TypeSearchDepth AProfondeur = TypeSearchDepth::sdPosIndependant,
                                 int32_t AMax = 8) {
    ClasserItems(Items, Normalises, AnalyserTexteRecherche(ATexte), AProfondeur, AMax, Resultats);
    return Resultats;
  }
};

// Bounds count from 1 and both are included: Masque(10, 8, 10) sets indexes 7 to 9, the "rue" of
// "Grande rue".
std::vector<uint8_t> Masque(qsizetype ALongueur, qsizetype ADebut, qsizetype AFin) {
  std::vector<uint8_t> m(static_cast<size_t>(ALongueur), 0);
  for (qsizetype i = ADebut; i <= AFin; ++i) m[static_cast<size_t>(i - 1)] = 1;
  return m;
}

TEST(CorrespondancesRecherche, LaCasseEtLesAccentsNeComptentPasMaisLeTexteExactPasseDevant) {
  TRecherche r({u"Paris"_s, u"PARIS"_s, u"Été"_s});
  const TSearchResults& paris = r.Chercher(u"paris"_s);
  ASSERT_EQ(paris.Count(), 2);
  // The typed text is normalised to capitals, so the stored "PARIS" equals it as it stands and
  // gets 100, while "Paris" is equal only once normalised and gets 99, although it comes first in
  // the list.
  EXPECT_EQ(paris[0].FString, u"PARIS"_s);
  EXPECT_EQ(paris[0].FMatchLevel, 100);
  EXPECT_EQ(paris[1].FString, u"Paris"_s);
  EXPECT_EQ(paris[1].FMatchLevel, 99);
  EXPECT_EQ(paris[1].FMatchType, TMatchType::mtPerfect);
  EXPECT_EQ(paris[1].FWordMask, std::vector<uint8_t>(5, 1));

  const TSearchResults& ete = r.Chercher(u"  ete "_s);
  ASSERT_EQ(ete.Count(), 1);
  EXPECT_EQ(ete[0].FString, u"Été"_s);
  EXPECT_EQ(ete[0].FMatchLevel, 99);
  EXPECT_EQ(ete[0].FIndex, 2);
}

TEST(CorrespondancesRecherche, UnePhraseSeClasseParSaPositionEtMarqueSesCaracteres) {
  // "rue" stands at positions 1, 8, 50 and 49 in turn. The levels are 49, 42, 0 and 1, and level 0
  // means not found, so the third item drops out of the first pass.
  TRecherche r({u"Grande rue"_s, u"Rue haute"_s, QString(49, u'x') + u"RUE"_s, QString(48, u'y') + u"rue"_s});
  const TSearchResults& rue = r.Chercher(u"rue"_s, TypeSearchDepth::sdExactContains);
  ASSERT_EQ(rue.Count(), 3) << "a phrase at position 50 is no first-pass result";
  EXPECT_EQ(rue[0].FString, u"Rue haute"_s);
  EXPECT_EQ(rue[0].FMatchLevel, 49);
  EXPECT_EQ(rue[1].FString, u"Grande rue"_s);
  EXPECT_EQ(rue[1].FMatchLevel, 42);
  EXPECT_EQ(rue[1].FMatchType, TMatchType::mtMediumPos);
  EXPECT_EQ(rue[1].FWordMask, Masque(10, 8, 10));
  EXPECT_EQ(rue[2].FMatchLevel, 1);

  // The same far phrase is still a word match of the second pass.
  const TSearchResults& loin = r.Chercher(u"rue"_s, TypeSearchDepth::sdPosDependant);
  ASSERT_EQ(loin.Count(), 4);
  // Words in the typed order get minus the sum of their positions, here a single word at 50.
  EXPECT_EQ(loin[3].FMatchLevel, -50);
  EXPECT_EQ(loin[3].FMatchType, TMatchType::mtLow);
}

TEST(CorrespondancesRecherche, DesBlancsEnTropNeMarquentQueLaPhrase) {
  TRecherche r({u"La grande rue du port"_s});
  // The typed text has 13 characters, but its blanks collapse to one: the 10 characters of "grande
  // rue" match at 4, giving 46 and a mark from 4 to 13.
  const TSearchResults& res = r.Chercher(u"grande    rue"_s);
  ASSERT_EQ(res.Count(), 1);
  EXPECT_EQ(res[0].FMatchLevel, 46);
  EXPECT_EQ(res[0].FWordMask, Masque(21, 4, 13));
}

TEST(CorrespondancesRecherche, LesMotsDansLOrdreOuNonSelonLaProfondeur) {
  struct TCas {
    const char16_t* Tape;
    TypeSearchDepth Profondeur;
    int32_t Niveau;  // 0: not found
  };
  // In "DUPONT JEAN", "dup" is at 1 and "jean" at 8: in order that gives -9, out of order a
  // further 50 is taken off, giving -59. Only sdPosIndependant accepts the reversed order, and
  // sdExactContains accepts no separate words. "nt j" is one phrase across the blank at 5, hence
  // 45.
  const TCas cas[] = {
      {u"jean dup", TypeSearchDepth::sdPosIndependant, -59},
      {u"dup jean", TypeSearchDepth::sdPosIndependant, -9},
      {u"dup jean", TypeSearchDepth::sdPosDependant, -9},
      {u"jean dup", TypeSearchDepth::sdPosDependant, 0},
      {u"dup jean", TypeSearchDepth::sdExactContains, 0},
      {u"jean xyz", TypeSearchDepth::sdPosIndependant, 0},
      {u"nt j", TypeSearchDepth::sdExactContains, 45},
  };
  for (const TCas& c : cas) {
    TRecherche r({u"DUPONT JEAN"_s});
    const TSearchResults& res = r.Chercher(QString::fromUtf16(c.Tape), c.Profondeur);
    SCOPED_TRACE(QString::fromUtf16(c.Tape).toStdString());
    if (c.Niveau == 0) {
      EXPECT_EQ(res.Count(), 0);
      continue;
    }
    ASSERT_EQ(res.Count(), 1);
    EXPECT_EQ(res[0].FMatchLevel, c.Niveau);
  }
  TRecherche r({u"DUPONT JEAN"_s});
  EXPECT_EQ(r.Chercher(u"jean dup"_s)[0].FWordMask, (std::vector<uint8_t>{1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1}));
}

TEST(CorrespondancesRecherche, UnMotRepeteCherchePlusLoinSansReprendreLesCaracteresMarques) {
  TRecherche r({u"ab xx ab"_s});
  const TSearchResults& res = r.Chercher(u"xx ab ab"_s);
  ASSERT_EQ(res.Count(), 1);
  // xx at 4, ab after it at 7, then ab again: out of order, the free one at 1.
  EXPECT_EQ(res[0].FMatchLevel, -50 - (4 + 7 + 1));
  // "xx" takes 4 and the first "ab" takes 1; the second "ab" has nothing left, and one missing
  // word rejects the whole item.
  TRecherche trop({u"ab xx"_s});
  EXPECT_EQ(trop.Chercher(u"xx ab ab"_s).Count(), 0) << "no free occurrence left";
}

TEST(CorrespondancesRecherche, LaSecondePasseNAjouteRienQuandLaPremiereAtteintLeMaximum) {
  QStringList textes;
  for (int i = 0; i < 5; ++i) textes << u"jean dupont %1"_s.arg(i);
  textes << u"dupont jean"_s;
  TRecherche r(textes);
  // Five items contain the phrase, which fills a maximum of 5 in the first pass. "dupont jean"
  // matches only by separate words, so it appears once there is room for a sixth.
  EXPECT_EQ(r.Chercher(u"jean dup"_s, TypeSearchDepth::sdPosIndependant, 5).Count(), 5);
  EXPECT_EQ(r.Chercher(u"jean dup"_s, TypeSearchDepth::sdPosIndependant, 6).Count(), 6);
}

TEST(CorrespondancesRecherche, LesNiveauxEgauxSeRangentParTexteEnPliantSeulementAaZ) {
  EXPECT_LT(ComparerTextesResultats(u"abc"_s, u"ABD"_s), 0);
  EXPECT_EQ(ComparerTextesResultats(u"Rue"_s, u"rUE"_s), 0);
  // É is not folded: its code comes after every capital.
  EXPECT_GT(ComparerTextesResultats(u"é"_s, u"Z"_s), 0);
  EXPECT_LT(ComparerTextesResultats(u"ab"_s, u"abc"_s), 0);
  // "rue" is at 6 in all three, so the levels are equal and the text decides. Plain code order
  // would put "Beta" before "alfa".
  TRecherche r({u"zeta rue"_s, u"Beta rue"_s, u"alfa rue"_s});
  const TSearchResults& res = r.Chercher(u"rue"_s);
  ASSERT_EQ(res.Count(), 3);
  EXPECT_EQ(res[0].FString, u"alfa rue"_s);
  EXPECT_EQ(res[1].FString, u"Beta rue"_s);
  EXPECT_EQ(res[2].FString, u"zeta rue"_s);
}

TEST(CorrespondancesRecherche, LeDecoupageSuitLaRegleDuTexteDelimite) {
  struct TCas {
    QString Texte;
    QStringList Mots;
    QString Phrase;
  };
  // A quote opens a quoted word only at the word's start; inside it, a doubled quote stands for
  // one, and a missing closing quote lets the word run to the end. Joining quotes only words that
  // need it, so the phrase may differ from what was typed.
  const TCas cas[] = {
      {u"  a   b\tc "_s, {u"a"_s, u"b"_s, u"c"_s}, u"a b c"_s},
      {u"\"jean dup\" x"_s, {u"jean dup"_s, u"x"_s}, u"\"jean dup\" x"_s},
      {u"\"ab\"cd"_s, {u"ab"_s, u"cd"_s}, u"ab cd"_s},
      {u"\"a\"\"b"_s, {u"a\"b"_s}, u"\"a\"\"b\""_s},
      {u"ab\"c"_s, {u"ab\"c"_s}, u"\"ab\"\"c\""_s},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Texte.toStdString());
    EXPECT_EQ(DecouperMotsRecherche(c.Texte), c.Mots);
    EXPECT_EQ(JoindreMotsRecherche(c.Mots), c.Phrase);
  }
  // Only quotes: no word, and nothing but the whole text can match.
  TRecherche r({u"abc"_s, u"\"\""_s});
  const TSearchResults& res = r.Chercher(u"\"\""_s);
  ASSERT_EQ(res.Count(), 1);
  EXPECT_EQ(res[0].FString, u"\"\""_s);
}

TEST(CorrespondancesRecherche, LaNormalisationGardeLOrigineDeChaqueCaractere) {
  std::vector<int32_t> origines;
  // Decomposed e + acute, a surrogate pair, sharp s (upper-cased one to one).
  const QString texte = u"e\u0301t\U0001F600ß"_s;
  EXPECT_EQ(NormaliserPourRecherche(texte, &origines), u"ET\U0001F600ß"_s);
  // Each normalised character has the index of its source: the accent at 1 disappears, and both
  // halves of the surrogate pair point to 3.
  EXPECT_EQ(origines, (std::vector<int32_t>{0, 2, 3, 3, 5}));
  EXPECT_EQ(NormaliserPourRecherche(u"Œuvre Ça"_s), u"ŒUVRE CA"_s);

  // The marked normalised characters light up the whole characters they come from.
  TRecherche r({texte + u" fin"_s});
  const TSearchResults& res = r.Chercher(u"et"_s);
  ASSERT_EQ(res.Count(), 1);
  EXPECT_EQ(CaracteresSurlignes(res[0].FString, res[0].FWordMask),
            (std::vector<bool>{true, true, true, false, false, false, false, false, false, false}));
  EXPECT_EQ(CaracteresSurlignesParMots(u"Dupont Jean"_s, {u"JEAN"_s, u"DUP"_s}),
            (std::vector<bool>{true, true, true, false, false, false, false, true, true, true, true}));
}

TEST(CorrespondancesRecherche, UnTexteSansMotNiItemsNeTrouveRien) {
  TRecherche vide({});
  EXPECT_EQ(vide.Chercher(u"abc"_s).Count(), 0);
  TRecherche r({u"abc"_s});
  // Blanks alone must find nothing, not match every item.
  EXPECT_EQ(r.Chercher(u"   "_s).Count(), 0);
}

}  // namespace TestCorrespondancesRechercheNs
