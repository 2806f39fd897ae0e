// In-place editing of the grid's cells: the frame of the cell being edited, the edit procedures of the columns
// (whole cells and the sub-cells of split cells) and the two editing loops, from cell to cell and along the
// creation row. The columns' editors are modal: after each of them, and after each event of the owner, the grid
// may be gone, so every step past one is guarded by a QPointer.

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Dessin/EchelleEcran.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TypeInfoColonne.h"

#include <QPointer>
#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

// Editing runs as a loop: a cell is framed, its column's edit is applied, and the key that ended
// it, or the owner, gives the step to the next cell. EditerCellule follows these steps over the
// data rows, while EditerLigneCreation walks the columns in the order of FOrdreSaisie. Both reach
// AppliquerEdition, which tries the described cell or its sub-cells before the column's general
// procedure. The frame lives in FCadreActif, FCelluleEncadree and FRectEdition, so a cell must be
// framed before its edit is applied. FActionSouris marks the mode, and TFinBoucleEdition clears
// both on the way out.
bool RectEditionContient(const TRect& AExterieur, const TRect& AInterieur) {
  return AInterieur.Left >= AExterieur.Left && AInterieur.Right <= AExterieur.Right &&
         AInterieur.Top >= AExterieur.Top && AInterieur.Bottom <= AExterieur.Bottom;
}

// The sub-cells of a split cell, depth first: those of a nested split cell before it, the cell itself last.
void AplatirSousCellulesEdition(const TypeInfosCell& ACellule, std::vector<const TypeInfosCell*>& AListe) {
  for (const TypeInfosCell& sous : ACellule.FSplittedCells) {
    // A nested split cell is added by its own recursive call, so it must not be added here too.
    // For a cell holding A and a split B of b1 and b2, the list is A, b1, b2, B, then the cell.
    // The pointers lead into the caller's description, which must outlive the list unchanged.
    if (sous.FDrawCell == TypeDrawCell::dwSplittedCell)
      AplatirSousCellulesEdition(sous, AListe);
    else
      AListe.push_back(&sous);
  }
  AListe.push_back(&ACellule);
}

}  // namespace

// ---- The frame

void TTalmeoListe::SuivreRectEditionEcran() {
  const QPoint origine = mapToGlobal(QPoint(0, 0));
  // An empty rectangle stays empty instead of being shifted to the grid's screen origin.
  FRectEditionEcran = RectVide(FRectEdition) ? TRect{} : DecalerRect(FRectEdition, origine.x(), origine.y());
}

void TTalmeoListe::EncadrerCellule(const TListCoord& ACell) {
  TRect rect = RectEditionCellule(ACell.X, ACell.Y, 0);
  FListe->SurEditCustomRect(ACell.X, ACell.Y, rect);
  EncadrerRect(ACell, rect);
}

void TTalmeoListe::EncadrerRect(const TListCoord& ACell, const TRect& ARect) {
  FCadreActif = true;
  FCelluleEncadree = ACell;
  FRectEditionCalcule = false;
  FRectEdition = ARect;
  SuivreRectEditionEcran();
  Invalider();
}

// It may be called repeatedly: both loops end the frame after each edit, and their closing guard
// does so again. The cell at -1, -1 is also one that DessinerCadreEdition refuses to draw.
void TTalmeoListe::FinEncadrement() {
  if (!FCadreActif) return;
  FCadreActif = false;
  FRectEditionCalcule = false;
  FCelluleEncadree = {-1, -1};
  FRectEdition = {};
  FRectEditionEcran = {};
}

// The frame grows outward from the edited rectangle, then is drawn as nested one-pixel outlines
// going back inward, which leaves the editor's area clear. With a thickness of 2 and a rectangle
// from 10 to 50, the outlines run from 8 to 52 and from 9 to 51.
void TTalmeoListe::DessinerCadreEdition(ICanvas& ACanvas) {
  if (!FCadreActif || FCelluleEncadree.X < 0 || FCelluleEncadree.Y < 0) return;
  const int32_t epaisseur = ScaleSelonPPI(2, FPPI);
  TRect cadre = GrossirRect(FRectEdition, epaisseur, epaisseur);
  // Above the creation row and the first data row lie the titles, which the frame leaves alone.
  if (FEditionCreation || FActionSouris == asEditionCreation || FCelluleEncadree.Y <= FFixedRows)
    cadre.Top = FRectEdition.Top;
  // Clamped to the grid's width, a border that would fall outside is drawn over the edge of the
  // cell instead of being lost.
  cadre.Left = std::max(cadre.Left, 0);
  cadre.Right = std::min(cadre.Right, width());
  const TGardeCanevas garde(ACanvas);
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  // The fill has to come before the outlines, which it would otherwise cover.
  if (FRemplirAvantCadre) {
    ACanvas.Brush.Color = CouleurFondCellule({});
    ACanvas.FillRect(cadre);
  }
  ACanvas.Brush.Color = CouleurContraste();
  for (int32_t i = 0; i < epaisseur; ++i) ACanvas.FrameRect(GrossirRect(cadre, -i, -i));
}

void TTalmeoListe::PreparerVueEdition(const TListCoord& ACell) {
  if (ACell.X >= FColCount - 1 || !FOptions.Contient(TListOption::goColSizing)) return;
  RendreVisible(ACell);
  FListe->RepeindreParties();
}

// Each call is to be matched by one to FinEditionTexte, since FEditionsTexte counts the text edits
// under way.
void TTalmeoListe::DebutEditionTexte() {
  ++FEditionsTexte;
  FValideeParTouche = false;
}

void TTalmeoListe::FinEditionTexte(bool AValidee, TypeToucheDeValidation AToucheFinale) {
  // The floor at zero keeps an end without a beginning from making the count negative.
  FEditionsTexte = std::max(0, FEditionsTexte - 1);
  FValideeParTouche = AValidee && AToucheFinale != TypeToucheDeValidation::tvAucune;
}

// ---- Edit procedures

TQzPopupMenu* TTalmeoListe::PopupMenu() const { return FPopupMenu.data(); }

void TTalmeoListe::AppliquerEditionCellule(TAbstractInfoColonneBase* AColonne, int32_t ACol, int32_t ARow,
                                           TypeToucheDeValidation& ACode, bool& AContinuer, uint8_t AMode,
                                           const QPoint& APoint, std::vector<int32_t>* AIds) {
  std::vector<int32_t> sansListe;
  // The point becomes a one-pixel rectangle, so that the containment test for sub-cells can take
  // it: (10, 20) gives 10, 20, 11, 21. Without a list from the caller, the identifiers found go to
  // a local one and are dropped.
  AppliquerEdition(AColonne, ACol, ARow, ACode, AContinuer, AMode,
                   TRect{APoint.x(), APoint.y(), APoint.x() + 1, APoint.y() + 1}, AIds ? *AIds : sansListe);
}

void TTalmeoListe::AppliquerEdition(TAbstractInfoColonneBase* AColonne, int32_t ACol, int32_t ARow,
                                    TypeToucheDeValidation& AOption1, bool& AOption2, uint8_t AMode,
                                    const TRect& ARect, std::vector<int32_t>& AIds) {
  if (!AColonne) return;
  const QPointer<TTalmeoListe> garde(this);
  // What the column's edit reports of its key is this edit's own.
  FValideeParTouche = false;
  // The grid's menu would open over the editor: it is away for the edit.
  const QPointer<TQzPopupMenu> menu = FPopupMenu;
  // The destructor below puts the menu back on every way out, including an exception, and does
  // nothing when the grid has been destroyed meanwhile.
  FPopupMenu = nullptr;
  struct TRemiseMenu {
    const QPointer<TTalmeoListe>& Grille;
    const QPointer<TQzPopupMenu>& Menu;
    ~TRemiseMenu() {
      if (Grille) Grille->FPopupMenu = Menu;
    }
  } remise{garde, menu};
  ViderDocumentsHtmlPeints();

  uint32_t article = 0;
  TypeInfosCell infos;
  // The cell is described at FRectEdition, so the caller must have framed it first.
  const bool decrite = ArticleDeLigne(ARow, article) && InfosCelluleColonne(ACol, ARow, FRectEdition, infos);
  bool traitee = false;
  if (decrite && infos.FDrawCell == TypeDrawCell::dwSplittedCell) {
    // The sub-cells need their rectangles before they are filtered, because mode 1 compares them
    // with ARect.
    DisposerSousCellules(infos.FCellRect, infos);
    std::vector<const TypeInfosCell*> sousCellules;
    AplatirSousCellulesEdition(infos, sousCellules);
    for (const TypeInfosCell* sous : sousCellules) {
      const int32_t id = sous->CustomIdEditionSplitted;
      // Mode 0 keeps every sub-cell, mode 1 those that contain ARect, and mode 2 those whose
      // identifier is already in AIds.
      const bool retenue = AMode == 0 || (AMode == 1 && RectEditionContient(sous->FCellRect, ARect)) ||
                           (AMode == 2 && std::find(AIds.begin(), AIds.end(), id) != AIds.end());
      if (!retenue) continue;
      // A negative identifier names no sub-cell: there is nothing to find again by it.
      if (AMode == 1 && id >= 0) AIds.push_back(id);
      FRectEdition = sous->FCellRect;
      SuivreRectEditionEcran();
      Invalider();
      // One sub-cell that reports its edit as handled is enough to keep the column's general
      // procedure from running afterwards.
      if (id >= 0 && AColonne->AppliquerProcedureEditionInfosCell(article, *sous, AOption1, AOption2)) traitee = true;
      if (!garde) return;
    }
  } else if (decrite) {
    traitee = AColonne->AppliquerProcedureEditionInfosCell(article, infos, AOption1, AOption2);
    if (!garde) return;
  }
  // The general procedure serves rows without an article, cells that could not be described, and
  // described cells whose edit was not taken.
  if (!traitee) {
    AColonne->AppliquerProcedureEdition(ACol, ARow, AOption1, AOption2);
    if (!garde) return;
  }
  Invalider();
}

// ---- The cell edit loop

namespace {

// Puts the grid's editing state back when a loop is left, also by an exception, unless the grid is gone.
class TFinBoucleEdition {
 public:
  TFinBoucleEdition(TTalmeoListe* AGrille, std::function<void()> AFin) : FGrille(AGrille), FFin(std::move(AFin)) {}
  ~TFinBoucleEdition() {
    // The callbacks use the grid through a plain pointer, so this test is what keeps them from
    // running on a destroyed one.
    if (FGrille) FFin();
  }
  // A copy would run the closing callback a second time.
  TFinBoucleEdition(const TFinBoucleEdition&) = delete;
  TFinBoucleEdition& operator=(const TFinBoucleEdition&) = delete;
  bool Vivante() const { return !FGrille.isNull(); }

 private:
  QPointer<TTalmeoListe> FGrille;
  std::function<void()> FFin;
};

}  // namespace

// Returns true when the last edit ended with tvRetour, and also when the column has no edit
// procedure. A cell that cannot be modified, or a grid destroyed on the way, gives false.
bool TTalmeoListe::EditerCellule(TListCoord ACell, uint8_t AMode, int32_t AX, int32_t AY) {
  ACell = DebutFusion(ACell);
  if (!PeutModifier(ACell)) return false;
  const QPointer<TTalmeoListe> garde(this);
  EssayerDonnerFocus(this);
  std::vector<int32_t> ids;
  const int32_t gaucheDepart = FTopLeft.X;
  TFinBoucleEdition fin(this, [this] {
    FActionSouris = 0;
    FinEncadrement();
  });
  PreparerVueEdition(ACell);
  if (!garde) return false;
  DoModification();
  if (!garde) return false;
  FActionSouris = asEditionCellule;
  TListOrqDrawInfo info;
  CalcDrawInfo(info);

  TAbstractInfoColonneBase* colonne = ColonneEn(ACell.X);
  bool continuer = colonne && colonne->EditableAvecProcedureEdition();
  bool resultat = true;
  TypeToucheDeValidation code = TypeToucheDeValidation::tvRetour;
  while (continuer && isVisible()) {
    SetCurrent(ACell.X, ACell.Y);
    EncadrerCellule(ACell);
    if (!garde) return false;
    // Cleared before each edit: the loop goes on only if the column's procedure sets it again.
    continuer = false;
    try {
      AppliquerEditionCellule(colonne, ACell.X, ACell.Y, code, continuer, AMode, QPoint(AX, AY), &ids);
    } catch (...) {
      if (garde) FinEncadrement();
      throw;
    }
    if (!garde) return false;
    FinEncadrement();
    resultat = code == TypeToucheDeValidation::tvRetour;
    if (!FListe->LargeursColonnesFixesDroite().empty() || !FListe->HauteursLignesFixesBas().empty())
      FListe->RepeindreParties();
    if (!garde) return false;
    // The clicked point means something only in the first cell. The identifiers gathered there
    // select the matching sub-cells in the cells that follow.
    if (AMode == 1) AMode = 2;
    if (!continuer || !isVisible()) break;

    TListCoord delta{0, 0};
    if (!FListe->SurContinuerEdition(ACell, code, delta)) OffsetCelluleSuivante(code, delta);
    if (!garde) return false;
    // A step to the right must clear the whole merged cell: from column 2 with a span of 3, a step
    // of 1 becomes 3 and lands on column 5.
    if (delta.X > 0) delta.X += std::max(1, ColSpanCellule(ACell)) - 1;
    if (ACell.X + delta.X >= FColCount) break;
    int32_t ligne = ACell.Y;
    continuer = delta.X != 0;
    if (delta.Y != 0) {
      // Hidden rows do not count.
      const int32_t pas = delta.Y > 0 ? 1 : -1;
      int32_t compte = 0;
      ligne = -1;
      // From row 5 with a step of 2 and row 6 hidden, row 7 counts as one and row 8 as two, so row
      // 8 is taken. Going up, the search stops at the first data row; finding none ends the loop.
      for (int32_t r = ACell.Y + pas; pas > 0 ? r < FRowCount : r >= FFixedRows; r += pas)
        if (GetRowHeights(r) > 0 && ++compte == std::abs(delta.Y)) {
          ligne = r;
          break;
        }
      continuer = ligne >= 0;
    }
    if (!continuer) break;

    const auto nombreColonnes = std::min(FColCount, static_cast<int32_t>(FColonnesAffichees.size()));
    int32_t col = -1;
    // A step of exactly one column searches on in that direction for an editable column. Any other
    // step accepts only its exact target.
    if (delta.X == 1 || delta.X == -1) {
      for (int32_t c = ACell.X + delta.X; c >= 0 && c < nombreColonnes; c += delta.X)
        if (ColonneEn(c) && ColonneEn(c)->EditableAvecProcedureEdition()) {
          col = c;
          break;
        }
    } else if (const int32_t c = ACell.X + delta.X;
               c >= 0 && c < nombreColonnes && ColonneEn(c) && ColonneEn(c)->EditableAvecProcedureEdition()) {
      col = c;
    }
    if (col < 0) break;
    colonne = ColonneEn(col);
    ACell = {col, ligne};
    SetCurrent(ACell.X, ACell.Y);
    if (!FOptions.Contient(TListOption::goCellSelect)) {
      // Selected rows are numbered from 1 after the fixed rows: with 2 fixed rows, grid row 2 is
      // number 1.
      AppliquerSelection({ACell.Y - FFixedRows + 1});
      if (!garde) return false;
      AmenerLigneSelectionneeEnVue();
    } else {
      FCellulesSelectionnees.Vider();
      FCellulesSelectionnees.Ajouter(ACell);
      FListe->DoSelection();
      if (!garde) return false;
      const int32_t derniere = info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vComplete);
      if (ACell.Y < FTopLeft.Y || ACell.Y > derniere) RendreVisible(ACell);
    }
  }

  FListe->SurTerminerEdition();
  if (!garde) return false;
  FListe->RafraichirEtat();
  if (!garde) return false;
  // Only the horizontal scroll is put back; the vertical position stays where the edits led.
  if (FTopLeft.X != gaucheDepart) MoveTopLeft(gaucheDepart, FTopLeft.Y);
  Invalider();
  return resultat;
}

// ---- The creation row

void TTalmeoListe::AllerLigneCreation() {
  AppliquerSelection({});
  // The creation row is the last of the fixed rows.
  SetCurrent(FCurrent.X, FFixedRows - 1);
}

// Without the right to create, this is a plain click; without an entry order, it only moves to the
// creation row and clicks. Otherwise each pass of the outer loop fills one row and the inner loop
// walks its columns.
void TTalmeoListe::EditerLigneCreation(int32_t ACol) {
  const int32_t ligne = FFixedRows - 1;
  const QPointer<TTalmeoListe> garde(this);
  if (!PeutCreer({ACol, ligne})) {
    FListe->Click();
    return;
  }
  if (FOrdreSaisie.empty()) {
    AllerLigneCreation();
    if (!garde) return;
    FActionSouris = asEditionCreation;
    SetCurrent(ACol, ligne);
    FListe->Click();
    return;
  }
  const auto borner = [this](TListCoord ACell) {
    // The inner maximum keeps the upper bound from dropping below zero when there are no columns,
    // as std::clamp requires ordered bounds.
    return TListCoord{std::clamp(ACell.X, 0, std::max(0, FColCount - 1)),
                      std::clamp(ACell.Y, 0, std::max(0, FRowCount - 1))};
  };
  TListCoord maison = borner({ACol, ligne});
  TFinBoucleEdition fin(this, [this] {
    FActionSouris = 0;
    FEditionCreation = false;
    FinEncadrement();
  });
  FActionSouris = asEditionCreation;
  FEditionCreation = true;
  bool continuer = true;
  while (continuer) {
    AllerLigneCreation();
    if (!garde) return;
    bool aucuneEditee = true;
    for (int32_t position = 0; continuer && position >= 0 && position < static_cast<int32_t>(FOrdreSaisie.size());) {
      const int32_t numero = FOrdreSaisie[static_cast<size_t>(position)];
      // Column numbers start at 1; one out of range ends the walk through the row.
      if (numero <= 0 || numero > NombreColonnes()) break;
      // Reset at each position, so a column without an edit procedure is passed over as if
      // tvRetour had been pressed.
      TypeToucheDeValidation code = TypeToucheDeValidation::tvRetour;
      TAbstractInfoColonneBase* colonne = FColonnesAffichees.ParNumero(numero);
      TListCoord cellule{colonne ? FColonnesAffichees.IndexDe(colonne) : maison.X, ligne};
      if (colonne && colonne->EditableAvecProcedureEdition()) {
        aucuneEditee = false;
        SetCurrent(cellule.X, cellule.Y);
        PreparerVueEdition(cellule);
        if (!garde) return;
        EncadrerCellule(cellule);
        if (!garde) return;
        try {
          AppliquerEditionCellule(colonne, cellule.X, ligne, code, continuer, 0, QPoint(0, 0), nullptr);
        } catch (...) {
          if (garde) FinEncadrement();
          throw;
        }
        if (!garde) return;
        FinEncadrement();
      }
      // Unlike in EditerCellule, the flag goes into the edit as true, so the column's procedure
      // has to clear it to stop.
      if (!continuer) break;
      TListCoord delta{0, 0};
      if (!FListe->SurContinuerEdition(cellule, code, delta)) OffsetCelluleSuivante(code, delta);
      if (!garde) return;
      // A key that does not move on ends the row.
      continuer = delta.X != 0;
      position += delta.X;
    }
    // A pass that opened no editor must end here, or the loop would turn without any input for as
    // long as SurTerminerCreation returned true.
    if (aucuneEditee) continuer = false;
    if (continuer) {
      continuer = FListe->SurTerminerCreation();
      if (!garde) return;
    }
    FListe->RafraichirEtat();
    if (!garde) return;
    // The owner's calls may have changed the row or column counts, so the home cell is clamped
    // again before it becomes current.
    maison = borner(maison);
    SetCurrent(maison.X, maison.Y);
    PreparerVueEdition(maison);
    if (!garde) return;
  }
  FListe->SurTerminerEdition();
  if (!garde) return;
  FListe->RafraichirEtat();
  if (!garde) return;
  // The creation state is cleared before the last Invalider, ahead of the guard that clears it
  // again on return.
  FActionSouris = 0;
  FEditionCreation = false;
  Invalider();
}
