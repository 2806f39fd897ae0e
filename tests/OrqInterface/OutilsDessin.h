#pragma once
// Shared by the drawing tests: a white image to paint on, pixel probes, and a fixture that fixes the screen's
// resolution and the theme and gives them back.

#include "Dessin/Couleur.h"
#include "Dessin/EchelleEcran.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <algorithm>

inline QImage ImageBlanche(int largeur, int hauteur) {
  QImage image(largeur, hauteur, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// The TColor of a pixel.
inline TColor Pixel(const QImage& image, int x, int y) { return QColorVersTColor(image.pixelColor(x, y)); }

// The smallest rectangle holding every pixel that differs from the background AFond (inclusive corners); an empty
// QRect when there is none.
inline QRect RectDessine(const QImage& image, QRgb AFond) {
  int gauche = image.width(), haut = image.height(), droite = -1, bas = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != AFond) {
        gauche = std::min(gauche, x);
        haut = std::min(haut, y);
        droite = std::max(droite, x);
        bas = std::max(bas, y);
      }
  return droite < 0 ? QRect() : QRect(QPoint(gauche, haut), QPoint(droite, bas));
}

// The offscreen screen of a resolution (the test platform has them at 96, 120, 144 and 192 ppi); none otherwise.
inline QScreen* EcranDe(int APPI) {
  for (QScreen* e : QGuiApplication::screens())
    if (qRound(e->logicalDotsPerInch()) == APPI) return e;
  return nullptr;
}

class FixtureDessin : public ::testing::Test {
 protected:
  void SetUp() override {
    FSombre = OptionsLibrairies()->GestionThemesVCL.ModeSombre;
    DefinirPPIEcran(96);
    Theme(false);
  }
  void TearDown() override {
    DefinirPPIEcran(0);
    Theme(FSombre);
  }
  static void Theme(bool sombre) {
    PublicationOptionsLibrairies().Modifier([sombre](TypeOptionsLibrairies& o) { o.GestionThemesVCL.ModeSombre = sombre; });
  }

 private:
  bool FSombre = false;
};
