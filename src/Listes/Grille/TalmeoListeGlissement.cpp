// Row drag and drop of the grid: the start from a mouse move, the hovers over a grid (target cell, the owner's
// answer, the veil over the drop target with its marker), the drops and the end of the drag the grid started.

#include "Dessin/DessinCanevas.h"
#include "Dessin/DrawTypes.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TalmeoListeControles.h"

#include <QMouseEvent>
#include <QScopeGuard>
#include <QStyle>
#include <algorithm>

// ---- Drop veil

void TTalmeoListe::DefinirVoileDepot(const TRect& ARect, bool AAccepte, TMarqueDepot AMarque) {
  FVoileDepot = TVoileDepot{ARect, AAccepte, AMarque};
  update();
}

void TTalmeoListe::EffacerVoileDepot() {
  if (RectVide(FVoileDepot.Rect) && FFlechesMarque.empty()) return;
  FVoileDepot = TVoileDepot{};
  FFlechesMarque.clear();
  update();
}

void TTalmeoListe::PeindreVoileDepot(ICanvas& ACanvas) {
  FFlechesMarque.clear();
  const TRect& r = FVoileDepot.Rect;
  if (RectVide(r)) return;
  const TColor couleur = CouleursDepot[FVoileDepot.Accepte ? 1 : 0];
  RemplirVoile(ACanvas, r, FVoileDepot.Accepte);
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  ACanvas.Brush.Color = couleur;
  switch (FVoileDepot.Marque) {
    case TMarqueDepot::mdDedans: {
      const int32_t m = EchelleGrille(3);
      FFlechesMarque.push_back(
          DessinerFleche(ACanvas, r.Left, r.Top + m, RendreImpair(r.Height() - 2 * m, false), FlecheDroite, couleur,
                         couleur));
      break;
    }
    case TMarqueDepot::mdDessus:
    case TMarqueDepot::mdDessous: {
      const int32_t y = FVoileDepot.Marque == TMarqueDepot::mdDessus ? r.Top : r.Bottom;
      ACanvas.FillRect(TRect{r.Left, y - 1, r.Right, y + 1});
      const int32_t taille = RendreImpair(EchelleGrille(7), true);
      const int32_t ya = y - taille / 2 - 1;
      const TRect droite = DessinerFleche(ACanvas, r.Left, ya, taille, FlecheDroite, couleur, couleur);
      FFlechesMarque.push_back(droite);
      FFlechesMarque.push_back(
          DessinerFleche(ACanvas, r.Right - droite.Width() - 1, ya, taille, FlecheGauche, couleur, couleur));
      break;
    }
    case TMarqueDepot::mdAucune: break;
  }
}

// ---- Start of a row drag

bool TTalmeoListe::GlissementArme(const TListCoord& AOrigine) const {
  // The press that selected its row (its cell in cell mode) armed a drag (to the bin, or to move rows); an edit
  // or a Ctrl toggle arms none.
  if (FActionSouris != 8 && FActionSouris != 64) return false;
  if (FOptions.Contient(TListOption::goCellSelect)) return FCellulesSelectionnees.Contient(AOrigine);
  return std::find(FLignesSelectionnees.begin(), FLignesSelectionnees.end(), AOrigine.Y - FFixedRows + 1) !=
         FLignesSelectionnees.end();
}

QString TTalmeoListe::TitreGlissementParDefaut(const TListCoord& AOrigine) const {
  const TMetaInfosCell* meta =
      AOrigine.X >= 0 && AOrigine.Y >= 0 ? const_cast<TTalmeoListe*>(this)->MetaInfosCellule(AOrigine) : nullptr;
  if (!meta) return {};
  TypeInfosCell infos = meta->FInfosCell;
  const TypeInfoCumul& cumul = meta->FInfosCumul;
  if (!cumul.Initialized || cumul.FLevel == cumul.FLevelMax) return infos.ToHint();
  if (!cumul.OptionsCumul.Contient(TypeOptionCumul::ocDraggable)) return {};
  return infos.FDrawCell == TypeDrawCell::dwDefault ? cumul.Texte : infos.ToHint();
}

bool TTalmeoListe::GlisserDepuisMouvement(QMouseEvent* AEvent) {
  const QPoint point = AEvent->position().toPoint();
  if (FGlissement || TGestionGlissement::Instance().EnCours() || FEtatGrille != erNormal ||
      FEtatRedim != erNormal || !(AEvent->buttons() & Qt::LeftButton) || FPointAppui == QPoint(-1, -1) ||
      DansZoneDoubleClic(point) || FOptions.Contient(TListOption::goRangeSelect) ||
      CadranDuPoint(point) != TypeCadran::cCentral)
    return false;
  const TListCoord origine = MouseCoord(FPointAppui.x(), FPointAppui.y());
  // Checked before the origin cell's grouping info is copied: most left-button moves arm no drag.
  if (!GlissementArme(origine)) return false;
  const TMetaInfosCell* meta = origine.X >= 0 && origine.Y >= 0 ? MetaInfosCellule(origine) : nullptr;
  TypeInfoCumul cumul;
  if (meta) cumul = meta->FInfosCumul;
  const bool feuille = !cumul.Initialized || cumul.FLevel == cumul.FLevelMax ||
                       cumul.OptionsCumul.Contient(TypeOptionCumul::ocSupprimableParDrag);
  TDragAction action = TDragAction::dlaAucun;
  if (feuille && FOrqOptions.Contient(TOrqOption::AvecSuppression) && PeutSupprimer(origine))
    action = TDragAction::dlaSuppression;
  else if (!FOrqOptions.Contient(TOrqOption::AvecDragDrop) || !PeutDeplacer(origine))
    return false;
  FGlissementDemande = true;
  FCibleGlissement = {-1, -1};
  FOrigineGlissement = origine;
  auto drag = std::make_unique<TDragControlTalmeo>(this, action);
  drag->Title = FListe->SurTitreGlissement(origine.X, origine.Y);
  if (drag->Title.isEmpty()) drag->Title = TitreGlissementParDefaut(origine);
  // A drag that says nothing of what it carries does not start.
  if (!FListe->SurCreationGlissement(origine, drag) || !drag || drag->Title.isEmpty()) {
    FGlissementDemande = false;
    FOrigineGlissement = {-1, -1};
    return false;
  }
  FGlissement = drag.get();
  drag->OnEndDrag = [grille = QPointer<TTalmeoListe>(this)](QWidget* ACible, const QPoint& AGlobal) {
    if (grille) grille->DoEndDrag(ACible, AGlobal);
  };
  drag->RecreateImgDrag(this, TDragState::dsDragEnter);
  FGlissementDemande = false;
  FActionGlissement = action;
  FMinuterieGlissement.Demarrer(250);
  // Already outside: the owner learns it before any hover.
  if (!rect().contains(point)) {
    bool accepte = false;
    DragOverGrille(drag.get(), QPoint(0, 0), TDragState::dsDragLeave, accepte);
  }
  TGestionGlissement::Instance().Commencer(std::move(drag), AEvent->globalPosition().toPoint());
  return true;
}

// ---- Hovers and drops

bool TTalmeoListe::TraiterEvenementGlissement(TEvenementGlissement* AEvent) {
  if (AEvent->Genre == TEvenementGlissement::TGenre::geDepot) {
    DragDropGrille(AEvent->Drag);
  } else {
    bool accepte = AEvent->Accepte;
    DragOverGrille(AEvent->Drag, AEvent->Position, AEvent->Etat, accepte);
    AEvent->Accepte = accepte;
  }
  return true;
}

void TTalmeoListe::DoDragInfos(TDragControlTalmeo* ADrag, TDragState AEtat) {
  FListe->SurInfosGlissement(ADrag, AEtat, FOrigineGlissement, FCibleGlissement);
}

void TTalmeoListe::DoDropInfos(TDragControlTalmeo* ADrag, TDropTargetInfo ACible) {
  FListe->SurInfosDepot(ADrag, ACible, FOrigineGlissement, FCibleGlissement);
}

TListCoord TTalmeoListe::CibleGlissementAuPoint(const QPoint& APoint) {
  TListOrqDrawInfo info;
  CalcDrawInfo(info);
  TListCoord cible = MouseCoord(APoint.x(), APoint.y());
  // Over fixed cells or gaps: the first scrolling cell; past the last cell: the last visible one.
  if (APoint.x() >= info.ListBoundaryX)
    cible.X = info.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vPartielle);
  else if (APoint.x() <= info.FixedBoundaryX || cible.X < 0)
    cible.X = FFixedCols;
  if (APoint.y() >= info.ListBoundaryY)
    cible.Y = info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vComplete);
  else if (APoint.y() <= info.FixedBoundaryY || cible.Y < 0)
    cible.Y = FFixedRows;
  return cible;
}

void TTalmeoListe::PeindreCibleGlissement(TDragControlTalmeo* ADrag, bool AAccepte) {
  const TDragAction action = ADrag->LookDragAction;
  if (action != TDragAction::dlaChangerPosition &&
      !((action == TDragAction::dlaDeplacement || action == TDragAction::dlaInsererDedans) && AAccepte))
    return;
  TRect rect = ADrag->OverlayRect;
  if (RectVide(rect)) {
    if (action == TDragAction::dlaDeplacement) {
      rect = TRect{0, 0, width(), height()};
    } else {
      rect = CellRect(FCibleGlissement.X, FCibleGlissement.Y);
      if (!FOptions.Contient(TListOption::goCellSelect)) {
        rect.Left = 0;
        rect.Right = width();
      }
    }
  }
  static constexpr TMarqueDepot cMarques[] = {TMarqueDepot::mdAucune, TMarqueDepot::mdDessous,
                                              TMarqueDepot::mdDessus, TMarqueDepot::mdDedans};
  DefinirVoileDepot(rect, AAccepte, cMarques[static_cast<int>(ADrag->OverlayLine)]);
}

void TTalmeoListe::DragOverGrille(TDragControlTalmeo* ADrag, const QPoint& APoint, TDragState AEtat,
                                  bool& AAccepte) {
  auto* grilleSource = dynamic_cast<TTalmeoListe*>(ADrag->Control());
  if (ADrag->Control() != this &&
      (!FOrqOptions.Contient(TOrqOption::AvecDragDrop) ||
       (grilleSource && !grilleSource->OrqOptions().Contient(TOrqOption::AvecDragDrop)))) {
    AAccepte = false;
    return;
  }
  if (AEtat == TDragState::dsDragLeave && ADrag->Cancelling()) {
    AAccepte = ADrag->AcceptDrag;
    EffacerSurvol();
    if (ADrag->DragTarget() && ADrag->DragTarget() != this) ADrag->DragTarget()->update();
    return;
  }
  const TListCoord cible = ADrag->DragTarget() == this ? CibleGlissementAuPoint(APoint) : TListCoord{-1, -1};
  if (cible == FCibleGlissement && AEtat == TDragState::dsDragMove && !FGlissementContinu) {
    AAccepte = ADrag->AcceptDrag;
    return;
  }
  FCibleGlissement = cible;
  ADrag->LookDragAction = ADrag->OnOrigin() ? TDragAction::dlaAucun : ADrag->DefaultAction();
  ADrag->OverlayRect = TRect();
  ADrag->OverlayLine = TDragControlTalmeo::TDropLinePosition::dlpNone;
  ADrag->AcceptDrag = false;
  DoDragInfos(ADrag, AEtat);
  AAccepte = ADrag->AcceptDrag;
  if (ADrag == FGlissement && AEtat != TDragState::dsDragLeave) FActionGlissement = ADrag->LookDragAction;
  EffacerSurvol();
  if (AEtat != TDragState::dsDragLeave) PeindreCibleGlissement(ADrag, AAccepte);
  ADrag->RecreateImgDrag(this, AEtat);
}

void TTalmeoListe::DragDropGrille(TDragControlTalmeo* ADrag) {
  if (ADrag->Control() != this && ADrag->Dropped() && ADrag->AcceptDrag &&
      ADrag->LookDragAction != TDragAction::dlaSuppression)
    DoDropInfos(ADrag, TDropTargetInfo::dtiReceiveDrop);
}

// ---- Scrolling while a drag hovers near the edge

void TTalmeoListe::DefilerPendantGlissement() {
  // Only a drag that would do something here scrolls: not a drag to the bin, nor one the owner gives no action.
  // Past the last cells the pointer is over the panel's scroll bars, which are widgets of their own here (the
  // drag gives each target its default action): there the action is the one the owner gave over the grid.
  const TGestionGlissement& gestion = TGestionGlissement::Instance();
  TDragControlTalmeo* drag = gestion.Glissement();
  if (!drag || drag != FGlissement) return;
  const TDragAction action = drag->DragTarget() == this ? drag->LookDragAction : FActionGlissement;
  if (action == TDragAction::dlaSuppression || action == TDragAction::dlaAucun) return;
  const QPoint point = mapFromGlobal(gestion.DernierePosition());
  TListOrqDrawInfo info;
  CalcDrawInfo(info);
  // Near the edge: over the fixed cells, or just past the last cells, as far as a scroll bar's breadth.
  const int32_t ascenseur = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const QRect interieur(QPoint(info.FixedBoundaryX, info.FixedBoundaryY),
                        QPoint(info.ListBoundaryX - 1, info.ListBoundaryY - 1));
  const QRect exterieur(0, 0, info.ListBoundaryX + ascenseur, info.ListBoundaryY + ascenseur);
  if (!exterieur.contains(point) || interieur.contains(point)) return;
  const auto vers = [](int32_t AValeur, int32_t ADebut, int32_t AFin) {
    return AValeur < ADebut ? -1 : AValeur >= AFin ? 1 : 0;
  };
  const TListCoord maxi = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, info);
  TListCoord haut = FTopLeft;
  // Held within the last scroll position: sideways only when the columns do not all fit.
  haut.X += vers(point.x(), info.FixedBoundaryX, info.ListBoundaryX);
  haut.Y += vers(point.y(), info.FixedBoundaryY, info.ListBoundaryY);
  Restreindre(haut, FFixedCols, FFixedRows, maxi.X, maxi.Y);
  if (haut != FTopLeft) MoveTopLeft(haut.X, haut.Y);
}

// ---- End of the drag this grid started

void TTalmeoListe::DoEndDrag(QWidget* ACible, const QPoint& AGlobal) {
  const QPoint point = mapFromGlobal(AGlobal);
  TDragControlTalmeo* drag = FGlissement;
  // The owner may free the list when it hears of the end or of the drop.
  const QPointer<TTalmeoListe> garde(this);
  const auto fin = qScopeGuard([this, garde] {
    if (!garde) return;
    FMinuterieGlissement.Arreter();
    FActionGlissement = TDragAction::dlaAucun;
    FCibleGlissement = FOrigineGlissement = {-1, -1};
    FControles->PourChaque([](TDrawControl& AControle) { AControle.RelacherSouris(); });
    FGlissement = nullptr;
    FGlissementDemande = false;
    FActionSouris = 0;
    EffacerSurvol();
    // The drag took the release: the grid's own release never comes.
    ReposSouris();
  });
  FListe->SurFinGlissement(ACible, point);
  if (!garde) return;
  if (ACible && ACible != this) ACible->update();
  if (!drag) return;
  if (drag->LookDragAction == TDragAction::dlaSuppression && !rect().contains(point)) {
    // Only a drop that was not cancelled and that no other control took throws the rows away (a control that
    // took it and was freed since is no longer named, but the drop was still taken).
    if (!drag->Cancelling() && !drag->Dropped()) DoSuppression();
    return;
  }
  if (!drag->AcceptDrag || !drag->Dropped()) return;
  if (ACible == this) {
    if (drag->LookDragAction == TDragAction::dlaChangerPosition ||
        drag->LookDragAction == TDragAction::dlaInsererDedans)
      DoDropInfos(drag, TDropTargetInfo::dtiExchangePos);
  } else {
    DoDropInfos(drag, TDropTargetInfo::dtiOuterDrop);
  }
}
