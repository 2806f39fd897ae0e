#pragma once
// Layout helpers of the forms, dialogs and panels: giving the focus safely, the form a new dialog belongs on,
// bringing a widget into view in its scroll areas, the size the aligned children of a container need, and
// stacking aligned widgets in a given order with a matching tab order.
//
// A widget's alignment in its container (top, bottom, left, right, client or none) and its outer margins are
// properties of the widget that the library's containers read; its container's padding is the container's
// contents margins. Main thread only; nothing is kept.

#include "Dessin/DrawTypes.h"

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <initializer_list>

class QObject;
class QScrollBar;

enum class TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

void DefinirAlignement(QWidget* AControl, TAlign AAlign);
TAlign Alignement(const QWidget* AControl);
// The margins kept around the widget when it aligns with margins; zero margins otherwise.
void DefinirMarges(QWidget* AControl, const QMargins& AMarges, bool AAlignerAvecMarges = true);
QMargins MargesAlignement(const QWidget* AControl);

// A container whose content area is not its client area (a caption band, a frame, padding) answers it, in
// client coordinates.
class IClientRectAtypique {
 public:
  virtual ~IClientRectAtypique() = default;
  virtual TRect RectContenu() const = 0;
};

// Gives the focus to a visible, enabled widget of a visible window that accepts it; whether it now has it.
bool EssayerDonnerFocus(QWidget* AWinControl);
// The form a new dialog should be placed on: the topmost visible modal window other than AFicheExclue, else
// the main window when it is visible; none otherwise.
QWidget* FicheActive(const QWidget* AFicheExclue);
// FicheActive(nullptr), else the application object.
QObject* FicheParenteParDefaut();
// Each scroll area among the visible ancestors scrolls the widget (or the last scroll area passed) into view;
// the walk stops at the first hidden ancestor.
void RendreVisibleDansDefilements(QWidget* AControl);
// The width and height the visible children of the container need by their alignments (the children with
// children measured too when ARecursif).
QSize TailleContenu(QWidget* AControl, bool ARecursif);
// TailleContenu plus the container's own margins (when it aligns with margins) and padding.
QSize TailleContenuAvecMarges(QWidget* AWinControl, bool ARecursif);
// Stacks the widgets in the order given, from the padding (or content) edge of their common container on the
// side of their common alignment (top, bottom, left or right), and chains their tab order the same way; the
// hidden ones keep their place and take no room. Answers the position after the last one; 0, with nothing
// changed, for no widget, widgets of different containers or alignments, or another alignment.
int32_t OrdonnerControlesAlignes(const QList<QWidget*>& AControles);
// Chains the tab order of the widgets in the order given (the null ones and those that never take the focus left
// out): Tab goes from each to the next.
void ChainerTabulation(const QList<QWidget*>& AControles);

// Told of a move of a scroll bar (the action of QAbstractSlider) before it scrolls, with the position it goes to;
// the handler may change the position (the whole position: no 16-bit truncation).
using TEvenementDefilement = std::function<void(QObject* ASender, int32_t AScrollCode, int32_t& AScrollPos)>;
// Hands the bar's new position to AEvenement, when given, and moves the bar where the handler left it.
void RelayerAvantDefilement(QObject* ASender, QScrollBar* ABarre, int AAction, const TEvenementDefilement& AEvenement);
// Moves the controls of AConteneur (its child widgets but its own bars ABarreH and ABarreV, and windows) by
// ADecalage: the content scrolled by a bar.
void DecalerControlesDefiles(QWidget* AConteneur, const QPoint& ADecalage, const QWidget* ABarreH,
                             const QWidget* ABarreV);

// A scroll bar of a form or frame: its range (0 = none), whether it shows and where it stands.
struct TEtatDefilementFiche {
  bool Visible = false;
  int32_t Range = 0;
  int32_t Position = 0;
};
// Brings AEtat, the horizontal bar's or the vertical one's, to APosition and moves the controls of AConteneur
// by the difference; false when it was there already.
bool DefilerControles(QWidget* AConteneur, TEtatDefilementFiche& AEtat, bool AHorizontale, int32_t APosition,
                      const QWidget* ABarreH, const QWidget* ABarreV);
