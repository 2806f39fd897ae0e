// Where forms and hints go on the desktop: the rectangle computations, without windows.

#include "CommunProduits/Affichage/Fiches/PlacementFiche.h"

#include <gtest/gtest.h>

namespace {
const TRect Zone{0, 0, 1920, 1040};

// Nom ends up in the GoogleTest test name, so it must be unique and made of letters and digits.
struct CasPresDe {
  const char* Nom;
  TRect Rect;
  int32_t L, H;
  QPoint Attendu;
};

class PlacementPresDe : public ::testing::TestWithParam<CasPresDe> {};

TEST_P(PlacementPresDe, ChoisitLeCoteQuiTient) {
  const CasPresDe& c = GetParam();
  EXPECT_EQ(PositionPresDe(c.Rect, c.L, c.H, Zone), c.Attendu);
}

// The box goes left of the rectangle and below it if it fits: 900 - 400 = 500 and 320. With only
// 10 pixels on the left it starts at the right edge, 110, and where 1020 + 200 passes 1040 it goes
// above, at 1000 - 200 = 800.
INSTANTIATE_TEST_SUITE_P(
    Cas, PlacementPresDe,
    ::testing::Values(
        CasPresDe{"AGaucheEtDessous", TRect{900, 300, 1000, 320}, 400, 200, QPoint(500, 320)},
        CasPresDe{"PresDuBordGaucheADroite", TRect{10, 300, 110, 320}, 400, 200, QPoint(110, 320)},
        CasPresDe{"PresDuBasAuDessus", TRect{900, 1000, 1000, 1020}, 400, 200, QPoint(500, 800)},
        // Too wide for either side: against the edge away from the nearer corner.
        CasPresDe{"TropLargeCoinHautGauche", TRect{100, 100, 1800, 120}, 400, 200, QPoint(1520, 120)},
        CasPresDe{"TropLargeCoinBasDroite", TRect{120, 900, 1900, 1030}, 400, 200, QPoint(0, 700)}),
    [](const auto& i) { return std::string(i.param.Nom); });

TEST(PlacementFiche, PositionDansZoneRameneLaBoiteDansLaZone) {
  EXPECT_EQ(PositionDansZone(-50, 10, 300, 200, Zone), QPoint(0, 10));
  EXPECT_EQ(PositionDansZone(1800, 900, 300, 200, Zone), QPoint(1620, 840));
  EXPECT_EQ(PositionDansZone(0, 0, 300, 200, Zone), QPoint(0, 0));
}

// A box that fits is moved and keeps its 300 × 200 size; one larger than the zone becomes the
// zone.
TEST(PlacementFiche, ContenirRameneEtReduitALaZone) {
  EXPECT_EQ(ContenirDansZone(TRect{1800, -20, 2100, 180}, Zone), (TRect{1620, 0, 1920, 200}));
  EXPECT_EQ(ContenirDansZone(TRect{100, 100, 2500, 1500}, Zone), Zone);
}

TEST(PlacementFiche, CentrageTronqueVersZero) {
  EXPECT_EQ(PositionCentree(TRect{0, 0, 101, 51}, 50, 20), QPoint(25, 15));
  // (10 - 15) / 2 is -2.5, and rounding down would give -3 instead of -2.
  EXPECT_EQ(PositionCentree(TRect{0, 0, 10, 10}, 15, 15), QPoint(-2, -2));
}

TEST(PlacementFiche, HintQuiTientResteOuLaPlateformeLeMet) {
  // Starting at true shows that the call itself clears the flag.
  bool modifie = true;
  const TRect plateforme{500, 420, 700, 460};
  EXPECT_EQ(PlacerRectHint(plateforme, QPoint(500, 400), Zone, modifie), plateforme);
  EXPECT_FALSE(modifie);
}

TEST(PlacementFiche, HintQuiDepasseLeBasPasseAuDessusDuCurseur) {
  bool modifie = false;
  // The bottom, 1070, passes 1040, so the 40-pixel hint ends at the cursor's y, 1020.
  const TRect r = PlacerRectHint(TRect{500, 1030, 700, 1070}, QPoint(500, 1020), Zone, modifie);
  EXPECT_TRUE(modifie);
  EXPECT_EQ(r, (TRect{500, 980, 700, 1020}));
}

TEST(PlacementFiche, HintPlusGrandQueLaZoneEnPrendLaTaille) {
  bool modifie = false;
  const TRect r = PlacerRectHint(TRect{0, 0, 300, 1500}, QPoint(100, 100), Zone, modifie);
  EXPECT_TRUE(modifie);
  EXPECT_EQ(r.Height(), Zone.Height());
  EXPECT_EQ(r.Top, 0);
}
}  // namespace

#include "CommunProduits/Affichage/Bulles/QzInfoTypeWindow.h"

namespace {
// 1800 + 200 passes 1920, so the tip rises by 40, from 500 to 460. From 20 that would give -20, so
// it drops by 30 instead.
TEST(PlacementFiche, LaBulleDUnChampPasseAuDessusPresDuBordDroit) {
  const TRect bornes{0, 0, 1920, 1080};
  EXPECT_EQ(PositionInfoTip(QPoint(100, 500), 200, 40, 30, bornes), QPoint(100, 500));
  EXPECT_EQ(PositionInfoTip(QPoint(1800, 500), 200, 40, 30, bornes), QPoint(1800, 460));
  EXPECT_EQ(PositionInfoTip(QPoint(1800, 20), 200, 40, 30, bornes), QPoint(1800, 50));
}
}  // namespace
