/*
 * Changes lists of 32-bit values inside nested transactions and checks that closing a level keeps
 * or undoes the right changes. A test fills a list, opens a level with DebutTransaction, edits,
 * then calls Valider or Annuler and compares the contents. The journal holds a record per change,
 * or a backup of the whole contents once the list is emptied, and validating an inner level hands
 * its history to the outer one. A long random run compares the list with plain vectors, and a
 * sorted set gets the same treatment at the end.
 */
#include "Objets/CollectionTransactionnelle.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// A plain Cardinal collection over the abstract base.
class TCollectionCardinal : public TCollection_Transactionnelle_Cardinal {
 public:
  void RetirerValeur(uint32_t AValeur) override {
    for (int32_t i = 0; i < Count(); ++i)
      if (GetItem(i) == AValeur) {
        // Removes the first match and stops; going on would skip the item that has just moved into
        // slot i. A value that is absent changes nothing.
        Supprimer(i);
        return;
      }
  }
};

std::vector<uint32_t> Items(const TCollection_Transactionnelle<uint32_t>& c) {
  std::vector<uint32_t> r;
  for (int32_t i = 0; i < c.Count(); ++i) r.push_back(c.GetItem(i));
  return r;
}

void Remplir(TCollection_Transactionnelle<uint32_t>& c, std::initializer_list<uint32_t> valeurs) {
  // Inserting at Count() appends. Tests call this before opening a level, so the starting contents
  // are not part of what Annuler undoes.
  for (uint32_t v : valeurs) c.Inserer(c.Count(), v);
}

TEST(CollectionTransactionnelle, CroitDe20PuisDeLaMoitiePlusUn) {
  TCollectionCardinal c;
  c.Inserer(7, 1);  // without storage the value always goes to slot 0
  EXPECT_EQ(c.Capacite(), 20);
  EXPECT_EQ(Items(c), std::vector<uint32_t>{1});
  // One value plus these 19 fill the 20 slots exactly, with no growth yet.
  for (uint32_t i = 0; i < 19; ++i) c.Inserer(c.Count(), i);
  EXPECT_EQ(c.Capacite(), 20);
  // The twenty-first value makes the storage grow by half plus one: 20 + 10 + 1 = 31.
  c.Inserer(0, 99);
  EXPECT_EQ(c.Capacite(), 31);
  EXPECT_EQ(c.Count(), 21);
  EXPECT_EQ(c.GetItem(0), 99u);
}

TEST(CollectionTransactionnelle, InsererPuisAnnulerNeLaissePasDeJournal) {
  TCollectionCardinal c;
  Remplir(c, {1, 2, 3});
  c.DebutTransaction();
  c.Inserer(0, 5);
  EXPECT_EQ(Items(c), (std::vector<uint32_t>{5, 1, 2, 3}));
  c.Annuler();
  EXPECT_EQ(Items(c), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_FALSE(c.EnTransaction());
}

TEST(CollectionTransactionnelle, ChaqueOperationEstDefaite) {
  TCollectionCardinal c;
  Remplir(c, {10, 20, 30, 40});
  c.DebutTransaction();
  c.Deplacer(2, 0);
  EXPECT_EQ(Items(c), (std::vector<uint32_t>{30, 10, 20, 40}));
  // The target index counts in the list once the item is taken out: removing 30 leaves {10, 20,
  // 40}, and slot 3 is then the end.
  c.Deplacer(0, 3);
  EXPECT_EQ(Items(c), (std::vector<uint32_t>{10, 20, 40, 30}));
  EXPECT_EQ(c.Remplacer(1, 99), 20u);
  EXPECT_EQ(c.Supprimer(0), 10u);
  c.Inserer(3, 7);
  // The list is now {99, 40, 30, 7}. The indexes in the records hold for the moment of each
  // change, so they have to be undone from last to first.
  c.Annuler();
  EXPECT_EQ(Items(c), (std::vector<uint32_t>{10, 20, 30, 40}));
}

TEST(CollectionTransactionnelle, ViderInsererAnnulerRestaure) {
  TCollectionCardinal c;
  Remplir(c, {4, 5, 6});
  c.DebutTransaction();
  c.Vider();
  EXPECT_EQ(c.Count(), 0);
  // Emptying gives up the storage too: the 20 slots go to 0, and the old contents are kept by the
  // journal.
  EXPECT_EQ(c.Capacite(), 0);
  c.Inserer(0, 1);
  // The level holds a full backup: the insertion recorded nothing.
  EXPECT_EQ(c.Journal()->Count(), 1);
  EXPECT_EQ(c.Journal()->NbBackups(), 1);
  c.Annuler();
  EXPECT_EQ(Items(c), (std::vector<uint32_t>{4, 5, 6}));
  EXPECT_FALSE(c.EnTransaction());
}

TEST(CollectionTransactionnelle, LesChangementsAvantLeVidageSontDefaitsApresLaRestauration) {
  TCollectionCardinal c;
  Remplir(c, {1, 2});
  c.DebutTransaction();
  c.Inserer(1, 9);
  c.Remplacer(0, 8);
  c.Vider();
  c.Inserer(0, 3);
  // Before Vider the list was {8, 9, 2}. The backup brings that back, then the two older records
  // are undone: 8 becomes 1 again and 9 is removed.
  c.Annuler();
  EXPECT_EQ(Items(c), (std::vector<uint32_t>{1, 2}));
}

TEST(CollectionTransactionnelle, ValiderInterneEtAnnulerExterneDefaitTout) {
  TCollectionCardinal c;
  Remplir(c, {1, 2, 3});
  c.DebutTransaction();
  c.Inserer(3, 4);
  c.DebutTransaction();
  c.Supprimer(0);
  c.Remplacer(0, 42);
  // The inner level closes but its two changes can still be undone: they now belong to the outer
  // level, whose Annuler reverts them before the insertion of 4.
  c.Valider();
  EXPECT_EQ(c.NbTransactions(), 1);
  EXPECT_EQ(Items(c), (std::vector<uint32_t>{42, 3, 4}));
  c.Annuler();
  EXPECT_EQ(Items(c), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_FALSE(c.EnTransaction());
}

TEST(CollectionTransactionnelle, DeuxNiveauxQuiVidentGardentLaSauvegardeExterne) {
  TCollectionCardinal c;
  Remplir(c, {1, 2, 3});
  c.DebutTransaction();
  c.Vider();
  c.Inserer(0, 7);
  c.DebutTransaction();
  c.Vider();
  c.Inserer(0, 8);
  EXPECT_EQ(c.Journal()->NbBackups(), 2);
  // The outer backup {1, 2, 3} is older than the inner one {7}, and restoring it makes the inner
  // one useless, so one backup remains.
  c.Valider();
  EXPECT_EQ(c.Journal()->NbBackups(), 1);
  EXPECT_EQ(Items(c), std::vector<uint32_t>{8});
  c.Annuler();
  EXPECT_EQ(Items(c), (std::vector<uint32_t>{1, 2, 3}));
}

TEST(CollectionTransactionnelle, LaSauvegardeInterneRemonteQuandLeNiveauExterneNEnAPas) {
  TCollectionCardinal c;
  Remplir(c, {1, 2, 3});
  c.DebutTransaction();
  c.Remplacer(2, 30);
  c.DebutTransaction();
  c.Vider();
  c.Inserer(0, 5);
  // The outer level has a replacement recorded but no backup, so it takes over the inner one, {1,
  // 2, 30}. Annuler restores that first and then turns 30 back into 3.
  c.Valider();
  EXPECT_EQ(c.Journal()->NbBackups(), 1);
  c.Annuler();
  EXPECT_EQ(Items(c), (std::vector<uint32_t>{1, 2, 3}));
}

TEST(CollectionTransactionnelle, AnnulerInterneGardeLeNiveauExterne) {
  TCollectionCardinal c;
  Remplir(c, {1, 2, 3});
  c.DebutTransaction();
  c.Inserer(0, 0);
  c.DebutTransaction();
  c.Vider();
  // Undoes the emptying alone. The 0 inserted by the outer level stays, and that level remains
  // open.
  c.Annuler();
  EXPECT_EQ(Items(c), (std::vector<uint32_t>{0, 1, 2, 3}));
  EXPECT_EQ(c.NbTransactions(), 1);
  c.Valider();
  EXPECT_FALSE(c.EnTransaction());
  EXPECT_EQ(Items(c), (std::vector<uint32_t>{0, 1, 2, 3}));
}

TEST(CollectionTransactionnelle, SansTransactionValiderEtAnnulerNeFontRien) {
  TCollectionCardinal c;
  Remplir(c, {1});
  c.Valider();
  c.Annuler();
  EXPECT_EQ(Items(c), std::vector<uint32_t>{1});
}

TEST(CollectionTransactionnelle, ValiderLeDernierNiveauLibereUneSauvegarde) {
  TCollectionCardinal c;
  Remplir(c, {1, 2, 3});
  c.DebutTransaction();
  c.Vider();
  c.Valider();  // the saved storage is freed with the journal (LeakSanitizer checks it)
  EXPECT_EQ(c.Count(), 0);
  c.DebutTransaction();
  // Leaves a level open on purpose, so the destructor has to free a journal that still holds a
  // record.
  c.Inserer(0, 3);
  // destroyed with an open level and its records
}

// Random changes in nested levels against a copy of the expected contents at each level.
TEST(CollectionTransactionnelle, ModeleAleatoireDeNiveauxImbriques) {
  // A fixed seed gives the same sequence on each run, so a failing step can be reproduced.
  std::mt19937 alea(7);
  TCollectionCardinal c;
  std::vector<uint32_t> modele;
  // One copy of the model per open level, taken when the level opens; the last one is what Annuler
  // must bring back.
  std::vector<std::vector<uint32_t>> niveaux;
  for (int pas = 0; pas < 20000; ++pas) {
    // Branches whose condition fails pass the draw on to later ones. With an empty list, draws 30
    // to 64 end in Vider, so emptying an empty list is covered; with six levels open, 67 to 74
    // validate instead. Draws from 95 up change nothing.
    const int op = static_cast<int>(alea() % 100);
    const int32_t n = static_cast<int32_t>(modele.size());
    if (op < 30) {
      // n + 1 positions are possible, since inserting at n appends.
      const int32_t i = n ? static_cast<int32_t>(alea() % (n + 1)) : 0;
      const uint32_t v = alea();
      c.Inserer(i, v);
      modele.insert(modele.begin() + i, v);
    } else if (op < 45 && n) {
      const int32_t i = static_cast<int32_t>(alea() % n);
      ASSERT_EQ(c.Supprimer(i), modele[i]);
      modele.erase(modele.begin() + i);
    } else if (op < 55 && n) {
      const int32_t de = static_cast<int32_t>(alea() % n), vers = static_cast<int32_t>(alea() % n);
      c.Deplacer(de, vers);
      const uint32_t v = modele[de];
      modele.erase(modele.begin() + de);
      modele.insert(modele.begin() + vers, v);
    } else if (op < 65 && n) {
      const int32_t i = static_cast<int32_t>(alea() % n);
      const uint32_t v = alea();
      ASSERT_EQ(c.Remplacer(i, v), modele[i]);
      modele[i] = v;
    } else if (op < 67) {
      c.Vider();
      modele.clear();
    } else if (op < 75 && niveaux.size() < 6) {
      c.DebutTransaction();
      niveaux.push_back(modele);
    } else if (op < 85 && !niveaux.empty()) {
      c.Valider();
      // Validating keeps the current contents, so the saved copy is dropped without being used.
      niveaux.pop_back();
    } else if (op < 95 && !niveaux.empty()) {
      c.Annuler();
      modele = niveaux.back();
      niveaux.pop_back();
    }
    // Stops at the first difference: later indexes are drawn from the model's size and might not
    // exist in a list that has diverged.
    ASSERT_EQ(Items(c), modele) << "pas " << pas;
    ASSERT_EQ(c.NbTransactions(), static_cast<int32_t>(niveaux.size()));
  }
}

TEST(EnsembleTransactionnel, RechercheAjoutEtRetraitEnOrdreNonSigne) {
  TEnsemble_Transactionnel e;
  // An odd starting value, to show that a failed search still writes the index.
  int32_t index = -5;
  EXPECT_FALSE(e.Rechercher(3, index));
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(e.Retirer(3));
  // The two values with the top bit set must sort last; compared as signed numbers they would come
  // before 1.
  for (uint32_t v : {5u, 0xFFFFFFFFu, 1u, 0x80000000u, 3u}) EXPECT_TRUE(e.Ajouter(v));
  EXPECT_EQ(Items(e), (std::vector<uint32_t>{1, 3, 5, 0x80000000u, 0xFFFFFFFFu}));
  EXPECT_FALSE(e.Rechercher(4, index));
  // For an absent value the index is where it would go: 4 belongs between 3 at index 1 and 5 at
  // index 2.
  EXPECT_EQ(index, 2);
  e.DebutTransaction();
  EXPECT_FALSE(e.Ajouter(5));
  EXPECT_EQ(e.Journal()->Count(), 0);  // a value present records nothing
  EXPECT_TRUE(e.Retirer(3));
  EXPECT_TRUE(e.Ajouter(4));
  e.Annuler();
  EXPECT_EQ(Items(e), (std::vector<uint32_t>{1, 3, 5, 0x80000000u, 0xFFFFFFFFu}));
}

}  // namespace
