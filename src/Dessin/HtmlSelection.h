#pragma once
// What the HTML viewer does with the text of a laid-out document without any widget: the pieces of text between
// two points (the selection), the text of those pieces, and the whole document as plain text. The fuzz target
// of the layout and the viewer share them.
//
// A piece is one drawn word or fragment of a text run, as a layout in viewer mode records them (the run's
// rectangles and, in the same order, their texts).

#include "Dessin/DrawTypes.h"

#include <QPoint>
#include <QString>
#include <vector>

class THtmlDocument;

struct TRectTextInfo {
  QString FTxtInfo;  // the text drawn in the rectangle
  TRect FTxtRect;    // where the run drew it, in document coordinates
};

// Always kept sorted by top, then left.
using TListTxtInfo = std::vector<TRectTextInfo>;

// Fills AListe with the pieces between A and B, sorted: on one line the pieces across the horizontal span of the
// two points; over several lines the first line from the upper point on, the last one up to the lower point,
// and every piece in between. ALargeur is the width of the band the points are looked for in.
void CalculerSelection(THtmlDocument& ADocument, const QPoint& A, const QPoint& B, int32_t ALargeur,
                       TListTxtInfo& AListe);
// Every piece of the document (empty when it is not ready).
void SelectionnerToutTexte(THtmlDocument& ADocument, int32_t ALargeur, TListTxtInfo& AListe);
// The texts of the pieces; a CR LF before each piece that starts another line.
QString TexteSelection(const TListTxtInfo& AListe);
// The document as plain text: blocks on lines of their own, list items with a bullet, tables and field sets
// framed; the document is prepared first when it is not ready.
QString TexteBrutDocument(THtmlDocument& ADocument);
