/*
 * Exercises TypeListe on small lists: index resolution, growth, the unsorted flag, searching, copy
 * on write, edits and refused arguments. Each test builds its own lists, acts on them and compares
 * the content, usually through Contenu. Refusals go through AttendreException, which checks both
 * the exception type and its message. The comparer is the one state that outlives a list: it
 * belongs to the element type and accepts a single replacement.
 */
#include "Objets/TypeListe.h"
#include "support/Impression.h"

#include <gtest/gtest.h>

namespace {

using ListeEntiers = TypeListe<int32_t>;

QList<int32_t> Contenu(const ListeEntiers& l) { return l.ToArray(); }

// F must throw E or a class derived from it; an exception of another type escapes to the test
// framework and fails the test. The return type must stay void, because FAIL() expands to a return
// statement.
template <class E, class F>
void AttendreException(F&& f, const QString& message) {
  try {
    f();
    FAIL() << "exception attendue : " << message.toStdString();
  } catch (const E& e) {
    EXPECT_EQ(e.Message(), message);
  }
}

const QString ErreurEtendue = QStringLiteral("Erreur de vérification d'étendue");
const QString ArgumentNonValide = QStringLiteral("Argument non valide");

TEST(TypeListe, IndexNegatifRameneUneSeuleFoisPuisVerifie) {
  ListeEntiers l{10, 20, 30, 40, 50};
  struct Cas {
    int32_t index;
    int32_t attendu;
  };
  for (const Cas& c : {Cas{0, 10}, Cas{4, 50}, Cas{-1, 50}, Cas{-5, 10}})
    EXPECT_EQ(l.GetItem(c.index), c.attendu) << c.index;
  // Below -Count the index names no item: reading or writing it is refused, the list unchanged.
  for (int32_t index : {-6, -10, -11, 5, 6}) {
    SCOPED_TRACE(index);
    // Count is added once: -5 + 5 gives 0, but -6 stays at -1 and -10 at -5, both still negative.
    // Wrapping by modulo would turn -10 into 0 and accept it.
    AttendreException<ERangeError>([&] { (void)l.GetItem(index); }, ErreurEtendue);
    AttendreException<ERangeError>([&] { l.SetItem(index, 0); }, ErreurEtendue);
  }
  EXPECT_EQ(Contenu(l), (QList<int32_t>{10, 20, 30, 40, 50}));
  l.SetItem(-5, 5);
  EXPECT_EQ(l.GetItem(0), 5);
}

TEST(TypeListe, CapaciteCroitParHuitPuisMoitie) {
  ListeEntiers l;
  QList<int32_t> capacites;
  for (int i = 1; i <= 28; ++i) {
    l.Ajouter(i);
    // Keeps a capacity only when it changes. Each step adds half, rounded down: 8, 8+4=12,
    // 12+6=18, 18+9=27, 27+13=40; the 28th item is the first that needs 40.
    if (capacites.isEmpty() || capacites.back() != l.Capacite()) capacites.append(l.Capacite());
  }
  EXPECT_EQ(capacites, (QList<int32_t>{8, 12, 18, 27, 40}));
  EXPECT_EQ(CapaciteSuivante(0), 8);
  EXPECT_EQ(CapaciteSuivante(7), 8);
  EXPECT_EQ(CapaciteSuivante(60), 90);
}

TEST(TypeListe, IndicateurNonTrieSuitLesAjoutsEtAffectations) {
  ListeEntiers l;
  l.Ajouter(1).Ajouter(2).Ajouter(2).Ajouter(3);
  EXPECT_FALSE(l.NonTrie());
  l.Ajouter(0);
  EXPECT_TRUE(l.NonTrie());
  l.Vider();
  EXPECT_FALSE(l.NonTrie());
  EXPECT_EQ(l.Count(), 0);
  // Assigning an array raises the flag even for ascending items, while appending an ascending
  // array, as done to m below, leaves it down.
  l.AffecterTableau({1, 2, 3});
  EXPECT_TRUE(l.NonTrie());

  ListeEntiers m{};
  m.AjouterTableau({1, 5, 9});
  m.SetItem(1, 4);
  EXPECT_FALSE(m.NonTrie());
  m.SetItem(1, 10);
  EXPECT_TRUE(m.NonTrie());
  m.Trier();
  EXPECT_EQ(Contenu(m), (QList<int32_t>{1, 9, 10}));
  EXPECT_FALSE(m.NonTrie());
  // The flag refers to the list's own comparer, not to the one passed here, so a descending sort
  // leaves it raised.
  m.Trier([](const int32_t& a, const int32_t& b) { return b - a; });
  EXPECT_EQ(Contenu(m), (QList<int32_t>{10, 9, 1}));
  EXPECT_TRUE(m.NonTrie());
  EXPECT_EQ(m.Capacite(), 3);
}

TEST(TypeListe, IndexOfDonneLaPremiereOccurrenceOuMoinsCountPlusUn) {
  ListeEntiers huit;
  // The 3s sit at 2, 3 and 4. A bisection may land on any of them, so it has to go on to the
  // first.
  huit.AjouterTableau({1, 2, 3, 3, 3, 4, 5, 6});
  ASSERT_FALSE(huit.NonTrie());
  EXPECT_EQ(huit.IndexOf(3), 2);  // bisection
  ListeEntiers sept;
  sept.AjouterTableau({1, 2, 3, 3, 3, 4, 5});
  EXPECT_EQ(sept.IndexOf(3), 2);  // scan
  EXPECT_EQ(huit.LastIndexOf(3), 4);
  ListeEntiers trois;
  trois.AjouterTableau({1, 2, 3});
  // A miss returns -(Count + 1), not an insertion point: 0, 4 and 100 all give -4. Used as an
  // index, -4 + 3 = -1 is still refused, so a miss cannot name an item.
  for (int32_t absent : {0, 4, 100}) EXPECT_EQ(trois.IndexOf(absent), -4);
  EXPECT_EQ(trois.LastIndexOf(9), -4);
  EXPECT_TRUE(trois.Contient(2));
  EXPECT_EQ(huit.IndexOf(7), -9);
}

TEST(TypeListe, CopieSurEcriture) {
  ListeEntiers a;
  a.AjouterTableau({1, 2, 3});
  ListeEntiers b = a;
  b.Ajouter(4);
  b.SetItem(0, 9);
  EXPECT_EQ(Contenu(a), (QList<int32_t>{1, 2, 3}));
  EXPECT_EQ(Contenu(b), (QList<int32_t>{9, 2, 3, 4}));

  // The shared array handed out follows no later write of the list.
  QList<int32_t> tableau = a.GetTableau();
  EXPECT_EQ(a.Capacite(), 3);
  a.SetItem(1, 7);
  EXPECT_EQ(tableau, (QList<int32_t>{1, 2, 3}));

  // An iterator keeps the items it was made over.
  TypeListe<QString> s{QStringLiteral("x"), QStringLiteral("y")};
  auto it = s.GetEnumerator();
  s.SetItem(0, QStringLiteral("z"));
  s.Ajouter(QStringLiteral("w"));
  QStringList vus;
  while (it.MoveNext()) vus.append(it.GetCurrent());
  EXPECT_EQ(vus, (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
  QStringList parBoucle;
  for (const QString& v : s) parBoucle.append(v);
  EXPECT_EQ(parBoucle, (QStringList{QStringLiteral("z"), QStringLiteral("y"), QStringLiteral("w")}));
}

TEST(TypeListe, InsertionsDeplacementsEtSuppressions) {
  ListeEntiers l;
  l.AjouterTableau({1, 2, 3, 4, 5});
  l.Inserer(-1, 9);  // before the last
  EXPECT_EQ(Contenu(l), (QList<int32_t>{1, 2, 3, 4, 9, 5}));
  EXPECT_TRUE(l.NonTrie());
  l.Inserer(6, 0);  // at Count: appends
  EXPECT_EQ(l.GetItem(-1), 0);
  l.Deplacer(0, -1);
  EXPECT_EQ(Contenu(l), (QList<int32_t>{2, 3, 4, 9, 5, 0, 1}));
  l.Deplacer(5, 1);
  EXPECT_EQ(Contenu(l), (QList<int32_t>{2, 0, 3, 4, 9, 5, 1}));
  EXPECT_EQ(l.Extraire(-2), 5);
  l.SupprimerPlage(1, 2);
  EXPECT_EQ(Contenu(l), (QList<int32_t>{2, 4, 9, 1}));
  l.AjouterTableau({4, 7});
  // With true the search runs from the end: in 2, 4, 9, 1, 4, 7 the 4 at index 4 goes, not the one
  // at 1. Five items remain, so the miss on 8 returns -6.
  EXPECT_EQ(l.Supprimer(4, true), 4);
  EXPECT_EQ(l.Supprimer(8), -6);
  l.SupprimerTableau({2, 4});
  EXPECT_EQ(Contenu(l), (QList<int32_t>{9, 1, 7}));
  l.AjouterListe(l);
  EXPECT_EQ(Contenu(l), (QList<int32_t>{9, 1, 7, 9, 1, 7}));
  l.Ajouter(l.GetItem(0));
  EXPECT_EQ(l.GetItem(-1), 9);
}

TEST(TypeListe, MauvaisArgumentsRefusesSansRienPerdre) {
  ListeEntiers l;
  l.AjouterTableau({1, 2, 3});
  const QList<int32_t> avant = Contenu(l);
  AttendreException<ERangeError>([&] { l.SetItem(3, 0); }, ErreurEtendue);
  AttendreException<ERangeError>([&] { l.Inserer(5, 0); }, ErreurEtendue);
  AttendreException<ERangeError>([&] { l.Deplacer(0, 3); }, ErreurEtendue);
  AttendreException<ERangeError>([&] { l.Extraire(-4); }, ErreurEtendue);
  AttendreException<ERangeError>([&] { l.SupprimerPlage(3, 1); }, ErreurEtendue);
  AttendreException<ERangeError>([&] { l.SupprimerPlage(1, 3); }, ErreurEtendue);
  AttendreException<EArgumentException>([&] { l.SupprimerPlage(0, 0); }, ArgumentNonValide);
  AttendreException<EArgumentException>([&] { l.Reserver(-1); }, ArgumentNonValide);
  // InsererEspace does not enlarge the storage: refused once Compacter has removed the spare room,
  // it works after Reserver(10), where 3 + 2 items fit.
  l.Compacter();
  AttendreException<EArgumentException>([&] { l.InsererEspace(0, 1); }, ArgumentNonValide);
  EXPECT_EQ(Contenu(l), avant);
  l.Reserver(10);
  EXPECT_EQ(l.Capacite(), 10);
  l.InsererEspace(1, 2);
  EXPECT_EQ(Contenu(l), (QList<int32_t>{1, 0, 0, 2, 3}));
}

// A type of its own, so that replacing its comparer leaves the lists of the other tests alone.
struct Etiquette {
  int32_t Valeur;
};

TEST(TypeListe, ComparateurRemplacableUneSeuleFois) {
  TypeListe<Etiquette>::DefinirComparateur([](const Etiquette& a, const Etiquette& b) { return b.Valeur - a.Valeur; });
  TypeListe<Etiquette> l;
  l.Ajouter({3}).Ajouter({2});
  EXPECT_FALSE(l.NonTrie());  // decreasing is the order now
  AttendreException<ENotSupportedException>(
      [] { TypeListe<Etiquette>::DefinirComparateur(TComparerObjetsParRefs<Etiquette>::Default()); },
      QStringLiteral("Réaffectation double non autorisée"));
  // Lists of strings follow the locale from start-up, which took the one replacement.
  AttendreException<ENotSupportedException>(
      [] { TypeListe<QString>::DefinirComparateur(TComparerObjetsParRefs<QString>::Default()); },
      QStringLiteral("Réaffectation double non autorisée"));
}

TEST(TypeListe, ComparateurParDefautSelonLeType) {
  int a = 0, b = 0;
  EXPECT_LT(TComparerObjetsParRefs<int*>::Comparer(&a < &b ? &a : &b, &a < &b ? &b : &a), 0);
  // The order is by character code: B (0x42) precedes a (0x61).
  EXPECT_EQ(TComparerObjetsParRefs<QString>::Comparer(QStringLiteral("B"), QStringLiteral("a")), -1);
  EXPECT_EQ(TComparerObjetsParRefs<QList<uint32_t>>::Comparer({1, 2}, {1, 2, 0}), -1);
  // A signed 32-bit subtraction would give -2 here, hence the wrong order.
  EXPECT_EQ(TComparerObjetsParRefs<uint32_t>::Comparer(0xFFFFFFFFu, 1u), 1);
  EXPECT_EQ(ComparerChainesLocale(QStringLiteral("b"), QStringLiteral("a")), 1);
}

}  // namespace
