// The colour dialog: its bounds and honeycomb, the custom colours loaded from and written to their lines, the
// hexadecimal field in blue, green, red order, the luminance wheel and the hue/saturation field's edges.

#include "CommunProduits/Affichage/Couleurs/QzColorDialog.h"
#include "CommunProduits/Affichage/Saisies/QzNumericEdit.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/ArithmetiqueCouleurs.h"
#include "OutilsMinuteries.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Tests the colour choice first as plain functions, covering the palette's cells and the sixteen
// custom colours with their text lines, then through the dialog's fields, and last through the
// component that runs the dialog modally. A colour changed by one control must show in the others,
// so the dialog tests act on one and read the rest. Custom lines and the hexadecimal field write
// blue first, while CouleurRGB takes red first.
TEST(ModeleChoixCouleur, LaRucheASoixanteEtUneCellulesSurNeufRangees) {
  const QList<TPolygoneCouleur>& polygones = PolygonesPalette();
  ASSERT_EQ(polygones.size(), 61);
  EXPECT_EQ(polygones.first().Couleur, CouleurRGB(0xC34C1F));
  EXPECT_EQ(polygones.last().Couleur, CouleurRGB(0x144897));
  EXPECT_EQ(polygones.first().Points.first(), QPoint(52, 7));
  // The centre of the white cell, fifth of the middle row; a point between two cells is none.
  EXPECT_EQ(CouleurPaletteAuPoint({4 * 26 + 12, 4 * 21 + 13}), clWhite);
  // The cell's top corner is at y = 7, so y = 0 is above it and no colour is returned.
  EXPECT_EQ(CouleurPaletteAuPoint({52, 0}), std::nullopt);
}

// White marks an empty slot. The repeated red therefore leaves 15 of the 16 slots white, and lines
// with white or unreadable values take no place. Slots fill in order and the letter does not
// choose them: green lands in slot 0 although the last line is ColorE.
TEST(ModeleChoixCouleur, LesLignesRemplissentLesCasesDansLOrdreSansDoublonNiBlanc) {
  TypeCouleursPersonnalisees couleurs =
      ChargerCouleursPersonnalisees({QStringLiteral("ColorA=0000ff"), QStringLiteral("ColorB=0000ff")});
  EXPECT_EQ(couleurs[0], RougeChoixCouleur);
  EXPECT_EQ(std::count(couleurs.begin(), couleurs.end(), clWhite), 15);
  couleurs = ChargerCouleursPersonnalisees({QStringLiteral("ColorA=ffffff"), QStringLiteral("ColorB=zz"),
                                            QStringLiteral("ColorC"), QStringLiteral("=00ff00"),
                                            QStringLiteral("ColorD=-1"), QStringLiteral("ColorE=00ff00")});
  EXPECT_EQ(couleurs[0], CouleurRGB(0x00FF00));
  EXPECT_EQ(couleurs[1], clWhite);
}

TEST(ModeleChoixCouleur, AjouterPrendLaPremiereCaseLibreOuLaSeiziemeEtLesLignesLesGardentToutes) {
  TypeCouleursPersonnalisees couleurs;
  couleurs.fill(clWhite);
  AjouterCouleurPersonnalisee(couleurs, RougeChoixCouleur);
  AjouterCouleurPersonnalisee(couleurs, RougeChoixCouleur);
  EXPECT_EQ(couleurs[0], RougeChoixCouleur);
  EXPECT_EQ(couleurs[1], clWhite);
  // No slot is white now, so the next colour must replace the sixteenth and leave the fifteenth,
  // which holds 15, as it was.
  for (int i = 0; i < 16; ++i) couleurs[static_cast<size_t>(i)] = i + 1;
  AjouterCouleurPersonnalisee(couleurs, 0x123456);
  EXPECT_EQ(couleurs[15], 0x123456);
  EXPECT_EQ(couleurs[14], 15);
  couleurs.fill(clWhite);
  couleurs[2] = 0x0000FF;
  // Empty slots are written too, so the letter follows the index: slot 2 gives ColorC.
  const QStringList lignes = LignesCouleursPersonnalisees(couleurs);
  ASSERT_EQ(lignes.size(), 16);
  EXPECT_EQ(lignes[0], QStringLiteral("ColorA=00ffffff"));
  EXPECT_EQ(lignes[2], QStringLiteral("ColorC=000000ff"));
  EXPECT_EQ(lignes[15], QStringLiteral("ColorP=00ffffff"));
}

using ChoixCouleur = FixtureMinuteriesManuelles;

// The narrow form is 245 wide and the arrow panel lies outside it. Opening the custom part widens
// the form to that panel's right edge: 510 + 15 = 525.
TEST_F(ChoixCouleur, LaFicheSOuvreEtroiteEtSElargitAuBordDeLaFleche) {
  TQzPickColorDialog dialogue;
  EXPECT_EQ(dialogue.height(), 343);
  EXPECT_EQ(dialogue.width(), 245);
  EXPECT_EQ(dialogue.ImgPolygon->geometry(), QRect(6, 6, 234, 196));
  EXPECT_EQ(dialogue.PanelArrow->geometry(), QRect(510, 0, 15, 252));
  EXPECT_EQ(dialogue.windowTitle(), QStringLiteral("Choix de couleur"));
  EXPECT_EQ(dialogue.CouleurChoisie(), RougeChoixCouleur);
  EXPECT_EQ(dialogue.EdR->Value(), 255);
  dialogue.BtnOpenPerso->click();
  EXPECT_EQ(dialogue.width(), 525);
  EXPECT_FALSE(dialogue.BtnOpenPerso->isEnabled());
  EXPECT_EQ(dialogue.BitmapMire().size(), QSize(240, 240));
}

TEST_F(ChoixCouleur, FF0000DansLeChampHexadecimalDonneDuBleu) {
  TQzPickColorDialog dialogue;
  // The first pair is blue here, so FF0000 sets blue to 255 and red to 0.
  dialogue.EdHexColor->SetValeur(QStringLiteral("FF0000"));
  EXPECT_EQ(dialogue.CouleurChoisie(), CouleurRGB(0x0000FF));
  EXPECT_EQ(dialogue.EdB->Value(), 255);
  EXPECT_EQ(dialogue.EdR->Value(), 0);
  EXPECT_EQ(dialogue.EdHexColor->Valeur(), QStringLiteral("ff0000"));
}

TEST_F(ChoixCouleur, LaMoletteSurLaBandeChangeLaLuminanceDUnCran) {
  TQzPickColorDialog dialogue;
  dialogue.BtnOpenPerso->click();
  dialogue.show();
  const double avant = dialogue.EdL->Value();
  // An angle of -120 is one wheel notch downwards, which lowers the luminance by one.
  QWheelEvent roue(QPointF(4, 100), dialogue.PanelDegradeL->mapToGlobal(QPointF(4, 100)), QPoint(), QPoint(0, -120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(dialogue.PanelDegradeL, &roue);
  EXPECT_EQ(dialogue.EdL->Value(), avant - 1);
  EXPECT_EQ(dialogue.TSL().Luminosite, avant - 1);
}

TEST_F(ChoixCouleur, GlisserHorsDuChampFixeTeinteEtSaturationAuBord) {
  TQzPickColorDialog dialogue;
  dialogue.BtnOpenPerso->click();
  // The point lies right of and above the 240 by 240 field, and both values stop at 240.
  // Saturation grows upwards, so the second point, below the field, gives 0.
  dialogue.ChoisirDansImage(dialogue.ImgMireHSL, 500, -40);
  EXPECT_EQ(dialogue.TSL().Teinte, 240);
  EXPECT_EQ(dialogue.TSL().Saturation, 240);
  dialogue.ChoisirDansImage(dialogue.ImgMireHSL, -5, 300);
  EXPECT_EQ(dialogue.TSL().Teinte, 0);
  EXPECT_EQ(dialogue.TSL().Saturation, 0);
  EXPECT_EQ(dialogue.EdH->Value(), 0);
}

TEST_F(ChoixCouleur, ExecuteApresOKRendSeizeLignesEtLaCouleur) {
  TQzColorDialog composant;
  composant.Color = RougeChoixCouleur;
  composant.SetCustomColors({QStringLiteral("ColorA=0000ff"), QStringLiteral("ColorB=0000ff"),
                             QStringLiteral("ColorC=pas une couleur")});
  bool vu = false;
  // Execute blocks in its own event loop, so the actions are queued first and run once the dialog
  // is open. The dialog is found among the visible top-level windows, and OK ends the loop.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialogue = dynamic_cast<TQzPickColorDialog*>(w);
      if (!dialogue || !dialogue->isVisible()) continue;
      vu = true;
      EXPECT_EQ(dialogue->PnlClr[0]->Couleur(), RougeChoixCouleur);
      EXPECT_TRUE(dialogue->PnlClr[0]->Marque());
      EXPECT_EQ(dialogue->PnlClr[1]->Couleur(), clWhite);
      dialogue->ChoisirDansImage(dialogue->ImgPolygon, 4 * 26 + 12, 4 * 21 + 13);
      dialogue->BtnAddPerso->click();
      dialogue->BtnOK->click();
    }
  });
  ASSERT_TRUE(composant.Execute());
  // Shows that the queued checks did run.
  EXPECT_TRUE(vu);
  EXPECT_EQ(composant.Color, clWhite);
  const QStringList lignes = composant.CustomColors();
  ASSERT_EQ(lignes.size(), 16);
  EXPECT_EQ(lignes[0], QStringLiteral("ColorA=000000ff"));
  // White is an empty slot: adding it fills none.
  EXPECT_EQ(lignes[1], QStringLiteral("ColorB=00ffffff"));
}

TEST_F(ChoixCouleur, AnnulerNeRendRien) {
  TQzColorDialog composant;
  composant.SetCustomColors({QStringLiteral("ColorA=00ff00")});
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialogue = dynamic_cast<TQzPickColorDialog*>(w); dialogue && dialogue->isVisible())
        dialogue->BtnCancel->click();
  });
  // Cancel keeps the single line given at the start, not the sixteen that OK writes.
  EXPECT_FALSE(composant.Execute());
  EXPECT_EQ(composant.Color, RougeChoixCouleur);
  EXPECT_EQ(composant.CustomColors(), QStringList{QStringLiteral("ColorA=00ff00")});
}

}  // namespace
