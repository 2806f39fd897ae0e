// The one check of top-level placement on a real window system: run under Xvfb with the xcb platform by the
// Xvfb.PlacementDesFiches test; skipped on any other platform.

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Fiches/QzForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class PlacementXcb : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "plateforme xcb seulement";
  }
};

TEST_F(PlacementXcb, UneFicheVaAuPointDemandeEtTientDansLEcran) {
  const TRect zone = TRectDe(QGuiApplication::primaryScreen()->availableGeometry());
  TQzCustomForm fiche;
  fiche.SetBounds(0, 0, 300, 200);
  fiche.PlacerA(QPoint(zone.Left + 200, zone.Top + 150));
  fiche.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
  EXPECT_EQ(fiche.geometry().topLeft(), QPoint(zone.Left + 200, zone.Top + 150));

  TQzCustomForm grande;
  grande.SetBounds(0, 0, zone.Width() + 300, 200);
  grande.PlacerA(QPoint(zone.Left, zone.Top));
  grande.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grande));
  EXPECT_LE(grande.geometry().width(), zone.Width());
  EXPECT_TRUE(grande.HorzScrollBar().Visible);
}
}  // namespace
