/*
 * Lays out an HTML table: builds a grid of cells from the rows, measures the cells through the
 * document, fits the columns to the available width, then places and draws the rows. In the grid
 * an entry without Block is a placeholder, and a span of 0 means none. OrigSize keeps what the
 * content needs, FinalSize what the cell is given, and the Cache vectors hold the resulting
 * columns and rows. Measure must run before Draw, which shifts the cell rectangles it left to the
 * area received. Both handle page breaks through PasserRangee.
 */
#include "Dessin/HtmlTables.h"

#include "Dessin/HtmlDocument.h"

#include <algorithm>
#include <numeric>

namespace {

// InitCells and Measure both count rows with this test, so that row r of Cells matches the r-th
// accepted child; changing it in one place would shift the heights.
bool EstLigneAvecCellules(const THtmlContent* AHC) {
  return THtmlDocument::TestBlockType(AHC, {TypeHtmlBlock::hbTr}) && AHC->ChildCount() > 0;
}

int32_t Taille(const std::vector<TTableManager::TypeCellSizes>& ARow) { return static_cast<int32_t>(ARow.size()); }

// Trunc(AValeur × ANumerateur / ADenominateur) without a detour through floating point.
int32_t Proportion(int32_t AValeur, int64_t ANumerateur, int64_t ADenominateur) {
  if (ADenominateur == 0) return AValeur;
  return static_cast<int32_t>(static_cast<int64_t>(AValeur) * ANumerateur / ADenominateur);
}

// Shares ATotal over ATailles[ADebut..AFin) in proportion to their sizes (which add up to ASomme); the last one
// takes what truncation left.
void Repartir(std::vector<int32_t>& ATailles, int32_t ADebut, int32_t AFin, int32_t ATotal, int64_t ASomme) {
  // Sizes 10, 10, 10 for a total of 50 become 16, 16 and 18: the first two are truncated, the last
  // takes the remaining 18.
  int32_t reste = ATotal;
  for (int32_t i = ADebut; i < AFin; ++i) {
    const int32_t nouveau = i + 1 < AFin ? Proportion(ATailles[i], ATotal, ASomme) : reste;
    reste -= nouveau;
    ATailles[i] = nouveau;
  }
}

}  // namespace

TTableManager::TTableManager(THtmlBlock* ATable) : Table(ATable) { InitCells(); }
TTableManager::~TTableManager() = default;

// Rows of the grid can differ in length, so callers going down a column get null where a row is
// too short.
const TTableManager::TypeCellSizes* TTableManager::Entree(int32_t ARow, int32_t ACol) const {
  if (ARow < 0 || ARow >= static_cast<int32_t>(Cells.size()) || ACol < 0 || ACol >= Taille(Cells[ARow])) return nullptr;
  return &Cells[ARow][ACol];
}

TTableManager::TypeCellSizes* TTableManager::Entree(int32_t ARow, int32_t ACol) {
  return const_cast<TypeCellSizes*>(std::as_const(*this).Entree(ARow, ACol));
}

int32_t TTableManager::NombrePlaceholders() const {
  int32_t n = 0;
  for (const TypeRow& r : Cells)
    for (const TypeCellSizes& e : r)
      if (!e.Block) ++n;
  return n;
}

int32_t TTableManager::Spacing() const { return Table ? std::max(1, Table->BorderWidth()) : 1; }

bool TTableManager::ContextChanged(const TRect& AArea) const { return AArea.Width() != FLastContextArea.Width(); }

// ---------------------------------------------------------------------------------------------------------------
// The grid

void TTableManager::Inserer(TypeRow& ARow, int32_t ACol, int32_t ACompte) {
  if (ACompte <= 0) return;
  // A short row is first filled up to ACol, as inserting beyond its end is not allowed: a row of 1
  // with ACol 3 and ACompte 2 grows to 3, then gets entries 3 and 4.
  if (ACol > Taille(ARow)) ARow.resize(static_cast<size_t>(ACol));
  ARow.insert(ARow.begin() + ACol, static_cast<size_t>(ACompte), TypeCellSizes{});
}

// Builds the grid in an order that matters: the cells as written, then placeholders for column
// spans, then for row spans, which need the column spans already settled. Empty columns are
// removed next, and the row spans and column sizes are worked out on what remains.
void TTableManager::InitCells() {
  MaxRows = MaxCols = 0;
  for (const auto& enfant : Table->ChildNodes())
    if (EstLigneAvecCellules(enfant.get())) {
      ++MaxRows;
      MaxCols = std::max(MaxCols, static_cast<int32_t>(enfant->ChildCount()));
    }
  if (MaxRows == 0 || MaxCols == 0) {
    MaxRows = MaxCols = 0;
    return;
  }
  Cells.reserve(static_cast<size_t>(MaxRows));
  for (const auto& enfant : Table->ChildNodes()) {
    if (!EstLigneAvecCellules(enfant.get())) continue;
    TypeRow ligne;
    ligne.reserve(enfant->ChildCount());
    for (const auto& cellule : enfant->ChildNodes()) {
      TypeCellSizes e;
      e.Block = cellule->CommeBloc();
      if (e.Block) {
        e.ColSpan = e.Block->ColSpan();
        e.RowSpan = e.Block->RowSpan();
      }
      ligne.push_back(e);
    }
    Cells.push_back(std::move(ligne));
  }

  // Column spans: placeholders after each spanning cell push the rest of its row to the right.
  for (TypeRow& ligne : Cells)
    for (int32_t c = 0; c < Taille(ligne); ++c) {
      TypeCellSizes& e = ligne[c];
      if (!e.Block || e.ColSpan <= 0) continue;
      // Limited to the columns known so far: at c = 1 with MaxCols 3, a span of 5 becomes 2. At c
      // = 2 it becomes 1, turned into 0, the value later code takes for no span.
      if (c + e.ColSpan > MaxCols) e.ColSpan = std::max(0, MaxCols - c);
      if (e.ColSpan == 1) e.ColSpan = 0;
      // Inserting may move the entries of the row, so e must not be used after this call. A
      // ColSpan of 0 passes -1, which Inserer ignores.
      Inserer(ligne, c + 1, e.ColSpan - 1);
    }
  for (const TypeRow& ligne : Cells) MaxCols = std::max(MaxCols, Taille(ligne));

  // Row spans, from the last row up: placeholders in the rows below, under the cell and its column span.
  for (int32_t r = MaxRows - 1; r >= 0; --r)
    for (int32_t c = 0; c < Taille(Cells[r]); ++c) {
      TypeCellSizes& e = Cells[r][c];
      if (!e.Block || e.RowSpan <= 0) continue;
      if (r + e.RowSpan > MaxRows) e.RowSpan = std::max(0, MaxRows - r);
      if (e.RowSpan == 1) e.RowSpan = 0;
      const int32_t largeur = std::max(1, e.ColSpan);
      // A cell at column 1 with RowSpan 3 and ColSpan 2 puts two placeholders at column 1 in the
      // next two rows. Those rows are other vectors, so e stays valid.
      for (int32_t i = 1; i < e.RowSpan; ++i) Inserer(Cells[r + i], c, largeur);
    }
  for (const TypeRow& ligne : Cells) MaxCols = std::max(MaxCols, Taille(ligne));

  RetirerColonnesVides();
  RecouperEtendues();
  DimensionsColonnes();
}

void TTableManager::RetirerColonnesVides() {
  bool retiree = false;
  // From right to left, so that erasing a column does not shift the ones still to be examined.
  for (int32_t c = MaxCols - 1; c >= 0; --c) {
    const bool vide = std::none_of(Cells.begin(), Cells.end(),
                                   [&](const TypeRow& r) { return c < Taille(r) && r[c].Block; });
    if (!vide) continue;
    for (TypeRow& r : Cells)
      if (c < Taille(r)) r.erase(r.begin() + c);
    retiree = true;
  }
  if (!retiree) return;
  MaxCols = 0;
  for (const TypeRow& ligne : Cells) MaxCols = std::max(MaxCols, Taille(ligne));
  for (TypeRow& ligne : Cells)
    for (int32_t c = 0; c < Taille(ligne); ++c) {
      TypeCellSizes& e = ligne[c];
      if (!e.Block) continue;
      int32_t i = 0;
      while (c + 1 + i < Taille(ligne) && c + 1 + i < MaxCols && !ligne[c + 1 + i].Block) ++i;
      // Removal may have taken placeholders away: a span of 3 followed by one remaining
      // placeholder shrinks to 2, and to 0 with none left.
      e.ColSpan = i < 1 ? 0 : std::min(e.ColSpan, i + 1);
    }
}

void TTableManager::RecouperEtendues() {
  for (int32_t r = 0; r < MaxRows; ++r)
    for (int32_t c = 0; c < Taille(Cells[r]); ++c) {
      TypeCellSizes& e = Cells[r][c];
      if (!e.Block) continue;
      int32_t i = 0;
      // Counts the placeholders directly under the cell, stopping at a real cell or at a row too
      // short to reach this column.
      for (int32_t s = r + 1; s < MaxRows; ++s) {
        const TypeCellSizes* dessous = Entree(s, c);
        if (!dessous || dessous->Block) break;
        ++i;
      }
      e.RowSpan = i < 1 ? 0 : std::min(e.RowSpan, i + 1);
    }
}

void TTableManager::DimensionsColonnes() {
  const auto n = static_cast<size_t>(MaxCols);
  ColFixedWidth.assign(n, 0);
  ColPerCentWidth.assign(n, 0);
  CellWPaddings.assign(n, 0);
  for (int32_t c = 0; c < MaxCols; ++c)
    for (const TypeRow& ligne : Cells) {
      if (c >= Taille(ligne) || !ligne[c].Block) continue;
      const THtmlBlock* cellule = ligne[c].Block;
      if (cellule->Width() > 0)
        ColFixedWidth[c] = std::max(ColFixedWidth[c], cellule->Width());
      else
        ColPerCentWidth[c] = std::max(ColPerCentWidth[c], cellule->WidthPerCent());
      // A cell's padding is the table's cellpadding, which every cell inherits.
      CellWPaddings[c] = std::max(CellWPaddings[c], cellule->RealDPISize(Table->CellPadding()));
    }
  NormaliserPourcentages(ColPerCentWidth);
  SizePxColCnt = SizePerCentColCnt = NoSizeDefinedColCnt = 0;
  ReservedWidth = 0;
  for (size_t c = 0; c < n; ++c) {
    if (ColFixedWidth[c] <= 0) {
      ++(ColPerCentWidth[c] > 0 ? SizePerCentColCnt : NoSizeDefinedColCnt);
    } else {
      ++SizePxColCnt;
      ColFixedWidth[c] = std::max(ColFixedWidth[c], ColPerCentWidth[c]);
      // A column is either in pixels or in per cent from here on; ExpandColumns sorts the columns
      // by these two vectors.
      ColPerCentWidth[c] = 0;
    }
    ReservedWidth += std::max(0, ColFixedWidth[c]) + 2 * CellWPaddings[c];
  }
  CacheColWidths.assign(n, 0);
  CacheLefts.assign(n, 0);
  CacheRowHeights.assign(static_cast<size_t>(MaxRows), 0);
  CacheTops.assign(static_cast<size_t>(MaxRows), 0);
}

void TTableManager::NormaliserPourcentages(std::vector<int32_t>& APourcents) {
  const int64_t somme = std::accumulate(APourcents.begin(), APourcents.end(), int64_t{0});
  if (somme <= 100) return;
  int64_t total = 0;
  for (int32_t& p : APourcents) {
    // Shares of 50, 50 and 50 add up to 150 and become 33 each; the 1 missing from 100 goes to the
    // first non-zero share, giving 34.
    p = static_cast<int32_t>(p * int64_t{100} / somme);
    total += p;
  }
  if (total >= 100) return;
  const auto premier = std::find_if(APourcents.begin(), APourcents.end(), [](int32_t p) { return p > 0; });
  if (premier != APourcents.end()) *premier += static_cast<int32_t>(100 - total);
}

// ---------------------------------------------------------------------------------------------------------------
// Columns

int32_t TTableManager::ComputeColWidths(bool AFinal) {
  // Called twice by Measure: with false it takes the widths the contents ask for, with true those
  // left in FinalSize by ShrinkColumns or ExpandColumns. The columns are first set from cells
  // without a column span or with a row span, then widened where a spanning cell needs more.
  const auto largeur = [AFinal](const TypeCellSizes& e) { return AFinal ? e.FinalSize.width() : e.OrigSize.width(); };
  CacheColWidths.assign(static_cast<size_t>(MaxCols), 0);
  for (int32_t c = 0; c < MaxCols; ++c) {
    int32_t w = 0;
    for (const TypeRow& ligne : Cells)
      if (c < Taille(ligne) && ligne[c].Block && (ligne[c].ColSpan == 0 || ligne[c].RowSpan > 0))
        w = std::max(w, largeur(ligne[c]));
    CacheColWidths[c] = w;
    for (TypeRow& ligne : Cells)
      if (c < Taille(ligne) && ligne[c].Block && (ligne[c].ColSpan == 0 || ligne[c].RowSpan > 0))
        ligne[c].FinalSize.setWidth(w);
  }
  if (std::all_of(CacheColWidths.begin(), CacheColWidths.end(), [](int32_t w) { return w == 0; })) return 0;

  const int32_t espace = Spacing();
  // Each growth satisfies one spanning cell for good, so the restarts are bounded by their number.
  int32_t reprises = 0;
  for (int32_t c = 0; c < MaxCols; ++c) {
    bool recommencer = false;
    for (TypeRow& ligne : Cells) {
      if (c >= Taille(ligne) || !ligne[c].Block || ligne[c].ColSpan < 2) continue;
      TypeCellSizes& e = ligne[c];
      const int32_t fin = std::min(MaxCols, c + e.ColSpan);
      int64_t t = 0;
      for (int32_t i = c; i < fin; ++i) t += CacheColWidths[i];
      if (t <= 0) continue;
      const int32_t w = largeur(e);
      // The columns suffice, or the table is being shrunk and must not grow: the cell takes their
      // sum plus the gaps it covers. Widths 40 and 60 with a gap of 2 give 102, and the entries it
      // covers drop to 0.
      if (Layout == TypeTableLayout::tlCollapsed || t >= w) {
        e.FinalSize.setWidth(static_cast<int32_t>(t) + (e.ColSpan - 1) * espace);
        for (int32_t i = c + 1; i < fin && i < Taille(ligne); ++i) ligne[i].FinalSize.setWidth(0);
        continue;
      }
      // The gaps inside the span already belong to the cell, so the columns need less: for a width
      // of 200 over 40 and 60 with a gap of 2, a is 198 and Repartir gives 79 and 119.
      const int32_t a = w - (e.ColSpan - 1) * espace;
      if (a <= t) continue;
      Repartir(CacheColWidths, c, fin, a, t);
      for (int32_t i = c; i < fin; ++i)
        for (TypeRow& autre : Cells)
          if (i < Taille(autre) && autre[i].Block && autre[i].ColSpan == 0)
            autre[i].FinalSize.setWidth(CacheColWidths[i]);
      recommencer = true;
      break;
    }
    // Wider columns can change spanning cells treated earlier, so the scan goes back to column 0
    // (c becomes -1, then the loop adds 1). The limit makes it end in any case.
    if (recommencer && ++reprises <= MaxRows * MaxCols) c = -1;
  }

  CacheLefts.assign(static_cast<size_t>(MaxCols), 0);
  int64_t somme = 0;
  for (int32_t c = 0; c < MaxCols; ++c) {
    // A column starts after the widths and gaps of those before it: widths 79 and 119 with a gap
    // of 2 start at 0 and 81.
    CacheLefts[c] = static_cast<int32_t>(somme) + c * espace;
    somme += CacheColWidths[c];
  }
  return static_cast<int32_t>(somme);
}

void TTableManager::ShrinkColumns() {
  // Set before the second ComputeColWidths, which then fits spanning cells to the columns instead
  // of widening these.
  Layout = TypeTableLayout::tlCollapsed;
  for (TypeRow& ligne : Cells)
    for (TypeCellSizes& e : ligne)
      if (e.ColSpan > 0) e.FinalSize.setWidth(0);
  if (MaxCols <= 0) return;
  const int32_t place = TableSize.width();
  const bool egales = std::adjacent_find(CacheColWidths.begin(), CacheColWidths.end(), std::not_equal_to<>()) ==
                      CacheColWidths.end();
  if (egales) {
    for (TypeRow& ligne : Cells)
      for (int32_t c = 0; c < Taille(ligne); ++c) {
        TypeCellSizes& e = ligne[c];
        if (e.FinalSize.width() > 0 && e.ColSpan == 0)
          e.FinalSize.setWidth(Proportion(CacheColWidths[c], place, WidthOrigine));
      }
    return;
  }
  // Columns up to the average keep their width and the others share the rest. With 50, 350 and 200
  // in 300, the average is 100, the 50 stays, and the 250 left over are shared on a basis of 550:
  // 159 and 90.
  const int32_t moyenne = place / MaxCols;
  int64_t etroites = 0;
  for (int32_t w : CacheColWidths)
    if (w <= moyenne) etroites += w;
  const int64_t denominateur = WidthOrigine - etroites;
  for (int32_t& w : CacheColWidths)
    if (w > moyenne && denominateur > 0) w = Proportion(w, place - etroites, denominateur);
  // Written into the cells because ComputeColWidths(true) rebuilds CacheColWidths from FinalSize;
  // a width left in the cache alone would be lost.
  for (TypeRow& ligne : Cells)
    for (int32_t c = 0; c < Taille(ligne) && c < MaxCols; ++c)
      if (ligne[c].ColSpan == 0) ligne[c].FinalSize.setWidth(CacheColWidths[c]);
}

void TTableManager::ExpandColumns() {
  // Without a width of its own the table stays at its natural size and Layout remains tlFixed.
  if (!Table || (Table->Width() <= 0 && Table->WidthPerCent() <= 0) || MaxCols <= 0) return;
  Layout = TypeTableLayout::tlExpanded;
  for (TypeRow& ligne : Cells)
    for (TypeCellSizes& e : ligne)
      if (e.ColSpan > 0) e.FinalSize.setWidth(0);
  const int32_t place = TableSize.width();
  const bool pourcentages =
      std::any_of(ColPerCentWidth.begin(), ColPerCentWidth.end(), [](int32_t p) { return p > 0; });
  if (!pourcentages) {
    const bool toutesEnPixels = SizePxColCnt == MaxCols;
    std::vector<bool> recoit(static_cast<size_t>(MaxCols));
    int32_t n = 0;
    for (int32_t c = 0; c < MaxCols; ++c) {
      // Pixel columns are left alone unless all columns are in pixels, when there is no other
      // column to take the space.
      recoit[c] = toutesEnPixels || (ColFixedWidth[c] <= 0 && ColPerCentWidth[c] <= 0);
      if (recoit[c]) ++n;
    }
    if (n == 0) return;
    const int32_t extra = (place - WidthOrigine) / n;
    // For 100 extra pixels over 3 columns, extra is 33 and reste 1, so the first column served
    // gets 34.
    const int32_t reste = (place - WidthOrigine) % n;
    for (TypeRow& ligne : Cells) {
      int32_t servis = 0;
      for (int32_t c = 0; c < Taille(ligne) && c < MaxCols; ++c) {
        TypeCellSizes& e = ligne[c];
        if (!recoit[c] || !e.Block || e.OrigSize.width() <= 0 || e.ColSpan != 0) continue;
        e.FinalSize.setWidth(e.OrigSize.width() + extra + (servis < reste ? 1 : 0));
        ++servis;
      }
    }
    return;
  }
  int64_t fixe = 0;
  for (int32_t c = 0; c < MaxCols; ++c)
    if (ColPerCentWidth[c] <= 0) fixe += CacheColWidths[c];
  const int64_t pourPourcentages = place - fixe;
  std::vector<int32_t> restantes;
  for (int32_t c = 0; c < MaxCols; ++c) {
    if (ColPerCentWidth[c] <= 0) continue;
    // A column already wider than its share keeps its width and leaves the percentage pool. With
    // 300 to share, 20 per cent is 60, so a column of 90 stays at 90 and the others divide what
    // remains.
    if (CacheColWidths[c] * int64_t{100} > ColPerCentWidth[c] * pourPourcentages)
      fixe += CacheColWidths[c];
    else
      restantes.push_back(c);
  }
  if (!restantes.empty()) {
    const int64_t partage = place - fixe;
    int64_t donne = 0;
    for (int32_t c : restantes) {
      CacheColWidths[c] = static_cast<int32_t>(ColPerCentWidth[c] * partage / 100);
      donne += CacheColWidths[c];
    }
    // Percentages may add up to less than 100: two columns of 30 per cent in 500 get 150 each, and
    // the surplus of 200 adds 100 to both.
    const int64_t surplus = std::max<int64_t>(0, partage - donne);
    const auto n = static_cast<int64_t>(restantes.size());
    for (size_t i = 0; i < restantes.size(); ++i) {
      const int64_t un = static_cast<int64_t>(i) < surplus % n ? 1 : 0;
      CacheColWidths[restantes[i]] += static_cast<int32_t>(surplus / n + un);
    }
  }
  for (TypeRow& ligne : Cells)
    for (int32_t c = 0; c < Taille(ligne) && c < MaxCols; ++c)
      if (ligne[c].ColSpan == 0) ligne[c].FinalSize.setWidth(CacheColWidths[c]);
}

// ---------------------------------------------------------------------------------------------------------------
// Rows

void TTableManager::DistributeRowHeights() {
  // The same two steps as for the columns: rows take the height of their tallest cell without a
  // row span, then spanning cells that need more stretch the rows they cover.
  const int32_t espace = Spacing();
  CacheRowHeights.assign(static_cast<size_t>(MaxRows), 0);
  for (int32_t r = 0; r < MaxRows; ++r) {
    int32_t h = 0;
    for (const TypeCellSizes& e : Cells[r])
      if (e.Block && e.RowSpan == 0) h = std::max(h, e.FinalSize.height());
    CacheRowHeights[r] = h;
    if (h > 0)
      for (TypeCellSizes& e : Cells[r])
        if (e.Block && e.RowSpan == 0) e.FinalSize.setHeight(h);
  }
  int32_t reprises = 0;
  for (int32_t r = 0; r < MaxRows; ++r) {
    bool recommencer = false;
    for (int32_t c = 0; c < Taille(Cells[r]); ++c) {
      TypeCellSizes& e = Cells[r][c];
      if (!e.Block || e.RowSpan < 2) continue;
      const int32_t fin = std::min(MaxRows, r + e.RowSpan);
      int64_t s = 0;
      for (int32_t i = r; i < fin; ++i) s += CacheRowHeights[i];
      if (s <= 0) continue;
      if (s < e.FinalSize.height()) {
        // Rows of 20 and 30 beside a cell of 92 with a gap of 2 need 90 between them and become 36
        // and 54.
        const int32_t d = e.FinalSize.height() - (e.RowSpan - 1) * espace;
        if (d <= s) continue;
        Repartir(CacheRowHeights, r, fin, d, s);
        for (int32_t i = r; i < fin; ++i)
          for (TypeCellSizes& autre : Cells[i])
            if (autre.Block && autre.RowSpan == 0) autre.FinalSize.setHeight(CacheRowHeights[i]);
        recommencer = true;
        break;
      }
      // The rows are tall enough: the cell fills them and the gaps between, and the entries under
      // it lose their height so that they do not count in PasserRangee.
      e.FinalSize.setHeight(static_cast<int32_t>(s) + (e.RowSpan - 1) * espace);
      for (int32_t i = r + 1; i < fin; ++i)
        if (TypeCellSizes* dessous = Entree(i, c)) dessous->FinalSize.setHeight(0);
    }
    if (recommencer && ++reprises <= MaxRows * MaxCols) r = -1;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Measuring and drawing through the document

namespace {

// The document's line state is given back after a cell was laid out, whatever happened inside.
class TRemiseLigne {
 public:
  explicit TRemiseLigne(THtmlDocument* ADoc) : FDoc(ADoc) {}
  ~TRemiseLigne() {
    if (FDoc) FDoc->ResetLineState();
  }
  TRemiseLigne(const TRemiseLigne&) = delete;
  TRemiseLigne& operator=(const TRemiseLigne&) = delete;

 private:
  THtmlDocument* FDoc;
};

}  // namespace

THtmlBlock* TTableManager::PremiereLegende() const {
  for (const auto& enfant : Table->ChildNodes())
    if (THtmlDocument::TestBlockType(enfant.get(), {TypeHtmlBlock::hbCaption})) return enfant->CommeBloc();
  return nullptr;
}

void TTableManager::MarquerNonVisibles(int32_t ADepuis) {
  THtmlDocument* doc = Table->Document();
  for (int32_t r = std::max(0, ADepuis); r < MaxRows; ++r)
    for (const TypeCellSizes& e : Cells[r])
      if (e.Block) doc->MarkNotFullyVisible(e.Block);
}

void TTableManager::PreparerCanevas() {
  if (!Canvas) return;
  Canvas->Pen.Width = Table->RealDPISize(1);
  Canvas->Brush.Style = TBrushStyle::bsSolid;
}

void TTableManager::AdvanceBelow(QPoint& APos) const {
  const THtmlDocument* doc = Table->Document();
  APos.ry() += (doc ? doc->LineSpacingPx() : 0) + 2 * Spacing() + Table->MarginBottom();
}

bool TTableManager::CheckPageBreak(const TRect& AArea, int32_t& ATop, int32_t AHeight, bool& AContinue) {
  THtmlDocument* doc = Table->Document();
  // A result of false lets the row be placed normally. Otherwise AContinue tells whether to place
  // it all the same: not with doMultiPages, nor when CheckBottom already reports its top; else
  // ATop moves to the bottom of the area and the row is the last.
  AContinue = true;
  if (!doc->CheckBottom(ATop, ATop + AHeight, AArea)) return false;
  if (doc->DrawOptions().Contient(TypeDrawOption::doMultiPages) || doc->CheckBottom(ATop, ATop, AArea))
    AContinue = false;
  else
    ATop = AArea.Bottom;
  return true;
}

// Measures a cell by laying its children out from the origin and seeing how far they reach.
// Measure first calls it with the full table width and AFinal false, to learn the natural size;
// ComputeRowHeights calls it again with the final width, for the height, and line information for
// alignment is then stored. Padding is part of the size returned.
QSize TTableManager::CellSize(int32_t AMaxWidth, int32_t ARow, int32_t ACol, bool AFinal) {
  const TypeCellSizes* e = Entree(ARow, ACol);
  if (!e || !e->Block || AMaxWidth <= 0) return QSize(0, 0);
  THtmlBlock* cellule = e->Block;
  THtmlDocument* doc = Table->Document();
  // The cell takes its padding from its table when its style is first applied: before it is read.
  doc->ApplyNodeStyle(cellule);
  const int32_t h = cellule->PaddingLeft(0) + cellule->PaddingRight(0);
  const int32_t v = cellule->PaddingTop() + cellule->PaddingBottom();
  const int32_t w = cellule->RealSize(cellule->FWidth) + h;
  const int32_t hh = cellule->RealSize(cellule->FHeight) + v;
  QSize resultat(0, 0);
  bool aligne = false, placeVerticalement = false;
  // With both sizes given in pixels the result is known beforehand. The children are still laid
  // out, for the line information and, with centre or bottom alignment, for the height actually
  // used.
  if (cellule->FWidth > 0 && cellule->FHeight > 0 && (cellule->ClipsOverflow() || AMaxWidth >= w)) {
    resultat = QSize(w, hh);
    aligne = cellule->HasExplicitHAlign();
    placeVerticalement =
        cellule->FVAlign == TypeVAlignment::vaAlignCenter || cellule->FVAlign == TypeVAlignment::vaAlignBottom;
    if (AFinal && aligne) AMaxWidth = w;
  }
  if (cellule->FWidth > 0 && AMaxWidth >= w) AMaxWidth = w;
  const TRect zone{cellule->PaddingLeft(0), cellule->PaddingTop(), AMaxWidth - cellule->PaddingRight(0),
                   cellule->PaddingTop() + doc->DestRect().Height()};
  if (zone.Width() <= 0 || zone.Height() <= 0) return resultat;
  if (AFinal && aligne) cellule->ResetLinesInfo();
  QPoint pos(zone.Left, zone.Top);
  int32_t maxX = zone.Left;
  bool fini = false;
  int32_t ligneEnCours = 0;
  {
    TRemiseLigne remise(doc);
    fini = doc->DrawChildNodes(cellule, zone, pos, maxX);
    // pos.y() is still at the top of an unfinished line, so its height has to be added. It must be
    // read inside this block, as TRemiseLigne resets the line state on leaving it.
    if (pos.x() > zone.Left) ligneEnCours = doc->CurrentLineHeight();
    if (fini && AFinal && doc->FCurrInline && doc->FCurrInline->HasExplicitHAlign())
      if (THtmlBlock* p = doc->FCurrInline->ParentBlock()) p->StoreLineInfo(doc->FCurrInline, zone, pos);
  }
  const int32_t utilisee = pos.y() + ligneEnCours + cellule->PaddingBottom();
  if (fini) {
    if (placeVerticalement) return QSize(resultat.width(), std::min(resultat.height(), utilisee));
    if (aligne) return resultat;
  } else if (aligne) {
    return resultat;
  }
  QSize taille(std::max(maxX + cellule->PaddingRight(0), w), utilisee);
  if (cellule->ClipsOverflow()) {
    if (cellule->FWidth > 0) taille.setWidth(std::min(taille.width(), w));
    if (cellule->FHeight > 0) taille.setHeight(std::min(taille.height(), hh));
  }
  return taille;
}

void TTableManager::ComputeRowHeights() {
  for (int32_t r = 0; r < MaxRows; ++r)
    for (int32_t c = 0; c < Taille(Cells[r]); ++c) {
      TypeCellSizes& e = Cells[r][c];
      if (!e.Block) {
        e.FinalSize.setHeight(e.OrigSize.height());
        continue;
      }
      // OrigSize gets the height of the content at the final width, FinalSize at least the cell's
      // own height; Draw uses the difference to centre the content.
      e.OrigSize.setHeight(CellSize(e.FinalSize.width(), r, c, true).height());
      e.FinalSize.setHeight(std::max(e.OrigSize.height(), e.Block->RealSize(e.Block->FHeight)));
    }
  DistributeRowHeights();
}

// Runs the whole layout in a fixed order: natural sizes, column widths, caption, row heights, row
// tops, cell rectangles. Heights come after widths because the content is laid out again at the
// final width. False is returned without a document, when the area is too small, or when a row met
// a page break.
bool TTableManager::Measure(const TRect& AArea, QPoint& APos) {
  THtmlDocument* doc = Table->Document();
  // Stored before any early return: ContextChanged compares with it and LaisserVide places APos
  // from it.
  FLastContextArea = AArea;
  const int32_t espace = Spacing();
  TableSize = QSize(AArea.Width() - MaxCols * espace, AArea.Height() - espace);
  WidthFinal = 0;
  FVide = false;
  if (doc && (MaxRows == 0 || MaxCols == 0)) return LaisserVide(APos);
  if (!doc || TableSize.width() <= 0 || TableSize.height() < doc->CurrTxtSize().height()) return false;
  for (int32_t c = 0; c < MaxCols; ++c)
    for (int32_t r = 0; r < MaxRows; ++r)
      if (TypeCellSizes* e = Entree(r, c)) e->OrigSize = e->FinalSize = CellSize(TableSize.width(), r, c, false);
  Layout = TypeTableLayout::tlFixed;
  WidthOrigine = WidthFinal = ComputeColWidths(false);
  if (WidthOrigine == 0) return LaisserVide(APos);
  if (TableSize.width() < WidthOrigine)
    ShrinkColumns();
  else if (WidthOrigine < TableSize.width())
    ExpandColumns();
  WidthFinal = ComputeColWidths(true) + MaxCols * espace;
  WidthOrigine += MaxCols * espace;

  APos = QPoint(AArea.Left, AArea.Top);
  CaptionCalcRect = TRect();
  // The caption goes above the rows, at the width of the table; y0 is read afterwards so that the
  // rows start below it.
  if (THtmlBlock* legende = PremiereLegende()) {
    TRect zone = AArea;
    zone.SetWidth(WidthFinal);
    int32_t maxX = zone.Left;
    doc->DrawNode(legende, zone, APos, maxX, false);
    CaptionCalcRect = zone;
    CaptionCalcRect.Bottom = APos.y() + doc->CurrentLineHeight();
  }
  PreparerCanevas();
  ComputeRowHeights();

  // Row tops, relative to the table; a row's own height is a minimum.
  int32_t y = 0, r = 0;
  for (const auto& enfant : Table->ChildNodes()) {
    if (!THtmlDocument::TestBlockType(enfant.get(), {TypeHtmlBlock::hbTr})) continue;
    const int32_t h = enfant->RealSize(enfant->FHeight);
    // A row without cells has no entry in Cells, so r does not advance; it still takes room if it
    // has a height of its own.
    if (!EstLigneAvecCellules(enfant.get())) {
      if (h > 0) y += h + espace;
      continue;
    }
    if (r >= MaxRows) break;
    CacheTops[r] = y;
    if (CacheRowHeights[r] < h) {
      CacheRowHeights[r] = h;
      for (TypeCellSizes& e : Cells[r])
        if (e.RowSpan == 0) e.FinalSize.setHeight(h);
    }
    y += CacheRowHeights[r] + espace;
    ++r;
  }

  // Placing, row by row, relative to the table (FCalcRects) and on the canvas (FRects).
  const int32_t y0 = APos.y();
  bool resultat = true;
  for (r = 0; r < MaxRows; ++r) {
    if (!PasserRangee(AArea, y0, r, APos, resultat)) break;
    for (int32_t c = 0; c < Taille(Cells[r]); ++c) {
      TypeCellSizes& e = Cells[r][c];
      if (!e.Block) continue;
      THtmlBlock* cellule = e.Block;
      const int32_t cx = e.FinalSize.width();
      const TRect boite{CacheLefts[c], CacheTops[r], CacheLefts[c] + cx, CacheTops[r] + e.FinalSize.height()};
      const TRect contenu{boite.Left + cellule->PaddingLeft(cx), boite.Top + cellule->PaddingTop(),
                          boite.Right - cellule->PaddingRight(cx),
                          boite.Bottom - (resultat ? cellule->PaddingBottom() : 0)};
      // Box first, content second, an order that HitTest and Draw rely on. FCalcRects is relative
      // to the table and lets Draw place the cell elsewhere without measuring again.
      cellule->FCalcRects = {boite, contenu};
      cellule->FRects = {DecalerRect(boite, AArea.Left, y0), DecalerRect(contenu, AArea.Left, y0)};
    }
    if (!resultat) break;
  }
  return resultat;
}

bool TTableManager::LaisserVide(QPoint& APos) {
  // A table without rows, or whose cells are all empty and unpadded, takes no room; what follows it is laid out.
  FVide = true;
  WidthOrigine = WidthFinal = 0;
  APos = QPoint(FLastContextArea.Left, FLastContextArea.Top);
  for (TypeRow& ligne : Cells)
    for (TypeCellSizes& e : ligne)
      if (e.Block) {
        e.Block->FRects.clear();
        e.Block->FCalcRects.clear();
      }
  return true;
}

// Decides for Measure and Draw alike whether a row may be placed and where APos stands. Without a
// break APos advances past the row. On a break AResultat becomes false, the cells from this row on
// are marked, and the result tells whether this last row is still placed.
bool TTableManager::PasserRangee(const TRect& AArea, int32_t AY0, int32_t ARow, QPoint& APos, bool& AResultat) {
  APos.setY(AY0 + CacheTops[ARow]);
  int32_t u = CacheRowHeights[ARow];
  for (const TypeCellSizes& e : Cells[ARow]) u = std::max(u, e.FinalSize.height());
  int32_t haut = APos.y();
  bool continuer = true;
  if (!CheckPageBreak(AArea, haut, u, continuer)) {
    APos.ry() += u;
    return true;
  }
  AResultat = false;
  APos.setY(haut);
  MarquerNonVisibles(ARow);
  return continuer;
}

void TTableManager::TracerBordures(int32_t AX, int32_t AY0, int32_t AY1) {
  THtmlDocument* doc = Table->Document();
  const int32_t espace = Spacing();
  const int32_t demi = std::max(1, espace / 2);
  if (Table->HasBorders()) {
    TRect cadre = GrossirRect(TRect{AX, AY0, AX + WidthFinal, AY1}, demi, demi);
    // WidthFinal includes a gap after the last column, which the frame leaves out.
    cadre.Right -= espace;
    Table->FDrawBorderRect = cadre;
    Table->DrawBorders();
    if (Canvas) {
      TGardeCanevas garde(*Canvas);
      Canvas->Brush.Style = TBrushStyle::bsClear;
      Canvas->Pen.Color = Table->FBorderColors[Cote(TypeBorder::bTop)];
      Canvas->Pen.Style = Table->FBorderStyles[Cote(TypeBorder::bTop)];
      Canvas->Pen.Width = Table->RealSize(Table->FBorderPixels[Cote(TypeBorder::bTop)]);
      for (const TypeRow& ligne : Cells)
        for (const TypeCellSizes& e : ligne) {
          if (!e.Block || e.Block->FRects.empty() || RectVide(e.Block->FRects.front())) continue;
          const TRect r = GrossirRect(e.Block->FRects.front(), demi, demi);
          if (doc->PaintsBand(r.Top, r.Bottom)) doc->Rectangle(r);
        }
    }
  }
  const bool plusEtroit = espace > 1 && espace % 2 == 0;
  for (const TypeRow& ligne : Cells)
    for (const TypeCellSizes& e : ligne) {
      if (!e.Block || !e.Block->HasBorders() || e.Block->FRects.empty()) continue;
      TRect r = e.Block->FRects.front();
      if (plusEtroit && e.RowSpan == 0) {
        --r.Right;
        --r.Bottom;
      }
      e.Block->FDrawBorderRect = r;
      e.Block->DrawBorders();
    }
}

// Relies on the widths, row tops and cell rectangles left by Measure; it shifts them to AArea,
// fills, aligns and draws the contents, then traces the borders on top. An empty table succeeds
// without drawing.
bool TTableManager::Draw(const TRect& AArea, QPoint& APos) {
  THtmlDocument* doc = Table->Document();
  APos = QPoint(AArea.Left, AArea.Top);
  if (FVide) return true;
  if (!doc || WidthFinal < 1 || TableSize.height() < 1) return false;
  if (!RectVide(CaptionCalcRect))
    if (THtmlBlock* legende = PremiereLegende()) {
      int32_t maxX = CaptionCalcRect.Left;
      doc->DrawNode(legende, CaptionCalcRect, APos, maxX, false);
      // Not above the caption's measured bottom, so the rows start where Measure put them.
      APos.setY(std::max(APos.y(), CaptionCalcRect.Bottom));
    }
  PreparerCanevas();
  const int32_t y0 = APos.y();
  bool resultat = true;
  for (int32_t r = 0; r < MaxRows; ++r) {
    if (!PasserRangee(AArea, y0, r, APos, resultat)) break;
    for (const TypeCellSizes& e : Cells[r]) {
      THtmlBlock* cellule = e.Block;
      if (!cellule || cellule->FCalcRects.size() < 2) continue;
      cellule->FRects = {DecalerRect(cellule->FCalcRects[0], AArea.Left, y0),
                         DecalerRect(cellule->FCalcRects[1], AArea.Left, y0)};
      const TRect contenu = cellule->FRects[1];
      if (contenu.Width() <= 0) continue;
      doc->ApplyNodeStyle(cellule);
      // A cell's background covers its padding too: the whole box inside its border.
      if (Canvas && Canvas->Brush.Style != TBrushStyle::bsClear && doc->IsDrawing()) doc->FillBand(cellule->FRects[0]);
      QPoint pos(contenu.Left, contenu.Top);
      switch (cellule->FVAlign) {
        case TypeVAlignment::vaAlignTop: break;
        case TypeVAlignment::vaInherit:
        case TypeVAlignment::vaAlignCenter:
          // Both heights include the padding: a cell of 60 with content of 20 moves it down by 20.
          // An inherited alignment is centred as well.
          pos.ry() += (e.FinalSize.height() - e.OrigSize.height()) / 2;
          break;
        case TypeVAlignment::vaAlignBottom: pos.ry() += contenu.Height() - e.OrigSize.height(); break;
      }
      if (cellule->HasExplicitHAlign()) cellule->ResetLinesInfo();
      int32_t maxX = contenu.Left;
      TRemiseLigne remise(doc);
      doc->DrawChildNodes(cellule, contenu, pos, maxX);
    }
    if (!resultat) break;
  }
  TracerBordures(AArea.Left, y0, APos.y());
  return resultat;
}
