/*
 * Checks that nested transactions on a table of records restore its articles, its freed numbers
 * and its indexes. Ajouter gives each record a number counted from 1, and the indexes return these
 * numbers in sorted order. A transaction begins, takes changes, and is then validated, which
 * leaves them to the enclosing level, or cancelled, which brings back the state at its start. The
 * fixture tests cover one rule each on a small table with a unique index. The last test runs
 * random operations on a table and on a plain map side by side and compares the two.
 */
#include "Serialisation/Tables/IndexXi.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace Qt::StringLiterals;

namespace {

struct TypePoste {
  QString Nom;
  int32_t Port;
  bool ConnexionDirecte;
};
ORQ_RECORD(TypePoste, ORQ_CHAMP(Nom), ORQ_CHAMP(Port), ORQ_CHAMP(ConnexionDirecte))

using TXiPostes = TXi<TypePoste>;

// Counts the begins that actually reach the hooks, which shows whether a table transaction was
// opened for real. It returns a null state, so both closing callbacks ignore their argument.
class THookCompteur : public THookXi {
 public:
  using THookXi::THookXi;
  int32_t FDebuts = 0;
  int32_t FAnnulations = 0;
  std::unique_ptr<TObject> DebutTransaction() override {
    ++FDebuts;
    return nullptr;
  }
  void AnnulerTransaction(TObject*) override { ++FAnnulations; }
  void ValiderTransaction(TObject*) override {}
};

TypePoste Poste(const QString& nom, int32_t port = 0, bool direct = false) { return TypePoste{nom, port, direct}; }

// GoogleTest builds a new fixture for each test, so article numbers start again at 1. The hook and
// the index are kept as plain pointers for inspection, and the fixture does not delete them.
class TransactionsXiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FHook = Creer<THookCompteur>(&FTable);
    FTable.AjouterHook(FHook);
    // The last argument makes Nom unique; the random test below relies on the same setting to see
    // duplicates refused.
    FParNom = CreerIndexChamps(&FTable, {u"Nom"_s}, true);
  }
  TXiPostes FTable;
  THookCompteur* FHook = nullptr;
  TIndexComparaison_* FParNom = nullptr;
};

TEST_F(TransactionsXiTest, ValiderSansChangementNePrendAucunInstantane) {
  FTable.Ajouter(Poste(u"a"_s));
  // The count is read after the first add and used as a baseline, so hook calls made by that add
  // do not affect the result.
  const int32_t debuts = FHook->FDebuts;
  FTable.DebutTransaction();
  EXPECT_TRUE(FTable.EnTransaction());
  FTable.ValiderTransaction();
  EXPECT_FALSE(FTable.EnTransaction());
  EXPECT_EQ(FHook->FDebuts, debuts);
}

TEST_F(TransactionsXiTest, AjoutAnnuleLibereLeNumeroEtLesIndex) {
  FTable.Ajouter(Poste(u"a"_s));
  FTable.Ajouter(Poste(u"b"_s));
  FTable.SupprimerArticle(1);
  FTable.DebutTransaction();
  // The freed number 1 is reused first; with 2 still taken by b, the next add gets 3.
  EXPECT_EQ(FTable.Ajouter(Poste(u"c"_s)), 1u);
  EXPECT_EQ(FTable.Ajouter(Poste(u"d"_s)), 3u);
  FTable.AnnulerTransaction();
  EXPECT_FALSE(FTable.Existe(1));
  EXPECT_FALSE(FTable.Existe(3));
  EXPECT_EQ(FTable.NbArticles(), 1);
  // Only number 1 goes back to the freed list. Number 3 did not exist when the transaction began,
  // so the cancel must not leave it there as free.
  EXPECT_EQ(FTable.NumerosLiberes().Count(), 1);
  EXPECT_EQ(FParNom->GetNumeros(), (std::vector<uint32_t>{2}));
  EXPECT_EQ(FTable.Ajouter(Poste(u"e"_s)), 1u);
}

TEST_F(TransactionsXiTest, DeuxModificationsUneSauvegarde) {
  FTable.Ajouter(Poste(u"a"_s, 1));
  FTable.DebutTransaction();
  FTable.Modifier(1, Poste(u"b"_s, 2));
  FTable.Modifier(1, Poste(u"c"_s, 3));
  // The cancel must return to a/1, the state before the first change; a save made again at the
  // second change would bring back b/2.
  FTable.AnnulerTransaction();
  EXPECT_EQ(FTable.Article(1).Nom, u"a"_s);
  EXPECT_EQ(FTable.Article(1).Port, 1);
  // The index compares Nom alone, so the key's other fields can keep their defaults.
  TypePoste cle = Poste(u"a"_s);
  EXPECT_EQ(FParNom->Chercher(&cle), 1u);
}

TEST_F(TransactionsXiTest, SuppressionAnnuleeRameneLeMemeArticle) {
  FTable.Ajouter(Poste(u"a"_s));
  const TypePoste* avant = FTable.Pointeur(1);
  FTable.DebutTransaction();
  FTable.SupprimerArticle(1);
  EXPECT_FALSE(FTable.Existe(1));
  FTable.AnnulerTransaction();
  // The address must be the same as before, so a deletion inside a transaction has to keep the
  // record in memory until the outcome is known.
  EXPECT_EQ(FTable.Pointeur(1), avant);
  EXPECT_EQ(FParNom->GetNumeros(), (std::vector<uint32_t>{1}));
}

TEST_F(TransactionsXiTest, DeuxDebutsUnChangementUneAnnulationLaissentUnNiveau) {
  FTable.Ajouter(Poste(u"a"_s));
  FTable.DebutTransaction();
  FTable.DebutTransaction();
  FTable.Modifier(1, Poste(u"b"_s));
  // The change belongs to the inner level, so this cancel undoes it and closes that level only.
  // The outer begin remains, counted as one level and as one pending begin.
  FTable.AnnulerTransaction();
  EXPECT_EQ(FTable.Article(1).Nom, u"a"_s);
  EXPECT_TRUE(FTable.EnTransaction());
  EXPECT_EQ(FTable.DebutsEnAttente(), 1);
  EXPECT_EQ(FTable.NbNiveauxTransaction(), 1);
  FTable.AnnulerTransaction();
  EXPECT_FALSE(FTable.EnTransaction());
}

TEST_F(TransactionsXiTest, NiveauxImbriques) {
  FTable.Ajouter(Poste(u"a"_s, 1));
  FTable.DebutTransaction();
  FTable.Modifier(1, Poste(u"b"_s, 2));
  FTable.DebutTransaction();
  FTable.Modifier(1, Poste(u"c"_s, 3));
  const uint32_t cree = FTable.Ajouter(Poste(u"x"_s));
  // Validating the inner level hands its changes to the outer one. The cancel that follows must
  // therefore go back past c and b to a, and also remove the article created in the inner level.
  FTable.ValiderTransaction();
  EXPECT_EQ(FTable.Article(1).Nom, u"c"_s);
  EXPECT_TRUE(FTable.Existe(cree));
  FTable.AnnulerTransaction();
  EXPECT_EQ(FTable.Article(1).Nom, u"a"_s);
  EXPECT_FALSE(FTable.Existe(cree));
  EXPECT_FALSE(FTable.EnTransaction());
}

TEST_F(TransactionsXiTest, CreeAuNiveauUnSupprimeAuNiveauDeux) {
  FTable.DebutTransaction();
  const uint32_t n = FTable.Ajouter(Poste(u"a"_s));
  FTable.DebutTransaction();
  FTable.SupprimerArticle(n);
  // The article is created in one level and deleted in the next, so once both are validated
  // nothing is left of it and its number 1 is free again.
  FTable.ValiderTransaction();
  FTable.ValiderTransaction();
  EXPECT_FALSE(FTable.Existe(n));
  EXPECT_EQ(FTable.NbArticles(), 0);
  EXPECT_EQ(FTable.Ajouter(Poste(u"b"_s)), 1u);
}

TEST_F(TransactionsXiTest, ViderPuisAnnulerRestaureTout) {
  for (int i = 0; i < 6; ++i) FTable.Ajouter(Poste(u"p%1"_s.arg(i)));
  // The articles p0 to p5 have numbers 1 to 6, so this removes p2 and leaves five. Number 3 is
  // then free before the transaction, and must be free again after the cancel, as the last add
  // checks.
  FTable.SupprimerArticle(3);
  const std::vector<uint32_t> numeros = FTable.GetNumeros();
  FTable.DebutTransaction();
  FTable.Ajouter(Poste(u"nouveau"_s));
  FTable.Vider();
  EXPECT_EQ(FTable.NbArticles(), 0);
  EXPECT_EQ(FParNom->NbElements(), 0);
  FTable.AnnulerTransaction();
  EXPECT_EQ(FTable.GetNumeros(), numeros);
  EXPECT_EQ(FParNom->NbElements(), 5);
  EXPECT_EQ(FTable.Article(2).Nom, u"p1"_s);
  EXPECT_EQ(FTable.Ajouter(Poste(u"z"_s)), 3u);
}

// Random adds, modifications, deletions and nested levels, checked against a copy of the contents per level.
TEST(TransactionsXiModele, OperationsAleatoiresContreUnInstantaneParNiveau) {
  TXiPostes table;
  TIndexComparaison_* parNom = CreerIndexChamps(&table, {u"Nom"_s}, true);
  TIndexComparaison_* parPort = CreerIndexChamps(&table, {u"Port"_s}, false);
  // Partial index: the expression keeps only the records whose ConnexionDirecte is false, which
  // verifier reproduces with a predicate.
  TIndexComparaison_* indirects = CreerIndexChamps(&table, {u"Nom"_s}, false, u"!ConnexionDirecte"_s);
  using Modele = std::map<uint32_t, TypePoste>;
  Modele courant;
  // One copy of the model per open level, taken at its begin; the last one is what the next cancel
  // must restore.
  std::vector<Modele> niveaux;
  std::vector<std::vector<uint32_t>> liberesParNiveau;
  auto liberes = [&] {
    std::vector<uint32_t> v;
    for (int32_t i = 0; i < table.NumerosLiberes().Count(); ++i) v.push_back(table.NumerosLiberes()[i]);
    return v;
  };
  // The fixed seed replays the same operations on each run, so a reported step number can be
  // reproduced.
  std::mt19937 alea(1234);
  auto tirer = [&](int n) { return static_cast<int>(alea() % static_cast<unsigned>(n)); };

  // Computes the numbers an index should return. The map is walked in ascending number order and
  // the sort is stable, so equal keys stay in number order: articles 5 and 2 with the same Port
  // come out as 2, 5.
  auto attendu = [&](auto&& garder, auto&& avant) {
    std::vector<uint32_t> v;
    for (auto& [n, p] : courant)
      if (garder(p)) v.push_back(n);
    std::stable_sort(v.begin(), v.end(), [&](uint32_t a, uint32_t b) { return avant(courant[a], courant[b]); });
    return v;
  };
  // A fatal assertion leaves only this lambda, so callers must test HasFatalFailure afterwards to
  // stop the run.
  auto verifier = [&](int etape) {
    ASSERT_EQ(table.NbArticles(), static_cast<int32_t>(courant.size())) << etape;
    std::vector<uint32_t> numeros;
    for (auto& [n, p] : courant) {
      numeros.push_back(n);
      ASSERT_TRUE(table.Existe(n)) << etape;
      EXPECT_EQ(table.Article(n).Nom, p.Nom) << etape;
      EXPECT_EQ(table.Article(n).Port, p.Port) << etape;
    }
    ASSERT_EQ(table.GetNumeros(), numeros) << etape;
    auto tous = [](const TypePoste&) { return true; };
    auto nom = [](const TypePoste& a, const TypePoste& b) { return a.Nom < b.Nom; };
    ASSERT_EQ(parNom->GetNumeros(), attendu(tous, nom)) << etape;
    ASSERT_EQ(parPort->GetNumeros(), attendu(tous, [](const TypePoste& a, const TypePoste& b) { return a.Port < b.Port; }))
        << etape;
    ASSERT_EQ(indirects->GetNumeros(), attendu([](const TypePoste& p) { return !p.ConnexionDirecte; }, nom)) << etape;
  };

  for (int etape = 0; etape < 20000; ++etape) {
    // Draws 0, 1 and 2 begin, validate and cancel. When that is not possible, with five levels
    // open or none, they fall through to the add branch, like 3 to 5. Draws 6 and 7 modify; 8 and
    // most 9s delete.
    const int op = tirer(10);
    if (op == 0 && niveaux.size() < 5) {
      table.DebutTransaction();
      niveaux.push_back(courant);
      liberesParNiveau.push_back(liberes());
    } else if (op == 1 && !niveaux.empty()) {
      // Validation drops the level's copy and leaves the model as it is; the enclosing level's
      // older copy still covers these changes.
      table.ValiderTransaction();
      niveaux.pop_back();
      liberesParNiveau.pop_back();
    } else if (op == 2 && !niveaux.empty()) {
      table.AnnulerTransaction();
      courant = niveaux.back();
      niveaux.pop_back();
      // The freed numbers are compared in order as well as in content, because that order can
      // decide which number a later add receives.
      ASSERT_EQ(liberes(), liberesParNiveau.back()) << etape;
      liberesParNiveau.pop_back();
      verifier(etape);
      if (::testing::Test::HasFatalFailure()) return;
    } else if (op <= 5) {
      const TypePoste p = Poste(u"n%1"_s.arg(tirer(40)), tirer(8), tirer(2) == 0);
      // With only 40 possible names, collisions are frequent. A duplicate must be refused with
      // number 0 and leave the table unchanged.
      const bool doublon = std::any_of(courant.begin(), courant.end(), [&](auto& e) { return e.second.Nom == p.Nom; });
      const uint32_t n = table.Ajouter(p);
      if (doublon) {
        ASSERT_EQ(n, 0u) << etape;
      } else {
        ASSERT_NE(n, 0u) << etape;
        ASSERT_EQ(courant.count(n), 0u) << etape;
        courant[n] = p;
      }
    } else if (op <= 7 && !courant.empty()) {
      auto it = std::next(courant.begin(), tirer(static_cast<int>(courant.size())));
      // About one time in three the article keeps its own name, which must not count as a
      // duplicate; the search below therefore skips its own number.
      const TypePoste p = Poste(tirer(3) == 0 ? it->second.Nom : u"n%1"_s.arg(tirer(40)), tirer(8), tirer(2) == 0);
      const bool doublon = std::any_of(courant.begin(), courant.end(),
                                       [&](auto& e) { return e.first != it->first && e.second.Nom == p.Nom; });
      ASSERT_EQ(table.Modifier(it->first, p), !doublon) << etape;
      if (!doublon) it->second = p;
    } else if (op == 9 && tirer(20) == 0) {
      table.Vider();
      courant.clear();
    } else if (!courant.empty()) {
      std::vector<uint32_t> aSupprimer;
      const int nb = 1 + tirer(3);
      for (int i = 0; i < nb; ++i) {
        auto it = std::next(courant.begin(), tirer(static_cast<int>(courant.size())));
        // The same article can be drawn twice, so repeats are dropped and one to three distinct
        // numbers are passed to Supprimer.
        if (std::find(aSupprimer.begin(), aSupprimer.end(), it->first) == aSupprimer.end())
          aSupprimer.push_back(it->first);
      }
      ASSERT_TRUE(table.Supprimer(aSupprimer)) << etape;
      for (uint32_t n : aSupprimer) courant.erase(n);
    }
    if (etape % 50 == 0) {
      verifier(etape);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  // Levels still open are cancelled from the innermost out, and each must match its own copy. Step
  // -1 marks failures from this phase.
  while (!niveaux.empty()) {
    table.AnnulerTransaction();
    courant = niveaux.back();
    niveaux.pop_back();
    ASSERT_EQ(liberes(), liberesParNiveau.back());
    liberesParNiveau.pop_back();
    verifier(-1);
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_FALSE(table.EnTransaction());
}

}  // namespace
