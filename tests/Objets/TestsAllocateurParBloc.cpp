/*
 * Checks an allocator that hands out fixed-size elements from blocks of growing size, and a typed
 * one that also builds and destroys objects in such elements. Elements given back are served again
 * before new ones, the last returned first, and Clear drops the blocks and goes back to the
 * initial count. The typed tests count constructions and destructions in static members, which
 * must be reset before each test, to show that an object is destroyed once whichever way it goes.
 */
#include "Objets/AllocateurParBloc.h"

#include <gtest/gtest.h>

#include <QString>
#include <set>
#include <vector>

namespace {

TEST(AllocateurParBloc, ArronditLaTailleEtAjouteDesOctetsAlaFin) {
  TAllocateurParBloc a(13, 3);
  EXPECT_EQ(a.TailleElement(), 16);
  // The return value is where the added bytes start, and the new size is rounded up to a multiple
  // of 8 again: 16 + 8 = 24, then 24 + 1 = 25 becomes 32.
  EXPECT_EQ(a.AjouterOctetsElement(8), 16);
  EXPECT_EQ(a.TailleElement(), 24);
  EXPECT_EQ(a.AjouterOctetsElement(1), 24);
  EXPECT_EQ(a.TailleElement(), 32);
}

TEST(AllocateurParBloc, BlocsDe3Puis5Puis8AuxAllocations1_4_9) {
  TAllocateurParBloc a(16, 3);
  std::vector<uint8_t*> elements;
  std::vector<int32_t> blocsApres;
  for (int i = 0; i < 16; ++i) {
    elements.push_back(static_cast<uint8_t*>(a.Allouer()));
    blocsApres.push_back(a.NbBlocs());
  }
  // A new block is made by the 1st, 4th, 9th and 17th allocation only.
  const std::vector<int32_t> attendu{1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3};
  EXPECT_EQ(blocsApres, attendu);
  // Blocks of 3, 5 and 8 make 16 elements, all handed out, so a 17th would open a block of 13.
  EXPECT_EQ(a.NbElementsProchaineAlloc(), 13);
  // Inside a block the elements are handed out in address order.
  for (int i : {1, 2, 4, 5, 6, 7, 9, 10}) EXPECT_EQ(elements[i] - elements[i - 1], 16) << i;
  EXPECT_EQ(a.Count(), 16);
  // The distance check leaves out indices 3 and 8, the first elements of new blocks; the set also
  // covers those.
  std::set<uint8_t*> distincts(elements.begin(), elements.end());
  EXPECT_EQ(distincts.size(), elements.size());
}

TEST(AllocateurParBloc, LesElementsRendusSontReutilisesDernierRenduPremierServi) {
  TAllocateurParBloc a(24, 3);
  void* e1 = a.Allouer();
  void* e2 = a.Allouer();
  void* e3 = a.Allouer();
  a.Liberer(e2);
  EXPECT_EQ(a.Count(), 2);
  EXPECT_EQ(a.Allouer(), e2);
  a.Liberer(e1);
  a.Liberer(e3);
  EXPECT_EQ(a.Allouer(), e3);
  EXPECT_EQ(a.Allouer(), e1);
  EXPECT_EQ(a.Count(), 3);
  EXPECT_EQ(a.NbBlocs(), 1);
}

TEST(AllocateurParBloc, ClearRendToutEtRepartDuNombreInitial) {
  TAllocateurParBloc a(8, 3);
  for (int i = 0; i < 20; ++i) a.Allouer();
  // The first three blocks hold 3 + 5 + 8 = 16 elements; allocations 17 to 20 come from the
  // fourth.
  EXPECT_EQ(a.NbBlocs(), 4);
  a.Clear();
  EXPECT_EQ(a.NbBlocs(), 0);
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(a.NbElementsProchaineAlloc(), 3);
  a.Allouer();
  EXPECT_EQ(a.NbBlocs(), 1);
  EXPECT_EQ(a.NbElementsProchaineAlloc(), 5);
}

// An instance that counts its constructions and destructions, with a member needing clean-up.
struct TCompte {
  static inline int Constructions = 0;
  static inline int Destructions = 0;
  QString Texte;
  int32_t Valeur = 0;
  explicit TCompte(int32_t v) : Texte(QString::number(v)), Valeur(v) { ++Constructions; }
  ~TCompte() { ++Destructions; }
};

struct TSimple {
  int64_t a;
  int32_t b;
};

class AllocateurRawObjects : public ::testing::Test {
 protected:
  void SetUp() override { TCompte::Constructions = TCompte::Destructions = 0; }
};

TEST_F(AllocateurRawObjects, ClearDetruitChaqueInstanceVivanteUneSeuleFois) {
  auto* a = Creer<TAllocateurRawObjects<TCompte>>(3, true);
  // The owner slot follows the object at the next multiple of 8: a size of 28 would give 35, cut
  // down to 32.
  EXPECT_EQ(a->OffsetOwner(), static_cast<int32_t>((sizeof(TCompte) + 7) & ~size_t(7)));
  std::vector<TCompte*> objets;
  for (int i = 0; i < 10; ++i) objets.push_back(a->AllouerObjet(i));
  a->DetruireObjet(objets[3]);
  a->DetruireObjet(objets[7]);
  EXPECT_EQ(TCompte::Destructions, 2);
  EXPECT_EQ(a->Count(), 8);
  // 10 elements of blocks 3 + 5 + 8: the never-used tail of the newest block and the recycled elements are
  // skipped (AddressSanitizer and the counter both catch a second destruction).
  a->Clear();
  EXPECT_EQ(TCompte::Destructions, 10);
  EXPECT_EQ(a->Count(), 0);
  TCompte* apres = a->AllouerObjet(42);
  EXPECT_EQ(apres->Texte, QStringLiteral("42"));
  // Deleting the allocator must destroy the live object 42, the 11th one built.
  delete a;
  EXPECT_EQ(TCompte::Constructions, 11);
  EXPECT_EQ(TCompte::Destructions, 11);
}

TEST_F(AllocateurRawObjects, UnElementRecycleNEstPasDetruitDeNouveau) {
  TAllocateurRawObjects<TCompte> a(3, false);
  EXPECT_TRUE(a.CleanupNecessaire());
  TCompte* x = a.AllouerObjet(1);
  a.AllouerObjet(2);
  a.DetruireObjet(x);
  TCompte* y = a.AllouerObjet(3);
  EXPECT_EQ(static_cast<void*>(y), static_cast<void*>(x));
  a.DetruireObjet(y);
  a.Clear();
  EXPECT_EQ(TCompte::Constructions, 3);
  EXPECT_EQ(TCompte::Destructions, 3);
}

TEST_F(AllocateurRawObjects, SansMembreNiDestructeurPasDeSlotProprietaire) {
  TAllocateurRawObjects<TSimple> a(4, false);
  EXPECT_EQ(a.OffsetOwner(), 0);
  EXPECT_EQ(a.TailleElement(), 16);
  TSimple* s = a.AllouerObjet();
  // TSimple has no initialisers, so these zeros have to come from AllouerObjet() called without
  // arguments.
  EXPECT_EQ(s->a, 0);
  EXPECT_EQ(s->b, 0);
  a.Clear();
  EXPECT_EQ(a.Count(), 0);
}

// An instance that gives its own memory back from its destructor, through its owner slot.
struct TAutoLiberant {
  static inline int Destructions = 0;
  static inline int32_t Offset = 0;
  QString Nom{QStringLiteral("x")};
  ~TAutoLiberant() {
    ++Destructions;
    TAllocateurParBloc::Proprietaire(this, Offset)->Liberer(this);
  }
};

TEST_F(AllocateurRawObjects, UneInstanceQuiRendSaMemoireNEstPasRendueDeuxFois) {
  TAutoLiberant::Destructions = 0;
  TAllocateurRawObjects<TAutoLiberant> a(3, true);
  // The destructor finds its allocator through this offset, so it has to be set before the first
  // object is destroyed.
  TAutoLiberant::Offset = a.OffsetOwner();
  TAutoLiberant* x = a.AllouerObjet();
  a.AllouerObjet();
  a.DetruireObjet(x);
  // One object is left of two: the destructor already gave the memory back, and DetruireObjet must
  // not count it a second time.
  EXPECT_EQ(a.Count(), 1);
  a.Clear();
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(TAutoLiberant::Destructions, 2);
}

}  // namespace
