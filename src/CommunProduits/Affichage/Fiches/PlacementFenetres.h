#pragma once
// Every window of the program opens whole on the screen of its owner: one placement, run for each window when it
// shows (and once more when the window system has added its frame, whose size is unknown before), after the window's
// own placement rules. A window larger than its owner's work area is made smaller, then the window and its frame are
// brought inside the area; a window without owner at the window system's level gets its owner there, so that it
// opens above it and not behind.

#include "Dessin/DrawTypes.h"

#include <QMargins>

class QWidget;

// The frame's rectangle (ARect, the window's client rectangle grown by ACadre) brought inside AZone: made smaller
// when it does not fit (never below zero), then moved in. The answer is the client rectangle.
TRect RectFenetreEntiere(const TRect& ARect, const QMargins& ACadre, const TRect& AZone);

// The window AFenetre was opened from: the window of its parent, else the window that would hold a new dialog
// (FicheActive), else the main window; none when that is AFenetre itself.
QWidget* ProprietaireFenetre(const QWidget* AFenetre);

// Places AFenetre (a shown window) whole in the work area of its owner's screen (its own screen without owner). The
// frame counted is the window's own once the window system has given it one, else its owner's.
void PlacerFenetreEntiere(QWidget* AFenetre);

// For the application: every window placed by PlacerFenetreEntiere when it shows. Once is enough; later calls do
// nothing.
void InstallerPlacementFenetres();
