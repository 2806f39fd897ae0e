/*
 * These tests paint single cells of a TTalmeoListe and compare the result with expected colours,
 * rectangles and counters. The fixture gives the grid a canvas over a small image. A test that
 * looks at pixels paints first, then usually calls Fin, which detaches and destroys the painter
 * before the image is read. Tests about texts and fills swap in a recording canvas and go through
 * its traces instead. The HTML tests also watch the layout counter and the documents that the grid
 * remembers having painted.
 */
#include "Dessin/DessinVornFont.h"
#include "Dessin/GestionCacheImages.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/HtmlUtils.h"
#include "Dessin/JeuxCouleurs.h"
#include "Listes/CanvasExportCSV.h"
#include "Listes/Grille/TalmeoListe.h"
#include "OutilsDessin.h"

#include <QApplication>
#include <QWidget>
#include <memory>

using namespace Qt::StringLiterals;

namespace TestTalmeoListeCellulesNs {

// An owner whose single answer can be changed by a test while the grid exists.
class TProprietaireCellules : public TProprietaireTalmeoListe {
 public:
  bool PremiereColonneHorsCadre() override { return HorsCadre; }
  // False by default, so that the first column stays inside the frame except in the test that sets
  // it.
  bool HorsCadre = false;
};

using enum TOrqDrawState;

class TalmeoListeCellules : public FixtureDessin {
 protected:
  void SetUp() override {
    // The order matters: the painter is built on Image, so Image is assigned first, and the grid
    // then receives a plain pointer to a canvas that the fixture still owns. The cell font is
    // applied to the canvas here, which is what makes HauteurLigne measure a line of cell text.
    FixtureDessin::SetUp();
    EnregistrerGestionCacheImages();
    Grille = std::make_unique<TTalmeoListe>(&Proprietaire);
    Grille->AppliquerJeuCouleurs(JeuCouleursNeutre());
    Image = ImageBlanche(300, 120);
    Canvas = std::make_unique<TCanvasPeintre>(Image);
    Grille->AppliquerPoliceCellule(*Canvas);
    Grille->SetCanvasBitmap(Canvas.get());
  }
  void TearDown() override {
    Canvas.reset();
    Grille.reset();
    FixtureDessin::TearDown();
  }
  // The painted image, the painter ended.
  const QImage& Fin() {
    // The grid drops its pointer before the canvas it designates is destroyed. Nothing more can be
    // painted through Canvas after this call.
    Grille->SetCanvasBitmap(nullptr);
    Canvas.reset();
    return Image;
  }
  // Needs a live Canvas, so it must be called before Fin.
  int32_t HauteurLigne() const { return Canvas->TextHeight(u"0"_s); }
  // The pixels of that colour in a rectangle.
  static int32_t Compter(const QImage& AImage, const TRect& ARect, TColor ACouleur) {
    // Right and Bottom are excluded: TRect{0, 10, 21, 11} covers one row of 21 pixels. A
    // comparison that holds adds 1 to the count.
    int32_t n = 0;
    for (int y = ARect.Top; y < ARect.Bottom; ++y)
      for (int x = ARect.Left; x < ARect.Right; ++x) n += Pixel(AImage, x, y) == ACouleur;
    return n;
  }

  // Declared before Grille, which keeps its address, so that it is destroyed after the grid.
  TProprietaireCellules Proprietaire;
  std::unique_ptr<TTalmeoListe> Grille;
  QImage Image;
  std::unique_ptr<TCanvasPeintre> Canvas;
};

// One expected background: a set of states and its 0xRRGGBB colour in the light and in the dark
// theme.
struct CasFond {
  TListOrqDrawState Etats;
  uint32_t Clair;
  uint32_t Sombre;
};

TEST_F(TalmeoListeCellules, FondsDesEtatsDansLesDeuxThemes) {
  // An empty set of states paints like gdAlternate2. gdNotEditable and gdDeactivate win over the
  // alternate colour: in the light theme gdAlternate1 goes from F8F8F8 to E2E2E2 or 949494.
  const CasFond cas[] = {
      {{gdAlternate1}, 0xF8F8F8, 0x9C9C9C},
      {{gdAlternate2}, 0xFFFFFF, 0x000000},
      {{}, 0xFFFFFF, 0x000000},
      {{gdAlternate1, gdNotEditable}, 0xE2E2E2, 0x4B4B4B},
      {{gdAlternate1, gdDeactivate}, 0x949494, 0xC5C5C5},
  };
  for (bool sombre : {false, true}) {
    Theme(sombre);
    // SetUp applied the colour set before this theme was chosen, so it is applied again for the
    // grid to take the colours of the new theme.
    Grille->AppliquerJeuCouleurs(JeuCouleursNeutre());
    for (const CasFond& c : cas) {
      // Each case repaints the same square, so the pixel read next must come from this fill and
      // not from the previous case.
      Grille->FillStdCell(TRect{0, 0, 20, 20}, c.Etats);
      EXPECT_EQ(Pixel(Image, 10, 10), CouleurRGB(sombre ? c.Sombre : c.Clair)) << sombre;
    }
  }
}

TEST_F(TalmeoListeCellules, SelectionSelonLeFocus) {
  // The owner outlives the grid, as the panel that owns a grid deletes it first: closing the window moves the
  // focus, and the grid asks its owner as it loses it.
  TProprietaireTalmeoListe proprietaire;
  QWidget fenetre;
  auto* panneau = new QWidget(&fenetre);
  auto* grille = new TTalmeoListe(&proprietaire, panneau);
  // A second widget that accepts the focus, so that the grid can be tested both without it and
  // with it.
  auto* autre = new QWidget(&fenetre);
  autre->setFocusPolicy(Qt::StrongFocus);
  fenetre.show();
  QApplication::setActiveWindow(&fenetre);
  autre->setFocus();
  // Lets the pending window and focus events be handled before the colour is asked for.
  QApplication::processEvents();
  EXPECT_EQ(grille->CouleurFondCellule({gdSelected}), CouleurRGB(0x6B6E77));
  grille->setFocus();
  QApplication::processEvents();
  // Stops here if the focus did not arrive, as the next check would then compare the unfocused
  // colour.
  ASSERT_EQ(QApplication::focusWidget(), grille);
  // The selection hides the alternate background, and its blue is for a focused grid; without the
  // focus the same state gave the grey 6B6E77.
  EXPECT_EQ(grille->CouleurFondCellule({gdSelected, gdAlternate1}), CouleurRGB(0x0175E4));
}

TEST_F(TalmeoListeCellules, CouleursDeTexteDuThemeSombre) {
  Theme(true);
  // Pure red is replaced by a lighter red in the dark theme, on a selected cell as well.
  EXPECT_EQ(Grille->CouleurTexteCellule({}, CouleurRGB(0xFF0000)), CouleurRGB(0xF58B91));
  EXPECT_EQ(Grille->CouleurTexteCellule({gdSelected}, CouleurRGB(0xFF0000)), CouleurRGB(0xF58B91));
  // clNone asks for no particular colour and gives the theme's text colour, here white.
  EXPECT_EQ(Grille->CouleurTexteCellule({}, clNone), clWhite);
  EXPECT_EQ(Grille->CouleurTexteCellule({gdSelected}, clBlack), clHighlightText);
  Grille->AppliquerJeuCouleurs(JeuCouleursNeutre());
  // Large bold letters have strokes thick enough to contain fully covered pixels. Antialiasing
  // blends only the edges, so these keep the exact colour that is counted below.
  Canvas->Font.SetSize(20);
  Grille->DrawStdCell(TRect{0, 0, 200, 60}, u"MMM"_s, {gdAlternate2}, TAlignment::taLeftJustify,
                      TFontStyles{TFontStyle::fsBold}, CouleurRGB(0xFF0000));
  EXPECT_GT(Compter(Fin(), TRect{0, 0, 200, 60}, CouleurRGB(0xF58B91)), 20);
}

TEST_F(TalmeoListeCellules, PlacementVerticalDuTexte) {
  const int32_t h = HauteurLigne();
  const int32_t marge = Grille->MargeCellule();
  // Lower than a line and a margin: centred, whatever the alignment asks.
  const TRect basse{0, 0, 200, h + marge - 1};
  const TRect r = Grille->DessinerTexteCellule(basse, u"abc"_s, {}, marge, TAlignment::taLeftJustify,
                                               TVerticalAlignment::taAlignTop, {}, 0);
  // Top alignment was asked for but is ignored here. If a line were 15 high and the margin 4, the
  // cell would be 18 high and the text would start at (18 - 15) / 2 = 1.
  EXPECT_EQ(r.Top, (basse.Height() - h) / 2);
  // High enough: the alignment holds, inside the half margin.
  const TRect haute{0, 0, 200, h + marge + 6};
  EXPECT_EQ(Grille->DessinerTexteCellule(haute, u"abc"_s, {}, marge, TAlignment::taLeftJustify,
                                         TVerticalAlignment::taAlignTop, {}, 0)
                .Top,
            marge / 2);
  // Two lines high with a long text: whole lines only.
  const TRect deux{0, 0, 60, 2 * h + marge + h / 2};
  // The width of 60 forces the text to wrap. The height leaves room for two and a half lines, and
  // the half line must not be painted.
  const TRect lignes = Grille->DessinerTexteCellule(
      deux, u"un deux trois quatre cinq six sept huit neuf dix"_s, {}, marge, TAlignment::taLeftJustify,
      TVerticalAlignment::taAlignTop, {}, 0);
  EXPECT_EQ(lignes.Height(), 2 * h);
  // An empty text, blanks only, draws nothing.
  EXPECT_TRUE(RectVide(Grille->DessinerTexteCellule(haute, u"  \t"_s, {}, marge, TAlignment::taLeftJustify,
                                                    TVerticalAlignment::taAlignTop, {}, 0)));
}

TEST_F(TalmeoListeCellules, UneLigneFinitParDesPointsDeSuspension) {
  TCanvasCapture capture;
  // SetUp gave the cell font to the image canvas only. The recorder needs it too, or the text
  // would be measured in another font.
  Grille->AppliquerPoliceCellule(capture);
  Grille->SetCanvasBitmap(&capture);
  // The height holds one line, so the text cannot wrap and has to be shortened. HauteurLigne still
  // measures on the fixture's canvas, which stays alive while the grid paints elsewhere.
  Grille->DessinerTexteCellule(TRect{0, 0, 60, HauteurLigne() + 4}, u"un texte bien trop long pour la cellule"_s,
                               {gdAlternate1}, Grille->MargeCellule(), TAlignment::taLeftJustify,
                               TVerticalAlignment::taVerticalCenter, {}, 0);
  // The traces are joined because a text may be recorded in several pieces; only the end of the
  // whole matters. 0x2026 is the ellipsis character.
  QString ecrit;
  for (const TTraceCanevas& t : capture.Traces())
    if (t.Genre == TGenreTrace::gtTexte) ecrit += t.Texte;
  EXPECT_TRUE(ecrit.endsWith(QChar(0x2026))) << ecrit.toStdString();
}

TEST_F(TalmeoListeCellules, SurlignageDesMotsRecherches) {
  TCanvasCapture capture;
  Grille->AppliquerPoliceCellule(capture);
  Grille->SetCanvasBitmap(&capture);
  // One unaccented capital must match both "É" and "é": neither case nor accents count.
  Grille->SetMotsRecherche({u"E"_s});
  const TRect cellule{10, 0, 200, HauteurLigne() + 8};
  Grille->DrawStdCell(cellule, u"Été"_s, {gdAlternate2});
  std::vector<TTraceCanevas> remplis;
  // The cell background is also recorded as a fill, 190 wide. Keeping the fills narrower than 40
  // leaves those painted behind the letters.
  for (const TTraceCanevas& t : capture.Traces())
    if (t.Genre == TGenreTrace::gtRemplissage && t.Rect.Width() < 40) remplis.push_back(t);
  // One fill for each run of letters: "É" highlighted, "t" on the plain background, "é"
  // highlighted.
  ASSERT_EQ(remplis.size(), 3u);
  const QFontMetrics& m = capture.Metriques();
  // The text begins one margin inside the cell, and the boxes are measured from there.
  const int32_t x = cellule.Left + Grille->MargeCellule();
  EXPECT_EQ(remplis[0].Couleur, CouleurRGB(0xADD8E6));
  EXPECT_EQ(remplis[1].Couleur, clWhite);
  EXPECT_EQ(remplis[2].Couleur, CouleurRGB(0xADD8E6));
  // Exactly the box of the "é".
  EXPECT_EQ(remplis[2].Rect.Left, x + m.horizontalAdvance(u"Ét"_s));
  // Both edges come from the width of a whole prefix, measured with the recorder's own metrics, so
  // they match the places where the letters are drawn.
  EXPECT_EQ(remplis[2].Rect.Right, x + m.horizontalAdvance(u"Été"_s));

  // A match cut by the right edge is filled up to the edge, and the walk stops there.
  capture.Vider();
  // Exactly 40 wide, so the background fill is again left out by the test on the width.
  const TRect etroite{0, 0, 40, HauteurLigne() + 8};
  Grille->DrawStdCell(etroite, u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaéte"_s, {gdAlternate2});
  int32_t droite = 0;
  for (const TTraceCanevas& t : capture.Traces())
    if (t.Genre == TGenreTrace::gtRemplissage && t.Rect.Width() < 40) droite = std::max(droite, t.Rect.Right);
  // The fills stop at the right margin, not at the edge of the cell.
  EXPECT_EQ(droite, etroite.Right - Grille->MargeCellule());

  // While printing, nothing is highlighted.
  capture.Vider();
  // The same recorder now serves as the print canvas. The text and the search word are unchanged,
  // so only printing can explain a missing highlight.
  Grille->SetCanvasImpression(&capture);
  Grille->DrawStdCell(cellule, u"Été"_s, {gdAlternate2});
  for (const TTraceCanevas& t : capture.Traces()) EXPECT_NE(t.Couleur, CouleurRGB(0xADD8E6));
  Grille->SetCanvasImpression(nullptr);
}

TEST_F(TalmeoListeCellules, TexteMultiligneRecherchePasseParHtml) {
  Grille->SetMotsRecherche({u"trois"_s});
  // The counter runs for the whole life of the grid, so the test compares a difference and not an
  // absolute value.
  const int32_t avant = Grille->NombreMisesEnPageHtml();
  // The cell is narrow and four lines high, so the text wraps. With a search word set, such a cell
  // is painted through the shared HTML document.
  Grille->DrawStdCell(TRect{0, 0, 80, 4 * HauteurLigne()}, u"un deux trois quatre cinq six sept"_s, {gdAlternate1},
                      TAlignment::taCenter);
  EXPECT_EQ(Grille->NombreMisesEnPageHtml(), avant + 1);
  ASSERT_NE(Grille->HtmlPartage(), nullptr);
  // The alignment of the cell survives the change to HTML as a div around the text.
  EXPECT_TRUE(Grille->HtmlPartage()->HTMLString().startsWith(u"<div style=\"text-align: center;\">"_s));
  EXPECT_TRUE(Grille->HtmlPartage()->WordsSelected());
}

TEST_F(TalmeoListeCellules, AspectChampDeSaisie) {
  const int32_t marge = Grille->MargeCellule();
  // A gdFixed cell looks like an input field: a white inside and a grey border as thick as the
  // cell margin. The second cell adds gdNotEditable, which turns the inside grey as well.
  Grille->DrawStdCell(TRect{0, 0, 100, 30}, u""_s, {gdFixed, gdAlternate1});
  Grille->DrawStdCell(TRect{0, 40, 100, 70}, u""_s, {gdFixed, gdAlternate1, gdNotEditable});
  const QImage& image = Fin();
  EXPECT_EQ(Pixel(image, 50, 15), clWhite);
  EXPECT_EQ(Pixel(image, 50, 0), CouleurRGB(0xE2E2E2));
  // The last row of the border and the first row of the inside, one pixel apart, fix the thickness
  // exactly.
  EXPECT_EQ(Pixel(image, 50, marge - 1), CouleurRGB(0xE2E2E2));
  EXPECT_EQ(Pixel(image, 50, marge), clWhite);
  // Row 29 is the last one of the cell, because Bottom is excluded.
  EXPECT_EQ(Pixel(image, 50, 29), CouleurRGB(0xE2E2E2));
  EXPECT_EQ(Pixel(image, 50, 55), CouleurRGB(0xE2E2E2));
}

TEST_F(TalmeoListeCellules, TiretDeCelluleDesactivee) {
  // One odd and one even width. The dash is 9 pixels long in 21 and 8 in 20, which leaves 12
  // pixels in both cases, so 6 on each side when it is centred.
  Grille->DrawDeactivatedCell(TRect{0, 0, 21, 20});
  Grille->DrawDeactivatedCell(TRect{0, 30, 20, 50});
  const QImage& image = Fin();
  EXPECT_EQ(Pixel(image, 2, 2), CouleurRGB(0x949494));
  EXPECT_EQ(Compter(image, TRect{0, 10, 21, 11}, CouleurRGB(0xC5C5C5)), 9);
  EXPECT_EQ(Compter(image, TRect{0, 40, 20, 41}, CouleurRGB(0xC5C5C5)), 8);
  // The row just above the middle holds no dash pixel, so the dash does not begin before row 10.
  EXPECT_EQ(Compter(image, TRect{0, 9, 21, 10}, CouleurRGB(0xC5C5C5)), 0);
}

TEST_F(TalmeoListeCellules, DetourageDesGlyphes) {
  // A negative result ends the test before anything is drawn with the font.
  ASSERT_GE(ChargerPoliceVornFont(), 0);
  TypeInfoChar blanc = TypeInfoChar::CreateBasic(0xE900, clWhite, TypeVornFontState::efsNormal,
                                                 TypeVornFontRatio::rGrand);
  blanc.BkgColor = clNone;
  // A copy, so that the two glyphs differ only by their colour.
  TypeInfoChar noir = blanc;
  noir.FontColor = clBlack;
  Grille->FillStdCell(TRect{0, 0, 40, 24}, {gdAlternate2});
  // White on white and, below, black on the selection colour: neither glyph would stand out
  // without an outline.
  Grille->DrawVornFontType(TRect{0, 0, 40, 24}, blanc, {gdAlternate2}, TAlignment::taCenter,
                           TVerticalAlignment::taVerticalCenter);
  Grille->FillStdCell(TRect{0, 30, 40, 54}, {gdSelected});
  Grille->DrawVornFontType(TRect{0, 30, 40, 54}, noir, {gdSelected}, TAlignment::taCenter,
                           TVerticalAlignment::taVerticalCenter);
  const QImage& image = Fin();
  // Neither the background nor the glyph was asked for in this colour, so these pixels belong to
  // the outline. The same holds for the white pixels of the second glyph.
  EXPECT_GT(Compter(image, TRect{0, 0, 40, 24}, CouleurRGB(0xD9DBDC)), 0);
  EXPECT_GT(Compter(image, TRect{0, 30, 40, 54}, clWhite), 0);
}

TEST_F(TalmeoListeCellules, TraceDesProceduresExterieures) {
  // The trace adds the name of each drawing procedure called from outside. The exact comparison at
  // the end checks the order, and also that a procedure used inside another adds no entry.
  Grille->SetTracePeinture(true);
  Grille->DrawPicCell(TRect{0, 0, 80, 20}, nullptr, {gdAlternate1}, TAlignment::taLeftJustify,
                      TVerticalAlignment::taVerticalCenter, u"abc"_s, TAlignment::taLeftJustify, {}, clNone,
                      TBrushStyle::bsSolid);
  Grille->DrawStdCell(TRect{0, 20, 80, 40}, u"abc"_s, {gdFixed});
  Grille->DrawTitle(TRect{0, 40, 80, 60}, u"Titre"_s, u"T"_s);
  Grille->DrawStdHTML(TRect{0, 60, 80, 80}, u"<b>x</b>"_s, {}, false);
  EXPECT_EQ(Grille->TracePeinture(),
            (QStringList{u"DrawPicCell"_s, u"DrawStdCell"_s, u"DrawTitle"_s, u"DrawStdHTML"_s}));
}

TEST_F(TalmeoListeCellules, ImagesDesCoches) {
  // The state without a check has no picture, so callers must expect a null pointer.
  EXPECT_EQ(TTalmeoListe::ImageCoche(TypeCocheSelec::csPasDeCoche, false), nullptr);
  for (auto coche : {TypeCocheSelec::csCocheVerteAvecCadre, TypeCocheSelec::csCocheGriseAvecCadre,
                     TypeCocheSelec::csCocheVideAvecCadre, TypeCocheSelec::csCocheVerteInactiveAvecCadre,
                     TypeCocheSelec::csCocheGriseInactiveAvecCadre, TypeCocheSelec::csCocheVideInactiveAvecCadre})
    for (bool petit : {false, true}) {
      const QImage* image = TTalmeoListe::ImageCoche(coche, petit);
      ASSERT_NE(image, nullptr) << static_cast<int>(coche);
      // Small pictures are at most 15 pixels wide, the others at most 16.
      EXPECT_LT(image->width(), petit ? 16 : 17);
    }
  // The first column kept outside the frame shows the panel colour behind its check.
  Proprietaire.HorsCadre = true;
  const TRect picto = Grille->DrawStdCoche(TRect{0, 0, 30, 30}, TypeCocheSelec::csCocheVerteAvecCadre, false);
  // The rectangle returned takes the whole width but only the height of a row picture, from the
  // top of the cell.
  EXPECT_EQ(picto, (TRect{0, 0, 30, Grille->HauteurPictoLigne()}));
  const QImage& image = Fin();
  // This point lies near the bottom left corner, away from the picture, so it shows the
  // background.
  EXPECT_EQ(Pixel(image, 1, 28), CouleurRGB(0xF8F8F8));
  EXPECT_GT(Compter(image, picto, CouleurRGB(0x2E9E3F)), 0);
}

// ---- Titles

TEST_F(TalmeoListeCellules, TitreCourtQuandLeTitreNeTientPas) {
  TCanvasCapture capture;
  Grille->SetCanvasBitmap(&capture);
  // Returns the text drawn since the previous call and empties the recorder, so that each title is
  // checked alone.
  const auto ecrit = [&] {
    QString texte;
    for (const TTraceCanevas& t : capture.Traces())
      if (t.Genre == TGenreTrace::gtTexte) texte += t.Texte;
    capture.Vider();
    return texte;
  };
  // The same title in three widths: at 300 it fits, at 50 only the short title does, and at 20
  // neither fits and the text is cut with an ellipsis.
  Grille->DrawTitle(TRect{0, 0, 300, 30}, u"Nom de l'établissement"_s, u"Étab."_s);
  EXPECT_EQ(ecrit(), u"Nom de l'établissement"_s);
  Grille->DrawTitle(TRect{0, 0, 50, 30}, u"Nom de l'établissement"_s, u"Étab."_s);
  EXPECT_EQ(ecrit(), u"Étab."_s);
  Grille->DrawTitle(TRect{0, 0, 20, 30}, u"Nom de l'établissement"_s, u"Établissements"_s);
  EXPECT_TRUE(ecrit().endsWith(QChar(0x2026)));
}

TEST_F(TalmeoListeCellules, MesureDesTitresSelonLeRedimensionnement) {
  // The trailing underscore is needed because export is a C++ keyword.
  TCanvasExportCSV export_(*Canvas, 4, 2, TModeExport::meCalcSize);
  Grille->SetCanvasCapture(&export_);
  for (bool redimensionnable : {true, false}) {
    TListOptions options = Grille->Options();
    if (redimensionnable)
      options.Inclure(TListOption::goColSizing);
    else
      options.Exclure(TListOption::goColSizing);
    Grille->SetOptions(options);
    // Announces the next cell to the export canvas, so that GetWidth then speaks of this title
    // alone.
    export_.PrepareNextCellExportCSV(TRect{0, 0, 300, 30});
    Grille->DrawTitle(TRect{0, 0, 300, 30}, u"Nom complet"_s, u"Nom"_s);
    // A column that can be resized only has to hold its short title, while a fixed one must show
    // the full title. The cell margin is added in both cases.
    EXPECT_EQ(export_.GetWidth(),
              export_.MesurerTexte(redimensionnable ? u"Nom"_s : u"Nom complet"_s).width() + Grille->MargeCellule());
  }
  // export_ is local, so the grid must let go of it before the test returns.
  Grille->SetCanvasCapture(nullptr);
}

TEST_F(TalmeoListeCellules, TitreAImageTropEtroitMontreLImageSeule) {
  QImage picto(16, 16, QImage::Format_RGB32);
  picto.fill(Qt::red);
  const TRect cellule{10, 0, 40, 24};
  const TypeZonesCellule zones =
      Grille->DrawPicTitle(cellule, &picto, TPicTextPosition::ptpRightPicCenterTxt, u"Titre long"_s, u"T"_s);
  EXPECT_TRUE(RectVide(zones.RectTexte));
  // The cell is 30 wide and the picture 16, so the picture starts at 10 + (30 - 16) / 2 = 17. It
  // is centred, although a place beside the text was asked for.
  EXPECT_EQ(zones.RectImage.Left, cellule.Left + (cellule.Width() - 16) / 2);
  EXPECT_EQ(Pixel(Fin(), zones.RectImage.Left + 8, 12), CouleurRGB(0xFF0000));
}

TEST_F(TalmeoListeCellules, CadresDesTitres) {
  const TColor cadre = CouleurRGB(0x00A000);
  // The two titles differ by the boolean argument and by the background. With true the frame is
  // drawn two pixels inside the cell, with false on its very edge.
  Grille->DrawTitleExt(TRect{0, 0, 60, 30}, u""_s, cadre, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter,
                       true, clNone, CouleurRGB(0xFFFF00), {});
  Grille->DrawTitleExt(TRect{0, 40, 60, 70}, u""_s, cadre, TAlignment::taCenter,
                       TVerticalAlignment::taVerticalCenter, false, clNone, clNone, {});
  const QImage& image = Fin();
  // Across the left edge: background, frame, background, which shows a frame one pixel thick at x
  // = 2.
  EXPECT_EQ(Pixel(image, 1, 15), CouleurRGB(0xFFFF00));
  EXPECT_EQ(Pixel(image, 2, 15), cadre);
  EXPECT_EQ(Pixel(image, 3, 15), CouleurRGB(0xFFFF00));
  EXPECT_EQ(Pixel(image, 30, 2), cadre);
  EXPECT_EQ(Pixel(image, 0, 55), cadre);
  // Without the inset, a grey line follows the frame before the title background begins.
  EXPECT_EQ(Pixel(image, 1, 55), CouleurRGB(0xC5C5C5));
  EXPECT_EQ(Pixel(image, 2, 55), CouleurRGB(0xF8F8F8));
}

// ---- HTML cells

TEST_F(TalmeoListeCellules, CelluleHtmlVideSeulementRemplie) {
  const int32_t avant = Grille->NombreMisesEnPageHtml();
  // An empty text returns the whole cell and costs no layout; the count below then finds the
  // background on each of the 1000 pixels.
  EXPECT_EQ(Grille->DrawStdHTML(TRect{0, 0, 50, 20}, QString(), {gdAlternate1}, false), (TRect{0, 0, 50, 20}));
  EXPECT_EQ(Grille->NombreMisesEnPageHtml(), avant);
  EXPECT_EQ(Compter(Fin(), TRect{0, 0, 50, 20}, CouleurRGB(0xF8F8F8)), 50 * 20);
}

TEST_F(TalmeoListeCellules, SelectionDesNoeudsHtml) {
  THtmlDocument document;
  document.SetHTMLString(u"<div>un <b>deux</b> trois</div>"_s);
  const TRect cellule{0, 0, 200, 40};
  // With gdSelected and no node given, the whole document is selected.
  Grille->DrawStdHTMLCache(cellule, &document, {gdSelected}, nullptr, false);
  // Without this check an empty document would make the loop below pass without testing anything.
  ASSERT_FALSE(document.FlatChildNodes().empty());
  for (THtmlContent* n : document.FlatChildNodes()) EXPECT_TRUE(n->Selected());

  THtmlContent* gras = nullptr;
  for (THtmlContent* n : document.FlatChildNodes())
    if (THtmlDocument::TestInLineType(n, {TypeHtmlInLine::hiB})) gras = n;
  ASSERT_NE(gras, nullptr);
  // Naming a node limits the selection to that node and what it contains.
  Grille->DrawStdHTMLCache(cellule, &document, {gdSelected}, gras, false);
  for (THtmlContent* n : document.FlatChildNodes()) {
    bool dansGras = false;
    // Climbs from the node to the root, starting with the node itself, so the bold node counts as
    // being inside itself.
    for (THtmlContent* p = n; p; p = p->Parent()) dansGras |= p == gras;
    EXPECT_EQ(n->Selected(), dansGras);
  }
  EXPECT_EQ(gras->ColorBack(), Grille->CouleurSelection());
  EXPECT_EQ(Pixel(Image, 1, 1), clWhite);  // the rest on the unselected background

  // Search words: the matching words are marked and the cell is painted unselected.
  Grille->SetMotsRecherche({u"trois"_s});
  // The search wins over gdSelected: the cell takes the gdAlternate1 background, so that the
  // marked words stay visible.
  Grille->DrawStdHTMLCache(cellule, &document, {gdSelected, gdAlternate1}, nullptr, false);
  EXPECT_TRUE(document.WordsSelected());
  for (THtmlContent* n : document.FlatChildNodes()) EXPECT_FALSE(n->Selected());
  EXPECT_EQ(Pixel(Fin(), 1, 1), CouleurRGB(0xF8F8F8));
}

TEST_F(TalmeoListeCellules, HtmlCentreSurUneLigneDansUneCelluleBasse) {
  const int32_t h = HauteurLigne();
  // One pixel too low for a line and its two margins, which is the highest cell where the text is
  // still centred.
  const TRect basse{0, 0, 200, h + 2 * Grille->MargeCellule() - 1};
  Grille->SetCanvasBitmap(Canvas.get());
  const TRect r = Grille->PeindreHtmlCellule(basse, Grille->DefinirHtmlPartage(u"abc"_s), {}, nullptr, 0, false);
  EXPECT_EQ(r.Top, (basse.Height() - h) / 2);
  EXPECT_EQ(r.Left, 0);
}

TEST_F(TalmeoListeCellules, HauteursDesTextes) {
  int32_t hauteur = 0;
  EXPECT_TRUE(Grille->HauteurTexteHtml(200, u"un <b>deux</b>"_s, hauteur));
  EXPECT_GT(hauteur, 0);
  // A single word of 34 letters cannot be broken to fit 30 pixels, and the call says so by
  // returning false.
  EXPECT_FALSE(Grille->HauteurTexteHtml(30, u"<div>abcdefghijklmnopqrstuvwxyzabcdefgh</div>"_s, hauteur));
  // Measuring does not change the user's zoom.
  Grille->ZoomerDe(2);
  // Read after the zoom was changed, so that a measure that went back to the default zoom would be
  // noticed.
  const int32_t zoom = Grille->Zoom();
  EXPECT_GT(Grille->HauteurTexte(100, u"un texte de plusieurs mots qui passe à la ligne"_s, {}),
            Grille->HauteurTexte(100, u"court"_s, {}));
  EXPECT_EQ(Grille->Zoom(), zoom);
}

// Over a painted HTML cell the hint is the title of the node under the point or of its nearest parent with
// one; a link with a target shows the target, underlined in the link colour.
TEST_F(TalmeoListeCellules, BulleDesCellulesHtml) {
  THtmlDocument document;
  // The bold node has no title of its own, so its hint has to come from the div. The link has both
  // a title and a target.
  document.SetHTMLString(
      u"<div title=\"bloc\">un <b>deux</b> <a href=\"https://exemple.org/a\" title=\"lien\">trois</a></div>"_s);
  Grille->DrawStdHTMLCache(TRect{0, 0, 280, 40}, &document, {}, nullptr, false);
  // The middle of the painted text inside a node of that type.
  auto centre = [&](TypeHtmlInLine AType) {
    for (THtmlContent* n : document.FlatChildNodes())
      if (n->Parent() && THtmlDocument::TestInLineType(n->Parent(), {AType}) && !n->Rects().empty()) {
        // The rectangles of a node are filled by painting, so the cell must be drawn before this
        // is called.
        const TRect& r = n->Rects().front();
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
      }
    // A point outside the cell, so that a node that is not found makes the checks fail.
    return QPoint(-1, -1);
  };
  ASSERT_EQ(Grille->DocumentsHtmlPeints().size(), 1u);
  EXPECT_EQ(Grille->HintHtmlAuPoint(centre(TypeHtmlInLine::hiB)), u"bloc"_s);
  const QString lien = Grille->HintHtmlAuPoint(centre(TypeHtmlInLine::hiA));
  EXPECT_TRUE(EstTexteHtml(lien)) << lien.toStdString();
  EXPECT_TRUE(lien.contains(u"https://exemple.org/a"_s)) << lien.toStdString();
  EXPECT_TRUE(lien.contains(u"underline"_s)) << lien.toStdString();
  EXPECT_TRUE(lien.contains(u"#1452D2"_s, Qt::CaseInsensitive)) << lien.toStdString();
  // Inside the cell but away from the text: no hint.
  EXPECT_EQ(Grille->HintHtmlAuPoint(QPoint(270, 38)), QString());
}

TEST_F(TalmeoListeCellules, DocumentsPeintsTenusFaiblement) {
  auto document = std::make_unique<THtmlDocument>();
  document->SetHTMLString(u"<b>un</b>"_s);
  int32_t detruits = 0;
  document->OnDestroy = [&](THtmlDocument*) { ++detruits; };
  Grille->DrawStdHTMLCache(TRect{0, 0, 100, 30}, document.get(), {}, nullptr, false);
  Grille->DrawStdHTMLCache(TRect{0, 0, 100, 30}, document.get(), {}, nullptr, false);
  // Two paintings of the same document leave one entry, not two.
  ASSERT_EQ(Grille->DocumentsHtmlPeints().size(), 1u);
  document.reset();
  // The grid forgets a document as soon as it is destroyed, so the list holds no dangling pointer.
  EXPECT_TRUE(Grille->DocumentsHtmlPeints().empty());
  EXPECT_EQ(detruits, 1);  // the owner's own handler still runs
}

TEST_F(TalmeoListeCellules, TexteHtmlInchangeNEstPasRemisEnPage) {
  const TRect cellule{0, 0, 120, 30};
  // Painted directly the first time, kept as a picture the second.
  Grille->DrawStdHTML(cellule, u"<b>un</b> deux"_s, {gdAlternate1}, false);
  Grille->DrawStdHTML(cellule, u"<b>un</b> deux"_s, {gdAlternate1}, false);
  // Read after the second painting, when the picture exists, so that any further layout is
  // counted.
  const int32_t apres = Grille->NombreMisesEnPageHtml();
  // The same text, state and size at another place: the picture is reused.
  Grille->DrawStdHTML(TRect{0, 40, 120, 70}, u"<b>un</b> deux"_s, {gdAlternate1}, false);
  EXPECT_EQ(Grille->NombreMisesEnPageHtml(), apres);
  Grille->DrawStdHTML(TRect{0, 80, 120, 110}, u"<b>un</b> deux"_s, {gdAlternate2}, false);
  EXPECT_EQ(Grille->NombreMisesEnPageHtml(), apres + 1);  // another state is another picture
  const QImage& image = Fin();
  // The picture must give the same pixels wherever it is painted.
  EXPECT_EQ(image.copy(0, 0, 120, 30), image.copy(0, 40, 120, 30));
  EXPECT_EQ(Pixel(image, 2, 2), CouleurRGB(0xF8F8F8));
}

}  // namespace TestTalmeoListeCellulesNs
