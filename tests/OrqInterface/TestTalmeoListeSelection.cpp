/*
 * Checks how the list grid stores, changes and announces its selection, either as sorted row
 * numbers or as cells kept in the order they were taken. The plain tests drive the fixture's grid
 * through direct calls or simulated clicks, then read the result through Lignes() and Cellules()
 * and count the notices in Proprietaire.Selections and Proprietaire.Blocs. Those counters add up
 * within a test, so the order of the calls matters to the later expectations. Two derived fixtures
 * link a five-article table to the grid to check that a selection follows its articles through
 * sorts and deletions, carried by the caller in one and by the table itself in the other.
 */
#include "GrilleSelectionEssai.h"
#include "Listes/StatistiquesListe.h"

#include "Serialisation/Tables/IndexXi.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace GrilleSelectionEssaiNs;

namespace TestTalmeoListeSelectionNs {

using TalmeoListeSelection = FixtureGrilleSelection;

const Qt::KeyboardModifiers cSans = Qt::NoModifier;
const Qt::KeyboardModifiers cMaj = Qt::ShiftModifier;
const Qt::KeyboardModifiers cCtrl = Qt::ControlModifier;

// ---- Selected rows

TEST_F(TalmeoListeSelection, SelectionnerLigneEtLireLesLignesSelectionnees) {
  // The result says whether the selection changed, so a repeated row, row 0 and row 11 of a
  // ten-row grid all give false.
  EXPECT_TRUE(Grille->SelectionnerLigne(1));
  EXPECT_EQ(Grille->Current().Y, 1) << "data row 1 is grid row 1 under one title row";
  EXPECT_FALSE(Grille->SelectionnerLigne(1)) << "already selected";
  EXPECT_FALSE(Grille->SelectionnerLigne(0));
  EXPECT_FALSE(Grille->SelectionnerLigne(11)) << "past the data rows";

  // Starts again from an empty selection, since row 1 selected above would shift the positions
  // read below.
  Grille->SetLignesSelectionnees({});
  // Rows go in as 5, 2, 9 so that the reads by position show the list is kept sorted as 2, 5, 9.
  for (const int32_t n : {5, 2, 9}) EXPECT_TRUE(Grille->SelectionnerLigne(n));
  // The position counts from 1 in the sorted rows: 1 gives 2 and 3 gives 9. Positions outside 1 to
  // 3 give 0, which is no data row.
  EXPECT_EQ(Grille->GetLigneSelectionnee(1), 2);
  EXPECT_EQ(Grille->GetLigneSelectionnee(3), 9);
  EXPECT_EQ(Grille->GetLigneSelectionnee(4), 0);
  EXPECT_EQ(Grille->GetLigneSelectionnee(0), 0);
  EXPECT_TRUE(Grille->LigneSelectionnee(5));
  EXPECT_FALSE(Grille->LigneSelectionnee(4));
  EXPECT_TRUE(Grille->DeselectionnerLigne(5));
  EXPECT_FALSE(Grille->DeselectionnerLigne(5));
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2, 9}));
  EXPECT_EQ(Proprietaire.Selections, 0) << "the callers notify";

  // With two title rows data row n is grid row n + 1.
  Grille->SetFixedRows(2);
  Grille->SetLignesSelectionnees({});
  EXPECT_TRUE(Grille->SelectionnerLigne(1));
  // One more title row moves the grid row but not the data row number: 1 + 2 - 1 = 2.
  EXPECT_EQ(Grille->Current().Y, 2);
}

TEST_F(TalmeoListeSelection, SetLignesSelectionneesGardeLesValeursValides) {
  // 0 and -1 are dropped, leaving 3 and 7. The current row becomes the last valid one in the order
  // given, here 7.
  Grille->SetLignesSelectionnees({3, 0, -1, 7});
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{3, 7}));
  EXPECT_EQ(Grille->Current().Y, 7);
  // Unsorted with duplicates and rows past the end: sorted, once each.
  Grille->SetLignesSelectionnees({9, 4, 9, 1, 42});
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{1, 4, 9}));
  // The current row follows the order given, not the sorted list: 42 is dropped, so the last valid
  // value is 1, although 9 is the largest row kept.
  EXPECT_EQ(Grille->Current().Y, 1);
  EXPECT_EQ(Proprietaire.Selections, 0);
}

TEST_F(TalmeoListeSelection, ToutSelectionner) {
  // Each case pairs the grid's options with the number of rows that selecting all must give.
  struct TCas {
    TOrqOptions Options;
    size_t Attendu;
  };
  for (const TCas& cas : {TCas{{TOrqOption::SansSelection}, 0}, TCas{{}, 0},
                          TCas{{TOrqOption::AvecMultiSelec}, 9}}) {
    // Emptied before each case so that the size measured comes from this pass alone.
    Grille->SetLignesSelectionnees({});
    Grille->SetOrqOptions(cas.Options);
    // A height of 0 hides the row, so 9 of the 10 data rows can be taken in the multiple selection
    // case.
    Grille->SetRowHeights(4, 0);
    Grille->ToutSelectionner();
    EXPECT_EQ(Lignes().size(), cas.Attendu);
    EXPECT_FALSE(Grille->LigneSelectionnee(4)) << "a hidden row";
  }
  // The count covers the three passes: the two that may not select everything notify nobody, the
  // multiple selection one notifies once.
  EXPECT_EQ(Proprietaire.Selections, 1);

  // In cell mode the list says which cells are taken.
  ModeCellules();
  Proprietaire.Genre = [](const TListCoord& ACell) {
    return ACell.X == 0 ? TypeCellSelectKind::ctkNoSelection
                        : (ACell.X == 1 ? TypeCellSelectKind::ctkRow : TypeCellSelectKind::ctkCol);
  };
  // Column 0 answers no selection and column 1 answers a row, so neither gives cells. The columns
  // answering ctkCol do: 3 columns of 10 rows make 30 cells, starting at {2, 1}.
  Grille->ToutSelectionner();
  EXPECT_TRUE(Lignes().empty());
  EXPECT_EQ(Cellules().size(), 30u) << "columns 2 to 4 of 10 rows";
  EXPECT_EQ(Cellules().front(), (TListCoord{2, 1}));
}

TEST_F(TalmeoListeSelection, AppliquerSelectionRetireLesLignesMasquees) {
  Grille->SetRowHeights(3, 0);
  // A cell is placed by hand so that the test can see the row selection empty the cell list.
  Grille->FCellulesSelectionnees = {TListCoord{2, 2}};
  // Unlike SetLignesSelectionnees, this call drops hidden rows and notifies: 5, 3, 1 with row 3
  // hidden becomes 1, 5 and one notice.
  Grille->AppliquerSelection({5, 3, 1});
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{1, 5}));
  EXPECT_TRUE(Cellules().empty());
  EXPECT_EQ(Proprietaire.Selections, 1);
  Grille->AppliquerSelection({1, 5});
  EXPECT_EQ(Proprietaire.Selections, 2) << "runs even when nothing changed";
  EXPECT_EQ(Grille->TableauLignesSelectionnees(), (std::vector<int32_t>{1, 5}));
  // Replaces the rows and sorts them without a notice, so the counter stays at 2.
  Grille->AffecterLignesSelectionnees({8, 2});
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2, 8}));
  EXPECT_EQ(Proprietaire.Selections, 2);
}

// ---- Mouse selection in row mode

TEST_F(TalmeoListeSelection, ShiftClicSansSelectionNeFaitRien) {
  // With nothing selected there is no anchor to extend from. The click still returns true because
  // it fell on a data cell; the result does not mean that the selection changed.
  EXPECT_TRUE(Grille->SelectionnerParSouris({2, 4}, cMaj));
  EXPECT_TRUE(Lignes().empty());
  EXPECT_EQ(Proprietaire.Blocs, 0);
  EXPECT_FALSE(Grille->SelectionnerParSouris({2, 0}, cSans)) << "a title row";
  EXPECT_FALSE(Grille->SelectionnerParSouris({0, 3}, cSans)) << "a fixed column";
}

TEST_F(TalmeoListeSelection, ShiftEtendDepuisLAncreDuCtrlClic) {
  Grille->SelectionnerParSouris({2, 2}, cSans);
  // Ctrl adds row 6 to row 2 and also moves the anchor to it, which decides where the next Shift
  // range begins.
  Grille->SelectionnerParSouris({2, 6}, cCtrl);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2, 6}));
  EXPECT_EQ(Grille->AncreSelection(), 6);
  // The range replaces the selection instead of adding to it: row 2 is lost and rows 6 to 8
  // remain.
  Grille->SelectionnerParSouris({2, 8}, cMaj);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{6, 7, 8})) << "from the row the Ctrl+click added";
  EXPECT_EQ(Proprietaire.Blocs, 1);

  // Once the anchor is deselected, the extension starts from the smallest selected row.
  Grille->SelectionnerParSouris({2, 6}, cCtrl);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{7, 8}));
  // Row 6, the anchor, has just left the selection, so the range runs from 7, the smallest row
  // left, to 9.
  Grille->SelectionnerParSouris({2, 9}, cMaj);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{7, 8, 9}));
}

TEST_F(TalmeoListeSelection, UnePlageLaisseLesLignesMasqueesEtRefusees) {
  Grille->SetRowHeights(4, 0);
  // The owner refuses row 6 while row 4 is hidden, so the two reasons for skipping a row are
  // tested in one range.
  Proprietaire.LignesRefusees = {6};
  Grille->SelectionnerParSouris({2, 2}, cSans);
  // Of rows 2 to 8, the hidden 4 and the refused 6 are left out without cutting the range, which
  // goes on to 7 and 8.
  Grille->SelectionnerParSouris({2, 8}, cMaj);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2, 3, 5, 7, 8}));
  EXPECT_EQ(Proprietaire.Blocs, 1);
  // Kept because the earlier clicks have already raised notices; the point is that the repeated
  // click adds none.
  const int32_t selections = Proprietaire.Selections;
  Grille->SelectionnerParSouris({2, 8}, cMaj);
  EXPECT_EQ(Proprietaire.Blocs, 1) << "an unchanged range raises nothing";
  EXPECT_EQ(Proprietaire.Selections, selections);
}

TEST_F(TalmeoListeSelection, CtrlClicEnModeLignes) {
  // Without multiple selection a Ctrl+click on an unselected row selects it alone.
  Grille->SetOrqOptions({});
  // A plain click gives the Ctrl+click below a selected row to replace: 2 gives way to 5 instead
  // of joining it.
  Grille->SelectionnerParSouris({2, 2}, cSans);
  Grille->SelectionnerParSouris({2, 5}, cCtrl);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{5}));
  // On the selected row it deselects it.
  Grille->SelectionnerParSouris({2, 5}, cCtrl);
  EXPECT_TRUE(Lignes().empty());
  // A multiple selection stays in place under a plain click when it may be dragged.
  Grille->SetOrqOptions({TOrqOption::AvecMultiSelec, TOrqOption::AvecDragMulti});
  Grille->AppliquerSelection({2, 3});
  // Row 3 belongs to the selection, so the press may be the start of a drag and must not reduce it
  // to one row.
  Grille->SelectionnerParSouris({2, 3}, cSans);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2, 3}));
  // Row 7 is outside the selection, so there is nothing to drag and the plain click replaces rows
  // 2 and 3.
  Grille->SelectionnerParSouris({2, 7}, cSans);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{7}));
}

// ---- Cell selection

TEST_F(TalmeoListeSelection, BlocDuBasDroitVersLeHautGauche) {
  ModeCellules();
  // The cells are listed column by column, walking from the first corner to the second: column 3
  // from row 4 up to 2, then column 2 likewise. Keeping this direction leaves {3, 4} at the front.
  Grille->SelectionnerBlocCellules({3, 4}, {2, 2});
  EXPECT_EQ(Cellules(), (std::vector<TListCoord>{{3, 4}, {3, 3}, {3, 2}, {2, 4}, {2, 3}, {2, 2}}));
  EXPECT_EQ(Proprietaire.Blocs, 1);
  // The first cell stays the anchor of the next Shift extension.
  Grille->SelectionnerParSouris({4, 4}, cMaj);
  // The block is rebuilt from {3, 4} to {4, 4}, so the six earlier cells give way to two.
  EXPECT_EQ(Cellules(), (std::vector<TListCoord>{{3, 4}, {4, 4}}));
  EXPECT_EQ(Proprietaire.Blocs, 2);
  Grille->SelectionnerBlocCellules({3, 4}, {4, 4});
  EXPECT_EQ(Proprietaire.Blocs, 2) << "the same block raises nothing";
  // A corner with a negative column is rejected as a whole, and the two cells already selected
  // stay.
  Grille->SelectionnerBlocCellules({-1, 4}, {4, 4});
  EXPECT_EQ(Cellules().size(), 2u);
}

TEST_F(TalmeoListeSelection, UnClicSurUneCelluleCouverteSelectionneLaFusion) {
  ModeCellules();
  FusionnerColonnes2a4();
  // Column 3 lies under the span that starts at column 2, so both the selected cell and the
  // current cell become {2, 5}.
  Grille->SelectionnerParSouris({3, 5}, cSans);
  EXPECT_EQ(Cellules(), (std::vector<TListCoord>{{2, 5}}));
  EXPECT_EQ(Grille->Current(), (TListCoord{2, 5}));
  // A block over the span holds its first cell once.
  Grille->SelectionnerBlocCellules({1, 5}, {4, 6});
  // The block covers 4 columns by 2 rows, but columns 2 to 4 reduce to column 2 in each row, which
  // leaves 4 cells instead of 8.
  EXPECT_EQ(Cellules(), (std::vector<TListCoord>{{1, 5}, {1, 6}, {2, 5}, {2, 6}}));
}

TEST_F(TalmeoListeSelection, CtrlClicEnModeCellules) {
  ModeCellules();
  Grille->SelectionnerParSouris({2, 2}, cSans);
  Grille->SelectionnerParSouris({3, 4}, cCtrl);
  EXPECT_EQ(Cellules(), (std::vector<TListCoord>{{2, 2}, {3, 4}}));
  // A second Ctrl+click on a selected cell takes it out and leaves the others.
  Grille->SelectionnerParSouris({2, 2}, cCtrl);
  EXPECT_EQ(Cellules(), (std::vector<TListCoord>{{3, 4}}));
  // Membership is asked of the container as well as read from the list, because the two answers
  // must agree after a removal.
  EXPECT_TRUE(Grille->FCellulesSelectionnees.Contient({3, 4}));
  EXPECT_FALSE(Grille->FCellulesSelectionnees.Contient({2, 2}));

  // Without multiple selection Ctrl clears the cells, whichever cell is clicked.
  Grille->SetOrqOptions({});
  // The notices are counted from here: one for the Ctrl+click that clears, then one for each of
  // the two plain clicks, hence + 3 at the end.
  const int32_t selections = Proprietaire.Selections;
  Grille->SelectionnerParSouris({1, 7}, cCtrl);
  EXPECT_TRUE(Cellules().empty());
  EXPECT_EQ(Proprietaire.Selections, selections + 1);

  // Clicking the only selected cell again keeps it and still notifies.
  Grille->SelectionnerParSouris({2, 3}, cSans);
  Grille->SelectionnerParSouris({2, 3}, cSans);
  EXPECT_EQ(Cellules(), (std::vector<TListCoord>{{2, 3}}));
  EXPECT_EQ(Proprietaire.Selections, selections + 3);
}

// ---- Whole columns

TEST_F(TalmeoListeSelection, UneColonneEntiereSansLesLignesMasquees) {
  ModeCellules();
  Grille->SetRowHeights(3, 0);
  Proprietaire.LignesRefusees = {5};
  // A cell selected in another column beforehand shows that selecting column 3 alone replaces what
  // was there.
  Grille->SelectionnerParSouris({2, 6}, cSans);
  Grille->SelectionnerColonneSeule(3);
  EXPECT_TRUE(Colonnes[3]->Selected);
  std::vector<TListCoord> attendues;
  // Builds the expected cells from top to bottom without hidden row 3. Row 5 is included although
  // the owner refuses it, which leaves 9 cells.
  for (int32_t r = 1; r <= 10; ++r)
    if (r != 3) attendues.push_back({3, r});
  EXPECT_EQ(Cellules(), attendues) << "a row refused one by one stays; a hidden one does not";

  // Deselecting a column removes every cell of it, also those selected by hand.
  Grille->SelectionnerPlageColonnes(1, 2);
  EXPECT_FALSE(Colonnes[3]->Selected);
  EXPECT_TRUE(Colonnes[1]->Selected && Colonnes[2]->Selected);
  // Columns 1 and 2 hold 9 shown rows each, so 18 cells; column 3 has lost both its mark and its
  // cells.
  EXPECT_EQ(Cellules().size(), 18u);
  // This cell is added before its column is selected, so the column's deselection must remove it
  // too and not just the cells the column brought.
  Grille->FCellulesSelectionnees.Ajouter({4, 2});
  Grille->SelectionnerColonne(4, true);
  Grille->SelectionnerColonne(4, false);
  for (const TListCoord& c : Cellules()) EXPECT_NE(c.X, 4);
  Grille->DeselectionnerColonnes();
  EXPECT_FALSE(Colonnes[1]->Selected);
  EXPECT_TRUE(Cellules().empty());
}

TEST_F(TalmeoListeSelection, InfosCellulesSelectionDansLOrdre) {
  ModeCellules();
  // The block runs from {2, 3} to {1, 2}, so the infos follow {2, 3}, {2, 2}, {1, 3}, {1, 2}, not
  // the order on screen.
  Grille->SelectionnerBlocCellules({2, 3}, {1, 2});
  const QList<TypeInfosCell> infos = Grille->InfosCellulesSelection();
  ASSERT_EQ(infos.size(), 4);
  EXPECT_EQ(infos[0].FTexte, u"C2.3"_s);
  EXPECT_EQ(infos[1].FTexte, u"C2.2"_s);
  EXPECT_EQ(infos[3].FTexte, u"C1.2"_s);
  // With the values the statistics read, written beside each cell in the same order.
  std::vector<TValeurCellule> valeurs{TValeurCellule{}};
  const QList<TypeInfosCell> avecValeurs = Grille->InfosCellulesSelection(&valeurs);
  ASSERT_EQ(avecValeurs.size(), 4);
  // The vector came in with one element. Four values, one for each cell, show that the old content
  // is replaced and not added to.
  ASSERT_EQ(valeurs.size(), 4u);
  for (qsizetype i = 0; i < avecValeurs.size(); ++i) {
    EXPECT_EQ(avecValeurs[i].FTexte, infos[i].FTexte);
    EXPECT_EQ(valeurs[static_cast<size_t>(i)].Colonne, avecValeurs[i].FCellPos.x()) << i;
    EXPECT_EQ(valeurs[static_cast<size_t>(i)].Niveau, avecValeurs[i].Level) << i;
    EXPECT_EQ(valeurs[static_cast<size_t>(i)].Genre, avecValeurs[i].FDrawCell) << i;
  }
  EXPECT_EQ(valeurs[0].Colonne, 2);
  EXPECT_EQ(valeurs[3].Colonne, 1);
}

TEST_F(TalmeoListeSelection, AmenerEnVueEtRemonter) {
  // 61 grid rows are one title row and 60 data rows, enough for row 50 to lie out of view at
  // first.
  Grille->SetRowCount(61);
  ModeCellules();
  Grille->SelectionnerCelluleSeule({3, 50});
  Grille->AmenerCelluleSelectionneeEnVue();
  const int32_t haut = Grille->TopRow();
  // The exact top row depends on the height of the view, so the test only asks that it has moved
  // well down and not past row 50.
  EXPECT_GT(haut, 30);
  EXPECT_LE(haut, 50);
  Grille->SetTopRow(45);
  Grille->AmenerCelluleSelectionneeEnVue();
  EXPECT_EQ(Grille->TopRow(), 45) << "already in view";

  Grille->SetOptions(TListOptions{});
  // Row 5 is above the current top row 45, so bringing it into view makes it the top row itself.
  Grille->SetLignesSelectionnees({5});
  Grille->AmenerLigneSelectionneeEnVue();
  EXPECT_EQ(Grille->TopRow(), 5);
  // The top data row given with the count.
  Grille->DefinirNombreLignes(60, 0, 20);
  EXPECT_EQ(Grille->TopRow(), 20);
  // Clears the rows and puts the current row on the title, so that no data row stays current.
  Grille->ViderSelectionEtRemonter();
  EXPECT_TRUE(Lignes().empty());
  EXPECT_EQ(Grille->Current().Y, 0) << "the last title row";
}

TEST_F(TalmeoListeSelection, PreparerStatistiquesColonne) {
  Colonnes[2]->Decrire = [](uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
    // The value depends on the article, so the first cached number shows which row was read:
    // article 1 gives 1.5.
    AInfos.CreateNombre(AArticle * 1.5, 1, TypeAffichageZero::azDefaut, false);
    return true;
  };
  QList<TypeInfosCell> cache;
  // The column keeps a pointer to this local list, and PreparerStatistiquesColonne fills the list
  // through it.
  Colonnes[2]->FStatInfosCell = &cache;
  Grille->SetRowHeights(4, 0);
  // A column that does not belong to the grid is refused in the same way as a null one.
  TColonneSelection horsGrille;
  EXPECT_FALSE(Grille->PreparerStatistiquesColonne(&horsGrille));
  EXPECT_FALSE(Grille->PreparerStatistiquesColonne(nullptr));
  ASSERT_TRUE(Grille->PreparerStatistiquesColonne(Colonnes[2].get()));
  ASSERT_EQ(cache.size(), 9) << "every shown data row";
  EXPECT_DOUBLE_EQ(cache[0].FValue, 1.5);
  EXPECT_EQ(Colonnes[2]->FStatTypeCell, TypeDrawCell::dwNombre);
  // A filled cache is left as it is.
  cache.removeLast();
  EXPECT_TRUE(Grille->PreparerStatistiquesColonne(Colonnes[2].get()));
  // One item was removed from the 9. Finding 8 and not 9 shows that a list that is not empty is
  // not computed again.
  EXPECT_EQ(cache.size(), 8);
  // The column outlives this function but the list does not, so the pointer must be reset before
  // the list is destroyed.
  Colonnes[2]->FStatInfosCell = nullptr;
}

// ---- The set beside the cell list

TEST(SelectionCellulesGrille, OrdreEtAppartenance) {
  TGridCellsSelection cellules;
  // The second coordinate differs each time, so the 1000 cells are distinct and each addition must
  // return true.
  for (int32_t i = 0; i < 1000; ++i) EXPECT_TRUE(cellules.Ajouter({i % 7, i}));
  EXPECT_FALSE(cellules.Ajouter({3, 3}));
  EXPECT_EQ(cellules.Nombre(), 1000);
  // Removing one cell in two leaves gaps throughout the list. The 500 odd ones must keep their
  // order, with {1, 1} now first.
  for (int32_t i = 0; i < 1000; i += 2) EXPECT_TRUE(cellules.Retirer({i % 7, i}));
  EXPECT_FALSE(cellules.Retirer({0, 0}));
  EXPECT_EQ(cellules.Nombre(), 500);
  EXPECT_EQ(cellules.front(), (TListCoord{1, 1}));
  // Looks up removed and kept cells alike, so that a removal which hides a neighbouring cell from
  // the lookup would show.
  for (int32_t i = 0; i < 1000; ++i) EXPECT_EQ(cellules.Contient({i % 7, i}), i % 2 == 1) << i;
  // Removed places are taken again.
  EXPECT_TRUE(cellules.Ajouter({0, 0}));
  EXPECT_TRUE(cellules.Contient({0, 0}));
  // A cell that comes back goes to the end of the order, not to the place it had before.
  EXPECT_EQ(cellules.Cellules().back(), (TListCoord{0, 0}));
  // Replaces by position: index 0 held {1, 1}, which must leave the membership set as {9, 9}
  // enters it.
  cellules.Remplacer(0, {9, 9});
  EXPECT_FALSE(cellules.Contient({1, 1}));
  EXPECT_TRUE(cellules.Contient({9, 9}));
  cellules.Vider();
  EXPECT_FALSE(cellules.Contient({9, 9}));
  // Negative coordinates are cells as well.
  EXPECT_TRUE(cellules.Ajouter({-1, -1}));
  // The two cells differ in one coordinate, so both coordinates must count when they are negative
  // as well.
  EXPECT_FALSE(cellules.Contient({-1, 0}));
}

// ---- The selection remembered by article

class TalmeoListeSelectionArticles : public FixtureGrilleSelection {
 protected:
  void SetUp() override {
    FixtureGrilleSelection::SetUp();
    // The names are out of order while the values rise, so the two sorts give different rows: "d"
    // is row 1 by value and row 4 by name.
    for (const auto& [nom, valeur] : std::vector<std::pair<QString, int32_t>>{
             {u"d"_s, 1}, {u"b"_s, 2}, {u"e"_s, 3}, {u"a"_s, 4}, {u"c"_s, 5}})
      Articles.push_back(Table.Ajout(nom, valeur));
    Table.RecalculerVisibilite();
    Interfaceur = Table.Interfaceur();
    Interfaceur->SetColonnesTri({1, -1});  // by value: the articles in their order of creation
    Grille->SetInterfaceur(Interfaceur);
    // The grid's row count includes the title row, hence the + 1.
    Grille->SetRowCount(Table.NombreLignesAffichees() + 1);
  }
  void TearDown() override {
    // The grid must let go of the interface while Table still exists: Table belongs to this
    // derived class and is destroyed before the members of the base fixture.
    Grille->SetInterfaceur(nullptr);
    FixtureGrilleSelection::TearDown();
  }
  // Re-sorts as the list does: the articles are taken before the rows move and given back after.
  void Trier(int32_t AColonne) {
    std::vector<uint32_t> articles;
    std::vector<int32_t> lignes;
    // Starts at true so that finding false afterwards proves that the call wrote it.
    bool parReference = true;
    Grille->GetSelectionArticles(articles, parReference, lignes);
    EXPECT_FALSE(parReference);
    Interfaceur->SetColonnesTri({AColonne, -1});
    Grille->RestaurerSelectionArticles(articles);
  }
  int32_t LigneDe(uint32_t AArticle) { return Table.LigneArticle(AArticle); }

  // Declared before Interfaceur, so that it is destroyed after the interface obtained from it.
  TTableSelection Table;
  IPtr<IInterfaceurListe> Interfaceur;
  std::vector<uint32_t> Articles;
};

TEST_F(TalmeoListeSelectionArticles, LesLignesSuiventLeursArticlesAuTri) {
  Grille->SetLignesSelectionnees({2, 3});  // "b" and "e"
  Trier(0);                               // by name: a b c d e
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{LigneDe(Articles[1]), LigneDe(Articles[2])}));
  // Fixed numbers back up the check above, which asks the table itself for the rows: "b" stays at
  // 2 and "e" goes from 3 to 5.
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2, 5}));

  // An article that left the list is not selected again.
  std::vector<uint32_t> articles;
  std::vector<int32_t> lignes;
  bool parReference = false;
  // Taken while "b" is still in the table, so the list holds an article that will be missing when
  // the selection is restored.
  Grille->GetSelectionArticles(articles, parReference, lignes);
  // The deletion is followed by the visibility and then the sort, so that the row numbers are up
  // to date when the articles are looked up. With a, c, d, e left, "e" is row 4.
  Table.Supprimer({Articles[1]});
  Table.RecalculerVisibilite();
  Table.RecalculerTri();
  Grille->RestaurerSelectionArticles(articles);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{LigneDe(Articles[2])}));
}

TEST_F(TalmeoListeSelectionArticles, UneCelluleGardeSaColonneEtSuitSonArticle) {
  ModeCellules();
  Grille->SelectionnerParSouris({3, 1}, cSans);   // "d"
  Grille->SelectionnerParSouris({2, 4}, cCtrl);  // "a"
  Trier(0);
  EXPECT_EQ(Cellules(), (std::vector<TListCoord>{{3, LigneDe(Articles[0])}, {2, LigneDe(Articles[3])}}));
  // The cells keep the order of the clicks: "d" comes first on row 4, although "a" is now above it
  // on row 1.
  EXPECT_EQ(Cellules(), (std::vector<TListCoord>{{3, 4}, {2, 1}}));
}

TEST_F(TalmeoListeSelectionArticles, UnArticleDisparuQuitteLaSelectionQuandLeNombreBaisse) {
  Grille->SetLignesSelectionnees({2, 5});  // "b" and "c"
  Table.Supprimer({Articles[4]});
  Table.RecalculerVisibilite();
  Table.RecalculerTri();
  // The new count is what makes the grid drop "c", whose row 5 no longer exists. Four data rows
  // and the title make 5 grid rows, and "b" keeps row 2.
  Grille->DefinirNombreLignes(Table.NombreLignesAffichees(), 0, 0);
  EXPECT_EQ(Grille->RowCount(), 5);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2}));
  // Without any article left, no row past the end stays selected.
  Grille->SetLignesSelectionnees({4});
  Table.Supprimer({Articles[3], Articles[2]});
  Table.RecalculerVisibilite();
  Table.RecalculerTri();
  // Row 4 was "a", deleted along with "e". Two data rows remain, so a selection kept by number
  // would point past the end.
  Grille->DefinirNombreLignesDonnees(Table.NombreLignesAffichees(), true);
  EXPECT_TRUE(Lignes().empty());
}

TEST_F(TalmeoListeSelectionArticles, DefinirNombreLignesAmeneLaSelectionEnVue) {
  // Values from 10 up place the new articles after the first five, giving 45 data rows with row 40
  // far below the first view.
  for (int32_t i = 0; i < 40; ++i) Table.Ajout(u"z%1"_s.arg(i), 10 + i);
  Table.RecalculerVisibilite();
  Table.RecalculerTri();
  Grille->SetRowCount(Table.NombreLignesAffichees() + 1);
  Grille->show();
  Grille->SetLignesSelectionnees({40});
  Grille->DefinirNombreLignes(Table.NombreLignesAffichees(), 0, 0);
  EXPECT_EQ(Grille->TopRow(), 1) << "mode 0 never scrolls";
  // Mode 2 differs from mode 0 above in bringing the selected row into view; the third argument
  // asks for no particular top row.
  Grille->DefinirNombreLignes(Table.NombreLignesAffichees(), 2, 0);
  EXPECT_GT(Grille->TopRow(), 1);
  const int32_t haut = Grille->TopRow();
  EXPECT_LE(haut, 40);
  Grille->DefinirNombreLignes(Table.NombreLignesAffichees(), 2, 0);
  EXPECT_EQ(Grille->TopRow(), haut) << "a selected row in view: no scrolling";
  Grille->hide();
}

}  // namespace TestTalmeoListeSelectionNs

namespace TestTalmeoListeSelectionNs {

// A table that keeps the selection itself: the grid tells it of each change, and it gives the rows back after
// a re-sort.
class TalmeoListeSelectionParReference : public FixtureGrilleSelection {
 protected:
  // Same articles and same first sort as the previous fixture, so the expected rows can be
  // compared; the difference lies in how the table is built.
  void SetUp() override {
    FixtureGrilleSelection::SetUp();
    for (const auto& [nom, valeur] : std::vector<std::pair<QString, int32_t>>{
             {u"d"_s, 1}, {u"b"_s, 2}, {u"e"_s, 3}, {u"a"_s, 4}, {u"c"_s, 5}})
      Articles.push_back(Table.Ajout(nom, valeur));
    Table.RecalculerVisibilite();
    Interfaceur = Table.Interfaceur();
    Interfaceur->SetColonnesTri({1, -1});
    Grille->SetInterfaceur(Interfaceur);
    Grille->SetRowCount(Table.NombreLignesAffichees() + 1);
  }
  void TearDown() override {
    Grille->SetInterfaceur(nullptr);
    FixtureGrilleSelection::TearDown();
  }
  // The argument makes the table keep the selection by reference, as AvecSelectionParReference
  // confirms in the test.
  TTableSelection Table{true};
  IPtr<IInterfaceurListe> Interfaceur;
  std::vector<uint32_t> Articles;
};

TEST_F(TalmeoListeSelectionParReference, LaTableRendLesLignesApresUnTri) {
  // Stops here if the table does not keep the selection, since the checks that follow would then
  // mean nothing.
  ASSERT_TRUE(Interfaceur->AvecSelectionParReference());
  EXPECT_TRUE(Grille->SelectionnerLigne(2));  // "b"
  EXPECT_TRUE(Grille->SelectionnerLigne(4));  // "a"
  // A row taken out again must also leave the table's own record, or "a" would come back after the
  // sort.
  EXPECT_TRUE(Grille->DeselectionnerLigne(4));
  EXPECT_TRUE(Grille->SelectionnerLigne(3));  // "e"
  // The grid remembers no article of its own: the table does it by reference.
  std::vector<uint32_t> articles;
  std::vector<int32_t> lignes;
  bool parReference = true;
  Grille->GetSelectionArticles(articles, parReference, lignes);
  EXPECT_TRUE(articles.empty());
  EXPECT_EQ(lignes, (std::vector<int32_t>{2, 3}));
  // Nothing is saved or restored around this sort: the table alone moves the selection, with "b"
  // still on row 2 and "e" going from 3 to 5.
  Interfaceur->SetColonnesTri({0, -1});  // a b c d e
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{Table.LigneArticle(Articles[1]), Table.LigneArticle(Articles[2])}));
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2, 5}));
  // Selecting every row tells the table all of them.
  Grille->ToutSelectionner();
  Interfaceur->SetColonnesTri({1, -1});
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  Grille->ViderSelection();
  // Sorting after the clearing shows that the table has forgotten the rows too; a selection it
  // still held would be given back here.
  Interfaceur->SetColonnesTri({0, -1});
  EXPECT_TRUE(Lignes().empty());
}

}  // namespace TestTalmeoListeSelectionNs
