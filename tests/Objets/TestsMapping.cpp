/*
 * Checks ordered mappings from numbers to texts and from texts to lists of numbers, read in key
 * order or in value order, both ways. The value order needs the inverse index chosen at creation,
 * so several tests compare mappings with and without it. Later tests change a mapping after taking
 * a range or a copy from it, or remove and add keys, to show that the old views and the index stay
 * consistent.
 */
#include "Objets/Mapping.h"
#include "support/Impression.h"

#include <gtest/gtest.h>

namespace {

// Collects the keys in the order the range gives them, so that a test can compare a whole
// traversal at once.
template <class M>
QList<uint32_t> ClesMapping(const M& m, bool parValeur, bool reverse) {
  QList<uint32_t> cles;
  for (uint32_t c : m.Keys(parValeur, reverse)) cles.append(c);
  return cles;
}

TEST(Mapping, ClesTrieesDansLesDeuxSens) {
  for (bool inverse : {false, true}) {
    TypeMappingCardinalString m = TypeMappingCardinalString::Create(inverse);
    m.SetValue(5, QStringLiteral("e"));
    m.SetValue(1, QStringLiteral("a"));
    m.SetValue(3, QStringLiteral("c"));
    EXPECT_EQ(ClesMapping(m, false, false), (QList<uint32_t>{1, 3, 5}));
    EXPECT_EQ(ClesMapping(m, false, true), (QList<uint32_t>{5, 3, 1}));
    EXPECT_EQ(m.Count(), 3);
  }
  TypeMappingCardinalString vide;
  EXPECT_TRUE(ClesMapping(vide, false, false).isEmpty());
  EXPECT_TRUE(ClesMapping(vide, false, true).isEmpty());
}

TEST(Mapping, OrdreParValeurSeulementAvecLIndexInverse) {
  TypeMappingCardinalString avec = TypeMappingCardinalString::Create(true);
  TypeMappingCardinalString sans = TypeMappingCardinalString::Create(false);
  for (TypeMappingCardinalString* m : {&avec, &sans}) {
    m->SetValue(1, QStringLiteral("b"));
    m->SetValue(2, QStringLiteral("a"));
    // The largest key shows that keys compare as unsigned: read as signed it would be -1 and come
    // before 1.
    m->SetValue(0xFFFFFFFFu, QStringLiteral("a"));
  }
  // Keys 2 and 0xFFFFFFFF share the value "a", so the key decides between them, and "b" comes
  // last. Without the index, the request for value order falls back to key order.
  EXPECT_EQ(ClesMapping(avec, true, false), (QList<uint32_t>{2, 0xFFFFFFFFu, 1}));
  EXPECT_EQ(ClesMapping(sans, true, false), (QList<uint32_t>{1, 2, 0xFFFFFFFFu}));

  // A new value keeps the count and moves the key in the value order.
  avec.SetValue(1, QStringLiteral("0"));
  EXPECT_EQ(avec.Count(), 3);
  EXPECT_EQ(ClesMapping(avec, true, false), (QList<uint32_t>{1, 2, 0xFFFFFFFFu}));
  EXPECT_EQ(ClesMapping(avec, true, true), (QList<uint32_t>{0xFFFFFFFFu, 2, 1}));
  EXPECT_EQ(avec.GetValue(1), QStringLiteral("0"));
  // A missing key gives an empty text and no error; only HasKey tells it from a stored empty text.
  EXPECT_EQ(avec.GetValue(7), QString());
  QStringList valeurs;
  for (const QString& v : avec.Values(true, false)) valeurs.append(v);
  EXPECT_EQ(valeurs, (QStringList{QStringLiteral("0"), QStringLiteral("a"), QStringLiteral("a")}));
}

TEST(Mapping, IterateurEtCopiesGardentLEtatAncien) {
  TypeMappingCardinalString m = TypeMappingCardinalString::Create(true);
  m.SetValue(1, QStringLiteral("un"));
  m.SetValue(2, QStringLiteral("deux"));
  // The range is taken before the changes and read after them: it must still give "un" and "deux",
  // without the new key 3.
  auto valeurs = m.Values(false, false);
  const TypeMappingCardinalString copie = m;
  m.SetValue(1, QStringLiteral("autre"));
  m.SetValue(3, QStringLiteral("trois"));
  QStringList vues;
  for (const QString& v : valeurs) vues.append(v);
  EXPECT_EQ(vues, (QStringList{QStringLiteral("un"), QStringLiteral("deux")}));
  EXPECT_EQ(copie.GetValue(1), QStringLiteral("un"));
  EXPECT_FALSE(copie.HasKey(3));
}

TEST(Mapping, ListesDeCardinauxParCleTexte) {
  TypeMappingStringListeCardinal m = TypeMappingStringListeCardinal::Create(true);
  m.AddTo(QStringLiteral("b"), 7);
  m.AddTo(QStringLiteral("b"), 3);
  m.AddTo(QStringLiteral("a"), 9);
  // Keys are case-sensitive and ordered by character code: "B" (66) comes before "a" (97) and "b"
  // (98).
  m.AddTo(QStringLiteral("B"), 1);
  EXPECT_EQ(m.GetValue(QStringLiteral("b")).ToArray(), (QList<uint32_t>{7, 3}));
  EXPECT_TRUE(m.HasKey(QStringLiteral("a")));
  EXPECT_FALSE(m.HasKey(QStringLiteral("c")));
  QStringList parCle, parValeur;
  for (const QString& c : m.Keys(false, false)) parCle.append(c);
  for (const QString& c : m.Keys(true, false)) parValeur.append(c);
  EXPECT_EQ(parCle, (QStringList{QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b")}));
  // Shorter lists first, then item by item.
  EXPECT_EQ(parValeur, (QStringList{QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b")}));
  // Duplicates are kept: "B" becomes 1, 0, 0, three items, and moves after "b" with two. Were the
  // second zero dropped, 1, 0 would sort before 7, 3.
  m.AddTo(QStringLiteral("B"), 0);
  m.AddTo(QStringLiteral("B"), 0);
  parValeur.clear();
  for (const QString& c : m.Keys(true, false)) parValeur.append(c);
  EXPECT_EQ(parValeur, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("B")}));
}

TEST(Mapping, EmplacementsReutilisesApresRetrait) {
  TypeMappingCardinalString m = TypeMappingCardinalString::Create(true);
  for (uint32_t i = 0; i < 25; ++i) m.SetValue(i, QString::number(100 - i));
  EXPECT_TRUE(m.Retirer(4));
  EXPECT_TRUE(m.Retirer(10));
  EXPECT_FALSE(m.Retirer(10));
  EXPECT_EQ(m.Count(), 23);
  // The 23 keys left plus these two make 25. As text, "0" sorts before the remaining values, which
  // run from "100" to "99", and "z" after them, so key 41 comes first and key 40 last.
  m.SetValue(40, QStringLiteral("z"));
  m.SetValue(41, QStringLiteral("0"));
  EXPECT_EQ(m.Count(), 25);
  EXPECT_EQ(m.GetValue(40), QStringLiteral("z"));
  // A removed key must stay unknown even after new keys have been added.
  EXPECT_EQ(m.GetValue(4), QString());
  const QList<uint32_t> parValeur = ClesMapping(m, true, false);
  EXPECT_EQ(parValeur.front(), 41u);
  EXPECT_EQ(parValeur.back(), 40u);
  EXPECT_EQ(parValeur.size(), 25);
  m.Clear();
  EXPECT_EQ(m.Count(), 0);
  EXPECT_FALSE(m.HasKey(40));
  m.SetValue(1, QStringLiteral("x"));
  EXPECT_EQ(ClesMapping(m, true, false), (QList<uint32_t>{1}));
}

}  // namespace
