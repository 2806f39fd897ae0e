/*
 * Paints a grid of five columns and forty data rows into its bitmap and checks the cell matrix,
 * the pixels and the counters that result. A test sets the fields of the owner or the callbacks of
 * the columns, calls Peindre, then reads cells through Meta or StructPaint and colours from the
 * image. No table of articles is needed, because the grid subclass derives an article from its
 * row. The grid refers to the owner and the columns by raw pointer, so both must be set before a
 * paint that uses them. Overlays such as markers and frames are read from a grab of the widget,
 * since they are not in the bitmap.
 */
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "Dessin/HtmlUtils.h"
#include "Dessin/JeuxCouleurs.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "OutilsDessin.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace TestTalmeoListePeintureNs {

using enum TOrqDrawState;

// Answers the grid's questions from plain fields, so a test changes the layout by setting a field
// before painting. The events it receives are counted or logged for later comparison. By default
// it has no sort, no fixed right column and no fixed bottom row.
class TProprietairePeinture : public TProprietaireTalmeoListe {
 public:
  int32_t NombreTris() override { return Tris; }
  int32_t ColonneTri(int32_t) override { return ColonneTriee; }
  // Touches the answer just to refuse; otherwise the value the grid proposed stands.
  void SurAutoriserChangerTailleColonne(int32_t, bool& AAccepte) override {
    if (!Redimensionnable) AAccepte = false;
  }
  bool SansLigneCreation() override { return SansCreation; }
  // The number of widths is also the number of columns: {50} means one fixed right column of 50
  // pixels. The bottom heights work the same way.
  std::vector<int32_t> LargeursColonnesFixesDroite() override { return Droite; }
  std::vector<int32_t> HauteursLignesFixesBas() override { return Bas; }
  int32_t DecalageColonnesFixedBottom() override { return ColonnesTitreBas; }
  int32_t ColonnesTitreBas = 0;
  // An index past the last column answers null, so a test may give a width without a column for
  // it.
  TAbstractInfoColonneBase* ColonneFixeDroite(int32_t AIndex) override {
    return AIndex < static_cast<int32_t>(ColonnesDroite.size()) ? ColonnesDroite[static_cast<size_t>(AIndex)] : nullptr;
  }
  std::vector<int32_t> Droite, Bas;
  std::vector<TAbstractInfoColonneBase*> ColonnesDroite;
  void SurDessinerCellule(int32_t, int32_t, const TRect&, TListOrqDrawState) override { ++CellulesDessinees; }
  // The four cursor events go into one list, so a test can check their order as well as their
  // number.
  void SurSauverPointeurs() override { Pointeurs.append(u"sauver"_s); }
  void SurAccederAuPremier(const TListCoord& ACellule) override { Pointeurs.append(u"premier %1"_s.arg(ACellule.Y)); }
  void SurAvancer(const TListCoord& ACellule) override { Pointeurs.append(u"avancer %1"_s.arg(ACellule.Y)); }
  void SurRestaurerPointeurs() override { Pointeurs.append(u"restaurer"_s); }
  QStringList Pointeurs;
  void DonnerHintCellule(const QPoint&, QString& AHint) override { AHint = HintCellule; }
  // Returning false leaves the hint untouched and lets the grid fall back to the cell's hint.
  bool SurBoutonCumulHint(uint32_t AArticle, int32_t ABouton, QString& AHint) override {
    if (!AvecHintBouton) return false;
    AHint = u"bouton %1 de %2"_s.arg(ABouton).arg(AArticle);
    return true;
  }
  QString HintCellule;
  bool AvecHintBouton = false;
  int32_t Tris = 0, ColonneTriee = -1, CellulesDessinees = 0;
  bool Redimensionnable = true, SansCreation = false;
};

// The article of a data row is its number: no display table is needed.
class TGrillePeinture : public TTalmeoListe {
 public:
  using TTalmeoListe::TTalmeoListe;
  // Numbers the articles from 1 at the first data row. With one fixed row, row 30 is article 30;
  // with two, row 2 is article 1. Fixed rows and rows past the end get 0 and false.
  bool ArticleDeLigne(int32_t ARow, uint32_t& AArticle) const override {
    AArticle = ARow >= FixedRows() && ARow < RowCount() ? static_cast<uint32_t>(ARow - FixedRows() + 1) : 0;
    return AArticle != 0;
  }
  // Without a callback each row is an ordinary one.
  bool InfosCumulArticle(uint32_t AArticle, TypeInfoCumul& ACumul) override {
    return Cumul && Cumul(AArticle, ACumul);
  }
  std::function<bool(uint32_t, TypeInfoCumul&)> Cumul;
  QString HintControleDessine(const QPoint&, TypeCadran) override { return HintControle; }
  // Replaces the hit test with a fixed answer, so a hint test need not aim at a button; -1 means
  // no button under the point.
  int32_t BoutonCumulSousX(const TypeInfoCumul&, int32_t) const override { return Bouton; }
  QString HintControle;
  int32_t Bouton = -1;
};

// A column whose answers can be replaced by callbacks and whose calls are counted. GetInfosCell is
// asked first; when it answers false the grid turns to DessinerCellule. The pointer to the grid is
// not owned and must be set before a title is drawn.
class TColonnePeinture : public TAbstractInfoColonneBase {
 public:
  // The count goes up before the callback runs, so a callback that throws is counted too. Without
  // a callback the text joins name and article: column 1 and article 2 give C1.2.
  bool GetInfosCell(uint32_t AArticle, TListOrqDrawState& AEtats, TypeInfosCell& AInfos) override {
    ++Questions;
    if (Decrire) return Decrire(AArticle, AEtats, AInfos);
    AInfos.CreateStd(QStringLiteral("%1.%2").arg(Nom).arg(AArticle), TAlignment::taLeftJustify, QString());
    AInfos.Alterne = true;
    return true;
  }
  void DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) override {
    ++Dessins;
    if (Dessiner) Dessiner(ACol, ARow, ARect, AEtats);
  }
  void DessinerCelluleTitre(int32_t, int32_t, TRect& ARect, TListOrqDrawState) override {
    ++Titres;
    Grille->DrawTitle(ARect, TitreLong, TitreCourt);
  }
  TTalmeoListe* Grille = nullptr;
  std::function<bool(uint32_t, TListOrqDrawState&, TypeInfosCell&)> Decrire;
  std::function<void(int32_t, int32_t, TRect&, TListOrqDrawState)> Dessiner;
  // Logs the kind of cell and the line it was asked for, then fills the cell with a colour of its
  // own that a test can look for in the bitmap.
  bool GetFixedInfosCell(uint32_t AArticle, TypeFixedCellKind AGenre, int32_t ALigne, TListOrqDrawState&,
                         TypeInfosCell& AInfos) override {
    Fixes.push_back({static_cast<int32_t>(AGenre), ALigne});
    AInfos.CreateStd(QStringLiteral("F%1").arg(AArticle), TAlignment::taLeftJustify, {});
    AInfos.SetCustomBkgColor(CouleurRGB(0x00C0FF));
    return true;
  }
  // Without a callback it answers false, which declines the title.
  bool GetFixedBottomTitleInfosCell(int32_t, TListOrqDrawState&, TypeInfosCell& AInfos) override {
    return DecrireTitreBas && DecrireTitreBas(AInfos);
  }
  std::function<bool(TypeInfosCell&)> DecrireTitreBas;
  // The text is a pattern that takes the row index: "bas %1" gives "bas 0" for the first bottom
  // row.
  QString HintFixedBottomRow(int32_t AIndex) override { return HintBas.isEmpty() ? QString() : HintBas.arg(AIndex); }
  QString HintBas;
  std::vector<std::pair<int32_t, int32_t>> Fixes;
  int32_t Questions = 0, Dessins = 0, Titres = 0;
};

// Owns the owner, the grid and the columns that the tests share. The columns are declared after
// the grid, so C++ would destroy them first; TearDown therefore drops the grid explicitly.
class TalmeoListePeinture : public FixtureDessin {
 protected:
  // Gives one title row and forty data rows. Five columns of 60 pixels exceed the width of 280 and
  // forty rows of 20 exceed the height of 200, so the grid has something to scroll both ways.
  void SetUp() override {
    FixtureDessin::SetUp();
    Grille = std::make_unique<TGrillePeinture>(&Proprietaire);
    Grille->AppliquerJeuCouleurs(JeuCouleursPredefini(u"Framboise"_s));
    Grille->SetDefaultRowHeight(20);
    Grille->SetDefaultColWidth(60);
    Grille->SetColCount(5);
    Grille->SetRowCount(41);
    for (int32_t i = 0; i < 5; ++i) {
      auto colonne = CreerUnique<TColonnePeinture>();
      colonne->Grille = Grille.get();
      colonne->Nom = QStringLiteral("C%1").arg(i);
      colonne->TitreLong = QStringLiteral("Colonne %1").arg(i);
      colonne->TitreCourt = QStringLiteral("C%1").arg(i);
      // The grid takes the raw pointer before ownership moves to Colonnes; moving a unique_ptr
      // does not change the object's address, so the pointer stays good.
      Grille->FColonnesAffichees.push_back(colonne.get());
      Colonnes.push_back(std::move(colonne));
    }
    Grille->resize(280, 200);
    // Comes after the size, the counts and the columns are set, so the matrix is laid out for them
    // before the first paint.
    Grille->PreparerMatrice();
  }
  // The grid goes first, while the owner and the columns it points to still exist.
  void TearDown() override {
    Grille.reset();
    FixtureDessin::TearDown();
  }
  // Invalidates before painting so that each call does the work again, and needs no shown window.
  const QImage& Peindre() {
    Grille->Invalider();
    Grille->DessinerListe();
    return Grille->Bitmap();
  }
  // Counts exact matches, so softened edges of text or shapes are left out. The rectangle is cut
  // to the image, and its right and bottom edges are excluded.
  static int32_t Compter(const QImage& AImage, const TRect& ARect, TColor ACouleur) {
    int32_t n = 0;
    for (int y = std::max(0, ARect.Top); y < std::min(AImage.height(), ARect.Bottom); ++y)
      for (int x = std::max(0, ARect.Left); x < std::min(AImage.width(), ARect.Right); ++x)
        n += Pixel(AImage, x, y) == ACouleur;
    return n;
  }
  // Takes column then row and dereferences without a check, so a test asks just for cells of the
  // visible matrix.
  TMetaInfosCell& Meta(int32_t ACol, int32_t ARow) { return *Grille->MetaInfosCellule(TListCoord{ACol, ARow}); }

  TProprietairePeinture Proprietaire;
  std::unique_ptr<TGrillePeinture> Grille;
  std::vector<std::unique_ptr<TColonnePeinture>> Colonnes;
};

TEST_F(TalmeoListePeinture, UneDescriptionParCelluleVisibleEtParPeinture) {
  Peindre();
  // The title row is taken off because titles do not go through GetInfosCell.
  const int32_t lignes = Grille->StructPaint().FNbRowsVisible - Grille->FixedRows();
  const int32_t colonnes = Grille->StructPaint().FNBColsVisible;
  // The matrix laid out in SetUp has not asked the columns yet, so the count is exactly that of
  // one paint.
  EXPECT_EQ(Grille->NombreDescriptions(), lignes * colonnes);
  Peindre();
  EXPECT_EQ(Grille->NombreDescriptions(), 2 * lignes * colonnes);
  // Rows scrolled away are never asked.
  int32_t questions = 0;
  for (auto& c : Colonnes) questions += c->Questions;
  EXPECT_EQ(questions, 2 * lignes * colonnes);
  Grille->SetTopRow(30);
  // The counter runs on from paint to paint, so the difference isolates the paint after the
  // scroll.
  const int32_t avant = Grille->NombreDescriptions();
  Peindre();
  EXPECT_EQ(Grille->NombreDescriptions() - avant,
            (Grille->StructPaint().FNbRowsVisible - Grille->FixedRows()) * Grille->StructPaint().FNBColsVisible);
  EXPECT_EQ(Meta(1, 30).FNumeroArticle, 30u);
}

// The hint of a point: the drawn control, then the paint's hint zones (a picture's first), then the cell.
TEST_F(TalmeoListePeinture, LesSourcesDeBulleSuiventLeurOrdre) {
  Proprietaire.Bas = {20};
  Proprietaire.HintCellule = u"cellule"_s;
  Peindre();
  // Sends the tooltip event directly, so the hint is ready as soon as the call returns.
  auto bulle = [&](QPoint APoint) {
    QHelpEvent ev(QEvent::ToolTip, APoint, Grille->mapToGlobal(APoint));
    QApplication::sendEvent(Grille.get(), &ev);
    return Grille->DernierHint();
  };
  const TRect c = Meta(1, 2).FCellRect;
  // p lies 5 pixels inside the cell and loin 30, so a picture zone 10 pixels wide covers the first
  // and not the second.
  const QPoint p(c.Left + 5, c.Top + 5), loin(c.Left + 30, c.Top + 5);
  EXPECT_EQ(bulle(p), u"cellule"_s);
  EXPECT_EQ(Grille->DelaiReaffichageHint(), 400);
  // With the painting trace on, the hint lists the cell's painting procedures after the cell's own.
  Grille->SetTracePeinture(true);
  const QString espion = bulle(p);
  Grille->SetTracePeinture(false);
  EXPECT_TRUE(EstTexteHtml(espion));
  EXPECT_TRUE(espion.contains(u"<p>cellule</p><b><u>Liste des proc peinture</b></u><ol><li>DrawStdCell</li></ol>"_s))
      << espion.toStdString();
  EXPECT_TRUE(espion.contains(u"<td>Coord</td><td>Col 1, Row 2</td>"_s)) << "the spy adds the cell's facts";

  // Added by hand after the paint and used before the next one, since a paint lays the zones out
  // again. Among text zones the last one added wins.
  Grille->AjouterZoneHint(u"texte"_s, c, false);
  Grille->AjouterZoneHint(u"picto"_s, TRect{c.Left, c.Top, c.Left + 10, c.Top + 10}, true);
  Grille->AjouterZoneHint(u"dernier"_s, c, false);
  EXPECT_EQ(bulle(p), u"picto"_s);  // a picture's zone wins even when a later text zone covers it
  EXPECT_EQ(bulle(loin), u"dernier"_s);
  // A zone never reaches past the client's right edge.
  Grille->AjouterZoneHint(u"au-dela"_s, TRect{Grille->width() - 4, c.Top, Grille->width() + 50, c.Bottom}, true);
  EXPECT_NE(bulle(QPoint(Grille->width() + 10, c.Top + 2)), u"au-dela"_s);
  // A hint from a drawn control comes before the picture zone that still covers p, and passes
  // through the HTML form.
  Grille->HintControle = u"controle"_s;
  EXPECT_EQ(bulle(p), Grille->TexteHintHtml(u"controle"_s, InitialiserCouleurs(), {}));
  Grille->HintControle.clear();
  Grille->grab();  // a paint lays the zones out again

  // A fixed bottom row answers with its column and keeps the reshow delay as it was.
  const auto& s = Grille->StructPaint();
  // Looks the cell up through the matrix: the first line of the bottom part, then column 1.
  const TRect bas = s.Cellule(s.FCadranMatrice.GetLimite(TypeCadranMatrix::cmBottomFixed, TypeLimite::lDebut), 1)
                        .FCellRect;
  Colonnes[1]->HintBas = u"bas %1"_s;
  EXPECT_EQ(bulle(QPoint(bas.Left + 3, bas.Top + 3)), u"bas 0"_s);
  Colonnes[1]->HintBas.clear();
  // An empty answer for the bottom row gives an empty hint; it does not fall back to the cell's
  // text, which is still set.
  EXPECT_EQ(bulle(QPoint(bas.Left + 3, bas.Top + 3)), QString());
  EXPECT_EQ(Grille->DelaiReaffichageHint(), 400);

  // A level button of a level row above the deepest level asks the panel's event when it has one.
  Grille->Cumul = [](uint32_t, TypeInfoCumul& ACumul) {
    ACumul.CreateLevel(true, 1, 2, TypeDessinCumul::dcLigne);
    ACumul.Initialized = true;
    return true;
  };
  // The paint stores the new level infos in the matrix, where the hint then finds them.
  Peindre();
  Grille->Bouton = 1;
  // The owner declines here, so the cell's hint shows although a button lies under the point.
  EXPECT_EQ(bulle(p), u"cellule"_s);
  Proprietaire.AvecHintBouton = true;
  // The hint names button 1 and article 2, the article of row 2 under p.
  EXPECT_EQ(bulle(p), u"bouton 1 de 2"_s);
  // With the painting trace on, a level button's hint stays as it is.
  Grille->SetTracePeinture(true);
  EXPECT_EQ(bulle(p), u"bouton 1 de 2"_s);
  Grille->SetTracePeinture(false);
  Grille->Bouton = -1;
  EXPECT_EQ(bulle(p), u"cellule"_s);
  Proprietaire.HintCellule.clear();
  EXPECT_EQ(bulle(p), QString());
  // With nothing to show, the reshow delay falls to 0 as well.
  EXPECT_EQ(Grille->DelaiReaffichageHint(), 0);
}

// The statistics show cells with a cross: the column and row strips framed, the cell in a thick frame.
TEST_F(TalmeoListePeinture, LesCellulesMontreesPortentUneCroix) {
  // The call paints by itself: the bitmap is read right after it, without Peindre.
  Grille->MontrerCellules({TListCoord{2, 3}});
  const TRect c = Grille->CellRect(2, 3, false);
  const QImage& image = Grille->Bitmap();
  const TColor accent = Grille->CouleurContraste();
  const int32_t y = (c.Top + c.Bottom) / 2;
  // Going left from the cell the frame is one white pixel, two in the accent colour and one white.
  // For a cell starting at x 122, that is 121 white, 120 and 119 accent, 118 white.
  EXPECT_EQ(Pixel(image, c.Left - 1, y), clWhite);
  EXPECT_EQ(Pixel(image, c.Left - 2, y), accent);
  EXPECT_EQ(Pixel(image, c.Left - 3, y), accent);
  EXPECT_EQ(Pixel(image, c.Left - 4, y), clWhite);
  EXPECT_EQ(Pixel(image, c.Left - 1, 0), accent);  // the column's strip from the top
  EXPECT_EQ(Pixel(image, 0, c.Top - 1), accent);   // the row's strip from the left
  // Nothing to show: only a repaint.
  Grille->MontrerCellules({});
  EXPECT_NE(Pixel(Grille->Bitmap(), c.Left - 2, y), accent);
}

TEST_F(TalmeoListePeinture, CurseurDuPanneauPendantLaPeinture) {
  // One title row and three data rows, few enough for the whole sequence to be listed.
  Grille->SetRowCount(4);
  Peindre();
  // The owner's cursor is saved, placed on the first data row, advanced once for each further row
  // and put back at the end, whatever the number of columns.
  EXPECT_EQ(Proprietaire.Pointeurs,
            (QStringList{u"sauver"_s, u"premier 1"_s, u"avancer 2"_s, u"avancer 3"_s, u"restaurer"_s}));
  EXPECT_GT(Proprietaire.CellulesDessinees, 0);
}

TEST_F(TalmeoListePeinture, LaMatriceSeReduitSansLibererSesLignes) {
  // Eleven data rows: from row 10 just rows 10 and 11 are left to show, which shrinks the visible
  // matrix.
  Grille->SetRowCount(12);
  // A reference to the grid's own structure, so it follows each later change without being fetched
  // again.
  const auto& s = Grille->StructPaint();
  const int32_t pleine = s.FNbRowsVisible;
  const size_t allouees = s.FMatricesInfosCells.size();
  Grille->SetTopRow(10);
  EXPECT_LT(s.FNbRowsVisible, pleine);
  EXPECT_EQ(s.FMatricesInfosCells.size(), allouees);
  // Comparing addresses shows that a line is reused after the matrix has shrunk and grown, not
  // allocated again.
  const TLigneMetaInfosCells* premiere = s.FMatricesInfosCells[1].get();
  Grille->SetTopRow(1);
  EXPECT_EQ(s.FNbRowsVisible, pleine);
  EXPECT_EQ(s.FMatricesInfosCells[1].get(), premiere);

  // Hidden rows get no line; without data rows there is no scrolling part.
  Grille->SetRowHeights(3, 0);
  Grille->Invalider();
  // A row of height 0 has no place in the matrix and answers -1, while the row after it keeps one.
  EXPECT_EQ(Grille->LigneMatrice(3), -1);
  EXPECT_GE(Grille->LigneMatrice(4), 0);
  Grille->SetRowCount(1);
  Grille->Invalider();
  // A part of the matrix that does not exist has -1 as its start; just the title row remains
  // visible.
  EXPECT_EQ(s.FCadranMatrice.GetLimite(TypeCadranMatrix::cmVertNormal, TypeLimite::lDebut), -1);
  EXPECT_EQ(s.FNbRowsVisible, 1);
}

TEST_F(TalmeoListePeinture, LignesDeGroupes) {
  // Article 2 heads a group (level 1 of 2), article 3 is a leaf of it.
  Grille->Cumul = [](uint32_t AArticle, TypeInfoCumul& ACumul) {
    if (AArticle != 2 && AArticle != 3) return false;
    ACumul.CreateLevel(true, AArticle == 2 ? 1 : 2, 2, TypeDessinCumul::dcLigne);
    ACumul.Initialized = true;
    return true;
  };
  // Makes the columns editable, so that gdNotEditable on the group row comes from the group and
  // not from its column.
  for (auto& c : Colonnes) c->SetEditable(true);
  Peindre();
  const TMetaInfosCell& groupe = Meta(2, 2);
  EXPECT_TRUE(groupe.FInfosCumul.Initialized);
  EXPECT_FALSE(groupe.FResultatGetInfosCell);  // a row above the leaves does not ask its columns
  EXPECT_TRUE(groupe.FState.Contient(gdNotEditable));
  EXPECT_EQ(groupe.FAlternance, gdAlternate1);
  // Article 3 is at level 2 of 2, the deepest level, so it is described by its columns and stays
  // editable like an ordinary row.
  const TMetaInfosCell& feuille = Meta(2, 3);
  EXPECT_TRUE(feuille.FResultatGetInfosCell);
  EXPECT_FALSE(feuille.FState.Contient(gdNotEditable));
  TypeInfoCumul cumul;
  EXPECT_TRUE(Grille->CumulLigne(2, cumul));
  // The callback did not set the article number, so it is CumulLigne that fills it in.
  EXPECT_EQ(cumul.NumeroArticle, 2u);
  EXPECT_FALSE(Grille->CumulLigne(4, cumul));
}

TEST_F(TalmeoListePeinture, ColonnesFixesADroiteEtLignesFixesEnBas) {
  auto droite = CreerUnique<TColonnePeinture>();
  droite->Grille = Grille.get();
  droite->TitreLong = u"Total"_s;
  // Widths, heights and the column itself are given before the paint, which builds the right and
  // bottom parts from them.
  Proprietaire.Droite = {50};
  Proprietaire.Bas = {20};
  Proprietaire.ColonnesDroite = {droite.get()};
  const QImage& image = Peindre();
  const auto& s = Grille->StructPaint();
  using enum TypeCadranMatrix;
  // These parts start at -1 when they are absent, so the test stops here before using the value as
  // an index.
  ASSERT_GE(s.FCadranMatrice.GetLimite(cmRightFixed, TypeLimite::lDebut), 0);
  ASSERT_GE(s.FCadranMatrice.GetLimite(cmBottomFixed, TypeLimite::lDebut), 0);
  const int32_t colDroite = s.FCadranMatrice.GetLimite(cmRightFixed, TypeLimite::lDebut);
  // The two starts are indexes into the matrix. Cellule takes the line first and the column
  // second, the reverse of Meta.
  const int32_t ligneBas = s.FCadranMatrice.GetLimite(cmBottomFixed, TypeLimite::lDebut);
  // A data row's cell of the right column, described by its column as a fixed right cell.
  const TMetaInfosCell& aDroite = s.Cellule(2, colDroite);
  EXPECT_EQ(aDroite.FCadran, TypeCadran::cRight);
  // The right column starts where the scrolling part ends, not after the last column, and takes
  // its full 50 pixels.
  EXPECT_EQ(aDroite.FCellRect.Left, s.FDrawInfo.ListBoundaryX);
  EXPECT_EQ(aDroite.FCellRect.Right, s.FDrawInfo.ListBoundaryX + 50);
  EXPECT_EQ(Pixel(image, aDroite.FCellRect.Left + 2, aDroite.FCellRect.Top + 2), CouleurRGB(0x00C0FF));
  EXPECT_EQ(droite->Titres, 1);
  // The bottom row under the other columns, and the corner.
  const TMetaInfosCell& enBas = s.Cellule(ligneBas, 1);
  EXPECT_EQ(enBas.FCadran, TypeCadran::cBottom);
  EXPECT_EQ(enBas.FCellRect.Bottom, 200);
  EXPECT_EQ(s.Cellule(ligneBas, colDroite).FCadran, TypeCadran::cFooter);
  // The bottom row takes the last 20 of the 200 pixels, from 180 to 200, so y 195 lies in it.
  EXPECT_EQ(Grille->MetaInfosCelluleAuPoint(QPoint(enBas.FCellRect.Left + 3, 195), TypeCadran::cBottom), &enBas);
  const auto& fixes = droite->Fixes;
  // Each pair is the kind of cell and the line asked for. A right cell receives its grid row, 2
  // here; the corner receives RowCount(), one past the last row; a bottom cell under a scrolling
  // column counts from 0.
  EXPECT_NE(std::find(fixes.begin(), fixes.end(), std::pair<int32_t, int32_t>{2, 2}), fixes.end());
  EXPECT_NE(std::find(fixes.begin(), fixes.end(), std::pair<int32_t, int32_t>{3, Grille->RowCount()}), fixes.end());
  EXPECT_NE(std::find(Colonnes[1]->Fixes.begin(), Colonnes[1]->Fixes.end(), std::pair<int32_t, int32_t>{1, 0}),
            Colonnes[1]->Fixes.end());
}

TEST_F(TalmeoListePeinture, PeinturesImbriqueesEtProceduresHorsPeinture) {
  // A column asking for a paint while the grid paints: counted, the running pass goes on.
  Colonnes[1]->Decrire = [](uint32_t, TListOrqDrawState&, TypeInfosCell&) { return false; };
  // Runs because the description answers false. The nested paint must return without disturbing
  // the canvas that DrawStdCell uses right after it.
  Colonnes[1]->Dessiner = [&](int32_t, int32_t, TRect& ARect, TListOrqDrawState AEtats) {
    Grille->DessinerListe();
    Grille->DrawStdCell(ARect, u"dessinée"_s, AEtats);
  };
  const QImage& image = Peindre();
  // The nested call must leave neither the running flag set nor an error behind; the red tested
  // below is the one error cells show.
  EXPECT_FALSE(Grille->DessinEnCours());
  EXPECT_TRUE(Grille->DerniereErreurPeinture().isEmpty());
  EXPECT_NE(Pixel(image, Meta(1, 2).FCellRect.Left + 1, Meta(1, 2).FCellRect.Top + 1), CouleurRGB(0xDC001E));
  // Outside a paint the procedures paint on the grid's own measuring canvas.
  EXPECT_FALSE(RectVide(Grille->DrawStdCell(TRect{0, 0, 80, 20}, u"hors peinture"_s, {})));
}

TEST_F(TalmeoListePeinture, RetourAuDebutVisible) {
  // Rows 35 to 40 are six rows of 20 pixels, about 120 of the 180 below the title, so the grid can
  // move back to fill the space.
  Grille->SetTopRow(35);
  Grille->AjusterDebutVisible(Grille->StructPaint().FDrawInfo);
  const int32_t haut = Grille->TopRow();
  EXPECT_LT(haut, 35);
  // The top row it moves back to is the furthest one that still brings the last cell into view.
  EXPECT_EQ(Grille->CalcMaxTopLeft(TListCoord{4, 40}, Grille->StructPaint().FDrawInfo).Y, haut);
  // Never forward.
  Grille->SetTopRow(2);
  Grille->AjusterDebutVisible(Grille->StructPaint().FDrawInfo);
  EXPECT_EQ(Grille->TopRow(), 2);
}

TEST_F(TalmeoListePeinture, RecherchesDansLaMatrice) {
  Peindre();
  const TMetaInfosCell& a = Meta(1, 2);
  const TMetaInfosCell& b = Meta(2, 2);
  const int32_t y = (a.FCellRect.Top + a.FCellRect.Bottom) / 2;
  // A point on the shared edge is found in the first cell.
  EXPECT_EQ(Grille->MetaInfosCelluleAuPoint(QPoint(a.FCellRect.Right, y), TypeCadran::cCentral), &a);
  // Two pixels past the edge is beyond the line between the columns, so the next cell answers.
  EXPECT_EQ(Grille->MetaInfosCelluleAuPoint(QPoint(a.FCellRect.Right + 2, y), TypeCadran::cCentral), &b);
  EXPECT_EQ(Grille->MetaInfosCelluleAuPoint(QPoint(5000, y), TypeCadran::cCentral), nullptr);
  EXPECT_EQ(Grille->LigneAuY(y, Grille->StructPaint().FDrawInfo), 2);
  // A point above the list belongs to no row and answers -1.
  EXPECT_EQ(Grille->LigneAuY(-1, Grille->StructPaint().FDrawInfo), -1);
}

TEST_F(TalmeoListePeinture, CellulesFusionnees) {
  // Spans take effect in the matrix with this option on; a description's ColSpan alone is not
  // enough.
  Grille->SetFusionCellules(true);
  Colonnes[1]->Decrire = [](uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
    AInfos.CreateStd(u"large"_s, TAlignment::taLeftJustify, {});
    if (AArticle == 2) AInfos.ColSpan = 2;
    return true;
  };
  Peindre();
  // The covered cell answers the spanning one.
  const TMetaInfosCell& spanning = Meta(1, 2);
  // The addresses are compared: both coordinates lead to the same cell object, not to two equal
  // ones.
  EXPECT_EQ(&Meta(2, 2), &spanning);
  EXPECT_EQ(spanning.FRightCol, 2);
  // The spanning cell covers column 1, the line and column 2, and stops one pixel before column 3
  // to leave its line.
  EXPECT_EQ(spanning.FCellRect.Right, Meta(3, 2).FCellRect.Left - 1);
  // For statistics and export the covered cell describes nothing.
  EXPECT_EQ(Grille->DebutFusion(TListCoord{2, 2}).X, 1);
  EXPECT_EQ(Grille->InfosCelluleCapturee(TListCoord{2, 2}, TypeInfoCellExport::iceStat).FDrawCell,
            TypeDrawCell::dwDefault);
  EXPECT_EQ(Grille->InfosCelluleCapturee(TListCoord{1, 2}, TypeInfoCellExport::iceStat).FDrawCell,
            TypeDrawCell::dwTexte);
}

TEST_F(TalmeoListePeinture, RectanglesDEdition) {
  Grille->SetFusionCellules(true);
  Colonnes[1]->Decrire = [](uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
    AInfos.CreateStd(u"large"_s, TAlignment::taLeftJustify, {});
    if (AArticle == 2) AInfos.ColSpan = 2;
    return true;
  };
  Peindre();
  const TRect span = Meta(1, 2).FCellRect;
  // Asked for the covered column 2, it answers the rectangle of the whole span; the last argument
  // is a margin taken off on each side.
  EXPECT_EQ(Grille->RectEditionCellule(2, 2, 0), span);
  EXPECT_EQ(Grille->RectEditionCellule(1, 2, 2), GrossirRect(span, -2, -2));
  EXPECT_EQ(Grille->RectEditionCellule(3, 4, 0), Grille->CellRect(3, 4, true));
  // A lookup by column and row leaves the flag alone; the lookup by point that follows sets it.
  EXPECT_FALSE(Grille->RectEditionCalcule());
  // Seventy pixels in is past the 60 of column 1, so the point falls on the covered column and
  // must still give the whole span.
  EXPECT_EQ(Grille->RectEditionCelluleAuPoint(TRect{span.Left + 70, span.Top, span.Left + 72, span.Top + 2}), span);
  EXPECT_TRUE(Grille->RectEditionCalcule());
  // A rectangle outside the cells comes back unchanged.
  EXPECT_EQ(Grille->RectEditionCelluleAuPoint(TRect{-50, -50, -40, -40}), (TRect{-50, -50, -40, -40}));
}

TEST_F(TalmeoListePeinture, PorteeDesFusions) {
  Colonnes[1]->Decrire = [](uint32_t, TListOrqDrawState&, TypeInfosCell& AInfos) {
    AInfos.CreateStd(u"x"_s, TAlignment::taLeftJustify, {});
    AInfos.ColSpan = 3;
    return true;
  };
  Colonnes[0]->Decrire = [](uint32_t, TListOrqDrawState&, TypeInfosCell& AInfos) {
    AInfos.CreateStd(u"fixe"_s, TAlignment::taLeftJustify, {});
    AInfos.ColSpan = 4;
    return true;
  };
  // Scrolls column 1 out of view; its span of 3 still reaches over columns 2 and 3.
  Grille->SetLeftCol(2);
  TypeFusion fusion;
  // The first shown scrolling column finds a span starting in a column scrolled away; others only their own.
  ASSERT_TRUE(Grille->FusionContenant(TListCoord{2, 3}, fusion, true));
  EXPECT_EQ(fusion.Premiere, 1);
  EXPECT_EQ(fusion.Derniere, 3);
  EXPECT_FALSE(Grille->FusionContenant(TListCoord{3, 3}, fusion, false));
  // A fixed cell's span stays in the fixed part, cut and marked.
  ASSERT_TRUE(Grille->FusionContenant(TListCoord{0, 3}, fusion, true));
  // The span asks for four columns but column 0 is the one fixed column, so it ends where it
  // starts and is marked as cut.
  EXPECT_EQ(fusion.Derniere, 0);
  EXPECT_TRUE(fusion.Tronquee);
  // A span past the last column is cut there.
  Colonnes[4]->Decrire = Colonnes[1]->Decrire;
  // Column 4 is the last: a span of 3 would reach column 6 and is cut to 4.
  ASSERT_TRUE(Grille->FusionContenant(TListCoord{4, 3}, fusion, false));
  EXPECT_EQ(fusion.Derniere, 4);
  EXPECT_TRUE(fusion.Tronquee);
  // A row without article describes no cell.
  TypeInfosCell infos;
  EXPECT_FALSE(Grille->InfosCelluleColonne(1, 0, TRect{}, infos));
  EXPECT_EQ(Grille->ColSpanCellule(TListCoord{1, 0}), 0);
}

TEST_F(TalmeoListePeinture, LargeurDesElements) {
  TypeInfosCell vide;
  vide.AddElementsToCell({TElementInfo{}, TElementInfo{}}, TAlignment::taLeftJustify);
  // Elements without content take no room, not even a margin.
  EXPECT_EQ(Grille->LargeurElementsCellule(vide), 0);
  TypeInfosCell glyphe;
  glyphe.AddElementsToCell({TElementInfo::CreateVornFont(TypeInfoChar::CreateBasic(0xE900, clBlack,
                                                                                   TypeVornFontState::efsNormal,
                                                                                   TypeVornFontRatio::rGrand),
                                                         TVerticalAlignment::taVerticalCenter)},
                           TAlignment::taLeftJustify);
  // One glyph adds its own width to the cell margin, so the total must exceed the margin.
  EXPECT_GT(Grille->LargeurElementsCellule(glyphe), Grille->MargeCellule());
}

TEST_F(TalmeoListePeinture, SousCellules) {
  TypeInfosCell cellule;
  cellule.FDrawCell = TypeDrawCell::dwSplittedCell;
  cellule.FSens = TypeSens::sHorizontal;
  // No shares are given, so the 100 pixels are divided evenly: 33, 33, and the last sub-cell takes
  // the remaining 34.
  cellule.FSplittedCells = {TypeInfosCell(), TypeInfosCell(), TypeInfosCell()};
  Grille->DisposerSousCellules(TRect{10, 0, 110, 20}, cellule);
  EXPECT_EQ(cellule.FSplittedCells[0].FCellRect.Width(), 33);
  EXPECT_EQ(cellule.FSplittedCells[1].FCellRect.Width(), 33);
  EXPECT_EQ(cellule.FSplittedCells[2].FCellRect.Width(), 34);
  EXPECT_EQ(cellule.FSplittedCells[2].FCellRect.Right, 110);
  // Shares that reach 100: the last sub-cell ends at the cell's edge.
  cellule.FSplittedCells = {TypeInfosCell(), TypeInfosCell()};
  // Of 101 pixels, 33 percent gives 33 and 67 percent gives 67, which together stop at 100. The
  // last sub-cell is stretched to 101 so no gap is left.
  cellule.FInfosSplit = {TypeInfoSplit{{}, 33}, TypeInfoSplit{{}, 67}};
  Grille->DisposerSousCellules(TRect{0, 0, 101, 20}, cellule);
  EXPECT_EQ(cellule.FSplittedCells[0].FCellRect.Width(), 33);
  EXPECT_EQ(cellule.FSplittedCells[1].FCellRect.Right, 101);
}

TEST_F(TalmeoListePeinture, SoulignementsFlechesEtSurbrillancesDesTitres) {
  Proprietaire.Tris = 1;
  Proprietaire.ColonneTriee = 2;
  // The creation option is on while the owner declines the creation row.
  Proprietaire.SansCreation = true;
  Colonnes[3]->Highlighted = true;
  const TColor soulignement = Grille->JeuCouleurs().CouleurMoyen;
  const TColor contraste = Grille->CouleurContraste();
  Grille->SetOrqOptions(TOrqOptions{TOrqOption::AvecCreation});
  // Repaints at each call and searches the whole image, since the place of the marks is not what
  // is tested.
  const auto compter = [&](TColor ACouleur) {
    const QImage& image = Peindre();
    return Compter(image, TRect{0, 0, image.width(), image.height()}, ACouleur);
  };
  EXPECT_EQ(compter(soulignement), 0);
  EXPECT_EQ(compter(contraste), 0);
  // With one fixed row neither colour appeared; a second fixed row gives the titles their place
  // and their marks.
  Grille->SetFixedRows(2);
  Grille->Invalider();
  EXPECT_GT(compter(soulignement), 0);
  EXPECT_GT(compter(contraste), 0);
}

// A list with levels paints grid column 0 on the background, without lines between its rows; the caption of the
// creation row starts after it.
TEST_F(TalmeoListePeinture, LaColonneDesNiveauxEstSurLeFondSansTraitsEntreSesLignes) {
  Grille->SetFixedRows(1);
  Grille->SetFixedCols(1);
  Grille->SetAvecNiveaux(true);
  // The level cells of ordinary rows describe nothing: what shows is the matrix's background.
  Colonnes[0]->Decrire = [](uint32_t, TListOrqDrawState&, TypeInfosCell&) { return false; };
  // Column 1 describes nothing either, so the two pixels compared below show bare backgrounds
  // without text.
  Colonnes[1]->Decrire = Colonnes[0]->Decrire;
  Grille->PreparerMatrice();
  const QImage& image = Peindre();
  const TRect niveau = Meta(0, 3).FCellRect, voisine = Meta(1, 3).FCellRect;
  // The pixels lie near the right edge and just under the top one, away from the lines.
  EXPECT_EQ(Pixel(image, niveau.Right - 2, niveau.Top + 1), Grille->CouleurFond());
  EXPECT_NE(Pixel(image, voisine.Right - 2, voisine.Top + 1), Grille->CouleurFond());
  // FWidthHorz is the thickness of the line under the cell: none in the level column, while its
  // neighbour keeps one.
  EXPECT_EQ(Meta(0, 3).FWidthHorz, 0);
  EXPECT_GT(Meta(1, 3).FWidthHorz, 0);
  // The caption starts after column 0 and its line: 60 pixels and a line of 1 would give 61.
  EXPECT_EQ(Grille->DebutTexteCreation(), Grille->GetColWidths(0) + Grille->ListLineWidth());
  Grille->SetAvecNiveaux(false);
  EXPECT_EQ(Grille->DebutTexteCreation(), 0);
}

TEST_F(TalmeoListePeinture, TraitsEntreColonnesSansBordures) {
  // A line is drawn when both neighbours agree to it. The three edges cover the cases: between 1
  // and 2 both refuse, between 2 and 3 just the right one does, between 3 and 4 neither does.
  Colonnes[1]->Borders.Exclure(TypeCellBorder::cbRight);
  Colonnes[2]->Borders.Exclure(TypeCellBorder::cbLeft);
  Colonnes[3]->Borders.Exclure(TypeCellBorder::cbLeft);
  const QImage& image = Peindre();
  const TMetaInfosCell& a = Meta(1, 3);
  const TMetaInfosCell& c = Meta(3, 3);
  const int32_t y = a.FCellRect.Top + 3;
  // Column 1 has no right border: its cell covers the line.
  EXPECT_NE(Pixel(image, a.FCellRect.Right - 1, y), Grille->CouleurLignes());
  EXPECT_EQ(a.FCellRect.Right, Meta(2, 3).FCellRect.Left);
  // Column 2 keeps its right border but column 3 has no left one: no line either.
  EXPECT_EQ(Meta(2, 3).FCellRect.Right, c.FCellRect.Left);
  // Column 3 to 4: a line.
  EXPECT_EQ(Pixel(image, c.FCellRect.Right, y), Grille->CouleurLignes());
}

TEST_F(TalmeoListePeinture, SelectionDeCellules) {
  // Row 2 and the cell in column 2 of that row are both selected, so the option alone decides
  // which of the two is painted.
  Grille->FLignesSelectionnees = {2};
  Grille->FCellulesSelectionnees = {TListCoord{2, 2}};
  Peindre();
  const TColor selection = Grille->CouleurSelection();
  EXPECT_EQ(Meta(1, 2).FBrushColor, selection);
  EXPECT_EQ(Meta(2, 2).FBrushColor, selection);
  TListOptions options = Grille->Options();
  // With cell selection on, the selected row no longer colours its other cells; just the selected
  // cell keeps the colour.
  options.Inclure(TListOption::goCellSelect);
  Grille->SetOptions(options);
  const QImage& image = Peindre();
  EXPECT_NE(Meta(1, 2).FBrushColor, selection);
  EXPECT_EQ(Meta(2, 2).FBrushColor, selection);
  // Read near the lower left corner, clear of the text. The columns are not editable here, hence
  // the second state.
  EXPECT_EQ(Pixel(image, Meta(1, 2).FCellRect.Left + 2, Meta(1, 2).FCellRect.Bottom - 2),
            Grille->CouleurFondCellule({gdAlternate2, gdNotEditable}));
}

TEST_F(TalmeoListePeinture, LigneDeCreation) {
  Grille->SetOrqOptions(TOrqOptions{TOrqOption::AvecCreation});
  Grille->SetFixedRows(2);
  Grille->SetLibellesCreation(u"Créer un nouvel élément dans la liste"_s, u"Créer"_s);
  Peindre();
  EXPECT_EQ(Grille->LibelleCreationAffiche(), u"Créer un nouvel élément dans la liste"_s);
  // At 120 pixels the long caption no longer fits, so the next paint switches to the short one.
  Grille->resize(120, 200);
  Peindre();
  EXPECT_EQ(Grille->LibelleCreationAffiche(), u"Créer"_s);
}

TEST_F(TalmeoListePeinture, DescriptionsEtColonnesQuiPeignent) {
  bool reponse = true;
  // Captures the answer by reference, so the same column accepts cells in the first paint and
  // refuses them in the second.
  Colonnes[1]->Decrire = [&](uint32_t, TListOrqDrawState&, TypeInfosCell&) { return reponse; };
  const QImage& image = Peindre();
  // Accepted without description: a plain background in the row's state colour.
  const TMetaInfosCell& cell = Meta(1, 2);
  // The rectangle loses one pixel on each side, so each pixel left must have the background
  // colour: 58 by 18, or 1044, for a cell of 60 by 20.
  EXPECT_EQ(Compter(image, GrossirRect(cell.FCellRect, -1, -1), cell.FBrushColor),
            (cell.FCellRect.Width() - 2) * (cell.FCellRect.Height() - 2));
  EXPECT_EQ(Colonnes[1]->Dessins, 0);
  // A refused description makes the grid hand the cell to the column's own drawing method, which
  // was not called before.
  reponse = false;
  Peindre();
  EXPECT_GT(Colonnes[1]->Dessins, 0);
}

TEST_F(TalmeoListePeinture, LigneDeTitreDecriteEtTitres) {
  Grille->SetTracePeinture(true);
  // The cell is built by hand and painted alone, which keeps the rest of the grid out of the
  // trace.
  TMetaInfosCell meta;
  meta.FInitialized = true;
  meta.FInfoCol = Colonnes[1].get();
  meta.AssignPosCellRect(1, 0, TRect{0, 0, 60, 20});
  meta.FInfosCell.CreateStd(u"décrit"_s, TAlignment::taLeftJustify, {});
  meta.FInfosCell.DefaultsProps(meta.FCellRect, QPoint(1, 0));
  QImage image = ImageBlanche(100, 30);
  TCanvasPeintre canvas(image);
  // Redirects the drawing to the test's canvas, which makes painting outside a full paint
  // possible.
  Grille->SetCanvasBitmap(&canvas);
  Grille->PeindreCelluleMeta(Grille->StructPaint().FDrawInfo, meta);
  // A described title is drawn from its description, without asking the column to draw it.
  EXPECT_EQ(Colonnes[1]->Titres, 0);
  EXPECT_EQ(Grille->TracePeinture(), QStringList{u"DrawStdCell"_s});
  EXPECT_FALSE(canvas.Font.Style.Contient(TFontStyle::fsBold));
  // With the description gone the column draws its own title. The trace then holds DrawTitle
  // alone, so it starts afresh for each cell.
  meta.FInfosCell.Invalider();
  Grille->PeindreCelluleMeta(Grille->StructPaint().FDrawInfo, meta);
  EXPECT_EQ(Colonnes[1]->Titres, 1);
  EXPECT_EQ(Grille->TracePeinture(), QStringList{u"DrawTitle"_s});
  // The canvas is local to the test, so the grid must let go of it before the function ends.
  Grille->SetCanvasBitmap(nullptr);
}

TEST_F(TalmeoListePeinture, AdresseMalFormeeEnRouge) {
  // Records the drawing calls instead of painting, so the text colour can be read exactly.
  TCanvasCapture capture;
  Grille->AppliquerPoliceCellule(capture);
  Grille->SetCanvasBitmap(&capture);
  // Clears the record first, then returns the colour of the first text written, or clNone when no
  // text was written.
  const auto couleurEcrite = [&](TListOrqDrawState AEtats) {
    capture.Vider();
    TypeInfosCell mail;
    mail.CreateStd(u"pas une adresse"_s, TAlignment::taLeftJustify, {});
    // Set after CreateStd, which describes an ordinary text; this makes the same text be treated
    // as an address.
    mail.FDrawCell = TypeDrawCell::dwMail;
    mail.DefaultsProps(TRect{0, 0, 200, 20}, QPoint(1, 1));
    Grille->PeindreInfosCell(mail, AEtats, false);
    for (const TTraceCanevas& t : capture.Traces())
      if (t.Genre == TGenreTrace::gtTexte) return t.Couleur;
    return clNone;
  };
  EXPECT_EQ(couleurEcrite({}), CouleurRGB(0xDC001E));
  Theme(true);
  // The dark theme uses a lighter red for the same fault.
  EXPECT_EQ(couleurEcrite({}), CouleurRGB(0xF58B91));
  Grille->SetCanvasBitmap(nullptr);
}

// A cell of total look is painted in its total style's colours for the row's state, its text in the total's
// text colour unless the column gave one.
TEST_F(TalmeoListePeinture, UneCelluleDeTotalPrendSesCouleurs) {
  // clNone stands for a column that gives no text colour. The callback captures the variable, so
  // changing it affects the next paint.
  TColor couleurTexte = clNone;
  Colonnes[2]->Decrire = [&](uint32_t, TListOrqDrawState&, TypeInfosCell& AInfos) {
    AInfos.CreateStd(u"8888"_s, TAlignment::taRightJustify, {});
    AInfos.AppliquerLookTotal(TypeTotalStyle::tsDarkTotal);
    AInfos.FFontColor = couleurTexte;
    return true;
  };
  const QImage& image = Peindre();
  const TMetaInfosCell& cell = Meta(2, 2);
  TColor fond = clNone, texte = clNone;
  Grille->CouleursTotal(fond, texte, cell.FState, TypeTotalStyle::tsDarkTotal);
  // Were both backgrounds equal, the counts below would prove nothing, so the test stops here in
  // that case.
  ASSERT_NE(fond, Grille->CouleurFondCellule(cell.FState));
  const TRect dedans = GrossirRect(cell.FCellRect, -1, -1);
  // The text hides part of the background, so more than half of the inside is asked for, not all
  // of it.
  EXPECT_GT(Compter(image, dedans, fond), dedans.Width() * dedans.Height() / 2);
  EXPECT_GT(Compter(image, dedans, texte), 0) << "the text in the total's colour";
  couleurTexte = CouleurRGB(0x00FF00);
  EXPECT_GT(Compter(Peindre(), dedans, couleurTexte), 0) << "the column's own text colour";
}

// The title of a fixed bottom row that its column accepts without describing it takes the total look it asks.
TEST_F(TalmeoListePeinture, UnTitreDuBasSansDescriptionPrendLeFondDeTotal) {
  Proprietaire.Bas = {20};
  // Gives the bottom row's title the first column, so column 0 is asked for it.
  Proprietaire.ColonnesTitreBas = 1;
  Colonnes[0]->DecrireTitreBas = [](TypeInfosCell& AInfos) {
    AInfos.FLookCell = TypeLookCell::lcTotal;
    AInfos.FTotalStyle = TypeTotalStyle::tsDarkTotal;
    return true;
  };
  const QImage& image = Peindre();
  const auto& s = Grille->StructPaint();
  const int32_t ligneBas = s.FCadranMatrice.GetLimite(TypeCadranMatrix::cmBottomFixed, TypeLimite::lDebut);
  ASSERT_GE(ligneBas, 0);
  const TMetaInfosCell& titre = s.Cellule(ligneBas, 0);
  ASSERT_EQ(titre.FCadran, TypeCadran::cBottom);
  // The look was set without a Create call, so the description stays uninitialised: this is the
  // case under test.
  ASSERT_FALSE(titre.FInfosCell.Initialized());
  TColor fond = clNone, texte = clNone;
  Grille->CouleursTotal(fond, texte, titre.FState, TypeTotalStyle::tsDarkTotal);
  EXPECT_EQ(Pixel(image, titre.FCellRect.Left + 2, titre.FCellRect.Top + 2), fond);
}

TEST_F(TalmeoListePeinture, ElementsAuCentreSansTexte) {
  TCanvasCapture capture;
  Grille->AppliquerPoliceCellule(capture);
  Grille->SetCanvasBitmap(&capture);
  TypeInfosCell cellule;
  cellule.CreateStd(u"texte caché"_s, TAlignment::taLeftJustify, {});
  // An element centred in the cell takes the place of the text, which must then be absent from the
  // record.
  cellule.AddElementsToCell({TElementInfo::CreateVornFont(TypeInfoChar::CreateBasic(0xE900, clBlack,
                                                                                    TypeVornFontState::efsNormal,
                                                                                    TypeVornFontRatio::rGrand),
                                                          TVerticalAlignment::taVerticalCenter)},
                            TAlignment::taCenter);
  cellule.DefaultsProps(TRect{0, 0, 200, 20}, QPoint(1, 1));
  Grille->PeindreInfosCell(cellule, {}, false);
  for (const TTraceCanevas& t : capture.Traces()) EXPECT_NE(t.Texte, u"texte caché"_s);
  Grille->SetCanvasBitmap(nullptr);
}

TEST_F(TalmeoListePeinture, TraitDeRedimensionnementDuDernierTitre) {
  TListOptions options = Grille->Options();
  options.Inclure(TListOption::goColSizing);
  Grille->SetOptions(options);
  Grille->resize(330, 200);  // five columns of 60 and their lines end before the edge
  // Reads the pixel just inside the right edge of the last title, where the sizing line ends the
  // column.
  const auto trait = [&] {
    const QImage& image = Peindre();
    const TMetaInfosCell& titre = Meta(4, 0);
    return Pixel(image, titre.FCellRect.Right - 1, titre.FCellRect.Top + 3);
  };
  EXPECT_EQ(trait(), Grille->CouleurLignes());
  // The owner now refuses the resizing, so the line must go although the option is still on.
  Proprietaire.Redimensionnable = false;
  EXPECT_NE(trait(), Grille->CouleurLignes());
}

TEST_F(TalmeoListePeinture, UneColonneQuiEchoueMontreLErreurEtLaPeintureContinue) {
  Colonnes[1]->Decrire = [](uint32_t, TListOrqDrawState&, TypeInfosCell&) { return false; };
  Colonnes[1]->Dessiner = [](int32_t, int32_t ARow, TRect&, TListOrqDrawState) {
    // Just row 2 fails, so its neighbours show whether the paint went on after the exception.
    if (ARow == 2) throw std::runtime_error("panne de colonne");
  };
  const QImage& image = Peindre();
  // The exception must not leave the running flag set, or later paints would be taken for nested
  // ones.
  EXPECT_FALSE(Grille->DessinEnCours());
  EXPECT_EQ(Grille->DerniereErreurPeinture(), u"panne de colonne"_s);
  // Asks for more than ten pixels in the error red, enough for a message to be visible, and none
  // in the row below.
  EXPECT_GT(Compter(image, Meta(1, 2).FCellRect, CouleurRGB(0xDC001E)), 10);
  EXPECT_EQ(Compter(image, Meta(1, 3).FCellRect, CouleurRGB(0xDC001E)), 0);
  EXPECT_GT(Colonnes[1]->Dessins, 2);
  // A column that fails to describe a cell: that cell shows the error, the others are painted.
  Colonnes[2]->Decrire = [](uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) -> bool {
    if (AArticle == 3) throw std::runtime_error("description impossible");
    AInfos.CreateStd(u"ok"_s, TAlignment::taLeftJustify, {});
    return true;
  };
  const QImage& suite = Peindre();
  // The later error replaces the one kept from the first paint.
  EXPECT_EQ(Grille->DerniereErreurPeinture(), u"description impossible"_s);
  EXPECT_GT(Compter(suite, Meta(2, 3).FCellRect, CouleurRGB(0xDC001E)), 10);
  EXPECT_EQ(Compter(suite, Meta(2, 4).FCellRect, CouleurRGB(0xDC001E)), 0);
  EXPECT_FALSE(Grille->DessinEnCours());
  // A paint that skips its cells at stage 1 still clears the running flag.
  Grille->OnPaintStage = [](TTalmeoListe*, int32_t AEtape, bool& ADefaut) { ADefaut = AEtape != 1; };
  Peindre();
  EXPECT_FALSE(Grille->DessinEnCours());
}

TEST_F(TalmeoListePeinture, MarqueursClignotants) {
  // Manual timers fire just when the test calls Echoir, so no step depends on real time.
  TMinuterieFenetre::DefinirManuelles(true);
  Grille->show();
  QApplication::processEvents();
  EXPECT_FALSE(Grille->AnimationActive());
  const TRect zone{10, 30, 80, 60};
  Grille->DefinirZonesAnimees({zone});
  EXPECT_TRUE(Grille->AnimationActive());
  // Reads the one-pixel top edge of the zone from a grab, because the markers are drawn over the
  // bitmap. Its dashes alternate green and white, so both colours must be found.
  const auto bordHaut = [&](TColor ACouleur) {
    return Compter(Grille->grab().toImage(), TRect{zone.Left, zone.Top, zone.Right, zone.Top + 1}, ACouleur);
  };
  EXPECT_GT(bordHaut(CouleurRGB(0x008000)), 0);
  EXPECT_GT(bordHaut(clWhite), 0);
  // A blink step moves the dashes without painting the cells again.
  const int32_t descriptions = Grille->NombreDescriptions();
  const int32_t pas = Grille->PasMarqueur();
  ASSERT_TRUE(Grille->MinuterieAnimation().Echoir());
  EXPECT_EQ(Grille->PasMarqueur(), pas + 1);
  // Paints at once, without waiting for the event loop, so the count that follows already includes
  // this paint.
  Grille->repaint();
  EXPECT_EQ(Grille->NombreDescriptions(), descriptions);
  // Setting none stops the blinking and repaints.
  const int32_t peintures = Grille->NombrePeintures();
  Grille->DefinirZonesAnimees({});
  EXPECT_FALSE(Grille->AnimationActive());
  // Runs the repaint that was queued when the zones were removed.
  QApplication::processEvents();
  EXPECT_GT(Grille->NombrePeintures(), peintures);
  EXPECT_EQ(bordHaut(CouleurRGB(0x008000)), 0);
  // The setting is static and would otherwise reach the tests that run afterwards.
  TMinuterieFenetre::DefinirManuelles(false);
}

// The markers do not blink while the user drags a selection over the rows; they go on once the button is up.
TEST_F(TalmeoListePeinture, LesMarqueursNeClignotentPasPendantUnGlissement) {
  TMinuterieFenetre::DefinirManuelles(true);
  Grille->SetFixedRows(1);
  // Range selection is what lets a drag over the rows extend the selection.
  Grille->SetOptions(Grille->Options() + TListOptions{TListOption::goRangeSelect});
  Grille->show();
  QApplication::processEvents();
  Grille->DefinirZonesAnimees({TRect{10, 30, 80, 60}});
  const auto centre = [&](int32_t ARow) {
    const TRect r = Grille->CellRect(1, ARow);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  };
  const QPoint depart = centre(2), arrivee = centre(5);
  QTest::mousePress(Grille.get(), Qt::LeftButton, {}, depart);
  // A move event carries no changed button but reports the left one as held, which is what makes
  // the grid see a drag.
  QMouseEvent mouvement(QEvent::MouseMove, arrivee, Grille->mapToGlobal(arrivee), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(Grille.get(), &mouvement);
  // Confirms that the drag has begun; otherwise the missing step below would mean nothing.
  ASSERT_EQ(Grille->EtatGrille(), TTalmeoListe::erSelecting);
  const int32_t pas = Grille->PasMarqueur();
  // The timer still fires during the gesture; just the step is held back, so the blinking resumes
  // with the next tick after the release.
  ASSERT_TRUE(Grille->MinuterieAnimation().Echoir());
  EXPECT_EQ(Grille->PasMarqueur(), pas) << "no step during the gesture";
  QTest::mouseRelease(Grille.get(), Qt::LeftButton, {}, arrivee);
  ASSERT_TRUE(Grille->MinuterieAnimation().Echoir());
  EXPECT_EQ(Grille->PasMarqueur(), pas + 1);
  Grille->DefinirZonesAnimees({});
  TMinuterieFenetre::DefinirManuelles(false);
}

TEST_F(TalmeoListePeinture, SurcouchesSansRepeindreLesCellules) {
  Grille->show();
  QApplication::processEvents();
  // Taken after the first paint, so any cell described again by an overlay would show in the
  // count.
  const int32_t descriptions = Grille->NombreDescriptions();
  const TColor contraste = Grille->CouleurContraste();
  // Shows the sizing line of row 3 at y 80, across the grid: x 20 is on it.
  Grille->DefinirRedimensionnement(TTalmeoListe::erRowSizing, 3, 80);
  QImage image = Grille->grab().toImage();
  EXPECT_EQ(Pixel(image, 20, 80), contraste);
  // The normal state with index -1 takes the sizing line away, so the next grab shows the frame
  // alone.
  Grille->DefinirRedimensionnement(TTalmeoListe::erNormal, -1, 0);
  Grille->DefinirCadreCellule(TRect{100, 40, 150, 60});
  image = Grille->grab().toImage();
  EXPECT_NE(Pixel(image, 20, 80), contraste);
  // x 100 is the left edge of the frame and y 50 lies halfway down it.
  EXPECT_EQ(Pixel(image, 100, 50), contraste);
  EXPECT_EQ(Grille->NombreDescriptions(), descriptions);
  // The same point in the bitmap does not have the colour: the frame exists on the widget alone,
  // which is why cells need no repainting.
  EXPECT_EQ(Grille->Bitmap().pixelColor(100, 50) == TColorVersQColor(contraste), false);
}

TEST_F(TalmeoListePeinture, ApercuDUneGrille) {
  // A grid painted as a user sees it, kept as a picture for a look at it.
  TListOptions options = Grille->Options();
  options.Inclure(TListOption::goColSizing);
  Grille->SetOptions(options);
  Grille->FLignesSelectionnees = {3};
  Proprietaire.Tris = 1;
  Proprietaire.ColonneTriee = 2;
  // Matches the default text C2.1, that of column 2 in row 1, whose highlight is looked for at the
  // end.
  Grille->SetMotsRecherche({u"2.1"_s});
  Colonnes[3]->Decrire = [](uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
    // The amount grows with the row: 12.5 for article 1, 25 for article 2.
    AInfos.CreateNombre(AArticle * 12.5, 2, TypeAffichageZero::azVide, true);
    AInfos.FTxtHAlign = TAlignment::taRightJustify;
    AInfos.Alterne = true;
    return true;
  };
  Colonnes[4]->Decrire = [](uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
    // Odd articles get the ticked box and even ones the empty box.
    AInfos.CreateCoche(AArticle % 2 ? TypeCocheSelec::csCocheVerteAvecCadre : TypeCocheSelec::csCocheVideAvecCadre,
                       false);
    AInfos.Alterne = true;
    return true;
  };
  for (auto& c : Colonnes) c->SetEditable(true);
  auto total = CreerUnique<TColonnePeinture>();
  total->Grille = Grille.get();
  total->TitreLong = u"Total"_s;
  Proprietaire.Droite = {50};
  Proprietaire.Bas = {20};
  Proprietaire.ColonnesDroite = {total.get()};
  const QImage& image = Peindre();
  const QString chemin = qEnvironmentVariable("ORQ_APERCU_GRILLE");
  // A file is written just when the variable names one; an ordinary run leaves nothing behind.
  if (!chemin.isEmpty()) image.save(chemin);
  // Reads the first pixels inside each cell, before the text: row 3 is selected, rows 1 and 2 show
  // the two alternating backgrounds.
  EXPECT_EQ(Pixel(image, Meta(1, 3).FCellRect.Left + 1, Meta(1, 3).FCellRect.Top + 1), Grille->CouleurSelection());
  EXPECT_EQ(Pixel(image, Meta(1, 1).FCellRect.Left + 1, Meta(1, 1).FCellRect.Top + 1), CouleurRGB(0xF8F8F8));
  EXPECT_EQ(Pixel(image, Meta(1, 2).FCellRect.Left + 1, Meta(1, 2).FCellRect.Top + 1), CouleurRGB(0xFFFFFF));
  // The search words show in the painted cells too.
  EXPECT_GT(Compter(image, Meta(2, 1).FCellRect, CouleurRGB(0xADD8E6)), 0);
}

}  // namespace TestTalmeoListePeintureNs
