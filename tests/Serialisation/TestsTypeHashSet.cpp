/*
 * These tests drive a hash set of 32-bit integers through its array length, membership,
 * duplicates, refused capacities and growth. Most act on an instance built from a list, or emptied
 * and given a capacity before adding. The last group works on a comparer that belongs to the class
 * rather than to one set, so it must be put back afterwards.
 */
#include "Serialisation/Objets/TypeHashSet.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

struct CasCapacite {
  int32_t NbValeurs;
  int32_t Longueur;
};

class TypeHashSetCapacite : public ::testing::TestWithParam<CasCapacite> {};

TEST_P(TypeHashSetCapacite, LaCreationDimensionneLeTableau) {
  QList<uint32_t> valeurs;
  // The values are distinct and start at 1, so the count equals the list size and 0 is an absent
  // value even for the empty set.
  for (int32_t i = 0; i < GetParam().NbValeurs; ++i) valeurs.append(static_cast<uint32_t>(i * 37 + 1));
  TypeHashSet<uint32_t> h(valeurs);
  EXPECT_EQ(h.Longueur(), GetParam().Longueur);
  EXPECT_EQ(h.Count(), GetParam().NbValeurs);
  for (uint32_t v : valeurs) EXPECT_TRUE(h.Contient(v));
  EXPECT_FALSE(h.Contient(0));
}

// The lengths are powers of two whose three quarters stay above the count: 5 fits in 8 (limit 6),
// 6 needs 16, and 100 passes 128 (limit 96) to reach 256.
INSTANTIATE_TEST_SUITE_P(Tailles, TypeHashSetCapacite,
                         ::testing::Values(CasCapacite{0, 0}, CasCapacite{1, 4}, CasCapacite{2, 4}, CasCapacite{5, 8},
                                           CasCapacite{6, 16}, CasCapacite{11, 16}, CasCapacite{100, 256}));

TEST(TypeHashSet, AjouterDeuxFoisGardeUneValeur) {
  TypeHashSet<uint32_t> h;
  h.Vider();
  h.DefinirCapacite(4);
  h.Ajouter(7);
  h.Ajouter(7);
  EXPECT_EQ(h.Count(), 1);
  EXPECT_TRUE(h.Contient(7));
}

TEST(TypeHashSet, UneCapaciteSousLeNombreEstRefusee) {
  TypeHashSet<uint32_t> h(QList<uint32_t>{1, 2, 3});
  // Three values cannot fit in two places; the refusal must leave the set as it was.
  EXPECT_THROW(h.DefinirCapacite(2), EArgumentOutOfRangeException);
  EXPECT_EQ(h.Count(), 3);
  h.DefinirCapacite(40);
  EXPECT_EQ(h.Longueur(), 64);
  for (uint32_t v : {1u, 2u, 3u}) EXPECT_TRUE(h.Contient(v));
}

// Adding far beyond the capacity set beforehand grows the array at three quarters of its length instead of
// filling it up and then probing forever.
TEST(TypeHashSet, AjouterAuDelaDeLaCapaciteFaitCroitreLeTableau) {
  TypeHashSet<uint32_t> h;
  h.Vider();
  h.DefinirCapacite(4);
  // A fixed seed makes every run add the same sequence.
  std::mt19937 alea(3);
  std::set<uint32_t> modele;
  for (int i = 0; i < 5000; ++i) {
    const uint32_t v = alea();
    h.Ajouter(v);
    modele.insert(v);
    // At least one slot stays free, which lets a probe for an absent value end.
    ASSERT_LT(h.Count(), h.Longueur());
    ASSERT_LE(h.Count(), h.SeuilCroissance());
  }
  // The model absorbs repeated draws, so the count is compared with its size and not with 5000.
  EXPECT_EQ(h.Count(), static_cast<int32_t>(modele.size()));
  for (uint32_t v : modele) ASSERT_TRUE(h.Contient(v));
}

class TypeHashSetComparateur : public ::testing::Test {
 protected:
  // Fetches the comparer again for the tests that follow, because the one here releases it for the
  // whole class.
  void TearDown() override { TypeHashSet<uint32_t>::ObtenirComparateur(); }
};

TEST_F(TypeHashSetComparateur, SansComparateurLeTestDAppartenanceLeveInitialisationManquante) {
  TypeHashSet<uint32_t> h(QList<uint32_t>{1, 2});
  TypeHashSet<uint32_t>::LibererComparateur();
  try {
    h.Contient(1);
    FAIL() << "aucune exception";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Initialisation manquante"));
  }
  // Vider fetches the comparer again.
  h.Vider();
  EXPECT_FALSE(h.Contient(1));
}

}  // namespace
