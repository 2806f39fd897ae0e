// The smart search's drop-down on a real window system: run under Xvfb with the xcb platform by the
// Xvfb.PlacementSmartSearch test; skipped on any other platform.

#include "Listes/QzSmartSearch.h"

#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzListBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// Types a prefix into a search box in a real X11 window, then checks where the suggestion list
// opens, that the box keeps the focus and that keys sent to the box drive the list. The fixture
// skips other platforms and puts the window timers under manual control, so the test ends the
// search delay itself through Echoir.
class PlacementXcbSmartSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "plateforme xcb seulement";
    TMinuterieFenetre::DefinirManuelles(true);
  }
  // Also runs when SetUp has skipped the test.
  void TearDown() override { TMinuterieFenetre::DefinirManuelles(false); }
};

TEST_F(PlacementXcbSmartSearch, LaListeSOuvreSousLaBoiteSansPrendreLeFocus) {
  const QRect ecran = QGuiApplication::primaryScreen()->geometry();
  QWidget fenetre;
  fenetre.setGeometry(ecran.left() + 200, ecran.top() + 150, 400, 200);
  auto* boite = new TQzSmartSearch(&fenetre);
  boite->setGeometry(10, 10, 200, 20);
  for (const QString& t : {u"Lyon"_s, u"Lille"_s, u"Limoges"_s}) boite->GetListeItems().Add(t);
  fenetre.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
  fenetre.activateWindow();
  boite->setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));

  boite->setText(u"li"_s);
  ASSERT_TRUE(boite->MinuterieRecherche().Echoir());
  TQzListBoxForm* liste = boite->DropDownForm();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(liste));
  QTest::qWait(100);
  const QPoint origine = boite->mapToGlobal(QPoint(0, 0));
  // The list starts 2 pixels left of the box and covers its last pixel row: a 20-pixel box puts it
  // 19 below the origin.
  EXPECT_EQ(liste->geometry().topLeft(), QPoint(origine.x() - 2, origine.y() + boite->height() - 1));
  // Lowercase "li" keeps Lille and Limoges and drops Lyon.
  EXPECT_EQ(liste->ListBox()->count(), 2);
  EXPECT_EQ(QApplication::focusWidget(), boite) << "the drop-down does not take the focus";
  EXPECT_TRUE(fenetre.isActiveWindow());
  // Down reaches Limoges, the second match.
  QTest::keyClick(boite, Qt::Key_Down);
  QApplication::processEvents();
  QTest::keyClick(boite, Qt::Key_Return);
  EXPECT_FALSE(liste->isVisible());
  EXPECT_EQ(boite->text(), u"Limoges"_s);
}
}  // namespace
