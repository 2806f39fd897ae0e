#pragma once
// The debug view of a page layout: the rectangles a report reserves on a page, in a dash-dot frame of a colour,
// and their labels. Each operation gives the canvas back its pen and font, also when drawing fails.

#include "Dessin/Canevas.h"

#include <QString>
#include <cstdint>

class TTraceDebug {
 public:
  TTraceDebug() = delete;
  // The frame, its inside in the canvas's current brush; then the label when there is one.
  static void TraceZone(ICanvas& ACanvas, const TRect& ARect, TColor ACouleur, const QString& ATexte);
  // The label in the colour at 60 points, brought down to fit the rectangle (not below 5), centred, cut with ".".
  static void TraceTexte(ICanvas& ACanvas, const TRect& ARect, TColor ACouleur, const QString& ATexte);
  static void EncadrerRectPointille(ICanvas& ACanvas, int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom,
                                    TColor ACouleur);
};
