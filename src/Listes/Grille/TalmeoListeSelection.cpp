// The selection of the grid: the selected data rows (row mode), the selected cells (cell mode) and whole columns
// (statistics), the anchor of a Shift extension, and the selection remembered by article while the rows move.
#include "Listes/Grille/TalmeoListe.h"

#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/StatistiquesListe.h"
#include "Serialisation/Tables/IndexXi.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Inserts a data row into the ascending row list; False when it is there already.
bool InsererLigneTriee(std::vector<int32_t>& ALignes, int32_t ANumero) {
  // Rows often arrive in ascending order, and a number above the last one is appended without a
  // search. The strict comparison sends an equal number to the search, which finds the duplicate.
  if (ALignes.empty() || ALignes.back() < ANumero) {
    ALignes.push_back(ANumero);
    return true;
  }
  const auto it = std::lower_bound(ALignes.begin(), ALignes.end(), ANumero);
  if (it != ALignes.end() && *it == ANumero) return false;
  ALignes.insert(it, ANumero);
  return true;
}

// Leaves the list strictly ascending, the state that the binary searches on FLignesSelectionnees
// depend on. A list already in that state is only read. The sort has to precede unique, which
// drops neighbouring equals only.
void TrierSansDoublons(std::vector<int32_t>& ALignes) {
  if (std::is_sorted(ALignes.begin(), ALignes.end()) &&
      std::adjacent_find(ALignes.begin(), ALignes.end()) == ALignes.end())
    return;
  std::sort(ALignes.begin(), ALignes.end());
  ALignes.erase(std::unique(ALignes.begin(), ALignes.end()), ALignes.end());
}

// The cells a walk visits from one corner of a block to the other: column by column, rows inside each column,
// each direction ascending or descending as the two cells lie.
template <class F>
void ParcourirBlocCellules(const TListCoord& AFrom, const TListCoord& ATo, F AVisiter) {
  // From (2,5) to (1,3) both steps are -1, and the visit goes (2,5), (2,4), (2,3), (1,5), (1,4),
  // (1,3).
  const int32_t pasCol = ATo.X >= AFrom.X ? 1 : -1, pasLig = ATo.Y >= AFrom.Y ? 1 : -1;
  // Neither loop has an end condition: the test follows the visit, so both corners are included
  // and a block of one cell is visited once.
  for (int32_t c = AFrom.X;; c += pasCol) {
    for (int32_t r = AFrom.Y;; r += pasLig) {
      AVisiter(TListCoord{c, r});
      if (r == ATo.Y) break;
    }
    if (c == ATo.X) break;
  }
}

}  // namespace

// ---- The set of the selected cells

bool TEnsembleCellulesBits::Inserer(const TListCoord& ACell) {
  // A negative coordinate cannot index the bit columns, so such cells are kept in FAutres, a plain
  // list searched from end to end.
  if (ACell.X < 0 || ACell.Y < 0) {
    if (std::find(FAutres.begin(), FAutres.end(), ACell) != FAutres.end()) return false;
    FAutres.push_back(ACell);
    return true;
  }
  // Has to run before the access below, which relies on the column and the word being there.
  Reserver(ACell.X, ACell.Y);
  // One bit per row in words of 64: row 130 is bit 2 of word 2. The bit also tells whether the
  // cell was already present.
  uint64_t& mot = FColonnes[static_cast<size_t>(ACell.X)][static_cast<size_t>(ACell.Y) / 64];
  const uint64_t bit = uint64_t{1} << (ACell.Y % 64);
  if (mot & bit) return false;
  mot |= bit;
  return true;
}

// Does not grow the storage: a column or word that was not reserved simply means that the cell is
// absent.
bool TEnsembleCellulesBits::Contient(const TListCoord& ACell) const {
  if (ACell.X < 0 || ACell.Y < 0) return std::find(FAutres.begin(), FAutres.end(), ACell) != FAutres.end();
  if (static_cast<size_t>(ACell.X) >= FColonnes.size()) return false;
  const std::vector<uint64_t>& colonne = FColonnes[static_cast<size_t>(ACell.X)];
  const size_t indice = static_cast<size_t>(ACell.Y) / 64;
  return indice < colonne.size() && (colonne[indice] >> (ACell.Y % 64)) & 1;
}

bool TEnsembleCellulesBits::Retirer(const TListCoord& ACell) {
  if (ACell.X < 0 || ACell.Y < 0) {
    const auto it = std::find(FAutres.begin(), FAutres.end(), ACell);
    if (it == FAutres.end()) return false;
    FAutres.erase(it);
    return true;
  }
  // Besides giving the result, this test ensures that the column and word exist before they are
  // indexed below.
  if (!Contient(ACell)) return false;
  FColonnes[static_cast<size_t>(ACell.X)][static_cast<size_t>(ACell.Y) / 64] &= ~(uint64_t{1} << (ACell.Y % 64));
  return true;
}

// Makes room for rows 0 to ADerniereLigne of one column; it takes the last row, not a count. Row
// 130 needs 130 / 64 + 1 = 3 words. New words start at zero, so reserving selects nothing, and
// existing bits are kept.
void TEnsembleCellulesBits::Reserver(int32_t ACol, int32_t ADerniereLigne) {
  if (ACol < 0 || ADerniereLigne < 0) return;
  if (static_cast<size_t>(ACol) >= FColonnes.size()) FColonnes.resize(static_cast<size_t>(ACol) + 1);
  std::vector<uint64_t>& colonne = FColonnes[static_cast<size_t>(ACol)];
  const size_t mots = static_cast<size_t>(ADerniereLigne) / 64 + 1;
  // Grown by half at least, so that rows added one after the other do not copy the column each time.
  if (mots > colonne.size()) colonne.resize(std::max(mots, colonne.size() + colonne.size() / 2), 0);
}

void TEnsembleCellulesBits::Vider() {
  FColonnes.clear();
  FAutres.clear();
}

// ---- Validity and the display table

bool TTalmeoListe::CelluleValide(const TListCoord& ACell, bool AVisibilite) {
  // Heading rows are refused, while fixed columns pass here and are dealt with further down. The
  // bounds are checked before the row height is read.
  if (ACell.X < 0 || ACell.X >= FColCount || ACell.Y < FFixedRows || ACell.Y >= FRowCount) return false;
  if (GetRowHeights(ACell.Y) <= 0) return false;
  // In statistics mode the selection options and the cumulative-row test no longer apply; a cell
  // inside the grid on a row with a height is enough.
  if (FListe->EnStatistiques()) return true;
  if (FOrqOptions.Contient(TOrqOption::SansSelection)) return false;
  // Code that tests a whole row passes column 0 and AVisibilite false: column 0 may be fixed, and
  // the row would be refused because of it.
  if (AVisibilite && ACell.X < FFixedCols && !FOrqOptions.Contient(TOrqOption::AvecSelectionFixedCol)) return false;
  bool selectionnable = true;
  LigneCumulSelectionnable(ACell.Y, selectionnable);
  return selectionnable;
}

// True implies that FInterfaceur is set, which is why the callers use it without testing it again.
bool TTalmeoListe::SelectionParReference() const {
  return FInterfaceur && FInterfaceur->AvecSelectionParReference();
}

// Hands over the complete row list, for changes that replace the selection. Adding or removing a
// single row is reported by its own call instead.
void TTalmeoListe::NotifierSelectionReference() {
  if (SelectionParReference()) FInterfaceur->DefinirSelectionReferences(FLignesSelectionnees);
}

// ---- Selected rows

int32_t TTalmeoListe::GetLigneSelectionnee(int32_t AIndex) const {
  // AIndex counts from 1. An index outside the list gives 0, which is no data row since those also
  // start at 1.
  if (AIndex <= 0 || AIndex > NombreLignesSelectionnees()) return 0;
  return FLignesSelectionnees[static_cast<size_t>(AIndex - 1)];
}

bool TTalmeoListe::LigneSelectionnee(int32_t ANumero) const {
  // Correct only while the list is sorted; whatever fills FLignesSelectionnees has to keep it so.
  return std::binary_search(FLignesSelectionnees.begin(), FLignesSelectionnees.end(), ANumero);
}

// Data row 1 is the first row under the headings: with two fixed rows, number 5 is grid row 6. The
// result is false for an invalid row and also for one already selected, but in the second case the
// current row still moves to it.
bool TTalmeoListe::SelectionnerLigne(int32_t ANumero) {
  const int32_t ligne = ANumero + FFixedRows - 1;
  if (ANumero <= 0 || !CelluleValide({0, ligne}, false)) return false;
  const bool ajoutee = InsererLigneTriee(FLignesSelectionnees, ANumero);
  if (ajoutee && SelectionParReference()) FInterfaceur->AjouterSelectionReference(ANumero);
  SetCurrent(FCurrent.X, ligne);
  return ajoutee;
}

// Returns false when the row was not selected. Neither the current row nor DoSelection is
// involved.
bool TTalmeoListe::DeselectionnerLigne(int32_t ANumero) {
  const auto it = std::lower_bound(FLignesSelectionnees.begin(), FLignesSelectionnees.end(), ANumero);
  if (it == FLignesSelectionnees.end() || *it != ANumero) return false;
  FLignesSelectionnees.erase(it);
  if (SelectionParReference()) FInterfaceur->RetirerSelectionReference(ANumero);
  return true;
}

void TTalmeoListe::SetLignesSelectionnees(const std::vector<int32_t>& AValeurs) {
  FLignesSelectionnees.clear();
  if (SelectionParReference()) FInterfaceur->DefinirSelectionReferences({});
  // Each valid value in the given order (the current row ends on the last one), sorted once at the end.
  FLignesSelectionnees.reserve(AValeurs.size());
  // Remembers the last valid value as given, since sorting loses it: {7, 3} is stored as {3, 7},
  // yet the current row goes to 3. It stays 0 when no value is valid, and the current row is then
  // left alone.
  int32_t derniere = 0;
  for (const int32_t n : AValeurs)
    if (n > 0 && CelluleValide({0, n + FFixedRows - 1}, false)) {
      FLignesSelectionnees.push_back(n);
      derniere = n;
    }
  TrierSansDoublons(FLignesSelectionnees);
  if (derniere > 0) SetCurrent(FCurrent.X, derniere + FFixedRows - 1);
  NotifierSelectionReference();
  Invalider();
}

// Empties the rows alone, without raising DoSelection. Selected cells and column flags have to be
// cleared separately.
void TTalmeoListe::ViderSelection() {
  if (SelectionParReference()) FInterfaceur->DefinirSelectionReferences({});
  FLignesSelectionnees.clear();
}

void TTalmeoListe::ViderSelectionEtRemonter() {
  AppliquerSelection({});
  // FFixedRows - 1 is what data row 0 converts to: the row just above the first data row.
  SetCurrent(FCurrent.X, FFixedRows - 1);
}

void TTalmeoListe::ToutSelectionner() {
  if (!FOrqOptions.Contient(TOrqOption::AvecMultiSelec) || FOrqOptions.Contient(TOrqOption::SansSelection)) return;
  FLignesSelectionnees.clear();
  FCellulesSelectionnees.Vider();
  if (FOptions.Contient(TListOption::goCellSelect)) {
    FCellulesSelectionnees.Reserver((FRowCount - FFixedRows) * FColCount);
    // Bits are indexed by grid row, headings included, so each column is sized up to row FRowCount
    // - 1 rather than by the number of data rows.
    for (int32_t c = 0; c < FColCount; ++c) FCellulesSelectionnees.Reserver(0, c, FRowCount - 1);
    for (int32_t r = FFixedRows; r < FRowCount; ++r)
      for (int32_t c = 0; c < FColCount; ++c) {
        // Cells of any other kind are left out of the selection, so the result may be smaller than
        // the space reserved.
        const TypeCellSelectKind genre = FListe->GenreSelectionCellule({c, r});
        if (genre == TypeCellSelectKind::ctkCol || genre == TypeCellSelectKind::ctkCell)
          FCellulesSelectionnees.Ajouter({c, r});
      }
  } else {
    FLignesSelectionnees.reserve(static_cast<size_t>(std::max(0, FRowCount - FFixedRows)));
    // Without grouping levels only the row's height may differ from one row to the next.
    const bool niveaux = FInterfaceur && FInterfaceur->GetAvecArborescence();
    // With grouping levels, each row is tested through its first column that is not fixed. When
    // every column is fixed there is no such cell, and no row is selected. Rows are appended from
    // top to bottom, so the list needs no sort.
    const bool valides = FFixedCols < FColCount;
    for (int32_t r = FFixedRows; valides && r < FRowCount; ++r)
      if (niveaux ? CelluleValide({FFixedCols, r}, true) : GetRowHeights(r) > 0)
        FLignesSelectionnees.push_back(r - FFixedRows + 1);
  }
  NotifierSelectionReference();
  FListe->DoSelection();
}

// ---- Bringing the selection into view

void TTalmeoListe::AmenerLigneSelectionneeEnVue() {
  // The view moves only when no selected row is completely visible; it then goes to the first
  // selected one.
  if (FLignesSelectionnees.empty()) return;
  TListOrqDrawInfo info;
  CalcDrawInfo(info);
  const int32_t derniere = info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vComplete);
  // Converts the visible grid rows to data rows, to compare them with the list: top row 12 with
  // two fixed rows is data row 11.
  const int32_t premiere = FTopLeft.Y - FFixedRows + 1, fin = derniere - FFixedRows + 1;
  // Finds the first selected row at or below the top of the view; later ones are lower still, so
  // testing this one is enough. With {3, 40} selected and rows 11 to 30 visible, it finds 40,
  // which is past 30, and row 3 is brought into view.
  const auto it = std::lower_bound(FLignesSelectionnees.begin(), FLignesSelectionnees.end(), premiere);
  if (it != FLignesSelectionnees.end() && *it <= fin) return;
  RendreVisible({FTopLeft.X, FLignesSelectionnees.front() + FFixedRows - 1});
}

void TTalmeoListe::AmenerCelluleSelectionneeEnVue() {
  // Same principle as for rows, but a cell counts as visible when both its row and its column are
  // completely in view. The cells are not sorted by row, so they are looked at one by one.
  if (FCellulesSelectionnees.empty()) return;
  TListOrqDrawInfo info;
  CalcDrawInfo(info);
  const int32_t derniereLigne = info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vComplete);
  const int32_t derniereCol = info.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vComplete);
  for (const TListCoord& c : FCellulesSelectionnees)
    if (c.Y >= FTopLeft.Y && c.Y <= derniereLigne && c.X >= FTopLeft.X && c.X <= derniereCol) return;
  RendreVisible(FCellulesSelectionnees.front());
}

// ---- Row count

void TTalmeoListe::DefinirNombreLignes(int32_t ANombre, int32_t AMode, int32_t ALigneHaut) {
  std::vector<uint32_t> articles;
  std::vector<int32_t> lignes;
  bool parReference = false;
  // The articles have to be noted before the size changes, and restored after it because
  // CelluleValide checks rows against the new FRowCount.
  GetSelectionArticles(articles, parReference, lignes);
  ChangerTaille(FColCount, ANombre + FFixedRows, true);
  RestaurerSelectionArticles(articles);
  RetirerSelectionHorsGrille();
  // The requested top row is limited to the last row: with one fixed row, FRowCount 11 and a
  // request of 20, it becomes 10. The inner maximum covers an empty grid, where FRowCount - 1
  // would fall on a heading.
  if (ALigneHaut > 0) SetTopRow(std::min(ALigneHaut + FFixedRows - 1, std::max(FFixedRows, FRowCount - 1)));
  if (AMode == 2 && isVisible()) AmenerLigneSelectionneeEnVue();
}

void TTalmeoListe::DefinirNombreLignesDonnees(int32_t ANombre, bool AGarderSelection) {
  std::vector<uint32_t> articles;
  std::vector<int32_t> lignes;
  bool parReference = false;
  // Without AGarderSelection the articles are not noted, and the method returns right after the
  // resize, with no restoring, trimming or scrolling.
  if (AGarderSelection) GetSelectionArticles(articles, parReference, lignes);
  ChangerTaille(FColCount, ANombre + FFixedRows, AGarderSelection);
  if (!AGarderSelection) return;
  RestaurerSelectionArticles(articles);
  RetirerSelectionHorsGrille();
  AmenerLigneSelectionneeEnVue();
}

// A selection without any article shown any more is not restored: what lies past the last row goes.
void TTalmeoListe::RetirerSelectionHorsGrille() {
  // Last valid data row number. The row list is sorted, so everything after the upper bound goes
  // in one cut: with 10 rows, {3, 10, 12} becomes {3, 10}. Cells hold grid rows and are therefore
  // compared with FRowCount instead.
  const int32_t nombre = FRowCount - FFixedRows;
  FLignesSelectionnees.erase(std::upper_bound(FLignesSelectionnees.begin(), FLignesSelectionnees.end(), nombre),
                             FLignesSelectionnees.end());
  FCellulesSelectionnees.RetirerSi([this](const TListCoord& ACell) { return ACell.Y >= FRowCount; });
}

// ---- The selection remembered by article

void TTalmeoListe::MemoriserSelectionArticles() {
  // Builds a map from row to article. Selected rows are keyed by data row and cells by grid row:
  // with two fixed rows, row 5 is stored under 5, but a cell on that same line under 6. The map
  // stays empty without a display index or when the adapter keeps the selection by reference.
  FArticlesSelection.clear();
  TIndexComparaison_* index = FInterfaceur ? FInterfaceur->GetIndexAffichage() : nullptr;
  if (!index || SelectionParReference()) return;
  const int32_t nombre = index->NbElements();
  for (const int32_t n : FLignesSelectionnees) {
    // The list is ascending, so every row after this one is past the index too.
    if (n > nombre) break;
    // Article 0 means none here and is not stored; that row will not be restored.
    if (const uint32_t a = index->NumeroA(n)) FArticlesSelection[n] = a;
  }
  for (const TListCoord& c : FCellulesSelectionnees) {
    const int32_t n = c.Y - FFixedRows + 1;
    // Several selected cells may share a row; its article is looked up once.
    if (n <= 0 || n > nombre || FArticlesSelection.count(c.Y)) continue;
    if (const uint32_t a = index->NumeroA(n)) FArticlesSelection[c.Y] = a;
  }
}

// Rows can be restored from AArticles alone. Cells also need FArticlesSelection as left by
// GetSelectionArticles, because the articles do not say which old row, and so which columns, they
// belong to.
void TTalmeoListe::RestaurerSelectionArticles(const std::vector<uint32_t>& AArticles) {
  TIndexComparaison_* index = FInterfaceur ? FInterfaceur->GetIndexAffichage() : nullptr;
  if (AArticles.empty() || !index || SelectionParReference()) return;
  if (FCellulesSelectionnees.empty()) {
    FLignesSelectionnees.clear();
    for (const uint32_t a : AArticles) {
      // A row follows its article: if row 5 held article 80 and that article is now at position 2,
      // row 2 is selected. Articles with no position above 0 drop out. Positions may come in any
      // order, hence the sort after the loop.
      const int32_t n = index->PositionDe(a);
      if (n > 0 && CelluleValide({0, n + FFixedRows - 1}, false)) FLignesSelectionnees.push_back(n);
    }
    TrierSansDoublons(FLignesSelectionnees);
  } else if (!FArticlesSelection.empty()) {
    const std::unordered_set<uint32_t> gardes(AArticles.begin(), AArticles.end());
    // Rebuilt in the same order: each cell follows its article to its new row, keeping its column.
    TGridCellsSelection cellules;
    for (const TListCoord& c : FCellulesSelectionnees) {
      // Looked up by grid row, the key used for cells when the map was built.
      const auto it = FArticlesSelection.find(c.Y);
      if (it == FArticlesSelection.end() || !gardes.count(it->second)) continue;
      const int32_t n = index->PositionDe(it->second);
      const TListCoord deplacee{c.X, n + FFixedRows - 1};
      if (n > 0 && CelluleValide(deplacee, false)) cellules.Ajouter(deplacee);
    }
    FCellulesSelectionnees = std::move(cellules);
  }
  // The remembered rows are valid for one move only; keeping them would tie later selections to
  // old positions.
  FArticlesSelection.clear();
}

// Besides filling its outputs, it refreshes FArticlesSelection, which RestaurerSelectionArticles
// reads for cells. AArticles comes out empty when the map does, while ALignes receives the
// selected rows in either case.
void TTalmeoListe::GetSelectionArticles(std::vector<uint32_t>& AArticles, bool& AParReference,
                                        std::vector<int32_t>& ALignes) {
  MemoriserSelectionArticles();
  AArticles.clear();
  AArticles.reserve(FArticlesSelection.size());
  // In row (or cell) order, whatever the map's order.
  std::vector<std::pair<int32_t, uint32_t>> paires(FArticlesSelection.begin(), FArticlesSelection.end());
  std::sort(paires.begin(), paires.end());
  for (const auto& [ligne, article] : paires) AArticles.push_back(article);
  AParReference = false;
  ALignes = FLignesSelectionnees;
}

// ---- Row selection by the user

void TTalmeoListe::RetirerLignesMasquees(std::vector<int32_t>& ALignes) const {
  // Drops rows outside the grid or without height. The range test comes first so that
  // GetRowHeights is asked only about existing rows. Whether a row may be selected is not checked
  // here.
  ALignes.erase(std::remove_if(ALignes.begin(), ALignes.end(),
                               [this](int32_t n) {
                                 const int32_t r = n + FFixedRows - 1;
                                 return r < 0 || r >= FRowCount || GetRowHeights(r) <= 0;
                               }),
                ALignes.end());
}

// Common path for replacing the row selection. The new list is sorted before the comparison, which
// would otherwise report a difference for the same rows in another order. The adapter is told only
// of a real change, but DoSelection runs each time because cells or columns may have been cleared.
void TTalmeoListe::AppliquerSelection(std::vector<int32_t> ASelection) {
  TrierSansDoublons(ASelection);
  RetirerLignesMasquees(ASelection);
  if (ASelection != FLignesSelectionnees) {
    FLignesSelectionnees = std::move(ASelection);
    NotifierSelectionReference();
  }
  // Emptying the cells alone would leave the columns flagged as selected, and SelectionnerColonne
  // would then ignore a request to select them again.
  DeselectionnerColonnes();
  FCellulesSelectionnees.Vider();
  FListe->DoSelection();
}

// Puts the list in order and does nothing more: no validity check, no notice to the adapter and no
// DoSelection.
void TTalmeoListe::AffecterLignesSelectionnees(const std::vector<int32_t>& AValeurs) {
  FLignesSelectionnees = AValeurs;
  TrierSansDoublons(FLignesSelectionnees);
}

// A row that cannot be selected leaves the previous selection and the current cell as they were.
void TTalmeoListe::SelectionnerLigneSeule(const TListCoord& ACell) {
  if (ACell.Y < FFixedRows || !PeutSelectionner(ACell, true)) return;
  AppliquerSelection({ACell.Y - FFixedRows + 1});
  SetCurrent(ACell.X, ACell.Y);
}

void TTalmeoListe::EtendrePlageLignes(const TListCoord& ACell) {
  if (FLignesSelectionnees.empty()) return;
  // 0 means no anchor. An anchor that is no longer selected is replaced by the first selected row;
  // after a plain click on another row, that is the clicked one.
  if (FAncreSelection == 0 || !LigneSelectionnee(FAncreSelection)) FAncreSelection = FLignesSelectionnees.front();
  const int32_t cible = ACell.Y - FFixedRows + 1;
  // The anchor stays put while the target moves: from anchor 5, Shift on row 2 selects 2 to 5, and
  // Shift on row 8 then selects 5 to 8. Rows that cannot be selected are left out of the range.
  const int32_t debut = std::min(FAncreSelection, cible), fin = std::max(FAncreSelection, cible);
  std::vector<int32_t> nouvelle;
  for (int32_t n = std::max(1, debut); n <= fin; ++n)
    if (PeutSelectionner({ACell.X, n + FFixedRows - 1}, true)) nouvelle.push_back(n);
  // Extending again to the same rows raises no selection event.
  if (nouvelle == FLignesSelectionnees) return;
  AppliquerSelection(std::move(nouvelle));
  FListe->SurRequeteSelectionBloc();
}

// ---- Cell selection

void TTalmeoListe::SelectionnerCelluleSeule(TListCoord ACell) {
  ViderSelection();
  DeselectionnerColonnes();
  // A merged block is represented by its starting cell, so clicking anywhere inside it selects the
  // same single entry.
  ACell = DebutFusion(ACell);
  const int32_t colMin = FOrqOptions.Contient(TOrqOption::AvecSelectionFixedCol) ? 0 : FFixedCols;
  if (ACell.X < colMin || ACell.Y < FFixedRows || !PeutSelectionner(ACell, true)) return;
  // When this cell is already the whole selection the set is left as it is, though DoSelection is
  // still raised.
  if (!(FCellulesSelectionnees.Nombre() == 1 && FCellulesSelectionnees.front() == ACell)) {
    FCellulesSelectionnees.Vider();
    FCellulesSelectionnees.Ajouter(ACell);
  }
  SetCurrent(ACell.X, ACell.Y);
  FListe->DoSelection();
}

void TTalmeoListe::SelectionnerBlocCellules(const TListCoord& AFrom, const TListCoord& ATo) {
  // A coordinate of -1 stands for no cell, and there is then no block to select.
  if (AFrom.X == -1 || AFrom.Y == -1 || ATo.X == -1 || ATo.Y == -1) return;
  ViderSelection();
  DeselectionnerColonnes();
  TGridCellsSelection nouvelle;
  // The walk starts at AFrom so that its cell is added first. SelectionnerParSouris takes the
  // front of the set as the fixed corner of the next Shift extension, and a walk from top left
  // would lose that corner.
  ParcourirBlocCellules(AFrom, ATo, [&](const TListCoord& ACell) {
    const TListCoord debut = DebutFusion(ACell);
    // All the cells of a merged block lead to the same start, which is added once.
    if (!nouvelle.Contient(debut) && PeutSelectionner(debut, true)) nouvelle.Ajouter(debut);
  });
  if (nouvelle == FCellulesSelectionnees) return;
  FCellulesSelectionnees = std::move(nouvelle);
  FListe->DoSelection();
  FListe->SurRequeteSelectionBloc();
}

// Returns false when the press is on a heading or on a fixed column that cannot be selected, and
// true once it has been handled, even if the selection did not change. Shift is tested before
// Ctrl, so it wins when both are held and multiple selection is on.
bool TTalmeoListe::SelectionnerParSouris(const TListCoord& ACell, Qt::KeyboardModifiers AShift) {
  if (ACell.Y < FFixedRows) return false;
  if (ACell.X < FFixedCols && !FOrqOptions.Contient(TOrqOption::AvecSelectionFixedCol)) return false;
  SetCurrent(ACell.X, ACell.Y);
  const bool multi = FOrqOptions.Contient(TOrqOption::AvecMultiSelec);
  const bool dragMulti = FOrqOptions.Contient(TOrqOption::AvecDragMulti);
  const bool shift = AShift.testFlag(Qt::ShiftModifier), ctrl = AShift.testFlag(Qt::ControlModifier);
  if (!FOptions.Contient(TListOption::goCellSelect)) {
    const int32_t n = ACell.Y - FFixedRows + 1;
    if (shift && multi) {
      EtendrePlageLignes(ACell);
    } else if (ctrl && (multi || LigneSelectionnee(n))) {
      // No drag starts from a press that toggles a row.
      FActionSouris = 0;
      // Works on a copy, because AppliquerSelection compares the new list with the current one to
      // decide whether to notify the adapter. Without multiple selection, Ctrl gets here only for
      // a selected row and can therefore only remove it.
      std::vector<int32_t> nouvelle = FLignesSelectionnees;
      if (LigneSelectionnee(n)) {
        nouvelle.erase(std::lower_bound(nouvelle.begin(), nouvelle.end(), n));
      } else if (PeutSelectionner(ACell, true)) {
        InsererLigneTriee(nouvelle, n);
        // A row added with Ctrl becomes the start of the next Shift range.
        FAncreSelection = n;
      }
      AppliquerSelection(std::move(nouvelle));
    } else if (!(dragMulti && LigneSelectionnee(n))) {
      // Not reached when dragging several rows is allowed and the pressed row is already selected:
      // reducing the selection to one row would leave nothing else to drag.
      SelectionnerLigneSeule(ACell);
    }
    return true;
  }
  const TListCoord cellule = DebutFusion(ACell);
  if (!multi) {
    // Without multiple selection, Ctrl empties the cell selection wherever the press falls.
    if (ctrl) {
      FCellulesSelectionnees.Vider();
      FListe->DoSelection();
    } else {
      SelectionnerCelluleSeule(ACell);
    }
  } else if (shift) {
    if (!FCellulesSelectionnees.empty())
      SelectionnerBlocCellules(FCellulesSelectionnees.front(), cellule);
    else
      SelectionnerCelluleSeule(cellule);
  } else if (ctrl) {
    // Toggles the cell: removal is tried first, and adding only if the cell was not there.
    // DoSelection is raised only when one of the two succeeded.
    if (FCellulesSelectionnees.Retirer(cellule) ||
        (PeutSelectionner(cellule, true) && FCellulesSelectionnees.Ajouter(cellule)))
      FListe->DoSelection();
  } else if (!(dragMulti && FCellulesSelectionnees.Contient(cellule))) {
    SelectionnerCelluleSeule(cellule);
  }
  return true;
}

// ---- Whole columns (statistics)

void TTalmeoListe::DeselectionnerColonnes() {
  // A selected column's cells are in the same set as individually selected ones, so the first
  // flagged column found empties the whole set, not just its own cells.
  for (TAbstractInfoColonneBase* colonne : FColonnesAffichees)
    if (colonne && colonne->Selected) {
      FCellulesSelectionnees.Vider();
      colonne->Selected = false;
    }
}

void TTalmeoListe::SelectionnerColonne(int32_t ACol, bool ASelect) {
  TAbstractInfoColonneBase* colonne = ColonneEn(ACol);
  // Asking for the state the column already has does nothing, so repeated calls neither add nor
  // remove cells.
  if (!colonne || colonne->Selected == ASelect) return;
  if (ASelect) {
    // Rows hidden by the search or by the owner are left out: what a column's statistics or copy counts is
    // what the user sees of it.
    FCellulesSelectionnees.Reserver(FCellulesSelectionnees.Nombre() + FRowCount - FFixedRows, ACol, FRowCount - 1);
    for (int32_t r = FFixedRows; r < FRowCount; ++r)
      if (GetRowHeights(r) > 0) FCellulesSelectionnees.Ajouter({ACol, r});
  } else {
    // Removes every cell of this column, including any that had been selected one by one.
    FCellulesSelectionnees.RetirerSi([ACol](const TListCoord& ACell) { return ACell.X == ACol; });
  }
  colonne->Selected = ASelect;
}

void TTalmeoListe::SelectionnerColonneSeule(int32_t ACol) {
  // Needed as well as DeselectionnerColonnes, which empties the cells only if it finds a flagged
  // column; cells selected one by one would otherwise stay beside the new column.
  FCellulesSelectionnees.Vider();
  ViderSelection();
  DeselectionnerColonnes();
  SelectionnerColonne(ACol, true);
  FListe->DoSelection();
}

void TTalmeoListe::SelectionnerPlageColonnes(int32_t AFrom, int32_t ATo) {
  // The two ends may come in either order: 4 and 2 select columns 2 to 4. Displayed columns
  // outside the range are deselected in the same loop, and DoSelection is raised once for the
  // whole change.
  const int32_t debut = std::min(AFrom, ATo), fin = std::max(AFrom, ATo);
  ViderSelection();
  for (int32_t c = 0; c < static_cast<int32_t>(FColonnesAffichees.size()); ++c)
    SelectionnerColonne(c, c >= debut && c <= fin);
  FListe->DoSelection();
}

bool TTalmeoListe::PreparerStatistiquesColonne(TAbstractInfoColonneBase* AColonne) {
  // A null column, or one that is not displayed, gives -1 and the result false.
  const int32_t col = AColonne ? FColonnesAffichees.IndexDe(AColonne) : -1;
  if (col < 0) return false;
  // Filled on first use: a list that already has content is kept, so it has to be emptied for the
  // cells to be read again.
  if (AColonne->FStatInfosCell && AColonne->FStatInfosCell->isEmpty()) {
    RemplirCellulesColonne(col, 1);
    *AColonne->FStatInfosCell = FCellulesStat;
    // Has to be computed before the shared buffer is cleared below.
    AColonne->FStatTypeCell = GenreDominant(FCellulesStat);
    // The cache is also the type-ahead search's, which fills it from its own column.
    FCellulesStat.clear();
  }
  return true;
}

// Returns one entry per selected cell, in the order of the set. AValeurs is optional; when given,
// its previous content is dropped and entry i describes the same cell as entry i of the result.
QList<TypeInfosCell> TTalmeoListe::InfosCellulesSelection(std::vector<TValeurCellule>* AValeurs) {
  QList<TypeInfosCell> infos;
  infos.reserve(FCellulesSelectionnees.Nombre());
  if (AValeurs) {
    AValeurs->clear();
    AValeurs->reserve(static_cast<size_t>(FCellulesSelectionnees.Nombre()));
  }
  ParcourirEnCapture([&] {
    for (const TListCoord& c : FCellulesSelectionnees) {
      infos.append(InfosCelluleCapturee(c, TypeInfoCellExport::iceStat));
      // The value is taken from the entry just appended, so the cell is not read a second time.
      if (AValeurs) AValeurs->push_back(ValeurCellule(infos.constLast()));
    }
  });
  return infos;
}
