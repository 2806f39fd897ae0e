// The placement the preview keeps under "Print", per orientation: saved in the user's hive once the program gave
// the placement module its key, restored only when a monitor holds it, nothing kept without the key; the text of
// a kept placement.

#include "Application/Systeme/MagasinRegistre.h"
#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "Dialogues/PlacementFenetre.h"
#include "Dialogues/UtilitaireCP_Affichage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace placement_apercu {

const QString CleEssai = QStringLiteral("\\Software\\Talmeo\\Placement");

// The hive files, the monitors and the module's key are static state, so each test gets its own
// directory, one known monitor and the key, and TearDown undoes all three.
class PlacementApercu : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    TMagasinRegistre::DefinirFichiers(FDossier.filePath("machine.json"), FDossier.filePath("utilisateur.json"));
    // A screen of 1600 x 1000 whose work area stops at 960, at 96 dpi. The 40 rows between the two
    // let a test tell which rectangle a placement is checked against.
    DefinirMoniteurs({TMoniteur{TRect{0, 0, 1600, 1000}, TRect{0, 0, 1600, 960}, 96}});
    DefinirClePlacementFenetres(CleEssai);
  }
  void TearDown() override {
    DefinirClePlacementFenetres(QString());
    DefinirMoniteurs({});
    TMagasinRegistre::DefinirFichiers(QString(), QString());
  }
  // Reads the stored text straight from the registry store, past the placement module, so that the
  // saved format is checked and not just the round trip.
  static QString Lu(const QString& ANom) {
    QString valeur;
    TMagasinRegistre::LireValeur(TypeRucheRegistre::Utilisateur, CleEssai + QStringLiteral("\\Print"), ANom, valeur);
    return valeur;
  }
  QTemporaryDir FDossier;
};

TEST_F(PlacementApercu, ChaqueOrientationGardeSonPlacementEtLeRetrouve) {
  {
    // This window is gone at the end of the block, so what the later ones restore can come from
    // the hive alone. Both orientations share the "Print" key and differ by value name.
    TQzSkinForm fiche;
    fiche.setGeometry(120, 80, 839, 700);
    EnregistrerPlacementFenetre(&fiche, {QStringLiteral("Print")}, QStringLiteral("poPortrait"));
    fiche.setGeometry(300, 200, 1000, 600);
    EnregistrerPlacementFenetre(&fiche, {QStringLiteral("Print")}, QStringLiteral("poLandscape"));
  }
  EXPECT_EQ(Lu("poPortrait"), "120,80,839,700");
  EXPECT_EQ(Lu("poLandscape"), "300,200,1000,600");

  TQzSkinForm portrait;
  // A size unlike the saved one, so that a restored size and an untouched one cannot be confused.
  portrait.resize(400, 300);
  RestaurerPlacementFenetre(&portrait, {QStringLiteral("Print")}, QStringLiteral("poPortrait"), 0);
  EXPECT_EQ(portrait.size(), QSize(839, 700));
  EXPECT_EQ(portrait.PointDemande(), QPoint(120, 80));
  // Any other mode: the position alone.
  TQzSkinForm paysage;
  paysage.resize(400, 300);
  RestaurerPlacementFenetre(&paysage, {QStringLiteral("Print")}, QStringLiteral("poLandscape"), 1);
  EXPECT_EQ(paysage.size(), QSize(400, 300));
  EXPECT_EQ(paysage.PointDemande(), QPoint(300, 200));
}

TEST_F(PlacementApercu, UnPlacementQuAucunEcranNeContientOuIllisibleEstLaisse) {
  // On a work area of 1600 x 960: 1400 + 500 = 1900 passes the right edge, -50 starts left of it,
  // and 10 + 990 = 1000 fits the screen but not the work area. The last two are no placement at
  // all: free text and a zero width.
  const struct {
    const char* Texte;
  } cas[] = {{"1400,100,500,400"}, {"-50,10,300,200"}, {"10,10,800,990"}, {"n'importe quoi"}, {"10,10,0,200"}};
  for (const auto& c : cas) {
    TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Utilisateur, CleEssai + QStringLiteral("\\Print"),
                                   QStringLiteral("poPortrait"), QString::fromUtf8(c.Texte));
    TQzSkinForm fiche;
    fiche.resize(400, 300);
    RestaurerPlacementFenetre(&fiche, {QStringLiteral("Print")}, QStringLiteral("poPortrait"), 0);
    EXPECT_EQ(fiche.size(), QSize(400, 300)) << c.Texte;
    EXPECT_FALSE(fiche.PointDemande().has_value()) << c.Texte;
  }
}

TEST_F(PlacementApercu, SansCleDuModuleRienNEstGardeNiRepris) {
  DefinirClePlacementFenetres(QString());
  TQzSkinForm fiche;
  fiche.setGeometry(120, 80, 839, 700);
  EnregistrerPlacementFenetre(&fiche, {QStringLiteral("Print")}, QStringLiteral("poPortrait"));
  // The hive file is created by the first write, so an empty directory proves that saving without
  // the key wrote nothing.
  EXPECT_TRUE(QDir(FDossier.path()).entryList(QDir::Files).isEmpty());
  // This placement is readable and fits the monitor, so the module's empty key is the one reason
  // left for not restoring it.
  TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Utilisateur, CleEssai + QStringLiteral("\\Print"),
                                 QStringLiteral("poPortrait"), QStringLiteral("10,10,300,200"));
  RestaurerPlacementFenetre(&fiche, {QStringLiteral("Print")}, QStringLiteral("poPortrait"), 0);
  EXPECT_EQ(fiche.size(), QSize(839, 700));
  EXPECT_FALSE(fiche.PointDemande().has_value());
}

TEST(TextePlacementFenetre, SeRelitEtRefuseCeQuiNEstPasUnPlacement) {
  // Four integers, then an optional 0 or 1 for maximised. Spaces are tolerated and a position may
  // be negative, but a size may not, and 99999999999 is refused because it overflows 32 bits.
  // Whether a monitor holds the rectangle is a separate question, asked on restoring.
  const struct {
    const char* Texte;
    bool Lisible;
    QRect Bornes;
    bool Maximisee;
  } cas[] = {{"1,2,3,4", true, QRect(1, 2, 3, 4), false},
             {" -10 , 20,300,400,1", true, QRect(-10, 20, 300, 400), true},
             {"1,2,3,4,0", true, QRect(1, 2, 3, 4), false},
             {"1,2,3,4,2", false, {}, false},
             {"1,2,3", false, {}, false},
             {"1,2,3,4,1,1", false, {}, false},
             {"1,2,-3,4", false, {}, false},
             {"1,2,3,x", false, {}, false},
             {"1,2,3,99999999999", false, {}, false},
             {"", false, {}, false}};
  for (const auto& c : cas) {
    const std::optional<TPlacementFenetre> lu = LirePlacementFenetre(QString::fromUtf8(c.Texte));
    // Must be fatal: the lines below dereference the result.
    ASSERT_EQ(lu.has_value(), c.Lisible) << c.Texte;
    if (!lu) continue;
    EXPECT_EQ(lu->Bornes, c.Bornes) << c.Texte;
    EXPECT_EQ(lu->Maximisee, c.Maximisee) << c.Texte;
    // Placements are compared and not texts, since the writer need not reproduce the spaces that
    // the reader accepts.
    EXPECT_EQ(LirePlacementFenetre(TextePlacementFenetre(*lu)), lu) << c.Texte;
  }
}

}  // namespace placement_apercu
