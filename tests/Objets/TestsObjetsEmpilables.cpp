/*
 * Checks an intrusive queue whose links live in the elements: order of removal, conditional
 * removal, transfer between queues and ownership. A queue that goes out of scope deletes what it
 * still holds, so tests that queue local variables must empty it first, by popping or with
 * Vider(false).
 */
#include "Objets/ObjetsEmpilables.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class TElement : public TObjetEmpilable {
  ORQ_CLASSE(TElement, TObjetEmpilable)
 public:
  TElement(char nom, std::string* detruits = nullptr) : FNom(nom), FDetruits(detruits) {}
  ~TElement() override {
    if (FDetruits) *FDetruits += FNom;
  }
  char Nom() const { return FNom; }

 private:
  char FNom;
  std::string* FDetruits;
};

// Pops until the queue is empty and joins the names in the order they came out. Each popped
// element must have lost its link, otherwise it could not be queued again cleanly.
std::string Vider(TPileObjetsEmpilables& pile) {
  std::string ordre;
  TObjetEmpilable* objet = nullptr;
  while (pile.TryDepiler(objet)) {
    ordre += static_cast<TElement*>(objet)->Nom();
    EXPECT_EQ(objet->Suivant(), nullptr);
  }
  return ordre;
}

TEST(PileObjetsEmpilables, EstUneFilePremierEntrePremierSorti) {
  TElement a('A'), b('B'), c('C');
  TPileObjetsEmpilables pile;
  pile.Empiler(&a);
  pile.Empiler(nullptr);
  pile.Empiler(&b);
  pile.Empiler(&c);
  EXPECT_EQ(Vider(pile), "ABC");
  EXPECT_TRUE(pile.EstVide());
  pile.Empiler(&a);
  EXPECT_EQ(pile.Premier(), &a);
  EXPECT_EQ(pile.Dernier(), &a);
  // The element is a local variable, so it is unlinked without being deleted before the queue's
  // destructor runs.
  pile.Vider(false);
}

TEST(PileObjetsEmpilables, TryDepilerSArreteDevantPasLui) {
  TElement a('A'), b('B');
  TPileObjetsEmpilables pile;
  pile.Empiler(&a);
  pile.Empiler(&b);
  TObjetEmpilable* objet = &b;
  // The second argument names the element that must stay: with A at the head, passing A refuses,
  // while passing B lets A out.
  EXPECT_FALSE(pile.TryDepiler(objet, &a));
  EXPECT_EQ(objet, &b) << "the out value is not written";
  EXPECT_TRUE(pile.TryDepiler(objet, &b));
  EXPECT_EQ(objet, &a);
  pile.Vider(false);
}

TEST(PileObjetsEmpilables, LeTransfertAjouteLaChaineEntiere) {
  TElement a('A'), b('B'), c('C');
  TPileObjetsEmpilables source, cible, vide;
  source.Empiler(&a);
  source.Empiler(&b);
  cible.Empiler(&c);
  cible.TransfererDepuis(vide);
  cible.TransfererDepuis(source);
  EXPECT_TRUE(source.EstVide());
  EXPECT_EQ(cible.Dernier(), &b);
  EXPECT_EQ(Vider(cible), "CAB");
  // A queue transferred into itself stays as it was, rather than losing its elements in a loop of links.
  cible.Empiler(&a);
  cible.Empiler(&b);
  cible.TransfererDepuis(cible);
  EXPECT_EQ(Vider(cible), "AB");
}

TEST(PileObjetsEmpilables, DetruitSesElementsSeulementQuandOnLeDemande) {
  std::string detruits;
  TElement* gardes[2] = {Creer<TElement>('X', &detruits), Creer<TElement>('Y', &detruits)};
  {
    TPileObjetsEmpilables pile;
    pile.Empiler(gardes[0]);
    pile.Empiler(gardes[1]);
    // Both elements leave the queue alive, so only A and B, queued next, are deleted at the end of
    // the block.
    pile.Vider(false);
    EXPECT_EQ(detruits, "");
    pile.Empiler(Creer<TElement>('A', &detruits));
    pile.Empiler(Creer<TElement>('B', &detruits));
  }
  EXPECT_EQ(detruits, "AB");
  delete gardes[0];
  delete gardes[1];
}

}  // namespace
