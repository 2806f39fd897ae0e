// The flat image button: its size, its groups, its auto-repeat (ticks delivered by the test), its picture
// click and drop-down menu, its hints and its forced down display.

#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/Couleur.h"
#include "Dessin/EchelleEcran.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>
#include <map>
#include <memory>

namespace {

class QzFlatBoutonImage : public ::testing::Test {
 protected:
  // The density is a global setting: left in place, it would change the sizes expected by the
  // tests that follow.
  void TearDown() override { DefinirPPIEcran(0); }

  // Sends the move straight to the widget, so the result does not depend on where the real pointer
  // is. The global point is worked out from the local one to keep the two in agreement.
  static void Deplacer(QWidget& AControle, QPoint APoint) {
    QMouseEvent mouvement(QEvent::MouseMove, APoint, AControle.mapToGlobal(APoint), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
    QApplication::sendEvent(&AControle, &mouvement);
  }
  // A press and a release at the point, after a move there.
  static void Cliquer(QWidget& AControle, QPoint APoint) {
    Deplacer(AControle, APoint);
    QTest::mouseClick(&AControle, Qt::LeftButton, {}, APoint);
  }
};

TEST_F(QzFlatBoutonImage, UnGlypheSansLibelleSeDimensionneSelonLesPPI) {
  // The side is 20 pixels at 96 PPI and grows in proportion: 20 * 120 / 96 = 25 and 20 * 192 / 96
  // = 40.
  for (const auto& [ppi, cote] : {std::pair{96, 20}, {120, 25}, {192, 40}}) {
    DefinirPPIEcran(ppi);
    TQzFlatBoutonImage bouton;
    // An odd starting size, so that a size left unchanged cannot pass.
    bouton.resize(33, 17);
    bouton.SetImageVornFont(0xF059, clNone);
    EXPECT_EQ(bouton.size(), QSize(cote, cote)) << ppi;
  }
}

// A PNG button takes the size of its state's picture and paints it; a missing picture shows the placeholder.
TEST_F(QzFlatBoutonImage, UneImagePngDonneSaTailleEtSePeint) {
  DefinirPPIEcran(96);
  TQzPngImage source;
  source.LoadFromResourceNameNoDPI(QStringLiteral("TEST16"));
  TQzFlatBoutonImage bouton;
  bouton.SetButtonStates(TypeButtonStates::bs1Etat);
  bouton.SetImagePng(QStringLiteral("TEST16"));
  ASSERT_EQ(bouton.size(), QSize(16, 16));
  const QImage peint = bouton.grab().toImage();
  // The picture blended over the face: where it is coloured, its dominant channel shows.
  int verts = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const QColor s = source.Image().pixelColor(x, y), p = peint.pixelColor(x, y);
      // An opaque pixel hides the face completely, so it must come out with its exact colour.
      if (s.alpha() == 255) {
        EXPECT_EQ(p.rgb(), s.rgb()) << x << "," << y;
      }
      // Here the picture may be blended with the face, so an exact colour cannot be required: it
      // is enough that green leads red by more than 60.
      if (s.alpha() >= 128 && s.green() > 200 && s.red() < 50) {
        ++verts;
        EXPECT_GT(p.green(), p.red() + 60) << x << "," << y;
      }
    }
  }
  // Makes sure the loop really met green pixels; with none, the check on the blend would pass
  // without having looked at anything.
  EXPECT_GT(verts, 10);

  TQzFlatBoutonImage absente;
  absente.SetImagePng(QStringLiteral("ABSENTE"));
  EXPECT_EQ(absente.size(), QSize(20, 20));
  EXPECT_EQ(absente.ImageEtat(FBITI_Normal).Width(), 20);
  EXPECT_EQ(absente.ImageEtat(FBITI_Disabled).Width(), 20);
}

// A picture given as an object is copied (the caller keeps and may free its own), sizes the button and is
// painted; without the copy flag the button keeps the picture it had.
TEST_F(QzFlatBoutonImage, UneImagePngObjetEstCopieeEtPeinte) {
  TQzFlatBoutonImage bouton;
  bouton.SetButtonStates(TypeButtonStates::bs1Etat);
  // The glyph first brings the button to 20 by 20, which the picture given without the copy flag
  // must leave alone.
  bouton.SetImageVornFont(0xF059, clNone);
  {
    TQzPngImage rouge;
    QImage image(24, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    rouge.Assign(image);
    bouton.SetImagePngObjet(&rouge, false);
    EXPECT_EQ(bouton.size(), QSize(20, 20)) << "sans copie, rien ne change";
    bouton.SetImagePngObjet(&rouge, true);
  }
  // The picture is 24 by 16 and the button takes the height for both sides. The caller's picture
  // has been destroyed by now, so the red painted below can only come from the button's own copy.
  EXPECT_EQ(bouton.size(), QSize(16, 16)) << "un bouton carré de la hauteur de l'image";
  const QImage peinte = bouton.grab().toImage();
  EXPECT_EQ(QColor(peinte.pixel(8, 8)), QColor(Qt::red));
  TQzPngImage vert;
  QImage autre(8, 8, QImage::Format_ARGB32);
  autre.fill(Qt::green);
  vert.Assign(autre);
  bouton.SetImagePngObjet(&vert, false);
  EXPECT_EQ(QColor(bouton.grab().toImage().pixel(8, 8)), QColor(Qt::red));
}

TEST_F(QzFlatBoutonImage, UnLibelleEgalAuNomNeComptePasEtUnLibelleDessousEmpecheLAjustement) {
  TQzFlatBoutonImage bouton;
  // The name has to be set before the caption is compared with it: a caption equal to the object
  // name counts as none, and the glyph's 20 by 20 is kept.
  bouton.setObjectName(QStringLiteral("BtnValider"));
  bouton.SetImageVornFont(0xF059, clNone);
  bouton.SetCaption(QStringLiteral("BtnValider"));
  EXPECT_FALSE(bouton.AvecCaption());
  EXPECT_EQ(bouton.size(), QSize(20, 20));

  bouton.resize(50, 60);
  bouton.SetCaption(QStringLiteral("Valider"));
  EXPECT_FALSE(bouton.AutoSizePossible());
  EXPECT_EQ(bouton.size(), QSize(50, 60));

  // Beside the picture on one line, the caption widens the button.
  bouton.SetCaptionLineCount(1);
  bouton.SetCaptionLayout(TypeFlatTextLayout::ftlRight);
  bouton.AjusterTaille();
  EXPECT_EQ(bouton.height(), 20);
  EXPECT_GT(bouton.width(), 40 + QFontMetrics(bouton.font()).horizontalAdvance(QStringLiteral("Valider")));
}

TEST_F(QzFlatBoutonImage, SansGroupeLeBoutonNeResteJamaisEnfonce) {
  TQzFlatBoutonImage bouton;
  // GroupIndex is left at its default here, and outside a group the request to go down is ignored.
  bouton.SetEnfonce(true);
  EXPECT_FALSE(bouton.EstEnfonce());
  bouton.Click();
  EXPECT_FALSE(bouton.EstEnfonce());
}

TEST_F(QzFlatBoutonImage, DansUnGroupeUnSeulBoutonEstEnfonceEtAllowAllUpVaATous) {
  QWidget parent;
  TQzFlatBoutonImage* boutons[3];
  for (auto& b : boutons) {
    b = new TQzFlatBoutonImage(&parent);
    b->GroupIndex = 4;
  }
  auto* autreGroupe = new TQzFlatBoutonImage(&parent);
  autreGroupe->GroupIndex = 5;
  autreGroupe->SetEnfonce(true);

  boutons[0]->SetEnfonce(true);
  boutons[1]->Click();
  EXPECT_FALSE(boutons[0]->EstEnfonce());
  EXPECT_TRUE(boutons[1]->EstEnfonce());
  EXPECT_TRUE(autreGroupe->EstEnfonce());
  // A second click on the button that is down does not release it: the group keeps one down until
  // AllowAllUp is set.
  boutons[1]->Click();
  EXPECT_TRUE(boutons[1]->EstEnfonce());

  // Set on one button, the flag reaches the others of group 4 and stops there; the same click as
  // above now brings the button up.
  boutons[2]->SetAllowAllUp(true);
  for (auto* b : boutons) EXPECT_TRUE(b->AllowAllUp());
  EXPECT_FALSE(autreGroupe->AllowAllUp());
  boutons[1]->Click();
  EXPECT_FALSE(boutons[1]->EstEnfonce());

  // Disabling a down toggle brings it up.
  boutons[0]->SetEnfonce(true);
  boutons[0]->setEnabled(false);
  EXPECT_FALSE(boutons[0]->EstEnfonce());
  EXPECT_EQ(boutons[0]->Etat(), FBITI_Disabled);
}

TEST_F(QzFlatBoutonImage, SetEnfonceSansEvenementNeCliquePasEtRendLEvenement) {
  QWidget parent;
  auto* bouton = new TQzFlatBoutonImage(&parent);
  bouton->GroupIndex = 1;
  int clics = 0;
  bouton->OnClick = [&](QObject*) { ++clics; };
  bouton->SetEnfonceSansEvenement(true);
  EXPECT_TRUE(bouton->EstEnfonce());
  EXPECT_EQ(clics, 0);
  // Proves that OnClick was put back after being withheld: the handler counts this click and had
  // not counted the change of state.
  bouton->Click();
  EXPECT_EQ(clics, 1);
}

TEST_F(QzFlatBoutonImage, LaRepetitionCliqueAuTroisiemeTopPuisAChaqueTop) {
  QWidget fenetre;
  auto* bouton = new TQzFlatBoutonImage(&fenetre);
  bouton->SetImageVornFont(0xF059, clNone);
  bouton->SetAutoRepeat(true);
  fenetre.show();
  int clics = 0;
  bouton->OnClick = [&](QObject*) { ++clics; };

  QTest::mousePress(bouton, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(bouton->MinuterieActive());
  const int attendus[] = {0, 0, 1, 2, 3};  // after ticks at 150, 300, 450, 600, 750 ms
  for (int attendu : attendus) {
    // The tick is delivered by hand, so the test needs no waiting. The first two give nothing, the
    // third gives the first click, and from there each tick adds one.
    bouton->TraiterMinuterie();
    EXPECT_EQ(clics, attendu);
    EXPECT_TRUE(bouton->MinuterieActive());
  }
  // The release over the button gives the ordinary click too, and stops the repetition.
  QTest::mouseRelease(bouton, Qt::LeftButton, {}, QPoint(5, 5));
  // The three clicks of the repetition plus the one of the release.
  EXPECT_EQ(clics, 4);
  EXPECT_FALSE(bouton->MinuterieActive());

  // Leaving the button stops the repetition.
  QTest::mousePress(bouton, Qt::LeftButton, {}, QPoint(5, 5));
  Deplacer(*bouton, QPoint(60, 60));
  // The pointer is outside while the button is still held: this tick must stop the timer and give
  // no click, so the count stays at 4.
  bouton->TraiterMinuterie();
  EXPECT_FALSE(bouton->MinuterieActive());
  bouton->SetAutoRepeat(false);
  QTest::mouseRelease(bouton, Qt::LeftButton, {}, QPoint(60, 60));
  EXPECT_EQ(clics, 4);
}

TEST_F(QzFlatBoutonImage, AffichageEnfonceForceSansHintNiPremierClic) {
  QWidget fenetre;
  auto* bouton = new TQzFlatBoutonImage(&fenetre);
  bouton->SetImageVornFont(0xF059, clNone);
  bouton->HintNormal = QStringLiteral("Normal");
  bouton->HintEnfonce = QStringLiteral("Enfoncé");
  fenetre.show();
  int clics = 0;
  bouton->OnClick = [&](QObject*) { ++clics; };

  EXPECT_EQ(bouton->HintAAfficher(), u"Normal");
  IActionCmd* commande = bouton;
  commande->ForcerAffichageEnfonce();
  EXPECT_EQ(bouton->HintAAfficher(), u"");
  // A mouse click is swallowed while the display is forced; the count moves again with the space
  // key, then with the mouse once the display is released.
  QTest::mouseClick(bouton, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(clics, 0);
  // The keyboard's click is not a press.
  QTest::keyClick(bouton, Qt::Key_Space);
  EXPECT_EQ(clics, 1);
  commande->LibererAffichageEnfonce();
  QTest::mouseClick(bouton, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(clics, 2);

  bouton->GroupIndex = 2;
  bouton->SetEnfonce(true);
  EXPECT_EQ(bouton->HintAAfficher(), u"Enfoncé");
  // The hint is looked for in order: the one for the down state, then HintNormal, then the
  // command's own. Each is emptied in turn to uncover the next.
  bouton->HintEnfonce.clear();
  EXPECT_EQ(bouton->HintAAfficher(), u"Normal");
  bouton->HintNormal.clear();
  commande->SetHint(QStringLiteral("Commande"));
  EXPECT_EQ(bouton->HintAAfficher(), u"Commande");
}

// Notes the point where the menu would open instead of showing it, so the test can count the
// openings and is not held up by a popup.
class TMenuTeste : public TQzPopupMenu {
 public:
  QList<QPoint> Points;

 protected:
  void Afficher(const QPoint& APoint) override { Points << APoint; }
};

TEST_F(QzFlatBoutonImage, LeClicSurLImageOuvreLeMenuEtLeClicAilleursNon) {
  QWidget fenetre;
  auto* bouton = new TQzFlatBoutonImage(&fenetre);
  TMenuTeste menu;
  menu.AjouterItem(QStringLiteral("Un"), [](QObject*) {});
  bouton->SetMenuDeroulant(&menu);
  EXPECT_EQ(bouton->InfoChar.FCodeChar, 0xF107);
  bouton->SetCaption(QStringLiteral("Choisir"));
  bouton->SetCaptionLineCount(1);
  bouton->SetCaptionLayout(TypeFlatTextLayout::ftlRight);
  bouton->AjusterTaille();
  fenetre.show();
  QStringList ordre;
  bouton->OnClick = [&](QObject*) { ordre << QStringLiteral("clic"); };
  bouton->OnImageClick = [&](QObject*) { ordre << QStringLiteral("image"); };

  const TRect image = bouton->RectImage();
  // Makes sure there is room to the right of the picture, otherwise the click two pixels from the
  // edge would fall on the picture itself.
  ASSERT_LT(image.Right, bouton->width() - 2);
  Cliquer(*bouton, QPoint(bouton->width() - 2, bouton->height() / 2));
  EXPECT_EQ(ordre, QStringList{QStringLiteral("clic")});
  EXPECT_TRUE(menu.Points.isEmpty());

  ordre.clear();
  Cliquer(*bouton, QPoint(image.Left + 1, image.Top + 1));
  // A click on the picture is an ordinary click first; the picture's own event comes after it.
  EXPECT_EQ(ordre, (QStringList{QStringLiteral("clic"), QStringLiteral("image")}));
  ASSERT_EQ(menu.Points.size(), 1);
  EXPECT_EQ(menu.Points[0], bouton->mapToGlobal(QPoint(0, bouton->height())));
}

TEST_F(QzFlatBoutonImage, LesSettersDImageEtDeCouleur) {
  TQzFlatBoutonImage bouton;
  bouton.SetImagePng(QStringLiteral("PngAjouter"));
  bouton.SetImageVornFont(0xF059, clNone);
  EXPECT_EQ(bouton.TypeImage(), TypeImageBouton::ibVornFont);
  // The same name changes nothing but the glyphs, which go.
  bouton.SetImagePng(QStringLiteral("PngAjouter"));
  // The name is the one already held, so a setter that returned early on an unchanged name would
  // leave the button on its glyph.
  EXPECT_EQ(bouton.TypeImage(), TypeImageBouton::ibPng);
  EXPECT_FALSE(bouton.InfoChar.Initialized());

  bouton.SetFaceColor(clNone);
  EXPECT_EQ(bouton.Color(), clNone);
  bouton.SetFaceColor(CouleurRGB(0x123456));
  EXPECT_EQ(bouton.FaceColor(), CouleurRGB(0x123456));
  EXPECT_EQ(bouton.Color(), CouleurRGB(0x123456));
}

TEST_F(QzFlatBoutonImage, EntreeEtEspaceCliquentEtLaDestructionPrevient) {
  // Declared outside the block because the destruction at its end still runs a handler that writes
  // to one of them.
  int clics = 0, avantDestruction = 0;
  {
    QWidget fenetre;
    auto* bouton = new TQzFlatBoutonImage(&fenetre);
    bouton->OnClick = [&](QObject*) { ++clics; };
    bouton->SetAvantDestruction([&](QObject* ASender) {
      EXPECT_EQ(ASender, bouton);
      ++avantDestruction;
    });
    QTest::keyClick(bouton, Qt::Key_Return);
    QTest::keyClick(bouton, Qt::Key_Space);
    QTest::keyClick(bouton, Qt::Key_A);
  }
  EXPECT_EQ(clics, 2);
  EXPECT_EQ(avantDestruction, 1);
}

TEST_F(QzFlatBoutonImage, SePeintDansChaqueEtatSansErreur) {
  TQzFlatBoutonImage bouton;
  bouton.SetImageVornFont(0xF059, clNone);
  for (auto style : {TQzFlatBoutonImage::TypeFaceStyle::fsRect, TQzFlatBoutonImage::TypeFaceStyle::fsRoundRect,
                     TQzFlatBoutonImage::TypeFaceStyle::fsRounded}) {
    bouton.SetFaceStyle(style);
    bouton.SetFaceColor(CouleurRGB(0x2060C0));
    const QImage image = bouton.grab().toImage();
    EXPECT_EQ(image.size(), QSize(20, 20));
  }
  bouton.SetStyleParcourir();
  EXPECT_FALSE(bouton.grab().isNull());
}

// Each of the six states, reached as the user reaches it, paints its own face: the pixel of the face beside the
// glyph tells the states apart, and the glyph stays drawn on it.
// A white glyph, as the padlock of the dark menu strip has, stays readable on the light face of the mouse's hover.
TEST_F(QzFlatBoutonImage, UnGlypheBlancSeLitSurLaFaceDuSurvol) {
  QWidget fenetre;
  auto* bouton = new TQzFlatBoutonImage(&fenetre);
  bouton->SetImagesVornFont(0xF023, 0xF09C, clWhite, clWhite);
  bouton->GroupIndex = 1;
  bouton->SetAllowAllUp(true);
  // With no face drawn at rest, the light face read below comes from the hover.
  bouton->SetDrawButtonFace(false);
  bouton->resize(20, 20);
  fenetre.show();
  QEnterEvent entree(QPointF(10, 10), QPointF(10, 10), QPointF(bouton->mapToGlobal(QPoint(10, 10))));
  QApplication::sendEvent(bouton, &entree);
  Deplacer(*bouton, QPoint(10, 10));
  ASSERT_EQ(bouton->Etat(), FBITI_MouseOn);
  const QImage image = bouton->grab().toImage();
  // Two pixels from the left edge and at mid-height, clear of the area from 4 to 15 where the
  // glyph is sought.
  const QColor face = image.pixelColor(2, 10);
  double meilleur = 0;
  for (int y = 4; y < 16; ++y)
    for (int x = 4; x < 16; ++x) {
      const QColor c = image.pixelColor(x, y);
      // The best pixel decides, as smoothed edges mix glyph and face and would give low ratios.
      meilleur = std::max(meilleur, RapportContraste(RGB(c.red(), c.green(), c.blue()),
                                                      RGB(face.red(), face.green(), face.blue())));
    }
  EXPECT_GE(meilleur, 3.0) << "face " << face.name().toStdString();
}

TEST_F(QzFlatBoutonImage, ChacunDesSixEtatsPeintSaFace) {
  QWidget fenetre;
  auto* bouton = new TQzFlatBoutonImage(&fenetre);
  bouton->SetImageVornFont(0xF059, clNone);
  bouton->GroupIndex = 3;
  // A group with AllowAllUp lets the release leave the button down and lets SetEnfonce(false)
  // bring it up later.
  bouton->SetAllowAllUp(true);
  fenetre.show();
  const QPoint face(2, 10);
  auto entrer = [&] {
    QEnterEvent entree(QPointF(10, 10), QPointF(10, 10), QPointF(bouton->mapToGlobal(QPoint(10, 10))));
    QApplication::sendEvent(bouton, &entree);
    Deplacer(*bouton, QPoint(10, 10));
  };
  auto sortir = [&] {
    QEvent sortie(QEvent::Leave);
    QApplication::sendEvent(bouton, &sortie);
  };
  std::map<EnumFBITypeImage, QRgb> faces;
  std::map<EnumFBITypeImage, QImage> images;
  // An ASSERT in a lambda leaves the lambda alone, so after a wrong state the test goes on with
  // the next one. The colour beside the glyph is kept for comparing faces, the whole image for
  // states that may differ just by their glyph.
  auto sonder = [&](EnumFBITypeImage AEtat) {
    ASSERT_EQ(bouton->Etat(), AEtat);
    const QImage image = bouton->grab().toImage();
    images[AEtat] = image;
    faces[AEtat] = image.pixel(face);
    // The glyph: some pixel of the middle differs from the face.
    bool glyphe = false;
    for (int y = 5; y < 15; ++y)
      for (int x = 5; x < 15; ++x) glyphe = glyphe || image.pixel(x, y) != faces[AEtat];
    EXPECT_TRUE(glyphe) << int(AEtat);
  };
  sonder(FBITI_Normal);
  entrer();
  sonder(FBITI_MouseOn);
  QMouseEvent appui(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(bouton->mapToGlobal(QPoint(10, 10))),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(bouton, &appui);
  sonder(FBITI_Click);
  QMouseEvent relache(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(bouton->mapToGlobal(QPoint(10, 10))),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(bouton, &relache);
  ASSERT_TRUE(bouton->EstEnfonce());
  // The pointer has not left, so the button is down and hovered at once; the state without the
  // mouse needs the leave event.
  sonder(FBITI_DownMouseOn);
  sortir();
  sonder(FBITI_Down);
  bouton->SetEnfonce(false);
  bouton->setEnabled(false);
  sonder(FBITI_Disabled);

  for (const auto& [etat, couleur] : faces)
    if (etat != FBITI_Normal) {
      EXPECT_NE(couleur, faces[FBITI_Normal]) << int(etat);
    }
  // Under the mouse, a down button still shows it is down (its glyph is drawn down).
  EXPECT_NE(images[FBITI_MouseOn], images[FBITI_DownMouseOn]);
  EXPECT_NE(images[FBITI_Down], images[FBITI_DownMouseOn]);
}

// A captioned button keeps a readable caption in every state: the down faces are light grey, where the inverse
// (white) text colour of those states would vanish. The caption's pixels must stand out from the face.
TEST_F(QzFlatBoutonImage, UnBoutonAvecLibelleGardeUnTexteLisibleEnfonce) {
  QWidget fenetre;
  auto* bouton = new TQzFlatBoutonImage(&fenetre);
  bouton->SetImageVornFont(0xF059, clNone);
  bouton->SetCaption(QStringLiteral("Valider"));
  bouton->SetCaptionLineCount(1);
  bouton->SetCaptionLayout(TypeFlatTextLayout::ftlRight);
  bouton->GroupIndex = 2;
  bouton->SetAllowAllUp(true);
  fenetre.show();
  // Shows that the caption has widened the button, without which the right half read below would
  // hold no text.
  ASSERT_GT(bouton->width(), 40);
  auto lisible = [&](const char* AEtat) {
    const QImage image = bouton->grab().toImage();
    // The mask removes the alpha byte and leaves the 0xRRGGBB value that CouleurRGB takes.
    const TColor face = CouleurRGB(image.pixel(2, image.height() / 2) & 0xFFFFFF);
    int nets = 0;
    // Columns start at the middle, so the glyph on the left cannot pass for readable text; each
    // comparison adds 0 or 1 to the count.
    for (int y = 2; y < image.height() - 2; ++y)
      for (int x = image.width() / 2; x < image.width() - 3; ++x)
        nets += RapportContraste(CouleurRGB(image.pixel(x, y) & 0xFFFFFF), face) >= 3.0;
    EXPECT_GT(nets, 15) << AEtat;
  };
  lisible("normal");
  bouton->SetEnfonce(true);
  ASSERT_EQ(bouton->Etat(), FBITI_Down);
  lisible("enfoncé");
  QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), QPointF(bouton->mapToGlobal(QPoint(5, 5))));
  QApplication::sendEvent(bouton, &entree);
  Deplacer(*bouton, QPoint(5, 5));
  ASSERT_EQ(bouton->Etat(), FBITI_DownMouseOn);
  lisible("enfoncé sous la souris");
}

}  // namespace

namespace {

// Draws the button into a canvas that records the drawing as lines of text, so two states can be
// compared line by line, with no window shown and no pixels read.
class TBoutonCapture : public TQzFlatBoutonImage {
 public:
  QStringList Capturer() {
    TCanvasCapture canevas;
    Dessiner(canevas);
    return canevas.Lignes();
  }
};

TEST(QzFlatBoutonImagePeinture, LAffichageEnfonceForcePeintLEtatEnfonce) {
  QWidget parent;
  auto* bouton = new TBoutonCapture;
  bouton->setParent(&parent);
  bouton->SetImageVornFont(0xF059, clNone);
  const QStringList normal = bouton->Capturer();
  bouton->ForcerAffichageEnfonce();
  const QStringList force = bouton->Capturer();
  // The forced display is lifted first, so the third drawing comes from the real down state alone.
  bouton->LibererAffichageEnfonce();
  bouton->GroupIndex = 1;
  bouton->SetEnfonce(true);
  const QStringList enfonce = bouton->Capturer();
  // Without this check, a display that did not change at all would satisfy the equality below.
  EXPECT_NE(force, normal);
  EXPECT_EQ(force, enfonce);
}

}  // namespace

namespace {

class QzFlatBoutonImageTheme : public FixtureDessin {};

// Without a face, a picture button fills what its picture leaves transparent: with the theme's fourth button colour
// in the dark theme (its face colour then does not count), else with its face colour.
TEST_F(QzFlatBoutonImageTheme, SansFaceLeFondDUneImageSuitLeThemeSombre) {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  // A blue square of 4 by 4 from 6 to 9: the pixel at 1,1 read later is transparent and shows the
  // background, the one at 8,8 is covered.
  for (int y = 6; y < 10; ++y)
    for (int x = 6; x < 10; ++x) image.setPixelColor(x, y, Qt::blue);
  TQzPngImage png;
  png.Assign(image);
  QWidget fenetre;
  auto* bouton = new TQzFlatBoutonImage(&fenetre);
  bouton->SetButtonStates(TypeButtonStates::bs1Etat);
  bouton->SetImagePngObjet(&png, true);
  bouton->SetDrawButtonFace(false);
  bouton->SetFaceColor(CouleurRGB(0xFF0000));
  fenetre.show();
  // The same button is grabbed under both themes with no setter of its own called in between, so
  // the background must follow the theme at painting time.
  for (const bool sombre : {false, true}) {
    Theme(sombre);
    const QImage peint = bouton->grab().toImage();
    EXPECT_EQ(Pixel(peint, 1, 1), sombre ? CouleursBoutonTheme()[3] : CouleurRGB(0xFF0000)) << sombre;
    EXPECT_EQ(Pixel(peint, 8, 8), CouleurRGB(0x0000FF)) << "l'image reste peinte par-dessus";
  }
}

}  // namespace
