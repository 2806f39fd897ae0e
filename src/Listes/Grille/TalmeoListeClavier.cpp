// The grid's keyboard: moving the current cell and scrolling, extending the selection with Shift, expanding and
// collapsing grouping rows with the horizontal arrows, and the type-ahead search that selects the row whose
// sorted column starts with what the user types.
#include "Listes/Grille/TalmeoListe.h"

#include "Listes/Grille/TypeInfoColonne.h"
#include "Serialisation/Tables/IndexXi.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <QKeyEvent>
#include <QTimerEvent>
#include <algorithm>
#include <array>

// Timer 4 of the grid: the end of the type-ahead search.
class TTalmeoListe::TCibleMinuterieRecherche : public QObject {
 public:
  // The target only exists to receive the timer's events apart from the grid's own; it acts on the
  // grid through FGrille.
  explicit TCibleMinuterieRecherche(TTalmeoListe* AGrille) : FGrille(AGrille) {}
  TMinuterieFenetre FMinuterie{this};

 protected:
  // An event of another timer is left alone. The timer is stopped before the text is cleared,
  // since a QObject timer repeats until it is killed. The redraw comes last: RectCadreRecherche is
  // empty once the text is, so the frame goes away.
  void timerEvent(QTimerEvent* AEvent) override {
    if (!FMinuterie.EstMienne(AEvent)) return;
    FMinuterie.Arreter();
    FGrille->ReinitialiserRecherche();
    FGrille->RedessinerSurcouche();
  }

 private:
  // Not owned: the grid holds this object through FCibleRecherche.
  TTalmeoListe* FGrille;
};

namespace {

// The keys that put the grid in the erSelecting state while Shift is down. Home and End extend a
// selection too, but without passing through that state.
bool EstToucheExtension(int AKey) {
  return AKey == Qt::Key_PageUp || AKey == Qt::Key_PageDown || AKey == Qt::Key_Left || AKey == Qt::Key_Up ||
         AKey == Qt::Key_Right || AKey == Qt::Key_Down;
}

bool EstToucheModificateur(int AKey) {
  return AKey == Qt::Key_Control || AKey == Qt::Key_Shift || AKey == Qt::Key_Alt || AKey == Qt::Key_Meta;
}

// Kinds of cells whose texts are not searched.
bool GenreNonCherche(TypeDrawCell AGenre) {
  return AGenre == TypeDrawCell::dwDefault || AGenre == TypeDrawCell::dwImage ||
         AGenre == TypeDrawCell::dwVornFont || AGenre == TypeDrawCell::dwCoche;
}

// 1.3 s after one character, up to 2.5 s for five or more.
int32_t DelaiRechercheSaisie(const QString& ATexte) {
  // Three characters give 1000 + 300 * 3 = 1900 ms. A text emptied with Backspace still gets 1000
  // ms.
  return 1000 + 300 * static_cast<int32_t>(std::min<qsizetype>(5, ATexte.size()));
}

}  // namespace

// The target is created at the first search. ReinitialiserRecherche tests FCibleRecherche itself,
// so that ending a search never creates a timer.
TMinuterieFenetre& TTalmeoListe::MinuterieRecherche() {
  if (!FCibleRecherche) FCibleRecherche = std::make_shared<TCibleMinuterieRecherche>(this);
  return FCibleRecherche->FMinuterie;
}

// ---- Moving between rows

bool TTalmeoListe::LigneSuivante(TListCoord& ACell) {
  // Walks down to the first row PeutSelectionner accepts. When none is left, ACell.Y has run to
  // FRowCount and is put back to its start, and the result is false.
  const int32_t depart = ACell.Y;
  bool trouvee = false;
  for (ACell.Y = depart + 1; ACell.Y < FRowCount; ++ACell.Y)
    if (PeutSelectionner(ACell, false)) {
      trouvee = true;
      break;
    }
  // The bound is tested first, so GetRowHeights is never asked about row FRowCount. A found row of
  // height 0 is refused as well, and ACell stays where it was.
  if (ACell.Y >= FRowCount || GetRowHeights(ACell.Y) <= 0) ACell.Y = depart;
  return trouvee && ACell.Y != depart;
}

// The loop stops short of the first data row, which is then taken as the fallback. With FFixedRows
// at 1 and a start at row 5, rows 4, 3 and 2 are asked and row 1 is taken if they refuse. From row
// 1 the maximum gives row 1 again, so the result is false.
bool TTalmeoListe::LignePrecedente(TListCoord& ACell) {
  const int32_t depart = ACell.Y;
  bool trouvee = false;
  for (ACell.Y = depart - 1; ACell.Y > FFixedRows; --ACell.Y)
    if (PeutSelectionner(ACell, false)) {
      trouvee = true;
      break;
    }
  // The first data row is reached without asking.
  if (!trouvee) ACell.Y = std::max(ACell.Y, FFixedRows);
  if (ACell.Y < 0 || ACell.Y >= FRowCount || GetRowHeights(ACell.Y) <= 0) ACell.Y = depart;
  return ACell.Y != depart;
}

// Only computes the new top-left cell; the caller scrolls. A cell out of view becomes the first
// one rather than the last: with the top at 10 and a page of 5, rows 10 to 14 leave it alone and
// row 15 makes it 15.
void TTalmeoListe::RendreCelluleVisible(TListCoord& ATopLeft, const TListCoord& ACell, const TListCoord& APage) {
  if (ACell.X < ATopLeft.X || ACell.X > ATopLeft.X + APage.X) ATopLeft.X = ACell.X;
  if (ACell.Y < ATopLeft.Y || ACell.Y > ATopLeft.Y + APage.Y - 1) ATopLeft.Y = ACell.Y;
}

// ---- Grouping levels

bool TTalmeoListe::ArticleDeLigneAvecNiveaux(int32_t ARow, uint32_t& AArticle) const {
  // False without an interfaceur or without a tree, which is what lets callers that get true use
  // FInterfaceur without testing it.
  AArticle = 0;
  return FInterfaceur && FInterfaceur->GetAvecArborescence() && ArticleDeLigne(ARow, AArticle);
}

// The interfaceur answers first, then the shown columns may complete the answer, up to the first
// that returns true. The article number is written again and EstDeployable asked again after them,
// in case a column changed either. On false, ACumul must not be relied upon.
bool TTalmeoListe::InfosCumulDeployables(uint32_t AArticle, TypeInfoCumul& ACumul) {
  ACumul = TypeInfoCumul();
  if (!FInterfaceur || !FInterfaceur->GetInfosCumul(AArticle, ACumul)) return false;
  ACumul.NumeroArticle = AArticle;
  if (!ACumul.EstDeployable()) return false;
  TypeInfosCell brouillon;
  for (TAbstractInfoColonneBase* colonne : FColonnesAffichees)
    if (colonne && colonne->CompleterInfosCumul(AArticle, ACumul, brouillon)) break;
  ACumul.NumeroArticle = AArticle;
  return ACumul.EstDeployable();
}

// Nothing is expanded or collapsed while the list shows its search. The work is handed over as a
// function, so that DeployerEnGardantSelection can surround it with what keeps the selection.
void TTalmeoListe::Deployer(const TypeInfoCumul& ACumul, bool ADeployer) {
  if (!FInterfaceur || FListe->RechercheAffichee()) return;
  DeployerEnGardantSelection(ADeployer, ACumul.NumeroArticle, [&](auto& AEtat, auto& ALignes) {
    return FInterfaceur->DeployerNumero(ACumul.NumeroArticle, ADeployer, AEtat, ALignes);
  });
}

// ---- Sort column and its cells

TAbstractInfoColonneBase* TTalmeoListe::ColonneTri() const { return ColonneEn(FListe->ColonneTri(1)); }

// The interfaceur's first sort direction takes precedence over the list's own; -1 means descending
// in both.
bool TTalmeoListe::TriDecroissant() const {
  if (FInterfaceur) return FInterfaceur->GetSensTris()[0] == -1;
  return FListe->SensTri(1) == -1;
}

// Reads the column's cells into FCellulesStat, in row order. An unknown column leaves the list
// empty. Mode 2 asks for the cells as the search needs them, any other mode for statistics.
void TTalmeoListe::RemplirCellulesColonne(int32_t ACol, int32_t AMode) {
  FCellulesStat.clear();
  if (!ColonneEn(ACol)) return;
  FCellulesStat.reserve(std::max(0, FRowCount - FFixedRows));
  const TypeInfoCellExport genre = AMode == 2 ? TypeInfoCellExport::iceParseur : TypeInfoCellExport::iceStat;
  ParcourirEnCapture([&] {
    for (int32_t r = FFixedRows; r < FRowCount; ++r) {
      if (GetRowHeights(r) <= 0) continue;
      TypeInfosCell cellule = InfosCelluleCapturee({ACol, r}, genre);
      // Hidden rows are skipped, so an index in FCellulesStat is not a row offset: the position
      // kept in the cell is the only way back to its row.
      cellule.FCellPos = QPoint(ACol, r);
      // The grouping level of the row; 0 for a plain row or the last level.
      TypeInfoCumul cumul;
      // Level 2 of 3 is kept as 2, level 3 of 3 becomes 0. RestreindreRechercheAuNiveau applies
      // the same rule to the reference row, and the two must agree for the search to compare them.
      cellule.Level = CumulLigne(r, cumul) && cumul.FLevel < cumul.FLevelMax ? cumul.FLevel : 0;
      FCellulesStat.append(std::move(cellule));
    }
  });
}

// Counts the kinds in a table indexed by one byte, so no index can leave it. The strict comparison
// gives a tie to the kind that reached the count first: A, B, B, A gives B. An empty list gives
// dwDefault, which GenreNonCherche refuses.
TypeDrawCell TTalmeoListe::GenreDominant(const QList<TypeInfosCell>& ACellules) {
  std::array<int32_t, 256> comptes{};
  TypeDrawCell dominant = TypeDrawCell::dwDefault;
  int32_t maximum = 0;
  for (const TypeInfosCell& c : ACellules) {
    const int32_t n = ++comptes[static_cast<uint8_t>(c.FDrawCell)];
    if (n > maximum) {
      maximum = n;
      dominant = c.FDrawCell;
    }
  }
  return dominant;
}

namespace {

// The first row shown (height > 0) from ALigne on in the direction APas (+1, -1); ALigne when none.
int32_t LigneMontreeDepuis(const TTalmeoListe& AGrille, int32_t ALigne, int32_t APas) {
  for (int32_t r = ALigne; r >= AGrille.FixedRows() && r < AGrille.RowCount(); r += APas)
    if (AGrille.GetRowHeights(r) > 0) return r;
  return ALigne;
}

}  // namespace

// ---- KeyDown

void TTalmeoListe::keyPressEvent(QKeyEvent* AEvent) {
  // Handlers say they used a key by changing what they are given: the key code becomes 0, the
  // character becomes null. Both are local copies, so the event itself keeps its key.
  int touche = AEvent->key();
  const Qt::KeyboardModifiers shift = AEvent->modifiers();
  if (touche == Qt::Key_Escape || touche == Qt::Key_Return || touche == Qt::Key_Enter) {
    // Escape and Return are the keys of the dialog the list sits in (its cancel, its default button): the list
    // keeps them only when it uses them, for its owner's handler, a typed search to end or an editable cell.
    FDeploiementClavier = false;
    FListe->DoKeyDown(touche, shift);
    bool utilisee = touche == 0;
    if (!utilisee && !shift.testAnyFlags(Qt::ControlModifier | Qt::AltModifier)) {
      const bool echap = AEvent->key() == Qt::Key_Escape;
      // Read before KeyPress, which clears the text on Escape. The nulled character could not
      // tell, as KeyPress nulls Escape even when no search was running.
      if (echap) utilisee = !FRechercheSaisie.isEmpty();
      QChar caractere = echap ? QChar(0x1b) : QChar(u'\r');
      KeyPress(caractere, shift);
      if (!echap) utilisee = caractere.isNull();
      // Escape on the creation row gives the panel its selection displays back.
      if (echap && EstEditable() && FActionSouris == asEditionCreation) FListe->DoSelection();
    }
    if (utilisee)
      AEvent->accept();
    else
      QWidget::keyPressEvent(AEvent);
    return;
  }
  if (touche == Qt::Key_Control) AfficherCadreCtrl();
  KeyDown(touche, shift);
  bool traitee = touche == 0;
  const QString texte = AEvent->text();
  if (!texte.isEmpty()) {
    QChar caractere = texte.at(0);
    KeyPress(caractere, shift);
    // KeyPress leaves a searched character as it is; a search text that is not empty is the sign
    // that it was taken, and it keeps the key from going on to the parent widget.
    traitee = traitee || caractere.isNull() || !FRechercheSaisie.isEmpty();
  }
  if (traitee)
    AEvent->accept();
  else
    QWidget::keyPressEvent(AEvent);
}

// Computes a candidate cell, then lets AppliquerDeplacementClavier accept or refuse it; FCurrent
// is not touched in the switch. The owner's handler comes first and can stop everything by setting
// AKey to 0. A refused key, or a grid without data rows, also ends with 0, so it counts as used.
void TTalmeoListe::KeyDown(int& AKey, Qt::KeyboardModifiers AShift) {
  FDeploiementClavier = false;
  FListe->DoKeyDown(AKey, AShift);
  if (AKey == 0) return;
  if (!AccepteTouche(AKey, AShift) || FFixedRows >= FRowCount) {
    AKey = 0;
    return;
  }
  if (EstToucheModificateur(AKey)) return;
  const bool ctrl = AShift.testFlag(Qt::ControlModifier), maj = AShift.testFlag(Qt::ShiftModifier);
  const bool cellules = FOptions.Contient(TListOption::goCellSelect);
  TListCoord nouveau = FCurrent, nouveauHaut = FTopLeft;
  TListOrqDrawInfo info;
  CalcDrawInfo(info);
  const TListCoord page = TaillePage(info);
  const bool extension = maj && EstToucheExtension(AKey);
  if (extension) {
    // Each way out after this point has to set the state back to erNormal, including the early
    // return of Delete.
    FEtatGrille = erSelecting;
    FListe->SelectionEnCours();
  }
  switch (AKey) {
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (ctrl) break;
      if (cellules)
        DeplacerDansFusion(nouveau, AKey == Qt::Key_Right);
      else
        DeplacerDansNiveaux(nouveau, AKey == Qt::Key_Right);
      break;
    case Qt::Key_Up:
      // Ctrl moves the top row instead of the current one: the view scrolls and the selection
      // stays.
      if (ctrl)
        LignePrecedente(nouveauHaut);
      else if (nouveau.Y > FFixedRows)
        LignePrecedente(nouveau);
      break;
    case Qt::Key_Down:
      if (ctrl)
        LigneSuivante(nouveauHaut);
      else if (nouveau.Y < FRowCount - 1)
        LigneSuivante(nouveau);
      break;
    case Qt::Key_PageUp:
      // With Ctrl, the first scrolling row on screen. Without it, one page up: with FFixedRows at
      // 1 and a page of 10, row 15 goes to 5, while row 10 goes to 1.
      if (ctrl)
        nouveau.Y = FTopLeft.Y;
      else
        nouveau.Y = nouveau.Y > FFixedRows + page.Y - 1 ? nouveau.Y - page.Y : FFixedRows;
      break;
    case Qt::Key_PageDown:
      // With Ctrl, the last row wholly on screen. Without it, one page down: with 30 rows and a
      // page of 10, row 18 goes to 28, while row 19 goes to the last row, 29.
      if (ctrl)
        nouveau.Y = info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vComplete);
      else
        nouveau.Y = nouveau.Y < FRowCount - 1 - page.Y ? nouveau.Y + page.Y : FRowCount - 1;
      break;
    // The first and last rows shown: hidden rows (height 0) at either end are no place to go.
    case Qt::Key_Home:
      if (ctrl)
        nouveau = {FFixedCols, LigneMontreeDepuis(*this, FFixedRows, 1)};
      else if (cellules)
        nouveau.X = FFixedCols;
      else
        nouveau.Y = LigneMontreeDepuis(*this, FFixedRows, 1);
      break;
    case Qt::Key_End:
      if (ctrl)
        nouveau = {FColCount - 1, LigneMontreeDepuis(*this, FRowCount - 1, -1)};
      else if (cellules)
        nouveau.X = FColCount - 1;
      else
        nouveau.Y = LigneMontreeDepuis(*this, FRowCount - 1, -1);
      break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift; both go backwards.
      if (!ctrl && FOptions.Contient(TListOption::goTabs))
        CelluleTabulation(nouveau, AKey == Qt::Key_Tab && !maj);
      break;
    case Qt::Key_Delete:
      if (ctrl) break;
      SupprimerSelection();
      FEtatGrille = erNormal;
      return;
    default: break;
  }
  if (nouveau != FCurrent) Restreindre(nouveau, 0, FFixedRows, FColCount - 1, FRowCount - 1);
  if (ctrl && (AKey == Qt::Key_Up || AKey == Qt::Key_Down) && nouveauHaut != FTopLeft)
    DefilerVers(nouveauHaut, info);
  // Shift+Tab goes back one cell; it extends nothing.
  const bool etendre = maj && AKey != Qt::Key_Tab && AKey != Qt::Key_Backtab;
  // True only when a move was tried and refused; the grid then does not take the focus.
  const bool termine =
      nouveau != FCurrent && !AppliquerDeplacementClavier(nouveau, nouveauHaut, page, info, etendre, AKey);
  // A Shift extension ends with its key.
  if (extension) FEtatGrille = erNormal;
  if (!termine && isVisible()) setFocus();
}

// Limits the top-left cell to the furthest one that CalcMaxTopLeft allows for the last cell, so
// scrolling does not run past the end, and moves only if something changed.
void TTalmeoListe::DefilerVers(TListCoord AHaut, const TListOrqDrawInfo& AInfo) {
  Restreindre(AHaut, FFixedCols, FFixedRows, CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, AInfo).X,
              CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, AInfo).Y);
  if (AHaut != FTopLeft) MoveTopLeft(AHaut.X, AHaut.Y);
}

bool TTalmeoListe::AppliquerDeplacementClavier(const TListCoord& ANouveau, TListCoord AHaut, const TListCoord& APage,
                                              const TListOrqDrawInfo& AInfo, bool AShift, int& AKey) {
  if (!PeutSelectionner(ANouveau, true)) {
    // A row that cannot be selected is only brought into view; the key is left to others.
    if (FOrqOptions.Contient(TOrqOption::SansSelection)) return false;
    RendreCelluleVisible(AHaut, ANouveau, APage);
    // The view returns to the first scrolling column, but the current cell keeps its own column.
    // The selection is untouched; moving FCurrent makes the next key start from this row.
    MoveTopLeft(FFixedCols, AHaut.Y);
    FCurrent = {FCurrent.X, ANouveau.Y};
    Invalider();
    return false;
  }
  // A move ends the typed search and drops its cached cells, so the next one reads the column
  // again.
  ReinitialiserRecherche();
  FListe->AppliquerGenreSelection(ANouveau);
  const bool multi = FOrqOptions.Contient(TOrqOption::AvecMultiSelec);
  if (!FOptions.Contient(TListOption::goCellSelect)) {
    // Extending needs something selected to start from; otherwise Shift selects the row alone.
    if (multi && AShift && !FLignesSelectionnees.empty())
      EtendrePlageLignes(ANouveau);
    else
      SelectionnerLigneSeule(ANouveau);
  } else if (multi && AShift && !FCellulesSelectionnees.empty()) {
    // The first selected cell is the fixed corner of the block.
    SelectionnerBlocCellules(FCellulesSelectionnees.front(), ANouveau);
  } else {
    SelectionnerCelluleSeule(ANouveau);
  }
  const TListCoord ancienHaut = AHaut;
  RendreCelluleVisible(AHaut, ANouveau, APage);
  if (AHaut != ancienHaut) DefilerVers(AHaut, AInfo);
  FCurrent = ANouveau;
  // Tells keyPressEvent that the key was used.
  AKey = 0;
  return true;
}

// Qt offers Tab to this method before keyPressEvent. Answering false is what lets the key reach
// KeyDown and move the cell.
bool TTalmeoListe::focusNextPrevChild(bool ANext) {
  if (FOptions.Contient(TListOption::goTabs)) return false;
  return QWidget::focusNextPrevChild(ANext);
}

// The next cell of the reading order (the previous one backwards), the row changing past its ends.
void TTalmeoListe::CelluleTabulation(TListCoord& ACell, bool ASuivante) {
  if (ASuivante) {
    if (ACell.X + 1 < FColCount) {
      ++ACell.X;
    } else if (ACell.Y + 1 < FRowCount) {
      // With 4 columns of which 1 is fixed, the cell after {3, 5} is {1, 6}, and the way back
      // gives {3, 5}. At either end of the grid the cell is unchanged, which KeyDown takes as no
      // move.
      ACell = {FFixedCols, ACell.Y + 1};
    }
  } else if (ACell.X - 1 >= FFixedCols) {
    --ACell.X;
  } else if (ACell.Y - 1 >= FFixedRows) {
    ACell = {FColCount - 1, ACell.Y - 1};
  }
}

// An arrow crosses a merged range in one step, wherever the current cell lies in it: in a merge of
// columns 2 to 4, Right goes to 5 and Left to 1.
void TTalmeoListe::DeplacerDansFusion(TListCoord& ACell, bool ADroite) {
  TypeFusion fusion;
  const bool fusionnee = FusionContenant(FCurrent, fusion, true);
  if (fusionnee) ACell.X = fusion.Premiere;
  if (ADroite)
    ACell.X = std::clamp((fusionnee ? fusion.Derniere : FCurrent.X) + 1, 0, FColCount - 1);
  else
    ACell.X = std::clamp(ACell.X - 1, 0, FColCount - 1);
}

// Left collapses an expanded row, otherwise goes to its parent; Right expands a collapsed row,
// otherwise goes to its first child. Expanding or collapsing leaves ACell alone, so one key never
// does both.
void TTalmeoListe::DeplacerDansNiveaux(TListCoord& ACell, bool ADroite) {
  uint32_t article = 0;
  if (!ArticleDeLigneAvecNiveaux(ACell.Y, article)) return;
  // KeyDown and the Escape and Return path clear this flag, so it holds only until the next key.
  FDeploiementClavier = true;
  // The current row's arrow shows the keyboard's place (DessinerFlecheDeploiement).
  Invalider();
  TypeInfoCumul cumul;
  const bool deployable = InfosCumulDeployables(article, cumul);
  TIndexComparaison_* index = FInterfaceur->GetIndexAffichage();
  if (!ADroite) {
    if (deployable && cumul.FEstDeploye) {
      Deployer(cumul, false);
    } else if (const uint32_t parent = FInterfaceur->GetNumeroParent(article)) {
      const int32_t position = index->PositionDe(parent);
      // Positions in the display index start at 1: with 2 fixed rows, position 1 is grid row 2. A
      // position of 0 or less means the article is not shown, and the cell stays.
      if (position > 0) ACell.Y = position + FFixedRows - 1;
    }
    return;
  }
  if (deployable && !cumul.FEstDeploye) {
    Deployer(cumul, true);
    return;
  }
  // The children are not assumed to come in display order, so the smallest shown position is kept:
  // 7, 5, 9 gives 5.
  int32_t premier = 0;
  for (const uint32_t fils : FInterfaceur->GetListeFils(article, true, false)) {
    const int32_t position = index->PositionDe(fils);
    if (position > 0 && (premier == 0 || position < premier)) premier = position;
  }
  if (premier > 0) ACell.Y = premier + FFixedRows - 1;
}

// ---- KeyPress and the type-ahead search

void TTalmeoListe::KeyPress(QChar& AKey, Qt::KeyboardModifiers AShift) {
  // Characters typed with Ctrl or Alt belong to shortcuts, not to the search.
  if (AShift.testFlag(Qt::ControlModifier) || AShift.testFlag(Qt::AltModifier)) return;
  if (AKey == u'\r') {
    // Return is used up only by an editable cell; in other cases it stays set and keyPressEvent
    // passes it on.
    if (EstEditable()) AKey = QChar();
    ReinitialiserRecherche();
    return;
  }
  if (FFixedRows >= FRowCount) return;
  const bool retour = AKey == u'\b', echap = AKey == QChar(0x1b);
  if (!(AKey.isLetterOrNumber() || AKey.isPunct() || AKey.isSymbol() || retour || echap || AKey == u' ')) return;
  if (retour) {
    // Does nothing on an empty text. The search still runs with the shortened text, so the
    // selection follows it back.
    FRechercheSaisie.chop(1);
  } else if (echap) {
    DefinirZonesAnimees({});
    if (!FRechercheSaisie.isEmpty()) ReinitialiserRecherche();
    AKey = QChar();
    return;
  } else {
    FRechercheSaisie.append(AKey);
  }
  RechercherSaisie();
}

void TTalmeoListe::ReinitialiserRecherche() {
  // Emptying FCellulesStat matters as much as emptying the text: ChercherDansColonneTri reads the
  // column only when that list is empty. Mode 0 also hides the frame.
  FRechercheSaisie.clear();
  FModeRecherche = 0;
  FResultatRecherche = TMatchParse();
  FCellulesStat.clear();
  if (FCibleRecherche) FCibleRecherche->FMinuterie.Arreter();
  update();
}

// Tries the list's own parser, then the sorted column, and selects the row found. The timer is
// stopped first and started again at the end, so the delay counts from the last keystroke.
void TTalmeoListe::RechercherSaisie() {
  MinuterieRecherche().Arreter();
  FPremiereLigneRecherche = FFixedRows;
  FDerniereLigneRecherche = FRowCount - 1;
  const bool cellules = FOptions.Contient(TListOption::goCellSelect);
  const bool selection = cellules ? !FCellulesSelectionnees.empty() : !FLignesSelectionnees.empty();
  TListCoord reference = FCurrent;
  if (cellules && selection)
    reference.Y = FCellulesSelectionnees.front().Y;
  else if (selection)
    reference.Y = FLignesSelectionnees.front() + FFixedRows - 1;
  int32_t resultat = -1;

  // An empty answer means the list did not take the search. A value takes it over (mode 2); 0 or
  // less means no row, which still lets the sorted column be tried below.
  if (!OptionsLibrairies()->ForcerParseurListeAutomatique)
    if (const std::optional<int32_t> ligne = FListe->SurParseur(FRechercheSaisie)) {
      FModeRecherche = 2;
      if (*ligne > 0) resultat = *ligne + FFixedRows - 1;
    }
  if (resultat < 0 && OptionsLibrairies()->AutoriserParseurListeAutomatique && !FListe->SansParseurAutomatique() &&
      !ChercherDansColonneTri(reference, selection, resultat)) {
    // Nothing searchable: the text must still end, else the next search would start with it. The list's own
    // parser keeps it for the next keystroke until the timer ends it.
    if (FModeRecherche == 2)
      MinuterieRecherche().Demarrer(DelaiRechercheSaisie(FRechercheSaisie));
    else
      FRechercheSaisie.clear();
    return;
  }

  if (resultat >= 0) {
    // A result outside the data rows is brought to the nearest one. A row that is already selected
    // is not selected again.
    resultat = std::clamp(resultat, FFixedRows, FRowCount - 1);
    if (resultat != reference.Y || !selection) {
      if (cellules)
        SelectionnerCelluleSeule({reference.X, resultat});
      else
        SelectionnerLigneSeule({reference.X, resultat});
      RendreVisible({reference.X, resultat});
      FocusCellule(reference.X, resultat);
      if (isVisible()) setFocus();
    }
  }
  MinuterieRecherche().Demarrer(DelaiRechercheSaisie(FRechercheSaisie));
  RedessinerSurcouche();
}

bool TTalmeoListe::ChercherDansColonneTri(const TListCoord& AReference, bool ASelection, int32_t& AResultat) {
  const int32_t colonne = FListe->ColonneTri(1);
  if (!ColonneEn(colonne)) return false;
  TListCoord depart = AReference;
  if (!ASelection) {
    // Starting one row above the data lets LigneSuivante consider the first data row too.
    depart.Y = FFixedRows - 1;
    LigneSuivante(depart);
  }
  // Within grouping levels, the search stays among the rows of the reference row's level.
  uint32_t article = 0;
  int32_t niveau = 0;
  const bool parNiveau = ArticleDeLigneAvecNiveaux(depart.Y, article);
  if (parNiveau) RestreindreRechercheAuNiveau(article, niveau);
  if (FCellulesStat.isEmpty()) RemplirCellulesColonne(colonne, 2);
  // Also covers an empty list: 0 >= 0 when the range starts at the first data row.
  if (FPremiereLigneRecherche - FFixedRows >= FCellulesStat.size()) return false;
  QList<TypeInfosCell> retenues;
  for (const TypeInfosCell& c : std::as_const(FCellulesStat)) {
    const int32_t ligne = c.FCellPos.y();
    if (ligne >= FPremiereLigneRecherche && ligne <= FDerniereLigneRecherche && c.Level == niveau)
      retenues.append(c);
  }
  const TypeDrawCell genre = GenreDominant(retenues);
  if (GenreNonCherche(genre)) return false;
  // ParserListe thus gets ascending cells whichever way the column is sorted. Only the filtered
  // copy is reversed; FCellulesStat stays in row order for the next keystroke.
  if (TriDecroissant()) std::reverse(retenues.begin(), retenues.end());
  if (!retenues.isEmpty()) {
    FModeRecherche = 1;
    FResultatRecherche = ParserListe(FRechercheSaisie, retenues, genre);
    AResultat = FResultatRecherche.Index;
  }
  return true;
}

void TTalmeoListe::RestreindreRechercheAuNiveau(uint32_t AArticle, int32_t& ANiveau) {
  TIndexComparaison_* index = FInterfaceur->GetIndexAffichage();
  TypeInfoCumul cumul;
  const bool groupe = InfosCumulArticle(AArticle, cumul) && cumul.FLevel < cumul.FLevelMax;
  ANiveau = groupe ? cumul.FLevel : 0;
  // The rows shown under a parent: from the row after it to the row of its last child.
  const auto bornerAuxFils = [&](uint32_t AParent) {
    const int32_t position = index->PositionDe(AParent);
    // A parent that is not shown leaves the range as RechercherSaisie set it, to all data rows.
    if (position <= 0) return;
    // The parent is on row position + FFixedRows - 1, so this is the row below it. With 1 fixed
    // row, a parent at position 4 and a last child at 9, rows 5 to 9 are searched.
    FPremiereLigneRecherche = position + FFixedRows;
    int32_t derniere = 0;
    for (const uint32_t fils : FInterfaceur->GetListeFils(AParent, true, false))
      derniere = std::max(derniere, index->PositionDe(fils));
    FDerniereLigneRecherche = derniere > 0 ? derniere + FFixedRows - 1 : FPremiereLigneRecherche;
  };
  if (groupe && !cumul.OptionsCumul.Contient(TypeOptionCumul::ocSelectionnable))
    bornerAuxFils(AArticle);
  else if (const uint32_t parent = FInterfaceur->GetNumeroParent(AArticle))
    bornerAuxFils(parent);
}

// ---- The frame of the typed text

TRect TTalmeoListe::RectCadreRecherche() {
  if (FRechercheSaisie.isEmpty() || FModeRecherche == 0) return TRect{};
  ICanvas& canvas = CanvasMesures();
  const TGardeCanevas garde(canvas);
  AppliquerPoliceCellule(canvas);
  const QSize taille = canvas.TextExtent(FRechercheSaisie);
  const int32_t marge = MargeCellule();
  const TListOrqDrawInfo& info = FStructPaint.FDrawInfo;
  // Before a boundary is known (0) the widget's height serves; otherwise the smaller of the two
  // keeps the frame under the last row and inside the widget.
  const int32_t bas = std::min(info.ListBoundaryY > 0 ? info.ListBoundaryY : height(), height()) - 1;
  const int32_t gauche = info.FixedBoundaryX + marge;
  return TRect{gauche, bas - taille.height() - 2 * marge, gauche + taille.width() + 2 * marge, bas};
}

void TTalmeoListe::DessinerCadreRecherche(ICanvas& ACanvas) {
  if (DessinerCadreSaisieTri(ACanvas)) return;
  const TRect cadre = RectCadreRecherche();
  if (RectVide(cadre)) return;
  const TGardeCanevas garde(ACanvas);
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  ACanvas.Brush.Color = CouleurFondCellule({});
  ACanvas.FillRect(cadre);
  // The frame is drawn with the brush, hence the change of colour between FillRect and FrameRect.
  ACanvas.Brush.Color = CouleurContraste();
  ACanvas.FrameRect(cadre);
  AppliquerPoliceCellule(ACanvas);
  // A clear brush keeps the text from painting its own background over the fill.
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  ACanvas.TextOut(cadre.Left + MargeCellule(), cadre.Top + MargeCellule(), FRechercheSaisie);
}
