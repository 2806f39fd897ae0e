#pragma once
// Two small display utilities: the width of a text in a font, and the screen rectangle of a control.

#include "Dessin/Canevas.h"
#include "Dessin/DrawTypes.h"

#include <QString>

class QWidget;

// The width in pixels of a text drawn in a font (0 for an empty text).
class TQzRetaillageObjet {
 public:
  TQzRetaillageObjet() = delete;
  static int32_t LargeurTexteSelonPolice(const TPoliceCanevas& AFont, const QString& ATexte);
};

// The control's bounds in screen coordinates (unchanged for a control without parent).
TRect RectEcranControle(const QWidget* AControle);
