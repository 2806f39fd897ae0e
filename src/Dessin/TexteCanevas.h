#pragma once
// Texts drawn through a canvas: placed at a point or in a rectangle, with word break, ellipsis and an optional
// one-pixel halo; the ink box of a text; a font shrunk until a text fits.
//
// Options (AOptions, bits): OptionTexteUneLigne no word break, the text cut at 2000 characters (else at 43679),
// a drawing rectangle one line high; OptionTexteSansEllipse no ellipsis (else a text that does not fit ends
// with one); OptionTexteDetoure the halo (measuring adds one pixel on every side); OptionTextePrefixe "&" marks
// the next character (else it is a plain character). Placements: 0 left, 1 right, 2 centre; DessinerTexteXY
// also takes 3, a text ending at X.

#include "Dessin/Canevas.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>

inline constexpr uint8_t OptionTexteUneLigne = 1, OptionTexteSansEllipse = 2, OptionTexteDetoure = 4,
                         OptionTextePrefixe = 8;
inline constexpr int32_t LongueurMaxTexteUneLigne = 2000, LongueurMaxTexte = 43679;

// The text-drawing flags of a placement and options.
uint32_t FormatDrawText(uint8_t APlacement, uint8_t AOptions);
// The text cut to the length the options allow; a pair of surrogates is never split.
QString TronquerTexte(const QString& AText, uint8_t AOptions);

// Measures only: the rectangle the text needs at (X, Y), ALargeur wide (0: the text's own width).
TRect DessinerTexteSimple(ICanvas& ACanvas, int32_t X, int32_t Y, int32_t ALargeur, const QString& AText,
                          uint8_t APlacement, TFontStyles AStyle, uint8_t AOptions);
// The text drawn in ARect with AFormat; with the halo option, first at the eight one-pixel offsets in
// ACouleurContour (clNone: the readable colour on the font colour). Answers the rectangle of the last drawing.
TRect DessinerTexteDetoure(ICanvas& ACanvas, const TRect& ARect, const QString& AText, uint32_t AFormat,
                           uint8_t AOptions, TColor ACouleurContour);
TRect DessinerTexteXY(ICanvas& ACanvas, int32_t X, int32_t Y, int32_t ALargeurMax, int32_t AHauteurMax,
                      const QString& AText, uint8_t APlacement, TFontStyles AStyle, uint8_t AOptions,
                      TColor ACouleurContour);
// DessinerTexteXY without a height limit.
TRect DessinerTexteXYLargeur(ICanvas& ACanvas, int32_t X, int32_t Y, int32_t ALargeurMax, const QString& AText,
                             uint8_t APlacement, TFontStyles AStyle, uint8_t AOptions, TColor ACouleurContour);
TRect DessinerTexteDansRect(ICanvas& ACanvas, const TRect& ARect, const QString& AText, uint8_t APlacement,
                            TFontStyles AStyle, uint8_t AOptions, TColor ACouleurContour);
// The text in a rectangle: measured, aligned (left when it is wider than the rectangle), centred vertically.
TRect DessinerTexteAligne(ICanvas& ACanvas, const TRect& ARect, const QString& AText, uint8_t AAlignement,
                          uint8_t AOptions, TColor ACouleurContour);
// The same drawing with explicit text-drawing flags.
TRect DessinerTexteAvecFormat(ICanvas& ACanvas, const TRect& ARect, const QString& AText, uint32_t AFormat,
                              uint8_t AOptions, TColor ACouleurContour);
// AText at (X, Y) in ACouleur over a one-pixel halo in ACouleurContour (clNone: the readable colour on
// ACouleur); the brush becomes clear and the font colour stays ACouleur.
void TextOutDetoure(ICanvas& ACanvas, int32_t X, int32_t Y, const QString& AText, TColor ACouleur,
                    TColor ACouleurContour);
// The font height becomes ASize's height; when the text is wider than ASize's width the height shrinks (not
// under 3) until it fits. ASize receives the final extent; true when the text fits.
bool AjusterHauteurTexte(ICanvas& ACanvas, QSize& ASize, const QString& AText);
// The extent of "M": its height is the line height of the text helpers.
QSize TailleLigne(const ICanvas& ACanvas);
// A copy of AFont whose point size is given again at APPI pixels per inch (96 for none).
TPoliceCanevas PoliceSelonPPI(const TPoliceCanevas& AFont, int32_t APPI);
// The extent of the text in a copy of AFont whose point size is given again at APPI pixels per inch; (0, 0) for
// no font.
QSize TailleTexteSelonPPI(const TPoliceCanevas* AFont, const QString& AText, int32_t APPI);
// The same font: the size of ARect once the text is measured into it with AFormat.
QSize MesurerTexteSelonPPI(const TPoliceCanevas* AFont, const QString& AText, const TRect& ARect, uint32_t AFormat,
                           int32_t APPI);
// ARect keeps its left and right and takes the top and bottom of the text measured in it: centred vertically, or,
// when the text is higher than ARect less twice AMarge, AMarge below the top and cut to whole lines (unchanged
// when ARect is lower than one line).
void CentrerRectTexte(ICanvas& ACanvas, TRect& ARect, const QString& AText, uint32_t AFormat, int32_t AMarge);
// The text on a clear background in ARect: one line unless AFormat breaks words, never a "&" prefix, centred
// vertically with DT_VCENTER; a centred text too wide for ARect is drawn from the left (unless words break) in
// ARect narrowed by 3 pixels on each side. Nothing for an empty text.
void EcrireTexteRect(ICanvas& ACanvas, const TRect& ARect, const QString& AText, uint32_t AFormat);
// EcrireTexteRect in (Left + ADx, Top + ADy, Right - ADx, Bottom).
void EcrireTexteDecale(ICanvas& ACanvas, const TRect& ARect, int32_t ADx, int32_t ADy, const QString& AText,
                       uint32_t AFormat);
// ARect filled with the brush, then EcrireTexteDecale (the items of owner-drawn lists).
void EffacerEtEcrireTexte(ICanvas& ACanvas, const TRect& ARect, const QString& AText, uint32_t AFormat, int32_t ADx,
                          int32_t ADy);
// The tight box of the glyphs' outlines: its size and its offset from the text's top-left corner. False, with
// the text extent and (0, 0), when the text has no outline.
bool MesurerEncreTexte(ICanvas& ACanvas, const QString& AText, QSize& ASize, QPoint& AOrigin);
