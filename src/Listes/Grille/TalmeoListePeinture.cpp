// The grid's paint pass: the back image painted from the matrix of the visible range, title underlines, sort
// arrows, highlights, the creation row, then the overlays painted over the copied image (blinking drop
// markers, sizing marker, moved column, cell frames); and the painting of one cell from its description.

#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/DessinCanevas.h"
#include "Dessin/DessinGP.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/GestionCacheImages.h"
#include "Dessin/ImagePng.h"
#include "Dessin/TexteCanevas.h"
#include "Listes/CanvasExportCSV.h"
#include "Listes/Grille/QzDrawControls.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Plateforme/Exceptions.h"
#include "Texte/Coordonnees/OutilsAdresseMail.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>
#include <cmath>
#include <exception>

namespace {

constexpr TColor cCouleurErreurCellule = CouleurRGB(0xDC001E);
constexpr TColor cCouleurMarqueur = CouleurRGB(0x008000);

// Sorts a stored failure by rethrowing it, since an exception_ptr cannot be inspected directly. A
// std::exception gets its text from MessageErreurListe; anything else becomes "?". The callers
// pass std::current_exception() from inside a catch block, so the pointer is never null, which
// rethrow_exception requires.
QString MessageExceptionCellule(const std::exception_ptr& AErreur) {
  try {
    std::rethrow_exception(AErreur);
  } catch (const std::exception& e) {
    return MessageErreurListe(e);
  } catch (...) {
    return QStringLiteral("?");
  }
}

}  // namespace

// Ends a paint pass on every exit: the paint-running flags are cleared and the brush given back.
class TFinDessinListe {
 public:
  // Raising the flag here makes DessinerListe answer a re-entrant call by counting it instead of
  // starting a second pass over the same image.
  explicit TFinDessinListe(TTalmeoListe& AGrille) : FGrille(AGrille) { FGrille.FDessinEnCours = true; }
  ~TFinDessinListe() {
    FGrille.FDessinEnCours = false;
    FGrille.FDessinsImbriques = 0;
    // The canvas is a local of DessinerListe, so the pointer must not outlive the pass.
    FGrille.FCanvasBitmap = nullptr;
    FGrille.DetacherBoutonsTitre();
  }
  // A copy would run the destructor twice and end the pass while it is still painting.
  TFinDessinListe(const TFinDessinListe&) = delete;
  TFinDessinListe& operator=(const TFinDessinListe&) = delete;

 private:
  TTalmeoListe& FGrille;
};

// ---- The pass

void TTalmeoListe::DessinerListe() {
  // Suspended painting leaves the previous image and every flag as they were.
  if (FDessinSuspendu) return;
  // A paint asked for by a cell of the running one is only counted: the running pass paints on.
  if (FDessinEnCours) {
    ++FDessinsImbriques;
    return;
  }
  // Declared ahead of the early returns below, so a null image, a refusal by OnPaintStage or an
  // exception also clears the running flag. Without that, later calls would only count themselves
  // as nested and paint nothing.
  const TFinDessinListe fin(*this);
  const TListOrqDrawInfo& info = FStructPaint.FDrawInfo;
  MasquerBoutonsTitre();
  // Hint zones belong to one image: they are dropped here and the cells register theirs again
  // through AjouterZoneHint as they are painted.
  FZonesHint.clear();
  ViderDocumentsHtmlPeints();
  // The larger of the laid-out size and the widget's size is taken, so the image covers the widget
  // even when the layout still holds a smaller, older size.
  const QSize taille(std::clamp(std::max(info.ListWidth, width()), 0, 65535),
                     std::clamp(std::max(info.ListHeight, height()), 0, 65535));
  // The image has the device's pixels: painted in the grid's coordinates, shown without stretching.
  const qreal ratio = RatioPixels();
  // Rounded up so that a fractional ratio still covers the last pixel: 101 grid units at a ratio
  // of 1.5 give 151.5, hence 152 device pixels.
  const QSize physique(std::clamp(static_cast<int>(std::ceil(taille.width() * ratio)), 0, 65535),
                       std::clamp(static_cast<int>(std::ceil(taille.height() * ratio)), 0, 65535));
  // The buffer is reallocated only when its pixel size or its ratio changes. Otherwise it is
  // reused, and the fill below erases the previous content.
  if (FBitmap.size() != physique || FBitmap.devicePixelRatio() != ratio) {
    FBitmap = QImage(physique, QImage::Format_RGB32);
    FBitmap.setDevicePixelRatio(ratio);
  }
  FBitmap.fill(TColorVersQColor(FCouleurFond));
  // A zero width or height, or a failed allocation, leaves a null image, on which no painter can
  // be opened.
  if (FBitmap.isNull()) return;
  TCanvasPeintre canvas(FBitmap);
  FCanvasBitmap = &canvas;
  bool defaut = true;
  // Stage 1 hands over the blank, background-filled image. A handler that sets the flag to false
  // replaces the whole drawing, and the pass stops there.
  if (OnPaintStage) OnPaintStage(this, 1, defaut);
  if (!defaut) return;
  // The matrix has to be built before anything else is drawn: the cells, the underlines, the
  // arrows and the creation row all read their rectangles from it.
  ConstruireMatrice();
  DessinerMatrice();
  if (info.CoinFixeDroitY < info.ListHeight) {
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = FCouleurFond;
    // Filled after the cells, so whatever they painted below the last row is covered. The strip
    // starts one line width lower, which keeps the line closing that row.
    canvas.FillRect(TRect{0, info.CoinFixeDroitY + info.EffectiveVertLineWidth, info.ListWidth, info.ListHeight});
  }
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = FCouleurLignes;
  // The line after the level column, over the whole height; it meets the panel's frame, drawn one pixel to the
  // right of the grid's edge, when the first column is kept outside that frame.
  if (FAvecNiveaux && ColonneNiveauxAffichee()) {
    const int32_t x = DebutTexteCreation() - (FListe->PremiereColonneHorsCadre() ? 1 : 0);
    // At least one pixel wide, so the separator stays visible with a line width of 0.
    canvas.FillRect(TRect{x, 0, x + std::max(1, FListLineWidth), height()});
  }
  // The separator takes the last pixel row before the boundary and only exists when a fixed bottom
  // row is on screen: with ListBoundaryY at 400, row 399 is filled.
  if (info.GetIndexRow(TypePartieLigne::plBottomFixed, TypeVisible::vPartielle) >= 0)
    canvas.FillRect(TRect{0, info.ListBoundaryY - 1, info.ListWidth, info.ListBoundaryY});
  if (info.GetIndexCol(TypePartieColonne::pcRight, TypeVisible::vPartielle) >= 0)
    canvas.FillRect(TRect{info.ListBoundaryX - 1, info.FixedBoundaryY, info.ListBoundaryX, info.CoinFixeDroitY});
  if (FOrqOptions.Contient(TOrqOption::AvecCreation) && FFixedRows >= 1) {
    // The order matters. The click rectangle is first set to the full row, the row is then painted
    // over that same extent, and DegagerLigneCreation finally trims both the picture and the
    // rectangle. It is set even when the panel asks for no creation row to be drawn.
    FStructPaint.FRectClickCreation = RectLigneCreation(info);
    if (!FListe->SansLigneCreation()) DessinerLigneCreation(info);
    DegagerLigneCreation(info);
  }
  DessinerTexteListeVide(info);
  DessinerFinListe(info);
  PlacerBoutonsDebugHtml();
}

// Draws what lies over the finished cells: title underlines, sort arrows, row marks, frames of
// selected cells and column highlights. It has to run after DessinerMatrice, because each cell
// fills its whole rectangle and would erase them.
void TTalmeoListe::DessinerFinListe(const TListOrqDrawInfo& AInfo) {
  ICanvas& canvas = *FCanvasBitmap;
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Pen.Width = 1;
  if (FFixedRows <= 0) return;
  const bool creation = FOrqOptions.Contient(TOrqOption::AvecCreation);
  // The only fixed row is then the creation row, so there is no title to underline or to carry an
  // arrow. This return also keeps ligneTitre below from becoming negative.
  if (FFixedRows == 1 && creation) return;
  // Title underlines.
  const int32_t y = HauteurTitresHorsCreation(AInfo);
  const int32_t lv = AInfo.EffectiveHorzLineWidth;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = FJeuCouleurs.CouleurMoyen;
  // The creation row is the last fixed row, so the last title row sits just above it. With 3 fixed
  // rows, that is row 1 with a creation row and row 2 without.
  const int32_t ligneTitre = creation ? FFixedRows - 2 : FFixedRows - 1;
  bool souligne = false;
  // The title row number serves directly as a matrix row here, hence the check against the number
  // of rows the matrix holds.
  for (int32_t j = 0; j < FStructPaint.FNBColsVisible && ligneTitre < FStructPaint.FNbRowsVisible; ++j) {
    const TMetaInfosCell& cell = FStructPaint.Cellule(ligneTitre, j);
    if (cell.FPositionCell.X < 0 || !cell.FInfoCol || !cell.FInfoCol->DrawTitleLine) continue;
    // Each underline runs one line width past both sides of its cell, so the underlines of
    // neighbouring titles join across the grid line between them.
    canvas.FillRect(TRect{cell.FCellRect.Left - lv, y, cell.FCellRect.Right + lv, y + ScaleDPI(1)});
    souligne = true;
  }
  // With no displayed column the loop has nothing to underline, so a single line spans the visible
  // width instead.
  if (!souligne && FColonnesAffichees.empty())
    canvas.FillRect(TRect{0, y, LargeurColonnesVisibles(AInfo), y + ScaleDPI(1)});
  // Sort arrows.
  for (int32_t niveau = 1; niveau <= FListe->NombreTris(); ++niveau) {
    const int32_t col = FListe->ColonneTri(niveau);
    if (col >= 0) {
      if (ColonneDansMatrice(AInfo, col))
        DessinerFlecheTri(CellRectInfo(col, ligneTitre, AInfo, true), niveau, FListe->SensTri(niveau));
    } else if (const TMetaInfosCell* cell = CelluleTitreFixeDroite(FListe->ColonneTriFixeDroite(niveau), ligneTitre))
      DessinerFlecheTri(cell->FCellRect, niveau, FListe->SensTri(niveau));
  }
  DessinerMarquesLignes(canvas);
  // Frames of the selected single cells and highlighted columns.
  if (FOptions.Contient(TListOption::goCellSelect))
    for (const TListCoord& c : FCellulesSelectionnees) {
      const TRect r = CellRectInfo(c.X, c.Y, AInfo, true);
      // A selected cell scrolled out of view has an empty rectangle and is left unframed.
      if (RectVide(r)) continue;
      canvas.Brush.Color = CouleurContraste();
      canvas.FrameRect(r);
    }
  for (size_t i = 0; i < FColonnesAffichees.size(); ++i) {
    const TAbstractInfoColonneBase* colonne = FColonnesAffichees[i];
    if (!colonne || !colonne->Highlighted || !ColonneDansMatrice(AInfo, static_cast<int32_t>(i))) continue;
    TRect r = CellRectInfo(static_cast<int32_t>(i), 0, AInfo, true);
    // The rectangle of the title cell is stretched down to the list's boundary, so one translucent
    // fill tints the titles and the data of the column together.
    r.Bottom = AInfo.ListBoundaryY;
    RemplirTransparent(canvas, 30, r, CouleurContraste(), CouleurContraste());
  }
}

// The title cell of the panel's fixed right column AIndex in matrix row ALigne; nullptr when it is not painted.
const TMetaInfosCell* TTalmeoListe::CelluleTitreFixeDroite(int32_t AIndex, int32_t ALigne) const {
  const TypeStructPaint& s = FStructPaint;
  const int32_t premiere = s.FCadranMatrice.GetLimite(TypeCadranMatrix::cmRightFixed, TypeLimite::lDebut);
  const int32_t derniere = s.FCadranMatrice.GetLimite(TypeCadranMatrix::cmRightFixed, TypeLimite::lFin);
  // AIndex counts from the first fixed right column, not from the start of the matrix. If those
  // columns occupy matrix columns 7 to 8, index 1 gives column 8 and index 2 gives nullptr. The
  // limits are negative when there are no such columns.
  if (AIndex < 0 || premiere < 0 || premiere + AIndex > derniere || ALigne < 0 || ALigne >= s.FNbRowsVisible)
    return nullptr;
  const TMetaInfosCell& cell = s.Cellule(ALigne, premiere + AIndex);
  // The result points into the matrix itself, so it must not be kept beyond the next rebuild.
  return cell.FInitialized && !RectVide(cell.FCellRect) ? &cell : nullptr;
}

// Centred at the bottom of the title; sort 2 two pixels smaller, its colours swapped.
void TTalmeoListe::DessinerFlecheTri(const TRect& ARect, int32_t ANiveau, int32_t ASens) {
  if (RectVide(ARect)) return;
  int32_t y = 0;
  // TailleFlecheTri returns the size and also sets the vertical position through y.
  int32_t taille = TailleFlecheTri(ARect, y);
  TColor fond = clWhite, bord = CouleurContraste();
  if (ANiveau == 2) {
    // Never below 3 pixels: a size of 9 becomes 7, and a size of 4 becomes 3.
    taille = std::max(3, taille - 2);
    std::swap(fond, bord);
  }
  // For a title starting at 100, 50 wide, and an arrow of 8, x is 100 + 42 / 2 = 121.
  const int32_t x = ARect.Left + (ARect.Width() - taille) / 2;
  DessinerFleche(*FCanvasBitmap, x, y, taille, ASens < 0 ? 3 : 2, bord, fond);
}

// The creation row leaves the level column and the fixed right columns on the background; a click there creates
// nothing.
void TTalmeoListe::DegagerLigneCreation(const TListOrqDrawInfo& AInfo) {
  ICanvas& canvas = *FCanvasBitmap;
  // A reference to the stored rectangle: every change below moves the area that reacts to clicks,
  // in step with what is painted.
  TRect& clic = FStructPaint.FRectClickCreation;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = FCouleurFond;
  const int32_t ligne = FListLineWidth;
  if (FAvecNiveaux && clic.Left > 0) {
    // The click area begins exactly where this fill ends. With a left edge at 40 and a line width
    // of 1, the background covers 0 to 39 and clicks count from 39.
    canvas.FillRect(TRect{0, clic.Top, clic.Left - ligne, clic.Bottom});
    clic.Left -= ligne;
  }
  const int32_t premiere = FStructPaint.FCadranMatrice.GetLimite(TypeCadranMatrix::cmRightFixed, TypeLimite::lDebut);
  const int32_t derniere = FStructPaint.FCadranMatrice.GetLimite(TypeCadranMatrix::cmRightFixed, TypeLimite::lFin);
  const int32_t rangee = LigneMatrice(FFixedRows - 1);
  // Without fixed right columns, or with the creation row outside the matrix, the click area keeps
  // its right edge at the list boundary.
  if (premiere < 0 || derniere < premiere || rangee < 0) return;
  const TMetaInfosCell& debut = FStructPaint.Cellule(rangee, premiere);
  const TMetaInfosCell& fin = FStructPaint.Cellule(rangee, derniere);
  if (!debut.FInitialized || !fin.FInitialized) return;
  // The fill runs from the first fixed right column to the last, capped at the list's width; the
  // click area then stops where the first one starts.
  canvas.FillRect(TRect{debut.FCellRect.Left, clic.Top, std::min(fin.FCellRect.Right, AInfo.ListWidth), clic.Bottom});
  clic.Right = debut.FCellRect.Left;
}

// Gives the y just under the titles, where their underline goes, by removing the creation row and
// its line from the fixed part. With a fixed boundary at 61, lines of 1 and a creation row of 20,
// it is 60 - 21 = 39.
int32_t TTalmeoListe::HauteurTitresHorsCreation(const TListOrqDrawInfo& AInfo) const {
  int32_t y = AInfo.FixedBoundaryY - AInfo.EffectiveVertLineWidth;
  if (FOrqOptions.Contient(TOrqOption::AvecCreation) && FFixedRows >= 1)
    y -= GetRowHeights(FFixedRows - 1) + AInfo.EffectiveVertLineWidth;
  return y;
}

// Only the top and bottom come from a cell: the first matrix cell of the row when the row is in
// the matrix, otherwise a computed rectangle. The sides are replaced by the start of the text and
// the list boundary, so the row spans all columns.
TRect TTalmeoListe::RectLigneCreation(const TListOrqDrawInfo& AInfo) {
  const int32_t ligne = LigneMatrice(FFixedRows - 1);
  TRect r = ligne >= 0 && FStructPaint.FNBColsVisible > 0 ? FStructPaint.Cellule(ligne, 0).FCellRect
                                                         : CellRectInfo(0, FFixedRows - 1, AInfo, true);
  r.Left = DebutTexteCreation();
  r.Right = AInfo.ListBoundaryX;
  return r;
}

void TTalmeoListe::DessinerLigneCreation(const TListOrqDrawInfo& AInfo) {
  // Cleared before any return, so this field holds a label only when one was really drawn.
  FLibelleCreationAffiche.clear();
  const TRect r = RectLigneCreation(AInfo);
  if ((FLibelleCreation.isEmpty() && FLibelleCreationCourt.isEmpty()) || r.Height() <= 0) return;
  ICanvas& canvas = *FCanvasBitmap;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = CouleurFondSaisie(false);
  canvas.FillRect(r);
  InitialiserPolice(&canvas.Font, TFontStyles{TFontStyle::fsItalic}, TaillePoliceCellule(), CouleurTexte(true));
  canvas.Font.PixelsPerInch = FPPI;
  // The height of one digit serves as the height of the text line and as the side of the square
  // plus button, which keeps both aligned at every font size.
  const int32_t h = canvas.TextHeight(QStringLiteral("0"));
  const int32_t haut = r.Top + (r.Height() - h) / 2;
  int32_t x = r.Left + MargeCellule();
  DessinerBoutonPlus(canvas, CouleurContraste(), TRect{x, haut, x + h, haut + h});
  // Leaves a gap after the button that grows with the font: a height of 16 advances by 22, so the
  // text starts 6 pixels after the button.
  x += static_cast<int32_t>(h * 1.4);
  const int32_t reste = r.Right - x;
  FLibelleCreationAffiche =
      canvas.TextWidth(FLibelleCreation) < reste || FLibelleCreationCourt.isEmpty() ? FLibelleCreation
                                                                                     : FLibelleCreationCourt;
  canvas.Brush.Style = TBrushStyle::bsClear;
  DessinerTexteXY(canvas, x, haut, std::max(0, reste), h, FLibelleCreationAffiche, 0, canvas.Font.Style,
                  OptionTexteUneLigne, clNone);
  // The canvas is shared by the rest of the pass, so the italics are removed before the next
  // drawing uses it.
  canvas.Font.Style = {};
}

// Centred under the titles, in the secondary text colour, while there is no data row.
void TTalmeoListe::DessinerTexteListeVide(const TListOrqDrawInfo& AInfo) {
  FTexteListeVideAffiche.clear();
  if (FTexteListeVide.isEmpty() || FRowCount > FFixedRows) return;
  const int32_t haut = AInfo.FixedBoundaryY + AInfo.EffectiveVertLineWidth;
  // The lower bound keeps the rectangle from turning inside out when the titles are taller than
  // the widget. Its height is then 0 and the text is skipped.
  const TRect r{0, haut, width(), std::max(haut, height())};
  if (r.Height() <= 0 || r.Width() <= 0) return;
  ICanvas& canvas = *FCanvasBitmap;
  InitialiserPolice(&canvas.Font, TFontStyles{TFontStyle::fsItalic}, TaillePoliceCellule(), CouleurTexte(false));
  canvas.Font.PixelsPerInch = FPPI;
  canvas.Brush.Style = TBrushStyle::bsClear;
  const int32_t h = canvas.TextHeight(QStringLiteral("0"));
  const int32_t marge = MargeCellule();
  DessinerTexteXY(canvas, r.Left + marge, r.Top + std::max(0, (r.Height() - h) / 2),
                  std::max(0, r.Width() - 2 * marge), h, FTexteListeVide, AlignCentreH, canvas.Font.Style,
                  OptionTexteUneLigne, clNone);
  canvas.Font.Style = {};
  // Set last, so the field stays empty after any of the early returns above.
  FTexteListeVideAffiche = FTexteListeVide;
}

// Gives the panel's data cursor back at the end of the cells, also when a cell raises.
class TPointeursListe {
 public:
  explicit TPointeursListe(TProprietaireTalmeoListe& AListe) : FListe(AListe) {}
  ~TPointeursListe() {
    if (FSauves) FListe.SurRestaurerPointeurs();
  }
  TPointeursListe(const TPointeursListe&) = delete;
  TPointeursListe& operator=(const TPointeursListe&) = delete;
  // The first call saves the panel's position and jumps to the row; later calls only advance from
  // the row before. Calls must therefore follow the painted rows from top to bottom. A pass
  // without data rows never calls it and leaves the cursor untouched.
  void Placer(const TListCoord& ACellule) {
    if (!FSauves) {
      FSauves = true;
      FListe.SurSauverPointeurs();
      FListe.SurAccederAuPremier(ACellule);
    } else {
      FListe.SurAvancer(ACellule);
    }
  }

 private:
  TProprietaireTalmeoListe& FListe;
  bool FSauves = false;
};

// Paints the matrix row by row. The data cursor is moved once per data row, before any of its
// cells, because a column may read the current record while it paints.
void TTalmeoListe::DessinerMatrice() {
  ICanvas& canvas = *FCanvasBitmap;
  AppliquerPoliceCellule(canvas);
  const TypeDelimiteurCadranMatrix& q = FStructPaint.FCadranMatrice;
  const int32_t premiereDonnee = q.GetLimite(TypeCadranMatrix::cmVertNormal, TypeLimite::lDebut);
  const int32_t derniereDonnee = q.GetLimite(TypeCadranMatrix::cmVertNormal, TypeLimite::lFin);
  TPointeursListe pointeurs(*FListe);
  for (int32_t i = 0; i < FStructPaint.FNbRowsVisible; ++i) {
    // Only rows of the scrolling part move the cursor; titles and fixed bottom rows do not. The
    // matrix index is translated through the stored Row, since after scrolling matrix row 3 may be
    // grid row 120.
    if (premiereDonnee >= 0 && i >= premiereDonnee && i <= derniereDonnee && FStructPaint.FNBColsVisible > 0)
      pointeurs.Placer(TListCoord{0, FStructPaint.FMatricesInfosCells[static_cast<size_t>(i)]->Row});
    for (int32_t j = 0; j < FStructPaint.FNBColsVisible; ++j) DessinerCelluleMatrice(FStructPaint.Cellule(i, j));
  }
}

void TTalmeoListe::DessinerCelluleMatrice(TMetaInfosCell& ACell) {
  if (!ACell.FInitialized || ACell.FPositionCell.X < 0) return;
  // Lines first, then the background, then the content. The font and brush colours are set from
  // the cell each time, because the previous cell may have left others on the shared canvas.
  DessinerTraitsCellule(ACell);
  ICanvas& canvas = *FCanvasBitmap;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = ACell.FBrushColor;
  canvas.Font.Color = ACell.FFontColor;
  canvas.FillRect(ACell.FCellRect);
  PeindreCelluleMeta(FStructPaint.FDrawInfo, ACell);
}

// The lines lie outside the cell's rectangle, on its right and bottom edges, so the background
// fill that follows does not erase them.
void TTalmeoListe::DessinerTraitsCellule(TMetaInfosCell& ACell) {
  ICanvas& canvas = *FCanvasBitmap;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  const TRect& r = ACell.FCellRect;
  const int32_t lh = FStructPaint.FDrawInfo.EffectiveVertLineWidth;
  if (ACell.FWidthVert > 0) {
    canvas.Brush.Color = ACell.FColorVert;
    // Extended downwards by the line width so that the vertical lines of successive rows join. For
    // a cell ending at x = 80 with a width of 1, the column of pixels at 80 is filled.
    canvas.FillRect(TRect{r.Right, r.Top, r.Right + ACell.FWidthVert, r.Bottom + lh});
    if (ACell.FAvecTraitGauche)
      canvas.FillRect(TRect{r.Left - ACell.FWidthVert, r.Top, r.Left, r.Bottom + lh});
  }
  if (ACell.FWidthHorz > 0) {
    canvas.Brush.Color = ACell.FColorHorz;
    // Also covers the corner under the vertical line. Being drawn second, it gives that corner the
    // horizontal line's colour.
    canvas.FillRect(TRect{r.Left, r.Bottom, r.Right + ACell.FWidthVert, r.Bottom + ACell.FWidthHorz});
  }
}

// ---- One cell

void TTalmeoListe::PeindreCelluleMeta(const TListOrqDrawInfo& AInfo, TMetaInfosCell& AMeta) {
  if (FTraceActive) {
    // The trace covers one cell at a time: it is emptied here and counted at the end for the
    // badge.
    FTracePeinture.clear();
    FProfondeurTrace = 0;
  }
  const TListOrqDrawState etats = AMeta.FState;
  const int32_t col = AMeta.FPositionCell.X, row = AMeta.FPositionCell.Y;
  ICanvas& canvas = CanvasCourantOuMesure();
  try {
    if (!AMeta.FErreur.isEmpty()) {
      PeindreCelluleErreur(AMeta.FCellRect, AMeta.FErreur);
    } else if (!AMeta.FInfoCol) {
      // Nothing to paint: the background stays.
    } else if (row == FFixedRows - 1 && FOrqOptions.Contient(TOrqOption::AvecCreation)) {
      // Tested before the titles because the creation row is also a fixed row and would otherwise
      // be painted as one. The column gets a copy of the rectangle, so the matrix keeps its own.
      AppliquerPoliceCellule(canvas);
      TRect rect = AMeta.FCellRect;
      AMeta.FInfoCol->DessinerCelluleCreation(col, row, rect, etats);
    } else if (row < FFixedRows && !AMeta.FInfosCell.Initialized()) {
      // Only a title without its own description comes here. A described title goes to the last
      // branch and is painted like an ordinary cell.
      AppliquerPoliceTitre(canvas);
      PeindreTitreColonne(AMeta.FInfoCol, col, row, AMeta.FCellRect, etats);
      if (col == AInfo.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vPartielle) &&
          FOptions.Contient(TListOption::goColSizing)) {
        // The proposed answer is yes for a column beyond the fixed ones, and the panel may change
        // it before it is read.
        bool accepte = col >= FFixedCols;
        FListe->SurAutoriserChangerTailleColonne(col, accepte);
        if (accepte) {
          // Kept inside the list when the last column is cut off: with a list width of 600 and a
          // cell ending at 640, the line is drawn at 599.
          const int32_t x = std::min(AInfo.ListWidth, AMeta.FCellRect.Right) - 1;
          canvas.Brush.Style = TBrushStyle::bsSolid;
          canvas.Brush.Color = FCouleurLignes;
          canvas.FillRect(TRect{x, AMeta.FCellRect.Top, x + 1, AMeta.FCellRect.Bottom});
        }
      }
    } else {
      AppliquerPoliceCellule(canvas);
      if (AMeta.FInfosCumul.Initialized)
        PeindreCelluleCumul(AInfo, AMeta);
      else
        PeindreCelluleStandard(AMeta, AMeta.FCellRect);
    }
    FListe->SurDessinerCellule(col, row, AMeta.FCellRect, etats);
  } catch (...) {
    // Whatever a cell raises, the grid paints on: the cell shows the error look and the failure is logged (an
    // exception must not leave the paint event into Qt's loop).
    PeindreCelluleErreur(AMeta.FCellRect, MessageExceptionCellule(std::current_exception()));
  }
  if (FTraceActive) NoterProceduresCellule(col, row);
  if (FTraceActive && !CanvasSansHandle()) {
    const auto n = static_cast<int32_t>(FTracePeinture.size());
    const TGardeCanevas garde(canvas);
    canvas.Brush.Style = TBrushStyle::bsSolid;
    // The badge shows how many steps the trace recorded for the cell: green up to 1, orange for 2
    // or 3, red from 4. It is skipped when the canvas has no handle.
    canvas.Brush.Color = n <= 1 ? CouleurVerte(false) : n <= 3 ? CouleurOrange(false) : CouleurRouge(false);
    canvas.Font.Color = clWhite;
    DessinerTexteAligne(canvas, AMeta.FCellRect, QStringLiteral(" %1 ").arg(n), AlignDroite, OptionTexteUneLigne,
                        clNone);
  }
}

void TTalmeoListe::PeindreColonne(TMetaInfosCell& AMeta, const TRect& ARect) {
  // The column works on a copy, so after a failure the error look still covers the full area it
  // was given.
  TRect rect = ARect;
  try {
    if (AMeta.FCadran == TypeCadran::cCentral)
      AMeta.FInfoCol->DessinerCellule(AMeta.FPositionCell.X, AMeta.FPositionCell.Y, rect, AMeta.FState);
    else
      AMeta.FInfoCol->DessinerFixedBottomRow(
          AMeta.FPositionCell.X - (AMeta.FCadran == TypeCadran::cBottom ? FListe->DecalageColonnesFixedBottom() : 0),
          AMeta.FPositionCell.Y, rect, AMeta.FState);
  } catch (...) {
    PeindreCelluleErreur(ARect, MessageExceptionCellule(std::current_exception()));
  }
}

void TTalmeoListe::PeindreTitreColonne(TAbstractInfoColonneBase* AColonne, int32_t ACol, int32_t ARow, TRect ARect,
                                       TListOrqDrawState AEtats) {
  // ARect is handed to the column and may come back changed; this copy keeps the full cell for the
  // error look.
  const TRect cellule = ARect;
  try {
    AColonne->DessinerCelluleTitre(ACol, ARow, ARect, AEtats);
  } catch (...) {
    PeindreCelluleErreur(cellule, MessageExceptionCellule(std::current_exception()));
  }
}

// Picks the source of the content. A filled description is painted directly. Without one, a data
// cell is left plain if the description step reported success, and is otherwise painted by its
// column. Fixed bottom and footer cells have their own rule, and whatever remains goes to the
// column.
void TTalmeoListe::PeindreCelluleStandard(TMetaInfosCell& AMeta, const TRect& ARect) {
  TypeInfosCell& d = AMeta.FInfosCell;
  if (d.Initialized()) {
    // The description receives its rectangle here, before PeindreInfosCell, which reads the area
    // to paint from it.
    d.DefaultsProps(ARect, d.FCellPos);
    PeindreInfosCell(d, AMeta.FState, false);
  } else if (AMeta.FNumeroArticle != 0) {
    if (AMeta.FResultatGetInfosCell)
      FillStdCell(ARect, AMeta.FState);
    else
      PeindreColonne(AMeta, ARect);
  } else if ((AMeta.FCadran == TypeCadran::cBottom || AMeta.FCadran == TypeCadran::cFooter) &&
             (AMeta.FResultatGetInfosCell || AMeta.FPropagateToJ >= 0)) {
    // A title of the fixed bottom rows that its column does not describe stays plain, or takes its total look.
    if (!RemplirSelonLookTotal(d, ARect, AMeta.FState)) FillStdCell(ARect, AMeta.FState);
  } else {
    PeindreColonne(AMeta, ARect);
  }
}

// Draws the failure look in layers: plain background, red hatching, frame, then a text. The
// message itself goes to the log and to FDerniereErreurPeinture; the cell shows only a generic
// text.
void TTalmeoListe::PeindreCelluleErreur(const TRect& ARect, const QString& AMessage) {
  FDerniereErreurPeinture = AMessage;
  qWarning("Liste : une colonne a échoué en peignant sa cellule : %s", qUtf8Printable(AMessage));
  ICanvas& canvas = CanvasCourantOuMesure();
  const TGardeCanevas garde(canvas);
  canvas.Pen.Color = cCouleurErreurCellule;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = CouleurFondPanneau();
  canvas.FillRect(ARect);
  QBrush hachures(TColorVersQColor(cCouleurErreurCellule), Qt::DiagCrossPattern);
  QColor couleur = hachures.color();
  // Partly transparent (150 out of 255), so the panel's background still shows through the
  // hatching.
  couleur.setAlpha(150);
  hachures.setColor(couleur);
  QPainterPath chemin;
  chemin.addRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height());
  canvas.DessinerChemin(chemin, hachures, Qt::NoPen);
  canvas.Brush.Color = cCouleurErreurCellule;
  canvas.FrameRect(ARect);
  canvas.Font.Color = cCouleurErreurCellule;
  const QString longue = QStringLiteral(" %1 ").arg(QzSkinListe_RS_ErrorLong.Texte());
  // The long wording is used only if it fits the cell's width; otherwise the short one is drawn,
  // even in a cell too narrow for it.
  const QString texte = canvas.TextWidth(longue) <= ARect.Width()
                            ? longue
                            : QStringLiteral(" %1 ").arg(QzSkinListe_RS_ErrorShort.Texte());
  canvas.Brush.Style = TBrushStyle::bsClear;
  DessinerTexteAligne(canvas, ARect, texte, AlignCentreH, OptionTexteUneLigne, clNone);
}

QString TTalmeoListe::NomPoliceCellule(uint8_t AFontName) {
  switch (static_cast<TypeFontName>(AFontName)) {
    case TypeFontName::fontSmall: return QStringLiteral("Small Fonts");
    case TypeFontName::fontChasseFixe: return QStringLiteral("Courier New");
    default: return QStringLiteral("Arial");
  }
}

// Paints a described cell in layers: background, total look, hatching, side elements, then the
// main content in the width they leave. Split, exported and deactivated cells leave early. It may
// write a resolved text colour back into the description, so the description is not constant.
void TTalmeoListe::PeindreInfosCell(TypeInfosCell& AInfosCell, TListOrqDrawState AEtats, bool ASurCumul) {
  TypeInfosCell& d = AInfosCell;
  TRect r = d.FCellRect;
  ICanvas& canvas = CanvasCourantOuMesure();
  if (d.FDrawCell == TypeDrawCell::dwSplittedCell) {
    if (d.FSplittedCells.isEmpty()) return;
    // Must come before the loop: each part is painted from its own rectangle, which this call lays
    // out.
    DisposerSousCellules(r, d);
    for (TypeInfosCell& sous : d.FSplittedCells) {
      // The hint of the whole cell is registered ahead of each part, so the part's own zones come
      // after it.
      if (!d.FHint.isEmpty()) AjouterZoneHint(d.FHint, d.FCellRect, false);
      PeindreInfosCell(sous, AEtats, ASurCumul);
    }
    return;
  }
  // In a CSV capture, the text supplied for export stands for the whole cell and none of its
  // graphics are drawn.
  if (FCanvasCapture && FCanvasCapture->ModeExport() == TModeExport::meCSV && !d.CustomExportCSV.isEmpty()) {
    TRect enregistre;
    EcrireTexteCapture(r, enregistre, 0, d.CustomExportCSV, d.FFontStyle, d.FFontColor, clWhite);
    return;
  }
  if (AEtats.Contient(TOrqDrawState::gdDeactivate)) {
    DrawDeactivatedCell(r);
    return;
  }
  TFontStyles style = d.FFontStyle;
  // The style is a local copy, so the bold of a cumulated row does not remain in the description.
  if (ASurCumul) style.Inclure(TFontStyle::fsBold);
  const bool fondPerso = d.FCustomBkgColor != 0 && d.FCustomBkgColor != clNone;
  // A cumulated row keeps the background its caller left in the brush. Elsewhere a custom colour
  // wins over the state's colour, and both 0 and clNone count as no custom colour.
  TColor fond = ASurCumul ? canvas.Brush.Color : fondPerso ? d.FCustomBkgColor : CouleurFondCellule(AEtats);
  // Counts the elements sharing the cell's width. A control that is the cell's only content counts
  // as one; otherwise its share would be 0 and its automatic width would go unlimited.
  const int32_t n = static_cast<int32_t>(d.FLeftElementInfos.size() + d.FRightElementInfos.size() +
                                         d.FCenterElementInfos.size()) +
                    (d.FDrawCell == TypeDrawCell::dwDrawCtrl && d.FLeftElementInfos.isEmpty() &&
                             d.FRightElementInfos.isEmpty() && d.FCenterElementInfos.isEmpty()
                         ? 1
                         : 0);
  if (!ASurCumul) {
    if (!CanvasSansHandle()) {
      canvas.Brush.Style = TBrushStyle::bsSolid;
      canvas.Brush.Color = fond;
      canvas.FillRect(r);
    }
    // Called with an empty text: only the look of an input cell is wanted here, and the content is
    // painted later.
    if (AEtats.Contient(TOrqDrawState::gdFixed) && !AEtats.Contient(TOrqDrawState::gdNotEditable))
      DessinerCelluleSaisie(r, QString(), AEtats, fond, d.FTxtHAlign, d.FFontColor, style);
  } else if (d.FFontColor == 0 || d.FFontColor == clNone) {
    // On a cumulated row without a text colour of its own, a colour readable on that background is
    // chosen.
    d.FFontColor = CouleurTexteLisible(fond);
  }
  if (d.FLookCell == TypeLookCell::lcTotal) {
    TColor fondTotal = clNone, texteTotal = clNone;
    CouleursTotal(fondTotal, texteTotal, AEtats, d.FTotalStyle);
    if (d.FFontColor == 0 || d.FFontColor == clNone) d.FFontColor = texteTotal;
    if (!fondPerso) fond = fondTotal;
    if (!CanvasSansHandle()) {
      canvas.Brush.Style = TBrushStyle::bsSolid;
      canvas.Brush.Color = fondTotal;
      canvas.FillRect(r);
    }
  }
  // Hatching goes over the background and under the content, so the text stays on top.
  if (d.BrushHatch != TypeBrushHatch::cbhNot && !CanvasSansHandle()) {
    const TGardeCanevas garde(canvas);
    canvas.Brush.Style = d.BrushHatch == TypeBrushHatch::cbhBDiagonal ? TBrushStyle::bsBDiagonal
                                                                      : TBrushStyle::bsDiagCross;
    canvas.Brush.Color = d.HatchColor;
    canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  }
  canvas.Brush.Style = TBrushStyle::bsClear;
  // Each element's share once the gaps, including both outer ones, are removed. For a width of
  // 200, gaps of 4 and 3 elements: (200 - 16) / 3 = 61.
  const int32_t part = n > 0 ? (r.Width() - (n + 1) * EspaceElements()) / n : 0;
  if (n > 0) {
    const int32_t espace = EspaceElements();
    if (!d.FLeftElementInfos.isEmpty()) {
      r.Left += espace;
      // r is passed by reference and comes back narrowed, so the elements on the right, those in
      // the centre and then the text only get what is left.
      PeindreElements(d.FLeftElementInfos, r, AlignGauche, false, AEtats, part, fond);
    }
    if (!d.FRightElementInfos.isEmpty()) {
      r.Right -= espace;
      PeindreElements(d.FRightElementInfos, r, AlignDroite, false, AEtats, part, fond);
    }
    if (!d.FCenterElementInfos.isEmpty()) {
      const auto nb = static_cast<int32_t>(d.FCenterElementInfos.size());
      const int32_t boite = TaillePicto(0);
      // Centres the group by giving every element the standard box size, whatever its real width.
      // With 200 available, 3 boxes of 16 and gaps of 4, the group starts 72 in.
      r.Left += (r.Width() - nb * boite - (nb - 1) * espace) / 2;
      PeindreElements(d.FCenterElementInfos, r, AlignGauche, false, AEtats, part, fond, true);
      // Centred elements take the place of the main content: no text is drawn and no hint for the
      // whole cell is registered.
      return;
    }
  }
  canvas.Font.Name = NomPoliceCellule(d.FontName);
  // A zoom of 1 leaves the base size unchanged, and each further step adds one.
  canvas.Font.SetSize(TaillePolice(NiveauTaillePolice(), static_cast<TypeFontName>(d.FontName)) + FZoom - 1);
  const TElementInfo& seul = d.FSingleElementInfo;
  switch (d.FDrawCell) {
    // Nothing more to draw; the font name is restored because the common ending is skipped.
    case TypeDrawCell::dwDefault: canvas.Font.Name = QStringLiteral("Arial"); return;
    case TypeDrawCell::dwImage: {
      const TQzPngImage* png = d.FNomRes.isEmpty() ? nullptr : ImageDepuisCache(d.FNomRes);
      const TypeZonesCellule zones =
          DrawPicCell(r, png ? &png->Image() : nullptr, AEtats, d.FSinglePicHAlign, seul.FVAlign, d.FTexte,
                      d.FTxtHAlign, style, d.FFontColor, TBrushStyle::bsClear);
      // The picture's hint covers only the picture; the hint of the whole cell is added at the
      // end.
      AjouterZoneHint(seul.FHintPng, zones.RectImage, true);
      break;
    }
    case TypeDrawCell::dwShapeTxt:
      DrawShapeCell(r, seul.FInfoShape, AEtats, d.FSinglePicHAlign, seul.FVAlign, d.FTexte, d.FTxtHAlign, style,
                    d.FFontColor, TBrushStyle::bsClear);
      break;
    case TypeDrawCell::dwVornFont:
      DrawVornFontCell(r, seul.FInfoChar, AEtats, d.FSinglePicHAlign, seul.FVAlign, d.FTexte, d.FTxtHAlign, style,
                       d.FFontColor, TBrushStyle::bsClear);
      break;
    case TypeDrawCell::dwHtml:
      // A document already attached to the cell is drawn as it is; otherwise the text is laid out
      // as HTML.
      if (d.FHtmlDoc)
        DrawStdHTMLCache(r, d.FHtmlDoc, AEtats, nullptr, true);
      else
        DrawStdHTML(r, d.FTexte, AEtats, true);
      break;
    case TypeDrawCell::dwCoche: DrawStdCoche(r, d.FTypeCoche, d.FCocheFille); break;
    case TypeDrawCell::dwDrawCtrl: {
      TRect reste = r;
      PeindreElements({seul}, reste, static_cast<uint8_t>(d.FSinglePicHAlign), true, AEtats, part, fond,
                      d.FSinglePicHAlign == TAlignment::taCenter);
      break;
    }
    case TypeDrawCell::dwPeriode:
    case TypeDrawCell::dwCustom:
    case TypeDrawCell::dwSplittedCell: break;
    case TypeDrawCell::dwMail:
      // A badly formed address turns red, in a shade that depends on the selection, and is then
      // written like any other text.
      if (!TOutilsAdresseMail::SontCorrectementFormees(d.FTexte))
        d.FFontColor = CouleurRouge(AEtats.Contient(TOrqDrawState::gdSelected));
      [[fallthrough]];
    default:
      DrawStdCell(r, d.ToString(TypeInfoCellExport::iceDefault), AEtats, d.FTxtHAlign, style, d.FFontColor,
                  TBrushStyle::bsClear, d.FVAlign, -1);
      break;
  }
  canvas.Font.Name = QStringLiteral("Arial");
  // A zero that is shown as blank registers no hint, so nothing pops up over an apparently empty
  // cell.
  const bool zeroVide = (d.FDrawCell == TypeDrawCell::dwNombre || d.FDrawCell == TypeDrawCell::dwDuree ||
                         d.FDrawCell == TypeDrawCell::dwValTexte) &&
                        d.FValue == 0 && d.FAffZero == TypeAffichageZero::azVide;
  if (!zeroVide) AjouterZoneHint(d.FHint, d.FCellRect, false);
}

// Places the elements one after the other from the given side. ARect is both input and output:
// after each element its near edge moves past it, so the caller finds there the room that is left.
void TTalmeoListe::PeindreElements(const QList<TElementInfo>& AElements, TRect& ARect, uint8_t ACote,
                                   bool AAvecMarge, TListOrqDrawState AEtats, int32_t APart, TColor AFond,
                                   bool ACentre) {
  const int32_t espace = EspaceElements();
  const TAlignment cote = static_cast<TAlignment>(ACote);
  for (const TElementInfo& e : AElements) {
    TRect rect;
    switch (e.FKind) {
      case TElementInfoKind::pkVorn: rect = DrawVornFontType(ARect, e.FInfoChar, AEtats, cote, e.FVAlign); break;
      case TElementInfoKind::pkShapeEF:
        rect = DrawShapeVornFont(ARect, e.FInfoChar, e.FInfoShape, AEtats, cote, e.FVAlign);
        break;
      case TElementInfoKind::pkShapeTxt:
        rect = DrawShapeText(ARect, e.FInfoShape.FText, AEtats, e.FInfoShape.FShape, e.FInfoShape.Colors,
                             e.FInfoShape.FPerimetre, cote, e.FVAlign);
        break;
      case TElementInfoKind::pkPng: {
        const TQzPngImage* png = ImageDepuisCache(e.FText);
        if (png && !CanvasSansHandle())
          rect = DessinerImageAlignee(CanvasCourantOuMesure(), ARect, png->Image(), ACote, static_cast<uint8_t>(e.FVAlign));
        break;
      }
      case TElementInfoKind::pkDrawCtrl: {
        // Placing the control belongs to the in-cell controls; its place is kept here. A control sized to its
        // content keeps to its share of the cell, unless it stands in the centre.
        const bool borne = e.FDrawCtrl && e.FDrawCtrl->AutoSize && !ACentre && APart > 0;
        const int32_t largeur = e.FDrawCtrl ? (borne ? std::min(e.FDrawCtrl->GetLargeur(), APart)
                                                     : e.FDrawCtrl->GetLargeur())
                                            : 0;
        const int32_t marge = AAvecMarge ? MargeCellule() : 0;
        rect = ACote == AlignDroite ? TRect{ARect.Right - marge - largeur, ARect.Top, ARect.Right - marge, ARect.Bottom}
                                    : TRect{ARect.Left + marge, ARect.Top, ARect.Left + marge + largeur, ARect.Bottom};
        // Each paint places the cell's control again; captures place nothing.
        // The control takes the cell's background as its own when it is placed.
        if (e.FDrawCtrl && !CanvasSansHandle()) {
          ICanvas& canvas = CanvasCourantOuMesure();
          const TGardeCanevas garde(canvas);
          if (AFond != clNone) {
            canvas.Brush.Style = TBrushStyle::bsSolid;
            canvas.Brush.Color = AFond;
          }
          PlacerControleDansCellule(*e.FDrawCtrl, rect, ACote == AlignDroite ? 1 : 0, false,
                                    static_cast<uint8_t>(e.FVAlign), true);
        }
        break;
      }
      case TElementInfoKind::pkEmpty: {
        // An empty element draws nothing but holds one pictogram box, which keeps the following
        // elements aligned from row to row.
        const int32_t boite = TaillePicto(0);
        rect = ACote == AlignDroite ? TRect{ARect.Right - boite, ARect.Top, ARect.Right, ARect.Bottom}
                                    : TRect{ARect.Left, ARect.Top, ARect.Left + boite, ARect.Bottom};
        break;
      }
    }
    if (e.FKind != TElementInfoKind::pkEmpty && !e.FHintPng.isEmpty()) AjouterZoneHint(e.FHintPng, rect, true);
    // With gaps of 4, a right-hand element starting at 180 leaves the area ending at 176; a
    // left-hand one at 10, 16 wide, leaves it starting at 30.
    if (ACote == AlignDroite)
      ARect.Right = rect.Left - espace;
    else
      ARect.Left = rect.Left + rect.Width() + espace;
  }
}

// ---- Window

void TTalmeoListe::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  // Grown, the view brings back the rows and columns before it that now fit, rather than leaving room empty at its
  // end while they stay scrolled out of sight.
  if (AEvent->size().height() > AEvent->oldSize().height() || AEvent->size().width() > AEvent->oldSize().width()) {
    TListOrqDrawInfo info;
    CalcDrawInfo(info);
    const TListCoord maxi = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, info);
    // The view only ever moves back here, and each axis is limited on its own, so a position that
    // still fits is kept.
    if (FTopLeft.X > maxi.X || FTopLeft.Y > maxi.Y)
      MoveTopLeft(std::min(FTopLeft.X, maxi.X), std::min(FTopLeft.Y, maxi.Y));
  }
  // Comes after the possible move, so the matrix matches the new position. The image is only
  // marked stale; the next paint event rebuilds it.
  PreparerMatrice();
  FImageValide = false;
}

// Works in two steps: the back image is rebuilt only when it is stale, then its exposed part is
// copied to the screen and the overlays are drawn over it. A blink or a drag therefore costs a
// copy, not a new painting of the cells.
void TTalmeoListe::paintEvent(QPaintEvent* AEvent) {
  if (FDessinSuspendu) return;
  ++FNombrePeintures;
  // The layout belongs to the owner's step: a paint finding the size changed only asks for it.
  if (FStructPaint.LargeurClient != width() || FStructPaint.HauteurClient != height())
    QMetaObject::invokeMethod(
        this,
        [this] {
          PreparerMatrice();
          Invalider();
        },
        Qt::QueuedConnection);
  if (!FImageValide || FBitmap.isNull()) {
    bool defaut = true;
    // Stage 0 comes before the pass and may refuse it; stage 2 follows an accepted pass, even a
    // failed one, and its answer is ignored.
    if (OnPaintStage) OnPaintStage(this, 0, defaut);
    if (defaut) {
      // Nothing leaves a paint event: a failure of the pass is logged and the image shows what was painted.
      try {
        DessinerListe();
      } catch (...) {
        FDerniereErreurPeinture = MessageExceptionCellule(std::current_exception());
        qWarning("Liste : la peinture a échoué : %s", qUtf8Printable(FDerniereErreurPeinture));
      }
      bool ignore = true;
      if (OnPaintStage) OnPaintStage(this, 2, ignore);
    }
    // Also set after a failure or a refusal; otherwise every exposure would run the same pass
    // again. The next invalidation starts a new attempt.
    FImageValide = true;
  }
  QPainter peintre(this);
  const QRect expose = AEvent ? AEvent->rect() : rect();
  const qreal ratio = FBitmap.devicePixelRatio();
  // The source rectangle is in the image's device pixels and the target in widget units: at a
  // ratio of 1.5, an exposed x of 10 reads from 15.
  peintre.drawImage(QRectF(expose), FBitmap,
                    QRectF(expose.x() * ratio, expose.y() * ratio, expose.width() * ratio, expose.height() * ratio));
  DessinerSurcouches(peintre);
}

// Drawn on the widget and never in the back image, so a plain update() is enough to move or remove
// any of these marks. Later calls cover earlier ones.
void TTalmeoListe::DessinerSurcouches(QPainter& APeintre) {
  TCanvasPeintre canvas(APeintre);
  const TListOrqDrawInfo& info = FStructPaint.FDrawInfo;
  if (FEtatRedim == erRowSizing) {
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = CouleurContraste();
    canvas.FillRect(TRect{0, FPosRedim, info.ListBoundaryX, FPosRedim + EchelleGrille(2)});
  } else if (FEtatRedim == erColSizing && FIndexRedim >= 0) {
    const TRect colonne = CellRectInfo(FIndexRedim, 0, info, true);
    // The tinted band needs a marker to the right of the column's left edge; otherwise its
    // rectangle would be empty or reversed.
    if (FPosRedim > colonne.Left)
      RemplirTransparent(canvas, 30, TRect{colonne.Left, 0, FPosRedim, height()}, CouleurContraste(),
                         CouleurContraste());
    const int32_t taille = std::max(4, FTailleCaractere.height());
    // The two arrows stand on either side of the marker: for a position of 200 and a size of 12,
    // they start at 188 and 206.
    DessinerFleche(canvas, FPosRedim - taille, info.FixedBoundaryY - taille, taille, 0, CouleurContraste(), clWhite);
    DessinerFleche(canvas, FPosRedim + taille / 2, info.FixedBoundaryY - taille, taille, 1, CouleurContraste(),
                   clWhite);
    if (OnDessinRedimColonne)
      OnDessinRedimColonne(this, canvas, FIndexRedim, TRect{colonne.Left, 0, FPosRedim, info.ListBoundaryY});
  }
  if (FColonneDeplacee >= 0 && FCibleDeplacement >= 0) DessinerImageDeplacement(APeintre, canvas, info);
  if (!RectVide(FRectCadre)) {
    canvas.Brush.Color = CouleurContraste();
    canvas.FrameRect(FRectCadre);
    canvas.FrameRect(GrossirRect(FRectCadre, -1, -1));
  }
  DessinerSurvol(canvas);
  PeindreControlesSurcouche(canvas);
  DessinerCadreEdition(canvas);
  DessinerCadreRecherche(canvas);
  AnimerZones(canvas);
  PeindreVoileDepot(canvas);
}

// The moved column's strip of the back image at the place it would take, the columns it passes over shifted by
// its width towards the place it leaves; the creation row does not move. Only the screen is drawn on.
void TTalmeoListe::DessinerImageDeplacement(QPainter& APeintre, ICanvas& ACanvas, const TListOrqDrawInfo& AInfo) {
  const auto bande = [&](int32_t ACol) {
    TRect r = CellRectInfo(ACol, 0, AInfo, true);
    r.Bottom = AInfo.ListBoundaryY;
    return r;
  };
  const qreal ratio = FBitmap.devicePixelRatio();
  const auto copier = [&](const TRect& ASource, int32_t AX) {
    // A column that is not on screen has an empty strip, so there is nothing to copy.
    if (RectVide(ASource)) return;
    APeintre.drawImage(QRectF(AX, ASource.Top, ASource.Width(), ASource.Height()), FBitmap,
                       QRectF(ASource.Left * ratio, ASource.Top * ratio, ASource.Width() * ratio,
                              ASource.Height() * ratio));
  };
  const TRect deplacee = bande(FColonneDeplacee), cible = bande(FCibleDeplacement);
  TRect destination = cible;
  if (!RectVide(deplacee) && !RectVide(cible) && FCibleDeplacement != FColonneDeplacee) {
    // Example with columns 100 wide and lines of 1: column 1 lies at 101 to 201 and its target,
    // column 3, at 303 to 403. The passed strip, 202 to 403, is copied 101 to the left, and the
    // moved column lands at 303.
    const int32_t largeur = deplacee.Width() + AInfo.EffectiveHorzLineWidth;
    const bool aDroite = FCibleDeplacement > FColonneDeplacee;
    const TRect passees = aDroite ? TRect{deplacee.Right + AInfo.EffectiveHorzLineWidth, deplacee.Top,
                                          cible.Right, deplacee.Bottom}
                                  : TRect{cible.Left, deplacee.Top, deplacee.Left - AInfo.EffectiveHorzLineWidth,
                                          deplacee.Bottom};
    copier(passees, passees.Left + (aDroite ? -largeur : largeur));
    destination = deplacee;
    const int32_t gauche = aDroite ? cible.Right - deplacee.Width() : cible.Left;
    // The right edge must move first: the shift is measured from the old left edge, which the next
    // line overwrites.
    destination.Right += gauche - destination.Left;
    destination.Left = gauche;
    copier(deplacee, destination.Left);
    // The strips run through the creation row as well, so its part of the image is copied back
    // unshifted over the affected width plus one line on each side.
    if (FOrqOptions.Contient(TOrqOption::AvecCreation) && FFixedRows >= 1) {
      TRect creation = FStructPaint.FRectClickCreation;
      creation.Left = std::min(passees.Left, destination.Left) - AInfo.EffectiveHorzLineWidth;
      creation.Right = std::max(passees.Right, destination.Right) + AInfo.EffectiveHorzLineWidth;
      copier(creation, creation.Left);
    }
  }
  // When the target is the column itself, nothing has been copied and the column is only tinted in
  // place.
  if (!RectVide(destination)) RemplirTransparent(ACanvas, 30, destination, CouleurContraste(), CouleurContraste());
}

// ---- Overlays

void TTalmeoListe::DefinirRedimensionnement(uint8_t AEtat, int32_t AIndex, int32_t APos) {
  FEtatRedim = AEtat;
  FIndexRedim = AIndex;
  FPosRedim = APos;
  update();
}

void TTalmeoListe::DefinirDeplacementColonne(int32_t AColonne, int32_t ACible) {
  FColonneDeplacee = AColonne;
  FCibleDeplacement = ACible;
  update();
}

// Replaces the whole set of blinking zones. The timer runs only while there is at least one, and
// an empty list stops it and repaints once to erase the old markers.
void TTalmeoListe::DefinirZonesAnimees(const std::vector<TRect>& AZones) {
  if (!FMarqueurs.empty()) {
    FMinuterieAnimation.Arreter();
    if (AZones.empty()) update();
    FMarqueurs.clear();
  }
  FMarqueurs.insert(FMarqueurs.end(), AZones.begin(), AZones.end());
  if (!FMarqueurs.empty()) {
    // At least 2, which also keeps the modulus in timerEvent and the loop step in AnimerZones
    // above zero. A character height of 15 gives dashes of 7.
    FLongueurTiret = std::max(2, FTailleCaractere.height() / 2);
    FPasMarqueur = 0;
    FMinuterieAnimation.Demarrer(40);
    update();
  }
}

void TTalmeoListe::timerEvent(QTimerEvent* AEvent) {
  if (TraiterMinuterieSouris(AEvent)) return;
  if (FMinuterieAnimation.EstMienne(AEvent)) {
    // No blink step during a paint, while painting is suspended or the grid is not on screen, nor during a
    // sizing, moving or selecting gesture, whose own feedback is drawn over the image.
    const bool geste = FEtatGrille >= erRowSizing && FEtatGrille <= erSelecting;
    if (FDessinEnCours || FDessinSuspendu || !isVisible() || geste) return;
    // One full cycle is a dash plus a gap: with dashes of 7, the step runs from 0 to 13 and starts
    // again without a jump.
    FPasMarqueur = (FPasMarqueur + 1) % (2 * FLongueurTiret);
    update();
    return;
  }
  if (FMinuterieGlissement.EstMienne(AEvent)) {
    DefilerPendantGlissement();
    return;
  }
  QWidget::timerEvent(AEvent);
}

// Walks each zone's outline as one line of length perimetre, and turns every position k of a dash
// into a pixel on one of the four sides.
void TTalmeoListe::AnimerZones(ICanvas& ACanvas) {
  const int32_t tiret = FLongueurTiret;
  for (const TRect& zone : FMarqueurs) {
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Brush.Color = clWhite;
    ACanvas.FrameRect(zone);
    ACanvas.FrameRect(GrossirRect(zone, -1, -1));
    // Green dashes going round clockwise, shifted by the blink step.
    ACanvas.Brush.Color = cCouleurMarqueur;
    const int32_t perimetre = 2 * (zone.Width() + zone.Height());
    // Starts one cycle early so that a dash entering at the top left corner is drawn in part. With
    // dashes of 7 and a step of 10, the first begins at -4 and shows pixels 0 to 2.
    for (int32_t d = FPasMarqueur - 2 * tiret; d < perimetre; d += 2 * tiret)
      for (int32_t k = std::max(0, d); k < std::min(perimetre, d + tiret); ++k) {
        int32_t x = 0, y = 0;
        // The sides follow in the order top, right, bottom, left. For a zone of 100 by 20, k = 105
        // is on the right side 5 below the top, and k = 130 on the bottom side 10 in from the
        // right.
        if (k < zone.Width()) {
          x = zone.Left + k;
          y = zone.Top;
        } else if (k < zone.Width() + zone.Height()) {
          x = zone.Right - 1;
          y = zone.Top + k - zone.Width();
        } else if (k < 2 * zone.Width() + zone.Height()) {
          x = zone.Right - 1 - (k - zone.Width() - zone.Height());
          y = zone.Bottom - 1;
        } else {
          x = zone.Left;
          y = zone.Bottom - 1 - (k - 2 * zone.Width() - zone.Height());
        }
        ACanvas.FillRect(TRect{x, y, x + 1, y + 1});
      }
  }
}

// ---- Cells shown to the statistics

void TTalmeoListe::DessinerCroixCellule(ICanvas& ACanvas, const TRect& ARect) {
  const TGardeCanevas garde(ACanvas);
  const TColor accent = CouleurContraste();
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  const auto cadre = [&ACanvas](const TRect& ACadre, TColor ACouleur) {
    ACanvas.Brush.Color = ACouleur;
    ACanvas.FrameRect(ACadre);
  };
  const TRect r = GrossirRect(ARect, 1, 1);
  const TRect colonne{r.Left, 0, r.Right, r.Bottom}, ligne{0, r.Top, r.Right, r.Bottom};
  cadre(colonne, accent);
  cadre(ligne, accent);
  cadre(GrossirRect(colonne, 1, 1), clWhite);
  cadre(GrossirRect(ligne, 1, 1), clWhite);
  cadre(r, clWhite);
  cadre(GrossirRect(r, 1, 1), accent);
  cadre(GrossirRect(r, 2, 2), accent);
  cadre(GrossirRect(r, 3, 3), clWhite);
}

// A positive value set by DefinirRatioPixels wins; 0 or less falls back to the ratio of the screen
// the widget is on.
qreal TTalmeoListe::RatioPixels() const { return FRatioPixels > 0 ? FRatioPixels : devicePixelRatioF(); }

void TTalmeoListe::DefinirRatioPixels(qreal ARatio) {
  FRatioPixels = ARatio;
  Invalider();
}

// Unlike the overlays, the crosses are painted into the back image, so they last until it is next
// rebuilt. The first cell is scrolled into view before the layout, because the rectangles depend
// on the scroll position.
void TTalmeoListe::MontrerCellules(const std::vector<TListCoord>& ACells) {
  if (!ACells.empty()) RendreVisible(ACells.front());
  PreparerMatrice();
  Invalider();
  // Called directly rather than through a paint event, so the image is complete before the crosses
  // go onto it.
  DessinerListe();
  if (!FBitmap.isNull() && !ACells.empty()) {
    // A new canvas is needed: the one used by the pass ended with it.
    TCanvasPeintre canvas(FBitmap);
    for (const TListCoord& cellule : ACells) DessinerCroixCellule(canvas, CellRect(cellule.X, cellule.Y, false));
  }
  // Keeps the next paint event from rebuilding the image, which would erase the crosses.
  FImageValide = true;
  update();
}
