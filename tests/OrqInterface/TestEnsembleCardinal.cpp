// The row-number set of the selections and the list of row-number arrays.

#include "Listes/EnsembleCardinal.h"
#include "Plateforme/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks the set built from row numbers and the list of row-number arrays through their results:
// content, counts, capacities, found indexes and exception types. Expected values are written by
// hand or computed with the standard algorithms, so the containers are not compared with
// themselves. This helper wraps a braced list in a call, whose parentheses keep its commas from
// splitting the macro arguments.
QList<uint32_t> Valeurs(std::initializer_list<uint32_t> v) { return QList<uint32_t>(v); }

TEST(EnsembleCardinal, InsertionUneAUneOuTriDonnentLeMemeEnsemble) {
  // 37 and 50 share no factor, so i = 0 to 49 gives each value below 50 once and later turns only
  // repeat: i = 59 gives 33 again, as i = 9 did. The three sizes must thus yield the same 50
  // elements.
  for (int n : {59, 60, 200}) {
    QList<uint32_t> valeurs;
    for (int i = 0; i < n; ++i) valeurs.append(static_cast<uint32_t>((i * 37) % 50));  // duplicates included
    TypeEnsembleCardinal e = TypeEnsembleCardinal::Create(valeurs);
    QList<uint32_t> attendu = valeurs;
    std::sort(attendu.begin(), attendu.end());
    attendu.erase(std::unique(attendu.begin(), attendu.end()), attendu.end());
    EXPECT_EQ(e.GetElements(), attendu) << n;
    EXPECT_EQ(e.GetElements().size(), e.Count()) << n;
  }
}

TEST(EnsembleCardinal, LUnionFusionneEnGardantLaPlaceDesDeux) {
  TypeEnsembleCardinal a = TypeEnsembleCardinal::Create(Valeurs({1, 3, 5}));
  const TypeEnsembleCardinal b = TypeEnsembleCardinal::Create(Valeurs({3, 4}));
  TypeEnsembleCardinal u = TypeEnsembleCardinal::Union(a, b);
  EXPECT_EQ(u.Count(), 4);
  // Three places plus two make 5, though the shared 3 leaves 4 elements. The capacity has to be
  // read before GetElements is called.
  EXPECT_EQ(u.Capacite(), 5);
  EXPECT_EQ(u.GetElements(), Valeurs({1, 3, 4, 5}));
  EXPECT_EQ(u.Capacite(), 4);  // GetElements cuts the spare places

  TypeEnsembleCardinal c = a;
  TypeEnsembleCardinal::Inclure(c, Valeurs({9, 0, 3}));
  EXPECT_EQ(c.GetElements(), Valeurs({0, 1, 3, 5, 9}));
  EXPECT_EQ(a.EnTableau(), Valeurs({1, 3, 5}));  // copy on write
}

TEST(EnsembleCardinal, ReserverRefuseUneCapaciteNegative) {
  TypeEnsembleCardinal e;
  e.Reserver(10);
  EXPECT_EQ(e.Capacite(), 10);
  try {
    e.Reserver(-1);
    FAIL();
  } catch (const EArgumentException& ex) {
    EXPECT_EQ(ex.Message(), "Argument non valide");
  }
  // The refused call leaves the set usable, and compacting brings the capacity from 10 to the
  // single element held.
  e.Ajouter(4);
  e.Compacter();
  EXPECT_EQ(e.Capacite(), 1);
}

TypeListeTableauxCardinal Liste(std::initializer_list<QList<uint32_t>> tableaux) {
  TypeListeTableauxCardinal l;
  for (const auto& t : tableaux) l.Ajouter(t);
  return l;
}

TEST(ListeTableauxCardinal, LIndiceNegatifCompteDepuisLaFinEtLeBoutEstRefuse) {
  const TypeListeTableauxCardinal l = Liste({{1}, {2, 3}, {4}});
  EXPECT_EQ(l.GetItem(-1), Valeurs({4}));
  EXPECT_EQ(l.GetItem(0), Valeurs({1}));
  // With three arrays the valid indexes run from -3 to 2, so 3 and -4 are the nearest ones
  // outside.
  for (int32_t index : {3, 4, -4}) {
    try {
      l.GetItem(index);
      FAIL() << index;
    } catch (const ERangeError& ex) {
      EXPECT_EQ(ex.Message(), QString::fromUtf8("Erreur de vérification d'étendue"));
    }
  }
}

TEST(ListeTableauxCardinal, SupprimerVerifieIndexEtNombre) {
  TypeListeTableauxCardinal l = Liste({{1}, {2}, {3}});
  EXPECT_THROW(l.SupprimerPlage(0, 0), EArgumentException);
  TypeListeTableauxCardinal vide;
  EXPECT_THROW(vide.SupprimerPlage(0, 1), ERangeError);
  // A range longer than what follows its index is refused whole, nothing read past the end.
  EXPECT_THROW(l.SupprimerPlage(1, 3), ERangeError);
  EXPECT_EQ(l.Count(), 3);
  l.SupprimerPlage(1, 2);
  EXPECT_EQ(l.Count(), 1);
  EXPECT_EQ(l.GetItem(0), Valeurs({1}));
  EXPECT_EQ(l.Extraire(-1), Valeurs({1}));
  EXPECT_EQ(l.Count(), 0);
}

TEST(ListeTableauxCardinal, RechercheLineaireDesQueLaListeNEstPlusTriee) {
  TypeListeTableauxCardinal l;
  // Added downwards from {12, 0}, so {3, 0} stands at 12 - 3 = 9. An absent array gives -13, that
  // is -(12) - 1 for a list of 12.
  for (uint32_t i = 12; i > 0; --i) l.Ajouter({i, 0});
  EXPECT_TRUE(l.NonTrie());
  EXPECT_EQ(l.IndexDe({3, 0}), 9);
  EXPECT_EQ(l.IndexDe({3, 1}), -13);

  TypeListeTableauxCardinal triee;
  for (uint32_t i = 0; i < 12; ++i) triee.Ajouter({i});
  // An array equal to the last one keeps the list sorted, and gives two equal entries at 11 and
  // 12.
  triee.Ajouter({11});
  EXPECT_FALSE(triee.NonTrie());
  EXPECT_EQ(triee.IndexDe({11}), 11);  // the first equal one, by bisection
  EXPECT_EQ(triee.LastIndexOf({11}), 12);
  // With true the later of the two equal entries goes, hence 12 and not 11.
  EXPECT_EQ(triee.Supprimer({11}, true), 12);
  EXPECT_EQ(triee.Count(), 12);
}

TEST(ListeTableauxCardinal, LIterateurParcourtLesTableauxDansLOrdre) {
  // The empty array is an element like the others and must not be skipped.
  const TypeListeTableauxCardinal l = Liste({{1}, {}, {2, 3}});
  QList<QList<uint32_t>> vus;
  for (const QList<uint32_t>& t : l) vus.append(t);
  EXPECT_EQ(vus, (QList<QList<uint32_t>>{{1}, {}, {2, 3}}));
}

}  // namespace
