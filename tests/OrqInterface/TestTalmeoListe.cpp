/*
 * Tests the grid TTalmeoListe by driving it directly and by sending it Qt events, so a
 * QApplication must already exist. The fixture gives each test a new grid at 96 ppi, tied to an
 * owner that logs the grid's notifications and answers its questions from fields the test sets. A
 * test changes those fields or the grid's properties, then compares geometry, state, the owner's
 * log or exceptions. Most expected pixels come from the same sizes: columns of 64, a title row of
 * 30 and rows of the height the test sets, each followed by a grid line of 1.
 */
#include "Listes/Grille/TalmeoListe.h"

#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/EchelleEcran.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/TableAffListe.h"

#include "CommunProduits/Affichage/Bulles/QzHint.h"

#include <QApplication>
#include <QToolTip>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace TestTalmeoListeNs {

// An owner that records what the grid tells it and answers as it is told.
class TProprietaireEnregistreur : public TProprietaireTalmeoListe {
 public:
  bool SurRequeteCreation(const TListCoord&) override { return AccepteCreation; }
  bool SurRequeteSuppression(const TListCoord&) override { return AccepteSuppression; }
  void SurModification() override {
    // Counts before it throws, so a test can see that the owner was reached even when the call
    // ends in an exception.
    ++Modifications;
    if (EchecModification) throw std::runtime_error("échec");
  }
  // Shares Journal with TopLeftChanged and the other logging methods, so a test can check the
  // order of notifications and not just their number.
  void PreTopLeftChanged(const TListCoord&, const TListCoord&) override { Journal.push_back(u"pre"_s); }
  void TopLeftChanged() override { Journal.push_back(u"topleft"_s); }
  void RafraichirDonnees() override { ++Rafraichissements; }
  void FermerRecherche(bool) override { ++FermeturesRecherche; }
  void RelancerRechercheDifferee() override { ++RelancesRecherche; }
  // One flag answers both this and RechercheAffichee: the tests do not tell an active search from
  // a displayed one.
  bool RechercheActive() override { return Recherche; }
  bool RechercheAffichee() override { return Recherche; }
  void ActiverBoutonsZoom(bool AMoins, bool APlus) override { BoutonsZoom = {AMoins, APlus}; }
  // One width per column fixed on the right; the list is empty by default, so the grid keeps its
  // full width unless a test fills Droite.
  std::vector<int32_t> LargeursColonnesFixesDroite() override { return Droite; }
  std::vector<int32_t> HauteursLignesFixesBas() override { return Bas; }
  bool AvecGroupesColonnes() override { return Groupes; }
  void RowCountChanged() override {
    // Lets a resize fail partway, which is how EchecDuChangementDeTaille checks that the old size
    // comes back.
    if (EchecNombreLignes) throw std::runtime_error("échec");
  }
  // The flag becomes a word in the journal: "meme" for true, "autre" for false.
  void MettreAJourRecherche(bool AMeme) override { Journal.push_back(AMeme ? u"meme"_s : u"autre"_s); }
  void MouseEnter() override { Journal.push_back(u"enter"_s); }
  void SurEditCustomRect(int32_t ACol, int32_t ARow, TRect& ARect) override {
    Journal.push_back(u"edit %1,%2"_s.arg(ACol).arg(ARow));
    // Changes the grid's own rectangle through the reference, as an editing panel would.
    // RetraitEdition is 0 by default, so the rectangle stays whole unless a test asks for a
    // narrower one.
    ARect.Right -= RetraitEdition;
  }
  int32_t NombreNiveaux() override { return Niveaux; }
  int32_t RetraitEdition = 0, Niveaux = 0;
  void MouseLeave() override { Journal.push_back(u"leave"_s); }

  bool AccepteCreation = true, AccepteSuppression = true, EchecModification = false, Recherche = false;
  bool Groupes = false, EchecNombreLignes = false;
  int32_t Modifications = 0, Rafraichissements = 0, FermeturesRecherche = 0, RelancesRecherche = 0;
  // Last state sent for the zoom buttons, minus first and plus second. A test reads {true, false}
  // as "can only zoom out".
  std::pair<bool, bool> BoutonsZoom{true, true};
  std::vector<int32_t> Droite, Bas;
  QStringList Journal;
};

// A column whose default width is 50 at 96 ppi.
class TColonneTest : public TAbstractInfoColonneBase {
 public:
  // Follows the screen's current ppi and not the one at construction: 50 at 96 ppi, 100 at 192.
  // ChangementDeResolution relies on this.
  int32_t GetLargeurDefaultAuDPI() const override { return ScaleSelonPPI(50, PPIEcran()); }
};

// Proprietaire is declared before Grille, so it is built first and destroyed last; the grid keeps
// a pointer to it and must not outlive it.
class TalmeoListe : public ::testing::Test {
 protected:
  void SetUp() override {
    // The ppi is set before the grid is built, since the expected sizes hold for a grid born at 96
    // ppi.
    DefinirPPIEcran(96);
    Grille = std::make_unique<TTalmeoListe>(&Proprietaire);
  }
  void TearDown() override {
    // The grid goes before the ppi changes, so it is not alive when the screen value moves.
    // Setting the ppi here also keeps the 192 chosen by one test from reaching what runs after it.
    Grille.reset();
    DefinirPPIEcran(0);
  }
  TProprietaireEnregistreur Proprietaire;
  std::unique_ptr<TTalmeoListe> Grille;
};

// Pins the defaults that other tests build on without setting them: 5 by 5 cells, one fixed
// column, one fixed row and a top-left cell of (1, 1), the first one that scrolls.
TEST_F(TalmeoListe, UneGrilleNeuve) {
  EXPECT_EQ(Grille->ColCount(), 5);
  EXPECT_EQ(Grille->RowCount(), 5);
  EXPECT_EQ(Grille->FixedCols(), 1);
  EXPECT_EQ(Grille->FixedRows(), 1);
  EXPECT_EQ(Grille->DefaultColWidth(), 64);
  EXPECT_EQ(Grille->Options(), (TListOptions{TListOption::goFixedVertLine, TListOption::goFixedHorzLine,
                                             TListOption::goVertLine, TListOption::goHorzLine,
                                             TListOption::goThumbTracking}));
  EXPECT_EQ(Grille->OrqOptions(), TOrqOptions{TOrqOption::AvecMultiSelec});
  EXPECT_EQ(Grille->TopLeft(), (TListCoord{1, 1}));
  EXPECT_TRUE(Grille->testAttribute(Qt::WA_OpaquePaintEvent));
}

// Creation and deletion each need the option, a suitable cell and the owner's consent; the test
// withdraws one condition at a time.
TEST_F(TalmeoListe, RequetesDuProprietaire) {
  Grille->SetOrqOptions({TOrqOption::AvecCreation, TOrqOption::AvecSuppression});
  Grille->SetFixedRows(2);
  // With two fixed rows, creation is accepted on row 1, the last fixed one, and refused on row 0
  // above it and on row 2, the first data row.
  EXPECT_TRUE(Grille->PeutCreer({2, 1}));
  EXPECT_FALSE(Grille->PeutCreer({2, 2}));
  EXPECT_FALSE(Grille->PeutCreer({2, 0}));
  // A search in progress blocks creation even though the option, the cell and the owner would
  // allow it.
  Proprietaire.Recherche = true;
  EXPECT_FALSE(Grille->PeutCreer({2, 1}));
  Proprietaire.Recherche = false;
  Proprietaire.AccepteCreation = false;
  EXPECT_FALSE(Grille->PeutCreer({2, 1}));

  EXPECT_FALSE(Grille->PeutSupprimer({2, 1}));  // a title row
  EXPECT_FALSE(Grille->PeutSupprimer({0, 3}));  // a fixed column
  EXPECT_TRUE(Grille->PeutSupprimer({2, 3}));
  // AvecSelectionFixedCol opens the fixed column to deletion, but only on data rows: (0, 3)
  // becomes deletable while (0, 0) in the titles does not.
  Grille->SetOrqOptions({TOrqOption::AvecCreation, TOrqOption::AvecSuppression, TOrqOption::AvecSelectionFixedCol});
  EXPECT_TRUE(Grille->PeutSupprimer({0, 3}));
  EXPECT_FALSE(Grille->PeutSupprimer({0, 0}));
  Proprietaire.AccepteSuppression = false;
  EXPECT_FALSE(Grille->PeutSupprimer({2, 3}));
}

// Binding installs callbacks and a selection manager on the table, so replacing it must remove
// them from the old one. Otherwise the first table would go on calling a grid that no longer shows
// it.
TEST_F(TalmeoListe, LiaisonDeuxiemeInterfaceur) {
  IPtr<TInterfaceurListe> premier = CreerInterface<TInterfaceurListe>(nullptr);
  IPtr<TInterfaceurListe> second = CreerInterface<TInterfaceurListe>(nullptr);
  // The grid gets its own interface pointer while premier keeps the concrete type, so the test can
  // still inspect the table after it is replaced.
  Grille->SetInterfaceur(IPtr<IInterfaceurListe>(premier.get()));
  EXPECT_TRUE(premier->GetSurModification());
  EXPECT_TRUE(premier->GetSelectionManager());
  Grille->SetInterfaceur(IPtr<IInterfaceurListe>(second.get()));
  EXPECT_FALSE(premier->GetSurModification());
  EXPECT_FALSE(premier->GetSurDestruction());
  EXPECT_FALSE(premier->GetSelectionManager());
  ASSERT_TRUE(second->GetSurModification());
  EXPECT_TRUE(second->GetSelectionManager());

  // The table's change runs the open search again for an addition or a removal, not for a modification; it
  // never closes it under the user's typing.
  Proprietaire.Recherche = true;
  second->GetSurModification()({1}, cModifModification);
  EXPECT_EQ(Proprietaire.RelancesRecherche, 0);
  second->GetSurModification()({1}, cModifSuppression);
  EXPECT_EQ(Proprietaire.RelancesRecherche, 1);
  EXPECT_EQ(Proprietaire.FermeturesRecherche, 0);
  // Both changes refreshed the data, the modification included; only the search treats them
  // differently.
  EXPECT_EQ(Proprietaire.Rafraichissements, 2);

  // The table hands its selection through the grid's manager.
  second->GetSelectionManager()->DefinirLignes({3, 1});
  // Given as {3, 1}, kept as {1, 3}: the grid holds its selected rows in ascending order.
  EXPECT_EQ(Grille->FLignesSelectionnees, (std::vector<int32_t>{1, 3}));

  // Its destruction unbinds it.
  second->GetSurDestruction()(nullptr);
  EXPECT_FALSE(Grille->Interfaceur());
  // The unbinding works both ways: the grid drops the table and the table loses the grid's
  // selection manager.
  EXPECT_FALSE(second->GetSelectionManager());
}

// The owner's exception must reach the caller without leaving the drawing suspended, or the grid
// would stop painting after one failed change.
TEST_F(TalmeoListe, EchecDeModificationLibereLeDessin) {
  Proprietaire.EchecModification = true;
  EXPECT_THROW(Grille->DoModification(), std::runtime_error);
  EXPECT_FALSE(Grille->DessinSuspendu());
  EXPECT_EQ(Proprietaire.Modifications, 1);
}

// Three fixed columns of 81 with their line need 243 pixels, but the control is 200 wide and 30 of
// them belong to the right-hand column. The fixed part is therefore cut at 200 - 30 = 170, which
// leaves nothing for scrolling columns.
TEST_F(TalmeoListe, ColonnesFixesPlusLargesQueLeControle) {
  Grille->resize(200, 100);
  Grille->SetColCount(6);
  Grille->SetFixedCols(3);
  for (int32_t i = 0; i < 3; ++i) Grille->SetColWidths(i, 80);
  Proprietaire.Droite = {30};
  TListOrqDrawInfo info;
  Grille->CalcDrawInfo(info);
  EXPECT_EQ(info.FixedBoundaryX, 170);
  EXPECT_EQ(info.ListBoundaryX, 170);
  EXPECT_EQ(info.FullVisBoundaryX, 0);
  EXPECT_EQ(info.CoinFixeDroitX, 200);
  // Column 2 starts at 2 * 81 = 162, before the cut at 170, so it is partly visible; column 1 ends
  // at 162 and is the last one shown whole.
  EXPECT_EQ(info.GetIndexCol(TypePartieColonne::pcLeft, TypeVisible::vPartielle), 2);
  EXPECT_EQ(info.GetIndexCol(TypePartieColonne::pcLeft, TypeVisible::vComplete), 1);
}

TEST_F(TalmeoListe, TaillePageEtCellules) {
  Grille->SetColCount(10);
  Grille->SetRowCount(100000);
  Grille->SetDefaultRowHeight(20);
  Grille->resize(340, 200);  // one fixed column, four scrolling ones and a part
  TListOrqDrawInfo info;
  Grille->CalcDrawInfo(info);
  // The fixed column and four scrolling ones take 5 * 65 = 325 of the 340 pixels. Four columns are
  // whole, yet the horizontal page is 3, one less, while the vertical page below counts every
  // whole row.
  EXPECT_EQ(Grille->TaillePage(info).X, 3);
  // Titles 31 high, then rows of 21: eight fit in 200 (the ninth is cut).
  EXPECT_EQ(Grille->TaillePage(info).Y, 8);
  EXPECT_EQ(info.FixedBoundaryY, 31);

  const TRect r = Grille->CellRectInfo(2, 3, info, true);
  // Left is 65 for the fixed column plus 65 for column 1; top is 31 + 2 * 21 = 73. Right and
  // bottom add 64 and 20, so the rectangle leaves out the grid lines.
  EXPECT_EQ(r, (TRect{130, 73, 194, 93}));
  EXPECT_EQ(Grille->CalcCoordFromPoint(131, 74, info), (TListCoord{2, 3}));
  EXPECT_EQ(Grille->CalcCoordFromPoint(5, 5, info), (TListCoord{0, 0}));
  // 399 lies beyond the 340-pixel control. The grid does have columns that far along, but a point
  // outside the visible part gives (-1, -1).
  EXPECT_EQ(Grille->CalcCoordFromPoint(399, 5, info), (TListCoord{-1, -1}));

  // A column left of the top-left one: empty when the range ends there, else from the top-left column.
  Grille->MoveTopLeft(3, 1);
  Grille->CalcDrawInfo(info);
  EXPECT_EQ(Grille->CellRectInfo(2, 3, info, true), TRect{});
  // The range 2 to 3 begins off screen, so its left edge is that of column 3, now placed right
  // after the fixed column at 65.
  EXPECT_EQ(Grille->BoxRectInfo(2, 3, 3, 3, info, true).Left, 65);

  // The fixed column, columns 3 to 6 and the first one past them, each with its line.
  EXPECT_EQ(Grille->LargeurColonnesVisibles(info), 65 + 5 * 65);
  // Column 3 now starts at 65, so x = 70 falls in it. For the row, 74 - 31 = 43 is two rows of 21
  // below row 1, hence row 3.
  EXPECT_EQ(Grille->MouseCoord(70, 74), (TListCoord{3, 3}));
  EXPECT_EQ(Grille->LargeurPremiereColonne(), 0);

  Grille->resize(60, 20);
  Grille->CalcDrawInfo(info);
  // The control is smaller than the fixed cells, yet a page never falls below one cell each way,
  // so paging still moves.
  EXPECT_EQ(Grille->TaillePage(info), (TListCoord{1, 1}));
}

// The bottom rows take 25 of the 300 pixels. With 2 as last argument the list runs down to 300 -
// 25 = 275; with 0 it stops after its last row, at 115.
TEST_F(TalmeoListe, LignesFixesBasEnBasDuControle) {
  Grille->SetDefaultRowHeight(20);
  Grille->resize(340, 300);
  Proprietaire.Bas = {25};
  TListOrqDrawInfo info;
  Grille->CalcDrawInfoXY(info, 340, 300, 2);
  EXPECT_EQ(info.ListBoundaryY, 275);
  EXPECT_EQ(info.CoinFixeDroitY, 300);
  Grille->CalcDrawInfoXY(info, 340, 300, 0);
  EXPECT_EQ(info.ListBoundaryY, 31 + 4 * 21);  // the last row keeps its line above the bottom rows
}

TEST_F(TalmeoListe, ZonesDeRedimensionnement) {
  Grille->SetOptions(Grille->Options() + TListOptions{TListOption::goColSizing, TListOption::goRowSizing});
  Grille->SetDefaultRowHeight(20);
  Grille->resize(340, 200);
  // CalcSizingState takes no draw info, so the grid's own copy has to be brought up to date after
  // each change of size, option or line width.
  Grille->MettreAJourDrawInfo();
  uint8_t etat = 0;
  int32_t index = 0, position = 0;
  struct TCas {
    int32_t X, Y;
    uint8_t Etat;
    int32_t Index;
  };
  // Column 1's border is at 129 (65 + 64), row 1's at 51 (31 + 20): 10 pixels from 4 before the column border,
  // 7 from 3 before the row border.
  const TCas cas[] = {{124, 10, TTalmeoListe::erNormal, -1},    {125, 10, TTalmeoListe::erColSizing, 1},
                      {134, 10, TTalmeoListe::erColSizing, 1},  {135, 10, TTalmeoListe::erNormal, -1},
                      {20, 47, TTalmeoListe::erNormal, -1},     {20, 48, TTalmeoListe::erRowSizing, 1},
                      {20, 54, TTalmeoListe::erRowSizing, 1},   {20, 55, TTalmeoListe::erNormal, -1}};
  for (const TCas& c : cas) {
    Grille->CalcSizingState(c.X, c.Y, etat, index, position);
    EXPECT_EQ(etat, c.Etat) << c.X << "," << c.Y;
    EXPECT_EQ(index, c.Index) << c.X << "," << c.Y;
  }
  Grille->SetGridLineWidth(12);
  Grille->MettreAJourDrawInfo();
  // With a line of 12, column 1 ends at 64 + 12 + 64 = 140 and its line covers 140 to 151. The
  // point tested is 151, the line's last pixel: the sizing zone must grow with a thick line, as
  // ten pixels from 136 would stop at 145.
  Grille->CalcSizingState(64 + 12 + 64 + 11, 10, etat, index, position);
  EXPECT_EQ(etat, TTalmeoListe::erColSizing);
}

// Element 0 of a TExtents holds the number of sizes and the sizes follow from element 1, so {3, 7,
// 7, 7} is three entries of 7. An empty vector means that no sizes are stored.
TEST(TalmeoListeExtents, ModifierExtents) {
  TExtents e;
  TTalmeoListe::ModifierExtents(e, 0, 3, 7);
  EXPECT_EQ(e, (TExtents{3, 7, 7, 7}));
  e[1] = 1;
  TTalmeoListe::ModifierExtents(e, 3, 2, 9);  // the count itself appends
  EXPECT_EQ(e, (TExtents{5, 1, 7, 7, 9, 9}));
  // The positions here count the leading element: the 1 at e[1] goes to e[4] and those between
  // shift left. ModifierExtents counts from the first size instead, so its index 0 is e[1].
  TTalmeoListe::DeplacerExtent(e, 1, 4);
  EXPECT_EQ(e, (TExtents{5, 7, 7, 9, 1, 9}));
  struct TCas {
    int32_t Index, Nombre;
    const char16_t* Message;
  };
  // With five entries, index 5 is still valid as the append position and 6 is not. Removing 6 asks
  // for more than there are, and the last case would bring the total to exactly 134217726, which
  // is refused.
  const TCas cas[] = {{-1, 1, u"Index de grille hors limites"},
                      {6, 1, u"Index de grille hors limites"},
                      {0, -6, u"Trop de lignes ou colonnes supprimées"},
                      {5, 134217726 - 5, u"Grille trop grande pour l'opération"}};
  for (const TCas& c : cas) {
    try {
      TTalmeoListe::ModifierExtents(e, c.Index, c.Nombre, 0);
      ADD_FAILURE() << c.Index;
    } catch (const EInvalidListOperation& ex) {
      EXPECT_EQ(ex.Message(), QString::fromUtf16(c.Message));
    }
  }
  // Each refused call must leave the array as it was; the checks below start from the same five
  // entries.
  EXPECT_EQ(e.size(), 6u);
  // Shrinking drops entries from the end. At zero the vector becomes empty and does not keep a
  // lone count of 0.
  TTalmeoListe::MettreAJourExtents(e, 3, 0);
  EXPECT_EQ(e, (TExtents{3, 7, 7, 9}));
  TTalmeoListe::MettreAJourExtents(e, 0, 0);
  EXPECT_TRUE(e.empty());
}

TEST_F(TalmeoListe, TaillesHorsLimites) {
  // The grid has five columns and five rows, so 5 is the first bad index. The message says
  // "Indice", unlike the "Index" of ModifierExtents, and the two must not be confused when either
  // is changed.
  for (auto action : {std::function<void()>([&] { Grille->SetColWidths(5, 10); }),
                      std::function<void()>([&] { Grille->SetRowHeights(5, 10); })}) {
    try {
      action();
      ADD_FAILURE();
    } catch (const EInvalidListOperation& ex) {
      EXPECT_EQ(ex.Message(), u"Indice de grille hors limites"_s);
    }
  }
  // A negative height hides the row; it never makes the sums of heights go back.
  Grille->SetRowHeights(2, -40);
  EXPECT_EQ(Grille->GetRowHeights(2), 0);
}

// Counts, fixed parts and options are corrected on assignment and not refused, so the order of the
// setters decides the result.
TEST_F(TalmeoListe, ProprietesDeTaille) {
  Grille->SetColCount(0);
  EXPECT_EQ(Grille->FixedCols(), 0);
  TTalmeoListe autre(&Proprietaire);
  autre.SetColCount(-3);
  // A negative count becomes one column, and the fixed columns drop to 0 so that this column can
  // scroll. Rows differ: further down, a single row may remain fixed.
  EXPECT_EQ(autre.ColCount(), 1);
  EXPECT_EQ(autre.FixedCols(), 0);
  autre.SetFixedRows(2);
  autre.SetRowCount(1);
  EXPECT_EQ(autre.RowCount(), 1);
  EXPECT_EQ(autre.FixedRows(), 1);

  TTalmeoListe grille(&Proprietaire);
  grille.SetColCount(12);
  // Read after SetColCount, so that a synchronisation caused by the new columns is not counted
  // with those of the widths.
  const int32_t avant = grille.NombreSynchronisationsLargeurs();
  grille.DebutMiseAJour();
  for (int32_t i = 0; i < 10; ++i) grille.SetColWidths(i, 40 + i);
  EXPECT_EQ(grille.NombreSynchronisationsLargeurs(), avant);
  grille.FinMiseAJour();
  // Ten width changes inside the update end in a single synchronisation, done when the update
  // closes.
  EXPECT_EQ(grille.NombreSynchronisationsLargeurs(), avant + 1);

  grille.SetColWidths(11, 12);
  grille.SetDefaultMinColWidth(30);
  for (int32_t i = 0; i < 12; ++i) EXPECT_GE(grille.GetColWidths(i), 30) << i;
  // The new minimum raises only the widths below it: 12 becomes 30, while column 9 keeps its 40 +
  // 9 = 49.
  EXPECT_EQ(grille.GetColWidths(11), 30);
  EXPECT_EQ(grille.GetColWidths(9), 49);

  grille.SetOrqOptions({TOrqOption::SansSelection, TOrqOption::AvecMultiSelec});
  // The two options contradict each other, and SansSelection wins: multiple selection is removed
  // from the set.
  EXPECT_EQ(grille.OrqOptions(), TOrqOptions{TOrqOption::SansSelection});
}

// Neither an explicit repaint request nor a property change may paint while an update is open;
// closing it gives one painting for both.
TEST_F(TalmeoListe, InvalidationDansUneMiseAJour) {
  Grille->resize(200, 100);
  Grille->show();
  QApplication::processEvents();
  const int32_t avant = Grille->NombrePeintures();
  // Without a first painting, the comparisons below would measure the window appearing and not the
  // update.
  ASSERT_GE(avant, 1);
  Grille->DebutMiseAJour();
  Grille->Invalider();
  Grille->SetGridLineWidth(3);
  QApplication::processEvents();
  EXPECT_EQ(Grille->NombrePeintures(), avant);
  Grille->FinMiseAJour();
  QApplication::processEvents();
  EXPECT_EQ(Grille->NombrePeintures(), avant + 1);
  // Comes after the paint count is checked, since grabbing a widget makes it paint again.
  EXPECT_EQ(Grille->grab().toImage().size(), QSize(200, 100));
}

TEST_F(TalmeoListe, MetriquesDesLignes) {
  // Indexed by size level; levels 2 and 3 share the same base height of 26.
  const int32_t bases[] = {18, 22, 26, 26};
  for (uint8_t niveau = 0; niveau < 4; ++niveau) {
    Grille->SetNiveauTaille(niveau);
    EXPECT_EQ(Grille->HauteurLigneBase(), bases[niveau]);
  }
  Grille->SetNiveauTaille(0);
  Grille->SetDefaultRowHeight(22);
  // The title row keeps its own 30 whatever the default row height; only row 1 takes the 22.
  EXPECT_EQ(Grille->GetRowHeights(0), 30);
  EXPECT_EQ(Grille->GetRowHeights(1), 22);
  Proprietaire.Groupes = true;
  Grille->SetFixedRows(2);
  // With column groups and two fixed rows, row 0 becomes the group title of 18 and the 30-pixel
  // title moves down to row 1.
  EXPECT_EQ(Grille->GetRowHeights(0), 18);
  EXPECT_EQ(Grille->GetRowHeights(1), 30);

  TListCoord offset;
  Grille->OffsetCelluleSuivante(TypeToucheDeValidation::tvRetour, offset);
  EXPECT_EQ(offset, (TListCoord{0, 1}));
  Grille->OffsetCelluleSuivante(TypeToucheDeValidation::tvTabulationArriere, offset);
  EXPECT_EQ(offset, (TListCoord{-1, 0}));
  // The same Enter key moves down before this call and right after it. The down arrow gives no
  // offset here.
  Grille->DefinirEdition({}, true);
  Grille->OffsetCelluleSuivante(TypeToucheDeValidation::tvRetour, offset);
  EXPECT_EQ(offset, (TListCoord{1, 0}));
  Grille->OffsetCelluleSuivante(TypeToucheDeValidation::tvFlecheBas, offset);
  EXPECT_EQ(offset, (TListCoord{0, 0}));
}

// An impossible current cell is ignored without an error: column 5 and row -1 do not exist in a 5
// by 5 grid, so (2, 3) stays current.
TEST_F(TalmeoListe, CelluleCouranteEtDefilement) {
  Grille->SetCurrent(2, 3);
  Grille->SetCurrent(5, 1);
  Grille->SetCurrent(1, -1);
  EXPECT_EQ(Grille->Current(), (TListCoord{2, 3}));

  Proprietaire.Journal.clear();
  Grille->MoveTopLeft(1, 1);
  // Moving to the position already held notifies nobody, so the owner is not asked to redraw for
  // nothing.
  EXPECT_TRUE(Proprietaire.Journal.isEmpty());
  Grille->MoveTopLeft(1, 2);
  EXPECT_EQ(Proprietaire.Journal, (QStringList{u"pre"_s, u"topleft"_s}));

  // Scrolling a far row into view puts it at the bottom.
  Grille->SetRowCount(1000);
  Grille->SetDefaultRowHeight(20);
  Grille->resize(340, 31 + 5 * 21);
  Grille->RendreVisible({1, 500});
  // Five rows fit under the titles, so row 500 is last when the top row is 500 - 4 = 496. Row 3,
  // above the view, is brought to the top instead.
  EXPECT_EQ(Grille->TopRow(), 496);
  Grille->RendreVisible({1, 3});
  EXPECT_EQ(Grille->TopRow(), 3);
}

// Covers two paths: ChangeScale multiplies the sizes by the ratio of the resolutions, here 2,
// while VerifierPPI notices a new screen ppi and decides size by size.
TEST_F(TalmeoListe, ChangementDeResolution) {
  Grille->SetDefaultRowHeight(22);
  Grille->SetRowHeights(2, 40);
  Grille->ChangeScale(192, 96, true);
  EXPECT_EQ(Grille->DefaultRowHeight(), 44);
  EXPECT_EQ(Grille->GetHauteurLigneBrute(2), 80);
  EXPECT_EQ(Grille->HauteurTitre(), 60);
  EXPECT_EQ(Grille->HauteurTitreGroupe(), 36);
  EXPECT_EQ(Grille->DefaultColWidth(), 128);
  EXPECT_FALSE(Grille->MiseAJourEnCours());

  TTalmeoListe grille(&Proprietaire);
  grille.SetOptions(grille.Options() + TListOptions{TListOption::goColSizing, TListOption::goRowSizing});
  grille.SetDefaultRowHeight(22);
  TColonneTest lue, defaut;
  // Marks the first column's width as read from storage, which is what sets it apart from the
  // second when the ppi changes.
  lue.SetLargeurLuePersistance();
  grille.FColonnesAffichees = {&lue, &defaut};
  grille.SetColWidths(0, 70);
  grille.SetColWidths(1, 70);
  // The screen value has to change before VerifierPPI, because TColonneTest computes its default
  // width from it.
  DefinirPPIEcran(192);
  grille.VerifierPPI(192);
  EXPECT_EQ(grille.PPI(), 192);
  // With row and column sizing enabled, the row height and the width read from storage are kept.
  // The other column goes back to its default at the new ppi, 50 * 192 / 96 = 100, and not to
  // twice its 70.
  EXPECT_EQ(grille.DefaultRowHeight(), 22);
  EXPECT_EQ(grille.GetColWidths(0), 70);
  EXPECT_EQ(grille.GetColWidths(1), 100);
}

// The zoom level stays between 1 and 6. The owner is told which buttons still have an effect: plus
// goes off at 6, minus at 1.
TEST_F(TalmeoListe, ZoomEtMolette) {
  Grille->ZoomerDe(10);
  EXPECT_EQ(Grille->Zoom(), 6);
  EXPECT_EQ(Proprietaire.BoutonsZoom, std::make_pair(true, false));
  EXPECT_GT(Grille->FacteurZoom(), 1.0);
  Grille->ZoomerDe(-10);
  EXPECT_EQ(Grille->Zoom(), 1);

  Grille->resize(200, 100);
  auto molette = [&](int32_t ADelta, Qt::KeyboardModifiers AModif) {
    QWheelEvent ev(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, ADelta), Qt::NoButton, AModif,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(Grille.get(), &ev);
  };
  // One notch is 120. Zooming out at level 1 changes nothing, and the next notch up gives 2
  // straight away, so the refused notch is not owed.
  molette(-120, Qt::ControlModifier);
  EXPECT_EQ(Grille->Zoom(), 1);
  EXPECT_EQ(Proprietaire.BoutonsZoom, std::make_pair(false, true));
  molette(120, Qt::ControlModifier);
  EXPECT_EQ(Grille->Zoom(), 2);

  Grille->SetZoomAutorise(false);
  // Once zoom is forbidden the request is dropped silently and the level stays where it was.
  Grille->ZoomerDe(1);
  EXPECT_EQ(Grille->Zoom(), 2);
}

TEST_F(TalmeoListe, MenuContextuelEtBulles) {
  TQzPopupMenu menu;
  menu.addAction(u"Copier"_s);
  Grille->SetPopupMenu(&menu);
  Grille->SetDefaultRowHeight(20);
  Grille->resize(340, 200);
  // (-1, -1) stands for a request without a pointer position. The menu is then placed by the
  // selected row, so with no selection there is nowhere to open it.
  EXPECT_FALSE(Grille->MenuContextuel(QPoint(-1, -1)));
  EXPECT_FALSE(Grille->MenuContextuel(QPoint(100, 60)));  // a row not selected
  Grille->FLignesSelectionnees = {2};
  // y = 60 falls in row 2, which covers 52 to 72. The same click was refused just before, when
  // that row was not selected.
  EXPECT_TRUE(Grille->MenuContextuel(QPoint(100, 60)));
  menu.close();
  EXPECT_TRUE(Grille->MenuContextuel(QPoint(-1, -1)));
  EXPECT_EQ(Grille->DernierPointMenu(), QPoint(64, 72));  // bottom-right of row 2, column 0
  menu.close();

  auto bulle = [&] {
    QHelpEvent ev(QEvent::ToolTip, QPoint(10, 10), Grille->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(Grille.get(), &ev);
  };
  bulle();
  // No source has been added yet, so there is no hint and no delay.
  EXPECT_EQ(Grille->DelaiReaffichageHint(), 0);
  Grille->AjouterSourceHint([](const QPoint&) { return QString(); });
  Grille->AjouterSourceHint([](const QPoint& p) { return u"bulle %1"_s.arg(p.x()); });
  Grille->AjouterSourceHint([](const QPoint&) { return u"jamais"_s; });
  Grille->activateWindow();
  QApplication::setActiveWindow(Grille.get());
  bulle();
  // Sources are asked in the order they were added. The first returns an empty text and is
  // skipped, the second answers with x = 10, and the third is not used.
  EXPECT_EQ(Grille->DernierHint(), u"bulle 10"_s);
  EXPECT_EQ(Grille->DelaiReaffichageHint(), 400);
  // The application's hint window shows it, as it shows every other control's.
  TQzHintCommun* fenetre = THintManager::Application().FenetreHint();
  ASSERT_NE(fenetre, nullptr);
  EXPECT_TRUE(fenetre->isVisible());
  EXPECT_FALSE(QToolTip::isVisible());
  // The hint manager belongs to the whole application, so its window is hidden here rather than
  // left on screen for the next test.
  THintManager::Application().CacherHint();
}

// Ten million rows: every walk starts at the top-left row, so the geometry and the wheel answer at once.
TEST_F(TalmeoListe, GrilleVirtuelle) {
  Grille->SetRowCount(10'000'000);
  Grille->SetDefaultRowHeight(20);
  Grille->resize(340, 31 + 5 * 21);
  auto molette = [&](int32_t ADelta) {
    QWheelEvent ev(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, ADelta), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(Grille.get(), &ev);
  };
  molette(-120);
  EXPECT_EQ(Grille->TopRow(), 2);
  molette(120);
  molette(120);
  // Two notches up after one down: the second has nothing left to scroll, and the top row stays at
  // 1, just under the fixed row.
  EXPECT_EQ(Grille->TopRow(), 1);

  Grille->RendreVisible({1, 9'999'999});
  EXPECT_EQ(Grille->TopRow(), 9'999'995);
  molette(-120);
  // The last row is already at the bottom of the five visible ones (9,999,995 to 9,999,999), so a
  // notch down must not scroll past the end.
  EXPECT_EQ(Grille->TopRow(), 9'999'995);
  TListOrqDrawInfo info;
  Grille->CalcDrawInfo(info);
  EXPECT_EQ(info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vComplete), 9'999'999);
  EXPECT_EQ(Grille->CalcCoordFromPoint(70, 31 + 4 * 21 + 3, info), (TListCoord{1, 9'999'999}));
  // The top is 31 + 4 * 21 = 115, as for any fifth visible row: coordinates depend on the distance
  // from the top row and not on the row number.
  EXPECT_EQ(Grille->CellRectInfo(1, 9'999'999, info, true), (TRect{65, 115, 129, 135}));
}

// A change of size either succeeds or leaves no trace. When the owner throws, counts, heights and
// widths return to what they were, including those set by hand.
TEST_F(TalmeoListe, EchecDuChangementDeTaille) {
  Grille->SetRowHeights(2, 40);
  Grille->SetColWidths(1, 80);
  Proprietaire.Journal.clear();
  Proprietaire.EchecNombreLignes = true;
  EXPECT_THROW(Grille->ChangerTaille(8, 9, true), std::runtime_error);
  EXPECT_EQ(Grille->ColCount(), 5);
  EXPECT_EQ(Grille->RowCount(), 5);
  // Rows given no height of their own are stored as 0, and only row 2 has its 40. Columns store
  // their real widths, hence 64 everywhere but in column 1.
  EXPECT_EQ(Grille->Hauteurs(), (TExtents{5, 0, 0, 40, 0, 0}));
  EXPECT_EQ(Grille->Largeurs(), (TExtents{5, 64, 80, 64, 64, 64}));
  // A failed change still updates the search, with false; the successful one below passes true.
  EXPECT_EQ(Proprietaire.Journal, QStringList{u"autre"_s});
  Proprietaire.EchecNombreLignes = false;
  Grille->ChangerTaille(8, 5, true);
  // The three added columns get the default 64 and the existing ones keep their widths, the 80
  // included.
  EXPECT_EQ(Grille->Largeurs(), (TExtents{8, 64, 80, 64, 64, 64, 64, 64, 64}));
  EXPECT_EQ(Proprietaire.Journal.last(), u"meme"_s);
}

// Replaces the column fit by a counter, so the test sees when the posted message is handled
// without depending on widths.
class TGrilleAjustee : public TTalmeoListe {
 public:
  using TTalmeoListe::TTalmeoListe;
  void AjusterLargeurColonne() override { ++Ajustements; }
  int32_t Ajustements = 0;
};

TEST_F(TalmeoListe, MessagesDeLaFenetre) {
  // The arrows stay with the grid: no shortcut takes them.
  for (int touche : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
    QKeyEvent ev(QEvent::ShortcutOverride, touche, Qt::NoModifier);
    // Qt events start out accepted, so without this call the check below would pass even if the
    // grid did nothing.
    ev.ignore();
    QApplication::sendEvent(Grille.get(), &ev);
    EXPECT_TRUE(ev.isAccepted()) << touche;
  }
  EXPECT_EQ(Grille->focusPolicy(), Qt::StrongFocus);

  // The split cursors over the sizing zones.
  Grille->SetOptions(Grille->Options() + TListOptions{TListOption::goColSizing, TListOption::goRowSizing});
  Grille->SetDefaultRowHeight(20);
  Grille->resize(340, 200);
  Grille->MettreAJourDrawInfo();
  auto survol = [&](int AX, int AY) {
    QMouseEvent ev(QEvent::MouseMove, QPointF(AX, AY), Grille->mapToGlobal(QPointF(AX, AY)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Grille.get(), &ev);
    return Grille->cursor().shape();
  };
  // With columns of 64 and rows of 20, the column zone covers x 125 to 134 and the row zone y 48
  // to 54; the last point is outside both, and the arrow must come back.
  EXPECT_EQ(survol(130, 10), Qt::SplitHCursor);
  EXPECT_EQ(survol(20, 51), Qt::SplitVCursor);
  EXPECT_EQ(survol(100, 100), Qt::ArrowCursor);

  Proprietaire.Journal.clear();
  QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(Grille.get(), &entree);
  QEvent sortie(QEvent::Leave);
  QApplication::sendEvent(Grille.get(), &sortie);
  EXPECT_EQ(Proprietaire.Journal, (QStringList{u"enter"_s, u"leave"_s}));

  // The column fit runs later, from the event loop.
  TGrilleAjustee grille(&Proprietaire);
  grille.PosterMessage(TTalmeoListe::MSG_AJUSTER_COLONNE);
  // Checked before the event loop runs: a grid that fitted the column at once would already show 1
  // here.
  EXPECT_EQ(grille.Ajustements, 0);
  QApplication::processEvents();
  EXPECT_EQ(grille.Ajustements, 1);
}

TEST_F(TalmeoListe, SaisieCustomEditionEtCouleurs) {
  Grille->SetDefaultRowHeight(20);
  Grille->resize(340, 200);
  IPtr<ISaisieCustomEdition> saisie = Grille->SaisieCustomEdition();
  ASSERT_TRUE(saisie);
  // The rectangle passed in only points to a cell. Its centre (140, 82) lies in column 2, row 3,
  // and the answer is that whole cell.
  EXPECT_EQ(saisie->RectangleSaisie(TRect{131, 74, 150, 90}), (TRect{130, 73, 194, 93}));
  const int32_t taille = saisie->TaillePoliceSaisie();
  Grille->ZoomerDe(2);
  // The font of the edit control follows the zoom, one size per level, so the text does not change
  // size when editing starts.
  EXPECT_EQ(saisie->TaillePoliceSaisie(), taille + 2);
  EXPECT_TRUE(Supports<ISelectionManagerListe>(saisie));

  TJeuxCouleurs jeu = JeuCouleursPredefini(u"Bleu"_s);
  Grille->AppliquerJeuCouleurs(jeu);
  EXPECT_EQ(Grille->CouleurContraste(), jeu.CouleurFoncee);
  EXPECT_EQ(Grille->CouleurSelonEtatCellule({TGridDrawStateFlag::gdFixed}), CouleurRGB(0xE2E2E2));
  EXPECT_EQ(Grille->CouleurSelonEtatCellule({TGridDrawStateFlag::gdAlternate1}), CouleurRGB(0xF8F8F8));
  EXPECT_EQ(Grille->CouleurSelonEtatCellule({TGridDrawStateFlag::gdNotEditable}), CouleurRGB(0xEDEDED));
  EXPECT_EQ(Grille->CouleurSelonEtatCellule({TGridDrawStateFlag::gdDeactivate}), CouleurRGB(0x949494));
}

// A custom edit ends the one in progress, scrolls its cell into view and lets the panel change its rectangle;
// the edit control then takes the square of the cell's buttons inside it.
TEST_F(TalmeoListe, EditionCustomDUneCellule) {
  Grille->SetDefaultRowHeight(20);
  Grille->SetRowCount(50);
  Grille->resize(340, 200);
  // The owner will take 10 pixels off the right of the cell, which makes its change visible in the
  // rectangles compared below.
  Proprietaire.RetraitEdition = 10;
  Grille->EditerCelluleCustom({2, 40});
  EXPECT_TRUE(Grille->EditionCustom());
  EXPECT_EQ(Grille->CelluleEditionCustom(), (TListCoord{2, 40}));
  EXPECT_TRUE(Grille->CellRect(2, 40, true).Bottom > 0);  // scrolled into view
  TRect attendu = Grille->CellRect(2, 40, true);
  attendu.Right -= 10;
  EXPECT_EQ(Grille->RectEditionCustom(), attendu);
  EXPECT_EQ(Grille->RectEdition(), attendu);
  EXPECT_TRUE(Proprietaire.Journal.contains(u"edit 2,40"_s));

  IPtr<ISaisieCustomEdition> saisie = Grille->SaisieCustomEdition();
  const int32_t marge = Grille->MargeCellule(), cote = Grille->HauteurPictoLigne();
  // While a custom edit is open the argument no longer chooses the cell: {0, 0, 5, 5} lies over
  // the titles, yet the square lands inside the edited cell. The call also marks the control as
  // placed on that edit.
  const TRect carre = saisie->RectangleSaisie(TRect{0, 0, 5, 5});
  EXPECT_EQ(carre.Left, attendu.Left + marge);
  EXPECT_EQ(carre.Right, attendu.Right - marge);
  EXPECT_EQ(carre.Bottom - carre.Top, cote);
  EXPECT_TRUE(Grille->ControleSurEditionCustom());
  // A cell too low for the square gets it centred; no margin leaves the rectangle alone.
  EXPECT_EQ(Grille->RectCarreCellule(TRect{0, 10, 40, 10 + cote}, marge).Top, 10);
  EXPECT_EQ(Grille->RectCarreCellule(TRect{0, 10, 40, 30}, 0), (TRect{0, 10, 40, 30}));

  Grille->EditerCelluleCustom({3, 41});
  EXPECT_EQ(Grille->CelluleEditionCustom(), (TListCoord{3, 41}));
  // Starting another edit clears the mark set by RectangleSaisie: the control has not yet been
  // placed in the new cell.
  EXPECT_FALSE(Grille->ControleSurEditionCustom());
  Grille->TerminerEditionCustom();
  EXPECT_FALSE(Grille->EditionCustom());
  // (-1, -1) and an empty rectangle are the resting values, which callers can tell from a real
  // cell.
  EXPECT_EQ(Grille->CelluleEditionCustom(), (TListCoord{-1, -1}));
  EXPECT_TRUE(RectVide(Grille->RectEdition()));
  // Without a custom edit the control takes the cell under its centre.
  EXPECT_EQ(saisie->RectangleSaisie(TRect{131, 74, 150, 90}), Grille->CellRect(2, Grille->MouseCoord(140, 82).Y, true));
}

// One row of the colour table: a level, the number of levels and the colour expected. Attendu is a
// plain function pointer, so the lambdas in the table may not capture anything and get the colour
// set as an argument.
struct CasNiveau {
  int32_t Niveau, Maximum;
  TColor (*Attendu)(const TJeuxCouleurs&);
};

// Level rows take the colour set's colours then the greys as the list gets deeper; the deepest level looks
// like a row that cannot be edited; totals keep their greys in both themes.
TEST_F(TalmeoListe, CouleursDesNiveauxEtDesTotaux) {
  const TJeuxCouleurs jeu = JeuCouleursPredefini(u"Bleu"_s);
  Grille->AppliquerJeuCouleurs(jeu);
  // The colour depends on the level and the depth together: level 1 is CouleurClaire among 2
  // levels, CouleurMoyen among 3 and CouleurFoncee among 6.
  const CasNiveau cas[] = {
      {1, 2, [](const TJeuxCouleurs& j) { return j.CouleurClaire; }},
      {1, 3, [](const TJeuxCouleurs& j) { return j.CouleurMoyen; }},
      {2, 3, [](const TJeuxCouleurs& j) { return j.CouleurClaire; }},
      {3, 5, [](const TJeuxCouleurs&) { return CouleurRGB(0xD9DBDC); }},
      {4, 5, [](const TJeuxCouleurs&) { return CouleurRGB(0xE2E2E2); }},
      {1, 6, [](const TJeuxCouleurs& j) { return j.CouleurFoncee; }},
      {2, 7, [](const TJeuxCouleurs& j) { return j.CouleurMoyen; }},
      {3, 8, [](const TJeuxCouleurs& j) { return j.CouleurClaire; }},
      {4, 9, [](const TJeuxCouleurs&) { return CouleurRGB(0xD9DBDC); }},
      {7, 9, [](const TJeuxCouleurs&) { return CouleurRGB(0xE2E2E2); }},
  };
  for (const CasNiveau& c : cas)
    EXPECT_EQ(Grille->CouleurFondNiveau({}, c.Niveau, c.Maximum), c.Attendu(jeu)) << c.Niveau << "/" << c.Maximum;
  using enum TOrqDrawState;
  EXPECT_EQ(Grille->CouleurFondNiveau({gdAlternate1}, 3, 3), Grille->CouleurFondCellule({gdAlternate1, gdNotEditable}));
  // Selection comes before the level colours, for the background and for the text; without it, the
  // text is chosen to be readable on the level's background.
  EXPECT_EQ(Grille->CouleurFondNiveau({gdSelected}, 1, 3), Grille->CouleurSelection());
  EXPECT_EQ(Grille->CouleurTexteNiveau({gdSelected}, 1, 3), clHighlightText);
  EXPECT_EQ(Grille->CouleurTexteNiveau({}, 1, 3), CouleurTexteLisible(jeu.CouleurMoyen));
  // -1 stands for the list's own level count.
  Proprietaire.Niveaux = 6;
  // With the owner answering 6, this is the case 1 of 6 from the table above, found without
  // passing the maximum.
  EXPECT_EQ(Grille->CouleurFondNiveau({}, 1, -1), jeu.CouleurFoncee);
  EXPECT_TRUE(TTalmeoListe::NiveauNonTerminal(2, 0));
  EXPECT_FALSE(TTalmeoListe::NiveauNonTerminal(2, 2));

  // The theme is an option shared by the whole program. It is saved here and restored after the
  // loop so that later tests do not inherit the dark mode.
  const bool sombreAvant = EstThemeSombre();
  auto theme = [](bool ASombre) {
    PublicationOptionsLibrairies().Modifier(
        [ASombre](TypeOptionsLibrairies& o) { o.GestionThemesVCL.ModeSombre = ASombre; });
  };
  for (bool sombre : {false, true}) {
    theme(sombre);
    // The colour set is applied again after each change of theme, so the colours checked are those
    // the grid works out under that theme.
    Grille->AppliquerJeuCouleurs(jeu);
    TColor fond = 0, texte = 0;
    Grille->CouleursTotal(fond, texte, {}, TypeTotalStyle::tsDarkTotal);
    EXPECT_EQ(fond, CouleurRGB(0x6B6E77));
    EXPECT_EQ(texte, clWhite);
    Grille->CouleursTotal(fond, texte, {gdAlternate1}, TypeTotalStyle::tsDarkTotal);
    // An alternate row changes the grey of a dark total from 0x6B6E77 to 0x4B4B4B.
    EXPECT_EQ(fond, CouleurRGB(0x4B4B4B));
    Grille->CouleursTotal(fond, texte, {gdAlternate2}, TypeTotalStyle::tsLightTotal);
    EXPECT_EQ(fond, CouleurRGB(0xEDEDED));
    EXPECT_EQ(texte, clBlack);
    Grille->CouleursTotal(fond, texte, {gdSelected, gdAlternate2}, TypeTotalStyle::tsAverage);
    // Selection also wins over the total's style and the alternate row, for both colours.
    EXPECT_EQ(fond, Grille->CouleurSelection());
    EXPECT_EQ(texte, clHighlightText);
  }
  theme(sombreAvant);
  EXPECT_EQ(Grille->CouleurBoutonCumul(true), jeu.CouleurFoncee);
  EXPECT_EQ(Grille->CouleurBoutonCumul(false), CouleurRGB(0x4B4B4B));
}

}  // namespace TestTalmeoListeNs
