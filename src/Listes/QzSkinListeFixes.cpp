// Fixed bottom rows, fixed right columns and the free caption zone of a list panel: their sizes for the grid's
// layout, the panel's layout around them and the painting of the free zone.
#include "Listes/QzSkinListeFixes.h"

#include "Dessin/Canevas.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"
#include "Listes/AscenseursListe.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/QzSkinListe.h"

#include <QPainter>
#include <cmath>

// ---- Fixed bottom rows

TypeFixedBottomRow::TypeFixedBottomRow(TQzCustomSkinListe* ASkinListe)
    : FSkinListe(ASkinListe), FTalmeoListe(ASkinListe->Grille()) {}

int32_t TypeFixedBottomRow::RowHeight() const {
  const double zoom = FTalmeoListe->FacteurZoom();
  // The default height is not stored here but asked of the grid each time, so it follows the
  // grid's changes: 20 at a zoom of 1.25 gives 25.
  if (FDefaultRowHeight) return static_cast<int32_t>(std::lround(FTalmeoListe->DefaultRowHeight() * zoom));
  // A tall row grows with the text's surface, a short one with its height.
  const double facteur = FRowHeight < FTalmeoListe->SeuilHauteur() ? zoom : FTalmeoListe->FacteurZoomSurface();
  return ScaleDPI(static_cast<int32_t>(std::lround(FRowHeight * facteur)));
}

// Giving a height ends the use of the grid's default for this row, even if the value is the same.
void TypeFixedBottomRow::SetRowHeight(int32_t AValeur) {
  FDefaultRowHeight = false;
  FRowHeight = AValeur;
  FSkinListe->Realigner();
}

void TypeFixedBottomRow::Echelonner(int32_t AMultiplicateur, int32_t ADiviseur) {
  // Only a height of its own is converted, since a default one is read from the grid. A zero
  // divisor leaves it unchanged.
  if (!FDefaultRowHeight && ADiviseur != 0)
    FRowHeight = static_cast<int32_t>(static_cast<int64_t>(FRowHeight) * AMultiplicateur / ADiviseur);
}

// ---- Fixed right columns

TypeFixedRightCol::TypeFixedRightCol(TAbstractInfoColonneBase* AInfoColonne, TQzCustomSkinListe* ASkinListe,
                                     int32_t AFooterCellCnt)
    : FSkinListe(ASkinListe),
      FTalmeoListe(ASkinListe->Grille()),
      FInfoColonne(AInfoColonne),
      FFooterCellCnt(AFooterCellCnt) {}

int32_t TypeFixedRightCol::ColWidth() const {
  // As for the rows, the default is read from the grid at each call until a width is set.
  return FDefaultColWidth ? FTalmeoListe->DefaultColWidth() : FColWidth;
}

void TypeFixedRightCol::SetColWidth(int32_t AValeur) {
  FDefaultColWidth = false;
  FColWidth = AValeur;
  FSkinListe->Realigner();
}

void TypeFixedRightCol::Echelonner(int32_t AMultiplicateur, int32_t ADiviseur) {
  // The product is made on 64 bits before the division, which drops the fraction: 25 going from 96
  // to 120 gives 3000 / 96 = 31. No layout is requested here; the caller does it once for all.
  if (!FDefaultColWidth && ADiviseur != 0)
    FColWidth = static_cast<int32_t>(static_cast<int64_t>(FColWidth) * AMultiplicateur / ADiviseur);
}

// ---- Free zone

namespace {

// Control characters count as blanks along with the space, and isSpace adds the Unicode ones such
// as the no-break space.
bool EstBlancZoneLibre(QChar c) { return c.unicode() <= 0x20 || c.isSpace(); }

}  // namespace

void TInfosZoneLibre::SetCaption(const QString& AValeur) {
  // The raw value is compared with a caption already trimmed, so a text with outer blanks goes
  // through trimming and layout even when the caption ends up the same.
  if (AValeur == FCaption) return;
  qsizetype debut = 0, fin = AValeur.size();
  while (debut < fin && EstBlancZoneLibre(AValeur[debut])) ++debut;
  while (fin > debut && EstBlancZoneLibre(AValeur[fin - 1])) --fin;
  // Blanks inside the text stay. A text made only of blanks leaves debut equal to fin, hence an
  // empty caption, for which no zone is reserved.
  FCaption = AValeur.mid(debut, fin - debut);
  Realigner();
}

void TInfosZoneLibre::SetVisible(bool AValeur) {
  if (AValeur == FVisible) return;
  FVisible = AValeur;
  Realigner();
}

void TInfosZoneLibre::Realigner() {
  // A panel that is not visible only keeps the new value, without laying itself out.
  if (FSkinListe->isVisible()) FSkinListe->Realigner();
}

// ---- The panel's side

void TQzCustomSkinListe::DefinirNombreFixedBottomRows(int32_t ANombre) {
  ANombre = std::max(ANombre, 0);
  while (NombreFixedBottomRows() < ANombre) FFixedBottomRows.push_back(std::make_unique<TypeFixedBottomRow>(this));
  // The loop above has already added the missing rows, so this only ever removes some; growing
  // through resize would put null pointers in the list. Rows that remain keep their heights.
  FFixedBottomRows.resize(static_cast<size_t>(ANombre));
  FAscenseurV->InitialiserMenuExport();
  Realigner();
}

int32_t TQzCustomSkinListe::HauteurFixedBottomRow(int32_t AIndice) const {
  // An index outside the rows gives 0, so callers may ask without checking the count.
  if (AIndice < 0 || AIndice >= NombreFixedBottomRows()) return 0;
  return FFixedBottomRows[static_cast<size_t>(AIndice)]->RowHeight();
}

int32_t TQzCustomSkinListe::HauteurFixedBottomRows() const {
  int32_t somme = 0;
  for (const auto& ligne : FFixedBottomRows) somme += ligne->RowHeight();
  return somme;
}

TypeFixedRightCol& TQzCustomSkinListe::AjouterFixedRightCol(TAbstractInfoColonneBase* AInfoColonne,
                                                            int32_t AFooterCellCnt) {
  FFixedRightCols.push_back(std::make_unique<TypeFixedRightCol>(AInfoColonne, this, AFooterCellCnt));
  Realigner();
  // The list owns the column through a pointer, so the reference stays valid when more are added
  // and ends when the columns are removed.
  return *FFixedRightCols.back();
}

int32_t TQzCustomSkinListe::LargeurFixedRightCols() const {
  // Entries without a descriptor take no width, the same rule as in the list of widths and the
  // lookup by index below, which keeps the three in agreement.
  int32_t somme = 0;
  for (const auto& colonne : FFixedRightCols)
    if (colonne->InfoColonne()) somme += colonne->ColWidth();
  return somme;
}

void TQzCustomSkinListe::SetDecalageColonnesFixedBottom(int32_t AValeur) {
  FDecalageColonnesFixedBottom = std::max(0, AValeur);
  Realigner();
  // The cells of the fixed bottom rows change even when nothing moves.
  if (FGrille) FGrille->Invalider();
}

std::vector<int32_t> TQzCustomSkinListe::LargeursColonnesFixesDroite() {
  // The widths are packed: an entry without a descriptor leaves no gap, so index n here is the
  // column ColonneFixeDroite(n) returns.
  std::vector<int32_t> largeurs;
  for (const auto& colonne : FFixedRightCols)
    if (colonne->InfoColonne()) largeurs.push_back(colonne->ColWidth());
  return largeurs;
}

std::vector<int32_t> TQzCustomSkinListe::HauteursLignesFixesBas() {
  std::vector<int32_t> hauteurs;
  for (const auto& ligne : FFixedBottomRows) hauteurs.push_back(ligne->RowHeight());
  return hauteurs;
}

TAbstractInfoColonneBase* TQzCustomSkinListe::ColonneFixeDroite(int32_t AIndex) {
  // Counts only entries that have a descriptor, because the increment is reached only after that
  // test. With a descriptor, none, then another, index 1 gives the third entry.
  int32_t i = 0;
  for (const auto& colonne : FFixedRightCols)
    if (colonne->InfoColonne() && i++ == AIndex) return colonne->InfoColonne();
  return nullptr;
}

int32_t TQzCustomSkinListe::CalculerHauteurZoneLibre(int32_t AWidth) const {
  // A height of 0 means no zone at all, and the painting relies on it to know that the zone and
  // its caption exist.
  if (!FZoneLibre || !FZoneLibre->Visible() || FZoneLibre->Caption().isEmpty()) return 0;
  ICanvas& canvas = FGrille->CanvasMesures();
  const TRect texte = DessinerTexteSimple(canvas, 0, 0, std::max(AWidth, 1), FZoneLibre->Caption(), AlignGauche,
                                          canvas.Font.Style, 0);
  // Leaves a fifth more than the text's height, with one and a half default rows as the minimum: a
  // text 30 high with rows of 20 gives max(36, 30) = 36.
  return std::max(static_cast<int32_t>(texte.Height() * 1.2), static_cast<int32_t>(FGrille->DefaultRowHeight() * 1.5));
}

int32_t TQzCustomSkinListe::HauteurGrilleAvecFixes(int32_t AHauteur, int32_t ALargeur) {
  // Kept for the painting, which uses this height without computing it again; this must therefore
  // run before the zone is painted.
  FHauteurZoneLibre = CalculerHauteurZoneLibre(ALargeur);
  int32_t h = AHauteur - FHauteurZoneLibre;
  if (FFixedBottomRows.empty()) return h;
  // Whole rows above the fixed bottom rows: no row cut by them.
  TListOrqDrawInfo info;
  FGrille->CalcDrawInfoXY(info, ALargeur, h, 2);
  const int32_t pas = FGrille->DefaultRowHeight() + info.EffectiveVertLineWidth;
  const int32_t haut = info.FixedBoundaryY, bas = info.FSumFixedBottom;
  // Without a usable step, or with no room left between the fixed parts, the height is returned as
  // it is.
  if (pas <= 0 || h <= haut + bas) return h;
  // The integer division drops the partial row: for a height of 500 with 30 above, 40 below and a
  // step of 21, 430 / 21 = 20 rows, so 30 + 420 + 40 = 490.
  return haut + (h - haut - bas) / pas * pas + bas;
}

void TQzCustomSkinListe::PeindreZoneLibre(QPainter& APeintre) {
  if (FHauteurZoneLibre <= 0) return;
  const QRect grille = FGrille->geometry();
  // QRect's bottom is its last row of pixels, so the first one under the grid is one further.
  int32_t y = grille.bottom() + 1;
  // With fixed bottom rows, the horizontal bar stands between the grid and the zone, which starts
  // below it unless the bar is hidden.
  if (!FFixedBottomRows.empty() && !FAscenseurH->isHidden()) y += FHauteurAscenseurH;
  TCanvasPeintre canvas(APeintre);
  InitialiserPoliceListe(&canvas.Font);
  canvas.Font.SetSize(FGrille->TaillePoliceCellule());
  canvas.Brush.Style = TBrushStyle::bsClear;
  const int32_t marge = FGrille->MargeCellule();
  const TRect zone{marge, y, grille.right() + 1 - marge, y + FHauteurZoneLibre};
  const QString& texte = FZoneLibre->Caption();
  // The height of one digit stands for a single line; a caption measured taller has wrapped and is
  // aligned left, while a one-line caption is centred.
  const int32_t hauteurLigne = canvas.TextHeight(QStringLiteral("0"));
  const TRect mesure = DessinerTexteSimple(canvas, 0, 0, std::max(zone.Width(), 1), texte, AlignGauche,
                                           canvas.Font.Style, 0);
  DessinerTexteAligne(canvas, zone, texte, mesure.Height() > hauteurLigne ? AlignGauche : AlignCentreH, 0, clNone);
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = FGrille->CouleurLignes();
  // A line one pixel high, drawn straight under the grid and not at y, which may lie lower by the
  // height of the bar. The brush had to become solid again after the transparent text.
  canvas.FillRect(TRect{0, grille.bottom() + 1, grille.right() + 1, grille.bottom() + 2});
}

// ---- Hit tests in the painted fixed parts

namespace {

// Right and bottom edges are excluded, so a point on the border of two adjoining cells belongs to
// one only: from 10 to 20, 10 is inside and 20 is not.
bool ContientPointFixes(const TRect& ARect, const QPoint& APoint) {
  return APoint.x() >= ARect.Left && APoint.x() < ARect.Right && APoint.y() >= ARect.Top && APoint.y() < ARect.Bottom;
}

// The first initialised cell holding the point, lines AFromLine..AToLine, cells AFromCell..AToCell (-1: all).
const TMetaInfosCell* CelluleFixeEn(const TypeStructPaint& AStruct, const QPoint& APoint, int32_t ADeLigne,
                                    int32_t AALigne, int32_t ADeCellule, int32_t AACellule, int32_t& ACol,
                                    int32_t& ARow) {
  // Limits the search to the lines really stored; with none the bound is -1 and the loop does not
  // run.
  const int32_t dernierEnUsage = std::min(AALigne, static_cast<int32_t>(AStruct.FMatricesInfosCells.size()) - 1);
  for (int32_t l = std::max(ADeLigne, 0); l <= dernierEnUsage; ++l) {
    const auto& cellules = AStruct.FMatricesInfosCells[static_cast<size_t>(l)]->Cellules;
    const int32_t fin = AACellule < 0 ? static_cast<int32_t>(cellules.size()) - 1
                                      : std::min(AACellule, static_cast<int32_t>(cellules.size()) - 1);
    for (int32_t c = std::max(ADeCellule, 0); c <= fin; ++c) {
      const TMetaInfosCell& cellule = *cellules[static_cast<size_t>(c)];
      // Cells not initialised are skipped before their rectangle is looked at, and the outputs are
      // written only on a hit.
      if (!cellule.FInitialized || !ContientPointFixes(cellule.FCellRect, APoint)) continue;
      ACol = c;
      ARow = l;
      return &cellule;
    }
  }
  return nullptr;
}

}  // namespace

const TMetaInfosCell* TQzCustomSkinListe::CelluleFixedRightColEn(const QPoint& APoint, int32_t& ACol,
                                                                 int32_t& ARow) const {
  ACol = ARow = -1;
  if (FFixedRightCols.empty()) return nullptr;
  const TypeStructPaint& s = FGrille->StructPaint();
  const TypeDelimiteurCadranMatrix& cadrans = s.FCadranMatrice;
  const int32_t premiere = cadrans.GetLimite(TypeCadranMatrix::cmRightFixed, TypeLimite::lDebut);
  // A negative limit means that the last painting had no fixed right part, so no cell can match.
  if (premiere < 0) return nullptr;
  const TMetaInfosCell* cellule =
      CelluleFixeEn(s, APoint, std::max(cadrans.GetLimite(TypeCadranMatrix::cmTopFixed, TypeLimite::lDebut), 0),
                    s.FNbRowsVisible - 1, premiere, cadrans.GetLimite(TypeCadranMatrix::cmRightFixed, TypeLimite::lFin),
                    ACol, ARow);
  if (!cellule) ACol = ARow = -1;
  return cellule;
}

const TMetaInfosCell* TQzCustomSkinListe::CelluleFixedBottomRowEn(const QPoint& APoint, int32_t& ACol,
                                                                  int32_t& ARow) const {
  ACol = ARow = -1;
  const TypeStructPaint& s = FGrille->StructPaint();
  const int32_t premiere = s.FCadranMatrice.GetLimite(TypeCadranMatrix::cmBottomFixed, TypeLimite::lDebut);
  if (FFixedBottomRows.empty() || premiere < 0) return nullptr;
  int32_t colonne = -1, ligne = -1;
  const TMetaInfosCell* cellule =
      CelluleFixeEn(s, APoint, premiere, s.FCadranMatrice.GetLimite(TypeCadranMatrix::cmBottomFixed, TypeLimite::lFin),
                    0, -1, colonne, ligne);
  if (cellule) {
    // Here the caller gets the cell's own position, whereas the search in the fixed right columns
    // returns indexes into the painted lines and cells.
    ACol = cellule->FPositionCell.X;
    ARow = cellule->FPositionCell.Y;
  }
  return cellule;
}

QString TQzCustomSkinListe::GetNomColonneEnX(int32_t X) const {
  if (!FFixedRightCols.empty() && X >= FGrille->DrawInfo().ListBoundaryX) {
    // The painted cells of the fixed right part say where each of its columns stands.
    const TypeStructPaint& s = FGrille->StructPaint();
    const int32_t premiere = s.FCadranMatrice.GetLimite(TypeCadranMatrix::cmRightFixed, TypeLimite::lDebut);
    const int32_t derniere = s.FCadranMatrice.GetLimite(TypeCadranMatrix::cmRightFixed, TypeLimite::lFin);
    if (premiere < 0 || s.FMatricesInfosCells.empty()) return {};
    // Only X matters, so the first painted line is enough to place the columns.
    const auto& cellules = s.FMatricesInfosCells.front()->Cellules;
    for (int32_t c = premiere; c <= std::min(derniere, static_cast<int32_t>(cellules.size()) - 1); ++c) {
      const TMetaInfosCell& cellule = *cellules[static_cast<size_t>(c)];
      if (cellule.FInitialized && cellule.FInfoCol && X >= cellule.FCellRect.Left && X < cellule.FCellRect.Right)
        return cellule.FInfoCol->Nom;
    }
    // A point beyond the boundary that meets no fixed column stops here rather than being searched
    // among the scrolling ones.
    return {};
  }
  for (int32_t c = 0; c < FGrille->ColCount(); ++c) {
    const TRect r = FGrille->CellRect(c, 0);
    // A column whose rectangle is empty cannot hold the point, and one without a descriptor lets
    // the search go on.
    if (r.Width() > 0 && X >= r.Left && X < r.Right)
      if (const TAbstractInfoColonneBase* info = FGrille->GetInfoColonneAffichee(c)) return info->Nom;
  }
  return {};
}

void TQzCustomSkinListe::ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) {
  TQzCustomSkinPanel::ChangerPPIEcran(ANouveau, AAncien);
  if (ANouveau <= 0 || AAncien <= 0 || ANouveau == AAncien) return;
  for (const auto& colonne : FFixedRightCols) colonne->Echelonner(ANouveau, AAncien);
  for (const auto& ligne : FFixedBottomRows) ligne->Echelonner(ANouveau, AAncien);
  // Unlike the setters, Echelonner does not lay the panel out, so one call here covers all the
  // rows and columns just converted.
  Realigner();
}
