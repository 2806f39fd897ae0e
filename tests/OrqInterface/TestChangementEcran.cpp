// A window moved to a screen of another resolution: its screen change is handed down once, and the button, the
// glyph image, the form, the frame, the panel and the fields inside it follow, on the offscreen screens at 96 and 192 ppi.

#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "CommunProduits/Affichage/Fiches/QzPageControl.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Saisies/QzNumericEdit.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/ImageVornFont.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <tuple>

namespace {

class ChangementEcran : public FixtureDessin {};

TEST_F(ChangementEcran, LesControlesDUneFicheSuiventSonEcranEtReviennent) {
  QScreen* const ecran96 = EcranDe(96);
  QScreen* const ecran192 = EcranDe(192);
  ASSERT_NE(ecran96, nullptr);
  ASSERT_NE(ecran192, nullptr);
  TQzSkinForm fiche;
  fiche.setScreen(ecran96);
  fiche.setGeometry(QRect(ecran96->geometry().topLeft() + QPoint(10, 10), QSize(300, 200)));
  auto* cadre = new TQzSkinFrame(&fiche);
  auto* panneau = new TQzSkinPanel(cadre);
  auto* bouton = new TQzFlatBoutonImage(panneau);
  bouton->SetImageVornFont(0xF059, clNone);
  auto* image = new TQzVornFontImage(panneau);
  image->SetGlyphSize(16);
  fiche.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
  ASSERT_EQ(PPIControle(&fiche), 96);
  EXPECT_EQ(bouton->size(), QSize(20, 20));
  const QSize tailleFiche = fiche.size();

  struct Attendu {
    QScreen* Ecran;
    int32_t PPI, Bouton, Glyphe, PoliceFiche, PoliceCadre;
  };
  for (const Attendu& a : {Attendu{ecran192, 192, 40, 32, 22, 21}, Attendu{ecran96, 96, 20, 16, 11, 11}}) {
    fiche.setScreen(a.Ecran);
    EXPECT_EQ(bouton->PPI(), a.PPI);
    EXPECT_EQ(bouton->size(), QSize(a.Bouton, a.Bouton)) << a.PPI;
    EXPECT_EQ(bouton->font().pixelSize(), a.PoliceCadre) << a.PPI;  // 8 points
    EXPECT_EQ(image->GlyphSize(), a.Glyphe) << a.PPI;
    EXPECT_EQ(image->PPIActuel(), a.PPI);
    EXPECT_EQ(fiche.font().pixelSize(), a.PoliceFiche) << a.PPI;
    EXPECT_EQ(PPIFiche(&fiche), a.PPI);
    EXPECT_EQ(cadre->font().pixelSize(), a.PoliceCadre) << a.PPI;  // 8 points
    EXPECT_EQ(cadre->Font.Size(), 8);
    EXPECT_EQ(panneau->Font().PixelsPerInch, a.PPI);
    EXPECT_EQ(panneau->Font().Size(), 8);
  }
  EXPECT_EQ(fiche.size(), tailleFiche) << "aller et retour";
}

// A control created in a window already on the 192 ppi screen starts at that resolution.
TEST_F(ChangementEcran, UnControleCreeSurUnEcranADeuxCentsPPILeSuitDesLeDebut) {
  QScreen* const ecran192 = EcranDe(192);
  ASSERT_NE(ecran192, nullptr);
  QWidget fenetre;
  fenetre.setScreen(ecran192);
  fenetre.setGeometry(QRect(ecran192->geometry().topLeft() + QPoint(10, 10), QSize(300, 200)));
  auto* bouton = new TQzFlatBoutonImage(&fenetre);
  bouton->SetImageVornFont(0xF059, clNone);
  EXPECT_EQ(bouton->size(), QSize(40, 40));
  auto* cadre = new TQzSkinFrame(&fenetre);
  EXPECT_EQ(cadre->font().pixelSize(), 21);
  // 8 points at 192 ppi: the scroll box's font and the fields' bold one.
  EXPECT_EQ((new TQzScrollBox(&fenetre))->font().pixelSize(), 21);
  auto* champ = new TQzEdit(&fenetre);
  EXPECT_EQ(champ->font().pixelSize(), 21);
  EXPECT_EQ(champ->height(), 40);
}

// The window moved to a screen of another resolution: the fields, the drop-down list and the spin control take
// the height and the font of that resolution, and come back; a font a form gave a field keeps its family.
TEST_F(ChangementEcran, LesChampsSuiventLaResolutionDeLEcran) {
  QScreen* const ecran96 = EcranDe(96);
  QScreen* const ecran192 = EcranDe(192);
  ASSERT_NE(ecran96, nullptr);
  ASSERT_NE(ecran192, nullptr);
  QWidget fiche;
  fiche.setScreen(ecran96);
  fiche.setGeometry(QRect(ecran96->geometry().topLeft() + QPoint(10, 10), QSize(400, 300)));
  auto* champ = new TQzEdit(&fiche);
  auto* liste = new TQzComboBox(&fiche);
  auto* spin = new TQzSpinEdit(&fiche);
  spin->setGeometry(10, 100, 120, spin->height());
  auto* indice = new TQzIndiceTelephoniqueEdit(&fiche);
  auto* autrePolice = new TQzEdit(&fiche);
  QFont courrier(QStringLiteral("Courier"));
  courrier.setPixelSize(12);
  autrePolice->setFont(courrier);
  fiche.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
  for (const auto& [ecran, ppi, hauteur, police, autre] :
       {std::tuple{ecran192, 192, 40, 21, 24}, std::tuple{ecran96, 96, 20, 11, 12}}) {
    fiche.setScreen(ecran);
    for (QWidget* w : std::initializer_list<QWidget*>{champ, liste, spin, spin->Edit(), indice}) {
      EXPECT_EQ(w->height(), hauteur) << ppi << " " << w->metaObject()->className();
      if (w != spin) {
        EXPECT_EQ(w->font().pixelSize(), police) << ppi;
      }
    }
    EXPECT_EQ(spin->BoutonHaut()->x(), spin->width() - 3 * hauteur / 4) << ppi;
    EXPECT_EQ(indice->LargeurPrefixe(), 2 * indice->fontMetrics().horizontalAdvance(u'+')) << ppi;
    EXPECT_EQ(autrePolice->font().family(), "Courier");
    EXPECT_EQ(autrePolice->font().pixelSize(), autre) << ppi;
  }
}

}  // namespace
