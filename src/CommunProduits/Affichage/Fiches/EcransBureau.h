#pragma once
// The monitors of the desktop as the placement of forms, hints and toasts sees them: bounds, work area (the
// bounds without the panels of the desktop) and pixels per inch; the mouse cursor's position; the system sizes
// that depend on a resolution. Tests fix the monitors and the cursor with DefinirMoniteurs and
// DefinirPositionCurseur and give them back with the empty list and std::nullopt.

#include "Dessin/DrawTypes.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <optional>

struct TMoniteur {
  TRect Bornes;
  TRect ZoneTravail;
  int32_t PPI = 96;
  friend bool operator==(const TMoniteur&, const TMoniteur&) = default;
};

QRect QRectDe(const TRect& ARect);
TRect TRectDe(const QRect& ARect);

// The fixed monitors when tests set some, else the application's screens (one 800 × 600 monitor without them).
QList<TMoniteur> Moniteurs();
void DefinirMoniteurs(const QList<TMoniteur>& AMoniteurs);
// The monitor that holds the point, else the nearest one.
TMoniteur MoniteurDuPoint(const QPoint& APoint);
// The monitor that shares the largest area with the rectangle, else the one nearest to its centre.
TMoniteur MoniteurDuRect(const TRect& ARect);

// The mouse cursor in screen coordinates; nothing when it cannot be read.
std::optional<QPoint> PositionCurseur();
// Fixes the answer of PositionCurseur (a point, or "cannot be read"); Reinitialiser goes back to the real one.
void DefinirPositionCurseur(std::optional<QPoint> APosition);
void ReinitialiserPositionCurseur();

// The width of the mouse cursor, the thickness of a vertical and of a horizontal scroll bar, at a resolution.
int32_t LargeurCurseur(int32_t APPI);
int32_t LargeurBarreVerticale(int32_t APPI);
int32_t HauteurBarreHorizontale(int32_t APPI);
