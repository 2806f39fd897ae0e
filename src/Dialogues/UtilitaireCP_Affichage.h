#pragma once
// Sizing a grid panel's rows and columns to the controls it holds, and the window-placement hooks of the skinned
// forms (kept as PlacementFenetre.h says: nothing until the program gives the placement module its key).

#include <QString>
#include <QStringList>
#include <cstdint>

class TQzCustomGridPanel;
class TQzSkinForm;

// A control spanning several rows (or columns): the first and last covered, and the size it needs across them.
struct TypeSpanAjust {
  int32_t FIndexSpanDebut = 0;
  int32_t FIndexSpanFin = 0;
  int32_t FDimSpan = 0;

  static TypeSpanAjust Create(int32_t AIndexSpanDebut, int32_t AIndexSpanFin, int32_t ADimSpan);
  // Grows the span's last cell when the cells before it leave it short; the others keep their size.
  void AjusterSur(TQzCustomGridPanel* AGridPanel, bool ASurColonnes) const;
};

// Rows and columns absolute-sized to their controls' explicit sizes with margins, the panel sized to their sum.
// A panel aligned top, bottom or client keeps its width and its last column. A missing or hidden panel is left
// alone.
void AjusterGridPanel(TQzCustomGridPanel* APanel);
// Every control aligned left on one line height (the tallest with its margins), vertically centred by its top
// margin; each column as wide as its widest single-column control.
void AlignerControlesGridPanel(TQzCustomGridPanel* APanel);
void AlignerEtAjusterGridPanel(TQzCustomGridPanel* APanel);

// The form's bounds, under the module's key, the path's parts and the suffix (the value's name).
void EnregistrerPlacementFenetre(TQzSkinForm* AForm, const QStringList& AChemin, const QString& ASuffixe);
// The saved placement when there is one that a monitor's work area holds wholly: mode 0 the position and the size,
// another mode the position alone. Call it before showing: the position is the one the form asks for.
void RestaurerPlacementFenetre(TQzSkinForm* AForm, const QStringList& AChemin, const QString& ASuffixe,
                               uint8_t AMode);
