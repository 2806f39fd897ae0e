// Every window opens whole on the screen of its owner: the rectangle rule, then windows shown on a 1024 × 650
// screen through the application's placement.

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Fiches/PlacementFenetres.h"
#include "OutilsFiches.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>
#include <memory>

namespace {

struct CasFenetreEntiere {
  const char* Nom;
  TRect Client;
  QMargins Cadre;
  TRect Attendu;
};

class RectFenetreEntiereCas : public ::testing::TestWithParam<CasFenetreEntiere> {};

const TRect PetitEcran{0, 0, 1024, 650};

TEST_P(RectFenetreEntiereCas, LeCadreTientDansLaZone) {
  const CasFenetreEntiere& c = GetParam();
  EXPECT_EQ(RectFenetreEntiere(c.Client, c.Cadre, PetitEcran), c.Attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, RectFenetreEntiereCas,
    ::testing::Values(
        CasFenetreEntiere{"DejaEntiere", TRect{100, 100, 500, 400}, QMargins(4, 30, 4, 4), TRect{100, 100, 500, 400}},
        // The main window's client area is the screen's: its title bar pushed its bottom 40 pixels off the screen.
        CasFenetreEntiere{"TitreDeQuarantePixels", TRect{0, 40, 1024, 690}, QMargins(0, 40, 0, 0),
                          TRect{0, 40, 1024, 650}},
        CasFenetreEntiere{"PasseLesBordsDroitEtBas", TRect{900, 500, 1200, 700}, QMargins(2, 20, 2, 2),
                          TRect{722, 448, 1022, 648}},
        CasFenetreEntiere{"PlusGrandeQueLEcran", TRect{300, 200, 1900, 1200}, QMargins(2, 20, 2, 2),
                          TRect{2, 20, 1022, 648}},
        CasFenetreEntiere{"AvantLeCoinHautGauche", TRect{-200, -50, 300, 250}, QMargins(), TRect{0, 0, 500, 300}}),
    [](const auto& i) { return std::string(i.param.Nom); });

class PlacementFenetres : public FixtureEcrans {
 protected:
  void SetUp() override {
    FixtureEcrans::SetUp();
    // A 1024 × 650 screen, a second one on its right.
    DefinirMoniteurs({TMoniteur{PetitEcran, PetitEcran, 96}, TMoniteur{TRect{1024, 0, 2944, 1080},
                                                                       TRect{1024, 0, 2944, 1080}, 96}});
    InstallerPlacementFenetres();
  }
};

TEST_F(PlacementFenetres, UneFenetreTropGrandeSOuvreEntiereSurLePetitEcran) {
  QWidget fenetre;
  fenetre.setMinimumSize(900, 800);
  // Mostly on the small screen, past its right and bottom edges.
  fenetre.setGeometry(0, 0, 1100, 900);
  fenetre.show();
  EXPECT_TRUE(QRectDe(PetitEcran).contains(fenetre.frameGeometry()))
      << fenetre.frameGeometry().x() << "," << fenetre.frameGeometry().y() << " "
      << fenetre.frameGeometry().width() << "×" << fenetre.frameGeometry().height();
  EXPECT_LE(fenetre.minimumHeight(), 650);
}

TEST_F(PlacementFenetres, UneFenetreSOuvreSurLEcranDeSonProprietaireEtAuDessusDeLui) {
  QWidget proprietaire;
  proprietaire.setGeometry(1200, 100, 800, 600);
  proprietaire.show();
  // Its own rules put it on the first screen, past its edge.
  auto* fenetre = new QWidget(&proprietaire, Qt::Window);
  fenetre->setGeometry(900, 500, 400, 300);
  fenetre->show();
  EXPECT_TRUE(QRect(1024, 0, 1920, 1080).contains(fenetre->frameGeometry()))
      << fenetre->frameGeometry().x() << "," << fenetre->frameGeometry().y();
  ASSERT_NE(fenetre->windowHandle(), nullptr);
  EXPECT_EQ(fenetre->windowHandle()->transientParent(), proprietaire.windowHandle());
}

}  // namespace
