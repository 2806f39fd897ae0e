/*
 * Sends keys to the grid of a ten-row panel and checks how the selection moves and what the panel
 * reports through its callbacks. A callback can also steer the grid: it picks cell or row
 * selection, turns typed text into a line, or takes a key away. Timers are switched to manual for
 * the life of the fixture, so the typed-text timer runs out when a test says so.
 */
#include "Listes/QzSkinListe.h"

#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace TestQzSkinListeSelectionNs {

// A panel of 10 data rows: the keys reach its grid as the user types them.
class QzSkinListeSelection : public ::testing::Test {
 protected:
  QzSkinListeSelection() {
    TMinuterieFenetre::DefinirManuelles(true);
    FListe.resize(400, 300);
    FListe.SetRowCount(11);
    FListe.show();
    FListe.SurSelection = [this](QObject*) { ++FSelections; };
  }
  // The switch is static, so it is turned off again for the tests that follow.
  ~QzSkinListeSelection() override { TMinuterieFenetre::DefinirManuelles(false); }
  TTalmeoListe* Grille() { return FListe.Grille(); }
  std::vector<int32_t> Lignes() { return Grille()->FLignesSelectionnees; }

  TQzSkinListe FListe;
  int32_t FSelections = 0;
};

TEST_F(QzSkinListeSelection, LesFlechesSelectionnentEtLaListeLeDit) {
  Grille()->SelectionnerLigneSeule({1, 1});
  EXPECT_EQ(FSelections, 1);
  EXPECT_EQ(FListe.NombreLignesSelectionnees(), 1);
  QTest::keyClick(Grille(), Qt::Key_Down);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2}));
  EXPECT_EQ(FSelections, 2);
  int32_t blocs = 0;
  FListe.SurRequeteSelectionBlocEvt = [&blocs](QObject*) { ++blocs; };
  QTest::keyClick(Grille(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(blocs, 1);
}

TEST_F(QzSkinListeSelection, LeGenreDeSelectionDeLaListeBasculeLaGrille) {
  // Rows from 5 on select by cell, the others by row, so crossing between 4 and 5 flips
  // goCellSelect both ways.
  FListe.OnSelectKind = [](TQzCustomSkinListe*, int32_t, int32_t ARow, TypeCellSelectKind& AGenre) {
    AGenre = ARow >= 5 ? TypeCellSelectKind::ctkCell : TypeCellSelectKind::ctkRow;
  };
  Grille()->SelectionnerLigneSeule({2, 4});
  QTest::keyClick(Grille(), Qt::Key_Down);
  EXPECT_TRUE(FListe.Options().Contient(TListOption::goCellSelect));
  EXPECT_EQ(Grille()->FCellulesSelectionnees.Cellules(), (std::vector<TListCoord>{{2, 5}}));
  QTest::keyClick(Grille(), Qt::Key_Up);
  EXPECT_FALSE(FListe.Options().Contient(TListOption::goCellSelect));
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{4}));
  // Selecting everything asks the list for each cell.
  TListOptions options = FListe.Options();
  options.Inclure(TListOption::goCellSelect);
  FListe.SetOptions(options);
  Grille()->ToutSelectionner();
  // Rows 5 to 10 accept cells, which makes six rows times the columns.
  EXPECT_EQ(Grille()->FCellulesSelectionnees.Nombre(), 6 * FListe.ColCount());
}

TEST_F(QzSkinListeSelection, LeParseurDeLaListeChoisitLaLigne) {
  QStringList recus;
  // Receives the text typed so far and returns the line to select: "a" gives 4, then "ab" gives 5.
  FListe.SurParseurEvt = [&recus](QObject*, const QString& ATexte) {
    recus.append(ATexte);
    return ATexte.size() + 3;
  };
  QTest::keyClicks(Grille(), u"ab"_s);
  EXPECT_EQ(recus, (QStringList{u"a"_s, u"ab"_s}));
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{5}));
  EXPECT_EQ(Grille()->ModeRecherche(), 2);
  // The timer running out forgets the typed text, so the next key starts a new search.
  EXPECT_TRUE(Grille()->MinuterieRecherche().Echoir());
  EXPECT_TRUE(Grille()->RechercheSaisie().isEmpty());
}

TEST_F(QzSkinListeSelection, OnKeyDownVoitLesTouchesEtPeutLesPrendre) {
  std::vector<int> touches;
  FListe.OnKeyDown = [&touches](QObject*, int& AKey, Qt::KeyboardModifiers) {
    touches.push_back(AKey);
    // Setting the key to 0 takes it: the selection stays on 3 and Down goes to 4.
    if (AKey == Qt::Key_End) AKey = 0;
  };
  Grille()->SelectionnerLigneSeule({1, 3});
  QTest::keyClick(Grille(), Qt::Key_End);
  QTest::keyClick(Grille(), Qt::Key_Down);
  EXPECT_EQ(touches, (std::vector<int>{Qt::Key_End, Qt::Key_Down}));
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{4})) << "End was taken by the list";
}

TEST_F(QzSkinListeSelection, SansTriLaColonneDeTriEstAbsente) {
  EXPECT_EQ(FListe.ColonneTri(1), -1);
  EXPECT_EQ(FListe.SensTri(1), 1);
  FListe.SetNombreTris(1);
  // The sort cursor now exists but has no column, which reads the same as no sort.
  EXPECT_EQ(FListe.ColonneTri(1), -1) << "a cursor without a column";
  EXPECT_EQ(FListe.ColonneTri(2), -1);
}

}  // namespace TestQzSkinListeSelectionNs
