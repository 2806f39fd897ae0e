/*
 * These tests exercise tables whose articles carry an identifier besides their number, and the
 * references between such tables. A small school base declares rooms and courses; each course
 * points to its room by identifier and to the next course by number. On it the tests check
 * lookups, reference validity, protected fields, refused deletions, transactions, initial articles
 * supplied by providers, and the purge of unreferenced articles. The base must be initialised
 * before its tables are used, because their pointers are null until then.
 */
#include "Serialisation/Tables/BaseXi.h"

#include "Texte/Options/OptionsLibrairies.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct TypeSalle {
  uint32_t Ident;
  QString Nom;
};
ORQ_RECORD(TypeSalle, ORQ_CHAMP(Ident), ORQ_CHAMP(Nom))

// A course names its room by identifier, and the course that follows it by number (0: none).
struct TypeCours {
  uint32_t Ident;
  QString Nom;
  uint32_t Salle;
  uint32_t Suivant;
};
ORQ_RECORD(TypeCours, ORQ_CHAMP(Ident), ORQ_CHAMP(Nom), ORQ_CHAMP(Salle), ORQ_CHAMP(Suivant))

class TXiSalles : public TXiClientServeur<TypeSalle> {
  ORQ_CLASSE(TXiSalles, TXiClientServeur_)
 public:
  // Names the field that holds the identifier, which the table indexes.
  TXiSalles() : TXiClientServeur<TypeSalle>(u"Ident"_s) {}
};

class TXiCours : public TXiClientServeur<TypeCours> {
  ORQ_CLASSE(TXiCours, TXiClientServeur_)
 public:
  TXiCours() : TXiClientServeur<TypeCours>(u"Ident"_s) {}
};

class TBaseEcole : public TBaseXi {
  ORQ_CLASSE(TBaseEcole, TBaseXi)
 public:
  TXiSalles* Salles = nullptr;
  TXiCours* Cours = nullptr;
  std::vector<int32_t> Positions;
  // Both tables are created before the references, which take pointers to them. Declaration order
  // matters to the tests: rooms are table 0 and courses table 1.
  void Construire2() override {
    Salles = Creer<TXiSalles>();
    Cours = Creer<TXiCours>();
    DeclarerTable(Salles);
    DeclarerTable(Cours);
    // The two flags are "null allowed" and "by identifier": a room is required and named by its
    // identifier.
    Cours->AjouterReference(Creer<TReferencementVersTable>(Cours, u"Salle"_s, Salles, false, true));
    // The next course is optional and named by its number, within the same table.
    Cours->AjouterReference(Creer<TReferencementVersTable>(Cours, u"Suivant"_s, Cours, true, false));
  }
};

// Gives the rooms of a new base; can be told to raise after its first room.
class TFournisseurSalles : public TObjetInterfacable, public IFournisseurArticlesInitiaux {
  ORQ_INTERFACES(TFournisseurSalles, TObjetInterfacable, IFournisseurArticlesInitiaux)
 public:
  TFournisseurSalles(TXiSalles* ASalles, bool ALever)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FSalles(ASalles), FLever(ALever) {}
  void CreerArticles(bool) override {
    FSalles->Ajouter(TypeSalle{100, u"Gymnase"_s});
    // Raising after the first room leaves a partly done creation, which shows what the base keeps
    // of it.
    if (FLever) throw Exception(u"échec du fournisseur"_s);
  }
  void CompleterArticles(bool) override { FSalles->Ajouter(TypeSalle{101, u"Préau"_s}); }
  void TerminerArticles(int32_t ANombreAvant) override { FNombreAvant = ANombreAvant; }
  // Stays at -1 until TerminerArticles is called, so a test can tell that the call never came.
  int32_t FNombreAvant = -1;

 private:
  TXiSalles* FSalles;
  bool FLever;
};

class XiClientServeurTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Creates the tables; the rooms added next get numbers 1 to 3 with identifiers 10, 20 and 30,
    // so a number can't be mistaken for an identifier.
    FBase.Initialiser();
    for (uint32_t i = 1; i <= 3; ++i) FBase.Salles->Ajouter(TypeSalle{10 * i, u"S%1"_s.arg(i)});
  }
  void TearDown() override {
    PublicationOptionsLibrairies().Modifier([this](TypeOptionsLibrairies& o) { o = FOptions; });
  }
  const TypeOptionsLibrairies FOptions = *OptionsLibrairies();
  uint32_t AjouterCours(uint32_t ident, uint32_t salle, uint32_t suivant = 0) {
    // Returns the number given to the course, or 0 when the add is refused.
    return FBase.Cours->Ajouter(TypeCours{ident, u"C%1"_s.arg(ident), salle, suivant});
  }
  TBaseEcole FBase;
};

TEST_F(XiClientServeurTest, IdentifiantsEtNumerosSeCorrespondent) {
  TXiSalles& salles = *FBase.Salles;
  EXPECT_EQ(salles.NumeroDeIdent(20), 2u);
  EXPECT_EQ(salles.IdentDeNumero(3), 30u);
  EXPECT_EQ(salles.NumeroDeIdent(25), 0u);
  // Identifier 0 means "none" and gives number 0 even in the variant that raises for an unknown
  // identifier such as 25.
  EXPECT_EQ(salles.NumeroDeIdentExistant(0), 0u);
  EXPECT_THROW(salles.NumeroDeIdentExistant(25), EExceptionArticleInexistant);
  EXPECT_THROW(salles.IdentDeNumeroExistant(9), EExceptionArticleInexistant);
  salles.Ajouter(TypeSalle{5, u"S0"_s});
  // The order follows the identifiers, not the creation: room 4 comes first with identifier 5.
  EXPECT_EQ(salles.GetNumerosParIdent(), (std::vector<uint32_t>{4, 1, 2, 3}));
  // A record without identifier is outside the identifier index.
  salles.Ajouter(TypeSalle{0, u"sans"_s});
  // Two articles without identifier do not collide, as neither enters the index: six articles,
  // four indexed.
  salles.Ajouter(TypeSalle{0, u"sans"_s});
  EXPECT_EQ(salles.NbArticles(), 6);
  EXPECT_EQ(salles.GetNumerosParIdent().size(), 4u);
  // Identifier 20 already belongs to room 2, so the index refuses the add.
  EXPECT_EQ(salles.Ajouter(TypeSalle{20, u"double"_s}), 0u);
  EXPECT_EQ(salles.DernierResultat(), cXiAjoutRefuse);
}

TEST_F(XiClientServeurTest, ValiditeDesReferences) {
  TXiCours& cours = *FBase.Cours;
  // References come back in the order they were added: the room first, then the next course.
  auto* parIdent = static_cast<TImplReferencement*>(cours.ReferencesSortantes()[0]);
  auto* parNumero = static_cast<TImplReferencement*>(cours.ReferencesSortantes()[1]);
  // Gives the number cases an existing course to point to.
  const uint32_t c1 = AjouterCours(1, 20);
  const struct {
    TImplReferencement* Reference;
    TypeCours Cours;
    bool ReferencesNulles;
    bool Valide;
  } cas[] = {
      {parIdent, {9, u"x"_s, 20, 0}, false, true},
      {parIdent, {9, u"x"_s, 2, 0}, false, false},   // 2 is a number, not an identifier
      {parIdent, {9, u"x"_s, 0, 0}, false, false},   // zero not allowed
      {parIdent, {9, u"x"_s, 0, 0}, true, true},     // unless the base allows it
      {parNumero, {9, u"x"_s, 20, c1}, false, true},
      {parNumero, {9, u"x"_s, 20, 0}, false, true},  // null_ok
      {parNumero, {9, u"x"_s, 20, 77}, false, false},
  };
  for (const auto& c : cas) {
    // A fresh context for each case keeps the permission for null references from carrying over to
    // the next one.
    TContexteBaseXi contexte;
    contexte.FReferencesNullesAutorisees = c.ReferencesNulles;
    cours.DefinirContexteBase(contexte);
    EXPECT_EQ(c.Reference->EstValide(&c.Cours, true), c.Valide) << c.Cours.Salle << " " << c.Cours.Suivant;
  }
  // The identifier is converted by the referenced table.
  const TypeCours enSalle3{9, u"x"_s, 30, 0};
  // The record holds identifier 30, and the answer is the number of that room, 3.
  EXPECT_EQ(parIdent->NumeroReference(&enSalle3), 3u);
  EXPECT_EQ(parIdent->ToString(), u"TXiCours : (par_ident) Salle -> TXiSalles"_s);
  EXPECT_EQ(parNumero->ToString(), u"TXiCours : (null_ok) Suivant -> TXiCours"_s);
}

TEST_F(XiClientServeurTest, VerificationDesValeursSelonLesOptions) {
  TXiCours& cours = *FBase.Cours;
  const std::vector<TInfoChamp*> champs = cours.InfosChamps()->Champs();
  const TypeCours sansSalle{9, u"x"_s, 0, 0};
  // No room has 55 as identifier, so this reference stays invalid whatever the option on zeros
  // says.
  const TypeCours salleInconnue{9, u"x"_s, 55, 0};
  EXPECT_TRUE(cours.VerifierValeurs(&sansSalle, champs));  // zero allowed by default in search masks
  EXPECT_FALSE(cours.VerifierValeurs(&salleInconnue, champs));
  EXPECT_TRUE(cours.VerifierValeurs(&salleInconnue, champs, 2));  // the reference field is not checked
  PublicationOptionsLibrairies().Modifier([](TypeOptionsLibrairies& o) { o.xi.autoriseZeroDansMasqueRecherche = false; });
  EXPECT_FALSE(cours.VerifierValeurs(&sansSalle, champs));
}

TEST_F(XiClientServeurTest, ModificationDesReferencesEtDeLIdentifiant) {
  TXiCours& cours = *FBase.Cours;
  const uint32_t n = AjouterCours(1, 10);
  TypeCours c = cours.Article(n);
  c.Nom = u"renommé"_s;
  // An ordinary field changes freely; the reference and the identifier below need an explicit
  // option.
  EXPECT_TRUE(cours.Modifier(n, c));
  c.Salle = 20;
  // Room 20 exists, yet a plain modification may not change a reference at all, and the stored
  // article keeps 10.
  EXPECT_FALSE(cours.Modifier(n, c));
  EXPECT_EQ(cours.Article(n).Salle, 10u);
  // The option permits the change but still checks the target, which is why 99 is refused next.
  EXPECT_TRUE(cours.ModifierAvecOptions(n, &c, cModifReferenceValide));
  c.Salle = 99;
  EXPECT_FALSE(cours.ModifierAvecOptions(n, &c, cModifReferenceValide));
  // Back to the stored room, so that only the identifier differs and the refusal can come from
  // nothing else.
  c.Salle = 20;
  c.Ident = 2;
  EXPECT_FALSE(cours.Modifier(n, c));
  EXPECT_TRUE(cours.ModifierAvecOptions(n, &c, cModifIdent));
  EXPECT_EQ(cours.NumeroDeIdent(2), n);
  EXPECT_FALSE(cours.Modifier(42, c));
  EXPECT_EQ(cours.DernierResultat(), cXiModificationInexistant);
}

TEST_F(XiClientServeurTest, SuppressionDUnArticleReferenceRefuseeSansRienChanger) {
  TXiSalles& salles = *FBase.Salles;
  AjouterCours(1, 20);
  AjouterCours(2, 20);
  // The question is asked with the room's number, 2, while the courses hold its identifier, 20;
  // the table makes the conversion.
  EXPECT_TRUE(salles.EstReference(2));
  EXPECT_EQ(salles.NbReferences(2), 2);
  EXPECT_EQ(salles.NbReferences(1), 0);
  try {
    salles.SupprimerAvecVerification({2});
    FAIL() << "suppression acceptée";
  } catch (const EExceptionReferencementArticleSurSuppression& e) {
    EXPECT_EQ(e.Message(), u"Tentative de suppression d'un article référencé"_s);
    EXPECT_EQ(e.NumeroArticle(), 2u);
    EXPECT_EQ(e.Table(), &salles);
    // The list of guilty references is filled only in debug mode, as the next test shows.
    EXPECT_TRUE(e.ReferencementsInverses().empty());
  }
  EXPECT_EQ(salles.NbArticles(), 3);
  // Room 1 is free, but one referenced room makes the whole deletion fail, so both stay.
  EXPECT_THROW(salles.SupprimerAvecVerification({1, 2}), EExceptionReferencementArticleSurSuppression);
  EXPECT_EQ(salles.NbArticles(), 3);
  EXPECT_TRUE(salles.SupprimerAvecVerification({1, 3}));
  EXPECT_EQ(salles.GetNumeros(), (std::vector<uint32_t>{2}));
}

TEST_F(XiClientServeurTest, MessageDetailleEnModeDebug) {
  // Debug mode adds to the message the reference and the articles that hold it, and fills the list
  // of references in the exception.
  PublicationOptionsLibrairies().Modifier([](TypeOptionsLibrairies& o) { o.debug = true; });
  AjouterCours(1, 20);
  AjouterCours(2, 20);
  try {
    FBase.Salles->SupprimerAvecVerification({2});
    FAIL() << "suppression acceptée";
  } catch (const EExceptionReferencementArticleSurSuppression& e) {
    EXPECT_EQ(e.Message(),
              u"Tentative de suppression d'un article référencé : TXiCours : (par_ident) Salle -> TXiSalles[1, 2]"_s);
    ASSERT_EQ(e.ReferencementsInverses().size(), 1u);
    EXPECT_EQ(e.ReferencementsInverses()[0], FBase.Cours->ReferencesSortantes()[0]);
  }
}

TEST_F(XiClientServeurTest, ArticlesQuiSeReferencentSupprimesEnsemble) {
  TXiCours& cours = *FBase.Cours;
  const uint32_t a = AjouterCours(1, 10);
  const uint32_t b = AjouterCours(2, 10, a);
  TypeCours ca = cours.Article(a);
  // The loop is closed in a second step, because b has no number yet when a is added.
  ca.Suivant = b;
  ASSERT_TRUE(cours.ModifierAvecOptions(a, &ca, cModifReferenceValide));
  const uint32_t seul = AjouterCours(3, 10);
  ca.Suivant = seul;
  // The same record is reused for a fourth course. It needs a new identifier, since 1 is already
  // taken by a.
  ca.Ident = 4;
  const uint32_t c = cours.Ajouter(ca);  // 4 -> 3
  ASSERT_NE(c, 0u);
  const struct {
    std::vector<uint32_t> Numeros;
    bool Accepte;
  } cas[] = {
      {{a}, false},
      {{b}, false},
      {{seul}, false},
      {{a, b}, true},
  };
  // A reference blocks a deletion only when the article holding it stays. Alone, a is held by b, b
  // by a, and seul by the fourth course; a and b together leave nobody outside pointing at them.
  for (const auto& cas1 : cas) {
    // Each case runs in a transaction that is cancelled afterwards, so the next one starts again
    // from four articles, whether the deletion went through or raised.
    cours.DebutTransaction();
    bool accepte = true;
    try {
      cours.SupprimerAvecVerification(cas1.Numeros);
    } catch (const EExceptionReferencementArticleSurSuppression&) {
      accepte = false;
    }
    EXPECT_EQ(accepte, cas1.Accepte) << cas1.Numeros.size();
    // The accepted pair leaves 4 - 2 = 2 articles; a refusal leaves all four.
    EXPECT_EQ(cours.NbArticles(), accepte ? 4 - static_cast<int32_t>(cas1.Numeros.size()) : 4);
    cours.AnnulerTransaction();
  }
  // An article that references itself is not kept by its own reference.
  TypeCours boucle = cours.Article(c);
  // No other course points to c, so its reference to itself is the only one that could block the
  // deletion.
  boucle.Suivant = c;
  ASSERT_TRUE(cours.ModifierAvecOptions(c, &boucle, cModifReferenceValide));
  EXPECT_TRUE(cours.SupprimerAvecVerification({c}));
}

TEST_F(XiClientServeurTest, IdentifiantMaxSuitLesTransactions) {
  TXiSalles& salles = *FBase.Salles;
  salles.SetIdentMax(30);
  salles.DebutTransaction();
  salles.Ajouter(TypeSalle{40, u"S4"_s});
  salles.SetIdentMax(40);
  // Cancelling takes back both the added room and the highest identifier, which returns from 40 to
  // 30.
  salles.AnnulerTransaction();
  EXPECT_EQ(salles.IdentMax(), 30u);
  EXPECT_EQ(salles.NbArticles(), 3);
}

TEST_F(XiClientServeurTest, BaseTrouveSesTablesEtLesLie) {
  EXPECT_EQ(FBase.NbTables(), 2);
  EXPECT_EQ(FBase.TableA(1), FBase.Cours);
  // Indexes start at 0, so with two tables 2 is the first one out of range.
  EXPECT_THROW(FBase.TableA(2), EArgumentOutOfRangeException);
  EXPECT_EQ(FBase.Table<TXiSalles>(), FBase.Salles);
  // Both tables derive from this class, but the search does not accept a derived table for its
  // base class.
  EXPECT_EQ(FBase.TableDeClasse(TXiClientServeur_::StaticClass()), nullptr);
  // A second table of a class already declared is refused and not counted; otherwise a search by
  // class would have two answers.
  EXPECT_THROW(FBase.DeclarerTable(Creer<TXiSalles>()), Exception);
  EXPECT_EQ(FBase.NbTables(), 2);
}

TEST_F(XiClientServeurTest, ArticlesInitiaux) {
  auto* gestion = Creer<TGestionArticlesInitiauxEtCommandes>(&FBase);
  // Once registered, this object collects the classes whose tables received initial articles.
  FBase.ObjetsParClasse().EnregistrerObjet(TGestionArticlesInitiauxEtCommandes::StaticClass(), gestion, true);
  // No provider for the class: nothing changes.
  FBase.CreerArticlesInitiaux(TXiCours::StaticClass(), false);
  EXPECT_EQ(gestion->ClassesModifiees().Count(), 0);

  auto fournisseur = CreerInterface<TFournisseurSalles>(FBase.Salles, false);
  FBase.DeclarerFournisseur(TXiSalles::StaticClass(), IPtr<IFournisseurArticlesInitiaux>(fournisseur));
  // A null class names no table in particular, and the provider declared for the rooms is run: 3
  // rooms plus the 2 it adds make 5.
  FBase.CreerArticlesInitiaux(nullptr, false);
  EXPECT_EQ(FBase.Salles->NbArticles(), 5);
  // The provider is told how many articles the table held before it started, not how many it
  // added.
  EXPECT_EQ(fournisseur->FNombreAvant, 3);
  // Two rooms were added, but their class is recorded once.
  ASSERT_EQ(gestion->ClassesModifiees().Count(), 1);
  EXPECT_EQ(gestion->ClassesModifiees()[0], TXiSalles::StaticClass());
  FBase.CreerArticlesInitiaux(TXiSalles::StaticClass(), true);  // refused by the identifier index: nothing new
  EXPECT_EQ(gestion->ClassesModifiees().Count(), 1);
}

TEST_F(XiClientServeurTest, FournisseurQuiEchoueLaisseLaBaseUtilisable) {
  auto fournisseur = CreerInterface<TFournisseurSalles>(FBase.Salles, true);
  FBase.DeclarerFournisseur(TXiSalles::StaticClass(), IPtr<IFournisseurArticlesInitiaux>(fournisseur));
  // The exception stays inside the base, so a failing provider does not stop the caller.
  EXPECT_NO_THROW(FBase.CreerArticlesInitiaux(TXiSalles::StaticClass(), false));
  // The room added before the failure is kept, 3 + 1, and the closing call of the provider is
  // skipped.
  EXPECT_EQ(FBase.Salles->NbArticles(), 4);
  EXPECT_EQ(fournisseur->FNombreAvant, -1);
  EXPECT_EQ(FBase.Cours->NbArticles(), 0);
}

class TBasePurgee : public TBaseEcole {
  ORQ_CLASSE(TBasePurgee, TBaseEcole)
 public:
  // Only rooms are offered to the purge, whatever the two arguments; a course that nothing
  // references is therefore left alone.
  std::vector<TClassXiCS> TablesAPurger(int32_t, int32_t) override { return {TXiSalles::StaticClass()}; }
};

// Refuses the deletion of one room.
class THookGardien : public THookXi {
 public:
  THookGardien(TCustomXi* ATable, uint32_t ANumero) : THookXi(ATable), FNumero(ANumero) {}
  // Objects by raising rather than by a refusal, so the purge has to cope with an exception in the
  // middle of its work.
  void AvantSuppression(const std::vector<uint32_t>& ANumeros) override {
    for (uint32_t n : ANumeros)
      if (n == FNumero) throw Exception(u"gardée"_s);
  }
  std::unique_ptr<TObject> DebutTransaction() override { return nullptr; }
  void AnnulerTransaction(TObject*) override {}
  void ValiderTransaction(TObject*) override {}

 private:
  uint32_t FNumero;
};

TEST(BaseXi, PurgeGardeLesArticlesReferencesEtPasseLesEchecs) {
  TBasePurgee base;
  base.Initialiser();
  for (uint32_t i = 1; i <= 4; ++i) base.Salles->Ajouter(TypeSalle{i, u"S%1"_s.arg(i)});
  // Refers to room 2 by identifier; here identifiers and numbers coincide.
  base.Cours->Ajouter(TypeCours{1, u"C"_s, 2, 0});
  base.Salles->AjouterHook(Creer<THookGardien>(base.Salles, 1));
  base.PurgerArticlesNonReferences(0, 0);
  // Room 1 stays because the hook raises, and room 2 because the course uses it. Rooms 3 and 4 are
  // gone, so the failure on room 1 did not end the purge.
  EXPECT_EQ(base.Salles->GetNumeros(), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(base.Cours->NbArticles(), 1);
}

}  // namespace
