// Scaling by the screen's resolution, the four test screens, a widget's resolution and the standard look.

#include "Application/Systeme/RestrictionsApiWindows.h"
#include "CommunProduits/Affichage/Themes/IconesSysteme.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/AliasPolices.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"
#include "OutilsDessin.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

class EchelleEcran : public FixtureDessin {
 protected:
  // The main window registered by a test is a local widget, gone once the test body returns. The
  // registration is cleared here so that it does not reach the next test.
  void TearDown() override {
    DefinirFichePrincipale(nullptr);
    FixtureDessin::TearDown();
  }
  // Finds a test screen by its rounded logical resolution, and returns null when there is none.
  // The tests below pass the result straight to setScreen, so they depend on the four screens
  // checked first.
  static QScreen* Ecran(int ppi) {
    for (QScreen* e : QGuiApplication::screens())
      if (qRound(e->logicalDotsPerInch()) == ppi) return e;
    return nullptr;
  }
};

TEST_F(EchelleEcran, QuatreEcransSansMiseALEchelleDeQt) {
  ASSERT_EQ(QGuiApplication::screens().size(), 4);
  EXPECT_EQ(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()), 96);
  for (const int ppi : {96, 120, 144, 192}) {
    const QScreen* e = Ecran(ppi);
    ASSERT_NE(e, nullptr) << ppi;
    // A ratio of 1.0 means that Qt does not scale by itself; otherwise its factor would come on
    // top of the one applied by ScaleDPI.
    EXPECT_EQ(e->devicePixelRatio(), 1.0) << ppi;
  }
}

struct CasEchelle {
  int PPI;
  int Valeur, Attendu;
};

class EchelleSelonEcran : public EchelleEcran, public ::testing::WithParamInterface<CasEchelle> {};

// The main window's screen decides the application's resolution.
TEST_P(EchelleSelonEcran, ScaleDPISuitLEcranDeLaFichePrincipale) {
  // Zero removes a forced resolution, so that PPIEcran follows the screen of the main window. A
  // value such as 192, used further down, imposes it instead.
  DefinirPPIEcran(0);
  QWidget fiche;
  fiche.setScreen(Ecran(GetParam().PPI));
  DefinirFichePrincipale(&fiche);
  EXPECT_EQ(PPIEcran(), GetParam().PPI);
  EXPECT_EQ(PPIControle(&fiche), GetParam().PPI);
  EXPECT_EQ(ScaleDPI(GetParam().Valeur), GetParam().Attendu);
  EXPECT_EQ(HauteurChampStandard(), ScaleSelonPPI(20, GetParam().PPI));
  // High resolution starts just above 96, so the 120 ppi screen already counts.
  EXPECT_EQ(EcranHauteResolution(), GetParam().PPI > 96);
}

// The value is multiplied by ppi / 96: 20 * 144 / 96 = 30 and 250 * 144 / 96 = 375. At 120 ppi, 2
// becomes 2.5 and the expected result is 2, not 3.
INSTANTIATE_TEST_SUITE_P(Ecrans, EchelleSelonEcran,
                         ::testing::Values(CasEchelle{96, 37, 37}, CasEchelle{120, 2, 2}, CasEchelle{144, 20, 30},
                                           CasEchelle{144, 250, 375}, CasEchelle{192, 7, 14}));

TEST_F(EchelleEcran, SansFichePrincipaleLEcranPrincipal) {
  DefinirPPIEcran(0);
  EXPECT_EQ(PPIEcran(), 96);
  QWidget fiche;
  fiche.setScreen(Ecran(192));
  DefinirFichePrincipale(&fiche);
  EXPECT_EQ(PPIEcran(), 192);
  // The resolution is worked out again when the main window changes: removing it brings back the
  // primary screen's 96 without another call to DefinirPPIEcran.
  DefinirFichePrincipale(nullptr);
  EXPECT_EQ(PPIEcran(), 96);
}

TEST_F(EchelleEcran, ScaleSelonPoliceSansPoliceA96) {
  // The scale font lives for the whole program: an earlier test at a higher resolution may have made it.
  const bool creeeAvant = PoliceEchelleCreee();
  EXPECT_EQ(ScaleSelonPolice(14), 14);
  EXPECT_EQ(PoliceEchelleCreee(), creeeAvant);  // nothing made at 96 ppi
  DefinirPPIEcran(192);
  TPoliceCanevas arial;
  InitialiserPoliceDefaut(&arial);
  const int hauteur = TailleTexteSelonPPI(&arial, QStringLiteral("0"), 192).height();
  // Makes sure the font really measures differently at the two resolutions; without that the next
  // checks would prove little.
  EXPECT_GT(hauteur, TailleTexteSelonPPI(&arial, QStringLiteral("0"), 96).height());
  // Above 96 ppi, 14 units stand for the height of the text "0" in the default font, and other
  // values are in proportion: 28 gives twice that height.
  EXPECT_EQ(ScaleSelonPolice(14), hauteur);
  EXPECT_EQ(ScaleSelonPolice(28), 2 * hauteur);
  EXPECT_TRUE(PoliceEchelleCreee());
}

TEST_F(EchelleEcran, TailleDPIRepondALaResolutionCourante) {
  QWidget controle;
  controle.setScreen(Ecran(96));
  // The size is created while the control is on the 96 ppi screen. Values are stored with the
  // resolution they were given at and converted when read: 100 set at 96 reads as 100 * 144 / 96 =
  // 150 on the 144 ppi screen.
  TypeTailleDPI taille = TypeTailleDPI::Creer(&controle);
  EXPECT_EQ(taille.GetLargeur(), 0);
  taille.SetLargeur(100);
  taille.SetHauteur(21);
  controle.setScreen(Ecran(144));
  EXPECT_EQ(taille.GetLargeur(), 150);
  EXPECT_EQ(taille.GetHauteur(), 31);  // 31.5 truncated
  // Setting a width at 144 ppi makes that its reference, so it reads back as 90 and not 135.
  taille.SetLargeur(90);
  EXPECT_EQ(taille.GetLargeur(), 90);
  TypeTailleDPI sansControle;  // never given a resolution: the value itself, never a division by zero
  // The field is written directly because the setter is not what is tested here: the getter has to
  // cope with a record that knows no control.
  sansControle.Largeur = 12;
  EXPECT_EQ(sansControle.GetLargeur(), 12);
}

TEST_F(EchelleEcran, LookDesChampsBoutonsEtFiches) {
  QWidget champ, bouton, fiche;
  // A null widget is accepted and ignored.
  InitialiserChampSaisie(nullptr, {});
  InitialiserChampSaisie(&champ, TStyleElements{TStyleElement::seBorder});
  EXPECT_EQ(champ.size(), QSize(60, 20));
  EXPECT_TRUE(champ.autoFillBackground());
  EXPECT_EQ(StyleElementsDe(&champ), TStyleElements{TStyleElement::seBorder});
  InitialiserBouton(&bouton);
  EXPECT_EQ(bouton.size(), QSize(69, 22));
  EXPECT_EQ(StyleElementsDe(&bouton), (TStyleElements{TStyleElement::seClient, TStyleElement::seBorder}));

  InitialiserFiche(&fiche);
  EXPECT_EQ(fiche.palette().color(QPalette::Window), QColor(0xF8, 0xF8, 0xF8));
  EXPECT_EQ(StyleElementsDe(&fiche), TStyleElements{TStyleElement::seBorder});
  EXPECT_EQ(PPIFiche(&fiche), 96);
  EXPECT_EQ(fiche.font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(fiche.font().pixelSize(), 11);

  // RestrictionsApiWindows returns a reference to shared settings. A copy is kept and put back
  // below, otherwise later tests would see forms without their themed border.
  const TypeRestrictionsApiWindows avant = RestrictionsApiWindows();
  RestrictionsApiWindows().SansThemeZoneNCFenetres = true;
  QWidget ficheSansTheme;
  InitialiserFiche(&ficheSansTheme);
  // With this restriction a new form receives no style element at all, where the form above
  // received seBorder.
  EXPECT_TRUE(StyleElementsDe(&ficheSansTheme).EstVide());
  RestrictionsApiWindows() = avant;
  EXPECT_GT(HauteurCocheMenu(), 0);
}

// The style of this desktop has no shield: the drawn one stands in, transparent around a two-coloured face.
TEST(IconeBouclier, UnBouclierDessineRemplaceCeluiQueLeStyleNAPas) {
  QIcon icone;
  ASSERT_TRUE(IconeBouclierSysteme(icone));
  EXPECT_FALSE(icone.isNull());
  QImage image(3, 3, QImage::Format_ARGB32);
  // The image is filled beforehand to show that a size of 0 is refused and leaves it at 3 by 3,
  // while a size of 16 replaces it by a 16 by 16 image.
  image.fill(Qt::blue);
  EXPECT_FALSE(ChargerIconeBouclier(image, 0));
  EXPECT_EQ(image.size(), QSize(3, 3));
  ASSERT_TRUE(ChargerIconeBouclier(image, 16));
  ASSERT_EQ(image.size(), QSize(16, 16));
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(image.pixel(15, 15)), 0);
  // Columns 5 and 10 mirror each other in a width of 16, since 5 + 10 = 15. They fall on the two
  // halves of the face, mostly blue on the left and mostly red on the right.
  const QColor gauche = image.pixelColor(5, 6), droite = image.pixelColor(10, 6);
  EXPECT_EQ(gauche.alpha(), 255);
  EXPECT_EQ(droite.alpha(), 255);
  EXPECT_GT(gauche.blue(), gauche.red());
  EXPECT_GT(droite.red(), droite.blue());
}

TEST(AliasPolices, LesFacesDesTextesOntLeurEquivalentLibre) {
  // The replacement fonts come from a fontconfig file named by this variable; without it the
  // families below would depend on the machine.
  EXPECT_FALSE(qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"));
  const struct {
    const char* Demandee;
    const char* Obtenue;
  } cas[] = {{"Arial", "Liberation Sans"}, {"Calibri", "Carlito"}, {"Courier New", "Liberation Mono"}, {"Tahoma", "DejaVu Sans"}};
  // QFont keeps the family that was asked for, so QFontInfo is needed to learn which one was
  // really found.
  for (const auto& c : cas)
    EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(c.Demandee))).family(), QString::fromLatin1(c.Obtenue)) << c.Demandee;
  // A file that does not exist is reported by false.
  EXPECT_FALSE(UtiliserAliasPolices(QStringLiteral("/nulle/part.conf")));
}

}  // namespace
