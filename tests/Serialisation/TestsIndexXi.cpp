/*
 * Checks the indexes that keep the articles of an in-memory table in key order, and the
 * calculations that fill a rank or a boolean field from the other fields. An index is a hook of
 * its table: it can refuse an addition or a change, and it follows those that are accepted. A
 * unique index finds the place while it checks the key, whereas a non-unique one can leave
 * articles waiting until its order is read. Article numbers and positions start at 1, and 0 stands
 * for none or refused. The fixture gives each test an empty table and puts the library options
 * back afterwards.
 */
#include "Serialisation/Tables/IndexXi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

using namespace Qt::StringLiterals;

namespace {

struct TypeServeur {
  QString Nom;
  int32_t Port;
  bool ConnexionDirecte;
  // Serveur leaves Rang at 0 and Visible at false, so other values in these two fields come from
  // the calculations under test.
  int32_t Rang;
  // Number of the parent article, 0 for a root. It may name an article added later, or form a
  // loop.
  uint32_t Pere;
  bool Visible;
};
// Gives the fields the names by which indexes, filters and calculations find them, such as "Nom"
// or "!ConnexionDirecte".
ORQ_RECORD(TypeServeur, ORQ_CHAMP(Nom), ORQ_CHAMP(Port), ORQ_CHAMP(ConnexionDirecte), ORQ_CHAMP(Rang),
           ORQ_CHAMP(Pere), ORQ_CHAMP(Visible))

using TXiServeurs = TXi<TypeServeur>;

TypeServeur Serveur(const QString& nom, int32_t port = 0, bool direct = false, uint32_t pere = 0) {
  return TypeServeur{nom, port, direct, 0, pere, false};
}

class IndexXiTest : public ::testing::Test {
 protected:
  // One test switches on an option shared by the whole library; publishing the saved copy keeps it
  // from reaching the tests that follow.
  void TearDown() override { PublicationOptionsLibrairies().Publier(FOptions); }
  // A copy taken when the fixture is built, before the test body can change anything.
  const TypeOptionsLibrairies FOptions = *OptionsLibrairies();
  TXiServeurs FTable;
};

// Registered after an index: the comparisons counted once every hook accepted a change, and once the index
// placed it.
class TTemoinComparaisons : public THookXi {
 public:
  TTemoinComparaisons(TCustomXi* ATable, const int32_t* AComparaisons) : THookXi(ATable), FComparaisons(AComparaisons) {}
  bool PeutAjouter(uint32_t, const void*) override { return Noter(); }
  void ApresAjout(uint32_t) override { FApres = *FComparaisons; }
  bool PeutModifier(uint32_t, const void*, const void*) override { return Noter(); }
  void ApresModification(uint32_t) override { FApres = *FComparaisons; }
  // The witness has no state to save or restore, so it returns no transaction object and the two
  // methods below do nothing.
  std::unique_ptr<TObject> DebutTransaction() override { return nullptr; }
  void AnnulerTransaction(TObject*) override {}
  void ValiderTransaction(TObject*) override {}
  // The two starting values differ, so a test comparing them fails if the hooks were never called.
  int32_t FAvant = -1;
  int32_t FApres = -2;

 private:
  bool Noter() {
    FAvant = *FComparaisons;
    return true;
  }
  const int32_t* FComparaisons;
};

TEST_F(IndexXiTest, UnArticleUniqueVaALaPlaceTrouveeEnVerifiantSaCle) {
  int32_t comparaisons = 0;
  TIndexComparaison_* index = CreerIndex(&FTable, [&comparaisons](const void* a, const void* b, int32_t) {
    ++comparaisons;
    return static_cast<const TypeServeur*>(a)->Nom.compare(static_cast<const TypeServeur*>(b)->Nom);
  }, true);
  auto* temoin = Creer<TTemoinComparaisons>(&FTable, &comparaisons);
  FTable.AjouterHook(temoin);
  // Works out the expected order from the records alone, without the index, so that the tree is
  // compared with an independent result.
  auto ordreAttendu = [&] {
    std::vector<uint32_t> numeros = FTable.GetNumeros();
    std::stable_sort(numeros.begin(), numeros.end(),
                     [&](uint32_t a, uint32_t b) { return FTable.Article(a).Nom < FTable.Article(b).Nom; });
    return numeros;
  };
  // Enough articles for the tree to have inner nodes.
  for (int i = 0; i < 200; ++i) {
    // As 37 and 200 have no common factor, (i * 37) % 200 takes each value from 0 to 199 once:
    // n000, n037, n074 and so on. The keys arrive out of order and without a duplicate that the
    // unique index would refuse.
    ASSERT_NE(FTable.Ajouter(Serveur(u'n' + QString::number((i * 37) % 200).rightJustified(3, u'0'))), 0u);
    ASSERT_EQ(temoin->FApres, temoin->FAvant) << "a second search placed article " << i + 1;
  }
  EXPECT_EQ(index->GetNumeros(), ordreAttendu());
  // The new names reach both ends and the middle: article 1 goes from n000 to the end, article 2
  // to the start, and article 3 from n074 to just after n100. Article 150 moves twice, first near
  // the start, then past "zz".
  const struct {
    uint32_t Numero;
    const char16_t* Nom;
  } modifications[] = {{1, u"zz"}, {2, u"a"}, {3, u"n100x"}, {150, u"n000a"}, {150, u"zzz"}, {4, u"n003b"}, {5, u"b"}};
  for (const auto& m : modifications) {
    TypeServeur s = FTable.Article(m.Numero);
    s.Nom = QString::fromUtf16(m.Nom);
    ASSERT_TRUE(FTable.Modifier(m.Numero, s)) << m.Numero;
    EXPECT_EQ(temoin->FApres, temoin->FAvant) << "a second search placed article " << m.Numero;
    EXPECT_EQ(index->GetNumeros(), ordreAttendu()) << m.Numero;
    index->VerifierOrdre();
  }
  // Inside a level, and rolled back.
  const std::vector<uint32_t> avant = index->GetNumeros();
  FTable.DebutTransaction();
  TypeServeur s = FTable.Article(7);
  s.Nom = u"0"_s;
  ASSERT_TRUE(FTable.Modifier(7, s));
  ASSERT_NE(FTable.Ajouter(Serveur(u"00"_s)), 0u);
  // Inside the transaction the index already shows the changes: "0" sorts before "00", and both
  // before the names that begin with a letter.
  EXPECT_EQ(index->NumeroA(1), 7u);
  FTable.AnnulerTransaction();
  // The rollback has to undo both steps, putting article 7 back under its old name and taking the
  // added article out.
  EXPECT_EQ(index->GetNumeros(), avant);
}

TEST_F(IndexXiTest, UniqueRefuseUneSecondeCleEgale) {
  TIndexComparaison_* index = CreerIndexChamps(&FTable, {u"Nom"_s}, true);
  EXPECT_EQ(FTable.Ajouter(Serveur(u"alpha"_s)), 1u);
  EXPECT_EQ(FTable.Ajouter(Serveur(u"alpha"_s)), 0u);
  EXPECT_EQ(FTable.DernierResultat(), cXiAjoutRefuse);
  EXPECT_EQ(FTable.HookRefus(), index);
  // The refused addition used up no number, so the next article gets 2 and not 3.
  EXPECT_EQ(FTable.Ajouter(Serveur(u"beta"_s)), 2u);
  // The refusal leaves article 2 as "beta". The next change, to "aaa", is accepted and puts it
  // before article 1.
  EXPECT_FALSE(FTable.Modifier(2, Serveur(u"alpha"_s)));
  EXPECT_EQ(FTable.DernierResultat(), cXiModificationRefusee);
  EXPECT_TRUE(FTable.Modifier(2, Serveur(u"aaa"_s)));
  EXPECT_EQ(index->GetNumeros(), (std::vector<uint32_t>{2, 1}));
  // A search key is a whole record, of which only the indexed fields count.
  TypeServeur cle = Serveur(u"alpha"_s);
  EXPECT_EQ(index->Chercher(&cle), 1u);
  EXPECT_EQ(index->PositionDe(1), 2);
  EXPECT_EQ(index->ToString(), u"TIndexComparaison_ [Nom]"_s);
}

TEST_F(IndexXiTest, NonUniqueOrdonneLesEgauxParNumero) {
  TIndexComparaison_* index = CreerIndexChamps(&FTable, {u"Nom"_s}, false);
  for (const char16_t* nom : {u"b", u"a", u"b", u"a", u"c"}) FTable.Ajouter(Serveur(QString::fromUtf16(nom)));
  // Articles 2 and 4 are "a", 1 and 3 are "b", 5 is "c". Within equal names the smaller number
  // comes first, whatever happens to the rest of the table.
  EXPECT_EQ(index->GetNumeros(), (std::vector<uint32_t>{2, 4, 1, 3, 5}));
  EXPECT_EQ(index->NbElements(), 5);
  TypeServeur cle = Serveur(u"b"_s);
  EXPECT_EQ(index->ChercherTous(&cle), (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(index->NbEgaux(&cle), 2);
  // Positions run from 1 to NbElements; a position outside that range gives 0 instead of an error.
  EXPECT_EQ(index->NumeroA(0), 0u);
  EXPECT_EQ(index->NumeroA(6), 0u);
  for (int32_t p = 1; p <= 5; ++p) EXPECT_EQ(index->PositionDe(index->NumeroA(p)), p);
  FTable.SupprimerArticle(3);
  EXPECT_EQ(index->GetNumeros(), (std::vector<uint32_t>{2, 4, 1, 5}));
  // 9 is not in the index and is dropped, and the repeated 1 is kept once. The rest comes out in
  // index order: 2 at place 1, 1 at place 3, 5 at place 4.
  EXPECT_EQ(index->FiltrerEtTrierNumeros({5, 1, 1, 9, 2}, true), (std::vector<uint32_t>{2, 1, 5}));
}

// The keys of a part of the order rewritten in the records, outside the index: the part's places rewritten with
// the part's numbers in their new order leave the index as one built again, its searches included. While
// articles wait to be placed, inside a transaction and for places beyond the last, nothing is written.
TEST_F(IndexXiTest, RemplacerPlacesRetoucheUnePartieOuRefuseSansRienChanger) {
  constexpr int32_t n = 3000;
  TIndexComparaison_* index = CreerIndexChamps(&FTable, {u"Port"_s}, false);
  for (int32_t i = 1; i <= n; ++i) ASSERT_NE(FTable.Ajouter(Serveur(u"s"_s, i)), 0u);
  // Reading the order also places the articles still waiting; RemplacerPlaces would refuse as long
  // as any are left.
  const std::vector<uint32_t> avant = index->GetNumeros();
  // Places 1001 to 2500 (over several leaves and both inner nodes of the tree): their ports in reverse order.
  constexpr int32_t premiere = 1001;
  constexpr int32_t derniere = 2500;
  std::vector<uint32_t> partie(avant.begin() + (premiere - 1), avant.begin() + derniere);
  for (uint32_t numero : partie) {
    // Writes straight into the stored record, so no hook runs and the index does not learn of the
    // new keys. Until the places are rewritten, its order contradicts the records.
    auto* serveur = static_cast<TypeServeur*>(const_cast<void*>(FTable.Contenu(numero)));
    // The port p becomes 3501 - p: 1001 turns into 2500 and 2500 into 1001. The set of ports stays
    // the same, so the part still fits between its neighbours.
    serveur->Port = premiere + derniere - serveur->Port;
  }
  std::reverse(partie.begin(), partie.end());
  // Place 0 lies before the first one. From place 2996, ten numbers would end at 3005, past the
  // 3000 places there are.
  const struct {
    const char* Cas;
    int32_t Premiere;
    size_t Nombre;
  } refus[] = {{"before the first place", 0, 10}, {"beyond the last", n - 4, 10}};
  for (const auto& r : refus) {
    EXPECT_FALSE(index->RemplacerPlaces(r.Premiere, std::span(partie).first(r.Nombre))) << r.Cas;
    EXPECT_EQ(index->GetNumeros(), avant) << r.Cas;
  }
  FTable.DebutTransaction();
  EXPECT_FALSE(index->RemplacerPlaces(premiere, partie));
  FTable.AnnulerTransaction();
  EXPECT_EQ(index->GetNumeros(), avant);

  ASSERT_TRUE(index->RemplacerPlaces(premiere, partie));
  // Built from the records as they now stand, so it gives the order the retouched index has to
  // match.
  TIndexComparaison_* reconstruit = CreerIndexChamps(&FTable, {u"Port"_s}, false);
  const std::vector<uint32_t> apres = index->GetNumeros();
  EXPECT_EQ(apres, reconstruit->GetNumeros());
  // After the rewriting, the article at place p has port p again, so a key with that port must
  // find the number at that place.
  for (int32_t p = n; p >= 1; --p) {
    ASSERT_EQ(index->PositionDe(apres[static_cast<size_t>(p - 1)]), p);
    const TypeServeur cle = Serveur(QString(), p);
    ASSERT_EQ(index->Chercher(&cle), apres[static_cast<size_t>(p - 1)]);
  }

  // An article added waits to be placed: nothing is written.
  const uint32_t ajoute = FTable.Ajouter(Serveur(u"t"_s, 0));
  EXPECT_FALSE(index->RemplacerPlaces(1, std::span(apres).first(5)));
  std::vector<uint32_t> attendu = apres;
  // The refused call must not lose the waiting article. Reading the order places it, and its port
  // 0 puts it before all the others.
  attendu.insert(attendu.begin(), ajoute);
  EXPECT_EQ(index->GetNumeros(), attendu);
}

// Articles added in key order, or in reverse order, are one run for the bulk placement's sort: about two
// comparisons per article in all (one in the sort, one to append at the end of the tree), where a merge sort
// would compare each article again at every level of its merges.
TEST_F(IndexXiTest, UnRemplissageEnOrdreSePlaceEnDeuxComparaisonsParArticle) {
  constexpr int32_t n = 1000;
  for (const bool croissant : {true, false}) {
    SCOPED_TRACE(croissant ? "croissant" : "décroissant");
    // A table for each pass, so that numbers start again at 1 and no other index is involved.
    TXiServeurs table;
    int32_t comparaisons = 0;
    TIndexComparaison_* index = CreerIndex(&table, [&comparaisons](const void* a, const void* b, int32_t) {
      ++comparaisons;
      return static_cast<const TypeServeur*>(a)->Nom.compare(static_cast<const TypeServeur*>(b)->Nom);
    }, false);
    for (int32_t i = 0; i < n; ++i)
      ASSERT_NE(table.Ajouter(Serveur(u'n' + QString::number(croissant ? i : n - 1 - i).rightJustified(4, u'0'))), 0u);
    // Leaves out what the additions cost: the limit applies to the placement done by GetNumeros.
    // For 1000 articles it is 2000 comparisons, where about ten merge levels would need several
    // times as many.
    comparaisons = 0;
    const std::vector<uint32_t> numeros = index->GetNumeros();
    EXPECT_LE(comparaisons, 2 * n);
    ASSERT_EQ(numeros.size(), static_cast<size_t>(n));
    // In ascending order the number at index p is p + 1. In descending order the article added
    // last has the smallest name, so index 0 holds number 1000 and the last index number 1.
    for (int32_t p = 0; p < n; ++p)
      EXPECT_EQ(numeros[static_cast<size_t>(p)], static_cast<uint32_t>(croissant ? p + 1 : n - p)) << p;
  }
}

TEST_F(IndexXiTest, FiltreBooleenInverse) {
  // The filter names a boolean field, and the leading "!" inverts it: only articles whose
  // ConnexionDirecte is false are indexed.
  TIndexComparaison_* index = CreerIndexChamps(&FTable, {u"Nom"_s}, false, u"!ConnexionDirecte"_s);
  FTable.Ajouter(Serveur(u"a"_s, 1, true));
  FTable.Ajouter(Serveur(u"b"_s, 2, false));
  FTable.Ajouter(Serveur(u"c"_s, 3, false));
  EXPECT_EQ(index->GetNumeros(), (std::vector<uint32_t>{2, 3}));
  // The name stays the same, yet the article leaves the index because the filter no longer accepts
  // it. The change to article 1 below does the opposite and brings it in.
  FTable.Modifier(3, Serveur(u"c"_s, 3, true));
  EXPECT_EQ(index->GetNumeros(), (std::vector<uint32_t>{2}));
  FTable.Modifier(1, Serveur(u"a"_s, 1, false));
  EXPECT_EQ(index->GetNumeros(), (std::vector<uint32_t>{1, 2}));
  // An index created on a filled table takes in the articles already there, here only the third.
  TIndexComparaison_* directs = CreerIndexChamps(&FTable, {u"Nom"_s}, true, u"ConnexionDirecte"_s);
  EXPECT_EQ(directs->GetNumeros(), (std::vector<uint32_t>{3}));
  EXPECT_EQ(FTable.Ajouter(Serveur(u"a"_s, 9, false)), 4u) << "not indexed: no conflict";
  EXPECT_THROW(CreerIndexChamps(&FTable, {u"Nom"_s}, true, u"Absent"_s), EExceptionErreurCreationIndex);
}

TEST_F(IndexXiTest, ChercherAuNiveauUnEtCurseurSurCle) {
  TIndexComparaison_* index = CreerIndexChamps(&FTable, {u"Nom"_s, u"Port"_s}, true);
  FTable.Ajouter(Serveur(u"b"_s, 2));
  FTable.Ajouter(Serveur(u"a"_s, 9));
  FTable.Ajouter(Serveur(u"b"_s, 1));
  FTable.Ajouter(Serveur(u"c"_s, 1));
  TypeServeur cle = Serveur(u"b"_s, 99);
  // With 1 only the first field is compared, so the port 99 is ignored and the first "b" in order
  // is found, article 3 with port 1. With 0 the whole key counts, and no article has "b" with port
  // 99.
  EXPECT_EQ(index->Chercher(&cle, 1), 3u);
  EXPECT_EQ(index->Chercher(&cle, 0), 0u);
  TParcoursXi p;
  index->PlacerSurCle(p, &cle, 1);
  std::vector<uint32_t> vus;
  // PlacerSurCle already stands on the first match, so the number is read before the first call of
  // Suivant. The walk ends after the last "b" and does not run on to "c".
  while (p.FEtat == 1) {
    vus.push_back(p.Numero());
    if (!p.Suivant()) break;
  }
  EXPECT_EQ(vus, (std::vector<uint32_t>{3, 1}));
}

TEST_F(IndexXiTest, ModifierSansChangerLaCleNeToucheRien) {
  TIndexComparaison_* index = CreerIndexChamps(&FTable, {u"Nom"_s}, true);
  FTable.Ajouter(Serveur(u"a"_s, 1));
  FTable.Ajouter(Serveur(u"b"_s, 1));
  const std::vector<uint32_t> avant = index->GetNumeros();
  TParcoursXi p;
  p.Initialiser(index);
  ASSERT_TRUE(p.Suivant());
  const int32_t modifs = p.FModifs;
  // The port is not part of the key. The counter held by the cursor must therefore stay the same,
  // and the walk goes on with no need to find its place again.
  FTable.Modifier(1, Serveur(u"a"_s, 42));
  EXPECT_EQ(index->GetNumeros(), avant);
  ASSERT_TRUE(p.Suivant());
  EXPECT_EQ(p.FModifs, modifs);
  EXPECT_EQ(p.Numero(), 2u);
}

TEST_F(IndexXiTest, ParcoursRelocaliseNeSauteAucuneLigne) {
  TIndexComparaison_* index = CreerIndexChamps(&FTable, {u"Nom"_s}, true);
  for (const char16_t* nom : {u"b", u"d", u"f", u"h"}) FTable.Ajouter(Serveur(QString::fromUtf16(nom)));
  TParcoursXi p;
  p.Initialiser(index);
  ASSERT_TRUE(p.Suivant());
  ASSERT_EQ(p.Numero(), 1u);  // "b"
  // The current article moves after "d": the walk goes on with what follows it, "f".
  FTable.Modifier(1, Serveur(u"e"_s));
  ASSERT_TRUE(p.Suivant());
  EXPECT_EQ(p.Numero(), 3u);
  ASSERT_TRUE(p.Suivant());
  EXPECT_EQ(p.Numero(), 4u);
  EXPECT_FALSE(p.Suivant());
}

TEST_F(IndexXiTest, ResoudreRefusRenommeAuPlusCinqFois) {
  TIndexComparaison_* index = CreerIndexChamps(&FTable, {u"Nom"_s}, true);
  FTable.Ajouter(Serveur(u"nom.ext"_s));
  TypeServeur s = Serveur(u"nom.ext"_s);
  // Changes only the record passed in: "_dupl" goes before the last point, again and again until
  // the name is free. Adding the record is left to the caller.
  EXPECT_TRUE(index->ResoudreRefus(&s));
  EXPECT_EQ(s.Nom, u"nom_dupl.ext"_s);
  FTable.Ajouter(s);
  s = Serveur(u"nom.ext"_s);
  EXPECT_TRUE(index->ResoudreRefus(&s));
  EXPECT_EQ(s.Nom, u"nom_dupl_dupl.ext"_s);
  QString n = u"nom.ext"_s;
  // The first addition is refused, as nom_dupl.ext is already there; the other four take the names
  // with two to five suffixes.
  for (int i = 0; i < 5; ++i) {  // up to five "_dupl": every rename is taken
    n.insert(n.lastIndexOf(u'.'), u"_dupl");
    FTable.Ajouter(Serveur(n));
  }
  s = Serveur(u"nom.ext"_s);
  EXPECT_FALSE(index->ResoudreRefus(&s));
  // Without a point the suffix goes at the end. No article is called "nom", yet the record is
  // renamed: the method takes the key as already refused and tries only new names.
  TypeServeur sansPoint = Serveur(u"nom"_s);
  EXPECT_TRUE(index->ResoudreRefus(&sansPoint));
  EXPECT_EQ(sansPoint.Nom, u"nom_dupl"_s);
}

TEST_F(IndexXiTest, VerificationDOrdreSignaleLesNumerosNonCroissants) {
  // A comparer that changes its mind once the articles are placed leaves equal keys whose numbers decrease.
  bool toutEgal = false;
  TIndexComparaison_* index = CreerIndex(
      &FTable,
      [&toutEgal](const void* a, const void* b, int32_t) {
        if (toutEgal) return 0;
        return static_cast<const TypeServeur*>(a)->Port - static_cast<const TypeServeur*>(b)->Port;
      },
      false);
  FTable.Ajouter(Serveur(u"a"_s, 5));
  FTable.Ajouter(Serveur(u"b"_s, 1));
  EXPECT_EQ(index->GetNumeros(), (std::vector<uint32_t>{2, 1}));
  EXPECT_NO_THROW(index->VerifierOrdre());
  // The comparer holds this flag by reference. From here on both keys count as equal, and equal
  // keys need increasing numbers, which 2 followed by 1 breaks.
  toutEgal = true;
  try {
    index->VerifierOrdre();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Erreur de tri (numéros articles sur tri non unique)"_s);
  }
  // The real comparison must be back before the option is switched on. The addition then passes as
  // usual, and port 3 falls between 1 and 5.
  toutEgal = false;
  PublicationOptionsLibrairies().Modifier([](TypeOptionsLibrairies& o) { o.xi.verifindexes = true; });
  EXPECT_EQ(FTable.Ajouter(Serveur(u"c"_s, 3)), 3u);
  EXPECT_EQ(index->GetNumeros(), (std::vector<uint32_t>{2, 3, 1}));
}

TEST_F(IndexXiTest, ChampTriEcritLesRangs) {
  IPtr<IChampTri> tri = CreerChampTri(&FTable, u"Rang"_s, [](const void* a, const void* b, int32_t) {
    return static_cast<const TypeServeur*>(a)->Nom.compare(static_cast<const TypeServeur*>(b)->Nom);
  });
  FTable.Ajouter(Serveur(u"c"_s));
  FTable.Ajouter(Serveur(u"a"_s));
  FTable.Ajouter(Serveur(u"b"_s));
  // Ranks start at 1 and follow the names: article 2 gets 1, article 3 gets 2 and article 1 gets
  // 3.
  tri->Recalculer();
  EXPECT_EQ(FTable.Article(2).Rang, 1);
  EXPECT_EQ(FTable.Article(3).Rang, 2);
  EXPECT_EQ(FTable.Article(1).Rang, 3);
  // Already in order: no modification.
  FTable.DebutTransaction();
  tri->Recalculer();
  FTable.ValiderTransaction();
  EXPECT_EQ(FTable.Article(1).Rang, 3);
}

TEST_F(IndexXiTest, ChampTriAvecParenteEnProfondeurEtCycles) {
  auto parNom = [](const void* a, const void* b, int32_t) {
    return static_cast<const TypeServeur*>(a)->Nom.compare(static_cast<const TypeServeur*>(b)->Nom);
  };
  IPtr<IChampTri> tri = CreerChampTriAvecParente(&FTable, u"Rang"_s, u"Pere"_s, parNom);
  FTable.Ajouter(Serveur(u"z"_s));           // 1 root
  FTable.Ajouter(Serveur(u"a"_s));           // 2 root
  FTable.Ajouter(Serveur(u"b"_s, 0, false, 1));  // 3 child of 1
  FTable.Ajouter(Serveur(u"a"_s, 0, false, 1));  // 4 child of 1
  FTable.Ajouter(Serveur(u"c"_s, 0, false, 4));  // 5 child of 4
  tri->Recalculer();
  // Sorting the pairs by rank gives the numbers in display order, without depending on the exact
  // rank values.
  std::vector<std::pair<int32_t, uint32_t>> ordre;
  for (uint32_t n : FTable.GetNumeros()) ordre.emplace_back(FTable.Article(n).Rang, n);
  std::sort(ordre.begin(), ordre.end());
  std::vector<uint32_t> numeros;
  for (auto& [r, n] : ordre) numeros.push_back(n);
  // Each article is followed by its descendants, and siblings are ordered by name: "a" (2), then
  // "z" (1) with its children "a" (4), which brings "c" (5), and "b" (3).
  EXPECT_EQ(numeros, (std::vector<uint32_t>{2, 1, 4, 5, 3}));
  // A loop between two articles: computing the order ends.
  FTable.Modifier(1, Serveur(u"z"_s, 0, false, 5));
  EXPECT_NO_FATAL_FAILURE(tri->Recalculer());
}

TEST_F(IndexXiTest, CalculChampBoolAvecParenteVisiteChaqueArticleUneFois) {
  int appels = 0;
  IPtr<IMajChampBool> calcul = CreerCalculChampBoolAvecParente(
      &FTable, u"Visible"_s, u"Pere"_s, [this, &appels](uint32_t, const void* contenu) {
        ++appels;
        const auto* s = static_cast<const TypeServeur*>(contenu);
        // Reads the parent's computed field from the table, so the result is right only if the
        // parent was handled before the child. The pointer is tested because a root has no parent.
        const TypeServeur* pere = FTable.Pointeur(s->Pere);
        return s->ConnexionDirecte || (pere && pere->Visible);
      });
  FTable.Ajouter(Serveur(u"fils"_s, 0, false, 2));  // 1, its parent comes later
  FTable.Ajouter(Serveur(u"pere"_s, 0, true));      // 2
  FTable.Ajouter(Serveur(u"x"_s, 0, false, 4));     // 3 and 4 point at each other
  FTable.Ajouter(Serveur(u"y"_s, 0, false, 3));
  calcul->MettreAJour();
  // One call for each of the four articles: a parent computed early for its child is not computed
  // again, and the loop between 3 and 4 is cut after one visit to each.
  EXPECT_EQ(appels, 4);
  EXPECT_TRUE(FTable.Article(2).Visible);
  EXPECT_TRUE(FTable.Article(1).Visible) << "the parent was computed first";
  // Neither article of the loop is direct. Whichever is computed first sees the other still at
  // false, so nothing can turn either of them to true.
  EXPECT_FALSE(FTable.Article(3).Visible);
}

}  // namespace
