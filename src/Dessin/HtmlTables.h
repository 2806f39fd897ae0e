#pragma once
// TTableManager: the sizing of one table of a rich text. It turns the rows and cells of the table block into a
// rectangular grid (spans become placeholders), measures every cell by laying its content out, fits the columns
// into the room, derives the row heights, places the cells and draws them with their borders. The document's
// table routine makes it at the table's first layout and calls it; the table block owns it.

#include "Dessin/HtmlTypes.h"

#include <QPoint>
#include <cstdint>

class ICanvas;
class THtmlBlock;

class TTableManager {
 public:
  using TypeTableLayout = ::TypeTableLayout;

  explicit TTableManager(THtmlBlock* ATable);
  ~TTableManager();
  TTableManager(const TTableManager&) = delete;
  TTableManager& operator=(const TTableManager&) = delete;

  // Sizes and places every cell in AArea (the table's content area); APos ends below the last row placed.
  // False when nothing fitted or the table is empty.
  bool Measure(const TRect& AArea, QPoint& APos);
  // Draws the table placed by the last Measure.
  bool Draw(const TRect& AArea, QPoint& APos);
  // The width of AArea differs from that of the last measuring.
  bool ContextChanged(const TRect& AArea) const;
  // Moves APos below the table: line spacing, twice the grid spacing and the table's bottom margin.
  void AdvanceBelow(QPoint& APos) const;

  THtmlBlock* Table = nullptr;
  ICanvas* Canvas = nullptr;
  TypeTableLayout Layout = TypeTableLayout::tlFixed;
  // Natural and final widths of the table, spacings included.
  int32_t WidthOrigine = 0;
  int32_t WidthFinal = 0;
};
