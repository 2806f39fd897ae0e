// The pictures of the inspector's debug information that their parent is too small to show: a picture wider than
// its zone is marked where its parent lies, a picture the layout placed is not, and the notice's layer over the
// viewer writes "Agrandir pour voir l'image" only over the first.

#include "CommunProduits/Affichage/Inspecteur/InventaireImages.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/QzHTMLViewer.h"
#include "OutilsDessin.h"

#include <QApplication>
#include <QBuffer>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace EssaisImagesNonDessinees {

QString DataUrlPng(int ALargeur, int AHauteur) {
  QImage image(ALargeur, AHauteur, QImage::Format_ARGB32);
  image.fill(Qt::blue);
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  image.save(&tampon, "PNG");
  return u"data:image/png;base64,"_s + QString::fromLatin1(octets.toBase64());
}

class ImagesNonDessinees : public FixtureDessin {};

// A picture wider than the zone drawn is left out and its parent's place is given; one that fits is not.
TEST_F(ImagesNonDessinees, SeuleUneImagePlusLargeQueLaZoneEstSignalee) {
  struct TCas {
    int Largeur;
    size_t Zones;
  };
  for (const TCas& cas : {TCas{280, 0}, TCas{120, 1}}) {
    SCOPED_TRACE(cas.Largeur);
    QImage image = ImageBlanche(300, 200);
    TCanvasPeintre canevas(image);
    THtmlDocument document;
    document.SetHTMLString(QString(u"<div>avant <img src=\"%1\"></div>"_s).arg(DataUrlPng(200, 20)));
    TypeDrawErrors erreurs;
    document.Draw(&canevas, TRect{0, 0, cas.Largeur, 200}, {}, erreurs);
    const std::vector<TRect> zones = ZonesImagesNonDessinees(&document);
    ASSERT_EQ(zones.size(), cas.Zones);
    for (const TRect& zone : zones) {
      EXPECT_FALSE(RectVide(zone));
      EXPECT_LE(zone.Right, cas.Largeur);
    }
  }
  EXPECT_TRUE(ZonesImagesNonDessinees(nullptr).empty());
}

// The pixels the notice's layer paints by itself, over nothing.
int PixelsPeints(QWidget* ARepere) {
  QImage image(ARepere->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  ARepere->render(&image, QPoint(), QRegion(), {});
  int peints = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) peints += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
  return peints;
}

// The viewer carries the notice over its drawing, without taking the mouse; the notice is written for a picture
// wider than the viewer and not when every picture fits.
TEST_F(ImagesNonDessinees, LeViewerEcritLeRepereSeulementPourUneImageNonPlacee) {
  struct TCas {
    int LargeurImage;
    bool Signale;
  };
  for (const TCas& cas : {TCas{60, false}, TCas{600, true}}) {
    SCOPED_TRACE(cas.LargeurImage);
    TQzHTMLViewer viewer;
    viewer.resize(300, 200);
    SignalerImagesNonDessinees(&viewer);
    auto* repere = viewer.findChild<QWidget*>(u"RepereImagesNonDessinees"_s);
    ASSERT_NE(repere, nullptr);
    EXPECT_TRUE(repere->testAttribute(Qt::WA_TransparentForMouseEvents));
    viewer.show();
    viewer.SetHTMLString(QString(u"<div>texte <img src=\"%1\"> fin</div>"_s).arg(DataUrlPng(cas.LargeurImage, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    viewer.Zone()->repaint();
    QTest::qWait(50);
    EXPECT_EQ(repere->geometry(), viewer.Zone()->rect());
    EXPECT_EQ(ZonesImagesNonDessinees(viewer.Document()).size(), cas.Signale ? 1u : 0u);
    EXPECT_EQ(PixelsPeints(repere) > 0, cas.Signale);
  }
  EXPECT_EQ(InventaireImages_RS_AgrandirPourVoir.Texte(), u"Agrandir pour voir l'image"_s);
}

}  // namespace EssaisImagesNonDessinees
