// Sizing a grid panel to its controls, the span rule, the aligned controls, and the placement hooks that keep
// nothing.

#include "Dialogues/UtilitaireCP_Affichage.h"

#include "Application/Systeme/MagasinRegistre.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "CommunProduits/Affichage/Fiches/QzGridPanel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Exercises the fitting of a grid panel to its controls, the centring of controls in a row and the
// window placement hooks. The fixture builds a 300 by 100 panel of three columns and two rows; a
// test fills it through Controle, runs an adjusting function and reads the sizes back through
// Tailles. Columns and rows start in percent and become absolute once fitted to their largest
// control, and the panel then takes their sum where its alignment lets it.
class AjustementGridPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    FParent.resize(500, 400);
    FPanel = new TQzGridPanel(&FParent);
    FPanel->setGeometry(0, 0, 300, 100);
    FPanel->ColumnCollection = {TElementGrille{}, TElementGrille{}, TElementGrille{}};
    FPanel->RowCollection = {TElementGrille{}, TElementGrille{}};
  }
  QWidget* Controle(int32_t ALargeur, int32_t AHauteur, int32_t AColonne, int32_t ALigne, int32_t AColSpan = 1,
                    int32_t ARowSpan = 1) {
    auto* w = new QWidget;
    w->resize(ALargeur, AHauteur);
    FPanel->AjouterControle(w, AColonne, ALigne, AColSpan, ARowSpan);
    return w;
  }
  // Gives -1 for an element that is not absolute, so one comparison shows both the sizes and which
  // elements kept another style.
  std::vector<double> Tailles(const std::vector<TElementGrille>& AElements) {
    std::vector<double> t;
    for (const TElementGrille& e : AElements) t.push_back(e.SizeStyle == TSizeStyle::ssAbsolute ? e.Value : -1);
    return t;
  }
  QWidget FParent;
  // Child of FParent, which deletes it.
  TQzGridPanel* FPanel = nullptr;
};

TEST_F(AjustementGridPanel, UnControleSurDeuxLignesNAgranditQueLaDerniere) {
  Controle(40, 20, 0, 0);
  Controle(50, 30, 0, 1);
  QWidget* grand = Controle(60, 60, 1, 0, 1, 2);
  Controle(70, 10, 2, 0);
  AjusterGridPanel(FPanel);
  // Single-cell controls ask for 20 and 30. The spanning one needs 60, so the last row grows to 60
  // - 20 = 40 and the first stays at 20.
  EXPECT_EQ(Tailles(FPanel->RowCollection), (std::vector<double>{20, 40}));
  EXPECT_EQ(Tailles(FPanel->ColumnCollection), (std::vector<double>{50, 60, 70}));
  EXPECT_EQ(FPanel->size(), QSize(180, 60));
  EXPECT_EQ(grand->height(), 60);

  // The rule alone: a first cell already as large as the span changes nothing.
  FPanel->RowCollection = {TElementGrille{TSizeStyle::ssAbsolute, 70}, TElementGrille{TSizeStyle::ssAbsolute, 5}};
  // A span over rows 0 to 1 that needs 60; false selects the rows. The first row alone covers it
  // with 70, so the last keeps its 5.
  TypeSpanAjust::Create(0, 1, 60).AjusterSur(FPanel, false);
  EXPECT_EQ(Tailles(FPanel->RowCollection), (std::vector<double>{70, 5}));
}

TEST_F(AjustementGridPanel, LesMargesComptentDansLeBesoin) {
  QWidget* w = Controle(40, 20, 0, 0);
  DefinirMarges(w, QMargins(3, 2, 5, 4), true);
  AjusterGridPanel(FPanel);
  // Height 20 + 2 + 4 = 26, and width 40 + 3 + 5 = 48 for the column.
  EXPECT_EQ(FPanel->RowCollection[0].Value, 26);
  EXPECT_EQ(FPanel->ColumnCollection[0].Value, 48);
}

// One alignment, and whether the panel's width then comes from the sum of its columns or stays as
// its parent sets it.
struct CasAlignementPanel {
  TAlign Alignement;
  bool LargeurDesColonnes;
};

class AlignementGridPanel : public AjustementGridPanel, public ::testing::WithParamInterface<CasAlignementPanel> {};

TEST_P(AlignementGridPanel, LaLargeurVientDuParentOuDesColonnes) {
  DefinirAlignement(FPanel, GetParam().Alignement);
  // When the parent rules the width, this column keeps its percentage and takes what is left;
  // otherwise it becomes absolute like the others.
  FPanel->ColumnCollection[2] = TElementGrille{TSizeStyle::ssPercent, 100};
  Controle(40, 20, 0, 0);
  Controle(50, 20, 1, 0);
  Controle(70, 20, 2, 0);
  // Where the columns are absolute it fits in 50 + 70 = 120; where the last one is in percent,
  // that column absorbs the need and column 1 stays at 50.
  Controle(90, 20, 1, 1, 2);  // reaches the last column
  AjusterGridPanel(FPanel);
  if (GetParam().LargeurDesColonnes) {
    EXPECT_EQ(Tailles(FPanel->ColumnCollection), (std::vector<double>{40, 50, 70}));
    EXPECT_EQ(FPanel->width(), 160);
  } else {
    EXPECT_EQ(Tailles(FPanel->ColumnCollection), (std::vector<double>{40, 50, -1}));
    EXPECT_EQ(FPanel->ColumnCollection[2].Value, 100);
    EXPECT_EQ(FPanel->width(), 300);
  }
  // Two rows of 20: the height follows the rows whatever the alignment.
  EXPECT_EQ(FPanel->height(), 40);
}

INSTANTIATE_TEST_SUITE_P(Alignements, AlignementGridPanel,
                         ::testing::Values(CasAlignementPanel{TAlign::alClient, false},
                                           CasAlignementPanel{TAlign::alTop, false},
                                           CasAlignementPanel{TAlign::alLeft, true},
                                           CasAlignementPanel{TAlign::alNone, true}));

TEST_F(AjustementGridPanel, UnPanelCacheOuAbsentResteTelQuel) {
  Controle(40, 20, 0, 0);
  FPanel->hide();
  // Both functions leave a hidden panel before touching it, so the rows are still in percent.
  AjusterGridPanel(FPanel);
  AlignerControlesGridPanel(FPanel);
  EXPECT_EQ(FPanel->RowCollection[0].SizeStyle, TSizeStyle::ssPercent);
  EXPECT_EQ(FPanel->size(), QSize(300, 100));
  // A null panel is accepted and ignored.
  AlignerEtAjusterGridPanel(nullptr);
}

TEST_F(AjustementGridPanel, LesControlesAlignesSontCentresSurLaHauteurLaPlusGrande) {
  FPanel->RowCollection = {TElementGrille{}};
  QWidget* haut = Controle(40, 24, 0, 0);
  QWidget* bas = Controle(30, 15, 1, 0);
  DefinirMarges(bas, QMargins(2, 1, 2, 0), false);  // not aligned with margins: they go
  QWidget* large = Controle(80, 20, 1, 0, 2);
  AlignerControlesGridPanel(FPanel);
  EXPECT_EQ(MargesAlignement(haut), QMargins());
  // The tallest control, 24 high, sets the row. This one gets (24 - 15) / 2 = 4.5 as its top
  // margin, rounded to 4; the 20 high one gets 2.
  EXPECT_EQ(MargesAlignement(bas), QMargins(0, 4, 0, 0));  // 4.5 to the even neighbour
  EXPECT_EQ(MargesAlignement(large), QMargins(0, 2, 0, 0));
  EXPECT_EQ(Alignement(bas), TAlign::alLeft);
  // The last column is reached only by the spanning control, so this step leaves it in percent.
  EXPECT_EQ(Tailles(FPanel->ColumnCollection), (std::vector<double>{40, 30, -1}));
  EXPECT_EQ(FPanel->height(), 24);
  EXPECT_EQ(bas->geometry(), QRect(40, 4, 30, 15));

  AlignerEtAjusterGridPanel(FPanel);
  // The span of 80 now needs 80 - 30 = 50 from the last column.
  EXPECT_EQ(FPanel->size(), QSize(40 + 30 + 50, 24));
}

TEST(PlacementFenetre, LesCrochetsNeLaissentRienDansLeRegistre) {
  QTemporaryDir dossier;
  // Sends the store to files in the temporary folder before any form exists, so whatever the hooks
  // wrote would show up there.
  TMagasinRegistre::DefinirFichiers(dossier.filePath("machine.json"), dossier.filePath("utilisateur.json"));
  {
    // The inner block destroys the form before the checks, so a write made on closing would be
    // caught too.
    TQzSkinForm fiche;
    fiche.setGeometry(30, 40, 200, 100);
    RestaurerPlacementFenetre(&fiche, {"Software", "Talmeo"}, "Fiche", 0);
    fiche.show();
    EnregistrerPlacementFenetre(&fiche, {"Software", "Talmeo"}, "Fiche");
    EXPECT_EQ(fiche.size(), QSize(200, 100));
  }
  EXPECT_TRUE(QDir(dossier.path()).entryList(QDir::Files).isEmpty());
  EXPECT_FALSE(TMagasinRegistre::CleExiste(TypeRucheRegistre::Utilisateur, "\\Software\\Talmeo"));
  // The store's files are set for the whole program: they are unset here so that later tests do
  // not use a folder about to be deleted.
  TMagasinRegistre::DefinirFichiers(QString(), QString());
}

}  // namespace
