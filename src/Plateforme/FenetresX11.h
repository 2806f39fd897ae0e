#pragma once
// The windows of other X clients that the console's windows own: a dialog of another program made transient for
// one of ours (WM_TRANSIENT_FOR), directly or through a chain, and the close request an X window receives from
// its title bar's close button (WM_DELETE_WINDOW). Only the X display of $DISPLAY is read; elsewhere (Wayland,
// offscreen) no other client's windows can be seen, and the lists are empty.

#include <QList>
#include <cstdint>

using TFenetreX11 = uint32_t;

// The viewable windows of the display, other than AExclues, transient for one of AProprietaires or for a window
// found so, in the order found.
QList<TFenetreX11> FenetresTransitoiresX11(const QList<TFenetreX11>& AProprietaires, const QList<TFenetreX11>& AExclues);
// Sends the close request to the window; false when the display cannot be reached.
bool DemanderFermetureX11(TFenetreX11 AFenetre);
