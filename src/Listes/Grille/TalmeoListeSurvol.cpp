// The grid's hover feedback: what a click would act on (a link, a grouping button, the row, column or cell, the
// creation row, a title's sort or border), the Ctrl frame, and timer 1 that erases it all once the pointer has
// left. The feedback is state drawn over the back image by paintEvent: a move only updates the rectangles that
// change, so hovering never repaints a cell.

#include "Listes/Grille/TalmeoListe.h"

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "Dessin/Canevas.h"
#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/DessinCanevas.h"
#include "Dessin/DessinGP.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/HtmlNoeuds.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <algorithm>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimerEvent>

namespace {

// FMinuterieSurvol gets this interval at each showing; every tick then runs SurveillerSouris.
constexpr int32_t cDelaiSurveillanceSouris = 150;
// Shared by the hover fills, the link and button frames and the row marks, so they all have the
// same translucency.
constexpr uint8_t cAlphaSurvol = 30;

// TRect excludes its right and bottom edges, so the QRect is built from a size: {10, 20, 30, 40}
// becomes 20 by 20 at (10, 20). Built from two corner points it would cover one more column and
// row.
QRect QRectSurvol(const TRect& ARect) { return QRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height()); }

// The area to repaint for an element is larger than its rectangle because the drawing spills over.
// A Ctrl frame on {100, 40, 180, 60} needs {0, 0, 185, 65}. With a smaller area, traces would stay
// on screen after the erasure.
TRect BornesSurvol(const TRect& ARect, bool ACadreCtrl) {
  // The Ctrl frame's bands run from the cell to the top and left edges, its frames 4 pixels further out.
  if (ACadreCtrl) return TRect{0, 0, ARect.Right + 5, ARect.Bottom + 5};
  return GrossirRect(ARect, 2, 2);
}

}  // namespace

// ---- Showing and erasing

void TTalmeoListe::AfficherSurvol(std::vector<TElementSurvol> AElements, uint8_t AMarques) {
  // The old areas must be queued before the list is replaced, since their geometry is known from
  // FElementsSurvol alone. update() merely schedules a paint, so the old and new areas are drawn
  // later from the new list.
  for (const TElementSurvol& element : FElementsSurvol)
    update(QRectSurvol(BornesSurvol(element.Rect, element.Genre == TGenreSurvol::gsCadreCtrl)));
  FElementsSurvol = std::move(AElements);
  for (const TElementSurvol& element : FElementsSurvol)
    update(QRectSurvol(BornesSurvol(element.Rect, element.Genre == TGenreSurvol::gsCadreCtrl)));
  // The marks are replaced, not merged: they describe the list just stored. GererSurvol and
  // RetirerCadreCtrl read them to know what kind of feedback is up.
  FMarquesSurvol = AMarques;
  FSurvolAffiche = true;
  ++FNombreDessinsSurvol;
  // Started at each showing, because a pointer that leaves the grid may send no further move:
  // SurveillerSouris then does the erasing.
  FMinuterieSurvol.Demarrer(cDelaiSurveillanceSouris);
}

// Drops the elements, the link and the hand cursor, but leaves FMarquesSurvol, the hovered cell
// and the timer alone. Callers that need those forgotten too also call ReinitialiserSurvol or
// OublierCelluleSurvolee.
void TTalmeoListe::EffacerSurvol() {
  FSurvolAffiche = false;
  for (const TElementSurvol& element : FElementsSurvol)
    update(QRectSurvol(BornesSurvol(element.Rect, element.Genre == TGenreSurvol::gsCadreCtrl)));
  FElementsSurvol.clear();
  FLienSurvole.clear();
  FNoeudLienSurvole = nullptr;
  // While FCurseurBordure is set the cursor belongs to the border handling, and resetting it here
  // would undo that shape.
  if (!FCurseurBordure) DefinirCurseurGrille(std::nullopt);
  EffacerVoileDepot();
}

// The test spares more than a repaint: EffacerSurvol also resets the cursor and the drop veil,
// which must not happen on each move when nothing is shown.
void TTalmeoListe::EffacerSiAffiche() {
  if (FSurvolAffiche) EffacerSurvol();
}

// Resets the state without touching FElementsSurvol or queuing a paint, so what is drawn stays
// listed until EffacerSurvol runs. Forgetting the cell makes the next move evaluate it again, even
// if the pointer is still over it.
void TTalmeoListe::ReinitialiserSurvol() {
  FMarquesSurvol = 0;
  FRectBoutonChaud = TRect{};
  OublierCelluleSurvolee();
  FMinuterieSurvol.Arreter();
}

std::vector<TRect> TTalmeoListe::RectsSurvol() const {
  std::vector<TRect> rects;
  for (const TElementSurvol& element : FElementsSurvol) rects.push_back(element.Rect);
  return rects;
}

// Returns the direction of the previewed sort arrow, 1 or -1 as SurvolerTitre stored it, or 0 when
// no arrow is shown.
int32_t TTalmeoListe::SensApercuTri() const {
  for (const TElementSurvol& element : FElementsSurvol)
    if (element.Genre == TGenreSurvol::gsFlecheTri) return element.Sens;
  return 0;
}

void TTalmeoListe::DessinerSurvol(ICanvas& ACanvas) {
  const TGardeCanevas garde(ACanvas);
  // List order is paint order: a later element covers an earlier one. SurvolerTitre therefore adds
  // the arrow after the title's fill or frame.
  for (const TElementSurvol& element : FElementsSurvol) {
    switch (element.Genre) {
      case TGenreSurvol::gsRemplir:
        RemplirSurvol(ACanvas, element.Rect);
        break;
      case TGenreSurvol::gsEncadrer:
        RemplirTransparent(ACanvas, cAlphaSurvol, element.Rect, CouleurSelection(), CouleurSelection());
        break;
      case TGenreSurvol::gsCadreCtrl:
        DessinerCroixCellule(ACanvas, element.Rect);
        break;
      case TGenreSurvol::gsFlecheTri: {
        int32_t y = 0;
        // TailleFlecheTri returns the size and sets y as well. Both are worked out at paint time
        // from the title font, so the element needs to carry no more than the title's rectangle.
        const int32_t taille = TailleFlecheTri(element.Rect, y);
        const int32_t x = element.Rect.Left + (element.Rect.Width() - taille) / 2;
        // Direction 3 points down and 2 up, as in DessinerFlechesCadreSaisie, so a negative Sens
        // gives a down arrow.
        DessinerFleche(ACanvas, x, y, taille, element.Sens < 0 ? 3 : 2, CouleurContraste(), clWhite);
        break;
      }
      case TGenreSurvol::gsCadreCreation:
        ACanvas.Brush.Style = TBrushStyle::bsSolid;
        ACanvas.Brush.Color = FJeuCouleurs.CouleurFoncee;
        ACanvas.FrameRect(element.Rect);
        break;
      case TGenreSurvol::gsCibleLigne:
        RemplirTransparent(ACanvas, cAlphaSurvol, element.Rect, CouleurContraste(), CouleurContraste());
        break;
    }
  }
}

// A grid without selection has no use for the selection colour, so its hover takes the medium
// colour of the scheme instead.
void TTalmeoListe::RemplirSurvol(ICanvas& ACanvas, const TRect& ARect) {
  const TColor couleur =
      FOrqOptions.Contient(TOrqOption::SansSelection) ? FJeuCouleurs.CouleurMoyen : CouleurSelection();
  RemplirTransparent(ACanvas, cAlphaSurvol, ARect, clNone, couleur);
}

int32_t TTalmeoListe::TailleFlecheTri(const TRect& ARect, int32_t& AY) {
  ICanvas& canvas = CanvasCourantOuMesure();
  const TGardeCanevas garde(canvas);
  // The title font must be set before TextHeight, as the arrow's size derives from the height of a
  // title digit.
  AppliquerPoliceTitre(canvas);
  // Three quarters of the text height, rounded, then made odd so that the arrow has a single
  // middle pixel. A height of 16 gives 50 / 4 = 12, hence 13; AY is then Bottom - 9 + 1, so the
  // arrow starts 8 pixels above the title's bottom.
  int32_t taille = (canvas.TextHeight(QStringLiteral("0")) * 3 + 2) / 4;
  if (taille % 2 == 0) ++taille;
  AY = ARect.Bottom - taille * 3 / 4 + 1;
  return taille;
}

TRect TTalmeoListe::RectLigneColonneFixe(int32_t ARow) {
  // The last fixed column gives the right edge; with no fixed column, the first column scrolled
  // into view stands in for it.
  const int32_t col = FFixedCols > 0 ? FFixedCols - 1 : FTopLeft.X;
  TRect r = CellRect(col, ARow);
  TListCoord cellule{col, ARow};
  ResoudreFusionSurvol(false, cellule, r);
  // Set after the merge is resolved, so the rectangle starts at the grid's left edge and spans all
  // the fixed columns whatever the merge did to it.
  r.Left = 0;
  return r;
}

// The rows holding selected cells are marked in the fixed column: a translucent fill and a bar on its right.
void TTalmeoListe::DessinerMarquesLignes(ICanvas& ACanvas) {
  if (FOrqOptions.Contient(TOrqOption::SansSelection) || FListe->EnStatistiques()) return;
  std::vector<int32_t> lignes;
  for (const TListCoord& cellule : FCellulesSelectionnees) lignes.push_back(cellule.Y);
  // Several selected cells can share a row, and the fill is translucent: painting a row twice
  // would darken it. Cells on rows 5, 3 and 5 leave 3 and 5.
  std::sort(lignes.begin(), lignes.end());
  lignes.erase(std::unique(lignes.begin(), lignes.end()), lignes.end());
  const TypeCellSelectKind genre =
      FOptions.Contient(TListOption::goCellSelect) ? TypeCellSelectKind::ctkCell : TypeCellSelectKind::ctkRow;
  const TGardeCanevas garde(ACanvas);
  for (const int32_t ligne : lignes) {
    TRect r = RectLigneColonneFixe(ligne);
    if (RectVide(r)) continue;
    // The list may shrink or move the mark before it is painted; the coordinate given has column 0
    // because the mark concerns the whole row.
    FListe->SurRectSelection(TListCoord{0, ligne}, genre, TypeSelectRectDrawing::srdLeftColFixedDraw, r);
    if (RectVide(r)) break;
    RemplirTransparent(ACanvas, cAlphaSurvol, r, clNone, CouleurSelection());
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Brush.Color = CouleurSelection();
    // The bar takes the last two pixels inside the rectangle: with Right at 40 it fills columns 38
    // and 39.
    ACanvas.FillRect(TRect{r.Right - 2, r.Top, r.Right, r.Bottom});
  }
}

// ---- The hover step of a move

void TTalmeoListe::GererSurvol(Qt::KeyboardModifiers AShift, Qt::MouseButtons ABoutons, const QPoint& APoint,
                               TypeCadran AZone) {
  if (FCadreActif || FAvecFenetresEnfants) return;
  // The range test relies on the enum's order: any state declared between erRowSizing and
  // erColMoving counts as a gesture under way.
  const bool geste = FEtatGrille >= erRowSizing && FEtatGrille <= erColMoving;
  // With a button down no new feedback is computed. Whatever is up is removed, except during a
  // sizing or moving gesture, which keeps it.
  if (ABoutons != Qt::NoButton) {
    if (!geste) EffacerSiAffiche();
    return;
  }
  if (FCurseurBordure && !geste) {
    EffacerSiAffiche();
    return;
  }
  if (FControleSurvole) {
    // A drawn control shows its own hover: no highlight beside it.
    EffacerSiAffiche();
    // Without this, coming back from the control to the same cell would stop at the comparison
    // below and show no highlight.
    OublierCelluleSurvolee();
    return;
  }
  const TListCoord cellule = MouseCoord(APoint.x(), APoint.y());
  // Links and grouping buttons are tested before the cell comparison, because the pointer can
  // enter or leave them without changing cell. Each returns true while the pointer is on its
  // target, even if nothing had to be redrawn.
  if (SurvolerLien(APoint)) return;
  if (SurvolerBoutonCumul(cellule, APoint, AZone)) return;
  // The button test has just failed while its mark is still set, so the pointer has left a
  // grouping button. This move erases it; the cell being forgotten, the next move highlights the
  // cell.
  if (FMarquesSurvol & msBoutonCumul) {
    ReinitialiserSurvol();
    EffacerSurvol();
    return;
  }
  // Moves within one cell end here, which keeps the costlier calls to the list to one per cell
  // entered. Code that wants the cell evaluated again calls OublierCelluleSurvolee.
  if (cellule == FCelluleSurvolee) return;
  FCelluleSurvolee = cellule;
  TRect rect = CellRect(cellule.X, cellule.Y);
  ResoudreFusionSurvol(false, FCelluleSurvolee, rect);
  if (cellule.X < 0 || cellule.Y < 0) {
    EffacerSiAffiche();
    return;
  }
  if (AShift & Qt::ControlModifier) {
    DessinerCadreCtrl();
    return;
  }
  if (geste) {
    ReinitialiserSurvol();
    return;
  }
  // The creation row is the last of the fixed rows but is hovered like a cell. With FFixedRows at
  // 2 and a creation row, titres is 1: row 0 is a title and row 1 goes to SurvolerCellule.
  const int32_t titres = FFixedRows - (FOrqOptions.Contient(TOrqOption::AvecCreation) ? 1 : 0);
  if (cellule.Y < titres)
    SurvolerTitre(FCelluleSurvolee, rect, APoint);
  else
    SurvolerCellule(FCelluleSurvolee, rect);
}

bool TTalmeoListe::ChampHtmlEn(const QPoint& APoint) const {
  for (THtmlDocument* document : FDocumentsHtmlPeints) {
    std::vector<THtmlBlock*> blocs;
    std::vector<THtmlInLine*> enLigne;
    document->GetContentsAt(APoint, blocs, enLigne);
    // A document with nothing under the point leaves the question to the next one; the first with
    // any node there settles it, whether or not that node is an input.
    if (blocs.empty() && enLigne.empty()) continue;
    return std::any_of(enLigne.begin(), enLigne.end(),
                       [](const THtmlInLine* ANoeud) { return ANoeud->InLineType() == TypeHtmlInLine::hiInput; });
  }
  return false;
}

bool TTalmeoListe::SurvolerLien(const QPoint& APoint) {
  for (THtmlDocument* document : FDocumentsHtmlPeints) {
    THtmlContent* noeud = nullptr;
    if (!document->HitTest(APoint.x(), APoint.y(), noeud) || !noeud) continue;
    // The cast yields null both when there is no enclosing link and when the parent is no inline
    // node, so the next test covers the two cases.
    const auto* lien = dynamic_cast<const THtmlInLine*>(THtmlDocument::GetAHrefParent(noeud));
    if (!lien || lien->URL().isEmpty()) {
      // No link: the list hears of the nodes the pointer is over.
      std::vector<THtmlBlock*> blocs;
      std::vector<THtmlInLine*> enLigne;
      document->GetContentsAt(APoint, blocs, enLigne);
      if (!blocs.empty() || !enLigne.empty())
        FListe->SurHtmlNoeudSurvol(MouseCoord(APoint.x(), APoint.y()), blocs, enLigne);
      break;
    }
    // A document painted again may reuse a freed node's address: the target tells links apart too.
    if (lien != FNoeudLienSurvole || lien->URL() != FLienSurvole) {
      // The erasure comes first because EffacerSurvol clears FLienSurvole and FNoeudLienSurvole
      // and resets the cursor. Setting them before it would lose them, and the link would be
      // redrawn at each move.
      EffacerSiAffiche();
      AfficherSurvol({{TGenreSurvol::gsEncadrer, lien->ZoneRect()}}, 0);
      FLienSurvole = lien->URL();
      FNoeudLienSurvole = lien;
      OublierCelluleSurvolee();
      DefinirCurseurGrille(Qt::PointingHandCursor);
    }
    return true;
  }
  // The pointer has just left a link. Its frame is removed and false is returned, so the same move
  // goes on to highlight what lies under the pointer.
  if (FNoeudLienSurvole) {
    EffacerSiAffiche();
    FLienSurvole.clear();
    FNoeudLienSurvole = nullptr;
    DefinirCurseurGrille(std::nullopt);
  }
  return false;
}

bool TTalmeoListe::SurvolerBoutonCumul(const TListCoord& ACell, const QPoint& APoint, TypeCadran AZone) {
  TypeInfoCumul cumul;
  // The order of the tests matters: CumulLigne fills cumul, whose levels are read afterwards. Rows
  // at the deepest level are ordinary ones here and have no buttons to hover.
  if (AZone != TypeCadran::cCentral || ACell.Y < FFixedRows || !CumulLigne(ACell.Y, cumul) ||
      cumul.FLevel >= cumul.FLevelMax)
    return false;
  const TRect cellule = CellRect(ACell.X, ACell.Y);
  TRect chaud;
  const bool fleche = cumul.OptionsCumul.Contient(TypeOptionCumul::ocDeployable) &&
                      cumul.DessinCumul != TypeDessinCumul::dcTitre;
  const int32_t origine = OrigineBoutonsCumul(cumul, cellule);
  // The expand arrow is tried first and its hot area runs from the level's button to the start of
  // the text. Otherwise the x, taken relative to the origin, selects one button: origin 20, offset
  // 30 and width 16 give 50 to 66.
  if (fleche && PointSurFlecheCumul(cumul, APoint)) {
    const int32_t gauche = origine + PositionBoutonNiveau(cumul, true);
    chaud = TRect{gauche, cellule.Top, origine + DecalageTexteCumul(cumul), cellule.Bottom};
  } else if (const int32_t bouton = BoutonCumulSousX(cumul, APoint.x() - origine); bouton >= 0) {
    const int32_t gauche = origine + XBoutonCumul(cumul, bouton);
    chaud = TRect{gauche, cellule.Top, gauche + LargeurBoutonCumul(), cellule.Bottom};
  } else {
    return false;
  }
  // The rectangle identifies the hot button, so moving within it redraws nothing.
  // ReinitialiserSurvol empties it, which lets the same button light up again later.
  if (chaud != FRectBoutonChaud) {
    EffacerSiAffiche();
    FRectBoutonChaud = chaud;
    AfficherSurvol({{TGenreSurvol::gsEncadrer, chaud}}, msBoutonCumul);
    OublierCelluleSurvolee();
    DefinirCurseurGrille(Qt::PointingHandCursor);
  }
  return true;
}

void TTalmeoListe::SurvolerTitre(const TListCoord& ACell, const TRect& ARect, const QPoint& APoint) {
  const int32_t tris = FListe->NombreTris();
  bool apercu = tris > 0 && !(ACell.X == 0 && FListe->PremiereColonneHorsCadre());
  const bool redim = FListe->ColonneRedimensionnable(ACell.X);
  // Erased before any early return, so the previous highlight never outlives the entry into a
  // title.
  EffacerSiAffiche();
  if (!apercu && !redim) return;
  int32_t sens = 1;
  if (apercu) {
    QString nom = FListe->NomColonneTitreEnX(APoint.x());
    if (nom.isEmpty()) nom = GetNomColonne(ACell.X);
    apercu = FListe->AutoriserTriTitre(APoint.x(), APoint.y(), nom);
    int32_t niveau = 0;
    // Finds the sort level this column holds, counted from 1; niveau stays 0 for an unsorted
    // column, whose arrow keeps the default direction 1.
    for (int32_t n = 1; n <= tris && niveau == 0; ++n)
      if (FListe->ColonneTri(n) == ACell.X) niveau = n;
    if (niveau > 0) sens = FListe->SensTri(niveau) < 0 ? -1 : 1;
    // One level without a display table: a click on its column changes nothing, so nothing is previewed.
    const bool table = FInterfaceur && FInterfaceur->GetIndexAffichage();
    apercu = apercu && (table || tris != 1 || niveau != 1);
  }
  TRect titre = ARect;
  // The highlight covers the full height of the titles, creation row excluded, and stops at the
  // last column's edge, even when the hovered title cell is just a part of that.
  titre.Top = 0;
  titre.Bottom = HauteurTitresHorsCreation(FDrawInfo);
  titre.Right = std::min(titre.Right, FDrawInfo.ListBoundaryX);
  std::vector<TElementSurvol> elements;
  // A resizable column is framed and any other is filled; the arrow is added to either when a sort
  // is allowed.
  if (redim)
    elements.push_back({TGenreSurvol::gsEncadrer, titre});
  else if (apercu)
    elements.push_back({TGenreSurvol::gsRemplir, titre});
  else {
    // AutoriserTriTitre depends on the exact point, so a refusal here may not hold further along
    // the same title. Forgetting the cell makes the next move ask again.
    OublierCelluleSurvolee();
    return;
  }
  if (apercu) elements.push_back({TGenreSurvol::gsFlecheTri, titre, sens});
  AfficherSurvol(std::move(elements), apercu ? msApercuTri : 0);
}

// The tests go from the row to the column, then to the grouping. A grouping row above the deepest
// level is highlighted if it has ocSelectionnable; in statistics mode, a visible row below the
// titles is enough.
bool TTalmeoListe::CelluleSurlignable(const TListCoord& ACell) {
  if (FListe->EnStatistiques()) return ACell.Y >= FFixedRows && GetRowHeights(ACell.Y) > 0;
  if (ACell.Y < FFixedRows || ACell.Y >= FRowCount || GetRowHeights(ACell.Y) <= 0) return false;
  if (FOrqOptions.Contient(TOrqOption::SansSelection)) return false;
  if (ACell.X < FFixedCols && !FOrqOptions.Contient(TOrqOption::AvecSelectionFixedCol)) return false;
  TypeInfoCumul cumul;
  if (CumulLigne(ACell.Y, cumul) && cumul.FLevel < cumul.FLevelMax)
    return cumul.OptionsCumul.Contient(TypeOptionCumul::ocSelectionnable);
  return true;
}

void TTalmeoListe::SurvolerCellule(const TListCoord& ACell, const TRect& ARect) {
  TypeCellSelectKind genre =
      FOptions.Contient(TListOption::goCellSelect) ? TypeCellSelectKind::ctkCell : TypeCellSelectKind::ctkRow;
  // The list can change genre here: it starts as cell or row, and this call is what can turn it
  // into ctkCol or ctkNoSelection, both tested below.
  FListe->SurGenreSurvol(ACell, genre);
  const bool creation = FOrqOptions.Contient(TOrqOption::AvecCreation) && ACell.Y == FFixedRows - 1;
  uint8_t marques = 0;
  if (genre != TypeCellSelectKind::ctkNoSelection && (creation || CelluleSurlignable(ACell)))
    marques |= msSurbrillance;
  if (!marques) {
    EffacerSiAffiche();
    return;
  }
  EffacerSiAffiche();
  const TListOrqDrawInfo& info = FDrawInfo;
  std::vector<TElementSurvol> elements;
  // The cell is widened by the grid lines around it, then cut back to the area the list occupies
  // so that the highlight does not run past the last row or column.
  TRect r = GrossirRect(ARect, info.EffectiveHorzLineWidth, info.EffectiveVertLineWidth);
  r.Top = std::max(r.Top, 0);
  r.Bottom = std::min(r.Bottom, info.ListBoundaryY);
  r.Right = std::min(r.Right, info.ListBoundaryX);
  if (creation) {
    r = RectLigneCreation(info);
  } else if (genre == TypeCellSelectKind::ctkRow) {
    r.Left = 0;
    r.Right = info.ListBoundaryX - info.EffectiveHorzLineWidth;
  } else if (genre == TypeCellSelectKind::ctkCol) {
    r.Top = 0;
    r.Bottom = info.ListBoundaryY - info.EffectiveVertLineWidth;
  }
  // The list has the last word on the rectangle; an empty one cancels the highlight.
  FListe->SurRectSelection(ACell, genre, TypeSelectRectDrawing::srdCellOverlay, r);
  if (RectVide(r)) {
    marques &= static_cast<uint8_t>(~msSurbrillance);
  } else {
    TypeInfoCumul cumul;
    const bool cumulPerso = !creation && CumulLigne(ACell.Y, cumul) &&
                            (cumul.DessinCumul == TypeDessinCumul::dcCellule ||
                             cumul.DessinCumul == TypeDessinCumul::dcCustom);
    // On these grouping rows the fill starts at the level's button and leaves the indent clear: a
    // cell at 100 with an offset of 24 is filled from 124.
    if (cumulPerso) r.Left = std::max(r.Left, ARect.Left + PositionBoutonNiveau(cumul, false));
    elements.push_back({TGenreSurvol::gsRemplir, r});
    // When the highlight does not reach the left edge, the fixed part of the row is filled too, so
    // that the row can be read across. It takes the same top and bottom, and the list may refuse
    // it separately.
    if (r.Left > 0 && genre != TypeCellSelectKind::ctkCol && !cumulPerso && !creation) {
      TRect gauche = RectLigneColonneFixe(ACell.Y);
      gauche.Top = r.Top;
      gauche.Bottom = r.Bottom;
      FListe->SurRectSelection(ACell, genre, TypeSelectRectDrawing::srdLeftColOverlay, gauche);
      if (!RectVide(gauche)) elements.push_back({TGenreSurvol::gsRemplir, gauche});
    }
  }
  if (creation && FOrqOptions.Contient(TOrqOption::AvecModification)) {
    elements.push_back({TGenreSurvol::gsCadreCreation, RectLigneCreation(info)});
    marques |= msSurbrillance;
  }
  // The former feedback was erased above, so with nothing to show it is enough to clear the marks.
  if (!marques || elements.empty()) {
    FMarquesSurvol = 0;
    return;
  }
  AfficherSurvol(std::move(elements), marques);
}

// ---- The Ctrl frame and the key-up

void TTalmeoListe::DessinerCadreCtrl() {
  // Needs FCelluleSurvolee set beforehand. Column 0, the fixed rows and positions past the last
  // row get no frame, and what is displayed then stays as it is.
  const TListCoord cellule = FCelluleSurvolee;
  if (cellule.X <= 0 || cellule.Y < FFixedRows || cellule.Y >= FRowCount) return;
  EffacerSiAffiche();
  AfficherSurvol({{TGenreSurvol::gsCadreCtrl, CellRect(cellule.X, cellule.Y)}}, msCadreCtrl);
}

void TTalmeoListe::AfficherCadreCtrl() {
  // Makes repeated calls harmless while the frame is up; otherwise the pointer's position is read,
  // as no mouse move supplies it.
  if (FMarquesSurvol & msCadreCtrl) return;
  const QPoint p = PositionCurseurDansGrille();
  FCelluleSurvolee = MouseCoord(p.x(), p.y());
  if (FCelluleSurvolee.X >= 0 && FCelluleSurvolee.Y >= 0) DessinerCadreCtrl();
}

void TTalmeoListe::RetirerCadreCtrl() {
  // Does nothing without a frame, so each key release and timer tick can call it freely. The cell
  // is forgotten afterwards so that the next move brings back the ordinary highlight.
  if (!(FMarquesSurvol & msCadreCtrl)) return;
  FMarquesSurvol &= static_cast<uint8_t>(~msCadreCtrl);
  EffacerSurvol();
  OublierCelluleSurvolee();
}

void TTalmeoListe::keyReleaseEvent(QKeyEvent* AEvent) {
  QWidget::keyReleaseEvent(AEvent);
  RetirerCadreCtrl();
}

// ---- The type-ahead frame over the sorted column

// The frame spans the rows the search looks at, or the whole column; the tag beside it tells the typed text, at
// the found row (green) or, for an approximate find, on the boundary where the text would sort (a red bar).
bool TTalmeoListe::DessinerCadreSaisieTri(ICanvas& ACanvas) {
  TAbstractInfoColonneBase* tri = FListe->NombreTris() > 0 ? ColonneTri() : nullptr;
  int32_t col = -1;
  for (int32_t c = 0; tri && c < FColCount && col < 0; ++c)
    if (ColonneEn(c) == tri) col = c;
  // Returns false whenever nothing is drawn: no sorted column found, nothing typed or no search
  // mode.
  if (col < 0 || FRechercheSaisie.isEmpty() || FModeRecherche == 0) return false;
  const TListOrqDrawInfo& info = FStructPaint.FDrawInfo;
  const TRect colonne = CellRectInfo(col, FFixedRows, info, true);
  if (RectVide(colonne)) return false;
  const TGardeCanevas garde(ACanvas);
  const int32_t premiere = std::max(FPremiereLigneRecherche, FFixedRows);
  const int32_t derniere = std::min(FDerniereLigneRecherche, FRowCount - 1);
  // By default the frame spans the whole column. For a narrower search it starts at the first row
  // searched, or at the top row shown if that is lower, and its bottom moves up only when the last
  // row searched ends in sight.
  TRect cadre{colonne.Left, 0, colonne.Right, info.ListHeight > 0 ? info.ListHeight : height()};
  if (premiere != FFixedRows || derniere != FRowCount - 1) {
    cadre.Top = CellRectInfo(col, std::max(premiere, FTopLeft.Y), info, false).Top;
    const TRect dernier = CellRectInfo(col, derniere, info, false);
    if (dernier.Bottom <= info.ListBoundaryY) cadre.Bottom = dernier.Bottom;
  }
  const TColor selection = CouleurSelection();
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  ACanvas.Brush.Color = selection;
  ACanvas.FrameRect(cadre);
  ACanvas.FrameRect(GrossirRect(cadre, -1, -1));
  ACanvas.Brush.Color = CouleurTexteLisible(selection);
  ACanvas.FrameRect(TRect{cadre.Left - 2, cadre.Top - 2, cadre.Right + 2, cadre.Bottom + 2});
  // The tag's row: the first selected row when shown, else the middle of the rows shown.
  int32_t ligne = FOptions.Contient(TListOption::goCellSelect) && !FCellulesSelectionnees.empty()
                      ? FCellulesSelectionnees.front().Y
                  : !FLignesSelectionnees.empty() ? FLignesSelectionnees.front() + FFixedRows - 1
                                                  : -1;
  const int32_t basVisible = MouseCoord(cadre.Left + 1, std::max(0, info.ListBoundaryY - 1)).Y;
  // The maximum covers a probe that hits no row: with a top row of 10, a last visible row of 20
  // gives 15, while -1 gives 10.
  if (ligne < FTopLeft.Y || ligne > basVisible) ligne = (FTopLeft.Y + std::max(FTopLeft.Y, basVisible)) / 2;
  const TRect rectLigne = CellRectInfo(col, ligne, info, false);
  const TypeMethodeParseur methode = FResultatRecherche.Methode;
  const bool approche = FModeRecherche == 1 &&
                        (methode == TypeMethodeParseur::apValeurPresque ||
                         methode == TypeMethodeParseur::apValeurTextePresque ||
                         methode == TypeMethodeParseur::apOrd || methode == TypeMethodeParseur::apPire);
  int32_t y = (rectLigne.Top + rectLigne.Bottom) / 2;
  if (approche) {
    // The red bar lies on the boundary where the text would sort. For a row from 40 to 60, Avant
    // gives y = 40 and a bar on pixels 39 to 41.
    y = FResultatRecherche.Avant ? rectLigne.Top : rectLigne.Bottom;
    ACanvas.Brush.Color = CouleurRouge(false);
    ACanvas.FillRect(TRect{cadre.Left, y - 1, cadre.Right, y + 2});
  }
  // Set before the arrows and the tag, whose sizes are measured with this font.
  InitialiserPolice(&ACanvas.Font, TFontStyles{TFontStyle::fsBold}, TaillePoliceCellule() + 2, clBlack);
  ACanvas.Font.PixelsPerInch = FPPI;
  DessinerFlechesCadreSaisie(ACanvas, cadre, premiere, derniere, basVisible, selection);
  const TColor fond = approche ? CouleurRouge(false) : CouleurVerte(false);
  const int32_t largeur = ACanvas.TextWidth(TexteEtiquetteSaisieTri(false)) + 4 * MargeCellule();
  // The tag goes left only if it overflows on the right and the left has more room. A frame from
  // 700 to 780 in a width of 800 with a tag of 120 reaches 900, and 700 exceeds 20, so it goes
  // left.
  const bool aGauche = cadre.Right + largeur > width() && cadre.Left > width() - cadre.Right;
  DessinerEtiquetteGP(ACanvas, QPoint(aGauche ? cadre.Left - 2 : cadre.Right + 2, y), 0,
                      TexteEtiquetteSaisieTri(aGauche), aGauche ? 1 : 0, fond, CouleurTexteLisible(fond));
  return true;
}

// Arrows on the frame's edges, of the text's height: down on the top edge when the frame starts at the first
// row or below the top row shown, up on the bottom edge when the frame ends above the list's end in sight.
void TTalmeoListe::DessinerFlechesCadreSaisie(ICanvas& ACanvas, const TRect& ACadre, int32_t APremiere,
                                              int32_t ADerniere, int32_t ABasVisible, TColor ASelection) {
  const int32_t taille = ACanvas.TextHeight(QStringLiteral("0"));
  const int32_t x = (ACadre.Left + ACadre.Right - taille) / 2;
  const TColor interieur = CouleurTexteLisible(ASelection);
  // Half the arrow would stand above the frame's top edge, so it is clamped to 0 to stay in sight
  // when the frame starts at the top.
  if (APremiere == FFixedRows || APremiere > FTopLeft.Y)
    DessinerFleche(ACanvas, x, std::max(0, ACadre.Top - taille / 2), taille, 3, ASelection, interieur);
  if (ABasVisible >= ADerniere && ADerniere != FRowCount - 1)
    DessinerFleche(ACanvas, x, ACadre.Bottom - taille / 2, taille, 2, ASelection, interieur);
}

QString TTalmeoListe::TexteEtiquetteSaisieTri(bool AInverse) const {
  // Indexed by the value of TypeMethodeParseur, so the names must follow the enum's order. The
  // bound below maps a larger value to the last name.
  static const char* const cNomsMethodes[] = {"apValeur",     "apValeurPresque", "apValeurTexte",
                                               "apValeurTextePresque", "apStartsWith", "apOrd", "apPire"};
  QString origine;
  if (OptionsLibrairies()->EspionStructureTalmeo) {
    if (FModeRecherche == 1)
      origine = QString::fromLatin1(cNomsMethodes[std::min<size_t>(static_cast<size_t>(FResultatRecherche.Methode),
                                                                   std::size(cNomsMethodes) - 1)]);
    else if (FModeRecherche == 2)
      origine = QStringLiteral("Code externe produit");
  }
  // On the left of the frame the method's name comes first, which keeps the typed text next to the
  // column in both layouts.
  return AInverse ? origine + u' ' + FRechercheSaisie : FRechercheSaisie + u' ' + origine;
}

// ---- Timer 1: the pointer watch

// A pointer that cannot be read counts as outside the grid.
QPoint TTalmeoListe::PositionCurseurDansGrille() const {
  // (-1, -1) lies outside rect(), so SurveillerSouris treats an unreadable pointer as gone and
  // erases the feedback.
  const std::optional<QPoint> position = PositionCurseur();
  return position ? mapFromGlobal(*position) : QPoint(-1, -1);
}

void TTalmeoListe::SurveillerSouris() {
  // Ctrl released while another widget had the focus: the grid saw no key go up.
  const Qt::KeyboardModifiers modificateurs =
      ModificateursClavier ? ModificateursClavier() : QGuiApplication::queryKeyboardModifiers();
  // The modifiers come from ModificateursClavier when it is set, else from Qt's query of the
  // actual key state, which does not depend on key events having reached the application.
  if (!modificateurs.testFlag(Qt::ControlModifier)) RetirerCadreCtrl();
  // While the pointer is inside, the watch goes on; once it is outside, the feedback is erased and
  // ReinitialiserSurvol stops the timer.
  if (rect().contains(PositionCurseurDansGrille())) return;
  EffacerSurvol();
  ReinitialiserSurvol();
}

bool TTalmeoListe::TraiterMinuterieSouris(QTimerEvent* AEvent) {
  // False tells the caller that the event belongs to another timer.
  if (!FMinuterieSurvol.EstMienne(AEvent)) return false;
  SurveillerSouris();
  return true;
}
