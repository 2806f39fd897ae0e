/*
 * These tests send keys to a grid and check the current cell, the selection, the scrolling and the
 * type-ahead search. Most call KeyDown and KeyPress directly and read back the key, which the grid
 * sets to zero when it keeps it; a few go through real widget events. A second fixture adds a
 * table with a parent and its children for expanding and collapsing. Search timers are set to
 * manual mode, so a test decides when the typing has gone silent.
 */
#include "GrilleSelectionEssai.h"

#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace GrilleSelectionEssaiNs;

namespace TestTalmeoListeClavierNs {

class TalmeoListeClavier : public FixtureGrilleSelection {
 protected:
  void SetUp() override {
    FixtureGrilleSelection::SetUp();
    // The mode is shared by the timers and not tied to one grid, so TearDown has to put it back
    // for the tests that follow.
    TMinuterieFenetre::DefinirManuelles(true);
  }
  void TearDown() override {
    FixtureGrilleSelection::TearDown();
    TMinuterieFenetre::DefinirManuelles(false);
  }
  // KeyDown changes the copy it is given. The result is 0 when the grid kept the key, and the key
  // itself when it is left to others.
  int Touche(int AKey, Qt::KeyboardModifiers AShift = Qt::NoModifier) {
    Grille->KeyDown(AKey, AShift);
    return AKey;
  }
  void Taper(const QString& ATexte) {
    // The loop works on a copy of each character, because KeyPress may clear the one it receives.
    for (QChar c : ATexte) Grille->KeyPress(c, Qt::NoModifier);
  }
  // Column 2 has no special meaning here; what counts is that the row becomes the only one
  // selected.
  void Placer(int32_t ARow) { Grille->SelectionnerLigneSeule({2, ARow}); }
  // Column 1 shows the names, sorted; the list is sorted on it.
  void TrierSurNoms(const QStringList& ANoms) {
    // The names are captured by value, as the column keeps this function after the call has
    // returned.
    Colonnes[1]->Decrire = [ANoms](uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
      // Articles are numbered from 1 and the list from 0. Past the last name, value gives an empty
      // string, so extra rows are simply blank.
      AInfos.CreateStd(ANoms.value(static_cast<int32_t>(AArticle) - 1), TAlignment::taLeftJustify, {});
      return true;
    };
    Proprietaire.ColonneTriee = 1;
  }
};

TEST_F(TalmeoListeClavier, UneGrilleDeTitresAvaleToutesLesTouches) {
  // Row 0 holds the titles, so one row means no data.
  Grille->SetRowCount(1);
  for (const int touche : {int(Qt::Key_Down), int(Qt::Key_A), int(Qt::Key_Delete)}) EXPECT_EQ(Touche(touche), 0);
  EXPECT_EQ(Proprietaire.Touches.size(), 3u) << "the list's OnKeyDown sees them first";
  // The list may take a key for itself.
  Grille->SetRowCount(11);
  // The owner now claims the key: the grid reports it as used but must not move.
  Proprietaire.ToucheAnnulee = Qt::Key_Down;
  Placer(1);
  EXPECT_EQ(Touche(Qt::Key_Down), 0);
  EXPECT_EQ(Grille->Current().Y, 1);
}

TEST_F(TalmeoListeClavier, FlechesVerticales) {
  Placer(1);
  EXPECT_EQ(Touche(Qt::Key_Down), 0);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2}));
  EXPECT_EQ(Grille->Current().Y, 2);

  // Down on the last selectable row stays.
  Proprietaire.LignesRefusees = {10};
  Placer(9);
  Touche(Qt::Key_Down);
  EXPECT_EQ(Grille->Current().Y, 9);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{9}));

  // Up from the second data row reaches the first even when it cannot be selected: it is only shown.
  Proprietaire.LignesRefusees = {1};
  Placer(2);
  // Three things at once: the current row moves to 1, the selection stays on 2 and the key is not
  // consumed.
  EXPECT_EQ(Touche(Qt::Key_Up), Qt::Key_Up) << "the key is left to others";
  EXPECT_EQ(Grille->Current().Y, 1);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2}));

  // A refused row in between is stepped over.
  Proprietaire.LignesRefusees = {5};
  Placer(4);
  Touche(Qt::Key_Down);
  // From 4 the next row accepted is 6, and from 6 the way back leads to 4.
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{6}));
  Touche(Qt::Key_Up);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{4}));
}

TEST_F(TalmeoListeClavier, PagesDebutEtFin) {
  // One row of titles and 40 rows of data.
  Grille->SetRowCount(41);
  // The page size is read from the drawing information, which must first be brought up to date
  // with the new row count.
  Grille->MettreAJourDrawInfo();
  const int32_t page = Grille->TaillePage(Grille->DrawInfo()).Y;
  ASSERT_GT(page, 1);
  // With a page below 20, Page Down from row 1 arrives at row 20 at most. It is therefore not
  // stopped by the end of the list, and 1 + page is the exact result.
  ASSERT_LT(page, 20);
  Placer(3);
  Touche(Qt::Key_End);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{40}));
  Touche(Qt::Key_Home);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{1}));
  EXPECT_EQ(Grille->TopRow(), 1);
  Touche(Qt::Key_PageDown);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{1 + page}));
  Touche(Qt::Key_PageUp);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{1}));
  // From the first row Page Up has nowhere to go and leaves the selection as it was.
  Touche(Qt::Key_PageUp);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{1}));
  // With Ctrl the column changes too: the last cell of the grid, then the first.
  Touche(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(Grille->Current(), (TListCoord{4, 40}));
  EXPECT_GT(Grille->TopRow(), 1) << "the new row is brought into view";
  Touche(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(Grille->Current(), (TListCoord{1, 1}));
  EXPECT_EQ(Grille->TopRow(), 1);
}

TEST_F(TalmeoListeClavier, ShiftEtendLaSelection) {
  Touche(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Lignes().size(), 1u) << "without a selection Shift+Down selects the new row only";
  Placer(2);
  Touche(Qt::Key_Down, Qt::ShiftModifier);
  Touche(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2, 3, 4}));
  // The owner hears of each of the three Shift+Down, but only the two that started from a selected
  // row made a block.
  EXPECT_EQ(Proprietaire.Extensions, 3);
  EXPECT_EQ(Proprietaire.Blocs, 2);
  // Without multiple selection Shift moves the single row.
  Grille->SetOrqOptions({});
  Touche(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{5}));
}

TEST_F(TalmeoListeClavier, CtrlFlecheDefileSansChangerLaSelection) {
  Grille->SetRowCount(41);
  Placer(3);
  // Ctrl+Down scrolls by one row; the current row and the selection stay on 3.
  Touche(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Grille->TopRow(), 2);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{3}));
  EXPECT_EQ(Grille->Current().Y, 3);
  Touche(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(Grille->TopRow(), 1);
}

TEST_F(TalmeoListeClavier, FlechesHorizontalesSurDesCellulesFusionnees) {
  // Column 0 and five data columns, so that there is still one column after the merged ones.
  Grille->SetColCount(6);
  auto colonne = CreerUnique<TColonneSelection>();
  colonne->Nom = u"C5"_s;
  // The grid's list keeps a plain pointer and Colonnes the ownership. The pointer must be taken
  // before the move, which leaves colonne empty but does not displace the object.
  Grille->FColonnesAffichees.push_back(colonne.get());
  Colonnes.push_back(std::move(colonne));
  ModeCellules();
  FusionnerColonnes2a4();
  Grille->SelectionnerCelluleSeule({2, 3});
  // Columns 2 to 4 act as one cell, so Right goes from 2 straight to 5.
  Touche(Qt::Key_Right);
  EXPECT_EQ(Grille->Current(), (TListCoord{5, 3}));
  EXPECT_EQ(Cellules(), (std::vector<TListCoord>{{5, 3}}));
  // Starts from the middle of the merged cell: Left must leave it completely and reach column 1,
  // not column 2.
  Grille->SetCurrent(3, 3);
  Touche(Qt::Key_Left);
  EXPECT_EQ(Grille->Current(), (TListCoord{1, 3}));
  // Shift extends the block from its first cell.
  Touche(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Cellules(), (std::vector<TListCoord>{{1, 3}, {1, 4}}));
  // The ends of the row in cell mode.
  Touche(Qt::Key_End);
  EXPECT_EQ(Grille->Current().X, 5);
  Touche(Qt::Key_Home);
  EXPECT_EQ(Grille->Current().X, 1);
}

TEST_F(TalmeoListeClavier, TabulationEntreLesCellules) {
  ModeCellules();
  Grille->SelectionnerCelluleSeule({3, 2});
  // Without goTabs Tab is not the grid's.
  EXPECT_EQ(Touche(Qt::Key_Tab), Qt::Key_Tab);
  EXPECT_EQ(Grille->Current(), (TListCoord{3, 2}));
  // The options are read, completed and set again, so that the others keep their values.
  TListOptions options = Grille->Options();
  options.Inclure(TListOption::goTabs);
  Grille->SetOptions(options);
  Touche(Qt::Key_Tab);
  EXPECT_EQ(Grille->Current(), (TListCoord{4, 2}));
  Touche(Qt::Key_Tab);
  EXPECT_EQ(Grille->Current(), (TListCoord{1, 3})) << "past the last column, the next row";
  // Qt sends Shift+Tab as Key_Backtab with Shift held. Here Shift must not extend the selection: a
  // single cell remains.
  Touche(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Grille->Current(), (TListCoord{4, 2}));
  EXPECT_EQ(Cellules(), (std::vector<TListCoord>{{4, 2}}));
  // Through the widget, Tab stays in the grid.
  Grille->show();
  // Qt normally uses Tab to move the focus to another widget before the key handler sees it, so
  // this path is tested with a real key event on a visible grid.
  Grille->setFocus();
  QTest::keyClick(Grille.get(), Qt::Key_Tab);
  EXPECT_EQ(Grille->Current(), (TListCoord{1, 3}));
  Grille->hide();
}

TEST_F(TalmeoListeClavier, SupprimerDemandeLaSuppressionDeLaPremiereLigne) {
  // An owner that accepts each request to delete and notes the row it was asked about.
  struct TProprietaireSuppression : TProprietaireSelection {
    bool SurRequeteSuppression(const TListCoord& ACell) override {
      Demandes.push_back(ACell.Y);
      return true;
    }
    void SurSuppression() override { ++Suppressions; }
    std::vector<int32_t> Demandes;
    int32_t Suppressions = 0;
  } proprietaire;
  // A separate grid, because the owner is given at construction. It is declared after the owner
  // and so destroyed before it.
  TGrilleSelection grille(&proprietaire);
  grille.SetDefaultRowHeight(20);
  grille.SetRowCount(6);
  grille.SetOrqOptions({TOrqOption::AvecSuppression, TOrqOption::AvecMultiSelec});
  // The rows are given as 4 then 2, and the request names 2: the first row means the highest one
  // in the list, not the first one selected.
  grille.AppliquerSelection({4, 2});
  int touche = Qt::Key_Delete;
  grille.KeyDown(touche, Qt::NoModifier);
  EXPECT_EQ(proprietaire.Demandes, (std::vector<int32_t>{2}));
  // One deletion for the whole selection, although two rows were selected.
  EXPECT_EQ(proprietaire.Suppressions, 1);
}

// ---- Grouping rows

class TalmeoListeClavierNiveaux : public FixtureGrilleSelection {
 protected:
  void SetUp() override {
    FixtureGrilleSelection::SetUp();
    // "x" and "y" are children of "g", and "z" stands alone. The parent comes first because its
    // number is needed to add the children.
    Groupe = Table.Ajout(u"g"_s, 1, 0, true, false);
    Fils1 = Table.Ajout(u"x"_s, 2, Groupe);
    Fils2 = Table.Ajout(u"y"_s, 3, Groupe);
    Autre = Table.Ajout(u"z"_s, 4);
    Table.SetAvecArborescence(true);
    // Works out which rows are displayed once the tree mode is on. It must come before the row
    // count is read below.
    Table.RecalculerVisibilite();
    Interfaceur = Table.Interfaceur();
    Interfaceur->SetColonnesTri({1, -1});
    Grille->SetInterfaceur(Interfaceur);
    // One more than the displayed articles, for the row of titles.
    Grille->SetRowCount(Table.NombreLignesAffichees() + 1);
  }
  void TearDown() override {
    // Table and Interfaceur belong to this class, so they are destroyed before the members of the
    // base class. The grid must let go of them first.
    Grille->SetInterfaceur(nullptr);
    FixtureGrilleSelection::TearDown();
  }
  int Touche(int AKey) {
    Grille->KeyDown(AKey, Qt::NoModifier);
    return AKey;
  }
  TTableSelection Table;
  IPtr<IInterfaceurListe> Interfaceur;
  uint32_t Groupe = 0, Fils1 = 0, Fils2 = 0, Autre = 0;
};

TEST_F(TalmeoListeClavierNiveaux, DroiteDeploieGaucheRemonte) {
  // The starting point: "g" is collapsed, so its children are not displayed.
  ASSERT_EQ(Table.Affichage(), (std::vector<uint32_t>{Groupe, Autre}));
  Grille->SelectionnerLigneSeule({2, 1});
  Touche(Qt::Key_Right);
  EXPECT_TRUE(Grille->DeploiementClavier());
  ASSERT_EQ(Table.Affichage(), (std::vector<uint32_t>{Groupe, Fils1, Fils2, Autre}));
  EXPECT_EQ(Grille->RowCount(), 5) << "the grid follows the display table";
  EXPECT_EQ(Grille->Current().Y, 1) << "expanding does not move";
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{1}));

  Touche(Qt::Key_Right);
  EXPECT_EQ(Grille->Current().Y, 2) << "a second Right goes to the first child";
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2}));
  // Down reaches "y" in row 3, the second child, so that Left has to jump to the parent and not
  // just to the row above.
  Touche(Qt::Key_Down);
  Touche(Qt::Key_Left);
  EXPECT_EQ(Grille->Current().Y, 1) << "Left on a child goes to its parent";
  Touche(Qt::Key_Left);
  EXPECT_EQ(Table.Affichage(), (std::vector<uint32_t>{Groupe, Autre})) << "Left on an expanded row collapses it";
  // The titles and the two rows that are left.
  EXPECT_EQ(Grille->RowCount(), 3);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{1}));
}

// The mark of a keyboard expansion lasts until the next press of a mouse button.
TEST_F(TalmeoListeClavierNiveaux, UnAppuiDeSourisOublieLeDeploiementAuClavier) {
  Grille->show();
  Grille->SelectionnerLigneSeule({2, 1});
  QTest::keyClick(Grille.get(), Qt::Key_Right);
  ASSERT_TRUE(Grille->DeploiementClavier());
  ASSERT_EQ(Table.Affichage(), (std::vector<uint32_t>{Groupe, Fils1, Fils2, Autre}));
  // The right button is enough; the mark does not depend on a left click.
  QTest::mouseClick(Grille.get(), Qt::RightButton, {}, QPoint(90, 50));
  EXPECT_FALSE(Grille->DeploiementClavier());
}

TEST_F(TalmeoListeClavierNiveaux, LaSelectionSuitSesArticlesAuDeploiement) {
  Grille->SelectionnerLigneSeule({2, 2});  // "z"
  TypeInfoCumul cumul;
  // Fills cumul with what Deployer needs to know about this group.
  ASSERT_TRUE(Grille->InfosCumulDeployables(Groupe, cumul));
  Grille->Deployer(cumul, true);
  // "z" was in row 2. The two children are inserted above it, and the selection follows it to row
  // 4, then back to row 2 when the group is collapsed.
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{4}));
  Grille->Deployer(cumul, false);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2}));
}

// ---- Type-ahead search

TEST_F(TalmeoListeClavier, RechercheSaisieSurLaColonneTriee) {
  TrierSurNoms({u"alpha"_s, u"beta"_s, u"bravo"_s, u"charlie"_s, u"delta"_s, u"écho"_s});
  // Two names start with "b"; the first one in the sorted list is selected.
  Taper(u"b"_s);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2}));
  EXPECT_EQ(Grille->ModeRecherche(), 1);
  // The time allowed grows by 300 for each character: 1300 for one, 1600 for two.
  EXPECT_EQ(Grille->MinuterieRecherche().Delai(), 1300);
  Taper(u"r"_s);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{3}));
  EXPECT_EQ(Grille->RechercheSaisie(), u"br"_s);
  EXPECT_EQ(Grille->MinuterieRecherche().Delai(), 1600);
  Taper(u"\b"_s);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2})) << "Backspace searches \"b\" again";
  // Silence ends the search: the next letter starts a new one.
  EXPECT_TRUE(Grille->MinuterieRecherche().Echoir());
  EXPECT_TRUE(Grille->RechercheSaisie().isEmpty());
  EXPECT_EQ(Grille->ModeRecherche(), 0);
  Taper(u"D"_s);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{5}));
  // The case and accents typed do not count; the delay stops growing at five characters.
  Grille->ReinitialiserRecherche();
  Taper(u"ÉCHOOOO"_s);
  // Seven characters are typed but only five count: 1000 + 5 * 300 = 2500.
  EXPECT_EQ(Grille->MinuterieRecherche().Delai(), 2500);
  Grille->ReinitialiserRecherche();
  Taper(u"EC"_s);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{6}));
  // Enter and Escape end it.
  QChar entree = u'\r';
  Grille->KeyPress(entree, Qt::NoModifier);
  EXPECT_TRUE(Grille->RechercheSaisie().isEmpty());
  EXPECT_FALSE(Grille->MinuterieRecherche().Active());
  Taper(u"a"_s);
  QChar echap = QChar(0x1b);
  // The character is cleared because the grid used it to end the search.
  Grille->KeyPress(echap, Qt::NoModifier);
  EXPECT_TRUE(echap.isNull());
  EXPECT_TRUE(Grille->RechercheSaisie().isEmpty());
}

// Rows that change during a search are searched as they now are, not as they were at the first letter.
TEST_F(TalmeoListeClavier, LaRechercheSuitLesLignesQuiChangent) {
  TrierSurNoms({u"alpha"_s, u"beta"_s, u"bravo"_s, u"charlie"_s});
  Grille->SetRowCount(5);
  Taper(u"b"_s);
  ASSERT_EQ(Lignes(), (std::vector<int32_t>{2}));
  // "beta" goes: "bravo" is now the second row.
  TrierSurNoms({u"alpha"_s, u"bravo"_s, u"charlie"_s});
  Grille->SetRowCount(4);
  // Sent as a real key event, with the search for "b" still open, so the text becomes "br".
  QTest::keyClick(Grille.get(), Qt::Key_R);
  EXPECT_EQ(Grille->RechercheSaisie(), u"br"_s);
  // The current rows give 2. The rows as they were at the first letter would have given 3.
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2}));
}

TEST_F(TalmeoListeClavier, LeCadreDeLaSaisieSeMontrePendantLaRecherche) {
  TrierSurNoms({u"alpha"_s, u"beta"_s});
  // No frame as long as nothing has been typed.
  EXPECT_TRUE(RectVide(Grille->RectCadreRecherche()));
  Taper(u"be"_s);
  const TRect cadre = Grille->RectCadreRecherche();
  ASSERT_FALSE(RectVide(cadre));
  // The frame must stay inside the widget.
  EXPECT_LE(cadre.Bottom, Grille->height());
  EXPECT_GE(cadre.Left, 0);
  // Painted over the rows, in the contrast colour.
  const QImage image = Grille->grab().toImage();
  // Sampled at half height, away from the corners.
  EXPECT_EQ(Pixel(image, cadre.Left, (cadre.Top + cadre.Bottom) / 2), Grille->CouleurContraste())
      << "the frame's left edge";
  Grille->MinuterieRecherche().Echoir();
  EXPECT_TRUE(RectVide(Grille->RectCadreRecherche()));
}

TEST_F(TalmeoListeClavier, RechercheDecroissanteEtSansTri) {
  TrierSurNoms({u"delta"_s, u"charlie"_s, u"bravo"_s, u"beta"_s, u"alpha"_s});
  Proprietaire.Sens = -1;
  Taper(u"b"_s);
  // Row 3 is "bravo" and row 4 is "beta". In a descending list the match that comes first in
  // ascending order is the lower of the two.
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{4})) << "the first \"b\" in ascending order";
  Grille->ReinitialiserRecherche();
  // -1 stands for a list that is sorted on no column.
  Proprietaire.ColonneTriee = -1;
  Taper(u"c"_s);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{4})) << "an unsorted list is not searched";
  EXPECT_FALSE(Grille->MinuterieRecherche().Active());
  // Nor is the text kept for a later search once the list is sorted.
  EXPECT_TRUE(Grille->RechercheSaisie().isEmpty());
  Proprietaire.ColonneTriee = 1;
  Taper(u"a"_s);
  // The search is for "a" alone. Had the earlier "c" been kept, "ca" would have matched nothing.
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{5}));
}

TEST_F(TalmeoListeClavier, UneColonneDeCasesACocherNEstPasCherchee) {
  Proprietaire.ColonneTriee = 1;
  // The sorted column now shows check boxes, so it has no text to compare with what is typed.
  Colonnes[1]->Decrire = [](uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
    AInfos.CreateCoche(AArticle % 2 ? TypeCocheSelec::csCocheVideAvecCadre : TypeCocheSelec::csCocheVerteAvecCadre, false);
    return true;
  };
  Placer(3);
  Taper(u"1"_s);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{3}));
  // No search was started, so no timer is left running.
  EXPECT_FALSE(Grille->MinuterieRecherche().Active());
}

// The tag of the typed text tells a developer how its row was found: the parser's method, or the list's own code.
TEST_F(TalmeoListeClavier, LEtiquetteDeLaSaisieDitAuDeveloppeurDOuVientLaLigne) {
  // Switches an option that is shared by the whole program, not by this grid.
  const auto espion = [](bool AActif) {
    PublicationOptionsLibrairies().Modifier([AActif](TypeOptionsLibrairies& o) { o.EspionStructureTalmeo = AActif; });
  };
  // A failed ASSERT returns from the test at once; the guard turns the option off in that case
  // too.
  const auto remettre = qScopeGuard([&espion] { espion(false); });
  TrierSurNoms({u"alpha"_s, u"beta"_s, u"bravo"_s});
  Taper(u"br"_s);
  ASSERT_EQ(Grille->ModeRecherche(), 1);
  // With the option off the label is the typed text and a space. With it on, the way the row was
  // found is added, after the text or before it depending on the argument.
  EXPECT_EQ(Grille->TexteEtiquetteSaisieTri(false), u"br "_s);
  espion(true);
  EXPECT_EQ(Grille->TexteEtiquetteSaisieTri(false), u"br apStartsWith"_s);
  EXPECT_EQ(Grille->TexteEtiquetteSaisieTri(true), u"apStartsWith br"_s);
  Grille->ReinitialiserRecherche();
  // This parser answers row 2 for any text, so the search takes mode 2 and the label names the
  // list's own code.
  Proprietaire.Parseur = [](const QString&) { return 2; };
  Taper(u"z"_s);
  ASSERT_EQ(Grille->ModeRecherche(), 2);
  EXPECT_EQ(Grille->TexteEtiquetteSaisieTri(false), u"z Code externe produit"_s);
}

TEST_F(TalmeoListeClavier, LeParseurDeLaListePasseDAbord) {
  TrierSurNoms({u"alpha"_s, u"beta"_s});
  // Keeps each text the parser receives, to check that it is asked first and given the whole text,
  // not just the last letter.
  QStringList recus;
  Proprietaire.Parseur = [&recus](const QString& ATexte) {
    recus.append(ATexte);
    // A positive row is an answer; -1 means that the parser found nothing.
    return ATexte == u"b"_s ? 7 : -1;
  };
  Taper(u"b"_s);
  // The parser's row is taken as it is, although the sorted column has only two names.
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{7}));
  EXPECT_EQ(Grille->ModeRecherche(), 2);
  // No row from the list's parser: the grid searches its sorted column.
  Taper(u"x"_s);
  Grille->ReinitialiserRecherche();
  Taper(u"a"_s);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{1}));
  EXPECT_EQ(recus, (QStringList{u"b"_s, u"bx"_s, u"a"_s}));
  // In a list without sort the list's parser still gets the whole text, which silence ends.
  Grille->ReinitialiserRecherche();
  Proprietaire.ColonneTriee = -1;
  // Without a parser an unsorted list keeps no text at all. With one, the text builds up and the
  // timer has to clear it.
  Taper(u"xy"_s);
  EXPECT_EQ(recus.last(), u"xy"_s);
  EXPECT_TRUE(Grille->MinuterieRecherche().Echoir());
  EXPECT_TRUE(Grille->RechercheSaisie().isEmpty());
}

TEST_F(TalmeoListeClavier, LesTouchesArriventParLeWidget) {
  TrierSurNoms({u"alpha"_s, u"beta"_s, u"bravo"_s});
  Placer(1);
  QTest::keyClick(Grille.get(), Qt::Key_Down);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2}));
  QTest::keyClick(Grille.get(), Qt::Key_B);
  // The second letter extends the first, which shows that widget events feed the same search as
  // direct calls.
  QTest::keyClick(Grille.get(), Qt::Key_R);
  EXPECT_EQ(Grille->RechercheSaisie(), u"br"_s);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{3}));
}

// Escape and Return belong to the dialog around the list (its cancel, its default button) unless the list uses them.
TEST_F(TalmeoListeClavier, EchapEtEntreeVontALaFicheSaufSiLaListeSEnSert) {
  TrierSurNoms({u"alpha"_s, u"beta"_s, u"bravo"_s});
  Placer(1);
  // The event is sent by hand because its accepted flag must be read afterwards. Qt creates events
  // accepted, so false means that the grid refused the key and a parent may have it.
  const auto acceptee = [this](int ATouche) {
    QKeyEvent evenement(QEvent::KeyPress, ATouche, Qt::NoModifier, ATouche == Qt::Key_Escape ? u"\x1b"_s : u"\r"_s);
    QApplication::sendEvent(Grille.get(), &evenement);
    return evenement.isAccepted();
  };
  EXPECT_FALSE(acceptee(Qt::Key_Escape));
  EXPECT_FALSE(acceptee(Qt::Key_Return));
  EXPECT_FALSE(acceptee(Qt::Key_Enter));
  // A typed search is ended by Escape, which the list keeps.
  QTest::keyClick(Grille.get(), Qt::Key_B);
  ASSERT_EQ(Grille->RechercheSaisie(), u"b"_s);
  EXPECT_TRUE(acceptee(Qt::Key_Escape));
  EXPECT_TRUE(Grille->RechercheSaisie().isEmpty());
  // The same key again: the search is over, so Escape belongs to the dialog once more.
  EXPECT_FALSE(acceptee(Qt::Key_Escape));
  // The owner's handler that takes the key keeps it.
  Proprietaire.ToucheAnnulee = Qt::Key_Return;
  EXPECT_TRUE(acceptee(Qt::Key_Return));
  // An empty list keeps neither.
  Proprietaire.ToucheAnnulee = -1;
  // Only the titles remain. Such a grid swallows other keys, but these two must still reach the
  // dialog.
  Grille->SetRowCount(1);
  EXPECT_FALSE(acceptee(Qt::Key_Escape));
  EXPECT_FALSE(acceptee(Qt::Key_Return));
}

}  // namespace TestTalmeoListeClavierNs
