// Grouping and total cells painted: level and total colours probed in the pixels, texts recorded when captured.
#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/Canevas.h"
#include "Dessin/JeuxCouleurs.h"
#include "Listes/CanvasExportCSV.h"
#include "Listes/Grille/MetaInfosCellule.h"
#include "Listes/Grille/TalmeoListe.h"
#include "OutilsDessin.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using enum TOrqDrawState;

// Paints grouping and total cells of a grid onto a 200 by 30 white image, then checks exact pixel
// colours, or the text and colours a capture canvas recorded instead. The grid paints through a
// canvas lent to it, so a test draws first, calls Fin to close that canvas, and only then reads
// the image. Painting again after Fin needs a new canvas, normally from Recommencer. The derived
// fixture adds column positions and row information to drive the paint pass cell by cell.
class TalmeoListeCumuls : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    Grille = std::make_unique<TTalmeoListe>(&Proprietaire);
    Jeu = JeuCouleursPredefini(u"Bleu"_s);
    Grille->AppliquerJeuCouleurs(Jeu);
    // Needs the grid to exist already, since it sets the grid's canvas and has the grid apply its
    // cell font.
    Recommencer();
  }
  // A white image, the grid painting on it.
  void Recommencer() {
    // The previous painter is detached and destroyed before Image is replaced. On the first call,
    // from SetUp, Peintre is still null and only the grid's canvas pointer is cleared.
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
  // Detaches the grid before destroying the painter, so the grid is not left with a dangling
  // canvas. The result refers to Image itself, so a later Recommencer changes what an earlier
  // reference shows.
  const QImage& Fin() {
    Grille->SetCanvasBitmap(nullptr);
    Peintre.reset();
    return Image;
  }
  // Counts exact matches only. Glyph edges blended with the background do not count, which is why
  // the callers ask for more than zero rather than a fixed number.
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
  // Near the right edge, away from the left-aligned text, so the probe reads the background.
  EXPECT_EQ(Pixel(image, 198, 2), Jeu.CouleurMoyen);
  EXPECT_GT(Compter(image, CouleurTexteLisible(Jeu.CouleurMoyen)), 0) << "the text in the readable colour";
}

TEST_F(TalmeoListeCumuls, UnCumulSelectionnePrendLaCouleurDeSelection) {
  const TColor selection = Grille->CouleurSelection();
  // The empty text keeps glyphs away from the probed centre pixel.
  Grille->DrawStdCumul(Cellule, QString(), {gdSelected}, 1, 3, TAlignment::taLeftJustify, {}, clBlack);
  EXPECT_EQ(Pixel(Fin(), 100, 15), selection);
}

TEST_F(TalmeoListeCumuls, TotauxFoncesEtClairsDansLesDeuxThemes) {
  for (const bool sombre : {false, true}) {
    Theme(sombre);
    // Each theme gets a fresh image, because Fin closed the painter of the previous turn.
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
  // When the theme's text colour is the symbolic clWindowText, black is what gets counted in the
  // pixels.
  EXPECT_GT(Compter(image, CouleurTexte(true) == clWindowText ? clBlack : CouleurTexte(true)), 0);
}

TEST_F(TalmeoListeCumuls, CaptureDUnCumulSansDessin) {
  TCanvasExportCSV capture(*Peintre, 4, 2, TModeExport::meCSV);
  Grille->SetCanvasCapture(&capture);
  capture.PrepareNextCellExportCSV(Cellule);
  Grille->DrawStdCumul(Cellule, u"Groupe"_s, {}, 1, 3, TAlignment::taLeftJustify, {}, clBlack);
  EXPECT_EQ(capture.GetTexte(), u"Groupe"_s);
  // A selected row is captured in the colours it has unselected.
  capture.PrepareNextCellExportCSV(Cellule);
  Grille->DrawStdCumul(Cellule, u"Groupe"_s, {gdSelected}, 1, 3, TAlignment::taLeftJustify, {}, clBlack);
  // The expected colours are asked for with an empty state, so gdSelected must have had no
  // influence on them.
  EXPECT_EQ(capture.Font.Color, Grille->CouleurTexteNiveau({}, 1, 3));
  EXPECT_NE(capture.Font.Color, clHighlightText);
  EXPECT_EQ(capture.Brush.Color, Grille->CouleurFondNiveau({}, 1, 3));
  // The capture canvas is local to the test, while the grid lives until TearDown, so it is
  // detached here.
  Grille->SetCanvasCapture(nullptr);
  EXPECT_EQ(Pixel(Fin(), 100, 15), clWhite) << "nothing drawn";
}

// ---- Cells of grouping rows in the paint pass

class TalmeoListeCellulesCumul : public TalmeoListeCumuls {
 protected:
  void SetUp() override {
    TalmeoListeCumuls::SetUp();
    Info.ListWidth = 200;
    Info.FTabIndexCol[static_cast<int>(TypePartieColonne::pcLeftCenter)][static_cast<int>(TypeVisible::vPartielle)] =
        2;
  }
  // The meta-information of column ACol (three columns 60, 70 and 70 wide) of a row of that level.
  TMetaInfosCell Meta(int32_t ACol, const TypeInfoCumul& ACumul) {
    // Four edges bound three columns, so ACol must be 0 to 2: column 1 runs from 60 to 130.
    static constexpr int32_t gauches[] = {0, 60, 130, 200};
    TMetaInfosCell meta;
    meta.AssignPosCellRect(ACol, 1, TRect{gauches[ACol], 0, gauches[ACol + 1], 30});
    meta.FInfosCumul = ACumul;
    meta.FInfosCumul.Initialized = true;
    meta.FState = {gdAlternate1};
    return meta;
  }
  static TypeInfoCumul Cumul(TypeDessinCumul ADessin, const QString& ATexte) {
    TypeInfoCumul cumul;
    cumul.CreateLevel(true, 1, 2, ADessin);
    cumul.Texte = ATexte;
    return cumul;
  }
  TListOrqDrawInfo Info;
};

TEST_F(TalmeoListeCellulesCumul, UnTitreEstCentreSurLaBandePeinteUneFois) {
  const TypeInfoCumul titre = Cumul(TypeDessinCumul::dcTitre, u"Titre"_s);
  for (int32_t col : {0, 1}) {
    TMetaInfosCell meta = Meta(col, titre);
    Grille->PeindreCelluleCumul(Info, meta);
  }
  // Recommencer is not used here because it would replace the image. The same image must show that
  // columns 0 and 1 left it white, then receive column 2.
  Grille->SetCanvasBitmap(nullptr);
  Peintre.reset();
  EXPECT_EQ(Compter(Image, clWhite), Image.width() * Image.height()) << "the first columns paint nothing";
  Peintre = std::make_unique<TCanvasPeintre>(Image);
  Grille->AppliquerPoliceCellule(*Peintre);
  Grille->SetCanvasBitmap(Peintre.get());
  TMetaInfosCell derniere = Meta(2, titre);
  Grille->PeindreCelluleCumul(Info, derniere);
  const QImage& image = Fin();
  // This pixel lies in column 0, although only column 2 has just been painted.
  EXPECT_EQ(Pixel(image, 2, 2), Jeu.CouleurClaire) << "the band starts at the list's left";
  // Finds the horizontal extent of the dark text pixels. The starting values are inverted, so if
  // none is found gauche stays 200 and droite -1, and the assertion below stops the test.
  int gauche = image.width(), droite = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 100) {
        gauche = std::min(gauche, x);
        droite = std::max(droite, x);
      }
  ASSERT_LT(gauche, droite);
  // Centring on the 200 px band gives 100; centring within column 2 alone, from 130 to 200, would
  // give about 165.
  EXPECT_NEAR((gauche + droite) / 2, 100, 4) << "centred across the band";
}

TEST_F(TalmeoListeCellulesCumul, CaptureDUneLigneDeNiveauEnColonneZero) {
  TCanvasExportCSV capture(*Peintre, 4, 2, TModeExport::meCSV);
  Grille->SetCanvasCapture(&capture);
  QStringList textes;
  for (int32_t col : {0, 1, 2}) {
    TMetaInfosCell meta = Meta(col, Cumul(TypeDessinCumul::dcLigne, u"Groupe"_s));
    // The capture is prepared anew for each column, so each text read back belongs to that cell.
    capture.PrepareNextCellExportCSV(meta.FCellRect);
    Grille->PeindreCelluleCumul(Info, meta);
    textes << capture.GetTexte();
  }
  Grille->SetCanvasCapture(nullptr);
  EXPECT_EQ(textes, (QStringList{u"Groupe"_s, QString(), QString()}));
}

TEST_F(TalmeoListeCellulesCumul, UneRepetitionEstOmbreeEtNonSelectionnable) {
  TypeInfoCumul cumul = Cumul(TypeDessinCumul::dcCellule, u"x"_s);
  cumul.FLevel = 2;
  cumul.OptionsCumul.Inclure(TypeOptionCumul::ocSelectionnable);
  cumul.DeclarerTypeCellule(TypeCelluleCumul::ccRepetition);
  TMetaInfosCell meta = Meta(0, cumul);
  Grille->PeindreCelluleCumul(Info, meta);
  EXPECT_FALSE(meta.FInfosCumul.OptionsCumul.Contient(TypeOptionCumul::ocSelectionnable));
  EXPECT_NE(Pixel(Fin(), 30, 2), clWhite) << "the shaded look";

  // Starts again from cumul, which still has ocSelectionnable; the option was removed from the
  // cell's meta-information only.
  cumul.OptionsCumul.Inclure(TypeOptionCumul::ocEditable);
  TMetaInfosCell editable = Meta(0, cumul);
  Recommencer();
  Grille->PeindreCelluleCumul(Info, editable);
  EXPECT_TRUE(editable.FInfosCumul.OptionsCumul.Contient(TypeOptionCumul::ocSelectionnable))
      << "an editable level stays selectable";
}

}  // namespace
