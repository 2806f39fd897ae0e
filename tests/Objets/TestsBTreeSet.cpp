#include "Objets/BTreeSet.h"

#include <gtest/gtest.h>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <QString>
#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace {

std::vector<uint32_t> Cles(const Node* n) { return std::vector<uint32_t>(n->keys(), n->keys() + n->keysCount); }
std::vector<uint32_t> Valeurs(BTreeSet& s) {
  const QList<uint32_t> l = s.GetItems();
  return std::vector<uint32_t>(l.begin(), l.end());
}

// Checks the whole shape of the tree: key order, key counts, sizes, parents, separators (each one the smallest
// value of its right subtree) and the level chains. Returns an empty text when everything holds.
class TVerificateur {
 public:
  explicit TVerificateur(const BTreeSet& s) : FSet(s), FParams(s.Params()) {}

  QString Verifier() {
    const Node* r = FSet.Root();
    if (r->pParent) return QStringLiteral("la racine a un parent");
    int32_t hauteur = -1;
    uint32_t min = 0, max = 0;
    QString e = Noeud(r, 0, hauteur, min, max);
    if (!e.isEmpty()) return e;
    // Level chains: each depth read left to right through pRight is the depth's nodes in tree order.
    for (size_t d = 0; d < FNiveaux.size(); ++d) {
      const std::vector<const Node*>& niveau = FNiveaux[d];
      for (size_t i = 0; i < niveau.size(); ++i) {
        const Node* g = i ? niveau[i - 1] : nullptr;
        const Node* dr = i + 1 < niveau.size() ? niveau[i + 1] : nullptr;
        if (niveau[i]->pLeft != g || niveau[i]->pRight != dr)
          return QStringLiteral("chaîne du niveau %1 rompue au nœud %2").arg(d).arg(i);
      }
    }
    return {};
  }

 private:
  int Comparer(uint32_t a, uint32_t b) const {
    return FParams.comparer ? FParams.comparer(a, b) : (a < b ? -1 : (a > b ? 1 : 0));
  }

  QString Noeud(const Node* n, size_t profondeur, int32_t& hauteurFeuilles, uint32_t& min, uint32_t& max) {
    if (FNiveaux.size() <= profondeur) FNiveaux.resize(profondeur + 1);
    FNiveaux[profondeur].push_back(n);
    const bool racine = n == FSet.Root();
    if (n->keysCount > FParams.maxkeys) return QStringLiteral("trop de clés");
    if (!racine && n->keysCount < FParams.minkeys) return QStringLiteral("trop peu de clés");
    for (int32_t i = 1; i < n->keysCount; ++i)
      if (Comparer(n->keys()[i - 1], n->keys()[i]) >= 0) return QStringLiteral("clés hors d'ordre");
    if (n->isLeaf()) {
      if (hauteurFeuilles < 0) hauteurFeuilles = static_cast<int32_t>(profondeur);
      if (hauteurFeuilles != static_cast<int32_t>(profondeur)) return QStringLiteral("feuilles à des profondeurs différentes");
      if (n->size != n->keysCount) return QStringLiteral("taille d'une feuille");
      if (n->keysCount) {
        min = n->keys()[0];
        max = n->keys()[n->keysCount - 1];
      }
      return {};
    }
    if (racine && n->keysCount == 0) return QStringLiteral("racine intérieure sans clé");
    int32_t taille = 0;
    for (int32_t i = 0; i <= n->keysCount; ++i) {
      const Node* c = n->children[i];
      if (c->pParent != n) return QStringLiteral("parent d'un enfant");
      uint32_t cmin = 0, cmax = 0;
      QString e = Noeud(c, profondeur + 1, hauteurFeuilles, cmin, cmax);
      if (!e.isEmpty()) return e;
      if (i > 0 && n->keys()[i - 1] != cmin)
        return QStringLiteral("séparateur %1 au lieu de %2").arg(n->keys()[i - 1]).arg(cmin);
      if (i > 0 && Comparer(max, cmin) >= 0) return QStringLiteral("sous-arbres hors d'ordre");
      if (i == 0) min = cmin;
      max = cmax;
      taille += c->size;
    }
    if (taille != n->size) return QStringLiteral("taille d'un nœud intérieur");
    return {};
  }

  const BTreeSet& FSet;
  const TreeParams& FParams;
  std::vector<std::vector<const Node*>> FNiveaux;
};

#define VERIFIER_ARBRE(s) ASSERT_EQ(TVerificateur(s).Verifier(), QString())

TEST(BTreeSet, Degre2_UnAQuatreSeparentEnDeuxFeuillesSousLaCle3) {
  BTreeSet s(2);
  for (uint32_t v = 1; v <= 3; ++v) EXPECT_TRUE(s.Add(v));
  EXPECT_TRUE(s.Root()->isLeaf());
  EXPECT_TRUE(s.Add(4));
  const Node* r = s.Root();
  ASSERT_FALSE(r->isLeaf());
  EXPECT_EQ(Cles(r), std::vector<uint32_t>{3});
  EXPECT_EQ(Cles(r->children[0]), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(Cles(r->children[1]), (std::vector<uint32_t>{3, 4}));
  EXPECT_EQ(s.FindNThElement(3), 3u);
  EXPECT_EQ(s.Count(), 4);
  EXPECT_FALSE(s.Add(2));
  VERIFIER_ARBRE(s);
}

TEST(BTreeSet, UneValeurPlusPetiteQueToutesMetAJourLeSeparateurDuTournant) {
  BTreeSet s(2);
  for (uint32_t v = 10; v <= 200; v += 10) s.Add(v);
  VERIFIER_ARBRE(s);
  s.Add(5);
  VERIFIER_ARBRE(s);
  // Removing the smallest of a leaf far right moves its separator to the next value.
  s.Remove(150);
  VERIFIER_ARBRE(s);
  EXPECT_FALSE(s.Contains(150));
  EXPECT_TRUE(s.Contains(160));
}

TEST(BTreeSet, LeRetraitEmprunteAGauchePuisADroitePuisFusionne) {
  BTreeSet s(2);
  for (uint32_t v : {10, 20, 30, 40, 50}) s.Add(v);
  // (10 20)(30 40 50) under 30; with degree 2 a leaf keeps at least one key.
  s.Remove(10);
  s.Remove(20);  // the left leaf empties: it borrows 30 from the right
  VERIFIER_ARBRE(s);
  EXPECT_EQ(Valeurs(s), (std::vector<uint32_t>{30, 40, 50}));
  EXPECT_EQ(Cles(s.Root()), std::vector<uint32_t>{40});
  s.Add(35);  // (30 35)(40 50)
  s.Remove(50);
  s.Remove(40);  // the right leaf empties: it borrows 35 from the left
  VERIFIER_ARBRE(s);
  EXPECT_EQ(Cles(s.Root()), std::vector<uint32_t>{35});
  s.Remove(35);  // nothing to lend: the leaves merge and the height drops
  VERIFIER_ARBRE(s);
  EXPECT_TRUE(s.Root()->isLeaf());
  EXPECT_EQ(Valeurs(s), std::vector<uint32_t>{30});
}

// A node short of a key takes that one key from a neighbour with keys to spare, the left one first.
TEST(BTreeSet, UnEmpruntPreteLaSeuleCleQuiManque) {
  BTreeSet s(4);  // at least 3 keys, at most 7
  std::vector<uint32_t> valeurs;
  for (uint32_t v = 1; v <= 14; ++v) valeurs.push_back(v);
  s.RemplirEnOrdre(valeurs);  // (1..7)(8..14) under 8
  for (uint32_t v : {8u, 9u, 10u, 11u}) s.Remove(v);
  EXPECT_EQ(Cles(s.Root()->children[1]), (std::vector<uint32_t>{12, 13, 14}));
  s.Remove(12);  // 2 keys against 7: the left leaf gives its last key
  VERIFIER_ARBRE(s);
  EXPECT_EQ(Cles(s.Root()), std::vector<uint32_t>{7});
  EXPECT_EQ(Cles(s.Root()->children[0]), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Cles(s.Root()->children[1]), (std::vector<uint32_t>{7, 13, 14}));
  for (uint32_t v : {1u, 2u, 3u}) s.Remove(v);  // 3 keys against 3: nothing to lend on the right
  s.Remove(13);  // the right leaf has no left keys to spare either: (4 5 6)(7 14) merge
  VERIFIER_ARBRE(s);
  EXPECT_TRUE(s.Root()->isLeaf());
  EXPECT_EQ(Valeurs(s), (std::vector<uint32_t>{4, 5, 6, 7, 14}));
}

// Trees emptied in random order, with a few insertions between the removals, against std::set: loans of keys and
// of children between leaves and inner nodes on both sides, merges, the height dropping, the shape checked after
// each step.
TEST(BTreeSet, UnArbreVideAuHasardSuitLeModele) {
  struct Cas {
    int32_t Degre;
    uint32_t Nombre;
    int Controle;  // steps between two checks of the whole shape
  };
  for (const Cas cas : {Cas{2, 300, 1}, Cas{3, 1000, 1}, Cas{4, 2000, 1}, Cas{8, 3000, 3}, Cas{32, 20000, 97}}) {
    SCOPED_TRACE(testing::Message() << "degré " << cas.Degre << ", " << cas.Nombre << " valeurs");
    std::mt19937 alea(cas.Degre * 7919u + cas.Nombre);
    BTreeSet s(cas.Degre);
    std::set<uint32_t> modele;
    std::vector<uint32_t> valeurs;
    while (modele.size() < cas.Nombre) {
      const uint32_t v = alea() % (8 * cas.Nombre);
      if (modele.insert(v).second) valeurs.push_back(v);
      s.Add(v);
    }
    VERIFIER_ARBRE(s);
    std::shuffle(valeurs.begin(), valeurs.end(), alea);
    int pas = 0;
    for (uint32_t v : valeurs) {
      ASSERT_TRUE(s.Remove(v));
      modele.erase(v);
      if (alea() % 8 == 0) {
        const uint32_t w = alea() % (8 * cas.Nombre);
        const bool nouvelle = modele.insert(w).second;
        ASSERT_EQ(s.Add(w), nouvelle);
        // A new value goes away again or stays to the end; one still to be removed stays.
        if (nouvelle && alea() % 2) {
          ASSERT_TRUE(s.Remove(w));
          modele.erase(w);
        }
      }
      ASSERT_EQ(s.Count(), static_cast<int32_t>(modele.size()));
      if (++pas % cas.Controle == 0) {
        VERIFIER_ARBRE(s) << "pas " << pas;
        if (!modele.empty()) {
          ASSERT_EQ(s.FindNThElement(1), *modele.begin());
          ASSERT_EQ(s.FindNThElement(s.Count()), *modele.rbegin());
        }
      }
    }
    VERIFIER_ARBRE(s);
    ASSERT_EQ(Valeurs(s), std::vector<uint32_t>(modele.begin(), modele.end()));
  }
}

// A removal found at an inner node (the value is a separator, the smallest of a right subtree) takes the leftmost
// path of that subtree: the separator that held it gets the next value, at each depth, with the loans and merges
// that follow, against std::set.
TEST(BTreeSet, LeRetraitDUnSeparateurSuitLeModeleAChaqueProfondeur) {
  struct Cas {
    int32_t Degre;
    uint32_t Nombre;
  };
  for (const Cas cas : {Cas{2, 40}, Cas{3, 120}, Cas{4, 400}}) {
    SCOPED_TRACE(testing::Message() << "degré " << cas.Degre << ", " << cas.Nombre << " valeurs");
    std::vector<uint32_t> separateurs;
    {
      BTreeSet s(cas.Degre);
      for (uint32_t v = 1; v <= cas.Nombre; ++v) s.Add(v * 3);
      std::vector<const Node*> pile{s.Root()};
      while (!pile.empty()) {
        const Node* n = pile.back();
        pile.pop_back();
        if (n->isLeaf()) continue;
        for (int32_t i = 0; i < n->keysCount; ++i) separateurs.push_back(n->keys()[i]);
        for (int32_t i = 0; i <= n->keysCount; ++i) pile.push_back(n->children[i]);
      }
    }
    ASSERT_GT(separateurs.size(), static_cast<size_t>(cas.Degre));
    for (const uint32_t separateur : separateurs) {
      BTreeSet s(cas.Degre);
      std::set<uint32_t> modele;
      for (uint32_t v = 1; v <= cas.Nombre; ++v) {
        s.Add(v * 3);
        modele.insert(v * 3);
      }
      // The separator, then its next eight values, each the new smallest of the same subtree in turn.
      auto it = modele.find(separateur);
      for (int retraits = 0; retraits < 9 && it != modele.end(); ++retraits) {
        ASSERT_TRUE(s.Remove(*it)) << *it;
        it = modele.erase(it);
        VERIFIER_ARBRE(s) << "séparateur " << separateur << ", retrait " << retraits;
      }
      ASSERT_EQ(Valeurs(s), std::vector<uint32_t>(modele.begin(), modele.end()));
    }
  }
}

// A leaf one value over full splits at once, even beside a neighbour with room: it keeps degree keys, the new
// right leaf takes the others and its smallest goes up.
TEST(BTreeSet, UneFeuillePleineSeSepareMemeAcoteDUneVoisineLibre) {
  BTreeSet s(2);
  for (uint32_t v : {10, 20, 30, 40, 50}) s.Add(v);  // (10 20)(30 40 50) under 30
  const int32_t noeuds = s.NbNoeuds();
  s.Add(60);
  VERIFIER_ARBRE(s);
  EXPECT_EQ(s.NbNoeuds(), noeuds + 1);
  EXPECT_EQ(Cles(s.Root()), (std::vector<uint32_t>{30, 50}));
  EXPECT_EQ(Cles(s.Root()->children[0]), (std::vector<uint32_t>{10, 20}));
  EXPECT_EQ(Cles(s.Root()->children[1]), (std::vector<uint32_t>{30, 40}));
  EXPECT_EQ(Cles(s.Root()->children[2]), (std::vector<uint32_t>{50, 60}));
  EXPECT_EQ(s.FindNThElement(5), 50u);
}

TEST(BTreeSet, ReferencesPositionnellesEtParcours) {
  BTreeSet s(2);
  for (uint32_t v = 1; v <= 9; ++v) s.Add(v * 2);
  LeafNodeRef apres = s.FindNThElementNodeRef(s.Count() + 1);
  EXPECT_FALSE(apres.found);
  EXPECT_TRUE(apres.IsMaxElem());
  EXPECT_EQ(apres.index, apres.node->keysCount);
  EXPECT_EQ(apres.Value(), 0u);
  LeafNodeRef avant = s.FindNThElementNodeRef(0);
  EXPECT_EQ(avant.index, -1);
  EXPECT_FALSE(avant.Next());

  LeafNodeRef r = s.FindNThElementNodeRef(1);
  std::vector<uint32_t> lus{r.Value()};
  while (r.Next()) lus.push_back(r.Value());
  EXPECT_EQ(lus, Valeurs(s));
  EXPECT_EQ(r.index, -1);
  EXPECT_FALSE(r.Next());

  for (int32_t n = 1; n <= s.Count(); ++n) {
    const LeafNodeRef ref = s.FindNThElementNodeRef(n);
    EXPECT_TRUE(ref.found);
    EXPECT_EQ(ref.GetOrder(s.Count()), n);
    EXPECT_EQ(s.FindNodeRef(static_cast<uint32_t>(n * 2)).GetOrder(s.Count()), n);
  }
  EXPECT_EQ(s.FindNThElement(0), 0u);
  EXPECT_EQ(s.FindNThElement(10), 0u);
  EXPECT_EQ(s.Root()->GetMin(), 2u);
  EXPECT_EQ(s.Root()->GetMax(), 18u);
}

TEST(BTreeSet, ClearDansUneTransactionPuisRollbackRendLAncienContenu) {
  BTreeSet s(2);
  for (uint32_t v = 1; v <= 20; ++v) s.Add(v);
  const std::vector<uint32_t> avant = Valeurs(s);
  s.InitTrans();
  s.Clear();
  EXPECT_EQ(s.Count(), 0);
  s.Add(5);
  s.Rollback();
  EXPECT_EQ(Valeurs(s), avant);
  EXPECT_FALSE(s.EnTransaction());
  VERIFIER_ARBRE(s);
}

TEST(BTreeSet, LeCommitInterneTransmetSesOperationsAuNiveauExterne) {
  BTreeSet s(2);
  s.Add(1);
  s.InitTrans();
  s.InitTrans();
  s.Add(7);
  s.Commit();
  EXPECT_EQ(s.NbTransactions(), 1);
  EXPECT_TRUE(s.Contains(7));
  s.Rollback();
  EXPECT_FALSE(s.Contains(7));
  EXPECT_EQ(Valeurs(s), std::vector<uint32_t>{1});
}

TEST(BTreeSet, UnClearInterneValideGardeLArbreJusquAuRollbackExterne) {
  BTreeSet s(3);
  for (uint32_t v = 1; v <= 50; ++v) s.Add(v);
  s.InitTrans();
  s.Remove(10);
  s.InitTrans();
  s.Clear();
  s.Add(100);
  s.Commit();
  EXPECT_EQ(Valeurs(s), std::vector<uint32_t>{100});
  s.Rollback();
  EXPECT_EQ(s.Count(), 50);
  EXPECT_TRUE(s.Contains(10));
  VERIFIER_ARBRE(s);
}

TEST(BTreeSet, LesValeursAuDelaDe2147483647SeClassentApres) {
  BTreeSet s(2);
  for (uint32_t v : {0x80000000u, 1u, 0xFFFFFFFFu, 2147483647u, 0u}) s.Add(v);
  EXPECT_EQ(Valeurs(s), (std::vector<uint32_t>{0, 1, 2147483647u, 0x80000000u, 0xFFFFFFFFu}));
  EXPECT_EQ(s.FindNThElement(5), 0xFFFFFFFFu);
}

TEST(BTreeSet, UnComparateurDonneLOrdre) {
  // Article numbers ordered by a key held elsewhere, here their value modulo 7 then the number.
  BTreeSet s(2, [](uint32_t a, uint32_t b) -> int32_t {
    if (a % 7 != b % 7) return a % 7 < b % 7 ? -1 : 1;
    return a < b ? -1 : (a > b ? 1 : 0);
  });
  for (uint32_t v = 1; v <= 14; ++v) s.Add(v);
  EXPECT_EQ(Valeurs(s), (std::vector<uint32_t>{7, 14, 1, 8, 2, 9, 3, 10, 4, 11, 5, 12, 6, 13}));
  EXPECT_TRUE(s.Contains(9));
  EXPECT_TRUE(s.Remove(9));
  EXPECT_FALSE(s.Contains(9));
  VERIFIER_ARBRE(s);
}

TEST(BTreeSet, LeDestructeurRendLesArbresSauvegardes) {
  // Open levels holding saved trees at destruction: LeakSanitizer checks that nothing is lost.
  auto* s = Creer<BTreeSet>(2);
  for (uint32_t v = 1; v <= 30; ++v) s->Add(v);
  s->InitTrans();
  s->Clear();
  s->InitTrans();
  s->Add(3);
  delete s;
}

using ArbreRangs = __gnu_pbds::tree<uint32_t, __gnu_pbds::null_type, std::less<uint32_t>, __gnu_pbds::rb_tree_tag,
                                    __gnu_pbds::tree_order_statistics_node_update>;

struct CasModele {
  int32_t Degre;
  uint32_t Plage;
  int Pas;
};

class BTreeSetModele : public ::testing::TestWithParam<CasModele> {};

// Random operations against std::set (membership, contents, rollback) and the order-statistics tree (ranks),
// with the whole shape checked after each step.
TEST_P(BTreeSetModele, SuitLeModele) {
  const CasModele cas = GetParam();
  std::mt19937 alea(cas.Degre * 1000 + cas.Plage);
  BTreeSet s(cas.Degre);
  std::set<uint32_t> modele;
  std::vector<std::set<uint32_t>> niveaux;
  for (int pas = 0; pas < cas.Pas; ++pas) {
    const int op = static_cast<int>(alea() % 100);
    const uint32_t v = alea() % cas.Plage + (alea() % 4 == 0 ? 0x80000000u : 0u);
    if (op < 45) {
      ASSERT_EQ(s.Add(v), modele.insert(v).second);
    } else if (op < 80) {
      ASSERT_EQ(s.Remove(v), modele.erase(v) == 1);
    } else if (op < 82) {
      s.Clear();
      modele.clear();
    } else if (op < 87 && niveaux.size() < 4) {
      s.InitTrans();
      niveaux.push_back(modele);
    } else if (op < 92 && !niveaux.empty()) {
      s.Commit();
      niveaux.pop_back();
    } else if (op < 97 && !niveaux.empty()) {
      s.Rollback();
      modele = niveaux.back();
      niveaux.pop_back();
    } else {
      ASSERT_EQ(s.Contains(v), modele.count(v) == 1);
    }
    VERIFIER_ARBRE(s) << "pas " << pas;
    ASSERT_EQ(s.Count(), static_cast<int32_t>(modele.size()));
    if (pas % 50 == 0 || modele.size() < 20) {
      ASSERT_EQ(Valeurs(s), std::vector<uint32_t>(modele.begin(), modele.end())) << "pas " << pas;
      ArbreRangs rangs;
      for (uint32_t x : modele) rangs.insert(x);
      for (int32_t n = 1; n <= s.Count(); n += 1 + s.Count() / 16) {
        const uint32_t attendu = *rangs.find_by_order(n - 1);
        ASSERT_EQ(s.FindNThElement(n), attendu);
        ASSERT_EQ(s.FindNodeRef(attendu).GetOrder(s.Count()), static_cast<int32_t>(rangs.order_of_key(attendu)) + 1);
      }
    }
  }
}

// A tree filled in one go has the shape of one built value by value, and then takes insertions and removals
// like any other; inside a transaction the fill is undone by the rollback.
TEST(BTreeSet, RemplirEnOrdreDonneUnArbreCompletQuiSuitLeModele) {
  struct Cas {
    int32_t Degre;
    uint32_t Nombre;
  };
  for (const Cas cas : {Cas{2, 0}, Cas{2, 1}, Cas{2, 3}, Cas{2, 4}, Cas{2, 5}, Cas{2, 37}, Cas{3, 11}, Cas{3, 12},
                        Cas{4, 100}, Cas{32, 63}, Cas{32, 64}, Cas{32, 65}, Cas{32, 4033}, Cas{32, 100000}}) {
    SCOPED_TRACE(testing::Message() << "degré " << cas.Degre << ", " << cas.Nombre << " valeurs");
    BTreeSet s(cas.Degre);
    s.Add(7);
    std::vector<uint32_t> valeurs;
    for (uint32_t i = 0; i < cas.Nombre; ++i) valeurs.push_back(3 * i + 1);
    s.RemplirEnOrdre(valeurs);
    VERIFIER_ARBRE(s);
    ASSERT_EQ(Valeurs(s), valeurs);
    for (uint32_t n = 1; n <= cas.Nombre; n += 1 + cas.Nombre / 7) ASSERT_EQ(s.FindNThElement(static_cast<int32_t>(n)), valeurs[n - 1]);
    std::set<uint32_t> modele(valeurs.begin(), valeurs.end());
    std::mt19937 alea(cas.Nombre);
    for (int pas = 0; pas < 400; ++pas) {
      const uint32_t v = alea() % (3 * cas.Nombre + 10);
      if (alea() % 2)
        ASSERT_EQ(s.Add(v), modele.insert(v).second);
      else
        ASSERT_EQ(s.Remove(v), modele.erase(v) == 1);
      VERIFIER_ARBRE(s) << "pas " << pas;
    }
    ASSERT_EQ(Valeurs(s), std::vector<uint32_t>(modele.begin(), modele.end()));
  }
  BTreeSet s(2);
  for (uint32_t v : {5u, 9u}) s.Add(v);
  s.InitTrans();
  s.RemplirEnOrdre({1, 2, 3, 4, 6, 8});
  VERIFIER_ARBRE(s);
  EXPECT_EQ(Valeurs(s), (std::vector<uint32_t>{1, 2, 3, 4, 6, 8}));
  s.Rollback();
  VERIFIER_ARBRE(s);
  EXPECT_EQ(Valeurs(s), (std::vector<uint32_t>{5, 9}));
}

INSTANTIATE_TEST_SUITE_P(Degres, BTreeSetModele,
                         ::testing::Values(CasModele{2, 200, 20000}, CasModele{3, 1000, 20000},
                                           CasModele{4, 5000, 20000}, CasModele{32, 20000, 20000}),
                         [](const auto& parametre) { return "Degre" + std::to_string(parametre.param.Degre); });

}  // namespace
