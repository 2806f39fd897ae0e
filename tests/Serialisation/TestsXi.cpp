/*
 * These tests describe the numbered in-memory table: how numbers are given and reused, what result
 * code each operation leaves, how hooks veto or undo a change, and how articles are read and
 * walked in creation order. The fixture saves the library options, which are global, and publishes
 * them again after each test. Later tests cover number offsets, temporary articles and the text
 * that the debugger helpers produce.
 */
#include "Serialisation/Tables/Xi.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct TypeContact {
  QString Nom;
  int32_t Age;
};
ORQ_RECORD(TypeContact, ORQ_CHAMP(Nom), ORQ_CHAMP(Age))

using TXiContacts = TXi<TypeContact>;

TypeContact Contact(const QString& nom, int32_t age = 0) { return TypeContact{nom, age}; }

// A hook that refuses what it is told to refuse, or raises after a change.
class THookTest : public THookXi {
 public:
  using THookXi::THookXi;
  // The three refusal flags are read at each call, so a test can turn a veto on and off while the
  // hook stays attached.
  bool FRefuserAjout = false;
  bool FRefuserModif = false;
  bool FRefuserSuppression = false;
  bool FLeverApresAjout = false;
  // Counts the questions asked before an add or a deletion; modifications are not counted.
  int32_t FAppels = 0;
  bool PeutAjouter(uint32_t, const void*) override {
    ++FAppels;
    return !FRefuserAjout;
  }
  void ApresAjout(uint32_t) override {
    // At this point the article is already in the table, so the exception tests the undoing of an
    // add rather than its refusal.
    if (FLeverApresAjout) throw Exception(u"échec du hook"_s);
  }
  bool PeutModifier(uint32_t, const void*, const void*) override { return !FRefuserModif; }
  bool PeutSupprimer(const std::vector<uint32_t>&) override {
    ++FAppels;
    return !FRefuserSuppression;
  }
  // The hook keeps no state of its own to undo, hence no transaction object and empty cancel and
  // validate methods.
  std::unique_ptr<TObject> DebutTransaction() override { return nullptr; }
  void AnnulerTransaction(TObject*) override {}
  void ValiderTransaction(TObject*) override {}
};

class XiTest : public ::testing::Test {
 protected:
  // The library options in force before the test, published again after it.
  const TypeOptionsLibrairies FOptions = *OptionsLibrairies();
  void TearDown() override {
    PublicationOptionsLibrairies().Publier(FOptions);
    // The offset counter is shared by all tables, so it is reset to keep one test's bases from
    // depending on another.
    TCustomXi::ReinitialiserDecalage();
  }
  static void Remplir(TXiContacts& t, int n) {
    // In an empty table without offset, article i gets number i, name "ci" and age i; the tests
    // rely on that match.
    for (int i = 1; i <= n; ++i) t.Ajouter(Contact(u"c%1"_s.arg(i), i));
  }
};

TEST_F(XiTest, NumerosDonnesPuisReutilisesLesPlusPetitsDAbord) {
  TXiContacts t;
  Remplir(t, 7);
  EXPECT_EQ(t.NbArticles(), 7);
  // Numbers 2 and 5 become free while 7 is still the last. The next adds take 2, then 5, and only
  // then 8.
  ASSERT_TRUE(t.Supprimer({2}));
  ASSERT_TRUE(t.Supprimer({5}));
  EXPECT_EQ(t.Ajouter(Contact(u"a"_s)), 2u);
  EXPECT_EQ(t.Ajouter(Contact(u"b"_s)), 5u);
  EXPECT_EQ(t.Ajouter(Contact(u"c"_s)), 8u);
  EXPECT_EQ(t.DernierResultat(), cXiAjoute);
  EXPECT_EQ(t.GetNumeros(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(XiTest, SuppressionDuDernierRetireLesNumerosLibresAuDessus) {
  TXiContacts t;
  Remplir(t, 7);
  t.SupprimerArticle(6);
  // Number 6 lies below the last article, 7, so it is kept for reuse.
  EXPECT_EQ(t.NumerosLiberes().Count(), 1);
  t.SupprimerArticle(7);
  // Once 7 goes, 5 is the last article. The free number 6 is now above it and must leave the list,
  // or it could be given twice: once from the list and once by counting on from 5.
  EXPECT_EQ(t.NumerosLiberes().Count(), 0);
  EXPECT_EQ(t.Ajouter(Contact(u"x"_s)), 6u);
  TXiContacts u;
  Remplir(u, 3);
  u.SupprimerArticle(3);
  EXPECT_EQ(u.Ajouter(Contact(u"y"_s)), 3u);
}

TEST_F(XiTest, SuppressionMultipleGardeUneNumerotationJuste) {
  TXiContacts t;
  Remplir(t, 7);
  // Both deleted numbers are at the end, so numbering resumes from 5 and gives 6, 7 and 8 once
  // each. Eight articles at the end prove that none replaced another.
  ASSERT_TRUE(t.Supprimer({6, 7}));
  EXPECT_EQ(t.NbArticles(), 5);
  EXPECT_EQ(t.GetNumeros(), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(t.Ajouter(Contact(u"a"_s)), 6u);
  EXPECT_EQ(t.Ajouter(Contact(u"b"_s)), 7u);
  EXPECT_EQ(t.Ajouter(Contact(u"c"_s)), 8u);
  EXPECT_EQ(t.NbArticles(), 8);
}

TEST_F(XiTest, CodesDeResultat) {
  TXiContacts t;
  auto* hook = Creer<THookTest>(&t);
  t.AjouterHook(hook);
  EXPECT_EQ(t.Ajouter(Contact(u"a"_s)), 1u);
  EXPECT_EQ(t.DernierResultat(), cXiAjoute);
  EXPECT_TRUE(t.Modifier(1, Contact(u"b"_s)));
  EXPECT_EQ(t.DernierResultat(), cXiModifie);
  hook->FRefuserAjout = true;
  // A refused add answers 0, which is never an article number here, and the refusing hook can be
  // read back.
  EXPECT_EQ(t.Ajouter(Contact(u"c"_s)), 0u);
  EXPECT_EQ(t.DernierResultat(), cXiAjoutRefuse);
  EXPECT_EQ(t.HookRefus(), hook);
  EXPECT_EQ(t.NbArticles(), 1);
  hook->FRefuserAjout = false;
  EXPECT_EQ(t.Ajouter(Contact(u"c"_s)), 2u) << "a refused add consumes no number";
  // Article 9 does not exist, so the whole request fails and article 2 stays: a deletion is all or
  // nothing.
  EXPECT_FALSE(t.Supprimer({2, 9}));
  EXPECT_EQ(t.DernierResultat(), cXiSuppressionInexistant);
  EXPECT_TRUE(t.Existe(2));
  EXPECT_FALSE(t.Modifier(9, Contact(u"z"_s)));
  EXPECT_EQ(t.DernierResultat(), cXiModificationInexistant);
  hook->FRefuserModif = true;
  EXPECT_FALSE(t.Modifier(1, Contact(u"z"_s)));
  EXPECT_EQ(t.DernierResultat(), cXiModificationRefusee);
  EXPECT_EQ(t.HookRefus(), hook);
  EXPECT_EQ(t.Article(1).Nom, u"b"_s);
}

TEST_F(XiTest, SuppressionRefuseeRepondFauxEtLeDit) {
  TXiContacts t;
  auto* hook = Creer<THookTest>(&t);
  t.AjouterHook(hook);
  Remplir(t, 2);
  hook->FRefuserSuppression = true;
  // The two adds of Remplir were counted too, so the counter restarts before the deletions.
  hook->FAppels = 0;
  EXPECT_FALSE(t.SupprimerArticle(1));
  EXPECT_EQ(t.DernierResultat(), cXiSuppressionRefusee);
  EXPECT_EQ(t.HookRefus(), hook);
  EXPECT_TRUE(t.Existe(1));
  // Deleting nothing succeeds even though the hook still refuses; the single call counted comes
  // from the deletion of article 1.
  EXPECT_TRUE(t.Supprimer({}));
  EXPECT_EQ(hook->FAppels, 1) << "an empty deletion asks no hook";
}

TEST_F(XiTest, HookQuiLeveHorsTransactionNeLaissePasDeTrace) {
  TXiContacts t;
  auto* hook = Creer<THookTest>(&t);
  t.AjouterHook(hook);
  Remplir(t, 2);
  hook->FLeverApresAjout = true;
  // The exception reaches the caller, but the article is taken out again and the implicit
  // transaction is closed. Number 3 is then free for the next add.
  EXPECT_THROW(t.Ajouter(Contact(u"x"_s)), Exception);
  EXPECT_EQ(t.NbArticles(), 2);
  EXPECT_FALSE(t.Existe(3));
  EXPECT_FALSE(t.EnTransaction());
  hook->FLeverApresAjout = false;
  EXPECT_EQ(t.Ajouter(Contact(u"x"_s)), 3u);
}

TEST_F(XiTest, LireEtArticleInexistant) {
  TXiContacts t;
  Remplir(t, 1);
  // The record is filled beforehand so that the test sees a failed read clear it, instead of
  // leaving the old values.
  TypeContact c = Contact(u"rempli"_s, 5);
  EXPECT_FALSE(t.Lire(0, c));
  EXPECT_TRUE(c.Nom.isEmpty());
  EXPECT_EQ(c.Age, 0);
  c = Contact(u"rempli"_s, 5);
  EXPECT_FALSE(t.Lire(4, c));
  EXPECT_TRUE(c.Nom.isEmpty());
  EXPECT_TRUE(t.Lire(1, c));
  EXPECT_EQ(c.Nom, u"c1"_s);
  try {
    t.Article(3);
    FAIL();
  } catch (const EExceptionArticleInexistant& e) {
    EXPECT_EQ(e.Message(), u"Article inexistant"_s);
    EXPECT_EQ(e.Numero(), 3u);
  }
  // Debug mode puts the class name in front of the same message.
  PublicationOptionsLibrairies().Modifier([](TypeOptionsLibrairies& o) { o.debug = true; });
  try {
    t.GetArticle(3, 1);
    FAIL();
  } catch (const EExceptionArticleInexistant& e) {
    EXPECT_EQ(e.Message(), u"TCustomXi Article inexistant"_s);
  }
  // With 0 as second argument a missing article gives a null pointer; with 1, above, it raises.
  EXPECT_EQ(t.GetArticle(3, 0), nullptr);
  EXPECT_EQ(t.NumeroDe(t.Pointeur(1)), 1u);
}

TEST_F(XiTest, ViderPuisAjouterRepartDeLaBase) {
  TXiContacts t;
  Remplir(t, 5);
  t.SupprimerArticle(2);
  // Clearing also forgets the freed number 2; otherwise the next add could receive it instead of
  // 1.
  t.Vider();
  EXPECT_EQ(t.NbArticles(), 0);
  EXPECT_FALSE(t.Existe(1));
  EXPECT_EQ(t.Ajouter(Contact(u"a"_s)), 1u);
}

TEST_F(XiTest, DecalageFixeDonneDesBasesDistinctes) {
  PublicationOptionsLibrairies().Modifier([](TypeOptionsLibrairies& o) { o.xi.decalagenumeros = cDecalageFixe; });
  // The reset must come before the tables are created, since each one takes its base when built:
  // 11000 for the first, 12000 for the second.
  TCustomXi::ReinitialiserDecalage();
  TXiContacts a;
  TXiContacts b;
  EXPECT_EQ(a.Base(), 11000u);
  EXPECT_EQ(b.Base(), 12000u);
  EXPECT_EQ(a.Ajouter(Contact(u"a"_s)), 11001u);
  EXPECT_EQ(b.Ajouter(Contact(u"b"_s)), 12001u);
  EXPECT_FALSE(b.Existe(11001));
  EXPECT_FALSE(a.Existe(12001));
  // The base itself is not an article number; the first article is base + 1.
  EXPECT_FALSE(a.Existe(11000));
}

TEST_F(XiTest, OrdreDeCreation) {
  TXiContacts t;
  Remplir(t, 7);
  t.Supprimer({2, 5});
  TIndexCreation_* index = t.IndexCreation();
  // Positions run from 1 to the number of articles. With five left, 0 and 6 are both outside and
  // give 0.
  EXPECT_EQ(index->NumeroA(0), 0u);
  EXPECT_EQ(index->NumeroA(6), 0u);
  std::vector<uint32_t> vus;
  for (int32_t p = 1; p <= 5; ++p) vus.push_back(index->NumeroA(p));
  EXPECT_EQ(vus, (std::vector<uint32_t>{1, 3, 4, 6, 7}));
  // A deleted article has position 0, and those after it move up: 6 is fourth in 1, 3, 4, 6, 7.
  EXPECT_EQ(index->PositionDe(5), 0);
  EXPECT_EQ(index->PositionDe(6), 4);
  std::vector<uint32_t> parcourus;
  TParcoursXi p = t.Parcours();
  while (p.Suivant()) parcourus.push_back(p.Numero());
  EXPECT_EQ(parcourus, vus);
  // A finished walk stays finished when it is asked again.
  EXPECT_FALSE(p.Suivant());
}

TEST_F(XiTest, VerifierValeursEtTemporaires) {
  TXiContacts t;
  TypeContact c = Contact(u"a"_s);
  EXPECT_TRUE(t.VerifierValeurs(&c, t.InfosChamps()->Champs()));
  // The temporary record lives outside the table. Its string must be constructed before it is read
  // or assigned, and the record is given back with the same flag it was allocated with.
  void* tmp = t.AllouerArticleTemporaire(true);
  EXPECT_TRUE(static_cast<TypeContact*>(tmp)->Nom.isEmpty());
  static_cast<TypeContact*>(tmp)->Nom = u"temporaire"_s;
  t.LibererArticleTemporaire(tmp, true);
  TypeContact d = Contact(u"x"_s, 3);
  t.ArticleParDefaut(&d);
  EXPECT_TRUE(d.Nom.isEmpty());
}

}  // namespace

#include "Serialisation/Tables/XiDebogage.h"
#include "Texte/Traces/TamponEvaluationsDebogueur.h"

namespace {

TEST(DbgXi, NomsEtContenusDansLeTampon) {
  TXiContacts t;
  t.Ajouter(Contact(u"a;b"_s, 4));
  t.Ajouter(Contact(u"c"_s, 5));
  // The article number comes first as an added column, which is why it shares offset 0 with the
  // first field of the record.
  EXPECT_EQ(TDbgXi::NomsChamps(&t),
            (QStringList{u"Numero @0 : tkInteger"_s, u"Nom @0 : tkUString"_s, u"Age @24 : tkInteger"_s}));
  // Each requested number yields three entries, so the second article starts at index 3. Number 7
  // does not exist but still has its entries, the first being the number itself.
  const QStringList contenus = TDbgXi::Contenus(&t, {2, 7});
  ASSERT_EQ(contenus.size(), 6);
  EXPECT_EQ(contenus[0], u"2"_s);
  EXPECT_EQ(contenus[1], u"c"_s);
  EXPECT_EQ(contenus[3], u"7"_s);
  const uint32_t id = TDbgXi::EvaluationContenus(&t, nullptr, 1, 1);
  ASSERT_NE(id, 0u);
  // The semicolon separates values, so the one inside "a;b" is escaped with a backslash.
  EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(id), u"1;a\\;b;4;"_s);
  EXPECT_EQ(TDbgXi::EvaluationContenus(&t, nullptr, 1, 0), 0u);
  EXPECT_EQ(TDbgXi::EvaluationContenus(nullptr, nullptr, 1, 1), 0u);
  EXPECT_EQ(TDbgXi::ValeursAffichables(&t, {1}).size(), 3);
}

}  // namespace
