#pragma once
// Anti-aliased drawing through a canvas: the rounded buttons, check boxes, radio buttons, toggle switches,
// pills, tags and chart pieces. Each function takes the canvas's pen and brush as the style to use and leaves
// them as it found them unless it says otherwise.
//
// Fills take an alpha byte: 0 is opaque, any other value the opacity. They also take a hatch style: 53 is a
// solid brush; a hatched brush draws the pen colour (opaque) over the brush colour (with the alpha).
// Angles are in degrees, clockwise from the x axis (y grows downwards).

#include "Dessin/Canevas.h"
#include "Dessin/DrawTypes.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QPen>
#include <QPoint>
#include <QRectF>

inline constexpr uint8_t HachureSolide = 53;
inline constexpr uint8_t HachureDiagonaleMonteeFoncee = 21;

// The state of a drawn check box, radio button or toggle switch. Rond is set by each drawing function.
struct TEtatDessinCoche {
  bool Coche = false;
  bool Indetermine = false;
  bool Actif = true;
  bool EnSurbrillance = false;  // hot or focused
  bool NoirSurBlanc = false;
  bool Rond = false;
};

struct TCouleursCoche {
  TColor Contour = 0;
  TColor Marque = 0;
  TColor Fond = 0;
};

// What DessinerForme answers.
struct TResultatForme {
  TRect RectTexte;
  TRect RectForme;
  TColor CouleurStylo = 0;
  TColor CouleurPinceau = 0;
};

// System colours resolved; alpha 0 is opaque.
QColor CouleurGP(TColor ACouleur, uint8_t AAlpha);
QPen StyloGP(const TStyloCanevas& APen);
QBrush PinceauGP(const ICanvas& ACanvas, uint8_t AHatchStyle, uint8_t AAlpha);
// ARect moved in by pen width div 2 + pen width mod 2 on every side, so that a stroke stays inside it.
QRectF RectGPInterieur(const ICanvas& ACanvas, const TRect& ARect);
QRectF RectGP(const TRect& ARect);
TRect RectDepuisGP(const QRectF& ARect);

void PolylineGP(ICanvas& ACanvas, const QList<QPoint>& APoints);
void PolygonGP(ICanvas& ACanvas, const QList<QPoint>& APoints, uint8_t AAlpha, uint8_t AHatchStyle);
void FillPieGP(ICanvas& ACanvas, const TRect& ARect, float AStartAngle, float ASweepAngle, uint8_t AAlpha,
               uint8_t AHatchStyle);
void ArcGP(ICanvas& ACanvas, const TRect& ARect, float AStartAngle, float ASweepAngle);
void PieGP(ICanvas& ACanvas, const TRect& ARect, float AStartAngle, float ASweepAngle);
void FillEllipseGP(ICanvas& ACanvas, const TRect& ARect, uint8_t AAlpha, uint8_t AHatchStyle);
void EllipseGP(ICanvas& ACanvas, const TRect& ARect);
void LineGP(ICanvas& ACanvas, const QPoint& AFrom, const QPoint& ATo);
void RectangleGP(ICanvas& ACanvas, const TRect& ARect, uint8_t AAlpha, uint8_t AHatchStyle);
void PiluleGP(ICanvas& ACanvas, const TRect& ARect, uint8_t AAlpha);
void RoundRectGP(ICanvas& ACanvas, const TRect& ARect, uint8_t AAlpha, int32_t ARayon);
// Fill only; ACote 0 rounds the top corners, 1 the right ones, 2 the bottom ones, 3 the left ones.
void RectangleDemiArrondiGP(ICanvas& ACanvas, const TRect& ARect, uint8_t ACote, int32_t ARayon, uint8_t AAlpha);

// A tag with a pointed end and a rounded end, centred vertically on APoint, holding the text on one line: ACote 0
// puts its pointed left end at APoint, 1 its pointed right end. At most ALargeurMax wide when that is above 0.
// Answers the tag's rectangle.
TRect DessinerEtiquetteGP(ICanvas& ACanvas, const QPoint& APoint, int32_t ALargeurMax, const QString& AText,
                          uint8_t ACote, TColor ACouleurFond, TColor ACouleurBord);
// A pill button filled with the brush, its caption centred on one line, an optional picture on the left
// (APosition 0) or the right (1) of the text, outlined with the pen unless it is clear. APosition 2 draws
// nothing. The pen and brush styles are given back.
void DessinerBoutonPiluleGP(ICanvas& ACanvas, const TRect& ARect, const QString& AText, const QImage* AImage,
                            uint8_t APosition);

TCouleursCoche CouleursCoche(const TEtatDessinCoche& AEtat);
void DessinerCocheGP(ICanvas& ACanvas, const TRect& ARect, TEtatDessinCoche AEtat);
// Leaves the pen in the outline colour, at a tenth of the width.
void DessinerRadioGP(ICanvas& ACanvas, const TRect& ARect, TEtatDessinCoche AEtat);
void DessinerToggleSwitchGP(ICanvas& ACanvas, const TRect& ARect, TEtatDessinCoche AEtat, int32_t AEpaisseur);
// The expand button of grouping levels: a circle with a plus.
void DessinerBoutonPlus(ICanvas& ACanvas, TColor ACouleur, const TRect& ARect);
void DessinerTroisPoints(ICanvas& ACanvas, const TRect& ARect, int32_t ATaille, TColor ACouleur);
// N + 1 points of the regular polygon inscribed in ARect's width, the last repeating the first.
QList<QPoint> PointsPolygoneRegulier(const TRect& ARect, int32_t N, double AAngle);

// A coloured shape with a short bold text (cell shapes of lists).
TResultatForme DessinerForme(ICanvas& ACanvas, TypeCharShape AForme, const TRect& ARect, const TCtrlColors& ACouleurs,
                             const QString& AText, TypePerimetre APerimetre, bool AMesureSeule, bool AAntiAlias);
