// The tree display table: pre-order numbering, visibility under collapsed nodes, lazy children, deleting whole
// subtrees, moves among and across siblings, sorting, the check logic and the update bracket.
#include "Dessin/HtmlDocument.h"
#include "Listes/QzTreeTabAffList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <random>

using namespace Qt::StringLiterals;

namespace TestQzTreeTabAffListNs {

TypeTreeNode Noeud(const QString& ACaption) { return TypeTreeNode::DefaultTreeNode(ACaption, nullptr); }

// The default group of -1 means no group, so a check box made this way can be unchecked freely. A
// group of 0 or more would tie it to the others of that group.
TypeTreeNode Coche(const QString& ACaption, TypeNodeCheck AType, bool ACoche = false, int32_t AGroupe = -1) {
  TypeTreeNode noeud = Noeud(ACaption);
  noeud.CheckType = AType;
  noeud.Checked = ACoche;
  noeud.GroupIndex = AGroupe;
  return noeud;
}

// Holds a table wired to two recorders: Modifications counts the notices of change, and Coches
// keeps the check notices in the order they came, with the state the node has in the notice.
class TreeTabAffList : public ::testing::Test {
 protected:
  void SetUp() override {
    Table.SetSurModification([this] { ++Modifications; });
    Table.SetSurCoche([this](TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANoeud, TypeCheckContext) {
      EXPECT_EQ(ASender, &Table);
      Coches.emplace_back(ANumero, ANoeud.Checked);
    });
  }
  // Adds a node as the last child of APere, 0 standing for the root. It returns the node's number,
  // which the table keeps through moves, unlike its rank.
  uint32_t Fils(uint32_t APere, const QString& ACaption) {
    return Table.AjouterNoeudFils(APere, cPositionDernierFils, Noeud(ACaption));
  }
  // Returns a copy of the stored node, so changing the result does not touch the table. A missing
  // number records a failure and gives a default node: EXPECT is used because ASSERT cannot leave
  // a function that returns a value.
  TypeTreeNode Lu(uint32_t ANumero) {
    TypeTreeNode noeud;
    EXPECT_TRUE(Table.LireNoeud(ANumero, noeud));
    return noeud;
  }
  // The captions of the display rows, in order.
  std::vector<QString> Lignes() {
    // Display rows are counted from 1, and a row leads to a node number through the display index.
    // Nodes under a collapsed ancestor have no row and so do not appear.
    std::vector<QString> lignes;
    for (int32_t i = 1; i <= Table.NombreLignesAffichees(); ++i) lignes.push_back(Lu(Table.NumeroArticleLigne(i)).Caption);
    return lignes;
  }
  std::vector<QString> Captions(const std::vector<uint32_t>& ANumeros) {
    std::vector<QString> captions;
    for (uint32_t n : ANumeros) captions.push_back(Lu(n).Caption);
    return captions;
  }
  bool EstCoche(uint32_t ANumero) { return Lu(ANumero).Checked; }

  TTableAffTreeList Table;
  int32_t Modifications = 0;
  std::vector<std::pair<uint32_t, bool>> Coches;
};

// ---- Structure

TEST_F(TreeTabAffList, UnArbreVideNaNiNoeudNiLigne) {
  // Both recalculations run on an empty tree and still notify once. The maximum level is then 1,
  // not 0.
  Table.Recalculer(TTableAffTreeList::cRecalculOrdre | TTableAffTreeList::cRecalculVisibilite);
  EXPECT_EQ(Table.NombreNoeuds(), 0);
  EXPECT_EQ(Table.PremierNoeud(), 0u);
  EXPECT_EQ(Table.DernierNoeud(), 0u);
  EXPECT_EQ(Table.NiveauMax(), 1);
  EXPECT_FALSE(Table.ToutEstDeploye());
  EXPECT_EQ(Table.NombreLignesAffichees(), 0);
  EXPECT_EQ(Modifications, 1);
  // Unknown numbers answer 0, -1 or nothing.
  EXPECT_EQ(Table.NombreFils(7), 0);
  EXPECT_EQ(Table.IndiceParmiFreres(7), -1);
  EXPECT_EQ(Table.ProfondeurNoeud(7), 1);
  EXPECT_EQ(Table.FrereSuivant(7), 0u);
  EXPECT_EQ(Table.GetNumeroPere(7), 0u);
  EXPECT_TRUE(Table.GetListeFils(7).empty());
  EXPECT_EQ(Table.AjouterNoeudFils(7, cPositionDernierFils, Noeud(u"x"_s)), 0u) << "missing parent";
  EXPECT_EQ(Table.NombreNoeuds(), 0);
}

// ChampTri is the node's rank in a walk that takes a parent before its children, counted from 1.
// Putting a node at the head therefore shifts the rank of every node after it.
TEST_F(TreeTabAffList, LePremierAjouteEnTetePrendLeRangUn) {
  const uint32_t a = Fils(0, u"a"_s);
  const uint32_t b = Fils(0, u"b"_s);
  const uint32_t c = Fils(0, u"c"_s);
  const uint32_t d = Table.AjouterNoeudFils(0, cPositionPremierFils, Noeud(u"d"_s));
  EXPECT_EQ(Lu(d).ChampTri, 1);
  EXPECT_EQ(Lu(a).ChampTri, 2);
  EXPECT_EQ(Lu(b).ChampTri, 3);
  EXPECT_EQ(Lu(c).ChampTri, 4);
  EXPECT_EQ(Lignes(), (std::vector<QString>{u"d"_s, u"a"_s, u"b"_s, u"c"_s}));
  EXPECT_EQ(Table.PremierNoeud(), d);
  EXPECT_EQ(Table.DernierNoeud(), c);
  EXPECT_EQ(Table.PremierFils(0), d);
  EXPECT_EQ(Table.DernierFils(0), c);
  EXPECT_EQ(Table.FrereSuivant(d), a);
  EXPECT_EQ(Table.FrerePrecedent(a), d);
  EXPECT_EQ(Table.FrerePrecedent(d), 0u);
  EXPECT_EQ(Table.IndiceParmiFreres(a), -1) << "the root is no stored node";
}

TEST_F(TreeTabAffList, LesChampsRaresSuiventLeNoeudStockeEtSesCopiesSansSePartager) {
  TypeTreeNode noeud = Noeud(u"dossier"_s);
  // Reading the rare fields of a node that never had any gives default values; RareModifiable() is
  // the way to write them.
  EXPECT_TRUE(noeud.Rare().IdString.isEmpty());
  EXPECT_EQ(noeud.Rare().BkgColor, TColor(0));
  noeud.RareModifiable().IdString = u"C:\\Bases"_s;
  noeud.RareModifiable().RightImageIndex = {3, 4};
  noeud.RareModifiable().HasCustomChildCount = true;
  noeud.RareModifiable().CustomChildCount = 7;
  const uint32_t numero = Table.AjouterNoeudFils(0, cPositionDernierFils, noeud);
  const uint32_t autre = Fils(0, u"autre"_s);
  // A copy takes its own rare fields: changing them leaves the node it came from.
  TypeTreeNode copie = noeud;
  copie.RareModifiable().IdString = u"D:\\"_s;
  EXPECT_EQ(noeud.Rare().IdString, u"C:\\Bases"_s);
  TypeTreeNode affecte = Noeud(u"x"_s);
  affecte = copie;
  // affecte was assigned while the count was still 7. The later change of the source to 1 must not
  // show through, which checks the assignment as the lines above check the copy.
  copie.RareModifiable().CustomChildCount = 1;
  EXPECT_EQ(affecte.Rare().IdString, u"D:\\"_s);
  EXPECT_EQ(affecte.Rare().CustomChildCount, 7);
  // Stored, moved among its siblings and read back: the rare fields stay with their node, none on the other.
  ASSERT_TRUE(Table.DeplacerNoeud(numero, 1));
  const TypeTreeNode lu = Lu(numero);
  EXPECT_EQ(lu.Rare().IdString, u"C:\\Bases"_s);
  EXPECT_EQ(lu.Rare().RightImageIndex, (QList<int32_t>{3, 4}));
  EXPECT_TRUE(lu.Rare().HasCustomChildCount);
  EXPECT_EQ(lu.Rare().CustomChildCount, 7);
  EXPECT_EQ(lu.ChampTri, 2);
  EXPECT_TRUE(Lu(autre).Rare().IdString.isEmpty());
  EXPECT_FALSE(Lu(autre).Rare().HasCustomChildCount);
}

TEST_F(TreeTabAffList, PreOrdreNiveauxEtFreres) {
  const uint32_t a = Fils(0, u"a"_s);
  const uint32_t a1 = Fils(a, u"a1"_s);
  const uint32_t a11 = Fils(a1, u"a11"_s);
  const uint32_t a2 = Fils(a, u"a2"_s);
  const uint32_t b = Fils(0, u"b"_s);
  // The insertions end in the tree a (a0, a1 (a11), a2, a3), b, z. The position 9 given for z is
  // neither before nor after, and falls back to the end of the list.
  const uint32_t a0 = Table.AjouterNoeudFrere(a1, cPositionAvant, Noeud(u"a0"_s));
  const uint32_t a3 = Table.AjouterNoeudFrere(a2, cPositionApres, Noeud(u"a3"_s));
  const uint32_t z = Table.AjouterNoeudFrere(b, 9, Noeud(u"z"_s));
  std::vector<uint32_t> ordre;
  for (uint32_t n : Table.GetNumeros()) ordre.push_back(n);
  // The table's own list of numbers is not taken to be in tree order, so it is sorted by rank here
  // before the captions are compared.
  std::sort(ordre.begin(), ordre.end(), [&](uint32_t x, uint32_t y) { return Lu(x).ChampTri < Lu(y).ChampTri; });
  EXPECT_EQ(Captions(ordre),
            (std::vector<QString>{u"a"_s, u"a0"_s, u"a1"_s, u"a11"_s, u"a2"_s, u"a3"_s, u"b"_s, u"z"_s}));
  EXPECT_EQ(Lu(a11).Level, 3);
  EXPECT_EQ(Lu(a0).Level, 2);
  EXPECT_EQ(Table.NiveauMax(), 3);
  // The depth counts the root as well, so it is the level plus one: a11 is at level 3 and depth 4.
  EXPECT_EQ(Table.ProfondeurNoeud(a11), 4);
  EXPECT_EQ(Table.IndiceParmiFreres(a1), 1);
  EXPECT_EQ(Table.NombreFils(a), 4);
  EXPECT_EQ(Table.GetNumeroPere(a3), a);
  EXPECT_EQ(Table.GetListeFils(a), (std::vector<uint32_t>{a0, a1, a2, a3}));
  EXPECT_EQ(Table.GetListeFils(0), (std::vector<uint32_t>{a, b, z})) << "an unknown position appends";
  bool bas = false, haut = false;
  // The two answers tell whether the node can still go down and up among its siblings. a0 is the
  // first of four, so it can go down only; z is the last of the root's list, so it can go up only.
  Table.EtatFleches(a0, bas, haut);
  EXPECT_TRUE(bas);
  EXPECT_FALSE(haut);
  Table.EtatFleches(z, bas, haut);
  EXPECT_FALSE(bas) << "the root's list for a root child";
  EXPECT_TRUE(haut);
}

TEST_F(TreeTabAffList, UnePositionInconnueAjouteLeFilsEnDernier) {
  const uint32_t a = Fils(0, u"a"_s);
  Fils(a, u"a1"_s);
  const uint32_t x = Table.AjouterNoeudFils(a, 7, Noeud(u"x"_s));
  EXPECT_EQ(Table.DernierFils(a), x);
  EXPECT_EQ(Lu(x).ChampTri, 3) << "the node is reached by the walk";
}

TEST_F(TreeTabAffList, UnFilsSousUnNoeudReplieAttendLeDeploiementDeSonPere) {
  const uint32_t a = Fils(0, u"a"_s);
  const uint32_t a1 = Fils(a, u"a1"_s);
  EXPECT_EQ(Lignes(), (std::vector<QString>{u"a"_s})) << "a new node is collapsed";
  const uint32_t a11 = Fils(a1, u"a11"_s);
  // a1 keeps its expanded state although its parent hides it. Opening a later shows a1 and a11
  // together, with no second expansion of a1.
  Table.DeployerNoeud(a1, false);
  EXPECT_EQ(Lignes(), (std::vector<QString>{u"a"_s})) << "its parent a is collapsed";
  EXPECT_FALSE(Lu(a11).Visible);
  Table.DeployerNoeud(a, false);
  EXPECT_EQ(Lignes(), (std::vector<QString>{u"a"_s, u"a1"_s, u"a11"_s}));
  EXPECT_TRUE(Table.ToutEstDeploye());
  Table.ReplierNoeud(a, true);
  EXPECT_EQ(Lignes(), (std::vector<QString>{u"a"_s}));
  EXPECT_FALSE(Lu(a1).EstDeploye) << "recursively";
  // Showing a node expands its ancestors. After the recursive collapse both a and a1 have to be
  // opened again before a11 can get row 3.
  Table.AfficherNoeud(a11);
  EXPECT_EQ(Lignes(), (std::vector<QString>{u"a"_s, u"a1"_s, u"a11"_s}));
  EXPECT_EQ(Table.LigneArticle(a11), 3);
}

TEST_F(TreeTabAffList, LesFilsALaDemandeArriventAuDeploiement) {
  TypeTreeNode paresseux = Noeud(u"p"_s);
  // The flag announces children that are not stored yet. The list of children then holds a single
  // 0 as a placeholder, so code that walks such a list must not take 0 for a node.
  paresseux.HasChildren = true;
  const uint32_t p = Table.AjouterNoeudFils(0, cPositionDernierFils, paresseux);
  EXPECT_EQ(Table.GetListeFils(p), (std::vector<uint32_t>{0}));
  EXPECT_TRUE(Table.AFils(p));
  bool ajouter = false;
  // The handler may add children to the very node being expanded. The table reads the children
  // again afterwards: without any, the node stays collapsed even though the handler left AAccept
  // true.
  Table.SetSurDeploiement([&](TObject*, uint32_t ANumero, const TypeTreeNode&, bool& AAccept) {
    EXPECT_TRUE(AAccept);
    if (ajouter) Fils(ANumero, u"enfant"_s);
  });
  Table.DeployerNoeud(p, false);
  EXPECT_FALSE(Lu(p).EstDeploye) << "the handler added nothing";
  ajouter = true;
  Table.DeployerNoeud(p, false);
  EXPECT_TRUE(Lu(p).EstDeploye);
  EXPECT_EQ(Lignes(), (std::vector<QString>{u"p"_s, u"enfant"_s}));
  // A node without children and without the flag cannot expand.
  const uint32_t f = Fils(0, u"f"_s);
  Table.DeployerNoeud(f, false);
  EXPECT_FALSE(Lu(f).EstDeploye);
}

TEST_F(TreeTabAffList, LesEvenementsPeuventRefuserDeployerEtReplier) {
  const uint32_t a = Fils(0, u"a"_s);
  Fils(a, u"a1"_s);
  // The node handed to the handler is constant; AAccept alone refuses, and the state stays as it
  // was.
  Table.SetSurDeploiement([](TObject*, uint32_t, const TypeTreeNode&, bool& AAccept) { AAccept = false; });
  Table.DeployerNoeud(a, false);
  EXPECT_FALSE(Lu(a).EstDeploye);
  // The refusing handler is removed first, since a must really be expanded before a refused
  // collapse can prove anything.
  Table.SetSurDeploiement(nullptr);
  Table.DeployerNoeud(a, false);
  Table.SetSurRepliement([](TObject*, uint32_t, const TypeTreeNode&, bool& AAccept) { AAccept = false; });
  Table.ReplierNoeud(a, false);
  EXPECT_TRUE(Lu(a).EstDeploye);
}

// Collapsing the whole tree asks the collapse of the expanded nodes only: a folded node whose children come on
// expansion is not asked to load them.
TEST_F(TreeTabAffList, ToutReplierNeDemandePasDeDeployerLesNoeudsReplies) {
  const uint32_t a = Fils(0, u"a"_s);
  Fils(a, u"a1"_s);
  Table.DeployerNoeud(a, false);
  TypeTreeNode paresseux = Noeud(u"p"_s);
  paresseux.HasChildren = true;
  Table.AjouterNoeudFils(0, cPositionDernierFils, paresseux);
  int deploiements = 0, repliements = 0;
  Table.SetSurDeploiement([&](TObject*, uint32_t, const TypeTreeNode&, bool&) { ++deploiements; });
  Table.SetSurRepliement([&](TObject*, uint32_t, const TypeTreeNode&, bool&) { ++repliements; });
  TypeEtatDeploiement etat = 0;
  std::vector<uint32_t> lignes;
  // False collapses everything. Of the three nodes a alone is expanded, so one collapse is asked;
  // a1 has no children, and p, already folded, must not have its children loaded.
  Table.ToutDeployer(false, etat, lignes);
  EXPECT_EQ(deploiements, 0);
  EXPECT_EQ(repliements, 1);
  EXPECT_FALSE(Lu(a).EstDeploye);
}

// ---- Deleting

TEST_F(TreeTabAffList, SupprimerUnNoeudSupprimeSonSousArbreApresUneSeuleQuestion) {
  const uint32_t a = Fils(0, u"a"_s);
  const uint32_t a1 = Fils(a, u"a1"_s);
  const uint32_t a11 = Fils(a1, u"a11"_s);
  const uint32_t a12 = Fils(a1, u"a12"_s);
  const uint32_t b = Fils(0, u"b"_s);
  Table.DeployerNoeud(a, true);
  std::vector<std::vector<uint32_t>> questions;
  Table.SetSurSuppression([&](TObject*, const std::vector<uint32_t>& ANumeros, bool&) { questions.push_back(ANumeros); });
  // One number is given, but the handler receives the whole subtree in one call, sorted by number:
  // a1, a11 and a12. Two of the five nodes remain, a and b.
  Table.SupprimerNoeuds({a1});
  ASSERT_EQ(questions.size(), 1u);
  std::vector<uint32_t> attendus{a1, a11, a12};
  std::sort(attendus.begin(), attendus.end());
  EXPECT_EQ(questions[0], attendus);
  EXPECT_EQ(Table.NombreNoeuds(), 2);
  EXPECT_FALSE(Lu(a).EstDeploye) << "its emptied parent is collapsed";
  EXPECT_EQ(Lignes(), (std::vector<QString>{u"a"_s, u"b"_s}));
  EXPECT_EQ(Table.DernierNoeud(), b);
  EXPECT_EQ(Table.NombreFils(a), 0);
}

TEST_F(TreeTabAffList, UneSuppressionRefuseeNeChangeRien) {
  const uint32_t a = Fils(0, u"a"_s);
  const uint32_t a1 = Fils(a, u"a1"_s);
  Table.SetSurSuppression([](TObject*, const std::vector<uint32_t>&, bool& AAccept) { AAccept = false; });
  // The list mixes a real node with the unknown number 99. Refusing keeps the real node, and the
  // unknown one does no harm.
  Table.SupprimerNoeuds({a1, 99});
  EXPECT_EQ(Table.NombreNoeuds(), 2);
  EXPECT_EQ(Table.GetListeFils(a), (std::vector<uint32_t>{a1}));
}

TEST_F(TreeTabAffList, LeRepliDuParentVidePeutEtreRefuse) {
  const uint32_t a = Fils(0, u"a"_s);
  const uint32_t a1 = Fils(a, u"a1"_s);
  Table.DeployerNoeud(a, false);
  uint32_t demande = 0;
  // The collapse of an emptied parent has its own event, asked after the deletion was accepted.
  // Refusing it leaves a marked as expanded without children, but does not bring a1 back.
  Table.SetSurRepliementVide([&](TObject*, uint32_t ANumero, const TypeTreeNode&, bool& AAccept) {
    demande = ANumero;
    AAccept = false;
  });
  Table.SupprimerNoeuds({a1});
  EXPECT_EQ(demande, a);
  EXPECT_TRUE(Lu(a).EstDeploye);
}

TEST_F(TreeTabAffList, LesDocumentsHtmlPartentAvecLeursNoeuds) {
  // A document that counts its destructions through the HTML it holds cannot be watched from here; the
  // sanitizer build catches a leak or a double free, so this walks every path that frees one.
  const uint32_t a = Table.AjouterNoeudFils(0, cPositionDernierFils, TypeTreeNode::DefaultHtmlTreeNode(u"<b>a</b>"_s, nullptr));
  const uint32_t a1 = Table.AjouterNoeudFils(a, cPositionDernierFils, TypeTreeNode::DefaultHtmlTreeNode(u"<i>a1</i>"_s, nullptr));
  Table.AjouterNoeudFils(0, cPositionDernierFils, TypeTreeNode::DefaultHtmlTreeNode(u"b"_s, nullptr));
  EXPECT_EQ(Lu(a1).HtmlDocument->HTMLString(), u"<i>a1</i>"_s);
  Table.SupprimerNoeuds({a});
  EXPECT_EQ(Table.NombreNoeuds(), 1);
  Table.Vider();
  EXPECT_EQ(Table.NombreNoeuds(), 0);
  EXPECT_TRUE(Table.GetListeFils(0).empty());
  // This last document is left in the table so that the table's destructor has one to free. The
  // deletion of a subtree and Vider() cover the two other ways.
  Table.AjouterNoeudFils(0, cPositionDernierFils, TypeTreeNode::DefaultHtmlTreeNode(u"c"_s, nullptr));
}

// ---- Moving and sorting

TEST_F(TreeTabAffList, DeplacerParmiLesFreresSArreteAuxBouts) {
  const uint32_t a = Fils(0, u"a"_s);
  const uint32_t b = Fils(0, u"b"_s);
  const uint32_t c = Fils(0, u"c"_s);
  // A move by one place answers false at both ends of the list and for an unknown number, and the
  // order does not wrap around.
  EXPECT_FALSE(Table.DeplacerNoeud(c, 1));
  EXPECT_FALSE(Table.DeplacerNoeud(a, -1));
  EXPECT_FALSE(Table.DeplacerNoeud(99, 1));
  EXPECT_EQ(Lignes(), (std::vector<QString>{u"a"_s, u"b"_s, u"c"_s}));
  EXPECT_TRUE(Table.DeplacerNoeud(a, 1));
  EXPECT_EQ(Lignes(), (std::vector<QString>{u"b"_s, u"a"_s, u"c"_s}));
  EXPECT_TRUE(Table.DeplacerNoeud(c, -1));
  EXPECT_EQ(Lignes(), (std::vector<QString>{u"b"_s, u"c"_s, u"a"_s}));
  EXPECT_EQ(Lu(b).ChampTri, 1);
}

TEST_F(TreeTabAffList, DeplacerVersUnAutreParentOuDedans) {
  const uint32_t a = Fils(0, u"a"_s);
  const uint32_t a1 = Fils(a, u"a1"_s);
  const uint32_t a2 = Fils(a, u"a2"_s);
  const uint32_t b = Fils(0, u"b"_s);
  const uint32_t b1 = Fils(b, u"b1"_s);
  Table.DeployerNoeud(a, false);
  Table.DeployerNoeud(b, false);
  // dkBottom puts the node after the destination and dkUp before it, in the destination's list. a1
  // thus lands after b1, then a2 before b1, which gives b the children a2, b1, a1 and leaves a
  // empty.
  EXPECT_TRUE(Table.DeplacerNoeudVers(a1, b1, TypeDropKind::dkBottom));
  EXPECT_EQ(Lignes(), (std::vector<QString>{u"a"_s, u"a2"_s, u"b"_s, u"b1"_s, u"a1"_s}));
  EXPECT_EQ(Table.GetNumeroPere(a1), b);
  EXPECT_EQ(Lu(a1).Level, 2);
  EXPECT_TRUE(Table.DeplacerNoeudVers(a2, b1, TypeDropKind::dkUp));
  EXPECT_EQ(Lignes(), (std::vector<QString>{u"a"_s, u"b"_s, u"a2"_s, u"b1"_s, u"a1"_s}));
  EXPECT_FALSE(Lu(a).EstDeploye) << "emptied, so collapsed";
  // Inside: last child by default, expanded after.
  EXPECT_TRUE(Table.DeplacerNoeudVers(b1, a, TypeDropKind::dkInside));
  EXPECT_EQ(Lignes(), (std::vector<QString>{u"a"_s, u"b1"_s, u"b"_s, u"a2"_s, u"a1"_s}));
  EXPECT_EQ(Lu(b1).Level, 2);
  // Within one list the node takes the destination's index, whatever the kind.
  EXPECT_TRUE(Table.DeplacerNoeudVers(a2, a1, TypeDropKind::dkUp));
  EXPECT_EQ(Table.GetListeFils(b), (std::vector<uint32_t>{a1, a2}));
}

// The renumbering rebuilds the display index from the shown nodes it met, and any other index over the rank
// from every node, hidden ones included.
TEST_F(TreeTabAffList, LaRenumerotationRefaitLIndexDAffichageEtLesAutresIndexSurLeRang) {
  // This index over the rank has no filter, so it holds hidden nodes too. It is created before the
  // nodes, so it must follow the additions as well as the renumberings.
  TIndexComparaison_* parRang = Table.CreerIndex(false, {u"ChampTri"_s}, QString());
  const uint32_t a = Fils(0, u"a"_s);
  Fils(a, u"a1"_s);
  const uint32_t b = Fils(0, u"b"_s);
  Fils(b, u"b1"_s);
  Table.DeployerNoeud(a, false);
  EXPECT_TRUE(Table.DeplacerNoeud(a, 1));
  EXPECT_EQ(Lignes(), (std::vector<QString>{u"b"_s, u"a"_s, u"a1"_s})) << "b1 under the collapsed b";
  EXPECT_EQ(Captions(parRang->GetNumeros()), (std::vector<QString>{u"b"_s, u"b1"_s, u"a"_s, u"a1"_s}));
  EXPECT_TRUE(Table.DeplacerNoeud(b, 1));
  EXPECT_EQ(Lignes(), (std::vector<QString>{u"a"_s, u"a1"_s, u"b"_s}));
  EXPECT_EQ(Captions(parRang->GetNumeros()), (std::vector<QString>{u"a"_s, u"a1"_s, u"b"_s, u"b1"_s}));
}

TEST_F(TreeTabAffList, UnNoeudNeVaNiDansSonSousArbreNiDansSonPropreParent) {
  const uint32_t a = Fils(0, u"a"_s);
  const uint32_t a1 = Fils(a, u"a1"_s);
  const uint32_t a11 = Fils(a1, u"a11"_s);
  // The count is kept to prove that a refused move is not even notified. A refusal must come
  // before the node is detached, or its subtree would be lost from the lists.
  const int32_t avant = Modifications;
  for (TypeDropKind genre : {TypeDropKind::dkUp, TypeDropKind::dkBottom, TypeDropKind::dkInside}) {
    EXPECT_FALSE(Table.DeplacerNoeudVers(a, a11, genre));
    EXPECT_FALSE(Table.DeplacerNoeudVers(a, a, genre));
  }
  // Dropping a node inside its present parent is refused and does not move it to the end of the
  // list.
  EXPECT_FALSE(Table.DeplacerNoeudVers(a1, a, TypeDropKind::dkInside)) << "already its parent";
  EXPECT_EQ(Modifications, avant);
  EXPECT_EQ(Table.GetListeFils(0), (std::vector<uint32_t>{a}));
  EXPECT_EQ(Table.NombreNoeuds(), 3);
  EXPECT_EQ(Lu(a11).ChampTri, 3);
}

TEST_F(TreeTabAffList, TriDesFilsSelonLaCle) {
  const uint32_t a = Fils(0, u"a"_s);
  std::vector<uint32_t> fils;
  for (int32_t cle : {5, 1, 4, 2, 3}) {
    // Captions repeat the keys, so the sorted order can be read from them. The children go in as
    // 5, 1, 4, 2, 3; the second one added has key 1 and comes first below a, hence rank 2.
    TypeTreeNode noeud = Noeud(QString::number(cle));
    noeud.CustomSortIndex = cle;
    fils.push_back(Table.AjouterNoeudFils(a, cPositionDernierFils, noeud));
  }
  Table.CustomSortNode(a, true);
  EXPECT_EQ(Captions(Table.GetListeFils(a)), (std::vector<QString>{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
  EXPECT_EQ(Lu(fils[1]).ChampTri, 2);
  Table.CustomSortNode(99, true);  // nothing
}

// ---- Check marks

TEST_F(TreeTabAffList, UnSeulRadioCocheParmiLesFreres) {
  const uint32_t r1 = Table.AjouterNoeudFils(0, cPositionDernierFils, Coche(u"r1"_s, TypeNodeCheck::ncRadio));
  EXPECT_TRUE(EstCoche(r1)) << "a group without check takes its first";
  const uint32_t r2 = Table.AjouterNoeudFils(0, cPositionDernierFils, Coche(u"r2"_s, TypeNodeCheck::ncRadio));
  const uint32_t r3 = Table.AjouterNoeudFils(0, cPositionDernierFils, Coche(u"r3"_s, TypeNodeCheck::ncRadio));
  Coches.clear();
  // The notices come in a fixed order: first the radio being checked, then the one it replaces. r2
  // was not checked, so it gets no notice.
  Table.CocherNoeud(r3, true, TypeCheckContext::ccUserAction);
  EXPECT_FALSE(EstCoche(r1));
  EXPECT_FALSE(EstCoche(r2));
  EXPECT_TRUE(EstCoche(r3));
  EXPECT_EQ(Coches, (std::vector<std::pair<uint32_t, bool>>{{r3, true}, {r1, false}}));
  Table.CocherNoeud(r3, false, TypeCheckContext::ccUserAction);
  EXPECT_TRUE(EstCoche(r3)) << "the only checked one checks itself again";
}

TEST_F(TreeTabAffList, UnGroupeDeCasesNeFinitJamaisVide) {
  const uint32_t a = Table.AjouterNoeudFils(0, cPositionDernierFils, Coche(u"a"_s, TypeNodeCheck::ncCheck, false, 1));
  const uint32_t b = Table.AjouterNoeudFils(0, cPositionDernierFils, Coche(u"b"_s, TypeNodeCheck::ncCheck, true, 1));
  const uint32_t libre = Table.AjouterNoeudFils(0, cPositionDernierFils, Coche(u"l"_s, TypeNodeCheck::ncCheck, true));
  // Both boxes of group 1 are now checked. Unchecking a leaves b; unchecking b would empty the
  // group, so the first of the group, a, is checked again and not the one just released.
  Table.CocherNoeud(a, true, TypeCheckContext::ccUserAction);
  EXPECT_TRUE(EstCoche(a));
  EXPECT_TRUE(EstCoche(b)) << "a group allows several";
  Table.CocherNoeud(a, false, TypeCheckContext::ccUserAction);
  Table.CocherNoeud(b, false, TypeCheckContext::ccUserAction);
  EXPECT_TRUE(EstCoche(a)) << "unchecking the last re-checks the first of the group";
  EXPECT_FALSE(EstCoche(b));
  Table.CocherNoeud(libre, false, TypeCheckContext::ccUserAction);
  EXPECT_FALSE(EstCoche(libre)) << "no group";
}

TEST_F(TreeTabAffList, UnNoeudVerrouilleOuSansCaseNeSeCochePas) {
  TypeTreeNode verrouille = Coche(u"v"_s, TypeNodeCheck::ncCheck);
  verrouille.LockEnableCheck = true;
  const uint32_t v = Table.AjouterNoeudFils(0, cPositionDernierFils, verrouille);
  const uint32_t s = Fils(0, u"s"_s);
  // Adding nodes may have raised notices of its own, so the list is emptied to keep what the three
  // refused calls would add.
  Coches.clear();
  Table.CocherNoeud(v, true, TypeCheckContext::ccUserAction);
  Table.CocherNoeud(s, true, TypeCheckContext::ccUserAction);
  Table.CocherNoeud(99, true, TypeCheckContext::ccUserAction);
  EXPECT_FALSE(EstCoche(v));
  EXPECT_FALSE(EstCoche(s));
  EXPECT_TRUE(Coches.empty());
  // Enabling the node lifts its lock, after which the same call that was refused above succeeds.
  Table.ActiverNoeud(v, true);
  EXPECT_FALSE(Lu(v).LockEnableCheck) << "enabling unlocks";
  Table.CocherNoeud(v, true, TypeCheckContext::ccUserAction);
  EXPECT_TRUE(EstCoche(v));
}

TEST_F(TreeTabAffList, LaCascadeDesactiveLesFilsDUnParentDecoche) {
  TypeTreeNode parent = Coche(u"p"_s, TypeNodeCheck::ncCheck);
  // With this control, children are enabled only while their parent is checked. The state is
  // applied when a child is added, as f shows, and again when p is checked or unchecked.
  parent.CheckCtrls = TypeChildCheckCtrls{TypeChildCheckCtrl::ccDisableCascade};
  const uint32_t p = Table.AjouterNoeudFils(0, cPositionDernierFils, parent);
  const uint32_t f = Table.AjouterNoeudFils(p, cPositionDernierFils, Coche(u"f"_s, TypeNodeCheck::ncCheck));
  const uint32_t g = Fils(f, u"g"_s);
  TypeTreeNode verrouille = Coche(u"v"_s, TypeNodeCheck::ncCheck);
  verrouille.LockEnableCheck = true;
  const uint32_t v = Table.AjouterNoeudFils(p, cPositionDernierFils, verrouille);
  EXPECT_FALSE(Lu(f).Enabled) << "added under an unchecked parent";
  Table.CocherNoeud(p, true, TypeCheckContext::ccUserAction);
  EXPECT_TRUE(Lu(f).Enabled);
  // g has no box of its own and depends on f. Checking p enables f, but f is still unchecked, so
  // the cascade stops there.
  EXPECT_FALSE(Lu(g).Enabled) << "below an unchecked check box";
  EXPECT_FALSE(Lu(v).Enabled) << "a locked node is always disabled";
  Table.CocherNoeud(f, true, TypeCheckContext::ccUserAction);
  // p is already checked; checking it again still runs the cascade from p, and g must be enabled
  // now that f is checked.
  Table.CocherNoeud(p, true, TypeCheckContext::ccUserAction);
  EXPECT_TRUE(Lu(g).Enabled);
  Table.CocherNoeud(p, false, TypeCheckContext::ccUserAction);
  EXPECT_FALSE(Lu(f).Enabled);
  EXPECT_FALSE(Lu(g).Enabled);
}

TEST_F(TreeTabAffList, LeLienCocheDescendEtRemonte) {
  TypeTreeNode lie = Coche(u"p"_s, TypeNodeCheck::ncCheck);
  // The link works both ways: a user's check of p goes to all its children, and p stays checked as
  // long as one of them is.
  lie.CheckCtrls = TypeChildCheckCtrls{TypeChildCheckCtrl::ccCheckedLink};
  const uint32_t p = Table.AjouterNoeudFils(0, cPositionDernierFils, lie);
  const uint32_t f1 = Table.AjouterNoeudFils(p, cPositionDernierFils, Coche(u"f1"_s, TypeNodeCheck::ncCheck));
  const uint32_t f2 = Table.AjouterNoeudFils(p, cPositionDernierFils, Coche(u"f2"_s, TypeNodeCheck::ncCheck));
  Table.CocherNoeud(p, true, TypeCheckContext::ccUserAction);
  EXPECT_TRUE(EstCoche(f1));
  EXPECT_TRUE(EstCoche(f2));
  Table.CocherNoeud(f1, false, TypeCheckContext::ccUserAction);
  EXPECT_TRUE(EstCoche(p)) << "f2 still checked";
  Table.CocherNoeud(f2, false, TypeCheckContext::ccUserAction);
  EXPECT_FALSE(EstCoche(p)) << "no child checked any more";
  Table.CocherNoeud(f2, true, TypeCheckContext::ccUserAction);
  EXPECT_TRUE(EstCoche(p));
  // A constraint check does not go down.
  Table.CocherNoeud(p, false, TypeCheckContext::ccConstraints);
  EXPECT_TRUE(EstCoche(f2));
}

TEST_F(TreeTabAffList, LesEnfantsRadioComptentParmiLesCochables) {
  const uint32_t p = Fils(0, u"p"_s);
  Table.AjouterNoeudFils(p, cPositionDernierFils, Coche(u"r1"_s, TypeNodeCheck::ncRadio));
  Table.AjouterNoeudFils(p, cPositionDernierFils, Coche(u"r2"_s, TypeNodeCheck::ncRadio));
  const uint32_t c = Table.AjouterNoeudFils(p, cPositionDernierFils, Coche(u"c"_s, TypeNodeCheck::ncCheck));
  Table.AjouterNoeudFils(c, cPositionDernierFils, Coche(u"c1"_s, TypeNodeCheck::ncToggle, true));
  Fils(p, u"sans case"_s);
  int32_t coches = 0, total = 0;
  // The counts cover the descendants at any depth and leave out p itself as well as nodes without
  // a box.
  Table.CompterCoches(p, coches, total);
  EXPECT_EQ(total, 4) << "two radios, the check box and the toggle below it";
  EXPECT_EQ(coches, 2) << "the first radio (checked on adding) and the toggle";
  // The counts follow every change.
  Table.CocherNoeud(c, true, TypeCheckContext::ccUserAction);
  Table.CompterCoches(p, coches, total);
  EXPECT_EQ(coches, 3);
  // Deleting c also takes away the toggle below it. Of the four boxes the two radios are left, and
  // of the three checks that of r1.
  Table.SupprimerNoeuds({c});
  Table.CompterCoches(p, coches, total);
  EXPECT_EQ(total, 2);
  EXPECT_EQ(coches, 1);
  Table.CompterCoches(0, coches, total);
  EXPECT_EQ(total, 2) << "the root counts the whole tree";
}

TEST_F(TreeTabAffList, DeposerDedansEnTeteSelonLeNoeudCible) {
  TypeTreeNode cible = Noeud(u"cible"_s);
  // The target decides where a node dropped inside goes. With this value it goes to the head of
  // the list; the default, used for the other inside drops, is the end.
  cible.IndexDropIn = TypeIndexDropIn::idiInsertFirst;
  const uint32_t d = Table.AjouterNoeudFils(0, cPositionDernierFils, cible);
  const uint32_t d1 = Fils(d, u"d1"_s);
  const uint32_t x = Fils(0, u"x"_s);
  EXPECT_TRUE(Table.DeplacerNoeudVers(x, d, TypeDropKind::dkInside));
  EXPECT_EQ(Table.GetListeFils(d), (std::vector<uint32_t>{x, d1}));
  EXPECT_TRUE(Lu(d).EstDeploye) << "the destination opens";
  EXPECT_EQ(Lignes(), (std::vector<QString>{u"cible"_s, u"x"_s, u"d1"_s}));
}

// ---- Update bracket

TEST_F(TreeTabAffList, LeVerrouRegroupeLesRecalculs) {
  // The bracket does not count its openings: the second call answers false and adds no level. One
  // closing call is enough, and the next one answers false.
  EXPECT_TRUE(Table.DebutMiseAJour());
  EXPECT_FALSE(Table.DebutMiseAJour());
  EXPECT_TRUE(Table.EstEnMiseAJour());
  const uint32_t a = Fils(0, u"a"_s);
  const uint32_t b = Table.AjouterNoeudFils(0, cPositionPremierFils, Noeud(u"b"_s));
  EXPECT_EQ(Modifications, 0);
  // Inside the bracket the nodes are stored and can be read, but their rank stays 0. The numbering
  // and the single notice come with the closing call, so code in a bracket must not rely on ranks.
  EXPECT_EQ(Lu(b).ChampTri, 0) << "not numbered yet";
  EXPECT_TRUE(Table.FinMiseAJour());
  EXPECT_EQ(Modifications, 1);
  EXPECT_EQ(Lu(b).ChampTri, 1);
  EXPECT_EQ(Lu(a).ChampTri, 2);
  EXPECT_FALSE(Table.FinMiseAJour()) << "not counted";
}

TEST_F(TreeTabAffList, ModifierNoeudPasseParLaTableEtRacine) {
  const uint32_t a = Fils(0, u"a"_s);
  TypeTreeNode noeud = Lu(a);
  noeud.Caption = u"A"_s;
  EXPECT_TRUE(Table.ModifierNoeud(a, noeud));
  EXPECT_EQ(Lu(a).Caption, u"A"_s);
  EXPECT_FALSE(Table.ModifierNoeud(42, noeud));
  // The root is no stored node: it is read by its own method, as a copy at level 0 whose child
  // list names the top nodes.
  TypeTreeNode racine = Table.GetRacine();
  EXPECT_EQ(racine.NumerosFils, (QList<uint32_t>{a}));
  EXPECT_EQ(racine.Level, 0);
  TypeInfoCumul infos;
  ASSERT_TRUE(Table.GetInfosCumul(a, infos));
  EXPECT_EQ(infos.FLevel, 1);
  EXPECT_EQ(infos.FLevelMax, 2);
  EXPECT_EQ(infos.DessinCumul, TypeDessinCumul::dcLigneCustom);
  EXPECT_FALSE(Table.GetInfosCumul(42, infos));
  IPtr<ITreeTabAffList> interface;
  EXPECT_EQ(Table.QueryInterface(ITreeTabAffList::IID, reinterpret_cast<void**>(&interface)), S_OK);
}

// ---- Depth

TEST_F(TreeTabAffList, UneChaineDeDixMilleNiveauxNEpuisePasLaPile) {
  constexpr int32_t profondeur = 10000;
  TypeTreeNode lie = Coche(u"n"_s, TypeNodeCheck::ncCheck);
  lie.CheckCtrls = TypeChildCheckCtrls{TypeChildCheckCtrl::ccCheckedLink};
  // The bracket defers the numbering to one pass. Without it each of the 10,000 additions could
  // renumber the whole chain.
  Table.DebutMiseAJour();
  uint32_t pere = 0;
  uint32_t premier = 0;
  for (int32_t i = 0; i < profondeur; ++i) {
    // The node just added becomes the parent of the next, so pere ends as the deepest node and
    // premier stays the top one.
    pere = Table.AjouterNoeudFils(pere, cPositionDernierFils, lie);
    if (!premier) premier = pere;
  }
  Table.FinMiseAJour();
  EXPECT_EQ(Lu(pere).Level, profondeur);
  EXPECT_EQ(Table.NiveauMax(), profondeur);
  EXPECT_EQ(Table.ProfondeurNoeud(pere), profondeur + 1);
  Table.DeployerNoeud(premier, true);
  EXPECT_EQ(Table.NombreLignesAffichees(), profondeur);
  EXPECT_TRUE(Table.ToutEstDeploye());
  Table.CocherNoeud(premier, true, TypeCheckContext::ccUserAction);
  EXPECT_TRUE(EstCoche(pere)) << "the link reaches the bottom";
  EXPECT_TRUE(Lu(pere).Enabled);
  int32_t coches = 0, total = 0;
  Table.CompterCoches(premier, coches, total);
  // All the nodes are checked, but the one asked about is not counted, hence 9,999.
  EXPECT_EQ(coches, profondeur - 1);
  EXPECT_EQ(total, profondeur - 1);
  EXPECT_TRUE(Table.EstDansSousArbre(pere, premier));
  // The enabled state cascades down the whole chain.
  TypeTreeNode tete = Lu(premier);
  // The flag is added to the existing set, so the check link stays. tete is a copy and has no
  // effect until ModifierNoeud() stores it.
  tete.CheckCtrls.Inclure(TypeChildCheckCtrl::ccDisableCascade);
  Table.ModifierNoeud(premier, tete);
  // The constraint context keeps the uncheck from following the link down. What reaches the bottom
  // is thus the disabled state alone, carried by the cascade.
  Table.CocherNoeud(premier, false, TypeCheckContext::ccConstraints);
  EXPECT_FALSE(Lu(pere).Enabled);
  // The refusal has to find premier among the ancestors of pere, which are as many as the chain is
  // deep.
  EXPECT_FALSE(Table.DeplacerNoeudVers(premier, pere, TypeDropKind::dkInside));
  Table.AfficherNoeud(pere);
  Table.SupprimerNoeuds({premier});
  EXPECT_EQ(Table.NombreNoeuds(), 0);
}

// ---- Renumbering against a plain walk

// What a plain pre-order walk over the child lists gives: every node in order with its level, and the nodes
// shown (every ancestor expanded).
struct TPreOrdreAttendu {
  // Ordre and Niveaux run in parallel, one entry per node. Affiches is the part of Ordre that
  // should have a display row, in the same order.
  std::vector<uint32_t> Ordre;
  std::vector<int32_t> Niveaux;
  std::vector<uint32_t> Affiches;
};

// Works from the child lists and the expanded states alone and never reads a rank, a level or an
// index. That makes it an independent answer to compare the table's own numbering with.
TPreOrdreAttendu PreOrdreDesListes(TTableAffTreeList& ATable) {
  TPreOrdreAttendu attendu;
  struct TEntree {
    uint32_t Numero;
    int32_t Niveau;
    bool Affiche;
  };
  std::vector<TEntree> pile;
  const TypeTreeNode racine = ATable.GetRacine();
  // A stack gives back the last entry first, so children are pushed in reverse to come out in list
  // order. For the children a and b, b is pushed first and a is popped first, with its whole
  // subtree handled before b.
  for (auto it = racine.NumerosFils.rbegin(); it != racine.NumerosFils.rend(); ++it) pile.push_back({*it, 1, true});
  while (!pile.empty()) {
    const TEntree entree = pile.back();
    pile.pop_back();
    TypeTreeNode noeud;
    if (!ATable.LireNoeud(entree.Numero, noeud)) {
      // A missing node is recorded as a failure and skipped, so the walk goes on and can report
      // further ones.
      ADD_FAILURE() << "a child list names a missing node " << entree.Numero;
      continue;
    }
    attendu.Ordre.push_back(entree.Numero);
    attendu.Niveaux.push_back(entree.Niveau);
    if (entree.Affiche) attendu.Affiches.push_back(entree.Numero);
    // A child is shown if its parent is shown and expanded. Passing the parent's state down this
    // way takes all the ancestors into account without climbing back up.
    for (auto it = noeud.NumerosFils.rbegin(); it != noeud.NumerosFils.rend(); ++it)
      pile.push_back({*it, entree.Niveau + 1, entree.Affiche && noeud.EstDeploye});
  }
  return attendu;
}

struct TCasRenumerotation {
  uint32_t Graine;
  int32_t Noeuds;
  // Another index over the rank, which every renumbering must rebuild from all the nodes.
  bool IndexParRang;
};

class TreeTabAffListRenumerotation : public ::testing::TestWithParam<TCasRenumerotation> {};

// Random trees under random series of changes: moves among siblings (which renumber only the moved subtrees),
// moves elsewhere, sorts of children, expanding and collapsing, adds, deletions, a changed root list and sorts
// left unrenumbered, some inside the update bracket. After each, the ranks follow the plain walk's order, the
// levels are its levels and the display rows its shown nodes; the owner hears of each change once.
TEST_P(TreeTabAffListRenumerotation, RangsNiveauxEtLignesSuiventLeParcoursSimple) {
  const TCasRenumerotation cas = GetParam();
  // The generator is seeded by the case, so a failing case can be run again with the same draws.
  std::mt19937 alea(cas.Graine);
  // Gives a number from 0 to ANombre - 1. ANombre must be above 0, since it is the divisor; the
  // work is done unsigned so that the result cannot be negative.
  auto tirage = [&](int32_t ANombre) { return static_cast<int32_t>(alea() % static_cast<uint32_t>(ANombre)); };
  TTableAffTreeList table;
  int32_t modifications = 0;
  table.SetSurModification([&] { ++modifications; });
  TIndexComparaison_* parRang = cas.IndexParRang ? table.CreerIndex(false, {u"ChampTri"_s}, QString()) : nullptr;
  std::vector<uint32_t> numeros;
  auto unNoeud = [&]() { return numeros[static_cast<size_t>(tirage(static_cast<int32_t>(numeros.size())))]; };
  auto ajouter = [&] {
    // About one node in five goes under the root, and so does the first one, when there is no
    // other parent to choose.
    const uint32_t pere = numeros.empty() || tirage(5) == 0 ? 0 : unNoeud();
    TypeTreeNode noeud = TypeTreeNode::DefaultTreeNode(QString::number(numeros.size()), nullptr);
    noeud.EstDeploye = tirage(4) != 0;
    // Ten keys for up to several hundred nodes make equal keys common, so the sorts also meet
    // ties.
    noeud.CustomSortIndex = tirage(10);
    const uint32_t n = table.AjouterNoeudFils(pere, tirage(2) ? cPositionPremierFils : cPositionDernierFils, noeud);
    // An ASSERT inside a lambda leaves the lambda and not the test; here it keeps a failed
    // addition out of numeros.
    ASSERT_NE(n, 0u);
    numeros.push_back(n);
  };
  table.DebutMiseAJour();
  for (int32_t i = 0; i < cas.Noeuds; ++i) ajouter();
  table.FinMiseAJour();

  auto verifier = [&](int32_t AEtape) {
    const TPreOrdreAttendu attendu = PreOrdreDesListes(table);
    // The walk must meet as many nodes as the table holds. A node dropped from the child lists, or
    // listed twice, would show here even if the ranks met were in order.
    ASSERT_EQ(attendu.Ordre.size(), static_cast<size_t>(table.NombreNoeuds())) << "step " << AEtape;
    int32_t precedent = 0;
    for (size_t i = 0; i < attendu.Ordre.size(); ++i) {
      TypeTreeNode noeud;
      ASSERT_TRUE(table.LireNoeud(attendu.Ordre[i], noeud));
      // The ranks have to rise along the walk but need not follow one another without gaps.
      // Starting from 0 also demands that every rank be at least 1, so an unnumbered node fails.
      ASSERT_GT(noeud.ChampTri, precedent) << "step " << AEtape << ", node " << i << " of the walk";
      precedent = noeud.ChampTri;
      ASSERT_EQ(noeud.Level, attendu.Niveaux[i]) << "step " << AEtape;
    }
    std::vector<uint32_t> lignes;
    for (int32_t l = 1; l <= table.NombreLignesAffichees(); ++l) lignes.push_back(table.NumeroArticleLigne(l));
    // Compares the rows by position, so a node shown wrongly, missing or out of order fails, and
    // not just a wrong number of rows.
    ASSERT_EQ(lignes, attendu.Affiches) << "step " << AEtape;
    if (parRang) {
      ASSERT_EQ(parRang->GetNumeros(), attendu.Ordre) << "step " << AEtape;
    }
  };
  verifier(-1);

  for (int32_t etape = 0; etape < 400; ++etape) {
    const int32_t avant = modifications;
    bool uneNotification = false;
    // The draw out of 20 sets the weights: nine for a move among siblings, two for a move
    // elsewhere, two for a sort, two for expanding or collapsing, and one or two for each of the
    // others.
    const int32_t choix = tirage(20);
    if (choix < 9) {
      // The move's answer tells whether a notice is due. A successful one must raise exactly one;
      // a move refused at the end of a list sets no expectation on the count.
      uneNotification = table.DeplacerNoeud(unNoeud(), tirage(2) ? 1 : -1);
    } else if (choix < 11) {
      // A node dropped before or after a sibling or a stranger, or inside another.
      const uint32_t n = unNoeud();
      const uint32_t pere = table.GetNumeroPere(n);
      const std::vector<uint32_t> freres = table.GetListeFils(pere);
      // Half of the draws take a destination from the node's own list, which can be the node
      // itself. The list is never empty, since it holds at least n.
      const uint32_t destination = tirage(2) ? freres[static_cast<size_t>(tirage(static_cast<int32_t>(freres.size())))]
                                             : unNoeud();
      const TypeDropKind genre = std::array{TypeDropKind::dkUp, TypeDropKind::dkBottom, TypeDropKind::dkInside}[tirage(3)];
      // The answer is not used: the node itself, a descendant or its present parent are refused by
      // rule, and the check after the step holds either way.
      table.DeplacerNoeudVers(n, destination, genre);
    } else if (choix < 13) {
      const uint32_t pere = tirage(4) == 0 ? 0 : unNoeud();
      table.CustomSortNode(pere, true);
    } else if (choix < 15) {
      const uint32_t n = unNoeud();
      table.DeployerNoeud(n, tirage(2) == 0);
      if (tirage(2)) table.ReplierNoeud(n, false);
    } else if (choix < 16) {
      ajouter();
    } else if (choix < 17 && numeros.size() > 8) {
      // Deletion is tried with more than eight nodes; with fewer, this draw falls to the next
      // branch.
      const uint32_t n = unNoeud();
      table.SupprimerNoeuds({n});
      // The table deletes the whole subtree, so more numbers than n may be gone. Those that can no
      // longer be read are dropped, or a later draw would name a deleted node.
      std::erase_if(numeros, [&](uint32_t x) { TypeTreeNode noeud; return !table.LireNoeud(x, noeud); });
    } else if (choix < 18) {
      // The root's list reversed, or a node's children sorted, with no renumbering: the next move must not
      // trust the ranks.
      if (tirage(2)) {
        // GetRacine() gives a copy, so the reversed list has to be set back. The child lists and
        // the ranks now disagree until something renumbers.
        TypeTreeNode racine = table.GetRacine();
        std::reverse(racine.NumerosFils.begin(), racine.NumerosFils.end());
        table.SetRacine(racine);
      } else {
        table.CustomSortNode(tirage(3) == 0 ? 0 : unNoeud(), false);
      }
      const uint32_t n = unNoeud();
      // Moving down is tried first and up only if that fails. A node without siblings can do
      // neither, so a full recalculation is asked; otherwise the stale ranks left above would fail
      // the check.
      if (!table.DeplacerNoeud(n, 1) && !table.DeplacerNoeud(n, -1))
        table.Recalculer(TTableAffTreeList::cRecalculOrdre | TTableAffTreeList::cRecalculVisibilite);
    } else {
      table.DebutMiseAJour();
      // Four moves share one renumbering at the closing call, so the table has to cope with
      // several moved places at once, some of which may undo one another.
      for (int32_t k = 0; k < 4; ++k) table.DeplacerNoeud(unNoeud(), tirage(2) ? 1 : -1);
      table.FinMiseAJour();
    }
    if (uneNotification) {
      ASSERT_EQ(modifications, avant + 1) << "step " << etape;
    }
    verifier(etape);
  }
}

// The sizes run from 12 nodes, where lists are short and ends are met often, to 600. The sizes 40
// and 200 are run both without and with the second index over the rank.
INSTANTIATE_TEST_SUITE_P(ArbresAleatoires, TreeTabAffListRenumerotation,
                         ::testing::Values(TCasRenumerotation{1, 40, false}, TCasRenumerotation{2, 40, true},
                                           TCasRenumerotation{3, 200, false}, TCasRenumerotation{4, 200, true},
                                           TCasRenumerotation{5, 12, false}, TCasRenumerotation{6, 600, false}));

// ---- The display index after a move, against a full rebuild

class TreeTabAffListIndexApresDeplacement;

// One case is a move to run on the filled table and the answer expected from it. The fixture is
// declared ahead because the function takes it by reference before its definition.
struct TCasIndexApresDeplacement {
  const char* Nom;
  std::function<bool(TreeTabAffListIndexApresDeplacement&)> Deplacer;
  bool Deplace;
};

// Four top nodes of four children of 500 leaves each (8,020 nodes; the display index's tree, of 5,516 rows, has
// two levels above its leaves), the third top node and the first child of the second collapsed; the leaves' sort
// keys in their order.
class TreeTabAffListIndexApresDeplacement : public ::testing::TestWithParam<TCasIndexApresDeplacement> {
 public:
  void SetUp() override {
    Table.SetSurModification([] {});
    Table.DebutMiseAJour();
    for (int32_t h = 0; h < 4; ++h) {
      // The rows can be counted from the fill: a fully open top node gives 1 + 4 + 2,000 = 2,005,
      // the second 500 fewer, 1,505, and the collapsed third just itself. That makes 2,005 + 1,505
      // + 1 + 2,005 = 5,516.
      Haut[h] = Ajouter(0, u"h%1"_s.arg(h), h != 2, h);
      for (int32_t m = 0; m < 4; ++m) {
        Milieu[h][m] = Ajouter(Haut[h], u"h%1.%2"_s.arg(h).arg(m), h != 1 || m != 0, m);
        for (int32_t b = 0; b < 500; ++b)
          Bas[h][m][b] = Ajouter(Milieu[h][m], u"h%1.%2.%3"_s.arg(h).arg(m).arg(b), true, b);
      }
    }
    Table.FinMiseAJour();
    // The filling leaves the shown nodes waiting to be placed in the display index: a renumbering that changes
    // no rank places them, so that the moves that follow rewrite the index's places of the moved part alone.
    Table.Recalculer(TTableAffTreeList::cRecalculOrdre);
  }
  uint32_t Ajouter(uint32_t APere, const QString& ACaption, bool ADeploye, int32_t ACle) {
    TypeTreeNode noeud = TypeTreeNode::DefaultTreeNode(ACaption, nullptr);
    noeud.EstDeploye = ADeploye;
    noeud.CustomSortIndex = ACle;
    return Table.AjouterNoeudFils(APere, cPositionDernierFils, noeud);
  }
  std::vector<QString> Captions(const std::vector<uint32_t>& ANumeros) {
    std::vector<QString> captions;
    for (uint32_t n : ANumeros) {
      TypeTreeNode noeud;
      // A number that cannot be read gives an empty caption, which matches no node filled here, so
      // the comparison fails at that place.
      captions.push_back(Table.LireNoeud(n, noeud) ? noeud.Caption : QString());
    }
    return captions;
  }

  TTableAffTreeList Table;
  // The numbers are kept by the place of filling. After a move they still name the same nodes, no
  // longer the same places.
  uint32_t Haut[4] = {};
  uint32_t Milieu[4][4] = {};
  uint32_t Bas[4][4][500] = {};
};

// After each move the display index holds what a rebuild from every node holds, its rows are the shown nodes of
// a plain walk, and each row is found again from its node through the index's searches.
TEST_P(TreeTabAffListIndexApresDeplacement, LIndexRetoucheEgaleUneReconstruction) {
  const TCasIndexApresDeplacement& cas = GetParam();
  // The fixture is filled anew for each case, so a case starts from the same tree whatever the
  // others moved.
  EXPECT_EQ(cas.Deplacer(*this), cas.Deplace);
  // The walk is made after the move, so it describes the tree the move was meant to give; the rows
  // must match it.
  const TPreOrdreAttendu attendu = PreOrdreDesListes(Table);
  std::vector<uint32_t> lignes;
  for (int32_t l = 1; l <= Table.NombreLignesAffichees(); ++l) lignes.push_back(Table.NumeroArticleLigne(l));
  EXPECT_EQ(Captions(lignes), Captions(attendu.Affiches));
  // From the last row up, so that no remembered position answers in place of a search.
  for (auto l = static_cast<int32_t>(lignes.size()); l >= 1; --l)
    ASSERT_EQ(Table.LigneArticle(lignes[static_cast<size_t>(l - 1)]), l) << "row " << l;
  // This index is created now, so its content comes from the nodes as they stand and not from the
  // retouched places. It has the rank as key and Visible as filter, and must list the same numbers
  // as the display index.
  TIndexComparaison_* reconstruit = Table.CreerIndex(false, {u"ChampTri"_s}, u"Visible"_s);
  EXPECT_EQ(Table.GetIndexAffichage()->GetNumeros(), reconstruit->GetNumeros());
}

// The name of each case becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Deplacements, TreeTabAffListIndexApresDeplacement,
    ::testing::Values(
        TCasIndexApresDeplacement{"UneFeuilleParmiSesFreres",
                                  [](TreeTabAffListIndexApresDeplacement& A) { return A.Table.DeplacerNoeud(A.Bas[0][1][7], 1); },
                                  true},
        TCasIndexApresDeplacement{"UnNoeudDuHautVersLeHaut",
                                  [](TreeTabAffListIndexApresDeplacement& A) { return A.Table.DeplacerNoeud(A.Haut[1], -1); }, true},
        TCasIndexApresDeplacement{"LeDernierEnPremier",
                                  [](TreeTabAffListIndexApresDeplacement& A) {
                                    // The move stays within one list, so the node takes the
                                    // destination's index: from 2 to 0, with its 500 leaves, while
                                    // the two nodes before it shift down.
                                    return A.Table.DeplacerNoeudVers(A.Milieu[3][2], A.Milieu[3][0],
                                                                     TypeDropKind::dkUp);
                                  },
                                  true},
        TCasIndexApresDeplacement{"LePremierEnDernier",
                                  [](TreeTabAffListIndexApresDeplacement& A) {
                                    // A single leaf crosses its whole list, from index 0 to 499,
                                    // and the 499 others each move up by one.
                                    return A.Table.DeplacerNoeudVers(A.Bas[3][0][0], A.Bas[3][0][499],
                                                                     TypeDropKind::dkBottom);
                                  },
                                  true},
        TCasIndexApresDeplacement{"VersUnAutreParent",
                                  [](TreeTabAffListIndexApresDeplacement& A) {
                                    // A node and its 500 leaves go from the first top node to the
                                    // last, so the rows of everything in between shift as well.
                                    return A.Table.DeplacerNoeudVers(A.Milieu[0][0], A.Milieu[3][1],
                                                                     TypeDropKind::dkBottom);
                                  },
                                  true},
        TCasIndexApresDeplacement{"DansUnNoeudReplie",
                                  [](TreeTabAffListIndexApresDeplacement& A) {
                                    // The destination is collapsed and opens on receiving the
                                    // node. Its 500 leaves get rows along with it, so the rows go
                                    // from 5,516 to 6,016; the moved leaf had one already.
                                    return A.Table.DeplacerNoeudVers(A.Bas[0][0][3], A.Milieu[1][0],
                                                                     TypeDropKind::dkInside);
                                  },
                                  true},
        TCasIndexApresDeplacement{"UneBrancheRepliee",
                                  [](TreeTabAffListIndexApresDeplacement& A) { return A.Table.DeplacerNoeud(A.Haut[2], 1); }, true},
        TCasIndexApresDeplacement{"SousUneBrancheRepliee",
                                  [](TreeTabAffListIndexApresDeplacement& A) { return A.Table.DeplacerNoeud(A.Milieu[2][0], 1); },
                                  true},
        TCasIndexApresDeplacement{"UnFilsReplie",
                                  [](TreeTabAffListIndexApresDeplacement& A) { return A.Table.DeplacerNoeud(A.Milieu[1][0], 1); },
                                  true},
        TCasIndexApresDeplacement{"UnTriQuiNeChangeRien",
                                  [](TreeTabAffListIndexApresDeplacement& A) {
                                    // The keys already follow the order of the children, so the
                                    // sort renumbers without changing a place. Its result is not
                                    // an answer the case can compare, hence the fixed true.
                                    A.Table.CustomSortNode(A.Milieu[0][1], true);
                                    return true;
                                  },
                                  true},
        TCasIndexApresDeplacement{"JusteApresUnRemplissage",
                                  [](TreeTabAffListIndexApresDeplacement& A) {
                                    // The nodes added wait to be placed in the display index, which no row read
                                    // placed before the move.
                                    A.Table.DebutMiseAJour();
                                    for (int32_t k = 0; k < 3; ++k) A.Ajouter(A.Milieu[0][0], u"n%1"_s.arg(k), true, k);
                                    A.Table.FinMiseAJour();
                                    // The move comes right after the fill, with no row read in
                                    // between. The three new nodes belong to the moved branch, so
                                    // the index must place them and move them in one go.
                                    return A.Table.DeplacerNoeud(A.Haut[0], 1);
                                  },
                                  true},
        TCasIndexApresDeplacement{"AuBout",
                                  [](TreeTabAffListIndexApresDeplacement& A) { return A.Table.DeplacerNoeud(A.Haut[3], 1); }, false},
        TCasIndexApresDeplacement{"UneSerieAllerEtRetour",
                                  [](TreeTabAffListIndexApresDeplacement& A) {
                                    bool tous = true;
                                    // The top node goes down on even turns and up on odd ones, so
                                    // it is back in place after six. The leaves come back too:
                                    // leaf 0 passes leaf 1, then leaf 1 passes leaf 0, and
                                    // likewise for 2 and 3, then 4 and 5.
                                    for (int32_t k = 0; k < 6; ++k) {
                                      // The call stands before tous in the condition, so a failed
                                      // move does not stop the following ones from being made.
                                      tous = A.Table.DeplacerNoeud(A.Haut[0], k % 2 == 0 ? 1 : -1) && tous;
                                      tous = A.Table.DeplacerNoeud(A.Bas[1][2][k], 1) && tous;
                                    }
                                    return tous;
                                  },
                                  true}),
    [](const ::testing::TestParamInfo<TCasIndexApresDeplacement>& AInfo) { return std::string(AInfo.param.Nom); });

}  // namespace TestQzTreeTabAffListNs
