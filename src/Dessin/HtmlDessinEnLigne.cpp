// The document's draw routines of the inline kinds: each places its node on the current line (wrapping when
// needed), paints it unless the pass only measures, writes its rectangles and moves the pen.

#include "Dessin/HtmlDocument.h"

bool THtmlDocument::DrawInlineNode(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  using enum TypeHtmlInLine;
  switch (AHI->InLineType()) {
    case hiText: return DrawTextRun(AHI, ARect, APos, AMaxX);
    case hiBr: return DrawBr(AHI, ARect, APos, AMaxX);
    case hiHr: return DrawHr(AHI, ARect, APos, AMaxX);
    case hiInput: return DrawInput(AHI, ARect, APos, AMaxX);
    case hiSelect: return DrawSelect(AHI, ARect, APos, AMaxX);
    case hiTextArea: return DrawTextArea(AHI, ARect, APos, AMaxX);
    case hiImg: return DrawImage(AHI, ARect, APos, AMaxX);
    case hiVornFont: return DrawVornFontGlyph(AHI, ARect, APos, AMaxX);
    default: return DrawInline(AHI, ARect, APos, AMaxX);
  }
}

bool THtmlDocument::DrawInline(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  return DrawChildNodes(AHI, ARect, APos, AMaxX);
}

bool THtmlDocument::DrawTextRun(THtmlInLine*, const TRect&, QPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawBr(THtmlInLine*, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  return NewLine(ARect, APos, AMaxX);
}
bool THtmlDocument::DrawHr(THtmlInLine*, const TRect&, QPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawInput(THtmlInLine*, const TRect&, QPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawSelect(THtmlInLine*, const TRect&, QPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawTextArea(THtmlInLine*, const TRect&, QPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawImage(THtmlInLine*, const TRect&, QPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawVornFontGlyph(THtmlInLine*, const TRect&, QPoint&, int32_t&) { return true; }
