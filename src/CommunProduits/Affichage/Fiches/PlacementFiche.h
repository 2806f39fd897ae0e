#pragma once
// Where a form, a hint or a toast goes on the desktop: computations on rectangles in screen coordinates, kept
// apart from the widgets so that every rule is checked without a window.

#include "Dessin/DrawTypes.h"

#include <QPoint>
#include <cstdint>

// The top-left corner that keeps a box of ALargeur × AHauteur asked at (X, Y) inside the work area: pushed to
// the left or top edge when it starts before it, else pulled back to end at the right or bottom edge.
QPoint PositionDansZone(int32_t X, int32_t Y, int32_t ALargeur, int32_t AHauteur, const TRect& AZone);

// The top-left corner of a box shown next to ARect: on its left, else on its right, else against the edge away
// from the corner ARect is nearer to; below it, else above it, else against the top or bottom edge likewise.
QPoint PositionPresDe(const TRect& ARect, int32_t ALargeur, int32_t AHauteur, const TRect& AZone);

// The top-left corner that centres a box on a reference rectangle (divisions truncating towards zero).
QPoint PositionCentree(const TRect& AReference, int32_t ALargeur, int32_t AHauteur);

// The bounds brought back inside the work area, no larger than it.
TRect ContenirDansZone(const TRect& ABornes, const TRect& AZone);

// A hint rectangle placed at APoint: moved above or to the left of the point when it passes the bottom or the
// right edge, then pushed inside the work area and cut to its size. AModifie tells whether any of these
// applied (otherwise the caller keeps its own placement).
TRect PlacerRectHint(const TRect& ARect, const QPoint& APoint, const TRect& AZone, bool& AModifie);
