// The 2022 look of the main screens: the border strip, its colours, the menu text following the window's
// activation, the stripes in a self-drawn border, and the rounded text button.

#include "CommunProduits/Affichage/Themes/TuningEcranPrincipaux2022.h"
#include "Dessin/JeuxCouleurs.h"
#include "OutilsFiches.h"

#include <QEvent>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Exercises the border strip, the spread of the bar's colours, the menu text on activation
// changes, the stripes beside the bar and the rounded text button. BandeauCompte replaces the
// window move by a counter, so a simulated press can be observed without moving anything. Colours
// are checked both in the widgets' properties and in grabbed images, while the stripes are read
// from the traces of a TCanvasCapture. Widgets made on the stack are declared after their parents,
// so they are destroyed first and the parent does not delete them a second time.
class BandeauCompte : public TBorderPanel {
 public:
  using TBorderPanel::TBorderPanel;
  int Deplacements = 0;

 protected:
  void DeplacerFenetre() override { ++Deplacements; }
};

class TuningEcranPrincipaux2022 : public FixtureEcrans {};

TEST_F(TuningEcranPrincipaux2022, LeBandeauSePlaceEnHautEtSeulLeBoutonGaucheDeplaceLaFenetre) {
  QWidget fiche;
  auto* disposition = new QVBoxLayout(&fiche);
  // The layout already holds a widget, so index 0 below proves that the strip goes in front of it
  // instead of being appended.
  disposition->addWidget(new QWidget(&fiche));
  // Constructing the strip is enough: it finds the form's layout and inserts itself.
  auto* bandeau = new BandeauCompte(&fiche);
  EXPECT_EQ(bandeau->height(), 24);
  EXPECT_EQ(disposition->indexOf(bandeau), 0);
  EXPECT_EQ(bandeau->Form(), &fiche);
  fiche.show();
  QTest::mousePress(bandeau, Qt::RightButton, {}, QPoint(10, 10));
  QTest::mouseRelease(bandeau, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(bandeau->Deplacements, 0);
  // No release follows: the move is asked for on the press itself.
  QTest::mousePress(bandeau, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(bandeau->Deplacements, 1);
}

TEST_F(TuningEcranPrincipaux2022, LaCouleurSombreDeLaBarreGagneTousLesMorceaux) {
  QWidget fiche;
  TBorderPanel bandeau(&fiche);
  TQzToolBar barre(&bandeau);
  TQzPanelTitre titre(&bandeau);
  TQzFlatBoutonImage bouton(&titre);
  barre.JeuCouleurs = JeuCouleursPredefini(QStringLiteral("Framboise"));
  // The dark colour is taken from the bar's JeuCouleurs, which must therefore be set before this
  // call; the bar, strips, title panels and buttons all receive it.
  AppliquerCouleursBarre(&barre, {&bandeau}, {&titre}, {&bouton});
  const TColor sombre = CouleurRGB(0x911C42);
  EXPECT_EQ(barre.CouleurFond, sombre);
  EXPECT_EQ(barre.palette().color(QPalette::Window), TColorVersQColor(sombre));
  EXPECT_EQ(bandeau.Color(), sombre);
  EXPECT_EQ(titre.Color(), sombre);
  EXPECT_EQ(bouton.FaceColor(), sombre);
  barre.AjouterBouton(QStringLiteral("Fichier"));
  barre.resize(200, 24);
  const QImage image = barre.grab().toImage();
  // Two opposite corners show that the colour fills the bar's whole background, not just the
  // button's surroundings.
  EXPECT_EQ(image.pixelColor(0, 0), TColorVersQColor(sombre));
  EXPECT_EQ(image.pixelColor(199, 23), TColorVersQColor(sombre));
}

TEST_F(TuningEcranPrincipaux2022, LeTexteDuMenuGriseQuandLaFenetreNEstPlusActive) {
  QWidget fiche;
  TQzToolBar barre(&fiche);
  barre.AjouterBouton(QStringLiteral("Fichier"));
  barre.CouleurTexte = clWhite;
  // The result tells whether the text colour changed, so that a caller repaints only when needed.
  EXPECT_FALSE(AppliquerEtatActivationBarre(&barre, true)) << "déjà blanc : rien à repeindre";
  QEvent changement(QEvent::ActivationChange);
  // The event does not say which way the activation went; the state is read from the form, which
  // was never shown here.
  TraiterMessageCadre(&fiche, &changement, &barre);  // the form is not active
  EXPECT_EQ(barre.CouleursCellule(false, false, true).Texte, CouleurRGB(0xC5C5C5));
  // False because the event above already greyed the text; going back to active is a real change
  // and returns true.
  EXPECT_FALSE(AppliquerEtatActivationBarre(&barre, false));
  EXPECT_TRUE(AppliquerEtatActivationBarre(&barre, true));
  EXPECT_EQ(barre.CouleurTexte, clWhite);
  // Other events leave it alone.
  QEvent autre(QEvent::FontChange);
  // The form is still inactive, so reacting to this event would have turned the white text grey
  // again.
  TraiterMessageCadre(&fiche, &autre, &barre);
  EXPECT_EQ(barre.CouleurTexte, clWhite);
}

TEST_F(TuningEcranPrincipaux2022, LesBandesDuCadreEncadrentLaBarreSeulementAvecUneBordure) {
  QWidget fiche;
  fiche.resize(500, 300);
  TQzToolBar barre(&fiche);
  barre.setGeometry(8, 30, 300, 24);
  barre.CouleurFond = CouleurRGB(0x4B4B4B);
  fiche.show();
  TCanvasCapture capture;
  PeindreBordsBarreOutils(capture, &fiche, &barre, false);
  EXPECT_TRUE(capture.Traces().empty());
  PeindreBordsBarreOutils(capture, &fiche, &barre, true);
  ASSERT_EQ(capture.Traces().size(), 2u);
  // Each stripe is 2 pixels wide and follows the bar's height, 30 to 30 + 24 = 54. The left one
  // ends where the bar begins, at 8.
  EXPECT_EQ(capture.Traces()[0].Rect, (TRect{6, 30, 8, 54}));
  // The right stripe is placed from the form's width, not from the bar's right side at 308: 500 -
  // 5 = 495 to 500 - 3 = 497.
  EXPECT_EQ(capture.Traces()[1].Rect, (TRect{495, 30, 497, 54}));
  EXPECT_EQ(capture.Traces()[1].Couleur, CouleurRGB(0x4B4B4B));
}

TEST_F(TuningEcranPrincipaux2022, LeBoutonTexteAUneFaceBlancheArrondieEtSuitSonEtat) {
  TQzPanelTitre titre;
  titre.resize(300, 30);
  const TColor face = CouleurRGB(0x4B4B4B), actif = CouleurRGB(0xD9DBDC), normal = CouleurRGB(0x6B6E77);
  auto* bouton = new TBoutonSansImageEcranPrincipaux(&titre, QStringLiteral("Assistance"), face, actif, normal);
  EXPECT_EQ(bouton->Caption(), QStringLiteral("Assistance"));
  // Height comes from the title panel: 30 - 4 = 26.
  EXPECT_EQ(bouton->height(), titre.height() - 4);
  EXPECT_FALSE(bouton->Autosize());
  EXPECT_FALSE(bouton->TabStop());
  EXPECT_EQ(bouton->FaceStyle(), TQzFlatBoutonImage::TypeFaceStyle::fsRounded);
  EXPECT_EQ(bouton->font().family(), QStringLiteral("Tahoma"));
  EXPECT_TRUE(bouton->font().bold());
  EXPECT_GT(bouton->width(), QFontMetrics(bouton->font()).horizontalAdvance(QStringLiteral("Assistance")));
  EXPECT_EQ(bouton->CouleurTexteEtat(), normal);
  bouton->ForcerAffichageEnfonce();
  EXPECT_EQ(bouton->CouleurTexteEtat(), actif);
  // Released before the grab, so the image shows the normal state.
  bouton->LibererAffichageEnfonce();

  const QImage image = bouton->grab().toImage();
  EXPECT_EQ(image.pixelColor(0, 0), TColorVersQColor(face)) << "coin hors de l'arrondi";
  EXPECT_EQ(image.pixelColor(3, image.height() / 2), Qt::white);

  // A button given its parent later takes its caption then.
  TBoutonSansImageEcranPrincipaux tardif(nullptr, QStringLiteral("Aide"), face, actif, normal);
  // Without a parent the caption is held back; setParent applies it together with the height taken
  // from the panel.
  EXPECT_TRUE(tardif.Caption().isEmpty());
  tardif.setParent(&titre);
  EXPECT_EQ(tardif.Caption(), QStringLiteral("Aide"));
  EXPECT_EQ(tardif.height(), titre.height() - 4);
  tardif.setParent(nullptr);
}

}  // namespace
