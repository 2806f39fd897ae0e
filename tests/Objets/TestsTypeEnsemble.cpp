/*
 * Checks an ordered set without duplicates, kept in contiguous storage that copies share until one
 * of them changes, along with a few behaviours of the matching list. The tests cover index rules,
 * bulk filling, union and difference, release of held interfaces, and capacity. The merges are
 * compared with std::set_union and std::set_difference, and their comparisons are counted to bound
 * their cost. The comparator is set per element type and not per set, so the counting test uses a
 * key type of its own.
 */
#include "Objets/ObjetInterfacable.h"
#include "Objets/TypeEnsemble.h"
#include "Objets/TypeListe.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/Guid.h"
#include "support/Impression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

namespace {

using EnsembleCardinaux = TypeEnsemble<uint32_t>;

TEST(TypeEnsemble, IndexNegatifRameneUneSeuleFois) {
  const EnsembleCardinaux e{5, 4, 3, 2, 1};
  // The values are stored as 1 to 5. A negative index has the count added once: -1 becomes 4 and
  // reads 5, -5 becomes 0 and reads 1, and -6 becomes -1, which is still out of range.
  EXPECT_EQ(e.GetItem(-1), 5u);
  EXPECT_EQ(e.GetItem(-5), 1u);
  for (int32_t index : {-6, 5}) {
    try {
      (void)e.GetItem(index);
      FAIL() << index;
    } catch (const ERangeError& erreur) {
      EXPECT_EQ(erreur.Message(), QStringLiteral("Erreur de vérification d'étendue"));
    }
  }
}

TEST(TypeEnsemble, AjouterGardeLOrdreStrictSansDoublon) {
  EnsembleCardinaux e;
  EXPECT_TRUE(e.Ajouter(5));
  EXPECT_TRUE(e.Ajouter(9));
  EXPECT_TRUE(e.Ajouter(1));
  EXPECT_FALSE(e.Ajouter(5));
  EXPECT_EQ(e.Count(), 3);
  EXPECT_EQ(e.EnTableau(), (QList<uint32_t>{1, 5, 9}));
  int32_t index = -1;
  // When the value is absent, index receives the place where it would go: 6 belongs at 2, between
  // 5 and 9.
  EXPECT_FALSE(e.Rechercher(6, index));
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(e.Rechercher(9, index));
  EXPECT_EQ(index, 2);
  // The third argument is where the search starts. The 1 at index 0 is skipped, so the answer is
  // false, with the starting index as insertion point.
  EXPECT_FALSE(e.Rechercher(1, index, 1));
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(e.Retirer(5));
  EXPECT_FALSE(e.Retirer(5));
  EXPECT_FALSE(e.Contient(5));
  // Removes the last element and returns it; 5 is already gone, so only 1 remains.
  EXPECT_EQ(e.Extraire(-1), 9u);
  EXPECT_EQ(e.EnTableau(), (QList<uint32_t>{1}));
  EXPECT_FALSE(EnsembleCardinaux().Contient(0));
}

// The same values are read below and above the threshold at which Initialiser sorts instead of inserting.
template <class T>
void VerifierInitialiser(const QList<T>& motif, const QList<T>& attendu) {
  // One value fewer than the threshold takes the insertion path and the threshold itself takes the
  // sorting path; for uint32_t that is 59 and 60 values.
  for (int32_t seuil : {TypeEnsemble<T>::SeuilTri() - 1, TypeEnsemble<T>::SeuilTri()}) {
    QList<T> valeurs;
    while (valeurs.size() < seuil) valeurs.append(motif[valeurs.size() % motif.size()]);
    TypeEnsemble<T> e;
    e.Ajouter(attendu.back());
    e.Initialiser(valeurs);
    EXPECT_EQ(e.EnTableau(), attendu) << seuil;
    // Room is reserved for the values given, duplicates included: 60 inputs holding 3 distinct
    // values leave a capacity of 60.
    EXPECT_EQ(e.Capacite(), seuil);
  }
  EXPECT_EQ(TypeEnsemble<T>::Create(motif).EnTableau(), attendu);
}

TEST(TypeEnsemble, InitialiserTrieEtDedoublonneDesDeuxCotesDuSeuil) {
  EXPECT_EQ(TypeEnsemble<uint32_t>::SeuilTri(), 60);
  EXPECT_EQ(TypeEnsemble<QString>::SeuilTri(), 3000);
  EXPECT_EQ(TypeEnsemble<TGUID>::SeuilTri(), 60);
  VerifierInitialiser<uint32_t>({3, 1, 3, 2}, {1, 2, 3});
  VerifierInitialiser<QString>({QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2")},
                               {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
}

TEST(TypeEnsemble, UnionEtDifference) {
  EnsembleCardinaux a{1, 3, 5, 7};
  const EnsembleCardinaux b{2, 3, 4, 9};
  const EnsembleCardinaux u = EnsembleCardinaux::Union(a, b);
  EXPECT_EQ(u.EnTableau(), (QList<uint32_t>{1, 2, 3, 4, 5, 7, 9}));
  // The union reserves the sum of both sizes, 4 + 4, although the shared 3 leaves only seven
  // elements.
  EXPECT_EQ(u.Capacite(), 8);
  EnsembleCardinaux d;
  d.AssignerDifference(a, b);
  EXPECT_EQ(d.EnTableau(), (QList<uint32_t>{1, 5, 7}));
  // The returned numbers count real changes: 2, 4 and 9 are added because 3 was there already, and
  // the removal below then takes out 2, 3, 4 and 9.
  EXPECT_EQ(a.AjouterEnsemble(b), 3);
  EXPECT_EQ(a, u);
  EXPECT_EQ(EnsembleCardinaux::RetirerEnsemble(a, b), 4);
  EXPECT_EQ(a.EnTableau(), (QList<uint32_t>{1, 5, 7}));
  EnsembleCardinaux::Inclure(a, {0, 7, 8});
  EXPECT_EQ(a.EnTableau(), (QList<uint32_t>{0, 1, 5, 7, 8}));
  EnsembleCardinaux::DifferenceEnsembles(a, {1, 8, 100});
  EXPECT_EQ(a.EnTableau(), (QList<uint32_t>{0, 5, 7}));
  // Source and target are the same set here, so the removal must not lose its place as the set it
  // reads shrinks.
  EXPECT_EQ(EnsembleCardinaux::RetirerEnsemble(a, a), 3);
  EXPECT_EQ(a.Count(), 0);
  EXPECT_FALSE(a == b);
}

TEST(TypeEnsemble, CopieSurEcritureEtIterateur) {
  EnsembleCardinaux a{1, 2, 3};
  EnsembleCardinaux b = a;
  // Taken before both changes, the enumerator keeps the storage as it was and goes on to see 1, 2,
  // 3, whatever a and b do afterwards.
  auto it = a.GetEnumerator();
  b.Ajouter(0);
  a.Retirer(2);
  EXPECT_EQ(b.EnTableau(), (QList<uint32_t>{0, 1, 2, 3}));
  QList<uint32_t> vus;
  while (it.MoveNext()) vus.append(it.GetCurrent());
  EXPECT_EQ(vus, (QList<uint32_t>{1, 2, 3}));
  QList<uint32_t> parBoucle;
  for (uint32_t v : a) parBoucle.append(v);
  EXPECT_EQ(parBoucle, (QList<uint32_t>{1, 3}));
}

TEST(TypeEnsemble, ChainesSelonLaLangueEtSensiblesALaCasse) {
  TypeEnsemble<QString> e;
  EXPECT_TRUE(e.Ajouter(QStringLiteral("mot")));
  EXPECT_TRUE(e.Ajouter(QStringLiteral("Mot")));
  EXPECT_FALSE(e.Ajouter(QStringLiteral("mot")));
  EXPECT_EQ(e.Count(), 2);
  // The order of strings is fixed for the type, so an attempt to replace their comparator is
  // refused.
  EXPECT_THROW(TypeEnsemble<QString>::DefinirComparateur(TComparerObjetsParRefs<QString>::Default()),
               ENotSupportedException);
}

TEST(TypeEnsemble, LesInterfacesSeComparentParIdentite) {
  struct TInterlocuteur : TObjetInterfacable {
    TInterlocuteur() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  };
  QList<IPtr<IInterface>> objets;
  for (int i = 0; i < 3; ++i) objets.append(IPtr<IInterface>(CreerInterface<TInterlocuteur>()->CommeIInterface()));
  TypeEnsemble<IPtr<IInterface>> ensemble;
  for (const IPtr<IInterface>& o : objets) EXPECT_TRUE(ensemble.Ajouter(o));
  EXPECT_FALSE(ensemble.Ajouter(objets[1]));
  EXPECT_EQ(ensemble.Count(), 3);
  for (const IPtr<IInterface>& o : objets) EXPECT_TRUE(ensemble.Contient(o));
  // The list objets keeps the first three alive, so this new object cannot share an address with
  // one of them; being of the same class does not make it equal.
  EXPECT_FALSE(ensemble.Contient(IPtr<IInterface>(CreerInterface<TInterlocuteur>()->CommeIInterface())));
  EXPECT_TRUE(ensemble.Retirer(objets[0]));
  EXPECT_FALSE(ensemble.Contient(objets[0]));

  TypeListe<IPtr<IInterface>> liste;
  for (const IPtr<IInterface>& o : objets) liste.Ajouter(o);
  EXPECT_EQ(liste.IndexOf(objets[2]), 2);
}

// Emptying a set or a list releases what it held at once; a copy that shares the storage keeps its own.
TEST(TypeEnsemble, ViderRelacheCeQuIlTenait) {
  // Counts the living instances through a reference, so the counter must be declared before the
  // containers that hold them.
  struct TTemoinEnsemble : TObjetInterfacable {
    explicit TTemoinEnsemble(int& vivants) : TObjetInterfacable(TLiberation::AuDernierRelease), Vivants(vivants) {
      ++Vivants;
    }
    ~TTemoinEnsemble() override { --Vivants; }
    int& Vivants;
  };
  int vivants = 0;
  {
    TypeEnsemble<IPtr<IInterface>> ensemble;
    TypeListe<IPtr<IInterface>> liste;
    for (int i = 0; i < 3; ++i) {
      // This local reference ends with each turn of the loop, leaving the set and the list as the
      // only holders.
      const IPtr<IInterface> o(CreerInterface<TTemoinEnsemble>(vivants)->CommeIInterface());
      ensemble.Ajouter(o);
      liste.Ajouter(o);
    }
    EXPECT_EQ(vivants, 3);
    const TypeEnsemble<IPtr<IInterface>> copie = ensemble;
    ensemble.Vider();
    EXPECT_EQ(ensemble.Count(), 0);
    liste.Vider();
    EXPECT_EQ(vivants, 3);  // the copy holds them
    EXPECT_EQ(copie.Count(), 3);
    // This copy shares storage with copie, so emptying it must detach it and leave the three
    // elements of copie alone.
    TypeEnsemble<IPtr<IInterface>> autre = copie;
    autre.Vider();
    EXPECT_EQ(copie.Count(), 3);
  }
  EXPECT_EQ(vivants, 0);
  TypeEnsemble<IPtr<IInterface>> seul;
  seul.Ajouter(IPtr<IInterface>(CreerInterface<TTemoinEnsemble>(vivants)->CommeIInterface()));
  EXPECT_EQ(vivants, 1);
  seul.Vider();
  EXPECT_EQ(vivants, 0);
  EXPECT_TRUE(seul.Ajouter(IPtr<IInterface>(CreerInterface<TTemoinEnsemble>(vivants)->CommeIInterface())));
  TypeListe<IPtr<IInterface>> liste;
  // The same object is now held twice, so emptying the set leaves it alive and emptying the list
  // destroys it.
  liste.Ajouter(seul[0]);
  seul.Vider();
  EXPECT_EQ(vivants, 1);
  liste.Vider();
  EXPECT_EQ(vivants, 0);
}

TEST(TypeListe, LesDatesEtLesReelsGardentLOrdreUsuel) {
  // The grade order is for the lists of grades only: 0.0 comes before 1.0 in a list of dates.
  TypeListe<TDateTime> dates;
  dates.Ajouter(1.0);
  dates.Ajouter(0.0);
  dates.Ajouter(-1.5);
  dates.Trier();
  EXPECT_EQ(dates.ToArray(), (QList<TDateTime>{-1.5, 0.0, 1.0}));
  TypeEnsemble<double> reels{2.0, -0.0, 1.0};
  // The first element is -0.0, which compares equal to 0.0, so this checks that zero comes before
  // 1.0 and not which zero it is.
  EXPECT_EQ(reels.EnTableau().first(), 0.0);
}

TEST(TypeEnsemble, MauvaisArgumentsRefusesSansRienPerdre) {
  EnsembleCardinaux e{1, 2};
  // With two elements, 3 lies beyond even the end position 2. For SupprimerIndex, 2 is already too
  // far, since it must name an existing element.
  EXPECT_THROW(e.Inserer(3, 9), ERangeError);
  EXPECT_THROW(e.Inserer(-1, 9), ERangeError);
  EXPECT_THROW(e.SupprimerIndex(2), ERangeError);
  EXPECT_THROW(e.Reserver(-1), EArgumentException);
  EXPECT_EQ(e.EnTableau(), (QList<uint32_t>{1, 2}));
  e.Reserver(100);
  EXPECT_EQ(e.Capacite(), 100);
  // Capacity shrinks from the 100 reserved to the two elements really held.
  e.Compacter();
  EXPECT_EQ(e.Capacite(), 2);
}

// A key whose comparisons are counted, to show that merges cost linear time.
struct Compte {
  uint32_t Valeur;
};
int64_t gComparaisons = 0;

TEST(TypeEnsemble, UnionEtDifferenceDUnMillionEnTempsLineaire) {
  // Compte has no ordering operator, so the comparator is set before the first insertion. It
  // captures nothing and counts in the variable at namespace scope.
  TypeEnsemble<Compte>::DefinirComparateur([](const Compte& a, const Compte& b) {
    ++gComparaisons;
    return (a.Valeur > b.Valeur) - (a.Valeur < b.Valeur);
  });
  constexpr int32_t n = 1000000;
  std::mt19937 alea(7);
  TypeEnsemble<Compte> a, b;
  uint32_t va = 0, vb = 0;
  for (int32_t i = 0; i < n; ++i) {
    // Each value exceeds the one before by 1 to 3, so insertions come in ascending order without
    // duplicates and both sets hold exactly n elements.
    a.Ajouter({va += 1 + alea() % 3});
    b.Ajouter({vb += 1 + alea() % 3});
  }
  // Building the sets compared keys too; the count restarts so that only the union is measured.
  gComparaisons = 0;
  const TypeEnsemble<Compte> u = TypeEnsemble<Compte>::Union(a, b);
  // A linear merge settles at least one element per comparison, so two sets of n need at most 2n.
  // A binary search for each element would take about 20 comparisons apiece.
  EXPECT_LE(gComparaisons, 2 * n);
  gComparaisons = 0;
  TypeEnsemble<Compte> d;
  d.AssignerDifference(a, b);
  EXPECT_LE(gComparaisons, 4 * n);
  // The union holds all of b plus the elements of a that b lacks, which ties the two results
  // together.
  EXPECT_EQ(u.Count(), b.Count() + d.Count());
  std::vector<uint32_t> va2, vb2, attendu;
  for (const Compte& c : a) va2.push_back(c.Valeur);
  for (const Compte& c : b) vb2.push_back(c.Valeur);
  std::set_difference(va2.begin(), va2.end(), vb2.begin(), vb2.end(), std::back_inserter(attendu));
  std::vector<uint32_t> obtenu;
  for (const Compte& c : d) obtenu.push_back(c.Valeur);
  EXPECT_EQ(obtenu, attendu);
}

}  // namespace

namespace {

struct CasFusion {
  int TailleA;
  int TailleB;
};

class FusionEnsembles : public ::testing::TestWithParam<CasFusion> {};

}  // namespace

// Linear merge for sizes alike, galloping for sizes far apart: the same values as the standard algorithms.
TEST_P(FusionEnsembles, UnionEtDifferenceCommeLesAlgorithmesStandard) {
  // The seed comes from the sizes, so each case has its own data and gives the same data on each
  // run.
  std::mt19937 alea(GetParam().TailleA * 7919 + GetParam().TailleB);
  // The range grows with the sizes, 0 to 1741 for 300 and 280, which keeps values dense enough for
  // the two sets to overlap. With both sizes at zero it is still a valid range, 0 to 1.
  std::uniform_int_distribution<uint32_t> valeurs(0, 3 * (GetParam().TailleA + GetParam().TailleB) + 1);
  QList<uint32_t> a, b;
  for (int i = 0; i < GetParam().TailleA; ++i) a.append(valeurs(alea));
  for (int i = 0; i < GetParam().TailleB; ++i) b.append(valeurs(alea));
  const EnsembleCardinaux ea = EnsembleCardinaux::Create(a), eb = EnsembleCardinaux::Create(b);
  // The standard algorithms need sorted input, so they read the values back from the sets, where
  // the duplicates drawn are already gone.
  const QList<uint32_t> ta = ea.EnTableau(), tb = eb.EnTableau();
  std::vector<uint32_t> attendu;
  std::set_union(ta.begin(), ta.end(), tb.begin(), tb.end(), std::back_inserter(attendu));
  const QList<uint32_t> unionObtenue = EnsembleCardinaux::Union(ea, eb).EnTableau();
  EXPECT_EQ(std::vector<uint32_t>(unionObtenue.begin(), unionObtenue.end()), attendu);
  // The inserter appends, so the union must be cleared before the difference is written.
  attendu.clear();
  std::set_difference(ta.begin(), ta.end(), tb.begin(), tb.end(), std::back_inserter(attendu));
  EnsembleCardinaux difference;
  difference.AssignerDifference(ea, eb);
  const QList<uint32_t> differenceObtenue = difference.EnTableau();
  EXPECT_EQ(std::vector<uint32_t>(differenceObtenue.begin(), differenceObtenue.end()), attendu);
}

// Uneven sizes appear both ways round, such as 400 and 50 then 50 and 400, because difference is
// not symmetric and either side may be the one to gallop through.
INSTANTIATE_TEST_SUITE_P(Tailles, FusionEnsembles,
                         ::testing::Values(CasFusion{0, 0}, CasFusion{0, 50}, CasFusion{50, 0}, CasFusion{300, 280},
                                           CasFusion{400, 50}, CasFusion{50, 400}, CasFusion{1000, 10},
                                           CasFusion{10, 1000}, CasFusion{1, 1000}, CasFusion{5000, 4000},
                                           CasFusion{2000, 2000}),
                         [](const ::testing::TestParamInfo<CasFusion>& cas) {
                           // Test names accept only letters, digits and underscores and must be
                           // unique; 300 and 280 give A300_B280.
                           return "A" + std::to_string(cas.param.TailleA) + "_B" + std::to_string(cas.param.TailleB);
                         });

// Numbers with negative values and reals merge in their usual order, through the typed merges as well.
TEST(TypeEnsemble, UnionEtDifferenceDeNombresSignesEtReels) {
  const TypeEnsemble<int32_t> a{-5, -1, 0, 3, 7, 9}, b{-7, -5, 0, 2, 9, 11};
  EXPECT_EQ(TypeEnsemble<int32_t>::Union(a, b).EnTableau(), (QList<int32_t>{-7, -5, -1, 0, 2, 3, 7, 9, 11}));
  TypeEnsemble<int32_t> d;
  d.AssignerDifference(a, b);
  EXPECT_EQ(d.EnTableau(), (QList<int32_t>{-1, 3, 7}));
  // Swapping the operands gives the other half, and the earlier -1, 3, 7 in d are replaced, not
  // added to.
  d.AssignerDifference(b, a);
  EXPECT_EQ(d.EnTableau(), (QList<int32_t>{-7, 2, 11}));

  // 0.25 and 1.0 differ by less than one, a gap that would vanish if their difference were cut to
  // an integer.
  const TypeEnsemble<double> x{-2.5, 0.25, 1.5, 1e9}, y{-2.5, 1.0, 1e9};
  EXPECT_EQ(TypeEnsemble<double>::Union(x, y).EnTableau(), (QList<double>{-2.5, 0.25, 1.0, 1.5, 1e9}));
  TypeEnsemble<double> dx;
  dx.AssignerDifference(x, y);
  EXPECT_EQ(dx.EnTableau(), (QList<double>{0.25, 1.5}));
}
