// The drawing zone: its back image drawn once and then copied, its sizing, and the icon-font image control.

#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/ImageVornFont.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/ZoneDessin.h"
#include "OutilsDessin.h"
#include "OutilsMinuteries.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QToolTip>

namespace {

// Counts the real drawings: Dessiner runs when the back image has to be made, not when it is
// merely copied, so Dessins tells the two kinds of paint apart.
class TZoneComptee : public TQzDrawingZone {
 public:
  using TQzDrawingZone::TQzDrawingZone;
  int Dessins = 0;

 protected:
  void Dessiner(ICanvas& ACanvas) override {
    ++Dessins;
    TQzDrawingZone::Dessiner(ACanvas);
  }
};

class ZoneDessin : public FixtureDessin {};

TEST_F(ZoneDessin, SecondPaintOnlyCopiesTheBackImage) {
  TZoneComptee zone;
  zone.resize(40, 20);
  zone.show();
  TDrawContexts vus;
  zone.SetOnCustomDraw([&vus](TQzDrawingZone*, ICanvas& c, TDrawContexts contextes) {
    vus = contextes;
    c.Brush.Color = CouleurRGB(0x00FF00);
    // The handler covers only a 10 by 10 corner, so pixel (5, 5) shows its green and pixel (30,
    // 15) the background of the zone.
    c.FillRect(TRect{0, 0, 10, 10});
  });
  QImage ecran(40, 20, QImage::Format_RGB32);
  zone.render(&ecran);
  zone.render(&ecran);
  EXPECT_EQ(zone.Dessins, 1);
  EXPECT_TRUE(zone.BitmapValide());
  EXPECT_EQ(Pixel(ecran, 5, 5), CouleurRGB(0x00FF00));
  // clBtnFace names a system colour; going through QColor and back turns it into the plain RGB
  // that a pixel holds.
  EXPECT_EQ(Pixel(ecran, 30, 15), QColorVersTColor(TColorVersQColor(clBtnFace)));
  // The same size does not make the picture stale; another one does.
  zone.resize(40, 20);
  EXPECT_TRUE(zone.BitmapValide());
  zone.resize(50, 20);
  EXPECT_FALSE(zone.BitmapValide());
  zone.render(&ecran);
  EXPECT_EQ(zone.Dessins, 2);
  EXPECT_EQ(zone.LargeurZone(), 50);
  // The drag image is drawn in the drag context; the contexts are given back.
  const QImage glisse = zone.GetDragImages();
  EXPECT_EQ(glisse.size(), QSize(50, 20));
  EXPECT_TRUE(vus.EstVide());
  EXPECT_TRUE(zone.DrawContexts().EstVide());
}

TEST_F(ZoneDessin, TaillerZoneClampsAndGrowingKeepsPixels) {
  TQzDrawingZone zone;
  // Each side is held between 0 and 65535: 70000 comes down to 65535 and -5 comes up to 0.
  zone.TaillerZone(70000, -5);
  EXPECT_EQ(zone.LargeurZone(), 65535);
  EXPECT_EQ(zone.HauteurZone(), 0);
  TQzDrawingZone petite;
  petite.TaillerZone(4, 4);
  QImage ecran(4, 4, QImage::Format_RGB32);
  petite.resize(4, 4);
  petite.SetOnCustomDraw([](TQzDrawingZone*, ICanvas& c, TDrawContexts) {
    c.Brush.Color = CouleurRGB(0x0000FF);
    c.FillRect(TRect{0, 0, 4, 4});
  });
  petite.render(&ecran);
  // The arguments are increments, not a size: 4 + 2 gives a width of 6, and 4 + 0 leaves the
  // height at 4.
  petite.AgrandirZone(2, 0);
  ASSERT_EQ(petite.Bitmap().size(), QSize(6, 4));
  EXPECT_EQ(petite.Bitmap().pixel(1, 1) & 0xFFFFFF, 0x0000FFu);  // old pixels kept
  EXPECT_EQ(petite.Bitmap().pixel(5, 1) & 0xFFFFFF, 0x0000FFu);  // the new strip in the last brush
  // A negative increment is ignored; shrinking goes through TaillerZone.
  petite.AgrandirZone(-3, 0);
  EXPECT_EQ(petite.LargeurZone(), 6);
  petite.TaillerZone(3, 2);
  EXPECT_EQ(petite.Bitmap().size(), QSize(3, 2));
}

TEST_F(ZoneDessin, HintComesFromTheProvider) {
  TQzDrawingZone zone;
  zone.resize(40, 20);
  zone.show();
  QHelpEvent vide(QEvent::ToolTip, QPoint(3, 4), zone.mapToGlobal(QPoint(3, 4)));
  QApplication::sendEvent(&zone, &vide);
  // A Qt event starts out accepted, so this shows that the request was turned down while the zone
  // had no provider.
  EXPECT_FALSE(vide.isAccepted());
  int32_t x = -1, y = -1;
  zone.SetOnHintZone([&x, &y](TQzCustomDrawingZone*, int32_t AX, int32_t AY, QString& AHint) {
    x = AX;
    y = AY;
    AHint = QStringLiteral("Cellule");
  });
  QApplication::setActiveWindow(&zone);
  QHelpEvent demande(QEvent::ToolTip, QPoint(3, 4), zone.mapToGlobal(QPoint(3, 4)));
  QApplication::sendEvent(&zone, &demande);
  EXPECT_TRUE(demande.isAccepted());
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  // The application's hint window shows it, not Qt's tooltip.
  EXPECT_FALSE(QToolTip::isVisible());
  ASSERT_NE(THintManager::Application().FenetreHint(), nullptr);
  EXPECT_TRUE(THintManager::Application().FenetreHint()->isVisible());
  // The hint manager and the active window belong to the whole application, so both are cleared
  // for the tests that follow.
  THintManager::Application().CacherHint();
  QApplication::setActiveWindow(nullptr);
}

class ZoneDessinHint : public FixtureMinuteriesManuelles {};

TEST_F(ZoneDessinHint, TheHintIsAskedAgainWhereTheMouseRestsAndHidesAfterFiveSeconds) {
  TQzDrawingZone zone;
  zone.resize(60, 20);
  zone.show();
  QApplication::setActiveWindow(&zone);
  int32_t x = -1;
  zone.SetOnHintZone([&x](TQzCustomDrawingZone*, int32_t AX, int32_t, QString& AHint) {
    x = AX;
    // Three bands share the 60 pixels: Gauche below 30, Droite from 30 to 49, no hint from 50 on.
    // The positions 3, 40 and 55 used in this test fall one in each.
    AHint = AX < 30 ? QStringLiteral("Gauche") : AX < 50 ? QStringLiteral("Droite") : QString();
  });
  // The re-evaluation goes by the real cursor, not by the point of the event, so the cursor is put
  // where the request says.
  QCursor::setPos(zone.mapToGlobal(QPoint(3, 4)));
  QHelpEvent demande(QEvent::ToolTip, QPoint(3, 4), zone.mapToGlobal(QPoint(3, 4)));
  QApplication::sendEvent(&zone, &demande);
  ASSERT_NE(THintManager::Application().FenetreHint(), nullptr);
  EXPECT_TRUE(THintManager::Application().FenetreHint()->isVisible());
  EXPECT_EQ(zone.HintAffiche(), "Gauche");
  EXPECT_EQ(zone.MinuterieReaffichageHint().Delai(), 300);
  EXPECT_EQ(zone.MinuterieMasquageHint().Delai(), 5000);
  // The mouse moved within the zone: the next re-evaluation shows the hint of where it rests.
  QCursor::setPos(zone.mapToGlobal(QPoint(40, 4)));
  // Echoir makes the timer elapse on demand, so the test does not wait out the 300 ms.
  ASSERT_TRUE(zone.MinuterieReaffichageHint().Echoir());
  EXPECT_EQ(x, 40);
  EXPECT_EQ(zone.HintAffiche(), "Droite");
  EXPECT_TRUE(THintManager::Application().FenetreHint()->isVisible());
  EXPECT_TRUE(zone.MinuterieReaffichageHint().Active());
  // Five seconds after it showed, the hint goes.
  ASSERT_TRUE(zone.MinuterieMasquageHint().Echoir());
  EXPECT_FALSE(THintManager::Application().FenetreHint()->isVisible());
  // Hiding must stop the re-evaluation too, or the next one could bring the hint back while the
  // mouse rests.
  EXPECT_FALSE(zone.MinuterieReaffichageHint().Active());
  // A point without a hint hides the one shown.
  QApplication::sendEvent(&zone, &demande);
  EXPECT_TRUE(THintManager::Application().FenetreHint()->isVisible());
  QCursor::setPos(zone.mapToGlobal(QPoint(55, 4)));
  ASSERT_TRUE(zone.MinuterieReaffichageHint().Echoir());
  EXPECT_FALSE(THintManager::Application().FenetreHint()->isVisible());
  QApplication::setActiveWindow(nullptr);
}

TEST_F(ZoneDessin, VornFontImageDrawsItsSquare) {
  ASSERT_GE(ChargerPoliceVornFont(), 0);
  TQzVornFontImage image;
  image.resize(40, 20);
  EXPECT_EQ(image.InfoChar().FCodeChar, 0xF188);
  // The square takes the shorter side, 20, and is centred: (40 - 20) / 2 = 10, so it runs from 10
  // to 30.
  EXPECT_EQ(image.RectGlyphe(), (TRect{10, 0, 30, 20}));
  image.SetGlyphSize(16);
  image.ChangerEchelle(144, 96);
  // The size follows the scale, 16 * 144 / 96 = 24, whereas a size of 0 stays 0 below.
  EXPECT_EQ(image.GlyphSize(), 24);
  image.SetGlyphSize(0);
  image.ChangerEchelle(144, 96);
  EXPECT_EQ(image.GlyphSize(), 0);
  image.SetVerticalAlignment(TVerticalAlignment::taAlignTop);
  image.resize(20, 40);
  // Aligned to the top, the 20 by 20 square starts at 0; centred in a height of 40 it would start
  // at 10.
  EXPECT_EQ(image.RectGlyphe(), (TRect{0, 0, 20, 20}));

  // Framed on the dark theme: a black panel with a white frame.
  Theme(true);
  image.SetCodeVornFont(0xF111, CouleurRGB(0xFF0000));
  image.SetEncadre(true);
  QImage ecran(20, 40, QImage::Format_RGB32);
  image.render(&ecran);
  EXPECT_EQ(Pixel(ecran, 0, 0), CouleurCadre());
  // Row 35 is below the glyph's square, which ends at 20, and inside the frame, so the panel's
  // background shows.
  EXPECT_EQ(Pixel(ecran, 10, 35), CouleurFondPanneau());
  EXPECT_EQ(CouleurCadre(), clWhite);
  EXPECT_EQ(CouleurFondPanneau(), clBlack);
}

}  // namespace
