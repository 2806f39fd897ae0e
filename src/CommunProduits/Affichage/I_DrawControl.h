#pragma once
// IDrawControl: what a host asks of a control drawn inside its own surface (button, picture, zone strip, check
// box, combo box...). The host places its controls while it draws, paints them on its back image, routes the
// mouse to the one under the pointer and takes hints and cursors from it. Coordinates are the host's client
// coordinates.
//
// A control hidden by the host (SetVisible(false)) loses its hover state and is neither hit nor painted until
// the host places it again.

#include "Dessin/Canevas.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>

class IDrawControl {
 public:
  virtual ~IDrawControl() = default;

  virtual bool GetVisible() const = 0;
  // False also clears the hover state.
  virtual void SetVisible(bool AValue) = 0;
  virtual bool GetEnabled() const = 0;
  // Visible and inside the control's bounds.
  virtual bool ContientPoint(const QPoint& APoint) const = 0;
  // The screen point of the host's client origin (where the control's popups open from).
  virtual void SetOffset(const QPoint& AOffset) = 0;
  // Paints the control on ACanvas, hovered (the hot state) or not, with the host's size of "0".
  virtual void Peindre(ICanvas& ACanvas, bool ASurvole, const QSize& ATailleZero) = 0;

  virtual void SourisEnfoncee(Qt::KeyboardModifiers AShift, int32_t AX, int32_t AY) = 0;
  virtual void SourisDeplacee(Qt::KeyboardModifiers AShift, int32_t AX, int32_t AY) = 0;
  // Answers whether the control was pressed; the host releases with all arguments zero.
  virtual bool SourisRelachee(Qt::KeyboardModifiers AShift, int32_t AX, int32_t AY) = 0;
  virtual void SourisEntree() = 0;
  // Also clears the hover state.
  virtual void SourisSortie() = 0;
  virtual void Clic() = 0;

  virtual QString GetHintEn(int32_t AX, int32_t AY) = 0;
  // The cursor number (QzCurseurs; 0 the default arrow) over the point; ADefaut is the host's.
  virtual int32_t GetCurseurEn(int32_t AX, int32_t AY, int32_t ADefaut) = 0;
};
