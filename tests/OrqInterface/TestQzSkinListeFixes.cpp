// Fixed bottom rows, fixed right columns and the free caption zone of a list panel: heights, layout and painting.
#include "Dessin/EchelleEcran.h"
#include "Listes/AscenseursListe.h"
#include "Listes/InfoColonneClientGraphique.h"
#include "Listes/QzSkinListe.h"
#include "OutilsDessin.h"

#include <QImage>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Each test starts with a shown 400 by 250 panel of 40 rows and no columns; the tests that need
// columns create them against the panel.
class QzSkinListeFixes : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    Liste = std::make_unique<TQzSkinListe>();
    Liste->resize(400, 250);
    Liste->SetRowCount(40);
    Liste->show();
  }
  void TearDown() override {
    // The panel is destroyed before the base fixture cleans up, the reverse of the order in SetUp.
    Liste.reset();
    FixtureDessin::TearDown();
  }
  TTalmeoListe* Grille() { return Liste->Grille(); }
  // The columns of the panel's image where a pixel of the zone's band is darker than the background.
  std::pair<int, int> EtendueTexte(int AHaut, int ABas) {
    const QImage image = Liste->grab().toImage();
    // The range starts inverted, so a band without a dark pixel returns a left end greater than
    // the right one, which a caller must test before using the pair. ABas is excluded, and two
    // pixels on each side are skipped to keep the panel's edges out of the measure.
    int gauche = image.width(), droite = -1;
    for (int y = AHaut; y < ABas; ++y)
      for (int x = 2; x < image.width() - 2; ++x)
        if (qGray(image.pixel(x, y)) < 128) {
          gauche = std::min(gauche, x);
          droite = std::max(droite, x);
        }
    return {gauche, droite};
  }
  std::unique_ptr<TQzSkinListe> Liste;
};

// A column of totals: its fixed bottom cell tells the position it was asked for; any column answers the title.
class TColonneTotaux : public TQzInfoColonneClientGraphique {
 public:
  bool GetFixedInfosCell(uint32_t, TypeFixedCellKind AGenre, int32_t, TListOrqDrawState&,
                         TypeInfosCell& AInfos) override {
    // For the other kinds of fixed cell the column gives nothing and returns false.
    if (AGenre != TypeFixedCellKind::fckFixedBottomRow) return false;
    // The position is read before CreateStd fills the same AInfos. It is the position among the
    // cells after the title, not the grid's column: with two columns covered, grid column 2 is
    // asked for position 0 and answers "S0".
    const QPoint position = AInfos.FCellPos;
    AInfos.CreateStd(QStringLiteral("S%1").arg(position.x()), TAlignment::taLeftJustify, QString());
    return true;
  }
  // ARow counts from 0, so the first fixed bottom row is titled "Total 1".
  bool GetFixedBottomTitleInfosCell(int32_t ARow, TListOrqDrawState&, TypeInfosCell& AInfos) override {
    AInfos.CreateStd(QStringLiteral("Total %1").arg(ARow + 1), TAlignment::taLeftJustify, QString());
    return true;
  }
};

TEST_F(QzSkinListeFixes, LeTitreDesLignesFixesCouvreLesPremieresColonnes) {
  const TObjetsParClasse objets;
  for (const QString& nom : {u"a"_s, u"b"_s, u"c"_s, u"d"_s})
    Creer<TColonneTotaux>()->CreateNom(Liste.get(), objets, nom, 80, {});
  Liste->SetScrollBars(TScrollStyle::ssNone);
  Liste->DefinirNombreFixedBottomRows(1);
  Liste->SetDecalageColonnesFixedBottom(2);
  // The panel is painted after each change of its fixed parts and before a cell is looked up under
  // a point.
  Liste->grab();
  // Halfway down the fixed bottom rows, which begin at ListBoundaryY, where the scrolling rows
  // end.
  const int32_t yBas = Grille()->DrawInfo().ListBoundaryY + Liste->HauteurFixedBottomRows() / 2;
  int32_t col = -1, row = -1;
  // The point lies in grid column 1, yet the answer must be the one title cell that begins at
  // column 0 and ends at the right of column 1.
  const TMetaInfosCell* titre = Liste->CelluleFixedBottomRowEn(QPoint(Grille()->CellRect(1, 0).Left + 5, yBas), col, row);
  ASSERT_NE(titre, nullptr);
  EXPECT_EQ(titre->FInfosCell.FTexte, u"Total 1"_s) << "one title cell over the first two columns";
  EXPECT_EQ(col, 0);
  EXPECT_EQ(titre->FCellRect.Left, Grille()->CellRect(0, 0).Left);
  EXPECT_EQ(titre->FCellRect.Right, Grille()->CellRect(1, 0).Right);
  const TMetaInfosCell* cellule =
      Liste->CelluleFixedBottomRowEn(QPoint(Grille()->CellRect(2, 0).Left + 5, yBas), col, row);
  ASSERT_NE(cellule, nullptr);
  EXPECT_EQ(col, 2);
  EXPECT_EQ(cellule->FInfosCell.FTexte, u"S0"_s) << "grid column 2 gives the first cell, after the title";
  // The title is painted: dark text pixels inside its rectangle.
  const QImage image = Grille()->grab().toImage();
  // The title's rectangle is in the grid's coordinates, so the image is the grid's, not the
  // panel's. One pixel is left out on each side so that the cell's lines do not count as text.
  int sombres = 0;
  for (int y = titre->FCellRect.Top + 1; y < titre->FCellRect.Bottom - 1; ++y)
    for (int x = titre->FCellRect.Left + 1; x < titre->FCellRect.Right - 1; ++x)
      sombres += qGray(image.pixel(x, y)) < 110 ? 1 : 0;
  EXPECT_GT(sombres, 5) << "the title's text is drawn";

  // Exported: the covered columns give empty items, then the title, then column c's cell of c - 2.
  const QStringList lignes = Grille()->ExporterCSV(u';', nullptr, nullptr, -1, false, false);
  ASSERT_FALSE(lignes.isEmpty());
  // Four columns make four items: nothing for column 0, the title at column 1, then positions 2 -
  // 2 = 0 and 3 - 2 = 1.
  EXPECT_EQ(lignes.last(), u";Total 1;S0;S1"_s);

  Liste->SetDecalageColonnesFixedBottom(0);
  Liste->grab();
  cellule = Liste->CelluleFixedBottomRowEn(QPoint(Grille()->CellRect(0, 0).Left + 5, yBas), col, row);
  ASSERT_NE(cellule, nullptr);
  EXPECT_EQ(cellule->FInfosCell.FTexte, u"S0"_s) << "without a title every column has its cell";
}

TEST_F(QzSkinListeFixes, UneLigneFixeSuitLaHauteurParDefautEtLeZoomJusquAUneHauteurDonnee) {
  Liste->DefinirNombreFixedBottomRows(2);
  ASSERT_EQ(Liste->NombreFixedBottomRows(), 2);
  EXPECT_EQ(Liste->HauteurFixedBottomRow(0), Liste->DefaultRowHeight());
  EXPECT_EQ(Liste->HauteurFixedBottomRow(2), 0) << "beyond the rows";
  EXPECT_EQ(Liste->HauteursLignesFixesBas(), (std::vector<int32_t>(2, Liste->DefaultRowHeight())))
      << "the grid lays them out";
  Grille()->ZoomerDe(1);
  const double zoom = Grille()->FacteurZoom();
  ASSERT_GT(zoom, 1.0);
  // A row without a height of its own takes the default height times the zoom, rounded, with no
  // ScaleDPI, unlike a row whose height was set.
  EXPECT_EQ(Liste->HauteurFixedBottomRow(0), std::lround(Liste->DefaultRowHeight() * zoom));
  // A row lower than the grid's threshold (twice a text line with its margins) follows the zoom factor.
  const int32_t basse = std::min(30, Grille()->SeuilHauteur() - 1);
  ASSERT_GT(basse, 15);
  Liste->FixedBottomRow(0).SetRowHeight(basse);
  // The zoomed height is rounded before ScaleDPI, and the test must keep that order to match to
  // the pixel: at a zoom of 1.25, a row of 30 would give 37.5, so 38, and only then the screen's
  // scale.
  const int32_t attendue = ScaleDPI(static_cast<int32_t>(std::lround(basse * zoom)));
  EXPECT_EQ(Liste->HauteurFixedBottomRow(0), attendue);
  // Only the second row, which has no height of its own, may follow this change; the sum below
  // therefore reads its height again.
  Liste->SetDefaultRowHeight(Liste->DefaultRowHeight() + 7);
  EXPECT_EQ(Liste->HauteurFixedBottomRow(0), attendue) << "whatever the default height becomes";
  EXPECT_EQ(Liste->HauteurFixedBottomRows(), attendue + Liste->HauteurFixedBottomRow(1));
  // A row at least as tall as the grid's threshold follows the second zoom factor.
  const int32_t haute = Grille()->SeuilHauteur() + 20;
  Liste->FixedBottomRow(0).SetRowHeight(haute);
  EXPECT_EQ(Liste->HauteurFixedBottomRow(0),
            ScaleDPI(static_cast<int32_t>(std::lround(haute * Grille()->FacteurZoomSurface()))));
  // Were the two factors equal, the check above could not tell which one was used.
  EXPECT_NE(Grille()->FacteurZoomSurface(), zoom);
}

TEST_F(QzSkinListeFixes, LaGrilleGardeDesLignesEntieresEtLaBarreVientSousLesLignesFixes) {
  Liste->SetScrollBars(TScrollStyle::ssBoth);
  Liste->DefinirNombreFixedBottomRows(1);
  const QRect grille = Grille()->geometry();
  const TListOrqDrawInfo& info = Grille()->DrawInfo();
  // One step is a row and the line under it. What is left between the titles and the fixed rows
  // must be a multiple of it: with a step of 21, 189 pixels hold nine rows, while 195 would leave
  // a part of a row.
  const int32_t pas = Liste->DefaultRowHeight() + info.EffectiveVertLineWidth;
  EXPECT_EQ((grille.height() - info.FixedBoundaryY - Liste->HauteurFixedBottomRows()) % pas, 0);
  // QRect::bottom() is the last row inside the rectangle, so the first row under the grid is one
  // more.
  EXPECT_EQ(Liste->AscenseurH()->geometry().top(), grille.bottom() + 1) << "the bar right under the fixed rows";
  Liste->DefinirNombreFixedBottomRows(0);
  EXPECT_EQ(Liste->NombreFixedBottomRows(), 0);
  EXPECT_EQ(Liste->AscenseurH()->geometry().bottom(), Liste->height() - 1) << "back at the panel's bottom";
}

TEST_F(QzSkinListeFixes, UneLegendeDeBlancsNePrendPasDePlace) {
  TInfosZoneLibre* zone = Liste->GetZoneLibre();
  zone->SetVisible(true);
  zone->SetCaption(u"  \t \n "_s);
  // The caption is trimmed at both ends when it is set. One made of blanks becomes empty, and an
  // empty caption takes no height even while the zone is visible.
  EXPECT_TRUE(zone->Caption().isEmpty());
  EXPECT_EQ(Liste->HauteurZoneLibre(), 0);
  zone->SetCaption(u"  Total général \r\n"_s);
  EXPECT_EQ(zone->Caption(), u"Total général"_s);
  // One line takes one and a half default rows, cut to whole pixels: a default height of 17 gives
  // 25. The check further down asks for exactly that many pixels back when the zone is hidden.
  EXPECT_GE(Liste->HauteurZoneLibre(), static_cast<int32_t>(Liste->DefaultRowHeight() * 1.5));
  const int32_t avec = Grille()->height();
  zone->SetVisible(false);
  EXPECT_EQ(Liste->HauteurZoneLibre(), 0);
  EXPECT_EQ(Grille()->height(), avec + static_cast<int32_t>(Liste->DefaultRowHeight() * 1.5))
      << "the grid takes the zone's room back";
}

TEST_F(QzSkinListeFixes, UneLigneEstCentreeUnTexteQuiPasseALaLigneEstAGauche) {
  Liste->SetScrollBars(TScrollStyle::ssNone);
  TInfosZoneLibre* zone = Liste->GetZoneLibre();
  zone->SetVisible(true);
  zone->SetCaption(u"Total"_s);
  // With no scroll bar the zone lies right under the grid. The band measured starts two pixels
  // inside it and leaves out its last row, to keep the edges out.
  const int haut = Grille()->geometry().bottom() + 3, bas = haut + Liste->HauteurZoneLibre() - 3;
  const auto [gauche, droite] = EtendueTexte(haut, bas);
  ASSERT_LT(gauche, droite) << "the caption is painted";
  EXPECT_NEAR((gauche + droite) / 2, Liste->width() / 2, 6) << "one line, centred";

  // The caption is too long for one line of 400 pixels, so the zone grows and the grid shrinks;
  // the band must be measured again from the grid's new bottom.
  zone->SetCaption(QString(u"mot "_s).repeated(40));
  const int haut2 = Grille()->geometry().bottom() + 3, bas2 = haut2 + Liste->HauteurZoneLibre() - 3;
  EXPECT_GT(Liste->HauteurZoneLibre(), static_cast<int32_t>(Liste->DefaultRowHeight() * 1.5));
  EXPECT_LE(EtendueTexte(haut2, bas2).first, Grille()->MargeCellule() + 3) << "wrapped, left-aligned";
}

TEST_F(QzSkinListeFixes, LaCelluleSousUnPointDesPartiesFixes) {
  const TObjetsParClasse objets;
  for (const QString& nom : {u"a"_s, u"b"_s})
    Creer<TQzInfoColonneClientGraphique>()->CreateNom(Liste.get(), objets, nom, 80, {});
  Liste->DefinirNombreFixedBottomRows(1);
  TQzInfoColonneClientGraphique droite;
  droite.CreateIO(u"droite"_s, objets, {});
  int32_t col = 0, row = 0;
  Liste->grab();
  // A lookup that finds nothing returns null and sets both col and row to -1, over the zeros they
  // held.
  EXPECT_EQ(Liste->CelluleFixedRightColEn(QPoint(5, 5), col, row), nullptr) << "no fixed right column";
  EXPECT_EQ(col, -1);
  EXPECT_EQ(row, -1);

  const int32_t yBas = Grille()->DrawInfo().ListBoundaryY + Liste->HauteurFixedBottomRows() / 2;
  const TMetaInfosCell* bas = Liste->CelluleFixedBottomRowEn(QPoint(10, yBas), col, row);
  ASSERT_NE(bas, nullptr);
  EXPECT_EQ(row, Grille()->RowCount()) << "the first fixed bottom row follows the grid's rows";
  EXPECT_EQ(col, 0);
  EXPECT_EQ(Liste->CelluleFixedBottomRowEn(QPoint(10, 2), col, row), nullptr) << "a title is not a fixed bottom row";
  EXPECT_EQ(row, -1);

  Liste->AjouterFixedRightCol(&droite, 0).SetColWidth(50);
  EXPECT_EQ(Liste->LargeurFixedRightCols(), 50);
  Liste->grab();
  // Ten pixels past the end of the grid's own columns, inside the fixed right column of 50.
  const int32_t xDroite = Grille()->DrawInfo().ListBoundaryX + 10;
  EXPECT_NE(Liste->CelluleFixedRightColEn(QPoint(xDroite, 5), col, row), nullptr);
  EXPECT_GE(col, 0);

  EXPECT_EQ(Liste->GetNomColonneEnX(Grille()->CellRect(1, 0).Left + 2), u"b"_s);
  EXPECT_EQ(Liste->GetNomColonneEnX(xDroite), u"droite"_s);
  Liste->DefinirNombreFixedBottomRows(2);
  Liste->FixedBottomRow(0).SetRowHeight(20);
  const int32_t parDefaut = Liste->HauteurFixedBottomRow(1);
  Liste->ChangerPPIEcran(192, 96);
  EXPECT_EQ(Liste->LargeurFixedRightCols(), 100) << "a width of the screen's follows its resolution";
  EXPECT_EQ(Liste->HauteurFixedBottomRow(1), parDefaut) << "the default height is the list's own";
  const int32_t apres = Liste->HauteurFixedBottomRow(0);
  // The first row's 20 at 96 becomes 40 at 192. It is compared with a row given 40 after the
  // change, so both heights go through the same zoom and scale and no pixel count is assumed.
  Liste->FixedBottomRow(1).SetRowHeight(40);
  EXPECT_EQ(apres, Liste->HauteurFixedBottomRow(1)) << "a height given by the screen follows it too";
  EXPECT_EQ(Liste->GetNomColonneEnX(Grille()->width() + 500), QString()) << "right of everything";
}

// A fixed right column chosen for sorting shows the level's arrow over its own title, as the grid's columns do.
TEST_F(QzSkinListeFixes, LaFlecheDuTriSeMontreSurLaColonneFixeADroite) {
  const TObjetsParClasse objets;
  TQzInfoColonneClientGraphique* droite = nullptr;
  for (const QString& nom : {u"a"_s, u"b"_s, u"droite"_s}) {
    droite = Creer<TQzInfoColonneClientGraphique>();
    droite->CreateNom(Liste.get(), objets, nom, 80, {});
  }
  Liste->AppliquerColonnes();
  // The list's third column shows at the right of the grid, outside its columns.
  Grille()->SetColonneVisibleNom(u"droite"_s, false);
  Liste->AjouterFixedRightCol(droite, 0).SetColWidth(60);
  Liste->SetNombreTris(1);
  Liste->CurseurTri(1)->SetNomColonne(u"droite"_s);
  // The sort cursor must find the column's number from its name although the grid no longer shows
  // it.
  ASSERT_EQ(Liste->CurseurTri(1)->NumeroColonne(), droite->Numero);
  Liste->grab();
  const TListOrqDrawInfo& info = Grille()->DrawInfo();
  const QImage& image = Grille()->Bitmap();
  const TColor contraste = Grille()->CouleurContraste();
  // Counts the pixels of exactly the contrast colour in the title rows, from AGauche up to but not
  // including ADroite, stopping at the image's edge.
  const auto compter = [&](int32_t AGauche, int32_t ADroite) {
    int32_t n = 0;
    for (int y = 0; y < info.FixedBoundaryY; ++y)
      for (int x = AGauche; x < std::min(ADroite, image.width()); ++x) n += Pixel(image, x, y) == contraste;
    return n;
  };
  EXPECT_GT(compter(info.ListBoundaryX, info.ListBoundaryX + 60), 0) << "the arrow over the fixed right title";
  EXPECT_EQ(compter(0, info.ListBoundaryX - 1), 0) << "none over the grid's titles";
}

// A first column kept outside the frame is the grid's level column: at least one fixed column, and no column
// moves to or from its place.
TEST_F(QzSkinListeFixes, LaPremiereColonneHorsCadreEstLaColonneDesNiveaux) {
  EXPECT_TRUE(Liste->DeplacementColonnePermis(0, 1));
  Liste->SetPremiereColonneHorsCadre(true);
  EXPECT_TRUE(Liste->PremiereColonneHorsCadre());
  EXPECT_TRUE(Grille()->AvecNiveaux());
  EXPECT_GE(Grille()->FixedCols(), 1);
  EXPECT_FALSE(Liste->DeplacementColonnePermis(0, 1));
  EXPECT_FALSE(Liste->DeplacementColonnePermis(2, 0));
  EXPECT_TRUE(Liste->DeplacementColonnePermis(1, 2));
  // Turning the option off gives the move from column 0 back.
  Liste->SetPremiereColonneHorsCadre(false);
  EXPECT_FALSE(Grille()->AvecNiveaux());
  EXPECT_TRUE(Liste->DeplacementColonnePermis(0, 1));
}

}  // namespace
