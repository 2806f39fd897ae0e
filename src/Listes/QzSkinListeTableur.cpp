// The spreadsheet-and-statistics mode of a list panel: the grid selects cells, whole rows and whole columns
// through lettered column headers and numbered row headers painted around it, and a statistics window placed
// against the panel's right edge shows figures of the selected cells.

#include "CommunProduits/Affichage/Fiches/I_QzForm.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Dessin/Couleur.h"
#include "Listes/AscenseursListe.h"
#include "Listes/CellulesListe.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/QzSkinListe.h"
#include "Listes/InstanciateursServicesListe.h"
#include "Serialisation/Tables/IndexXi.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <cmath>

using namespace Qt::StringLiterals;

ORQ_TEXTE(QzSkinListe_RS_QuitterModeTableur, "Quitter le mode \"Tableur et statistiques\"")

namespace {

// The statistics object as its window receives it.
class TSourceStatistiquesTableur : public TObjetInterfacable, public ISourceStatistiquesListe {
  ORQ_INTERFACES(TSourceStatistiquesTableur, TObjetInterfacable, ISourceStatistiquesListe)
 public:
  // The figures are shared with the panel, not copied: when QuitterModeTableur resets its own
  // pointer, they live on until the last holder releases this source.
  explicit TSourceStatistiquesTableur(std::shared_ptr<TGenStatsObject> AStatistiques)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FStatistiques(std::move(AStatistiques)) {}
  TGenStatsObject* Statistiques() override { return FStatistiques.get(); }

 private:
  std::shared_ptr<TGenStatsObject> FStatistiques;
};

// Gives null when no list services are installed; ActiverModeTableur then leaves the panel as it
// is.
IPtr<IInstanciateurStatistiquesListe> FabriqueFichesStatistiques() {
  const IPtr<IInstanciateursServicesListe> services = InstanciateursServicesListe();
  return services ? services->InstanciateurStatistiquesListe() : nullptr;
}

// The hourglass while a header click selects, the cursor given back afterwards.
class TSablierEntetes {
 public:
  // Qt stacks override cursors, so each one set needs exactly one restore. Tying the pair to a
  // scope ensures that, and a copy would restore once too often.
  TSablierEntetes() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TSablierEntetes() { QApplication::restoreOverrideCursor(); }
  TSablierEntetes(const TSablierEntetes&) = delete;
  TSablierEntetes& operator=(const TSablierEntetes&) = delete;
};

// The header cell under a client point of the panel: (column, 0) in the column band, (0, row) in the row band,
// (-2, -2) in the corner, the grid cell under the point over the grid, (-1, -1) elsewhere.
TListCoord EnteteTableurAuPoint(TQzCustomSkinListe& AListe, const QPoint& APoint) {
  TTalmeoListe* grille = AListe.Grille();
  const QRect g = grille->geometry();
  const bool gauche = APoint.x() < g.left(), haut = APoint.y() < g.top();
  if (gauche && haut) return {-2, -2};
  if (haut) {
    // The point lies above the grid, so ordinate 1 stands in for its own and only the column is
    // kept. With the grid's left edge at 40, a point at x = 100 asks for the cell at (60, 1).
    const TListCoord cellule = grille->MouseCoord(APoint.x() - g.left(), 1);
    return cellule.X < 0 ? TListCoord{-1, -1} : TListCoord{cellule.X, 0};
  }
  if (gauche) {
    const TListCoord cellule = grille->MouseCoord(1, APoint.y() - g.top());
    // Title rows have no header of their own to press: with one fixed row, row 0 gives (-1, -1).
    // The test also catches the negative row of a point below the rows.
    return cellule.Y < grille->FixedRows() ? TListCoord{-1, -1} : TListCoord{0, cellule.Y};
  }
  return grille->MouseCoord(APoint.x() - g.left(), APoint.y() - g.top());
}

// The panel's mouse on its header bands: a left press selects, a drag from a pressed header selects the rows or
// the columns it crosses, the release hands the selection to the statistics.
class TFiltreEntetesTableur : public QObject {
 public:
  explicit TFiltreEntetesTableur(TQzCustomSkinListe* AListe) : QObject(AListe), FListe(AListe) {}
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    if (AObjet != FListe) return false;
    switch (AEvenement->type()) {
      case QEvent::MouseButtonPress: return Appuyer(*static_cast<QMouseEvent*>(AEvenement));
      case QEvent::MouseMove: return Deplacer(*static_cast<QMouseEvent*>(AEvenement));
      case QEvent::MouseButtonRelease: return Relacher(*static_cast<QMouseEvent*>(AEvenement));
      case QEvent::Leave:
        // A pressed header is forgotten too, so moves that come after the pointer left no longer
        // extend a selection.
        if (FListe->ModeTableur()) FPressee = FSurvolee = {-1, -1};
        // The pointer left the list: the grid's hover goes at once, not at the next pointer watch. A panel
        // being destroyed still hears the pointer leave while its grid, already past its own destructor, goes.
        if (TTalmeoListe* grille = FListe->Grille(); grille && !FListe->EnDestruction()) grille->EffacerSurvol();
        FListe->update();
        return false;
      case QEvent::Enter: FSurvolee = {-1, -1}; return false;
      default: return false;
    }
  }

 private:
  // The panel's own presses and releases reach the screen like the grid's, in the grid's coordinates.
  QPoint PointGrille(const QMouseEvent& ASouris) const {
    return ASouris.position().toPoint() - FListe->Grille()->geometry().topLeft();
  }
  bool Appuyer(const QMouseEvent& ASouris) {
    // The former press is forgotten before the tests, so a press with another button, or outside
    // the mode, leaves no header from which a drag could go on.
    FPressee = FSurvolee = {-1, -1};
    FAppui = false;
    if (ASouris.button() != Qt::LeftButton || !FListe->ModeTableur()) return false;
    const QPoint point = ASouris.position().toPoint();
    const TListCoord entete = EnteteTableurAuPoint(*FListe, point);
    // The corner is (-2, -2) and is not kept as pressed: pressing it selects everything in
    // AppuyerEntetesTableur, but a drag from it selects nothing more.
    if (entete.X == 0 || entete.Y == 0) FPressee = FSurvolee = entete;
    FAppui = FListe->AppuyerEntetesTableur(point, ASouris.modifiers());
    // The press is reported once the selection is made, so the handlers find the new selection
    // already in place.
    if (FAppui) FListe->DoMouseDown(ASouris.button(), ASouris.modifiers(), PointGrille(ASouris));
    return FAppui;
  }
  bool Deplacer(const QMouseEvent& ASouris) {
    if (!FListe->ModeTableur()) return false;
    const TListCoord cellule = EnteteTableurAuPoint(*FListe, ASouris.position().toPoint());
    TTalmeoListe* grille = FListe->Grille();
    // With the left button up, a drag still marked as running ends here, so its selection is
    // completed even when its release was not received.
    if (!(ASouris.buttons() & Qt::LeftButton)) {
      // Over the headers the grid's hover has no cell left to show.
      FListe->TerminerGlissementEntetes();
      // FSurvolee holds the last cell met, so moving about inside one header clears the hover and
      // repaints once, not at each move.
      if (cellule.X >= -2 && cellule != FSurvolee && (cellule.X <= 0 || cellule.Y <= 0)) {
        grille->EffacerSurvol();
        FListe->update();
      }
      FSurvolee = cellule;
      return false;
    }
    // No header was pressed, so the move is left to the panel's normal handling.
    if (FPressee.X < 0) return false;
    // Between cells, or still over the same one, the move is consumed without selecting again.
    if (cellule.X < 0 || cellule.Y < 0 || cellule == FSurvolee) return true;
    FSurvolee = cellule;
    // This clears the columns' Selected marks and the former figures, so it comes before the new
    // selection is made.
    FListe->CommencerGlissementEntetes();
    TSablierEntetes sablier;
    // The pressed header fixes one end and the pointer the other. In a grid of five columns, a
    // drag from row 3 to row 6 selects the block from (0, 3) to (4, 6); from column 2 to column 5
    // it selects columns 2 to 5.
    if (FPressee.X == 0 && FPressee.Y > 0 && cellule.Y >= grille->FixedRows())
      grille->SelectionnerBlocCellules({0, FPressee.Y}, {grille->ColCount() - 1, cellule.Y});
    else if (FPressee.Y == 0)
      grille->SelectionnerPlageColonnes(FPressee.X, cellule.X);
    FListe->update();
    return true;
  }
  bool Relacher(const QMouseEvent& ASouris) {
    if (ASouris.button() != Qt::LeftButton) return false;
    // The drag and the press are both read and reset before they are combined. Inside a single ||
    // expression, a true first part would leave the second one set for the next release.
    const bool glissement = FListe->TerminerGlissementEntetes();
    const bool appui = std::exchange(FAppui, false);
    FPressee = {-1, -1};
    if (appui || glissement) FListe->DoMouseUp(ASouris.button(), ASouris.modifiers(), PointGrille(ASouris));
    return appui || glissement;
  }

  TQzCustomSkinListe* FListe;
  TListCoord FPressee{-1, -1}, FSurvolee{-1, -1};
  bool FAppui = false;
};

}  // namespace

void TQzCustomSkinListe::ActiverModeTableur() {
  const IPtr<IInstanciateurStatistiquesListe> fabrique = FabriqueFichesStatistiques();
  // An open window means that the mode is already running.
  if (!fabrique || FFicheStats) return;
  // The mode may already be on without a window, when the factory gave none. A further call then
  // only tries the window again and does not overwrite the saved options with those of the mode.
  if (!FModeTableur) {
    FStatistiques = std::make_shared<TGenStatsObjectListe>(FGrille);
    FModeTableur = true;
    FGrille->DebutMiseAJour();
    FOptionsAvantTableur = Options();
    FOrqOptionsAvantTableur = OrqOptions();
    TListOptions options = FOptionsAvantTableur;
    options.Inclure(TListOption::goRangeSelect).Inclure(TListOption::goCellSelect);
    TOrqOptions gardees;
    gardees.Inclure(TOrqOption::AvecDragMulti)
        .Inclure(TOrqOption::AvecCreation)
        .Inclure(TOrqOption::AvecSuppression)
        .Inclure(TOrqOption::AvecModification)
        .Inclure(TOrqOption::AvecDragDrop);
    // The product keeps the former options that are also in gardees, so those the grid did not
    // have are not added. The two selection options of the mode are then put in whatever the
    // former ones were.
    TOrqOptions orq = FOrqOptionsAvantTableur * gardees;
    orq.Inclure(TOrqOption::AvecMultiSelec).Inclure(TOrqOption::AvecSelectionFixedCol);
    SetOptions(options);
    SetOrqOptions(orq);
    FGrille->FinMiseAJour();
    // Moves over the header bands without a button reach the panel too: they clear the grid's hover.
    setMouseTracking(true);
    // BandesEntetesTableur gives a size only while the mode is on, so the layout is computed again
    // after each change of mode.
    Realigner();
    DoPostResize();
  }
  if (TMenuItem* element = FAscenseurV->ElementModeTableur())
    element->setText(u"DEBUG - "_s + QzSkinListe_RS_QuitterModeTableur.Texte());
  FFicheStats = fabrique->CreerFicheStats(
      this, IPtr<IInterface>(static_cast<ISourceStatistiquesListe*>(Creer<TSourceStatistiquesTableur>(FStatistiques))));
  auto* fiche = dynamic_cast<IQzForm*>(FFicheStats ? FFicheStats->Fenetre() : nullptr);
  if (!fiche) return;
  // The panel's top right corner in screen coordinates: a panel 600 wide whose left edge is at 100
  // on the screen puts the window at 700.
  fiche->PlacerA(mapToGlobal(QPoint(width(), 0)));
  fiche->Show();
  // The pointer turns null when the panel is destroyed, so a window closed after it does not call
  // into a dead object.
  const QPointer<TQzCustomSkinListe> soi(this);
  fiche->SetOnClose([soi] {
    if (soi) soi->QuitterModeTableur();
  });
}

void TQzCustomSkinListe::QuitterModeTableur() {
  if (!FFicheStats) return;
  // The field is emptied first, so a call coming back while the window closes stops at the test
  // above. The local reference keeps the window alive until the end of the method.
  const IPtr<IFicheStats> fiche = std::exchange(FFicheStats, nullptr);
  if (auto* fenetre = dynamic_cast<IWindowForm*>(fiche->Fenetre())) {
    // The callback goes before the window is hidden, or hiding it could lead back here.
    fenetre->SetOnClose(nullptr);
    fenetre->Hide();
  }
  if (FAscenseurV)
    if (TMenuItem* element = FAscenseurV->ElementModeTableur())
      element->setText(u"DEBUG - "_s + QzSkinListe_RS_ModeTableur.Texte());
  if (!FModeTableur) return;
  FModeTableur = false;
  FStatistiques.reset();
  // While the panel is being destroyed its grid may be past use, so the options and the layout are
  // not restored.
  if (FDestruction || !FGrille) return;
  // FModeTableur is already false, so this resets the columns' marks and cached figures without
  // emptying the window.
  InvaliderStatistiques();
  FGrille->DebutMiseAJour();
  SetOptions(FOptionsAvantTableur);
  SetOrqOptions(FOrqOptionsAvantTableur);
  FGrille->FinMiseAJour();
  setMouseTracking(false);
  Realigner();
  DoPostResize();
}

void TQzCustomSkinListe::RafraichirStatistiques() {
  if (!FFicheStats) return;
  // The finished selection goes to the statistics object, which the window then reads.
  if (FStatistiques && FGrille) {
    // Cells and values come from one reading of the selection, so that the two lists describe the
    // same cells.
    std::vector<TValeurCellule> valeurs;
    const QList<TypeInfosCell> cellules = FGrille->InfosCellulesSelection(&valeurs);
    FStatistiques->SetCellsValeurs(-1, &cellules, valeurs);
  }
  FFicheStats->Actualiser();
}

void TQzCustomSkinListe::InvaliderStatistiques() {
  if (FDestruction || !FGrille) return;
  for (TAbstractInfoColonneBase* colonne : FGrille->ColonnesCreation()) {
    // The cached cells belong to the former selection. Selected goes as well, since
    // CliquerEnteteColonne reads it to reverse or extend a selection.
    if (colonne->FStatInfosCell) colonne->FStatInfosCell->clear();
    colonne->Selected = false;
    colonne->Highlighted = false;
  }
  if (FModeTableur && FFicheStats) FFicheStats->Vider();
}

void TQzCustomSkinListe::DebutSelectionStatistiques() {
  InvaliderStatistiques();
  if (FModeTableur && FFicheStats) FFicheStats->SignalerSelection();
}

// Each header crossed starts the selection again; the figures wait for the end of the drag.
void TQzCustomSkinListe::CommencerGlissementEntetes() {
  FGlissementEntetes = true;
  DebutSelectionStatistiques();
}

bool TQzCustomSkinListe::TerminerGlissementEntetes() {
  // Reading and clearing the mark in one step completes a drag once: after the release, the next
  // move without a button finds false and does not run DoSelection again.
  if (!std::exchange(FGlissementEntetes, false)) return false;
  DoSelection();
  return true;
}

bool TQzCustomSkinListe::SelectionnerArticle(uint32_t ANumeroArticle) {
  const IPtr<IInterfaceurListe> interfaceur = GetInterfaceur();
  TIndexComparaison_* index = interfaceur ? interfaceur->GetIndexAffichage() : nullptr;
  // Positions count from 1, and 0 stands for an article that is not displayed. The lookup comes
  // before the selection is cleared, so a failed call leaves the selection as it was.
  const int32_t position = index && ANumeroArticle != 0 ? index->PositionDe(ANumeroArticle) : 0;
  if (position <= 0) return false;
  FGrille->ViderSelection();
  FGrille->AppliquerSelection({position});
  FGrille->AmenerLigneSelectionneeEnVue();
  return true;
}

// ---- Headers

QSize TQzCustomSkinListe::BandesEntetesTableur() const {
  if (!FModeTableur || !FGrille) return {0, 0};
  const QFontMetrics mesures(FGrille->font());
  // The row band is as wide as the row count after two blanks, so 1200 rows reserve room for four
  // digits. The column band is 1.2 times the font height, cut to a whole pixel: a height of 16
  // gives 19.
  return {mesures.horizontalAdvance(u"  "_s + QString::number(FGrille->RowCount())),
          static_cast<int>(std::trunc(1.2 * mesures.height()))};
}

void TQzCustomSkinListe::CliquerEnteteLigne(int32_t ARow, Qt::KeyboardModifiers AShift) {
  // Title rows and rows outside the grid are ignored, and DoSelection does not run for them.
  if (ARow < FGrille->FixedRows() || ARow >= FGrille->RowCount()) return;
  TGridCellsSelection& cellules = FGrille->FCellulesSelectionnees;
  const int32_t derniere = FGrille->ColCount() - 1;
  if (AShift & Qt::ControlModifier) {
    // Ctrl reverses the row: its cells go, and come back when its first cell was not selected.
    const bool premiere = cellules.Contient({0, ARow});
    cellules.RetirerSi([ARow](const TListCoord& ACell) { return ACell.Y == ARow; });
    if (!premiere)
      for (int32_t c = 0; c <= derniere; ++c) cellules.Ajouter({c, ARow});
  } else if ((AShift & Qt::ShiftModifier) && cellules.Nombre() > 0) {
    // Shift extends from the first cell of the selection: if it is in row 4, a click on row 9
    // selects rows 4 to 9 whole. With nothing selected, the click counts as a plain one.
    FGrille->SelectionnerBlocCellules({0, cellules.front().Y}, {derniere, ARow});
  } else {
    FGrille->SelectionnerBlocCellules({0, ARow}, {derniere, ARow});
  }
  DoSelection();
}

void TQzCustomSkinListe::CliquerEnteteColonne(int32_t ACol, Qt::KeyboardModifiers AShift) {
  TAbstractInfoColonneBase* colonne = FGrille->GetInfoColonneAffichee(ACol);
  if (!colonne) return;
  if (AShift & Qt::ControlModifier) {
    FGrille->SelectionnerColonne(ACol, !colonne->Selected);
  } else if (AShift & Qt::ShiftModifier) {
    // Shift extends from the leftmost selected column, not from the last one clicked. With columns
    // 2 and 5 selected, a click on column 7 gives the range 2 to 7.
    int32_t premiere = -1;
    for (int32_t c = 0; c < FGrille->FColonnesAffichees.Nombre() && premiere < 0; ++c)
      if (FGrille->FColonnesAffichees[static_cast<size_t>(c)]->Selected) premiere = c;
    // No column is selected to extend from, so the click selects its own column alone.
    if (premiere < 0)
      FGrille->SelectionnerColonneSeule(ACol);
    else
      FGrille->SelectionnerPlageColonnes(premiere, ACol);
  } else {
    FGrille->SelectionnerColonneSeule(ACol);
  }
  DoSelection();
}

bool TQzCustomSkinListe::AppuyerEntetesTableur(const QPoint& APoint, Qt::KeyboardModifiers AShift) {
  if (!FModeTableur) return false;
  const QRect grille = FGrille->geometry();
  // The top of the first data row, in the panel's coordinates: a grid at 20 with a title row 25
  // high gives 45.
  const int32_t hautDonnees = grille.top() + FGrille->CellRect(0, FGrille->FixedRows(), false).Top;
  const bool gauche = APoint.x() < grille.left();
  const bool haut = APoint.y() < grille.top();
  if (!gauche && !haut) return false;
  {
    TSablierEntetes sablier;
    // The corner reaches down past the title rows. With the grid at 20 and the data at 45, a click
    // in the left band at 30 still selects everything.
    if (gauche && APoint.y() < hautDonnees) {
      SelectionnerTout();
    } else if (haut && !gauche) {
      const TListCoord cellule = FGrille->MouseCoord(APoint.x() - grille.left(), 1);
      if (cellule.X >= 0) CliquerEnteteColonne(cellule.X, AShift);
    } else if (gauche && APoint.y() >= grille.top()) {
      const TListCoord cellule = FGrille->MouseCoord(1, APoint.y() - grille.top());
      if (cellule.Y >= 0) CliquerEnteteLigne(cellule.Y, AShift);
    }
  }
  // The panel took the click, so the focus goes to the grid for the keys that follow, even when no
  // cell was found under the point.
  FGrille->setFocus();
  return true;
}

void TQzCustomSkinListe::PeindreEntetesTableur(QPainter& APeintre) {
  if (!FModeTableur || !FGrille) return;
  const QRect grille = FGrille->geometry();
  const QColor lignes = TColorVersQColor(FGrille->CouleurLignes());
  const QColor texte = TColorVersQColor(FGrille->CouleurTexteCellule({TOrqDrawState::gdFixed}, clNone));
  const QColor fond = TColorVersQColor(FGrille->CouleurFondCellule({TOrqDrawState::gdFixed}));
  const QColor marque = TColorVersQColor(FGrille->CouleurFondCellule({TOrqDrawState::gdSelected}));
  APeintre.setFont(FGrille->font());
  const auto entete = [&](const QRect& ARect, const QString& ALibelle) {
    APeintre.fillRect(ARect, fond);
    APeintre.setPen(lignes);
    // Qt draws a rectangle's outline one pixel beyond its width and height, so it is shrunk to
    // stay inside the filled area.
    APeintre.drawRect(ARect.adjusted(0, 0, -1, -1));
    APeintre.setPen(texte);
    APeintre.drawText(ARect, Qt::AlignCenter, ALibelle);
  };
  const int32_t bord = LargeurCadre();
  const int32_t hautDonnees = grille.top() + FGrille->CellRect(0, FGrille->FixedRows(), false).Top;
  // A QRect made of two points includes both of them, hence the -1 on the right and bottom edges.
  entete(QRect(QPoint(bord, 0), QPoint(grille.left() - bord - 1, hautDonnees - 1)), QString());
  QSet<int32_t> lignesMarquees, colonnesMarquees;
  // The rows and columns to mark are gathered once, so that each header painted needs only a
  // lookup and not a pass over the selection.
  for (const TListCoord& cellule : FGrille->FCellulesSelectionnees) {
    lignesMarquees.insert(cellule.Y);
    colonnesMarquees.insert(cellule.X);
  }
  for (int32_t r = FGrille->TopRow(); r < FGrille->RowCount(); ++r) {
    const TRect rect = FGrille->CellRect(0, r, true);
    if (rect.Bottom <= rect.Top) break;
    // The zone is cut at the bottom of the grid, so the header of a row shown in part does not run
    // below it.
    const QRect zone(QPoint(bord, grille.top() + rect.Top),
                     QPoint(grille.left() - bord - 1, std::min(grille.top() + rect.Bottom, grille.bottom()) - 1));
    entete(zone, LibelleEnteteLigne(r));
    // A selected row shows as a strip two pixels wide against the grid, and not by another header
    // background.
    if (lignesMarquees.contains(r)) APeintre.fillRect(grille.left() - 2, zone.top(), 2, zone.height(), marque);
  }
  const auto enteteColonne = [&](int32_t ACol, bool ADefilante) {
    const TRect rect = FGrille->CellRect(ACol, 0, true);
    // A column with no width on screen gives false, which ends the loop over the scrolling columns
    // below. The fixed columns ignore that answer and are not marked as selected.
    if (rect.Right <= rect.Left) return false;
    const QRect zone(QPoint(grille.left() + rect.Left, bord), QPoint(grille.left() + rect.Right - 1, grille.top() - 1));
    entete(zone, LibelleEnteteColonne(ACol));
    if (ADefilante && colonnesMarquees.contains(ACol))
      APeintre.fillRect(zone.left(), grille.top() - 2, zone.width(), 2, marque);
    return true;
  };
  for (int32_t c = 0; c < FGrille->FixedCols(); ++c) enteteColonne(c, false);
  for (int32_t c = FGrille->LeftCol(); c < FGrille->ColCount(); ++c)
    if (!enteteColonne(c, true)) break;
}

// ---- Hooks of the bars

void TQzCustomSkinListe::InstallerEntetesTableur() {
  // The filter has the panel as its parent, which deletes it; no pointer to it needs keeping.
  installEventFilter(new TFiltreEntetesTableur(this));
  // The direction is read from FModeTableur at each call, so the same action enters and leaves the
  // mode.
  BasculerModeTableur = [this] {
    if (FModeTableur)
      QuitterModeTableur();
    else
      ActiverModeTableur();
  };
}
