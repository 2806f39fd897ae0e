#pragma once
// TTableManager: the sizing of one table of the HTML engine. It turns the rows and cells of the tree into a
// rectangular grid that accounts for row and column spans (positions covered by a span hold a placeholder: an
// entry without cell), gathers the widths the cells ask for, measures each cell's content through the document,
// fits the columns into the room available (shrinking the wide ones, or spreading the spare width of a table that
// has a width of its own), derives the row heights, places every cell, then draws backgrounds, contents and
// borders.
//
// The grid and the column size tables are built once, at creation; the tree of a laid-out table must not change.
// The spans are read from the cells at creation and kept (cut to the grid) in the grid's entries.

#include "Dessin/DrawTypes.h"
#include "Dessin/HtmlTypes.h"

#include <QPoint>
#include <QSize>
#include <cstdint>
#include <vector>

class THtmlBlock;
class ICanvas;

class TTableManager {
 public:
  // How the last measuring fitted the columns: shrunk to the room, widened to the table's own width, or kept at
  // their natural widths.
  using TypeTableLayout = ::TypeTableLayout;

  struct TypeCellSizes {
    QSize OrigSize{0, 0};   // natural size of the cell's content
    QSize FinalSize{0, 0};  // size given to the cell
    THtmlBlock* Block = nullptr;  // the cell, or none for a position covered by a span
    int32_t ColSpan = 0;  // 0: spans no columns
    int32_t RowSpan = 0;  // 0: spans no rows
  };
  using TypeRow = std::vector<TypeCellSizes>;

  explicit TTableManager(THtmlBlock* ATable);
  ~TTableManager();
  TTableManager(const TTableManager&) = delete;
  TTableManager& operator=(const TTableManager&) = delete;

  // Sizes and places every cell for the area (the content area of the table block); APos starts at the area's
  // top-left and ends below the last row placed. False when nothing fitted; a table without rows or with nothing in
  // its cells takes no room and is not an overflow.
  bool Measure(const TRect& AArea, QPoint& APos);
  // Draws the table placed by the last Measure.
  bool Draw(const TRect& AArea, QPoint& APos);
  // The width of AArea differs from the width of the last measuring.
  bool ContextChanged(const TRect& AArea) const;
  // Moves APos below the table: the document's line spacing, twice the grid spacing, the table's bottom margin.
  void AdvanceBelow(QPoint& APos) const;

  // The space between two columns or rows: the table's border width, at least 1 pixel.
  int32_t Spacing() const;

  // The steps of the sizing, in the order Measure runs them.
  // Column widths from the cells' natural sizes (final ones when AFinal); fills CacheColWidths and CacheLefts and
  // returns the sum of the column widths, spacings excluded.
  int32_t ComputeColWidths(bool AFinal);
  // The natural width exceeds the room: the wide columns give way.
  void ShrinkColumns();
  // The room exceeds the natural width of a table that has a width of its own: the columns share the spare room.
  void ExpandColumns();
  // The natural size of a cell's content laid out in AMaxWidth (the final pass records the line alignment of
  // aligned cells); (0, 0) for a placeholder.
  QSize CellSize(int32_t AMaxWidth, int32_t ARow, int32_t ACol, bool AFinal);
  // Measures every cell at its final width, then DistributeRowHeights.
  void ComputeRowHeights();
  // Row heights from the heights of the cells (already measured in OrigSize/FinalSize) and the row spans.
  void DistributeRowHeights();

  // Percentages that add up to more than 100 are scaled down to 100: each Trunc(p × 100 / sum), the first
  // positive one taking what truncation lost.
  static void NormaliserPourcentages(std::vector<int32_t>& APourcents);

  const TypeCellSizes* Entree(int32_t ARow, int32_t ACol) const;
  TypeCellSizes* Entree(int32_t ARow, int32_t ACol);
  int32_t NombrePlaceholders() const;

  TRect FLastContextArea;
  std::vector<TypeRow> Cells;
  int32_t MaxCols = 0;
  int32_t MaxRows = 0;
  std::vector<int32_t> ColFixedWidth, ColPerCentWidth, CellWPaddings;
  TypeTableLayout Layout = TypeTableLayout::tlFixed;
  int32_t SizePxColCnt = 0, SizePerCentColCnt = 0, NoSizeDefinedColCnt = 0;
  int32_t ReservedWidth = 0;
  THtmlBlock* Table = nullptr;
  ICanvas* Canvas = nullptr;
  QSize TableSize{0, 0};
  int32_t WidthOrigine = 0;
  int32_t WidthFinal = 0;
  TRect CaptionCalcRect;
  std::vector<int32_t> CacheColWidths, CacheRowHeights;
  std::vector<int32_t> CacheTops, CacheLefts;

 private:
  bool FVide = false;  // the last Measure found nothing to show

  void InitCells();
  void Inserer(TypeRow& ARow, int32_t ACol, int32_t ACompte);
  void RetirerColonnesVides();
  void RecouperEtendues();
  void DimensionsColonnes();
  // Asks the document whether the band from ATop of height AHeight overflows; AContinue tells whether the row may
  // still be placed (ATop then moves to the area's bottom).
  bool CheckPageBreak(const TRect& AArea, int32_t& ATop, int32_t AHeight, bool& AContinue);
  THtmlBlock* PremiereLegende() const;
  // The cells of the rows from ADepuis on did not fit.
  void MarquerNonVisibles(int32_t ADepuis);
  // The table has nothing to show: no room taken, no cell placed.
  bool LaisserVide(QPoint& APos);
  // Moves the pen past row ARow (tops relative to AY0), or to the page cut the row meets, which clears AResultat;
  // false when the layout stops at that cut.
  bool PasserRangee(const TRect& AArea, int32_t AY0, int32_t ARow, QPoint& APos, bool& AResultat);
  void PreparerCanevas();
  void TracerBordures(int32_t AX, int32_t AY0, int32_t AY1);
};
