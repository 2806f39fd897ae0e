#pragma once
// The caption text that forms, frames and skinned panels draw inside their client area, and the font it takes.

#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/Canevas.h"
#include "Dessin/DrawTypes.h"

#include <QString>
#include <cstdint>

// The font of the drawn caption: the default font, the main-information font, or the canvas font as it is.
enum class TypePCaptionFormat : uint8_t { pcfDefault, pcfMainInformation, pcfCustomized };

// pcfDefault: Arial 8 in the theme's text colour; pcfMainInformation: Arial 8 bold in clWindowText;
// pcfCustomized leaves the font alone.
void AppliquerFormatCaption(ICanvas& ACanvas, TypePCaptionFormat AFormat);

// Fills ARect with ACouleurFond and draws ATexte in it (2 pixels, scaled, kept free on the left and the right)
// by the alignments; ARectTexte receives where the text went. An empty text draws nothing and empties ARectTexte.
void DessinerShowCaption(ICanvas& ACanvas, TColor ACouleurFond, const TRect& ARect, const QString& ATexte,
                         TAlignment AHAlign, TVerticalAlignment AVAlign, TypePCaptionFormat AFormat,
                         TRect& ARectTexte);
