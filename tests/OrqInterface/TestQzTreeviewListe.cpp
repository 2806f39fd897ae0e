// The tree view list: rows following the tree, selection and its event, checks by key and by mouse, renaming,
// creating and deleting nodes, arrow moves, the path title, caption alignment and the dotted tree lines.
#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "Listes/DragControlTalmeo.h"
#include "Listes/EditionCelluleListe.h"
#include "Listes/QzTreeviewListe.h"
#include "OutilsMinuteries.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace TestQzTreeviewListeNs {

// Nodes from here carry a null pointer as their second argument, which is why a later lookup with
// NoeudDeData(nullptr) can find one of them.
TypeTreeNode Noeud(const QString& ACaption) { return TypeTreeNode::DefaultTreeNode(ACaption, nullptr); }

// Gives each test a fresh tree wired to recorders: selection events go to Changements, texts
// handed to the cell editor go to Editions, and TexteEdite decides what that editor answers. Tests
// build nodes with Fils, act on the tree, then read nodes back with Lu or inspect pixels through
// Image.
class QzTreeviewListe : public FixtureMinuteriesManuelles {
 protected:
  // The base fixture is set up before the tree is created, and the editor stub is installed before
  // a test can rename or create a node, so no real editor is opened.
  void SetUp() override {
    FixtureMinuteriesManuelles::SetUp();
    Arbre = std::make_unique<TQzTreeviewListe>();
    // With the default row height of 16 pixels, 240 pixels leave room for about fifteen rows.
    // Tests rely on this to find empty background below their few nodes.
    Arbre->resize(300, 240);
    Arbre->OnNodeChange = [this](QObject* ASender, uint32_t ANumero, const TypeTreeNode&) {
      EXPECT_EQ(ASender, Arbre.get());
      Changements.push_back(ANumero);
    };
    // Stands in for the interactive cell editor. It records the starting text before deciding, so
    // cancelled edits are recorded too, and it checks on each call that captions are limited to
    // 255 characters.
    DefinirEditeurTexteCellule([this](const TDemandeEditionTexte& ADemande, TypeToucheDeValidation&, QString& ATexte) {
      Editions.push_back(ATexte);
      EXPECT_EQ(ADemande.LongueurMax, 255);
      // Returning false means the user cancelled; the proposed text is then left as it came.
      if (TexteEdite.isEmpty()) return false;
      ATexte = TexteEdite;
      return true;
    });
  }
  // Undoes SetUp in reverse. The editor stub captures this fixture, so it is removed before the
  // tree is destroyed and before the base fixture is torn down.
  void TearDown() override {
    DefinirEditeurTexteCellule(nullptr);
    Arbre.reset();
    FixtureMinuteriesManuelles::TearDown();
  }
  // Parent 0 is the root, so Fils(0, ...) adds a top-level node. The returned number is what the
  // other helpers take.
  uint32_t Fils(uint32_t APere, const QString& ACaption) { return Arbre->AjouterNoeudFils(APere, Noeud(ACaption)); }
  // Reads a copy of the node, so later changes to the tree do not show in it. The expectation is
  // not fatal: an unknown number fails the test but still returns a default node.
  TypeTreeNode Lu(uint32_t ANumero) {
    TypeTreeNode noeud;
    EXPECT_TRUE(Arbre->LireNoeud(ANumero, noeud));
    return noeud;
  }
  // The middle of a node's row, x at ADx past the start of its own elements.
  QPoint PointNoeud(uint32_t ANumero, int32_t ADx) {
    TypeInfoCumul infos;
    EXPECT_TRUE(Arbre->InfosCumulNoeud(ANumero, infos));
    // Table lines count shown nodes from 1, while grid rows count from 0 and include the fixed
    // title row. The first node is therefore at 1 + 0 - 1 = row 0 without a title, and at 1 + 1 -
    // 1 = row 1 with one. The node has to be shown for this to mean anything.
    const int32_t ligne = Arbre->Table()->LigneArticle(ANumero) + Arbre->FixedRows() - 1;
    const TRect rect = Arbre->Grille()->CellRect(0, ligne);
    // The indentation comes from the grid's own computation, so ADx = 0 is where the node's
    // elements start at whatever depth. A row from 16 to 32 gives y = 24.
    return QPoint(Arbre->Grille()->DecalageTexteCumul(infos) + ADx, (rect.Top + rect.Bottom) / 2);
  }
  // The point is in the grid's coordinates, as PointNoeud returns it. Tests show the tree before
  // clicking.
  void Cliquer(const QPoint& APoint) { QTest::mouseClick(Arbre->Grille(), Qt::LeftButton, {}, APoint); }
  // The tree, dragging on, shown, its grid the only drop target under the pointer.
  TTalmeoListe* PreparerGlissement() {
    Arbre->SetActiverDragDrop(true);
    Arbre->show();
    TTalmeoListe* grille = Arbre->Grille();
    // Replaces the target search of a shared instance, so each test that calls this passes nullptr
    // to DefinirRechercheCible at its end. The lambda holds a pointer to this tree's grid and must
    // not outlive it.
    TGestionGlissement::Instance().DefinirRechercheCible([grille](const QPoint& AGlobal) -> QWidget* {
      return grille->rect().contains(grille->mapFromGlobal(AGlobal)) ? grille : nullptr;
    });
    return grille;
  }
  // The user presses on a node's row and moves down: the point pressed.
  QPoint CommencerGlissement(uint32_t ANumero) {
    TTalmeoListe* grille = Arbre->Grille();
    grille->grab();
    const QPoint depart = PointNoeud(ANumero, 4);
    // The node is selected before the press, so the drag starts from a row that is already the
    // current one.
    Arbre->SelectionnerNoeud(ANumero);
    // The simulated cursor is set as well as the event position, because the target search works
    // from a global point and not from the mouse event's local one.
    DefinirPositionCurseur(grille->mapToGlobal(depart));
    QTest::mousePress(grille, Qt::LeftButton, {}, depart);
    // From the middle of a 16-pixel row at y = 8, moving 12 down gives y = 20, inside the next
    // row. Callers then assert that a drag is in progress.
    QTest::mouseMove(grille, depart + QPoint(0, 12));
    return depart;
  }
  // Invalidates the grid before grabbing it, so property changes made since the last picture are
  // painted. Tests index the picture with widget coordinates, which match when one logical pixel
  // is one image pixel.
  QImage Image() {
    Arbre->show();
    Arbre->Grille()->Invalider();
    return Arbre->Grille()->grab().toImage();
  }

  std::unique_ptr<TQzTreeviewListe> Arbre;
  // Node numbers in the order OnNodeChange reported them; 0 stands for no selected node.
  std::vector<uint32_t> Changements;
  // The text each edit started with, not the text it ended with.
  std::vector<QString> Editions;
  // The answer of the editor stub: empty cancels the edit, anything else is accepted as the new
  // caption.
  QString TexteEdite;
};

// With no node, number 0 is the answer both for a missing line and for a missing selection.
TEST_F(QzTreeviewListe, UnArbreVideNAniLigneNiSelection) {
  EXPECT_EQ(Arbre->DefaultRowHeight(), 16);
  EXPECT_LE(Arbre->RowCount(), 1) << "the grid keeps one row at least";
  EXPECT_EQ(Arbre->Table()->NumeroArticleLigne(1), 0u);
  EXPECT_EQ(Arbre->NoeudSelectionne(), 0u);
  EXPECT_TRUE(Arbre->GetNoeudsSelectionnes().empty());
  Arbre->DoSelection();
  // The exact comparison also shows that building and sizing the tree raised no event before
  // DoSelection, which reports 0 when nothing is selected.
  EXPECT_EQ(Changements, (std::vector<uint32_t>{0}));
  EXPECT_TRUE(Arbre->ShowLines());
  // No grey dot of the tree lines anywhere.
  const QImage image = Image();
  // The tree lines are drawn in exactly this grey, so a plain count over the whole picture is
  // enough to show that none were painted.
  int32_t gris = 0;
  for (int32_t y = 0; y < image.height(); ++y)
    for (int32_t x = 0; x < image.width(); ++x) gris += image.pixelColor(x, y) == QColor(128, 128, 128);
  EXPECT_EQ(gris, 0);
}

TEST_F(QzTreeviewListe, LesLignesSuiventLesNoeudsMontres) {
  const uint32_t a = Fils(0, u"a"_s);
  Fils(a, u"a1"_s);
  Fils(0, u"b"_s);
  // Three nodes exist but a starts collapsed, so a1 has no row. RowCount follows what is shown,
  // whereas NombreNoeuds counts hidden nodes too.
  EXPECT_EQ(Arbre->RowCount(), 2);
  Arbre->DeployerNoeud(a, false);
  EXPECT_EQ(Arbre->RowCount(), 3);
  EXPECT_EQ(Arbre->NombreNoeuds(), 3);
  Arbre->ViderArbre();
  EXPECT_LE(Arbre->RowCount(), 1);
  // The table gives a true 0 here, while RowCount may still be 1 because the grid keeps a row. Use
  // the table to tell an empty tree from a tree with one node.
  EXPECT_EQ(Arbre->Table()->NombreLignesAffichees(), 0);
}

TEST_F(QzTreeviewListe, SelectionnerUnNoeudCacheLeMontreEtPrevient) {
  const uint32_t a = Fils(0, u"a"_s);
  const uint32_t a1 = Fils(a, u"a1"_s);
  Fils(0, u"b"_s);
  // The node a1 is hidden under its collapsed parent, so selecting it has to expand a first.
  Arbre->SelectionnerNoeud(a1);
  EXPECT_TRUE(Lu(a).EstDeploye);
  EXPECT_EQ(Arbre->NoeudSelectionne(), a1);
  EXPECT_EQ(Arbre->GetNoeudsSelectionnes(), (std::vector<uint32_t>{a1}));
  // Fatal on purpose: calling back() on an empty vector would be undefined behaviour.
  ASSERT_FALSE(Changements.empty());
  EXPECT_EQ(Changements.back(), a1);
  TypeNodeInfo info;
  ASSERT_TRUE(Arbre->InfoNoeudLigne(2, info));
  EXPECT_EQ(info.Numero, a1);
  EXPECT_EQ(info.Index, 0);
  EXPECT_EQ(info.AbsoluteIndex, 1);
  EXPECT_FALSE(Arbre->InfoNoeudLigne(9, info));
  // The second argument is the supposed ancestor of the first. The relation is strict, so a node
  // is not its own ancestor.
  EXPECT_TRUE(Arbre->EstAncetre(a1, a));
  EXPECT_FALSE(Arbre->EstAncetre(a, a1));
  EXPECT_FALSE(Arbre->EstAncetre(a, a));
}

TEST_F(QzTreeviewListe, LaBarreDEspaceCocheLeNoeudSelectionne) {
  TypeTreeNode coche = Noeud(u"c"_s);
  coche.CheckType = TypeNodeCheck::ncCheck;
  const uint32_t c = Arbre->AjouterNoeudFils(0, coche);
  int32_t fins = 0;
  Arbre->OnEndOfCheckConstraints = [&](QObject*) { ++fins; };
  Arbre->SelectionnerNoeud(c);
  int touche = Qt::Key_Space;
  // The key is passed by reference and the handler may change it, so it is set again before the
  // second call.
  Arbre->DoKeyDown(touche, {});
  EXPECT_TRUE(Lu(c).Checked);
  EXPECT_EQ(fins, 1);
  // The node is disabled while checked. A space that still acted would clear the mark, so the mark
  // staying proves that the key was ignored.
  Arbre->Table()->ActiverNoeud(c, false);
  touche = Qt::Key_Space;
  Arbre->DoKeyDown(touche, {});
  EXPECT_TRUE(Lu(c).Checked) << "a disabled node keeps its mark";
}

TEST_F(QzTreeviewListe, UnClicSurLaCaseCocheSaufNoeudInactifOuVerrouille) {
  TypeTreeNode modele = Noeud(u"c"_s);
  modele.CheckType = TypeNodeCheck::ncCheck;
  const uint32_t actif = Arbre->AjouterNoeudFils(0, modele);
  // One model is changed between additions to give three nodes: a normal one, a disabled one, and
  // one that is enabled but has its check locked.
  modele.Enabled = false;
  const uint32_t inactif = Arbre->AjouterNoeudFils(0, modele);
  modele.Enabled = true;
  modele.LockEnableCheck = true;
  const uint32_t verrouille = Arbre->AjouterNoeudFils(0, modele);
  std::vector<uint32_t> demandes;
  Arbre->OnNodeChecking = [&](QObject*, uint32_t ANumero, const TypeTreeNode&, bool&) { demandes.push_back(ANumero); };
  Arbre->show();
  const int32_t s = Arbre->DefaultRowHeight();
  // Half a row height, 8 pixels for a row of 16, past the start of the node's elements falls on
  // the check box, which comes before the caption.
  for (uint32_t n : {actif, inactif, verrouille}) Cliquer(PointNoeud(n, s / 2));
  EXPECT_TRUE(Lu(actif).Checked);
  EXPECT_FALSE(Lu(inactif).Checked);
  EXPECT_FALSE(Lu(verrouille).Checked);
  // The two refusals happen at different stages. A disabled node is dropped before OnNodeChecking,
  // whereas a locked node raises the event and still stays unchecked.
  EXPECT_EQ(demandes, (std::vector<uint32_t>{actif, verrouille})) << "a disabled node is not even asked";
  // The node is already checked, so this click would uncheck it. The handler's refusal leaves the
  // mark in place.
  Arbre->OnNodeChecking = [](QObject*, uint32_t, const TypeTreeNode&, bool& AAccept) { AAccept = false; };
  Cliquer(PointNoeud(actif, s / 2));
  EXPECT_TRUE(Lu(actif).Checked) << "refused";
  // Clicks on the box do not count as clicks on the caption, so they never start a rename.
  EXPECT_TRUE(Editions.empty());
}

TEST_F(QzTreeviewListe, UnSecondClicSurLeLibelleSelectionneLeRenomme) {
  const uint32_t a = Fils(0, u"a"_s);
  const uint32_t b = Fils(0, u"b"_s);
  Arbre->show();
  // Selecting from code does not open the editor. It only makes a the current node, so that the
  // next click on its caption counts as the second one.
  Arbre->SelectionnerNoeud(a);
  EXPECT_TRUE(Editions.empty());
  EXPECT_EQ(Arbre->NoeudSelectionne(), a);
  std::vector<uint32_t> renommes;
  Arbre->OnNodeEdited = [&](QObject*, uint32_t ANumero, const TypeTreeNode& ANoeud) {
    renommes.push_back(ANumero);
    EXPECT_EQ(ANoeud.Caption, u"Alpha"_s);
  };
  TexteEdite = u"Alpha"_s;
  // At 30 pixels the click is on the caption of a node without check box or glyph. The editor
  // receives the old caption, and OnNodeEdited runs once with the node already carrying the new
  // one.
  Cliquer(PointNoeud(a, 30));
  EXPECT_EQ(Editions, (std::vector<QString>{u"a"_s}));
  EXPECT_EQ(Lu(a).Caption, u"Alpha"_s);
  EXPECT_EQ(renommes, (std::vector<uint32_t>{a}));
  EXPECT_EQ(Lu(b).Caption, u"b"_s);
}

TEST_F(QzTreeviewListe, RenommerPeutEtreRefuseOuAnnule) {
  const uint32_t a = Fils(0, u"a"_s);
  Arbre->SelectionnerNoeud(a);
  // The text arrives holding the current caption, so the comparison refuses this edit. Changing
  // AText has no effect once AAccept is false.
  Arbre->OnNodeEditing = [](QObject*, uint32_t, const TypeTreeNode&, QString& AText, bool& AAccept) {
    AAccept = AText != u"a"_s;
    AText = u"pré-rempli"_s;
  };
  TexteEdite = u"x"_s;
  // The result is true even though the handler refused: it tells that there was a selected node to
  // edit, not that the caption changed. The last line of this test shows the false case.
  EXPECT_TRUE(Arbre->EditerNoeudSelectionne());
  EXPECT_TRUE(Editions.empty()) << "refused before the editor";
  // AAccept is left untouched and the edit goes on, so acceptance is the value it comes in with.
  Arbre->OnNodeEditing = [](QObject*, uint32_t, const TypeTreeNode&, QString& AText, bool&) { AText = u"pré"_s; };
  TexteEdite.clear();
  Arbre->SetActiverEdition(true);
  int touche = Qt::Key_F2;
  Arbre->DoKeyDown(touche, {});
  // The editor stub records its starting text before cancelling, which makes the handler's
  // replacement visible although the caption stays as it was.
  EXPECT_EQ(Editions, (std::vector<QString>{u"pré"_s})) << "the handler's text starts the edit";
  EXPECT_EQ(Lu(a).Caption, u"a"_s) << "cancelled";
  Arbre->Grille()->ViderSelection();
  EXPECT_FALSE(Arbre->EditerNoeudSelectionne());
}

TEST_F(QzTreeviewListe, CreerUnNoeudLeGardeSeulementSiNomme) {
  const uint32_t a = Fils(0, u"a"_s);
  Arbre->SelectionnerNoeud(a);
  TexteEdite.clear();
  // Creation goes through the same editor as renaming. When the edit is cancelled no node remains,
  // so the count is still 1.
  Arbre->CreerNoeud();
  EXPECT_EQ(Arbre->NombreNoeuds(), 1) << "cancelled: removed";
  TexteEdite = u"nouveau"_s;
  Arbre->CreerNoeud();
  // The new node goes under the selected one, which is expanded so that the new node can be shown
  // and selected.
  ASSERT_EQ(Arbre->NombreFils(a), 1);
  const uint32_t nouveau = Arbre->Table()->PremierFils(a);
  EXPECT_EQ(Lu(nouveau).Caption, u"nouveau"_s);
  EXPECT_TRUE(Lu(a).EstDeploye);
  EXPECT_EQ(Arbre->NoeudSelectionne(), nouveau);
  // Without a selection the parent becomes the root. The new node is placed before the existing a,
  // since PremierFils(0) returns it.
  Arbre->Grille()->ViderSelection();
  TexteEdite = u"racine"_s;
  Arbre->CreerNoeud();
  EXPECT_EQ(Lu(Arbre->Table()->PremierFils(0)).Caption, u"racine"_s) << "first child of the root";
}

TEST_F(QzTreeviewListe, SupprimerLaSelectionNeLaisseRienDeSelectionne) {
  Arbre->SetActiverMultiSelection(true);
  const uint32_t a = Fils(0, u"a"_s);
  const uint32_t b = Fils(0, u"b"_s);
  const uint32_t c = Fils(0, u"c"_s);
  Arbre->SelectionnerNoeuds({a, b});
  ASSERT_EQ(Arbre->GetNoeudsSelectionnes(), (std::vector<uint32_t>{a, b}));
  Arbre->OnNodeDeleting = [](QObject*, const std::vector<uint32_t>&, bool& AAccept) { AAccept = false; };
  Arbre->SupprimerSelection();
  EXPECT_EQ(Arbre->NombreNoeuds(), 3);
  // A refused deletion removes no node, yet the multiple selection is reduced from a and b to b
  // alone. This is why both are selected again before the second attempt.
  EXPECT_EQ(Arbre->GetNoeudsSelectionnes(), (std::vector<uint32_t>{b})) << "the last selected row's node only";
  Arbre->OnNodeDeleting = nullptr;
  Arbre->SelectionnerNoeuds({a, b});
  Arbre->SupprimerSelection();
  EXPECT_EQ(Arbre->NombreNoeuds(), 1);
  EXPECT_TRUE(Arbre->GetNoeudsSelectionnes().empty());
  EXPECT_EQ(Arbre->RowCount(), 1);
  EXPECT_EQ(Arbre->Table()->NumeroArticleLigne(1), c);
}

TEST_F(QzTreeviewListe, LesFlechesDeplacentLeNoeudSelectionne) {
  const uint32_t a = Fils(0, u"a"_s);
  const uint32_t b = Fils(0, u"b"_s);
  Arbre->SelectionnerNoeud(a);
  // Both flags start with the opposite of the expected values, so the test fails if the method
  // leaves either one unwritten. The first of two siblings can go down but not up.
  bool bas = false, haut = true;
  EXPECT_TRUE(Arbre->DoUpdateEtatBoutonsFleches(bas, haut));
  EXPECT_TRUE(bas);
  EXPECT_FALSE(haut);
  std::vector<std::pair<uint32_t, uint32_t>> echanges;
  Arbre->OnNodeUpDown = [&](QObject*, const TypeNodeInfo& AOrigine, const TypeNodeInfo& ADestination, bool&) {
    echanges.emplace_back(AOrigine.Numero, ADestination.Numero);
  };
  // A positive step moves down and a negative one moves up. Moving a by 1 turns {a, b} into {b,
  // a}, and the event names a as origin and b as the sibling it changes places with.
  Arbre->DoBoutonFlecheClick(1);
  EXPECT_EQ(Arbre->GetListeFils(0), (std::vector<uint32_t>{b, a}));
  EXPECT_EQ(Arbre->NoeudSelectionne(), a) << "the selection follows";
  EXPECT_EQ(echanges, (std::vector<std::pair<uint32_t, uint32_t>>{{a, b}}));
  // With this handler the move back up is refused, so the order stays {b, a}.
  Arbre->OnNodeUpDown = [](QObject*, const TypeNodeInfo&, const TypeNodeInfo&, bool& AAccept) { AAccept = false; };
  Arbre->DoBoutonFlecheClick(-1);
  EXPECT_EQ(Arbre->GetListeFils(0), (std::vector<uint32_t>{b, a}));
  // The handler has the last word on the buttons: a is now the last sibling and could not go down,
  // but the flag set here is returned as it is.
  Arbre->OnNodeAcceptUpDown = [](QObject*, const std::vector<uint32_t>&, bool& ABas, bool& AHaut) {
    ABas = true;
    AHaut = true;
  };
  EXPECT_TRUE(Arbre->DoUpdateEtatBoutonsFleches(bas, haut));
  EXPECT_TRUE(bas && haut);
}

TEST_F(QzTreeviewListe, LeCheminRaccourcitLesAncetresTropLongs) {
  EXPECT_EQ(Arbre->CheminNoeudSelectionne(false), QString()) << "nothing selected";
  const uint32_t a = Fils(0, u"Établissement principal"_s);
  const uint32_t b = Fils(a, u"court"_s);
  const uint32_t c = Fils(b, u"Une feuille au nom très long"_s);
  Arbre->SelectionnerNoeud(c);
  EXPECT_EQ(Arbre->CheminNoeudSelectionne(false), u"Établissement principal\\court\\Une feuille au nom très long"_s);
  // The shortened form cuts a long ancestor to its first nine characters plus three dots: the 23
  // characters of the first caption become 12. The ancestor "court" is left whole, and so is the
  // selected node's own caption despite its length.
  EXPECT_EQ(Arbre->CheminNoeudSelectionne(true), u"Établisse...\\court\\Une feuille au nom très long"_s);
  Arbre->SetShowNodePath(true);
  EXPECT_EQ(Arbre->FixedRows(), 1);
  // Selecting the deepest node expanded both ancestors, giving three node rows. The path title
  // adds one fixed row, hence 4, and removing it returns to 3.
  EXPECT_EQ(Arbre->RowCount(), 4);
  Arbre->SetShowNodePath(false);
  EXPECT_EQ(Arbre->FixedRows(), 0);
  EXPECT_EQ(Arbre->RowCount(), 3);
}

// The leftmost dark pixel of a row, from x AMin.
int32_t DebutTexte(const QImage& AImage, const QPoint& ALigne, int32_t AMin) {
  // Scans column by column, over nine pixels in height, so the first hit is the leftmost one. The
  // threshold of 90 ignores the tree lines, whose grey is 128.
  for (int32_t x = AMin; x < AImage.width(); ++x)
    for (int32_t dy = -4; dy <= 4; ++dy)
      if (qGray(AImage.pixel(x, ALigne.y() + dy)) < 90) return x;
  // Reached when no dark pixel is found. Callers assert a positive result before using it in a
  // subtraction.
  return -1;
}

TEST_F(QzTreeviewListe, LesLibellesSAlignentMalgreDesGlyphesDifferents) {
  Arbre->Glyphes().push_back(TypeInfoChar{});
  Arbre->Glyphes().back().FCodeChar = 0xE000;
  TypeTreeNode avecGlyphe = Noeud(u"H"_s);
  // Index 0 refers to the single entry just added to the glyph list, so the glyph has to be there
  // before the tree is painted.
  avecGlyphe.LeftImageIndex = {0};
  Arbre->AjouterNoeudFils(0, avecGlyphe);
  const uint32_t sans = Fils(0, u"H"_s);
  // Measured on the node without a glyph, and kept for both pictures so that the two scans start
  // from the same x.
  const QPoint point = PointNoeud(sans, 0);
  const int32_t aligne = DebutTexte(Image(), point, point.x());
  Arbre->SetVariableIconSpacing(true);
  const int32_t variable = DebutTexte(Image(), point, point.x());
  ASSERT_GT(aligne, 0);
  ASSERT_GT(variable, 0);
  const int32_t m = Arbre->Grille()->MargeCellule();
  const int32_t h = Arbre->DefaultRowHeight();
  // With aligned spacing, the default, the node without a glyph still leaves room for one. For a
  // row of 16 that is 14 pixels plus half the cell margin, rounded down. With variable spacing
  // this room disappears and the caption moves left by as much.
  EXPECT_EQ(aligne - variable, h - 2 + m / 2) << "one glyph's room kept for the node without glyph";
}

TEST_F(QzTreeviewListe, LesLignesDeLArbreSontGrisesEtPointillees) {
  const uint32_t a = Fils(0, u"a"_s);
  Fils(a, u"a1"_s);
  Fils(a, u"a2"_s);
  Fils(0, u"b"_s);
  Arbre->DeployerNoeud(a, false);
  auto compterGris = [](const QImage& AImage) {
    int32_t gris = 0;
    for (int32_t y = 0; y < AImage.height(); ++y)
      for (int32_t x = 0; x < AImage.width(); ++x) gris += AImage.pixelColor(x, y) == QColor(128, 128, 128);
    return gris;
  };
  // This picture is taken while the lines are on and is reused further down, after they have been
  // switched off in the tree.
  const QImage image = Image();
  const int32_t avec = compterGris(image);
  Arbre->SetShowLines(false);
  const int32_t sans = compterGris(Image());
  // Other parts of the picture may happen to contain the same grey, so the count is compared with
  // one made without lines, with a margin of ten pixels.
  EXPECT_GT(avec, sans + 10) << "the dots of the lines";
  // Dotted: along the level 1 line, one pixel in two.
  const QPoint a1 = PointNoeud(Arbre->Table()->PremierFils(a), 0);
  int32_t x1 = -1;
  // Looks at two neighbouring rows of pixels, because in a dotted vertical line one given row may
  // fall on a gap.
  for (int32_t x = 0; x < 40 && x1 < 0; ++x)
    if (image.pixelColor(x, a1.y() - 1) == QColor(128, 128, 128) || image.pixelColor(x, a1.y()) == QColor(128, 128, 128)) x1 = x;
  ASSERT_GE(x1, 0);
  const bool pair = image.pixelColor(x1, a1.y()) == QColor(128, 128, 128);
  // On two successive pixels of the same column exactly one must be grey. A solid line would make
  // both grey, and a missing line neither.
  EXPECT_NE(pair, image.pixelColor(x1, a1.y() + 1) == QColor(128, 128, 128));
}

TEST_F(QzTreeviewListe, ModifierNoeudGardeStructureEtCoches) {
  const uint32_t a = Fils(0, u"a"_s);
  Fils(a, u"a1"_s);
  TypeTreeNode change = Noeud(u"A"_s);
  change.GroupIndex = 4;
  change.Checked = true;
  change.CheckType = TypeNodeCheck::ncCheck;
  // ModifierNoeud does not copy everything it is given: the caption and the check change, while
  // the children and the group index stay those of the tree. The 4 given here is ignored and -1
  // remains.
  Arbre->ModifierNoeud(a, change);
  const TypeTreeNode lu = Lu(a);
  EXPECT_EQ(lu.Caption, u"A"_s);
  EXPECT_EQ(lu.NumerosFils.size(), 1);
  EXPECT_EQ(lu.GroupIndex, -1) << "kept";
  EXPECT_TRUE(lu.Checked) << "applied through the check logic";
  // The root number 0 and the unknown number 99 are both ignored without an exception, unlike
  // GetNoeud, which throws for 99.
  Arbre->ModifierNoeud(0, change);
  Arbre->ModifierNoeud(99, change);
  EXPECT_EQ(Arbre->NombreNoeuds(), 2);
  TypeTreeNode absent;
  EXPECT_THROW(Arbre->GetNoeud(absent, 99), Exception);
  // Both nodes were built with a null pointer; the search returns a rather than its child.
  EXPECT_EQ(Arbre->NoeudDeData(nullptr), a);
}

TEST_F(QzTreeviewListe, LesBullesViennentDuLibelle) {
  const uint32_t a = Fils(0, u"a"_s);
  Arbre->show();
  bool force = true;
  // Having a caption is not enough: without an OnNodeAccederHint handler the result is empty.
  EXPECT_TRUE(Arbre->HintNoeud(PointNoeud(a, 20), force).isEmpty()) << "no relay without the event";
  // The text arrives holding the caption, so appending to it gives "a !".
  Arbre->OnNodeAccederHint = [](QObject*, uint32_t, const TypeTreeNode&, QString& AText) { AText += u" !"_s; };
  Arbre->OnNodeForcerHint = [](QObject*, uint32_t, const TypeTreeNode&, bool& AAccept) { AAccept = true; };
  EXPECT_EQ(Arbre->HintNoeud(PointNoeud(a, 20), force), u"a !"_s);
  EXPECT_TRUE(force);
  // At y = 200 the point is far below the single 16-pixel row. The flag is still true from the
  // previous call, so reading false afterwards shows that it is reset even when no node is found.
  EXPECT_TRUE(Arbre->HintNoeud(QPoint(5, 200), force).isEmpty());
  EXPECT_FALSE(force);
}

TEST_F(QzTreeviewListe, LaToucheplusDuPaveCreeUnNoeud) {
  TexteEdite = u"n"_s;
  int touche = Qt::Key_Plus;
  // Both conditions are needed: creation enabled and the plus coming from the keypad. Each of the
  // first two calls lacks one of them, and the third has both.
  Arbre->DoKeyDown(touche, Qt::KeypadModifier);
  EXPECT_EQ(Arbre->NombreNoeuds(), 0) << "creation not enabled";
  Arbre->SetActiverCreation(true);
  touche = Qt::Key_Plus;
  Arbre->DoKeyDown(touche, {});
  EXPECT_EQ(Arbre->NombreNoeuds(), 0) << "the plus of the main keys";
  touche = Qt::Key_Plus;
  Arbre->DoKeyDown(touche, Qt::KeypadModifier);
  EXPECT_EQ(Arbre->NombreNoeuds(), 1);
}

// The pixels of a cell, its frame aside, that differ by much from its background (taken at its right end).
int32_t PixelsEcrits(const QImage& AImage, const TRect& ARect) {
  // The reference is a pixel near the right end at mid-height, so the text has to be short enough
  // to leave that spot blank. Comparing with it avoids depending on the title's actual colour.
  const int32_t fond = qGray(AImage.pixel(ARect.Right - 3, (ARect.Top + ARect.Bottom) / 2));
  int32_t nombre = 0;
  // Two pixels are left out on each side so that the frame is not counted as writing. The
  // difference of 60 grey levels also leaves out slight shading.
  for (int32_t y = ARect.Top + 2; y < ARect.Bottom - 2; ++y)
    for (int32_t x = ARect.Left + 2; x < ARect.Right - 2; ++x) nombre += std::abs(qGray(AImage.pixel(x, y)) - fond) > 60;
  return nombre;
}

TEST_F(QzTreeviewListe, LeTitreMontreLeCheminDuNoeudSelectionne) {
  const uint32_t a = Fils(0, u"Dossier"_s);
  const uint32_t a1 = Fils(a, u"Fichier"_s);
  Arbre->SetShowNodePath(true);
  ASSERT_EQ(Arbre->FixedRows(), 1);
  EXPECT_EQ(Arbre->Grille()->GetRowHeights(0), Arbre->DefaultRowHeight());
  // The title is grid cell (0, 0), above the node rows. Its rectangle is read once, as selecting a
  // node does not move it.
  const TRect titre = Arbre->Grille()->CellRect(0, 0);
  EXPECT_EQ(PixelsEcrits(Image(), titre), 0) << "nothing selected: an empty title";
  Arbre->SelectionnerNoeud(a1);
  EXPECT_GT(PixelsEcrits(Image(), titre), 20);
  EXPECT_EQ(Arbre->NoeudSelectionne(), a1);
}

TEST_F(QzTreeviewListe, DeposerUnNoeudDansSaDescendanceEstImpossible) {
  const uint32_t a = Fils(0, u"a"_s);
  const uint32_t a1 = Fils(a, u"a1"_s);
  const uint32_t b = Fils(0, u"b"_s);
  Arbre->DeployerNoeud(a, false);
  // These infos are copies describing the nodes at the time of reading. They are read again below
  // whenever a node has been modified or moved.
  TypeNodeInfo ia, ia1, ib;
  ASSERT_TRUE(Arbre->InfoNoeudLigne(1, ia));
  ASSERT_TRUE(Arbre->InfoNoeudLigne(2, ia1));
  ASSERT_TRUE(Arbre->InfoNoeudLigne(3, ib));
  // The last two arguments tell whether the pointer moves down and whether it is in the lower half
  // of the row. Dropping a onto its child a1 is refused with a message, whereas its own row is
  // refused silently.
  TypeDecisionDepotNoeud decision = Arbre->EvaluerDepotNoeud(ia, ia1, true, true);
  EXPECT_FALSE(decision.Accepte);
  EXPECT_EQ(decision.Hint, u"Cette action n'est pas possible"_s);
  EXPECT_FALSE(Arbre->EvaluerDepotNoeud(ia, ia, true, true).Accepte) << "its own row";
  EXPECT_TRUE(Arbre->EvaluerDepotNoeud(ia, ia, true, true).Hint.isEmpty());
  // A plain node takes position changes only, shown below it when coming from above.
  decision = Arbre->EvaluerDepotNoeud(ia1, ib, true, true);
  EXPECT_TRUE(decision.Accepte);
  EXPECT_EQ(decision.Action, TypeActionDepotNoeud::adnChangerPosition);
  EXPECT_EQ(decision.Ligne, TypeLigneDepotNoeud::ldnBas);
  // Both actions: inside above the middle when moving down, a position change below it.
  TypeTreeNode noeud = Lu(b);
  // With both actions allowed, the half of the row under the pointer decides: the upper half
  // inserts inside b, the lower half changes position. The decision can therefore change within
  // one row, which is what ReevaluerDansLaLigne reports.
  noeud.ActionDrop = TypeActionDrop{TypeActionDropElement::adDropIn, TypeActionDropElement::adMovePos};
  Arbre->ModifierNoeud(b, noeud);
  ASSERT_TRUE(Arbre->InfoNoeudLigne(3, ib));
  decision = Arbre->EvaluerDepotNoeud(ia1, ib, true, false);
  EXPECT_EQ(decision.Action, TypeActionDepotNoeud::adnInsererDedans);
  EXPECT_TRUE(decision.ReevaluerDansLaLigne);
  EXPECT_EQ(Arbre->EvaluerDepotNoeud(ia1, ib, true, true).Action, TypeActionDepotNoeud::adnChangerPosition);
  // Inside its own parent: refused.
  noeud = Lu(a);
  noeud.ActionDrop = TypeActionDrop{TypeActionDropElement::adDropIn};
  Arbre->ModifierNoeud(a, noeud);
  ASSERT_TRUE(Arbre->InfoNoeudLigne(1, ia));
  // The node a1 is already a child of a, so inserting it there is refused even though a allows
  // insertion.
  EXPECT_FALSE(Arbre->EvaluerDepotNoeud(ia1, ia, false, false).Accepte);
  // The drop: below b, then ignored into its own subtree.
  EXPECT_TRUE(Arbre->DeposerNoeud(ia1, ib, TypeActionDepotNoeud::adnInsererDedans));
  EXPECT_EQ(Arbre->GetNumeroPere(a1), b);
  EXPECT_EQ(Arbre->NoeudSelectionne(), a1);
  ASSERT_TRUE(Arbre->InfoNoeudLigne(2, ib));
  TypeNodeInfo dessous;
  ASSERT_TRUE(Arbre->InfoNoeudLigne(3, dessous));
  // DeposerNoeud checks the ancestry itself and does not rely on an earlier evaluation. It returns
  // false and leaves the parent of a1 unchanged.
  EXPECT_FALSE(Arbre->DeposerNoeud(ib, dessous, TypeActionDepotNoeud::adnInsererDedans));
  EXPECT_EQ(Arbre->GetNumeroPere(a1), b);
}

TEST_F(QzTreeviewListe, LesHauteursVariablesSuiventLeNombreDeLignes) {
  TypeTreeNode haut = Noeud(u"haut"_s);
  haut.NombreLignes = 3;
  Arbre->AjouterNoeudFils(0, haut);
  Fils(0, u"bas"_s);
  const int32_t s = Arbre->DefaultRowHeight();
  // The node asks for three lines, but this has no effect until variable heights are turned on. It
  // then takes 3 x 16 = 48 pixels, while its neighbour stays at 16.
  EXPECT_EQ(Arbre->Grille()->GetRowHeights(0), s);
  Arbre->SetVariableRowHeight(true);
  EXPECT_EQ(Arbre->Grille()->GetRowHeights(0), 3 * s);
  EXPECT_EQ(Arbre->Grille()->GetRowHeights(1), s);
  Fils(0, u"encore"_s);
  EXPECT_EQ(Arbre->Grille()->GetRowHeights(0), 3 * s) << "kept through a refresh";
  Arbre->SetVariableRowHeight(false);
  EXPECT_EQ(Arbre->Grille()->GetRowHeights(0), s);
  // A bracket of the view ends once, with one recomputation.
  Arbre->SetVariableRowHeight(true);
  // The node is added between the two calls, and the counts are read after EndUpdate: the three
  // earlier rows plus this one make 4, in the table and in the grid alike.
  ASSERT_TRUE(Arbre->BeginUpdate());
  Fils(0, u"dans le crochet"_s);
  Arbre->EndUpdate();
  EXPECT_EQ(Arbre->Table()->NombreLignesAffichees(), 4);
  EXPECT_EQ(Arbre->RowCount(), 4);
}

TEST_F(QzTreeviewListe, UnClicSurLaFlecheDeploieEtPrevientAvecLeNoeud) {
  const uint32_t a = Fils(0, u"a"_s);
  Fils(a, u"a1"_s);
  const uint32_t b = Fils(0, u"b"_s);
  std::vector<std::pair<bool, uint32_t>> notes;
  Arbre->OnNodeExpanded = [&](QObject*, uint32_t ANumero, const TypeTreeNode&) { notes.emplace_back(true, ANumero); };
  Arbre->OnNodeCollapsed = [&](QObject*, uint32_t ANumero, const TypeTreeNode&) { notes.emplace_back(false, ANumero); };
  Arbre->show();
  TypeInfoCumul infos;
  ASSERT_TRUE(Arbre->InfosCumulNoeud(a, infos));
  // The x comes from the grid's own button position, moved one pixel to the right to be inside the
  // arrow. The same point serves for expanding and collapsing, since the arrow of a does not move.
  const QPoint fleche(Arbre->Grille()->PositionBoutonNiveau(infos, true) + 1, PointNoeud(a, 0).y());
  Cliquer(fleche);
  EXPECT_TRUE(Lu(a).EstDeploye);
  EXPECT_EQ(Arbre->RowCount(), 3);
  Cliquer(fleche);
  EXPECT_FALSE(Lu(a).EstDeploye);
  EXPECT_EQ(notes, (std::vector<std::pair<bool, uint32_t>>{{true, a}, {false, a}}));
  // Uses the same x on the row of b, which is at the same level. With no child to show, the click
  // raises neither event, so the list keeps its two entries.
  Cliquer(QPoint(fleche.x(), PointNoeud(b, 0).y()));
  EXPECT_EQ(notes.size(), 2u) << "a node without children has no arrow";
}

// A node dragged with the mouse onto another node goes below it; the drag carries the node for other controls.
TEST_F(QzTreeviewListe, LeCompteSuitUnLibelleSurFondAuMemeEndroitSelectionneOuNon) {
  TypeTreeNode fond = Noeud(u"H"_s);
  fond.RareModifiable().BkgColor = CouleurRGB(0xFFFF00);
  const uint32_t n = Arbre->AjouterNoeudFils(0, fond);
  // Gives the node a child, so that there is a count to paint after its caption.
  Fils(n, u"x"_s);
  Fils(0, u"autre"_s);
  Arbre->SetShowChildCount(true);
  // The right end of what the row shows: the last pixel unlike the row's own background far right.
  auto finTexte = [this, n](const QImage& AImage) {
    const int32_t y0 = PointNoeud(n, 0).y();
    int32_t fin = -1;
    for (int32_t y = y0 - 4; y <= y0 + 4; ++y) {
      // The reference colour is taken on each line of the row itself, because selecting the node
      // may change the background. Whatever differs from it, caption or count, pushes the end to
      // the right.
      const QColor vide = AImage.pixelColor(AImage.width() - 30, y);
      for (int32_t x = 0; x < AImage.width() - 30; ++x)
        if (AImage.pixelColor(x, y) != vide) fin = std::max(fin, x);
    }
    return fin;
  };
  const int32_t nonSelectionne = finTexte(Image());
  Arbre->SelectionnerNoeud(n);
  const int32_t selectionne = finTexte(Image());
  ASSERT_GT(nonSelectionne, 0);
  // If the selected row placed the count differently from the unselected one, the count would jump
  // when the selection changes.
  EXPECT_EQ(selectionne, nonSelectionne);
}

TEST_F(QzTreeviewListe, LeCompteDecritParLeProprietaireEstPeintCommeUneCellule) {
  const uint32_t n = Fils(0, u"H"_s);
  Arbre->SetShowChildCount(true);
  // The node has no child, yet the cell returned here is painted. The handler's description
  // replaces the usual count, with its own text and background.
  Arbre->OnNodeCountInfos = [](QObject*, uint32_t, const TypeTreeNode&) {
    TypeInfosCell cellule;
    cellule.CreateStd(u"(7)"_s, TAlignment::taLeftJustify, QString());
    cellule.SetCustomBkgColor(CouleurRGB(0x00FF00));
    return cellule;
  };
  const QImage image = Image();
  const QPoint point = PointNoeud(n, 0);
  int32_t verts = 0;
  // Follows the middle line of the row and counts pure green, a colour found nowhere else in this
  // test. More than five such pixels show a filled background.
  for (int32_t x = point.x(); x < image.width(); ++x) verts += image.pixelColor(x, point.y()) == QColor(0, 255, 0);
  EXPECT_GT(verts, 5) << "the description's own background";
}

TEST_F(QzTreeviewListe, UnNoeudGlisseSurSaPropreLigneNAnnonceAucuneAction) {
  const uint32_t a = Fils(0, u"a"_s);
  Fils(0, u"b"_s);
  TTalmeoListe* grille = PreparerGlissement();
  const QPoint depart = CommencerGlissement(a);
  ASSERT_TRUE(TGestionGlissement::Instance().EnCours());
  // Back over its own row.
  const QPoint retour = depart + QPoint(6, 0);
  DefinirPositionCurseur(grille->mapToGlobal(retour));
  QTest::mouseMove(grille, retour);
  const TDragControlTalmeo* glissement = TGestionGlissement::Instance().Glissement();
  // Must hold before the pointer is used below, hence the fatal form.
  ASSERT_NE(glissement, nullptr);
  EXPECT_FALSE(glissement->AcceptDrag);
  EXPECT_EQ(glissement->LookDragAction, TDragAction::dlaAucun);
  EXPECT_TRUE(glissement->TexteActionAffiche().isEmpty()) << glissement->TexteActionAffiche().toStdString();
  // Escape ends the drag without a drop. The cursor and the target search are then restored,
  // because they are shared beyond this test.
  QTest::keyClick(grille, Qt::Key_Escape);
  ReinitialiserPositionCurseur();
  TGestionGlissement::Instance().DefinirRechercheCible(nullptr);
  EXPECT_FALSE(TGestionGlissement::Instance().EnCours());
}

TEST_F(QzTreeviewListe, UnNoeudGlisseSurUnAutreSePlaceApresLui) {
  const uint32_t a = Fils(0, u"a"_s);
  const uint32_t b = Fils(0, u"b"_s);
  const uint32_t c = Fils(0, u"c"_s);
  TTalmeoListe* grille = PreparerGlissement();
  TypeNodeInfo porte;
  bool cree = false;
  // Runs while the drag is being created. The dragged node is read through the ITreeviewDragInfo
  // extension, the way another control would get it, and is compared afterwards with the node that
  // was pressed.
  Arbre->OnDragCreateNoeud = [&](QObject*, const TypeNodeInfo& AOrigine, TDragControlTalmeo* ADrag) {
    cree = true;
    IPtr<IInterface> extension;
    EXPECT_TRUE(ADrag->DicoExtensions().TryGetNonType(ITreeviewDragInfo::IID, extension));
    if (const IPtr<ITreeviewDragInfo> info = Supports<ITreeviewDragInfo>(extension)) porte = info->GetOriginNodeInfo();
    EXPECT_EQ(ADrag->Title, u"a"_s);
    EXPECT_EQ(AOrigine.Numero, a);
    return true;
  };
  CommencerGlissement(a);
  ASSERT_TRUE(TGestionGlissement::Instance().EnCours());
  EXPECT_TRUE(cree);
  EXPECT_EQ(porte.Numero, a);
  // Two pixels below the middle of the row of c, for instance y = 42 for a row from 32 to 48.
  // Coming from above, this lower half means placing after c.
  const QPoint cible = PointNoeud(c, 4) + QPoint(0, 2);
  DefinirPositionCurseur(grille->mapToGlobal(cible));
  QTest::mouseMove(grille, cible);
  QTest::mouseRelease(grille, Qt::LeftButton, {}, cible);
  ReinitialiserPositionCurseur();
  TGestionGlissement::Instance().DefinirRechercheCible(nullptr);
  EXPECT_FALSE(TGestionGlissement::Instance().EnCours());
  std::vector<uint32_t> ordre;
  // Table lines start at 1, so the upper bound is included. Moving a after c turns {a, b, c} into
  // {b, c, a}.
  for (int32_t ligne = 1; ligne <= Arbre->Table()->NombreLignesAffichees(); ++ligne)
    ordre.push_back(Arbre->Table()->NumeroArticleLigne(ligne));
  EXPECT_EQ(ordre, (std::vector<uint32_t>{b, c, a}));
  EXPECT_EQ(Arbre->NoeudSelectionne(), a);
}

}  // namespace TestQzTreeviewListeNs
namespace TestQzTreeviewListeNs {

TEST_F(QzTreeviewListe, LesLignesNonSelectionneesEtLeFondSontBlancs) {
  Fils(0, u"a"_s);
  Fils(0, u"b"_s);
  const QImage image = Image();
  // The literals 1 and 2 are the numbers a new tree gives to its first two nodes. Points 20 pixels
  // from the right edge are clear of the short captions.
  for (const QPoint& point : {PointNoeud(1, 0), PointNoeud(2, 0)})
    EXPECT_EQ(image.pixelColor(image.width() - 20, point.y()), QColor(255, 255, 255)) << point.y();
  EXPECT_EQ(image.pixelColor(image.width() - 20, image.height() - 5), QColor(255, 255, 255)) << "below the rows";
}

TEST_F(QzTreeviewListe, UnLibelleHtmlPrendLaCouleurDuNoeud) {
  TypeTreeNode html = TypeTreeNode::DefaultHtmlTreeNode(u"<b>Rouge</b>"_s, nullptr);
  // The markup only sets bold, so any red in the picture has to come from this node colour.
  html.FontColor = CouleurRGB(0xFF0000);
  const uint32_t n = Arbre->AjouterNoeudFils(0, html);
  const QImage image = Image();
  const QPoint point = PointNoeud(n, 0);
  int32_t rouges = 0;
  for (int32_t x = point.x(); x < point.x() + 60; ++x)
    for (int32_t y = point.y() - 5; y <= point.y() + 5; ++y) {
      const QColor c = image.pixelColor(x, y);
      // Antialiasing mixes the text colour with the background, so clearly red pixels are counted
      // instead of an exact match.
      rouges += c.red() > 150 && c.green() < 90 && c.blue() < 90;
    }
  EXPECT_GT(rouges, 5);
}

TEST_F(QzTreeviewListe, LesFlechesDeDeploiementPassentSurLesLignes) {
  const uint32_t a = Fils(0, u"a"_s);
  Fils(a, u"a1"_s);
  Fils(0, u"b"_s);
  Arbre->DeployerNoeud(a, false);
  TypeInfoCumul infos;
  ASSERT_TRUE(Arbre->InfosCumulNoeud(a, infos));
  TTalmeoListe* grille = Arbre->Grille();
  // The same conversion from a table line to a grid row as in PointNoeud, here to get the full
  // height of the row.
  const TRect rect = grille->CellRect(0, Arbre->Table()->LigneArticle(a) + Arbre->FixedRows() - 1);
  const int32_t x = grille->PositionBoutonNiveau(infos, true);
  const int32_t taille = grille->TailleFleche(true);
  // Two pictures of the same tree that differ by the lines alone, so that any difference inside
  // the arrow comes from them.
  const QImage avec = Image();
  Arbre->SetShowLines(false);
  const QImage sans = Image();
  // Over every pixel of the arrow itself, the lines leave the arrow as it is.
  int32_t fleche = 0;
  int32_t differents = 0;
  for (int32_t dx = 0; dx < taille; ++dx)
    for (int32_t y = rect.Top; y < rect.Bottom; ++y) {
      // A white pixel in the picture without lines is background around the arrow, where a dot may
      // rightly appear. The comparison is limited to the pixels that belong to the arrow.
      if (sans.pixelColor(x + dx, y) == QColor(255, 255, 255)) continue;
      ++fleche;
      differents += avec.pixelColor(x + dx, y) != sans.pixelColor(x + dx, y);
    }
  // Makes sure an arrow was found; otherwise zero differences would prove nothing.
  ASSERT_GT(fleche, 5);
  EXPECT_EQ(differents, 0) << "no dot of the lines over the arrow";
}

}  // namespace TestQzTreeviewListeNs
