/*
 * Checks a dictionary that finds objects by their exact class and may own them, as the last
 * argument of each registration says. The test classes append their name to a shared list when
 * destroyed, which makes both ownership and the order of destruction visible. Lookups of a missing
 * class either raise or answer null, depending on the dictionary's own setting and on the call.
 */
#include "Objets/DictionnaireObjetParClasse.h"
#include "Plateforme/Exceptions.h"
#include "support/Impression.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

// Shared by the whole test program and also filled by the stack objects of other tests, so a test
// that reads it must clear it first.
QStringList gLiberes;

class TGestionnaire : public TObject {
  ORQ_CLASSE(TGestionnaire, TObject)
 public:
  explicit TGestionnaire(QString nom = {}) : FNom(std::move(nom)) {}
  ~TGestionnaire() override { gLiberes.append(FNom); }

 private:
  QString FNom;
};
class TGestionnaireA : public TGestionnaire {
  ORQ_CLASSE(TGestionnaireA, TGestionnaire)
 public:
  using TGestionnaire::TGestionnaire;
};
class TGestionnaireB : public TGestionnaire {
  ORQ_CLASSE(TGestionnaireB, TGestionnaire)
 public:
  using TGestionnaire::TGestionnaire;
};
class TGestionnaireC : public TGestionnaire {
  ORQ_CLASSE(TGestionnaireC, TGestionnaire)
 public:
  using TGestionnaire::TGestionnaire;
};

TEST(DictionnaireObjetParClasse, LibereLesObjetsTenusDuPlusRecentAuPlusAncien) {
  gLiberes.clear();
  TGestionnaire* libre = Creer<TGestionnaire>(QStringLiteral("libre"));
  {
    TDictionnaireObjetParClasse dictionnaire(false);
    dictionnaire.EnregistrerObjet(TGestionnaireA::StaticClass(), Creer<TGestionnaireA>(QStringLiteral("A")), true);
    // Registered between two held objects, but not held: clearing must skip it, and the test
    // deletes it at the end.
    dictionnaire.EnregistrerObjet(TGestionnaire::StaticClass(), libre, false);
    dictionnaire.EnregistrerObjet(TGestionnaireB::StaticClass(), Creer<TGestionnaireB>(QStringLiteral("B")), true);
    dictionnaire.EnregistrerObjet(TGestionnaireC::StaticClass(), Creer<TGestionnaireC>(QStringLiteral("C")), true);
    dictionnaire.Vider();
    EXPECT_EQ(gLiberes, (QStringList{"C", "B", "A"}));
    EXPECT_FALSE(dictionnaire.Get<TGestionnaireA>(true));
    // Emptied, it can be filled again; its destruction frees what it holds.
    dictionnaire.EnregistrerObjet(TGestionnaireA::StaticClass(), Creer<TGestionnaireA>(QStringLiteral("A2")), true);
  }
  EXPECT_EQ(gLiberes, (QStringList{"C", "B", "A", "A2"})) << "an object not held survives";
  delete libre;
}

TEST(DictionnaireObjetParClasse, TrouveParClasseExacteSeulement) {
  TDictionnaireObjetParClasse dictionnaire(false);
  TGestionnaire parent;
  // The object lives on the stack, so it must be registered as not held; otherwise the dictionary
  // would delete it.
  dictionnaire.EnregistrerObjet(TGestionnaire::StaticClass(), &parent, false);
  EXPECT_EQ(dictionnaire.Get<TGestionnaire>(), &parent);
  try {
    dictionnaire.Get<TGestionnaireA>();
    FAIL() << "a subclass must not find its parent's entry";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Classe non recensée TGestionnaireA"));
  }
  EXPECT_EQ(dictionnaire.Get<TGestionnaireA>(true), nullptr);
}

TEST(DictionnaireObjetParClasse, UnDictionnairePermissifRepondRien) {
  TDictionnaireObjetParClasse dictionnaire(true);
  // The call itself does not allow absence, but the true given to the constructor is enough to get
  // null instead of an exception.
  EXPECT_EQ(dictionnaire.Get_(TGestionnaireB::StaticClass(), false), nullptr);
}

TEST(DictionnaireObjetParClasse, RefuseUneClasseDejaInscrite) {
  TDictionnaireObjetParClasse dictionnaire(false);
  TGestionnaireA premier, second;
  dictionnaire.EnregistrerObjet(TGestionnaireA::StaticClass(), &premier, false);
  // The call asks for ownership of a stack object. This works because a refused registration takes
  // nothing: second stays with the test and premier stays registered.
  EXPECT_THROW(dictionnaire.EnregistrerObjet(TGestionnaireA::StaticClass(), &second, true), EListError);
  EXPECT_EQ(dictionnaire.Get<TGestionnaireA>(), &premier);
}

}  // namespace
