// Grouping and total cells painted: level and total colours probed in the pixels, texts recorded when captured.
#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/Canevas.h"
#include "Dessin/JeuxCouleurs.h"
#include "Listes/CanvasExportCSV.h"
#include "Listes/Grille/TalmeoListe.h"
#include "OutilsDessin.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using enum TOrqDrawState;

class TalmeoListeCumuls : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    Grille = std::make_unique<TTalmeoListe>(&Proprietaire);
    Jeu = JeuCouleursPredefini(u"Bleu"_s);
    Grille->AppliquerJeuCouleurs(Jeu);
    Recommencer();
  }
  // A white image, the grid painting on it.
  void Recommencer() {
    Fin();
    Image = ImageBlanche(200, 30);
    Peintre = std::make_unique<TCanvasPeintre>(Image);
    Grille->AppliquerPoliceCellule(*Peintre);
    Grille->SetCanvasBitmap(Peintre.get());
  }
  void TearDown() override {
    Grille->SetCanvasBitmap(nullptr);
    Peintre.reset();
    Grille.reset();
    FixtureDessin::TearDown();
  }
  const QImage& Fin() {
    Grille->SetCanvasBitmap(nullptr);
    Peintre.reset();
    return Image;
  }
  static int32_t Compter(const QImage& AImage, TColor ACouleur) {
    int32_t n = 0;
    for (int y = 0; y < AImage.height(); ++y)
      for (int x = 0; x < AImage.width(); ++x) n += Pixel(AImage, x, y) == ACouleur;
    return n;
  }
  const TRect Cellule{0, 0, 200, 30};
  TProprietaireTalmeoListe Proprietaire;
  TJeuxCouleurs Jeu;
  std::unique_ptr<TTalmeoListe> Grille;
  QImage Image;
  std::unique_ptr<TCanvasPeintre> Peintre;
};

TEST_F(TalmeoListeCumuls, UnCumulPrendLaCouleurDeSonNiveauEtUnTexteLisible) {
  Grille->DrawStdCumul(Cellule, u"Groupe"_s, {gdAlternate1}, 1, 3, TAlignment::taLeftJustify,
                       TFontStyles{TFontStyle::fsBold}, clBlack);
  const QImage& image = Fin();
  EXPECT_EQ(Pixel(image, 198, 2), Jeu.CouleurMoyen);
  EXPECT_GT(Compter(image, CouleurTexteLisible(Jeu.CouleurMoyen)), 0) << "the text in the readable colour";
}

TEST_F(TalmeoListeCumuls, UnCumulSelectionnePrendLaCouleurDeSelection) {
  const TColor selection = Grille->CouleurSelection();
  Grille->DrawStdCumul(Cellule, QString(), {gdSelected}, 1, 3, TAlignment::taLeftJustify, {}, clBlack);
  EXPECT_EQ(Pixel(Fin(), 100, 15), selection);
}

TEST_F(TalmeoListeCumuls, TotauxFoncesEtClairsDansLesDeuxThemes) {
  for (const bool sombre : {false, true}) {
    Theme(sombre);
    Recommencer();
    Grille->DrawTotalCell(Cellule, u"1 234"_s, {gdAlternate1}, TAlignment::taRightJustify,
                          TypeTotalStyle::tsDarkTotal, TFontStyles{TFontStyle::fsBold}, clNone);
    const QImage& fonce = Fin();
    EXPECT_EQ(Pixel(fonce, 2, 2), CouleurRGB(0x4B4B4B));
    EXPECT_GT(Compter(fonce, clWhite), 0) << "white text on a dark total";
  }
  Theme(false);
  Recommencer();
  Grille->DrawTotalCell(Cellule, QString(), {gdAlternate2}, TAlignment::taLeftJustify, TypeTotalStyle::tsLightTotal,
                        {}, clNone);
  EXPECT_EQ(Pixel(Fin(), 2, 2), CouleurRGB(0xEDEDED));
}

TEST_F(TalmeoListeCumuls, UnTotalSaisissableEcritDansLaCouleurDuTheme) {
  Grille->DrawEditableTotalCell(Cellule, u"8888"_s, {}, TAlignment::taLeftJustify, TypeTotalStyle::tsDarkTotal,
                                TFontStyles{TFontStyle::fsBold}, clNone);
  const QImage& image = Fin();
  EXPECT_GT(Compter(image, CouleurTexte(true) == clWindowText ? clBlack : CouleurTexte(true)), 0);
}

TEST_F(TalmeoListeCumuls, CaptureDUnCumulSansDessin) {
  TCanvasExportCSV capture(*Peintre, 4, 2, TModeExport::meCSV);
  Grille->SetCanvasCapture(&capture);
  capture.PrepareNextCellExportCSV(Cellule);
  Grille->DrawStdCumul(Cellule, u"Groupe"_s, {}, 1, 3, TAlignment::taLeftJustify, {}, clBlack);
  EXPECT_EQ(capture.GetTexte(), u"Groupe"_s);
  Grille->SetCanvasCapture(nullptr);
  EXPECT_EQ(Pixel(Fin(), 100, 15), clWhite) << "nothing drawn";
}

}  // namespace
