#pragma once
// Small canvas helpers drawn without anti-aliasing: the pen and brush look kept and given back, blended fills
// and the drop-target veil, shapes through a canvas operation, aliased check boxes and radio buttons, arrows and
// the markers of DrawTick. None keeps state; clNone means that no colour is given.

#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/Canevas.h"
#include "Dessin/DessinGP.h"

#include <QImage>
#include <QSize>
#include <array>

// The pen and brush look, without the pen width.
struct TCrayonBrosse {
  TColor CouleurCrayon = 0;
  TColor CouleurBrosse = 0;
  TBrushStyle StyleBrosse = TBrushStyle::bsSolid;
  TPenStyle StyleCrayon = TPenStyle::psSolid;
};

// Drop refused (red) and accepted (green).
inline constexpr std::array<TColor, 2> CouleursDepot = {CouleurRGB(0xFF0000), CouleurRGB(0x008000)};

// Arrow directions.
inline constexpr uint8_t FlecheGauche = 0, FlecheDroite = 1, FlecheHaut = 2, FlecheBas = 3, FlecheCoin = 4;

enum class TypeTick : uint8_t { tkSquare, tkCircle, tkDash, tkLine, tkArrow };

// A four-coordinate shape operation of the canvas (&ICanvas::Ellipse, &ICanvas::Rectangle).
using TFigureCanevas = void (ICanvas::*)(int32_t, int32_t, int32_t, int32_t);

void SauverCrayonBrosse(const ICanvas& ACanvas, TCrayonBrosse& ASauvegarde);
void RestaurerCrayonBrosse(ICanvas& ACanvas, const TCrayonBrosse& ASauvegarde);
// ACouleur blended over ARect at the opacity AAlpha; with ACouleurCadre, ARect framed in it (the brush keeps
// that colour). Nothing for an empty rectangle.
void RemplirTransparent(ICanvas& ACanvas, uint8_t AAlpha, const TRect& ARect, TColor ACouleurCadre, TColor ACouleur);
// The veil of a drop target, green when accepted, red when refused.
void RemplirVoile(ICanvas& ACanvas, const TRect& ARect, bool AAccepte);
// The pen and brush colours set when given, the pen solid, AFigure drawn in the box; answers the box.
TRect DessinerFigure(ICanvas& ACanvas, int32_t AX, int32_t AY, int32_t ALargeur, int32_t AHauteur,
                     TFigureCanevas AFigure, TColor ACouleurCrayon, TColor ACouleurBrosse);
TRect DessinerRadio(ICanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille, const TEtatDessinCoche& AEtat);
// Leaves the pen width at 1.
TRect DessinerCoche(ICanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille, const TEtatDessinCoche& AEtat);

QSize TailleFleche(int32_t ATaille, uint8_t ADirection);
TRect DessinerFleche(ICanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille, uint8_t ADirection,
                     TColor ACouleurCrayon, TColor ACouleurBrosse);
TRect DessinerFlecheAlignee(ICanvas& ACanvas, const TRect& ARect, int32_t ATaille, uint8_t ADirection,
                            TAlignment AHAlign, TVerticalAlignment AVAlign, TColor ACouleurCrayon,
                            TColor ACouleurBrosse);
// An arrow with a shaft, directions 0 to 3.
TRect DessinerFlecheEpaisse(ICanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille, uint8_t ADirection,
                            TColor ACouleurCrayon, TColor ACouleurBrosse);
TRect DrawTick(ICanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille, TypeTick AKind, TColor ACouleurCrayon,
               TColor ACouleurBrosse);
// The image aligned in ARect (0 left/top, 1 right/bottom, 2 centre): at its own size when it fits, else shrunk
// (ratio kept) into it. Answers the rectangle used; nothing is drawn, and the answer is empty, for no image or
// an empty rectangle.
TRect DessinerImageAlignee(ICanvas& ACanvas, const TRect& ARect, const QImage& AImage, uint8_t AHAlign,
                           uint8_t AVAlign);
