/*
 * Checks a list table whose rows form a tree through a parent field and whose visibility and rank
 * fields the table itself writes. Tests add rows, call RecalculerVisibilite to settle which rows
 * show and RecalculerTri to number them, then read the displayed order back row by row.
 * TTableAffTest records what the table reports along the way: notifications, columns it asks to
 * compare and expansion callbacks. The object returned by Interfaceur gives the same operations to
 * a grid and can outlive its table. Several tests compare indexes updated in place with an
 * expected or rebuilt order.
 */
#include "Listes/TableAffListe.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace TestTableAffListeNs {

// Pere holds the article number of the parent row, with 0 for a root. Rang and Visible are
// results: the table rewrites them, so the values given when a row is added do not last past a
// recalculation that concerns them.
struct TypeLigneAff {
  QString Nom;
  int32_t Valeur = 0;
  uint32_t Pere = 0;
  bool Deployable = false;
  bool Deploye = false;
  uint32_t Rang = 0;
  bool Visible = false;
  uint32_t Ref = 0;
};
ORQ_RECORD(TypeLigneAff, ORQ_CHAMP(Nom), ORQ_CHAMP(Valeur), ORQ_CHAMP(Pere), ORQ_CHAMP(Deployable),
           ORQ_CHAMP(Deploye), ORQ_CHAMP(Rang), ORQ_CHAMP(Visible), ORQ_CHAMP(Ref))

struct TNotification {
  std::vector<uint32_t> Numeros;
  // Holds one of the cModif constants for a real notification, or 99 for the entry that
  // AvantSuppression adds itself.
  uint8_t Genre;
  // Compares the numbers in order as well as the kind, so a test that cares about the set alone
  // must sort Numeros first.
  friend bool operator==(const TNotification&, const TNotification&) = default;
};

// Column 0 sorts by name, column 1 by value; the table's own order (-2) is by decreasing value when asked.
class TTableAffTest : public TXiTableAffListe<TypeLigneAff> {
 public:
  // An empty APere gives a flat table and an empty AVisible one with no visibility calculation.
  // AAvecRef makes Ref the single reference field, which selection by reference needs.
  explicit TTableAffTest(const QString& APere = u"Pere"_s, const QString& AVisible = u"Visible"_s,
                         bool AAvecRef = false) {
    DefinirChampsStructure(APere, {}, u"Deployable"_s, u"Deploye"_s, u"Rang"_s, AVisible);
    if (AAvecRef) FChampsRef.push_back(InfosChamps()->GetInfoChamp(u"Ref"_s));
    // Notifications go into the same Journal as the entries of AvantSuppression, so their relative
    // order can be checked.
    Interfaceur()->SetSurModification([this](const std::vector<uint32_t>& n, uint8_t g) {
      Journal.push_back({n, g});
    });
  }
  // Returning false means that this class has no order for the column; AResultat is then left
  // untouched. The directions in SetSensTris are not applied here: columns 0 and 1 compare in
  // ascending order and the table reverses them.
  bool ComparerColonneType(const TypeLigneAff& A, const TypeLigneAff& B, int32_t ACol, int32_t& AResultat) override {
    // Logged before the switch, so a column that is then refused is recorded too.
    ColonnesDemandees.push_back(ACol);
    switch (ACol) {
      case 0: AResultat = A.Nom.compare(B.Nom); return true;
      // Two comparisons rather than a subtraction, which could overflow int32_t for values far
      // apart.
      case 1: AResultat = A.Valeur < B.Valeur ? -1 : (A.Valeur > B.Valeur ? 1 : 0); return true;
      case -2:
        // With no order of its own, the table treats the rows as equal and number order decides.
        if (!OrdrePropre) return false;
        // The signs are reversed against column 1: for values 3 and 1 the result is -1, so the
        // larger value comes first.
        AResultat = A.Valeur > B.Valeur ? -1 : (A.Valeur < B.Valeur ? 1 : 0);
        return true;
      default: return false;
    }
  }
  // Also called when the row already had the requested state, which is why it keeps its own list
  // instead of sharing Journal.
  void ApresDeploiementType(uint32_t ANumero, const TypeLigneAff&, bool AValeur) override {
    Deploiements.emplace_back(ANumero, AValeur);
  }
  void AvantSuppression(const std::vector<uint32_t>& ANumeros) override {
    // 99 marks the moment before the deletion, so that a test can see it come ahead of the table's
    // own notification.
    Journal.push_back({ANumeros, 99});
  }
  // Display rows count from 1, not 0; LigneArticle uses 0 to say that an article is not displayed.
  // The result holds article numbers in display order.
  std::vector<uint32_t> Affichage() {
    std::vector<uint32_t> r;
    for (int32_t i = 1; i <= NombreLignesAffichees(); ++i) r.push_back(NumeroArticleLigne(i));
    return r;
  }
  // Every row added here is expandable, even without children. It starts hidden with rank 0, so
  // RecalculerVisibilite must run before it can show in a table that has a Visible field. Ref
  // copies a positive value and is 0 otherwise: 20 gives 20, -5 gives 0.
  uint32_t Ajout(const QString& ANom, int32_t AValeur, uint32_t APere = 0, bool ADeploye = true) {
    return Ajouter(TypeLigneAff{ANom, AValeur, APere, true, ADeploye, 0, false, AValeur > 0 ? uint32_t(AValeur) : 0});
  }
  std::vector<TNotification> Journal;
  std::vector<int32_t> ColonnesDemandees;
  std::vector<std::pair<uint32_t, bool>> Deploiements;
  // Tests switch this between two calls of RecalculerTri to change the order without touching a
  // row. Setting it does not sort anything by itself.
  bool OrdrePropre = false;
};

// Stands in for the grid: it keeps the last rows it was given, so a test can read what the table
// selected.
class TSelectionGrilleTest : public TObjetInterfacable, public ISelectionManagerListe {
  ORQ_INTERFACES(TSelectionGrilleTest, TObjetInterfacable, ISelectionManagerListe)
 public:
  TSelectionGrilleTest() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void DefinirLignes(const std::vector<int32_t>& ALignes) override { Lignes = ALignes; }
  std::vector<int32_t> GetLignes() override { return Lignes; }
  // Display rows start at 1, so -1 cannot be mistaken for a selection and shows that DefinirLignes
  // has not been called yet.
  std::vector<int32_t> Lignes{-1};
};

TEST(TableAffListe, SansChampVisibleToutesLesLignesSontAffichees) {
  TTableAffTest table(u"Pere"_s, QString());
  const uint32_t a = table.Ajout(u"a"_s, 1);
  const uint32_t b = table.Ajout(u"b"_s, 2, 999, false);  // parent missing: no matter without Visible
  table.RecalculerVisibilite();
  EXPECT_FALSE(table.AvecCalculVisibilite());
  EXPECT_EQ(table.Affichage(), (std::vector<uint32_t>{a, b}));
  EXPECT_TRUE(table.EstLigneAffichable(b));
}

// The tree is a, then b under a, then c under b, with b collapsed. A row shows when each ancestor
// up to a root exists and is expanded; its own Deploye flag affects its children, not itself.
TEST(TableAffListe, VisibiliteSuitLesParentsDeployes) {
  TTableAffTest table;
  const uint32_t a = table.Ajout(u"a"_s, 1);
  const uint32_t b = table.Ajout(u"b"_s, 2, a, false);
  const uint32_t c = table.Ajout(u"c"_s, 3, b);
  // Parent 999 names no article, so this row cannot be traced to a root and stays hidden.
  const uint32_t orphelin = table.Ajout(u"d"_s, 4, 999);
  table.RecalculerVisibilite();
  table.RecalculerTri();
  EXPECT_EQ(table.Affichage(), (std::vector<uint32_t>{a, b}));
  EXPECT_EQ(table.LigneArticle(orphelin), 0);
  EXPECT_EQ(table.LigneArticle(c), 0);

  TypeEtatDeploiement etat = 0;
  // Filled beforehand so that the check after the call proves that the list is emptied.
  std::vector<uint32_t> lignes{7};
  IPtr<IInterfaceurListe> interfaceur = table.Interfaceur();
  // Only the flag of a changes in this call, yet b disappears with it: the visibility below a is
  // recomputed by the same call.
  EXPECT_TRUE(interfaceur->DeployerNumero(a, false, etat, lignes));
  EXPECT_TRUE(lignes.empty());
  EXPECT_EQ(table.Affichage(), (std::vector<uint32_t>{a}));
  // Expanding a shows b again but not c, whose parent b stays collapsed.
  EXPECT_TRUE(interfaceur->DeployerNumero(a, true, etat, lignes));
  EXPECT_EQ(table.Affichage(), (std::vector<uint32_t>{a, b}));
  EXPECT_TRUE(interfaceur->DeployerNumero(b, true, etat, lignes));
  EXPECT_EQ(table.Affichage(), (std::vector<uint32_t>{a, b, c}));

  // Without the hierarchy the parents no longer count.
  table.SetAvecArborescence(false);
  // All four rows count now, including c and the row with the unknown parent.
  EXPECT_EQ(table.NombreLignesAffichees(), 4);
}

TEST(TableAffListe, DeployerALaValeurCouranteOuSurUnArticleAbsent) {
  TTableAffTest table;
  const uint32_t a = table.Ajout(u"a"_s, 1);
  table.Ajout(u"b"_s, 2, a);
  table.RecalculerVisibilite();
  table.Journal.clear();
  // An arbitrary start value, to show that a call which changes nothing leaves the state alone.
  TypeEtatDeploiement etat = 5;
  std::vector<uint32_t> lignes;
  // The row is already expanded, so the result is false and no notification goes out, but the
  // callback still runs with the requested value.
  EXPECT_FALSE(table.DeployerNumero(a, true, etat, lignes));
  EXPECT_TRUE(table.Journal.empty()) << "nothing recomputed";
  EXPECT_EQ(table.Deploiements, (std::vector<std::pair<uint32_t, bool>>{{a, true}}));
  EXPECT_EQ(etat, 5);
  table.Deploiements.clear();
  // For an unknown number the call stops earlier: not even the callback runs.
  EXPECT_FALSE(table.DeployerNumero(4242, false, etat, lignes));
  EXPECT_TRUE(table.Deploiements.empty());
}

TEST(TableAffListe, ToutEstDeploye) {
  TTableAffTest table;
  EXPECT_FALSE(table.ToutEstDeploye()) << "empty table";
  // Not expandable and not expanded. Such a row does not count, so a table holding nothing else is
  // considered fully expanded.
  TypeLigneAff ligne{u"x"_s, 1, 0, false, false, 0, false, 0};
  table.Ajouter(ligne);
  EXPECT_TRUE(table.ToutEstDeploye()) << "no expandable row";
  // An expandable row that is collapsed is enough to make the answer false, although it has no
  // child.
  const uint32_t b = table.Ajout(u"b"_s, 2, 0, false);
  EXPECT_FALSE(table.ToutEstDeploye());
  TypeEtatDeploiement etat = 0;
  std::vector<uint32_t> lignes;
  EXPECT_TRUE(table.Interfaceur()->ToutDeployer(true, etat, lignes));
  EXPECT_TRUE(table.ToutEstDeploye());
  EXPECT_TRUE(table.Article(b).Deploye);
}

TEST(TableAffListe, OrdreDesColonnesDeTriEtDeLaTable) {
  // No parent field, so the order comes from the comparisons alone, without grouping children
  // under parents.
  TTableAffTest table{QString()};
  const uint32_t n1 = table.Ajout(u"b"_s, 1);
  const uint32_t n2 = table.Ajout(u"a"_s, 3);
  const uint32_t n3 = table.Ajout(u"c"_s, 2);
  const uint32_t n4 = table.Ajout(u"a"_s, 2);
  // The display index holds visible rows, and these were added hidden; without this call the lists
  // below would be empty.
  table.RecalculerVisibilite();
  // Defaults: every row equal, number order.
  table.RecalculerTri();
  EXPECT_EQ(table.Affichage(), (std::vector<uint32_t>{n1, n2, n3, n4}));
  EXPECT_EQ(table.ColonnesDemandees.back(), -2);
  // Both columns -1: the table's own order.
  table.OrdrePropre = true;
  table.RecalculerTri();
  // The values are 1, 3, 2, 2 for n1 to n4. By decreasing value n2 leads and n1 ends; n3 and n4
  // tie at 2 and keep number order.
  EXPECT_EQ(table.Affichage(), (std::vector<uint32_t>{n2, n3, n4, n1}));

  IPtr<IInterfaceurListe> interfaceur = table.Interfaceur();
  table.Journal.clear();
  // The directions are stored and take effect at the next sort, which SetColonnesTri triggers
  // below.
  interfaceur->SetSensTris({-1, -1});
  EXPECT_TRUE(table.Journal.empty()) << "directions alone do not re-sort";
  EXPECT_EQ(table.GetSensTri(1), -1);
  // Name descending, then value descending.
  interfaceur->SetColonnesTri({0, 1});
  // Names descending give c, b, a, a. The two rows named a are split by value descending: n2 with
  // 3 comes before n4 with 2.
  EXPECT_EQ(table.Affichage(), (std::vector<uint32_t>{n3, n1, n2, n4}));
  ASSERT_EQ(table.Journal.size(), 1u) << "one notification for the whole rewrite";
  EXPECT_EQ(table.Journal[0].Genre, cModifModification);
  std::vector<uint32_t> changes = table.Journal[0].Numeros;
  // The order of the numbers within the notification is not part of what is checked. All four
  // appear because each rank moved: n1 from 4 to 2, n2 from 1 to 3, n3 from 2 to 1, n4 from 3 to
  // 4.
  std::sort(changes.begin(), changes.end());
  EXPECT_EQ(changes, (std::vector<uint32_t>{n1, n2, n3, n4}));
  interfaceur->SetSensTris({1, -1});
  // Giving the same columns again still sorts, and so applies the directions just set.
  interfaceur->SetColonnesTri({0, 1});
  EXPECT_EQ(table.Affichage(), (std::vector<uint32_t>{n2, n4, n1, n3}));
}

TEST(TableAffListe, RecalculsEnBlocOuDansUneTransaction) {
  TTableAffTest table{QString()};
  const uint32_t a = table.Ajout(u"a"_s, 1);
  const uint32_t b = table.Ajout(u"b"_s, 2);
  const uint32_t c = table.Ajout(u"c"_s, 3);
  table.RecalculerVisibilite();
  table.RecalculerTri();
  IPtr<IInterfaceurListe> interfaceur = table.Interfaceur();
  // The leading ! reverses the key: this index runs from the highest rank to the lowest, with no
  // filter. It must therefore show the display order backwards.
  TIndexComparaison_* parRang = table.CreerIndex(false, {u"!Rang"_s}, QString());
  // Inside a transaction the rewrite is journaled: a rollback gives the ranks back.
  table.OrdrePropre = true;
  table.DebutTransaction();
  table.RecalculerTri();
  EXPECT_EQ(table.Affichage(), (std::vector<uint32_t>{c, b, a}));
  table.AnnulerTransaction();
  EXPECT_EQ(table.Affichage(), (std::vector<uint32_t>{a, b, c}));
  // The field itself is back to 3, not just the position in the index.
  EXPECT_EQ(table.Article(c).Rang, 3u);
  // Outside, every index that reads the rank or the visibility follows the rewrite in place.
  table.RecalculerTri();
  EXPECT_EQ(table.Affichage(), (std::vector<uint32_t>{c, b, a}));
  // The ranks are now c 1, b 2, a 3, so descending rank reads a, b, c.
  EXPECT_EQ(parRang->GetNumeros(), (std::vector<uint32_t>{a, b, c}));
  EXPECT_NO_THROW(parRang->VerifierOrdre());
  EXPECT_NO_THROW(table.GetIndexAffichage()->VerifierOrdre());
  // A hook of another kind sees each rewritten rank.
  class THookTemoin : public THookXi {
   public:
    using THookXi::THookXi;
    // Counts one call per modified article, which tells how many rows a sort really wrote.
    void ApresModification(uint32_t) override { ++Modifications; }
    // This hook keeps no state for a transaction, so it has nothing to hand back at a commit or a
    // rollback.
    std::unique_ptr<TObject> DebutTransaction() override { return nullptr; }
    void AnnulerTransaction(TObject*) override {}
    void ValiderTransaction(TObject*) override {}
    int Modifications = 0;
  };
  auto* temoin = Creer<THookTemoin>(&table);
  table.AjouterHook(temoin);
  table.OrdrePropre = false;
  table.RecalculerTri();
  // Ranks go from c 1, b 2, a 3 to a 1, b 2, c 3. The row b keeps rank 2 and is not written.
  EXPECT_EQ(temoin->Modifications, 2) << "a and c trade places";
  EXPECT_EQ(table.Affichage(), (std::vector<uint32_t>{a, b, c}));
  TTableAffTest arbre;
  const uint32_t r = arbre.Ajout(u"r"_s, 1);
  const uint32_t f = arbre.Ajout(u"f"_s, 2, r);
  arbre.RecalculerVisibilite();
  // Filtered on Visible, so collapsing r must take f out of it although neither name changes.
  TIndexComparaison_* visibles = arbre.CreerIndex(false, {u"Nom"_s}, u"Visible"_s);
  TypeEtatDeploiement etat = 0;
  std::vector<uint32_t> lignes;
  arbre.Journal.clear();
  EXPECT_TRUE(arbre.DeployerNumero(r, false, etat, lignes));
  EXPECT_EQ(visibles->GetNumeros(), (std::vector<uint32_t>{r}));
  ASSERT_EQ(arbre.Journal.size(), 2u) << "the row itself, then every row whose visibility changed";
  // The first entry is for r, whose expanded flag changed; f comes in a notification of its own
  // because its visibility follows from that.
  EXPECT_EQ(arbre.Journal[1], (TNotification{{f}, cModifModification}));
}

// The one-pass rewrite of the visibility: a child met before its parent, parents that loop, a rule of a
// subclass, and indexes filtered on the field either way.
TEST(TableAffListe, LaVisibiliteReecriteEnUnePasseSuitLaRegleEtLesIndexFiltres) {
  class TTableMasquante : public TTableAffTest {
   public:
    // Adds a condition to the inherited rule. The recalculation has to go through this method for
    // each row, and a row hidden here hides its descendants too.
    bool EstLigneAffichable(uint32_t ANumero) override {
      return ANumero != Masque && TTableAffTest::EstLigneAffichable(ANumero);
    }
    // 0 is no article number, so it masks nothing.
    uint32_t Masque = 0;
  };
  TTableMasquante table;
  const uint32_t enfant = table.Ajout(u"enfant"_s, 1);  // its parent comes later
  const uint32_t pere = table.Ajout(u"pere"_s, 2);
  const uint32_t boucle1 = table.Ajout(u"boucle1"_s, 3);
  const uint32_t boucle2 = table.Ajout(u"boucle2"_s, 4, boucle1);
  const uint32_t petitEnfant = table.Ajout(u"petit"_s, 5, enfant);
  // The parents are set afterwards because a row can name only a number already handed out. This
  // puts enfant under pere, which has a higher number, and closes the loop between boucle1 and
  // boucle2.
  for (auto [n, p] : {std::pair{enfant, pere}, std::pair{boucle1, boucle2}}) {
    TypeLigneAff l = table.Article(n);
    l.Pere = p;
    table.Modifier(n, l);
  }
  table.RecalculerVisibilite();
  table.RecalculerTri();
  // The filter is negated: this index holds the hidden rows, so each row leaving the display must
  // enter it and the reverse.
  TIndexComparaison_* caches = table.CreerIndex(false, {u"Nom"_s}, u"!Visible"_s);
  // Here pere comes first although enfant has the lower number: the ranks follow the tree, not the
  // order of creation.
  EXPECT_EQ(table.Affichage(), (std::vector<uint32_t>{pere, enfant, petitEnfant}))
      << "a loop has no root: its rows stay hidden";
  EXPECT_EQ(caches->GetNumeros(), (std::vector<uint32_t>{boucle1, boucle2}));

  TypeEtatDeploiement etat = 0;
  std::vector<uint32_t> lignes;
  EXPECT_TRUE(table.DeployerNumero(pere, false, etat, lignes));
  EXPECT_EQ(table.Affichage(), (std::vector<uint32_t>{pere}));
  // Sorted by name, the two newly hidden rows, enfant and petit, come after the loop's rows.
  EXPECT_EQ(caches->GetNumeros(), (std::vector<uint32_t>{boucle1, boucle2, enfant, petitEnfant}));
  table.Masque = enfant;
  // The result is true because the flag of pere changed, even though no row appears.
  EXPECT_TRUE(table.DeployerNumero(pere, true, etat, lignes));
  EXPECT_EQ(table.Affichage(), (std::vector<uint32_t>{pere})) << "the subclass's rule hides the child and so its own";
  table.Masque = 0;
  // Changing Masque tells the table nothing, so the rule takes effect only once the visibility is
  // recomputed.
  table.RecalculerVisibilite();
  EXPECT_EQ(table.Affichage(), (std::vector<uint32_t>{pere, enfant, petitEnfant}));
  EXPECT_EQ(caches->GetNumeros(), (std::vector<uint32_t>{boucle1, boucle2}));
  EXPECT_NO_THROW(table.GetIndexAffichage()->VerifierOrdre());
  EXPECT_NO_THROW(caches->VerifierOrdre());
}

TEST(TableAffListe, NotificationsDesChangements) {
  TTableAffTest table;
  const uint32_t a = table.Ajout(u"a"_s, 1);
  const uint32_t b = table.Ajout(u"b"_s, 2);
  const uint32_t c = table.Ajout(u"c"_s, 3);
  EXPECT_EQ(table.Journal.front(), (TNotification{{a}, cModifAjout}));
  table.RecalculerVisibilite();
  table.RecalculerTri();
  table.Journal.clear();
  // Unchanged: nothing to say.
  table.RecalculerVisibilite();
  table.RecalculerTri();
  EXPECT_TRUE(table.Journal.empty());

  table.Supprimer({b, c});
  // A group deletion makes one entry before and one after, each with both numbers, instead of a
  // pair for each article.
  EXPECT_EQ(table.Journal, (std::vector<TNotification>{{{b, c}, 99}, {{b, c}, cModifSuppression}}));
  table.Journal.clear();
  table.Vider();
  // Emptying the table still announces the remaining article beforehand, but the notification
  // itself carries no numbers.
  EXPECT_EQ(table.Journal, (std::vector<TNotification>{{{a}, 99}, {{}, cModifVidage}}));
}

// The tree is a with children b and d, and c under the collapsed b. In GetListeFils the first flag
// limits the answer to direct children and the second to visible rows.
TEST(TableAffListe, ListeDesFils) {
  TTableAffTest table;
  const uint32_t a = table.Ajout(u"a"_s, 1);
  const uint32_t b = table.Ajout(u"b"_s, 2, a, false);
  const uint32_t c = table.Ajout(u"c"_s, 3, b);
  const uint32_t d = table.Ajout(u"d"_s, 4, a);
  table.RecalculerVisibilite();
  table.RecalculerTri();
  IPtr<IInterfaceurListe> interfaceur = table.Interfaceur();
  EXPECT_EQ(interfaceur->GetListeFils(a, true, false), (std::vector<uint32_t>{b, d}));
  // The descendants come in tree order: c follows its parent b and precedes d, although the
  // numbers alone would give the same result here.
  EXPECT_EQ(interfaceur->GetListeFils(a, false, false), (std::vector<uint32_t>{b, c, d}));
  EXPECT_EQ(interfaceur->GetListeFils(a, false, true), (std::vector<uint32_t>{b, d})) << "c is hidden";
  EXPECT_TRUE(interfaceur->AFils(b));
  EXPECT_FALSE(interfaceur->AFils(c));
  // Counts direct children, so c is left out.
  EXPECT_EQ(table.NombreFils(a), 2);
  EXPECT_EQ(interfaceur->GetNumeroParent(c), b);
  // An unknown article gets the same answer as a root: 0.
  EXPECT_EQ(interfaceur->GetNumeroParent(4242), 0u);

  TTableAffTest plate{QString()};
  const uint32_t x = plate.Ajout(u"x"_s, 1);
  // Without a parent field even 0, the parent of roots, has no children.
  EXPECT_TRUE(plate.GetListeFils(0, false, false).empty());
  EXPECT_EQ(plate.GetNumeroParent(x), 0u);
  EXPECT_FALSE(plate.Interfaceur()->GetAvecArborescence());
}

TEST(TableAffListe, SelectionParReference) {
  TTableAffTest table(u"Pere"_s, u"Visible"_s, true);
  IPtr<TSelectionGrilleTest> grille = CreerInterface<TSelectionGrilleTest>();
  IPtr<IInterfaceurListe> interfaceur = table.Interfaceur();
  interfaceur->SetSelectionManager(IPtr<ISelectionManagerListe>(grille.get()));
  const uint32_t a = table.Ajout(u"a"_s, 10);
  const uint32_t b = table.Ajout(u"b"_s, 20, a, false);
  const uint32_t c = table.Ajout(u"c"_s, 30);
  table.RecalculerVisibilite();
  table.RecalculerTri();
  EXPECT_TRUE(interfaceur->AvecSelectionParReference());
  // The arguments are display rows, but what is remembered is the reference of each article: 10
  // for a and 30 for c. That is what lets the selection survive a new sort.
  interfaceur->DefinirSelectionReferences({1, 3});  // a and c
  interfaceur->RetirerSelectionReference(2);         // b, not remembered: nothing changes
  interfaceur->RestaurerSelection();
  EXPECT_EQ(grille->Lignes, (std::vector<int32_t>{1, 3}));
  // Re-sorted by decreasing value, the same articles are found on their new rows.
  table.OrdrePropre = true;
  table.RecalculerTri();
  // Decreasing value puts c on row 1, a on row 2 and b on row 3. The sort updates the grid by
  // itself, without a call to RestaurerSelection.
  EXPECT_EQ(grille->Lignes, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(table.NumeroArticleLigne(1), c);
  EXPECT_EQ(table.LigneArticle(b), 3);
  // A deleted article leaves the selection.
  table.SupprimerArticle(c);
  // With c gone, a moves up to row 1 and is the one selected row left.
  EXPECT_EQ(grille->Lignes, (std::vector<int32_t>{1}));
  EXPECT_EQ(table.ArticleDeReference({20}), b);
  EXPECT_EQ(table.ArticleDeReference({20, 1}), 0u) << "more values than reference fields";

  TTableAffTest sansRef;
  EXPECT_FALSE(sansRef.Interfaceur()->AvecSelectionParReference());
}

TEST(TableAffListe, LInterfaceurSurvitALaTable) {
  IPtr<IInterfaceurListe> interfaceur;
  // Compared with null only; once the block ends it points to a destroyed object and must not be
  // dereferenced.
  TObject* detruite = nullptr;
  {
    TTableAffTest table;
    const uint32_t a = table.Ajout(u"a"_s, 1);
    table.Ajout(u"b"_s, 2, a);
    table.RecalculerVisibilite();
    interfaceur = table.Interfaceur();
    // Captures by reference, so detruite has to be declared outside the block: the callback runs
    // while the table is being destroyed.
    interfaceur->SetSurDestruction([&](TObject* t) { detruite = t; });
    EXPECT_EQ(interfaceur->GetNomClasseTable(), table.ClassName());
    void* obtenu = nullptr;
    ASSERT_EQ(interfaceur->QueryInterface(IGetCustomXi::IID, &obtenu), S_OK);
    EXPECT_EQ(static_cast<IGetCustomXi*>(obtenu)->GetCustomXi(), &table);
    // QueryInterface returns a counted reference in a raw pointer, so it must be given back by
    // hand.
    static_cast<IGetCustomXi*>(obtenu)->_Release();
    EXPECT_EQ(detruite, nullptr);
  }
  EXPECT_NE(detruite, nullptr);
  // The grid has not detached yet: every question answers as an empty table would.
  TypeEtatDeploiement etat = 0;
  std::vector<uint32_t> lignes;
  TypeInfoCumul infos;
  EXPECT_FALSE(interfaceur->Existe(1));
  EXPECT_FALSE(interfaceur->DeployerNumero(1, false, etat, lignes));
  EXPECT_FALSE(interfaceur->ToutDeployer(true, etat, lignes));
  EXPECT_FALSE(interfaceur->ToutEstDeploye());
  EXPECT_FALSE(interfaceur->GetInfosCumul(1, infos));
  EXPECT_TRUE(interfaceur->GetListeFils(1, false, true).empty());
  EXPECT_EQ(interfaceur->GetNumeroParent(2), 0u);
  EXPECT_EQ(interfaceur->GetIndexAffichage(), nullptr);
  // These calls return nothing to check; the point is that they can be made without a table.
  interfaceur->SetColonnesTri({0, 1});
  interfaceur->DefinirSelectionReferences({1});
  interfaceur->RestaurerSelection();
  EXPECT_FALSE(interfaceur->AvecSelectionParReference());
  void* obtenu = nullptr;
  ASSERT_EQ(interfaceur->QueryInterface(IGetCustomXi::IID, &obtenu), S_OK);
  // The interface can still be obtained, but it gives null in place of the table, so callers have
  // to test the pointer.
  EXPECT_EQ(static_cast<IGetCustomXi*>(obtenu)->GetCustomXi(), nullptr);
  static_cast<IGetCustomXi*>(obtenu)->_Release();
}

TEST(TableAffListe, ChampsDeStructureDeTypeIncorrectSontAbsents) {
  class TTableMalTypee : public TXiTableAffListe<TypeLigneAff> {
   public:
    // Each name is either unknown or of a type that does not suit its place: a signed value for
    // the parent, a rank for the expanded flag, a number for the visibility. Such fields are
    // treated as absent instead of failing in the constructor.
    TTableMalTypee() { DefinirChampsStructure(u"Valeur"_s, u"Nom"_s, u"Inconnu"_s, u"Rang"_s, u"Nom"_s, u"Pere"_s); }
  } table;
  EXPECT_EQ(table.ChampPere(), nullptr);
  EXPECT_EQ(table.ChampDeployable(), nullptr);
  EXPECT_EQ(table.ChampDeploye(), nullptr);
  EXPECT_EQ(table.ChampVisible(), nullptr);
  ASSERT_NE(table.ChampValeurTri(), nullptr) << "any type";
  EXPECT_FALSE(table.AvecChampTri()) << "a text field is never written as a rank";
  EXPECT_TRUE(table.Interfaceur()->GetAvecArborescence()) << "a parent name was given";
  table.Ajouter(TypeLigneAff{u"a"_s, 5, 0, true, false, 0, false, 0});
  TypeEtatDeploiement etat = 0;
  std::vector<uint32_t> lignes;
  // With no expanded flag to write, the call has nothing to change, even though the row is marked
  // Deployable.
  EXPECT_FALSE(table.ToutDeployer(true, etat, lignes));
  EXPECT_FALSE(table.ToutEstDeploye());
  void* obtenu = nullptr;
  // The typed interface is reachable from the table itself and depends on the record type, not on
  // which structure fields were accepted.
  ASSERT_EQ(table.QueryInterface(ITableAff<TypeLigneAff>::IID, &obtenu), S_OK);
  auto* typee = static_cast<ITableAff<TypeLigneAff>*>(obtenu);
  EXPECT_EQ(typee->GetNumeros().size(), 1u);
  typee->_Release();
}

// The tree order's ranks written in place are those the updater writes through Modifier (made to by a hook
// of another kind): parents met after their children, parents that name no article, ties, every column and
// direction, and parents that loop.
TEST(TableAffListe, LesRangsDeLArbreEcritsEnPlaceSontCeuxDuCalculateur) {
  class THookAutre : public THookXi {
   public:
    using THookXi::THookXi;
    std::unique_ptr<TObject> DebutTransaction() override { return nullptr; }
    void AnnulerTransaction(TObject*) override {}
    void ValiderTransaction(TObject*) override {}
  };
  struct TCas {
    bool Boucle;
    TypeColonnesTri Colonnes;
    TypeSensTris Sens;
  };
  // Column pairs with -1 first use the table's own order, as OrdrePropre is set below. The others
  // mix name and value, in one or two columns and both directions; the last two cases add the
  // loop.
  const TCas cas[] = {{false, {-1, -1}, {1, 1}}, {false, {1, -1}, {1, 1}}, {false, {1, 0}, {-1, 1}},
                      {false, {0, 1}, {1, -1}},  {true, {1, -1}, {1, 1}},  {true, {0, -1}, {-1, 1}}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Boucle << ' ' << c.Colonnes[0] << ' ' << c.Sens[0]);
    TTableAffTest enPlace, parModifier;
    // The hook does nothing; its presence is enough to send this table through Modifier, while
    // enPlace takes the direct path.
    parModifier.AjouterHook(Creer<THookAutre>(&parModifier));
    for (TTableAffTest* table : {&enPlace, &parModifier}) {
      table->OrdrePropre = true;
      // Restarted for each table, so both receive exactly the same rows and any difference in rank
      // comes from the way it was written.
      uint32_t graine = 7;
      for (int i = 0; i < 120; ++i) {
        // Unsigned arithmetic wraps around by definition, so the sequence is the same on every
        // platform.
        graine = graine * 1103515245u + 12345u;
        // Parents up to 140: some named before their child, some after it, some never made.
        const uint32_t pere = i % 4 == 0 ? 0 : graine % 140 + 1;
        // Five names and six values over 120 rows guarantee ties. A row that would be its own
        // parent, article i + 1, becomes a root instead.
        table->Ajout(QString(QChar(u'a' + int(graine >> 8) % 5)), int(graine >> 12) % 6, pere == uint32_t(i + 1) ? 0 : pere);
      }
      if (c.Boucle) {
        // Articles 3 and 5 become each other's parent, so neither can be reached from a root.
        TypeLigneAff ligne = table->Article(3);
        ligne.Pere = 5;
        table->Modifier(3, ligne);
        ligne = table->Article(5);
        ligne.Pere = 3;
        table->Modifier(5, ligne);
      }
      // Leaves a gap in the numbers and turns any child of article 10 into a row whose parent no
      // longer exists.
      table->SupprimerArticle(10);
      // Directions go first because SetColonnesTri is the call that sorts.
      table->Interfaceur()->SetSensTris(c.Sens);
      table->Interfaceur()->SetColonnesTri(c.Colonnes);
      table->RecalculerVisibilite();
      table->RecalculerTri();
    }
    // Goes through all articles, not just the displayed ones, so the ranks of hidden rows must
    // agree too.
    for (uint32_t n : enPlace.GetNumeros()) EXPECT_EQ(enPlace.Article(n).Rang, parModifier.Article(n).Rang) << n;
    EXPECT_EQ(enPlace.Affichage(), parModifier.Affichage());
    EXPECT_NO_THROW(enPlace.GetIndexAffichage()->VerifierOrdre());
  }
}

// A few rows shown or hidden among many: the indexes filtered on the visibility follow them one by one (or are
// rebuilt when a key shared by several rows hides where the row stands) and end as a rebuilt index would.
TEST(TableAffListe, LesIndexFiltresSuiventQuelquesLignesMontreesOuCachees) {
  TTableAffTest table;
  const uint32_t pere = table.Ajout(u"p"_s, 50);
  std::vector<uint32_t> fils;
  for (int i = 0; i < 3; ++i) fils.push_back(table.Ajout(QString(QChar(u'a' + i)), 40 + i, pere));
  // The letters a, b and c are each shared by more than 20 rows, so the name alone does not locate
  // a row in parNom. Values 40 to 42 are also those of the three children.
  for (int i = 0; i < 80; ++i) table.Ajout(QString(QChar(u'a' + i % 3)), i);
  table.RecalculerVisibilite();
  table.RecalculerTri();
  TIndexComparaison_* parNom = table.CreerIndex(false, {u"Nom"_s}, u"Visible"_s);
  TIndexComparaison_* caches = table.CreerIndex(false, {u"Valeur"_s}, u"!Visible"_s);
  // Computes the expected content from the rows alone, without any index. The stable sort keeps
  // rows with equal keys in the order of GetNumeros.
  const auto attendus = [&table](bool AVisibles, bool AParNom) {
    std::vector<uint32_t> numeros;
    for (uint32_t n : table.GetNumeros())
      if (table.Article(n).Visible == AVisibles) numeros.push_back(n);
    std::stable_sort(numeros.begin(), numeros.end(), [&](uint32_t a, uint32_t b) {
      const TypeLigneAff la = table.Article(a), lb = table.Article(b);
      return AParNom ? la.Nom < lb.Nom : la.Valeur < lb.Valeur;
    });
    return numeros;
  };
  TypeEtatDeploiement etat = 0;
  std::vector<uint32_t> lignes;
  // Collapsing comes first because pere starts expanded; asking for the state it already has would
  // return false and stop the test.
  for (const bool deploye : {false, true}) {
    SCOPED_TRACE(deploye);
    ASSERT_TRUE(table.DeployerNumero(pere, deploye, etat, lignes));
    for (uint32_t f : fils) EXPECT_EQ(table.Article(f).Visible, deploye);
    EXPECT_EQ(parNom->GetNumeros(), attendus(true, true));
    // After collapsing, this holds the three children by value 40, 41, 42; after expanding it is
    // empty.
    EXPECT_EQ(caches->GetNumeros(), attendus(false, false));
    // One parent, three children and 80 other rows make 84; without the children 81 remain.
    EXPECT_EQ(table.GetIndexAffichage()->GetNumeros().size(), deploye ? 84u : 81u);
    EXPECT_NO_THROW(parNom->VerifierOrdre());
    EXPECT_NO_THROW(caches->VerifierOrdre());
    EXPECT_NO_THROW(table.GetIndexAffichage()->VerifierOrdre());
  }
}

}  // namespace TestTableAffListeNs
