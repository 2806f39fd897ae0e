// The grid's mouse: a press routed to a drawn control, a grouping row, the in-place editing, the selection, the
// creation row or the start of a sizing or a move; a move extending the selection, showing the sizing marker or
// the moving picture and setting the cursor; a release ending the gesture, clicking the control or the level
// button, following a link, narrowing the selection or asking a sort.

#include "Listes/Grille/TalmeoListe.h"

#include "Listes/Grille/QzDrawControls.h"
#include "Listes/Grille/TalmeoListeControles.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Dessin/HtmlDocument.h"
#include "Texte/Liens.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QStyleHints>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

bool ModificateursClicSouris(Qt::KeyboardModifiers AShift) {
  return AShift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

TMetriqueDoubleClic& MetriqueDoubleClicCourante() {
  static TMetriqueDoubleClic metrique;
  return metrique;
}


}  // namespace

TMetriqueDoubleClic DefinirMetriqueDoubleClic(TMetriqueDoubleClic AMetrique) {
  TMetriqueDoubleClic precedente = std::move(MetriqueDoubleClicCourante());
  MetriqueDoubleClicCourante() = std::move(AMetrique);
  return precedente;
}

QSize MetriqueDoubleClic(int32_t APPI) {
  if (const TMetriqueDoubleClic& metrique = MetriqueDoubleClicCourante()) return metrique(APPI);
  const int32_t zone = std::max(1, QGuiApplication::styleHints()->mouseDoubleClickDistance() * APPI / 96);
  return {zone, zone};
}

// ---- Press

void TTalmeoListe::mousePressEvent(QMouseEvent* AEvent) { AppuyerSouris(AEvent, false); }

// The second press of a double click comes here instead of mousePressEvent.
void TTalmeoListe::mouseDoubleClickEvent(QMouseEvent* AEvent) { AppuyerSouris(AEvent, true); }

bool TTalmeoListe::CapturerControle(QMouseEvent* AEvent) {
  if (AEvent->button() != Qt::LeftButton || FListe->EnStatistiques()) return false;
  const QPoint p = AEvent->position().toPoint();
  TDrawControl* controle = FControles->ControleSousPoint(p, CadranDuPoint(p), 1, false);
  if (!controle) return false;
  AEvent->accept();
  if (!PreparerAppuiSouris(p)) return true;
  FControleCapture = controle;
  controle->SourisEnfoncee(EtatsSourisDe(AEvent), p.x(), p.y());
  Invalider();
  return true;
}

bool TTalmeoListe::PreparerAppuiSouris(const QPoint& APoint) {
  // While a cell is framed its editor owns the input: the click only brings the focus back.
  if (FCadreActif) {
    setFocus(Qt::MouseFocusReason);
    return false;
  }
  ReinitialiserRecherche();
  FDerniereCelluleGlissee = TListCoord{-1, -1};
  FPointAppui = APoint;
  setFocus(Qt::MouseFocusReason);
  return true;
}

bool TTalmeoListe::HorsZoneDoubleClicX(int32_t AX) const {
  return std::abs(AX - FPointAppui.x()) >= MetriqueDoubleClic(FPPI).width();
}

bool TTalmeoListe::HorsZoneDoubleClicY(int32_t AY) const {
  return std::abs(AY - FPointAppui.y()) >= MetriqueDoubleClic(FPPI).height();
}

// The double-click rectangle around the press point is the drag threshold of every gesture.
bool TTalmeoListe::DansZoneDoubleClic(const QPoint& APoint) const {
  return FPointAppui != QPoint(-1, -1) && !HorsZoneDoubleClicX(APoint.x()) && !HorsZoneDoubleClicY(APoint.y());
}

void TTalmeoListe::AppuyerSouris(QMouseEvent* AEvent, bool ADouble) {
  if (TDrawControl* presse = FControleCapture.get()) {
    FControleCapture = nullptr;
    presse->SourisRelachee(EtatsSourisDe(AEvent), AEvent->position().toPoint().x(),
                           AEvent->position().toPoint().y());
  }
  if (FDeploiementClavier) {
    FDeploiementClavier = false;
    Invalider();
  }
  if (CapturerControle(AEvent)) return;
  AEvent->accept();
  const QPoint p = AEvent->position().toPoint();
  // A press on an input of an HTML cell is the input's: it acts on the release.
  if (AEvent->button() == Qt::LeftButton && !FListe->EnStatistiques() && !(FEtatGrille >= erRowSizing && FEtatGrille <= erColMoving) &&
      ChampHtmlEn(p)) {
    PreparerAppuiSouris(p);
    return;
  }
  // An empty search box is closed by the press, which does nothing else; one with a text filters the rows the
  // user is choosing from, and stays.
  if (FListe->RechercheVideAffichee()) {
    FListe->FermerRecherche(true);
    return;
  }
  if (!FCadreActif) FListe->AvantMouseDown(p);
  if (!PreparerAppuiSouris(p)) return;
  FActionSouris = 0;
  const QPointer<TTalmeoListe> garde(this);
  if (ADouble && CadranDuPoint(p) != TypeCadran::cCentral) DoubleClicZoneFixe(p);
  if (!garde) return;
  const Qt::MouseButton bouton = AEvent->button();
  const Qt::KeyboardModifiers shift = AEvent->modifiers();
  const TListCoord cellule = MouseCoord(p.x(), p.y());
  const bool celluleValide = cellule.X >= 0 && cellule.Y >= 0;
  if (bouton == Qt::RightButton) {
    if (FSelectionAuClic && celluleValide && cellule.Y >= FFixedRows) {
      if (!FOptions.Contient(TListOption::goCellSelect)) {
        if (!LigneSelectionnee(cellule.Y - FFixedRows + 1)) SelectionnerLigneSeule(cellule);
      } else if (!FCellulesSelectionnees.Contient(DebutFusion(cellule))) {
        SelectionnerCelluleSeule(cellule);
      }
    }
  } else if (bouton == Qt::LeftButton) {
    uint8_t etat = erNormal;
    int32_t index = 0, position = 0;
    CalcSizingState(p.x(), p.y(), etat, index, position);
    // A border press belongs to the sizing: neither a selection nor an edit, nor a press told to the list, as
    // its release is not. The marker waits for a drag.
    if (etat != erNormal) {
      FEtatGrille = etat;
      FIndexGeste = index;
      FPositionGeste = position;
      FGesteAffiche = false;
      EffacerSurvol();
      ReinitialiserSurvol();
      return;
    }
    if (celluleValide) CliquerCellule(cellule, bouton, shift, p, ADouble);
  }
  if (!garde) return;
  setFocus(Qt::MouseFocusReason);
  FListe->DoMouseDown(bouton, shift, p);
}

bool TTalmeoListe::CliquerLigneCumul(const TListCoord& ACell, Qt::MouseButton, const QPoint& APoint, bool ADouble) {
  uint32_t article = 0;
  TypeInfoCumul cumul;
  if (!ArticleDeLigne(ACell.Y, article) || !InfosCumulDeployables(article, cumul)) return false;
  const bool surFleche = PointSurFlecheCumul(cumul, APoint);
  // A level button acts at the release: its press selects nothing.
  if (BoutonCumulSousX(cumul, APoint.x() - OrigineBoutonsCumul(cumul, CellRect(ACell.X, ACell.Y))) >= 0)
    return true;
  // The arrow acts at the release; a double click elsewhere toggles the row, unless the row is edited instead.
  if (ADouble && !surFleche && !cumul.OptionsCumul.Contient(TypeOptionCumul::ocEditable)) {
    DeployerLigne(cumul, !cumul.FEstDeploye);
    return true;
  }
  return surFleche || !cumul.OptionsCumul.Contient(TypeOptionCumul::ocSelectionnable);
}

void TTalmeoListe::CliquerCellule(const TListCoord& ACell, Qt::MouseButton ABouton, Qt::KeyboardModifiers AShift,
                                  const QPoint& APoint, bool ADouble) {
  if (ACell.Y >= FFixedRows && CliquerLigneCumul(ACell, ABouton, APoint, ADouble)) return;
  if (ACell.Y >= FFixedRows && FOrqOptions.Contient(TOrqOption::AvecModification) && EstEditable() &&
      !ModificateursClicSouris(AShift) && ClicEditionCellule(ACell, ABouton, ADouble)) {
    if (!FOptions.Contient(TListOption::goCellSelect)) {
      if (!LigneSelectionnee(ACell.Y - FFixedRows + 1)) SelectionnerLigneSeule(ACell);
    } else if (!(FCellulesSelectionnees.size() == 1 && FCellulesSelectionnees.front() == DebutFusion(ACell))) {
      SelectionnerCelluleSeule(ACell);
    }
    EditerCellule(ACell, 1, APoint.x(), APoint.y());
    return;
  }
  // What a drag from the selection will do, armed only when the press selects; a Ctrl toggle disarms it.
  if (FOrqOptions.Contient(TOrqOption::AvecDragDrop))
    FActionSouris = 64;
  else if (EstEditable() && FOrqOptions.Contient(TOrqOption::AvecSuppression))
    FActionSouris = 8;
  if (SelectionnerParSouris(ACell, AShift)) return;
  FActionSouris = 0;
  const int32_t premiere = PremiereColonneEditableCreation();
  if (FOrqOptions.Contient(TOrqOption::AvecCreation) && EstEditable() && ACell.Y == FFixedRows - 1 &&
      premiere >= 0 && ACell.X >= premiere) {
    EditerLigneCreation(ACell.X);
  } else if (ACell.Y >= FFixedRows && ACell.X < FFixedCols && FOptions.Contient(TListOption::goRowMoving)) {
    DemarrerDeplacement(erRowMoving, ACell.Y);
  } else if (ACell.Y < FFixedRows && ACell.X >= FFixedCols && FOptions.Contient(TListOption::goColMoving) &&
             FListe->DeplacementColonnePermis(ACell.X, ACell.X)) {
    DemarrerDeplacement(erColMoving, ACell.X);
  }
}

void TTalmeoListe::DoubleClicZoneFixe(const QPoint& APoint) {
  int32_t col = -1, row = -1;
  bool bas = true;
  const TMetaInfosCell* trouvee = FListe->CelluleZoneFixeEn(APoint, true, col, row);
  if (!trouvee || !trouvee->FInfoCol) {
    bas = false;
    trouvee = FListe->CelluleZoneFixeEn(APoint, false, col, row);
  }
  if (!trouvee) return;
  // Framing rebuilds the paint structure the cell lives in: what the procedure needs is copied first.
  const TListCoord position = trouvee->FPositionCell;
  const TRect rect = trouvee->FCellRect;
  TAbstractInfoColonneBase* colonne = trouvee->FInfoCol;
  const QPointer<TTalmeoListe> garde(this);
  EncadrerRect(position, rect);
  if (bas) {
    colonne->DoubleClickFixedBottomRow(col, row);
  } else if (colonne) {
    TypeToucheDeValidation code = TypeToucheDeValidation::tvAucune;
    bool continuer = false;
    colonne->AppliquerProcedureEdition(col, row, code, continuer);
    if (garde) Invalider();
  }
  if (garde) FinEncadrement();
}

void TTalmeoListe::DemarrerDeplacement(uint8_t AEtat, int32_t AIndex) {
  FEtatGrille = AEtat;
  FIndexGeste = FCibleGeste = AIndex;
  FGesteAffiche = false;
  EffacerSurvol();
  ReinitialiserSurvol();
}

// ---- Move

void TTalmeoListe::DeplacerSouris(QMouseEvent* AEvent) {
  const QPoint p = AEvent->position().toPoint();
  const Qt::MouseButtons boutons = AEvent->buttons();
  const bool gauche = boutons & Qt::LeftButton;
  const Qt::KeyboardModifiers shift = AEvent->modifiers();
  if (TDrawControl* capture = FControleCapture.get(); capture && gauche) {
    int32_t x = p.x(), y = p.y();
    if (capture->AccepteSouris(x, y)) capture->SourisDeplacee(EtatsSourisDe(AEvent), x, y);
    return;
  }
  const TListCoord cellule = MouseCoord(p.x(), p.y());
  if (gauche && FOptions.Contient(TListOption::goRangeSelect) && !FCadreActif &&
      FOrqOptions.Contient(TOrqOption::AvecMultiSelec) && FPointAppui != QPoint(-1, -1) && !DansZoneDoubleClic(p) &&
      cellule.X >= 0 && cellule.Y >= FFixedRows && (FEtatGrille == erNormal || FEtatGrille == erSelecting))
    EtendreSelectionGlissee(cellule);
  const QPointer<TTalmeoListe> garde(this);
  switch (FEtatGrille) {
    case erRowSizing:
    case erColSizing:
      if (gauche) AfficherRedim(p);
      break;
    case erRowMoving:
    case erColMoving:
      if (gauche) AfficherDeplacement(p);
      break;
    default:
      CurseurSelonPoint(p);
      break;
  }
  if (!garde) return;
  FListe->DoMouseMove(shift, p);
  if (garde) GererSurvol(shift, boutons, p, CadranDuPoint(p));
}

void TTalmeoListe::EtendreSelectionGlissee(const TListCoord& ACell) {
  if (!FOptions.Contient(TListOption::goCellSelect)) {
    if (FOrqOptions.Contient(TOrqOption::AvecSuppression) || FOrqOptions.Contient(TOrqOption::AvecDragDrop) ||
        ACell.Y == FDerniereCelluleGlissee.Y)
      return;
    FDerniereCelluleGlissee = ACell;
    if (!FLignesSelectionnees.empty()) EtendrePlageLignes(ACell);
  } else {
    const bool autre = FDerniereCelluleGlissee != TListCoord{-1, -1} && FDerniereCelluleGlissee != ACell;
    FDerniereCelluleGlissee = ACell;
    if (!autre) return;
    if (!FCellulesSelectionnees.empty()) SelectionnerBlocCellules(FCellulesSelectionnees.front(), ACell);
  }
  FEtatGrille = erSelecting;
  FListe->SelectionEnCours();
}

void TTalmeoListe::AfficherRedim(const QPoint& APoint) {
  const bool ligne = FEtatGrille == erRowSizing;
  if (!FGesteAffiche) {
    // A press on a border that does not leave the double-click rectangle changes nothing.
    if (FPointAppui == QPoint(-1, -1) || !(ligne ? HorsZoneDoubleClicY(APoint.y()) : HorsZoneDoubleClicX(APoint.x())))
      return;
    FGesteAffiche = true;
  }
  FPositionGeste = ligne ? APoint.y() : APoint.x();
  DefinirRedimensionnement(FEtatGrille, FIndexGeste, FPositionGeste);
}

void TTalmeoListe::AfficherDeplacement(QPoint APoint) {
  APoint.setX(std::clamp(APoint.x(), 0, std::max(0, width() - 1)));
  APoint.setY(std::clamp(APoint.y(), 0, std::max(0, height() - 1)));
  const TListCoord cellule = MouseCoord(APoint.x(), APoint.y());
  const bool ligne = FEtatGrille == erRowMoving;
  const int32_t position = ligne ? cellule.Y : cellule.X;
  if (position < (ligne ? FFixedRows : FFixedCols) || !FListe->DeplacementColonnePermis(FIndexGeste, cellule.X))
    return;
  if (position == FCibleGeste &&
      (FGesteAffiche || FPointAppui == QPoint(-1, -1) ||
       !(ligne ? HorsZoneDoubleClicY(APoint.y()) : HorsZoneDoubleClicX(APoint.x()))))
    return;
  if (!FCellulesSelectionnees.empty()) {
    FCellulesSelectionnees.clear();
    Invalider();
    FListe->DoSelection();
  }
  FGesteAffiche = true;
  FCibleGeste = position;
  if (!ligne) {
    DefinirDeplacementColonne(FIndexGeste, position);
    return;
  }
  TRect cible = CellRect(FFixedCols, position, false);
  cible.Left = 0;
  cible.Right = width();
  AfficherSurvol({{TGenreSurvol::gsCibleLigne, GrossirRect(cible, 0, FDrawInfo.EffectiveVertLineWidth)}}, 0);
}

void TTalmeoListe::CurseurSelonPoint(const QPoint& APoint) {
  uint8_t etat = erNormal;
  int32_t index = 0, position = 0;
  CalcSizingState(APoint.x(), APoint.y(), etat, index, position);
  FCurseurBordure = etat != erNormal;
  if (etat == erRowSizing)
    DefinirCurseurGrille(Qt::SplitVCursor);
  else if (etat == erColSizing)
    DefinirCurseurGrille(Qt::SplitHCursor);
  else if (!FNoeudLienSurvole && !(FMarquesSurvol & msBoutonCumul))
    DefinirCurseurGrille(std::nullopt);
}

// The cursor changes only when its shape does: every move asks for one.
void TTalmeoListe::DefinirCurseurGrille(std::optional<Qt::CursorShape> AForme) {
  if (!AForme) {
    if (testAttribute(Qt::WA_SetCursor)) unsetCursor();
  } else if (!testAttribute(Qt::WA_SetCursor) || cursor().shape() != *AForme) {
    setCursor(*AForme);
  }
}

// ---- End of a gesture

bool TTalmeoListe::TerminerGeste(const QPoint&) {
  const uint8_t etat = FEtatGrille;
  if (etat == erRowSizing || etat == erColSizing) {
    TerminerRedim();
    return true;
  }
  if (etat == erRowMoving || etat == erColMoving) {
    // A move that never left its place is no gesture: the release goes on as a click.
    if (!FGesteAffiche) return false;
    TerminerDeplacement();
    return true;
  }
  return false;
}

void TTalmeoListe::TerminerRedim() {
  const bool ligne = FEtatGrille == erRowSizing;
  DefinirRedimensionnement(erNormal, -1, 0);
  if (FPointAppui == QPoint(-1, -1) || !FGesteAffiche || FIndexGeste < 0) return;
  const TRect cellule = ligne ? CellRectInfo(0, FIndexGeste, FDrawInfo, false)
                              : CellRectInfo(FIndexGeste, 0, FDrawInfo, false);
  const int32_t taille = FPositionGeste - (ligne ? cellule.Top : cellule.Left);
  // A border dragged onto its start or past it leaves the size alone.
  if (taille <= 1) return;
  if (ligne) {
    SetRowHeights(FIndexGeste, taille);
    return;
  }
  SetColWidths(FIndexGeste, taille);
  FListe->FinRedimensionColonne(FIndexGeste);
}

void TTalmeoListe::TerminerDeplacement() {
  const bool ligne = FEtatGrille == erRowMoving;
  const int32_t de = FIndexGeste, vers = FCibleGeste;
  DefinirDeplacementColonne(-1, -1);
  EffacerSurvol();
  if (de < 0 || vers < 0 || de == vers) return;
  // The current cell follows the moved column or row, or shifts towards the place left.
  int32_t& courant = ligne ? FCurrent.Y : FCurrent.X;
  if (courant == de)
    courant = vers;
  else if (de < vers && courant > de && courant <= vers)
    --courant;
  else if (de > vers && courant >= vers && courant < de)
    ++courant;
  if (ligne) {
    DeplacerExtent(FRowHeights, de + 1, vers + 1);
    HauteursLignesChangees();
    FListe->RowMoved(de, vers);
    Invalider();
  } else {
    DeplacerExtent(FColWidths, de + 1, vers + 1);
    ColonneDeplacee(de, vers);
  }
}

bool TTalmeoListe::ClicEditionCellule(const TListCoord& ACell, Qt::MouseButton ABouton, bool ADouble) const {
  TAbstractInfoColonneBase* colonne = ColonneEn(ACell.X);
  uint32_t article = 0;
  if (!colonne) return ADouble;
  ArticleDeLigne(ACell.Y, article);
  switch (colonne->GetActionEdition(article, ACell.Y - FFixedRows + 1)) {
    case TypeActionEdition::aeDblClick: return ADouble;
    case TypeActionEdition::aeClick: return ABouton == Qt::LeftButton && !ADouble;
    case TypeActionEdition::aeAucune: break;
  }
  return false;
}

int32_t TTalmeoListe::PremiereColonneEditableCreation() const {
  for (int32_t col = 0; col < FColCount; ++col)
    if (TAbstractInfoColonneBase* colonne = ColonneEn(col); colonne && colonne->Editable()) return col;
  return -1;
}

// ---- Release

bool TTalmeoListe::RelacherControleCapture(QMouseEvent* AEvent) {
  TDrawControl* capture = FControleCapture.get();
  FControleCapture = nullptr;
  if (!capture) return false;
  const QPoint p = AEvent->position().toPoint();
  const TDrawControlFaible garde(capture);
  // Clicked only when released over it; Clic releases it, whatever its event does.
  if (FControles->ControleSousPoint(p, CadranDuPoint(p), 1, false) == capture) {
    capture->Clic();
    if (garde && isEnabled()) {
      const TListCoord cellule = MouseCoord(p.x(), p.y());
      uint32_t article = 0;
      ArticleDeLigne(cellule.Y, article);
      FListe->SurClicControleCellule(capture, article, cellule.X);
    }
  } else
    capture->SourisRelachee(EtatsSourisDe(AEvent), p.x(), p.y());
  // The click may have removed the control, or the grid's columns with it.
  if (garde) Invalider();
  return true;
}

// The link hovered by the last move opens when the list lets it; through the desktop's opener only.
bool TTalmeoListe::SuivreLienSurvole(const TListCoord& ACell) {
  if (FLienSurvole.isEmpty()) return false;
  const QString lien = FLienSurvole;
  if (FListe->SurHtmlAvantNavigation(ACell, lien)) OuvrirUrl(lien);
  return true;
}

// The first painted HTML document with nodes under the point takes the release and tells the list its nodes.
bool TTalmeoListe::RelacherSurHtml(const TListCoord& ACell, const QPoint& APoint, bool ANotifier) {
  for (THtmlDocument* document : FDocumentsHtmlPeints) {
    std::vector<THtmlBlock*> blocs;
    std::vector<THtmlInLine*> enLigne;
    document->GetContentsAt(APoint, blocs, enLigne);
    if (blocs.empty() && enLigne.empty()) continue;
    if (ANotifier) FListe->SurHtmlNoeudMouseUp(ACell, blocs, enLigne);
    return true;
  }
  return false;
}

// A grouping row drawn as a band places its arrow and buttons from the band's left, after a first column kept
// outside the frame; one drawn in its cell from the cell's left.
int32_t TTalmeoListe::OrigineBoutonsCumul(const TypeInfoCumul& ACumul, const TRect& ACellule) {
  const bool enBande = ACumul.CustomColIndex < 0 && (ACumul.DessinCumul == TypeDessinCumul::dcLigne ||
                                                     ACumul.DessinCumul == TypeDessinCumul::dcLigneCustom ||
                                                     ACumul.DessinCumul == TypeDessinCumul::dcTitre);
  if (!enBande) return ACellule.Left;
  return FListe->PremiereColonneHorsCadre() ? LargeurPremiereColonne() : 0;
}

// A level button of a grouping row tells the list; False when the list has no such event or no button is hit.
bool TTalmeoListe::CliquerBoutonCumul(const TListCoord& ACell, const QPoint& APoint) {
  uint32_t article = 0;
  TypeInfoCumul cumul;
  if (ACell.Y < FFixedRows || ACell.X < 0 || !CumulLigne(ACell.Y, cumul) || !ArticleDeLigne(ACell.Y, article))
    return false;
  const TRect cellule = CellRect(ACell.X, ACell.Y);
  const int32_t origine = OrigineBoutonsCumul(cumul, cellule);
  const int32_t bouton = BoutonCumulSousX(cumul, APoint.x() - origine);
  if (bouton < 0) return false;
  const int32_t cote = TailleBoiteDeploiement();
  const int32_t x = origine + XBoutonCumul(cumul, bouton);
  const int32_t y = cellule.Top + (cellule.Height() - cote) / 2;
  const QPointer<TTalmeoListe> garde(this);
  if (!FListe->SurBoutonCumulClick(cumul.NumeroArticle, cumul.BoutonsCumul[bouton], TRect{x, y, x + cote, y + cote}))
    return false;
  if (garde) TerminerEditionCustom();
  return true;
}

void TTalmeoListe::RetrecirSelectionAuClic(const TListCoord& ACell, Qt::KeyboardModifiers AShift) {
  // A plain click inside a multiple selection kept for a drag leaves the clicked row or cell alone.
  if (!FOrqOptions.Contient(TOrqOption::AvecMultiSelec) || !FOrqOptions.Contient(TOrqOption::AvecDragMulti) ||
      AShift & (Qt::ShiftModifier | Qt::ControlModifier) || FOptions.Contient(TListOption::goRangeSelect) ||
      ACell.X < 0 || ACell.Y < FFixedRows)
    return;
  if (FOptions.Contient(TListOption::goCellSelect)) {
    const TListCoord cellule = DebutFusion(ACell);
    if (!(FCellulesSelectionnees.size() == 1 && FCellulesSelectionnees.front() == cellule))
      SelectionnerCelluleSeule(cellule);
  } else if (!(FLignesSelectionnees.size() == 1 && FLignesSelectionnees.front() == ACell.Y - FFixedRows + 1)) {
    SelectionnerLigneSeule(ACell);
  }
}

// Mail and link cells open their text through the desktop's link opener, which refuses anything but web and
// mail links; a link cell with its own procedure runs it instead.
bool TTalmeoListe::OuvrirLienCellule(const TListCoord& ACell) {
  if (ACell.X < 0 || ACell.Y < FFixedRows) return false;
  TypeInfosCell infos;
  if (!InfosCelluleColonne(ACell.X, ACell.Y, CellRect(ACell.X, ACell.Y), infos) || infos.FTexte.isEmpty())
    return false;
  if (infos.FDrawCell == TypeDrawCell::dwMail) {
    OuvrirUrl(u"mailto:"_s + infos.FTexte.trimmed());
    return true;
  }
  if (infos.FDrawCell != TypeDrawCell::dwLink) return false;
  if (infos.FLinkProc)
    infos.FLinkProc();
  else
    OuvrirUrl(infos.FTexte);
  return true;
}

void TTalmeoListe::ClicTitre(const QPoint& APoint) {
  const int32_t titres = FFixedRows - (FOrqOptions.Contient(TOrqOption::AvecCreation) ? 1 : 0);
  const TListCoord cellule = MouseCoord(APoint.x(), APoint.y());
  if (FListe->NombreTris() <= 0) return;
  switch (CadranDuPoint(APoint)) {
    case TypeCadran::cCentral:
      if (cellule.X >= 0 && cellule.Y >= 0 && cellule.Y < titres) FListe->ClicTitreTri(cellule.X, APoint);
      break;
    case TypeCadran::cRight:
      // The fixed right columns have no grid cell: their titles lie above the data rows' top.
      if (APoint.y() >= 0 && APoint.y() < HauteurTitresHorsCreation(FDrawInfo))
        if (const QString nom = FListe->NomColonneTitreEnX(APoint.x()); !nom.isEmpty())
          FListe->ClicTitreTriNom(nom, APoint);
      break;
    default:
      break;
  }
}

// No gesture, no press point, no hovered cell: after a release, or after a drag that took the release.
void TTalmeoListe::ReposSouris() {
  FSansRelaisMouseUp = false;
  FEtatGrille = erNormal;
  FPointAppui = QPoint(-1, -1);
  FGesteAffiche = false;
  FIndexGeste = FCibleGeste = -1;
  DefinirRedimensionnement(erNormal, -1, 0);
  OublierCelluleSurvolee();
}

void TTalmeoListe::mouseReleaseEvent(QMouseEvent* AEvent) {
  AEvent->accept();
  const QPoint p = AEvent->position().toPoint();
  const bool clic = DansZoneDoubleClic(p);
  const Qt::MouseButton bouton = AEvent->button();
  const Qt::KeyboardModifiers shift = AEvent->modifiers();
  const QPointer<TTalmeoListe> garde(this);
  // The grid goes back to rest whatever way the release leaves.
  const auto fin = qScopeGuard([this, garde] {
    if (garde) ReposSouris();
  });
  // A sizing or a move ends here and is no click.
  if (TerminerGeste(p)) return;
  const bool parControle = RelacherControleCapture(AEvent);
  if (!garde || parControle) return;
  if (FListe->EnStatistiques()) {
    // In the spreadsheet mode a release feeds the statistics only: no link, no level button, no relay.
    FListe->RafraichirStatistiques();
    if (garde && clic && bouton == Qt::LeftButton) ClicTitre(p);
    return;
  }
  const TListCoord cellule = MouseCoord(p.x(), p.y());
  if (CadranDuPoint(p) == TypeCadran::cBottom) return;
  const bool gauche = bouton == Qt::LeftButton;
  if (clic && gauche) RetrecirSelectionAuClic(cellule, shift);
  if (!garde) return;
  bool consomme = clic && gauche && (CliquerFlecheDeploiement(p) || CliquerBoutonCumul(cellule, p));
  if (!garde) return;
  if (!consomme && !gauche) RelacherSurHtml(cellule, p, true);
  if (!consomme && gauche) consomme = SuivreLienSurvole(cellule) || RelacherSurHtml(cellule, p, true);
  if (garde && !consomme && gauche && clic) OuvrirLienCellule(cellule);
  if (!garde) return;
  if (!FSansRelaisMouseUp) FListe->DoMouseUp(bouton, shift, p);
  if (garde && clic && gauche) ClicTitre(p);
}
