// The grid's mouse: a press routed to a drawn control, a grouping row, the in-place editing, the selection or the
// creation row; a release clicking the control, following a cell's link, narrowing the selection or asking a sort.

#include "Listes/Grille/TalmeoListe.h"

#include "Listes/Grille/QzDrawControls.h"
#include "Listes/Grille/TalmeoListeControles.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Texte/Liens.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

bool ModificateursClicSouris(Qt::KeyboardModifiers AShift) {
  return AShift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

}  // namespace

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
  FPointAppui = APoint;
  setFocus(Qt::MouseFocusReason);
  return true;
}

bool TTalmeoListe::DansZoneDoubleClic(const QPoint& APoint) const {
  const int32_t zone = std::max(1, QGuiApplication::styleHints()->mouseDoubleClickDistance());
  return FPointAppui != QPoint(-1, -1) && std::abs(APoint.x() - FPointAppui.x()) < zone &&
         std::abs(APoint.y() - FPointAppui.y()) < zone;
}

void TTalmeoListe::AppuyerSouris(QMouseEvent* AEvent, bool ADouble) {
  if (TDrawControl* presse = FControleCapture.get()) {
    FControleCapture = nullptr;
    presse->SourisRelachee(EtatsSourisDe(AEvent), AEvent->position().toPoint().x(),
                           AEvent->position().toPoint().y());
  }
  if (CapturerControle(AEvent)) return;
  AEvent->accept();
  const QPoint p = AEvent->position().toPoint();
  if (!FCadreActif) FListe->AvantMouseDown(p);
  if (!PreparerAppuiSouris(p)) return;
  FActionSouris = 0;
  const Qt::MouseButton bouton = AEvent->button();
  const Qt::KeyboardModifiers shift = AEvent->modifiers();
  const QPointer<TTalmeoListe> garde(this);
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
    // A border press belongs to the sizing: neither a selection nor an edit.
    if (etat != erNormal) {
      FListe->DoMouseDown(bouton, shift, p);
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
  if (SelectionnerParSouris(ACell, AShift)) return;
  const int32_t premiere = PremiereColonneEditableCreation();
  if (FOrqOptions.Contient(TOrqOption::AvecCreation) && EstEditable() && ACell.Y == FFixedRows - 1 &&
      premiere >= 0 && ACell.X >= premiere)
    EditerLigneCreation(ACell.X);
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
  if (FControles->ControleSousPoint(p, CadranDuPoint(p), 1, false) == capture)
    capture->Clic();
  else
    capture->SourisRelachee(EtatsSourisDe(AEvent), p.x(), p.y());
  // The click may have removed the control, or the grid's columns with it.
  if (garde) Invalider();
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
  if (FListe->NombreTris() <= 0 || cellule.X < 0 || cellule.Y < 0 || cellule.Y >= titres ||
      CadranDuPoint(APoint) != TypeCadran::cCentral)
    return;
  FListe->ClicTitreTri(cellule.X, APoint);
}

void TTalmeoListe::mouseReleaseEvent(QMouseEvent* AEvent) {
  AEvent->accept();
  const QPoint p = AEvent->position().toPoint();
  const bool clic = DansZoneDoubleClic(p);
  const Qt::MouseButton bouton = AEvent->button();
  const QPointer<TTalmeoListe> garde(this);
  const bool parControle = RelacherControleCapture(AEvent);
  if (!garde) return;
  FPointAppui = QPoint(-1, -1);
  if (parControle || bouton != Qt::LeftButton) {
    if (!parControle) FListe->DoMouseUp(bouton, AEvent->modifiers(), p);
    return;
  }
  // Without a captured control, a left click on a grouping row's arrow expands or collapses it.
  if (CliquerFlecheDeploiement(p)) return;
  const TListCoord cellule = MouseCoord(p.x(), p.y());
  if (clic) {
    RetrecirSelectionAuClic(cellule, AEvent->modifiers());
    if (!garde || OuvrirLienCellule(cellule) || !garde) return;
  }
  FListe->DoMouseUp(bouton, AEvent->modifiers(), p);
  if (garde && clic) ClicTitre(p);
}
