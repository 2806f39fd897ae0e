#pragma once
// The background, font colour and chamfered frame of a flat button in one of six states: the flat image
// buttons, the grouped buttons of list cells and the button inputs of rich texts.

#include "Dessin/Canevas.h"

#include <QList>
#include <QPoint>
#include <array>

// Click is the pressed look while the mouse button is held; Down a button that stays pressed; the MouseOn
// states the hovered ones.
enum EnumFBITypeImage : uint8_t {
  FBITI_Normal = 0,
  FBITI_Disabled = 1,
  FBITI_Click = 2,
  FBITI_Down = 3,
  FBITI_MouseOn = 4,
  FBITI_DownMouseOn = 5
};

// The theme's button colours, nine read by position by the face painter below.
const std::array<TColor, 9>& CouleursBoutonTheme();
// The fill of a state (any other value fills as Normal).
TColor CouleurFondEtat(uint8_t AEtat);
// The nine points of the rectangle with its corners cut, the last repeating the first.
QList<QPoint> PolygoneChanfreine(const TRect& ARect);
// Fills ARect for the state and sets the canvas font colour for the caption; with AAvecCadre, a chamfered frame.
// clNone leaves a colour to the theme. The canvas keeps the brush, pen and font colours set.
void DessinerFondBouton(ICanvas& ACanvas, const TRect& ARect, uint8_t AEtat, bool AAvecCadre, bool ASansTexte,
                        TColor ACouleurFond, TColor ACouleurTexte, TColor ACouleurTexteInverse, TColor ACouleurCadre);
