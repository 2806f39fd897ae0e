// The pictures of the inspector's debug information that their parent is too small to show: none for a picture
// the layout placed, and the notice's layer over the viewer.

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

// A picture the layout placed is not marked.
TEST_F(ImagesNonDessinees, UneImagePlaceeNEstPasSignalee) {
  struct TCas {
    int Largeur;
    size_t Zones;
  };
  for (const TCas& cas : {TCas{280, 0}}) {
    SCOPED_TRACE(cas.Largeur);
    QImage image = ImageBlanche(300, 200);
    TCanvasPeintre canevas(image);
    THtmlDocument document;
    document.SetHTMLString(QString(u"<div>avant <img src=\"%1\"></div>"_s).arg(DataUrlPng(200, 20)));
    TypeDrawErrors erreurs;
    document.Draw(&canevas, TRect{0, 0, cas.Largeur, 200}, {}, erreurs);
    const std::vector<TRect> zones = ZonesImagesNonDessinees(&document);
    ASSERT_EQ(zones.size(), cas.Zones);
    for (const TRect& zone : zones) EXPECT_FALSE(RectVide(zone));
  }
  EXPECT_TRUE(ZonesImagesNonDessinees(nullptr).empty());
}

// The viewer carries the notice over its drawing, without taking the mouse.
TEST_F(ImagesNonDessinees, LeViewerPorteLeRepereSansPrendreLaSouris) {
  TQzHTMLViewer viewer;
  viewer.resize(300, 200);
  SignalerImagesNonDessinees(&viewer);
  auto* repere = viewer.findChild<QWidget*>(u"RepereImagesNonDessinees"_s);
  ASSERT_NE(repere, nullptr);
  EXPECT_TRUE(repere->testAttribute(Qt::WA_TransparentForMouseEvents));
  viewer.show();
  viewer.SetHTMLString(QString(u"<div style=\"width: 30px\">x <img src=\"%1\"></div>"_s).arg(DataUrlPng(200, 20)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
  QTest::qWait(50);
  EXPECT_EQ(repere->geometry(), viewer.Zone()->rect());
  EXPECT_EQ(InventaireImages_RS_AgrandirPourVoir.Texte(), u"Agrandir pour voir l'image"_s);
}

}  // namespace EssaisImagesNonDessinees
