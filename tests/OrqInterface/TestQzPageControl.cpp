// The page control's tabs on screens of 96 and 144 ppi, the scroll box's bars, wheel, scroll hook, settled
// resize and colour, and the toolbar's cells by state.

#include "CommunProduits/Affichage/Fiches/QzPageControl.h"
#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "Dessin/Couleur.h"
#include "Dessin/JeuxCouleurs.h"
#include "OutilsMinuteries.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// Shows real widgets on the test screens and reads back their geometry, pixels and event counts.
// This fixture only adds a name to the manual timer base, while QzScrollBox also builds a box and
// its page. With manual timers a delayed notice waits until the test calls Echoir, which makes the
// settled resize predictable. Tests that read pixels first wait for the widget to be exposed.
class QzPageControl : public FixtureMinuteriesManuelles {};

TEST_F(QzPageControl, LesOngletsSuiventLaResolutionDeLEcran) {
  QScreen* const ecran96 = EcranDe(96);
  QScreen* const ecran144 = EcranDe(144);
  ASSERT_NE(ecran96, nullptr);
  ASSERT_NE(ecran144, nullptr);
  QWidget fiche;
  fiche.setScreen(ecran96);
  fiche.setGeometry(QRect(ecran96->geometry().topLeft() + QPoint(10, 10), QSize(300, 200)));
  auto* pages = new TQzPageControl(&fiche);
  pages->addTab(new QWidget, QStringLiteral("Général"));
  fiche.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
  EXPECT_EQ(pages->HauteurOnglets(), 20);
  EXPECT_EQ(pages->tabBar()->tabRect(0).height(), 20);
  // The height follows the ratio of the resolutions: 20 × 144 / 96 = 30. Going back to 96 ppi must
  // give 20 again, so the height cannot be scaled from its last value.
  for (const auto& [ecran, hauteur] : {std::pair{ecran144, 30}, std::pair{ecran96, 20}}) {
    fiche.setScreen(ecran);
    EXPECT_EQ(pages->HauteurOnglets(), hauteur);
    EXPECT_EQ(pages->tabBar()->tabRect(0).height(), hauteur);
  }
}

// A scroll box of 200 × 100 showing a page narrower and taller than itself.
class QzScrollBox : public FixtureMinuteriesManuelles {
 protected:
  void SetUp() override {
    FixtureMinuteriesManuelles::SetUp();
    FBoite = std::make_unique<TQzScrollBox>();
    FBoite->setGeometry(QRect(EcranDe(96)->geometry().topLeft() + QPoint(10, 10), QSize(200, 100)));
    FPage = new QWidget;
    FPage->resize(150, 1000);
    // The box takes ownership of the page, so TearDown only destroys the box and FPage must not be
    // deleted separately.
    FBoite->setWidget(FPage);
  }
  void TearDown() override {
    FBoite.reset();
    FixtureMinuteriesManuelles::TearDown();
  }
  // Only the angle is filled in, where 120 is one notch and a negative value scrolls down. The
  // event is delivered synchronously, so the bar can be read right after the call.
  void Molette(QWidget* AWidget, int ADelta) {
    QWheelEvent e(QPointF(5, 5), AWidget->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, ADelta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(AWidget, &e);
  }
  std::unique_ptr<TQzScrollBox> FBoite;
  QWidget* FPage = nullptr;
};

TEST_F(QzScrollBox, SeulesLesBarresUtilesSeMontrentEtLaMoletteDefileDe120) {
  int32_t notices = 0;
  FBoite->OnPostResize = [&](QObject*) { ++notices; };
  FBoite->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FBoite.get()));
  EXPECT_EQ(notices, 1) << "the resize before showing is told at once";
  EXPECT_FALSE(FBoite->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(FBoite->verticalScrollBar()->isVisible());
  // Column 170 is to the right of the page, which is 150 wide, so the pixel shows the box's own
  // background.
  EXPECT_EQ(Pixel(FBoite->grab().toImage(), 170, 5), CouleurRGB(0xF8F8F8));

  // The wheel reaches the viewport when no control inside took it.
  Molette(FBoite->viewport(), -240);
  // One unit of angle moves one pixel: -240 goes down to 240, then 120 comes back up to 120.
  EXPECT_EQ(FBoite->verticalScrollBar()->value(), 240);
  Molette(FBoite->viewport(), 120);
  EXPECT_EQ(FBoite->verticalScrollBar()->value(), 120);
  // From position 120 the box's own step would reach exactly 0. Stopping between 0 and 120 shows
  // that a different, smaller step was applied.
  FBoite->DefilementMolette = false;
  Molette(FBoite->viewport(), 120);
  EXPECT_GT(FBoite->verticalScrollBar()->value(), 0) << "the toolkit's own step";
  EXPECT_LT(FBoite->verticalScrollBar()->value(), 120);
}

TEST_F(QzScrollBox, UneSerieDeRedimensionnementsDonneUneSeuleNotice) {
  FBoite->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FBoite.get()));
  // Uses up the notices left by the first showing, which would otherwise be counted with those of
  // the series.
  while (FBoite->Minuterie().Echoir()) {
  }
  int32_t notices = 0;
  FBoite->OnPostResize = [&](QObject* ASender) {
    EXPECT_EQ(ASender, FBoite.get());
    ++notices;
  };
  // Six sizes, from 210 to 260, with events processed after each one, so each resize really
  // reaches the box before the next.
  for (int largeur = 210; largeur <= 260; largeur += 10) {
    FBoite->resize(largeur, 100);
    QApplication::processEvents();
  }
  EXPECT_EQ(notices, 0);
  // The first expiry delivers the notice and the second finds nothing left: the six resizes shared
  // a single pending timer.
  EXPECT_TRUE(FBoite->Minuterie().Echoir());
  EXPECT_EQ(notices, 1);
  EXPECT_FALSE(FBoite->Minuterie().Echoir());
}

TEST_F(QzScrollBox, UnCrochetQuiRemetZeroGardeLeHaut) {
  FBoite->show();
  std::vector<TScrollCode> codes;
  FBoite->OnVScroll = [&](QObject*, TScrollCode ACode, int32_t& APosition) {
    codes.push_back(ACode);
    // The position is passed by reference, so writing 0 here overrides the step the bar was about
    // to take. The code is still recorded each time.
    APosition = 0;
  };
  FBoite->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  FBoite->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(FBoite->verticalScrollBar()->value(), 0);
  EXPECT_EQ(codes, (std::vector<TScrollCode>{TScrollCode::scLineDown, TScrollCode::scPageDown}));
  FBoite->OnVScroll = nullptr;
  // The same page step now moves the bar, which shows that the hook was what held it at the top.
  FBoite->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_GT(FBoite->verticalScrollBar()->value(), 0);
}

TEST_F(QzPageControl, LesBoutonsDeLaBarreSontDesCellulesColorees) {
  TQzToolBar barre;
  EXPECT_EQ(barre.JeuCouleurs.Nom, QStringLiteral("NEUTRE"));
  QToolButton* inactif = barre.AjouterBouton(QStringLiteral("Inactif"));
  QToolButton* enfonce = barre.AjouterBouton(QStringLiteral("Enfoncé"));
  QToolButton* repos = barre.AjouterBouton(QStringLiteral("Repos"));
  inactif->setEnabled(false);
  // Sets the pressed state directly, without a mouse event or a pointer over the button.
  enfonce->setDown(true);
  barre.move(EcranDe(96)->geometry().topLeft() + QPoint(300, 300));
  barre.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&barre));
  // Counts exact matches only. Smoothed edges of the letters have blended colours, so the test
  // asks for at least one pixel of the text colour rather than a set number.
  const auto compter = [](const QImage& AImage, TColor ACouleur) {
    int32_t n = 0;
    for (int y = 0; y < AImage.height(); ++y)
      for (int x = 0; x < AImage.width(); ++x) n += Pixel(AImage, x, y) == ACouleur;
    return n;
  };
  struct Cas {
    QToolButton* Bouton;
    TColor Fond, Texte;
  };
  // A disabled cell keeps the panel background and dims its text, a pressed one takes the dark
  // background with light text, and one at rest has black text on the panel. The corner pixel
  // gives the background because the text does not reach it.
  for (const Cas& c : {Cas{inactif, CouleurFondPanneau(), barre.JeuCouleurs.CouleurMoyen},
                       Cas{enfonce, barre.JeuCouleurs.CouleurFoncee, barre.JeuCouleurs.CouleurClaire},
                       Cas{repos, CouleurFondPanneau(), clBlack}}) {
    const QImage image = c.Bouton->grab().toImage();
    EXPECT_EQ(Pixel(image, 0, 0), c.Fond) << c.Bouton->text().toStdString();
    EXPECT_GT(compter(image, c.Texte), 0) << c.Bouton->text().toStdString();
  }
  // Asks for the colours without going through a button: the background is that of the pressed
  // cell, but the text takes CouleurTexte.
  EXPECT_EQ(barre.CouleursCellule(true, false, true).Fond, barre.JeuCouleurs.CouleurFoncee);
  EXPECT_EQ(barre.CouleursCellule(true, false, true).Texte, barre.CouleurTexte);
}

// The menu opened from a button of the bar, then closed by a click elsewhere once the pointer left: the button
// is at rest again, not left lit as if the pointer were still on it.
TEST_F(QzPageControl, UnBoutonDontLeMenuSeFermeAilleursNeResteEclaire) {
  TQzToolBar barre;
  QToolButton* bouton = barre.AjouterBouton(QStringLiteral("Configuration"));
  // Declared after the bar, so it is destroyed first; setMenu does not transfer ownership to the
  // button.
  QMenu menu;
  menu.addAction(QStringLiteral("À propos ..."));
  bouton->setMenu(&menu);
  bouton->setPopupMode(QToolButton::InstantPopup);
  barre.move(EcranDe(96)->geometry().topLeft() + QPoint(300, 300));
  barre.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&barre));
  const QPoint centre = bouton->rect().center();
  QTest::mouseMove(bouton, centre);
  ASSERT_TRUE(bouton->testAttribute(Qt::WA_UnderMouse));
  EXPECT_EQ(Pixel(bouton->grab().toImage(), 0, 0), barre.JeuCouleurs.CouleurFoncee) << "lit under the pointer";
  // The pointer goes away while the menu holds the mouse, and a click there closes the menu.
  DefinirPositionCurseur(bouton->mapToGlobal(centre) + QPoint(0, 200));
  // The guard puts the cursor position back on every way out of the test, so later tests do not
  // inherit the moved pointer.
  const auto remettre = qScopeGuard([] { ReinitialiserPositionCurseur(); });
  // Armed before the click because the press opens the menu and does not return until it closes.
  // The timer fires inside the menu's own event loop and hides it; without it the test would hang
  // on the next line.
  QTimer::singleShot(0, &menu, [&] { menu.hide(); });
  QTest::mouseClick(bouton, Qt::LeftButton, {}, centre);
  // Lets the events left by the closing menu run before the button is drawn and its corner
  // compared with the resting background.
  QApplication::processEvents();
  EXPECT_EQ(Pixel(bouton->grab().toImage(), 0, 0), CouleurFondPanneau()) << "left lit after the menu";
}

}  // namespace
