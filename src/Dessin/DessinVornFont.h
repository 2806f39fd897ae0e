#pragma once
// The pictograms of the console: glyphs of its own icon font, family "Vorn-Font" (private-use area), compiled
// into the program as the resource ":/polices/VornFont.ttf" and registered for this process at start
// (ChargerPoliceVornFont). A glyph record (TypeInfoChar) becomes pixels through DessinerCaractereVornFont, the
// one routine every painter uses: the glyph fitted into a rectangle, with an optional superposed sign (a small
// glyph or a short text at the glyph's right edge, over a backing shape that keeps it readable), an optional
// outline, a white disc underneath and glyphs drawn over the whole frame.
//
// A text with a character above U+E000 is a glyph string, drawn in the icon font; any other text is drawn as
// an ordinary text, in "Calibri" when it is empty or starts with a digit, else in "Tahoma".
//
// Every routine gives the canvas back as it found it (font, pen and brush).

#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/Canevas.h"
#include "Dessin/DessinGP.h"
#include "Dessin/DrawTypes.h"

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

class TQzPngImage;

inline constexpr char16_t NomPoliceVornFont[] = u"Vorn-Font";

// Registers the icon font for this process from the program's resource, once; the font's identifier, or -1
// when there is no graphic application or the resource is missing or unreadable.
int32_t ChargerPoliceVornFont();

// One row of the table of signs.
struct TypeSigneVornFont {
  TypeCodeChar Glyphe = 0;
  TypeVornFillMode Remplissage = TypeVornFillMode::fmDetoure;
  TypeVornFontColor CouleurPropre = TypeVornFontColor::fcNone;
  bool CouleurSiAucune = false;  // the own colour applies only when the record asks for none
};
const TypeSigneVornFont& SigneVornFont(TypeVornFontSuperposition ASigne);

TColor CouleurVornFont(TypeVornFontColor AColor, TypeVornFontState AState);
// The sign of the record resolved: its glyph, its colour (ACouleurPolice is the canvas font colour at the
// moment of drawing) and its backing shape.
TypeInfoSuperpositionInternalReserved PreparerSuperposition(const TypeInfoChar& AInfoChar, TColor ACouleurPolice);
bool AvecSuperpositionColoree(const TypeInfoChar& AInfoChar);
// True when a character of AText is above U+E000.
bool ContientCodeVornFont(const QString& AText);
// The share of the frame's height that a full-frame glyph of that ratio takes.
double RatioPleinCadre(TypeVornFontRatio ARatio);
// The canvas font switched to the icon font (bold for an ordinary text) and fitted into ASize (never under 3
// pixels); ASize receives the final extent; true when it fits. The canvas font is given back.
bool AjusterTexteVornFont(ICanvas& ACanvas, QSize& ASize, const QString& AText);

// Draws the glyph; answers the box it occupies (the sign's included when the sign sits outside).
TRect DessinerCaractereVornFont(ICanvas& ACanvas, const TRect& ARect, const TypeInfoChar& AInfoChar,
                                TAlignment AHAlign, TVerticalAlignment AVAlign, TColor ACouleurSousSigne);
// The same box, left and top aligned, nothing drawn.
TRect MesurerCaractereVornFont(ICanvas& ACanvas, const TRect& ARect, const TypeInfoChar& AInfoChar);
// A glyph string (or an ordinary text) alone: no sign, outline, disc or overlay.
TRect DessinerChaineVornFont(ICanvas& ACanvas, const TRect& ARect, const QString& AText, TAlignment AHAlign,
                             TVerticalAlignment AVAlign, TColor ACouleurSousSigne, TColor ABkgColor);
// A coloured shape holding the glyph (the shape cells of the lists).
TResultatForme DessinerFormeVornFont(ICanvas& ACanvas, const TRect& ARect, const TypeInfoChar& AInfoChar,
                                     TypeCharShape AForme, const TCtrlColors& ACouleurs, TypePerimetre APerimetre,
                                     bool AMesureSeule, bool AAntiAlias);
// The glyph centred on an ASize picture whose ACouleurTransparente pixels are transparent.
QImage BitmapDepuisVornFont(const TypeInfoChar& AInfoChar, const QSize& ASize, TColor ACouleurTransparente);
// The glyph in black, ACote pixels square on a transparent ground, as the icon of a Qt button (greyed by Qt when
// the button is disabled).
QIcon IconeVornFont(TypeCodeChar ACode, int32_t ACote);
// The glyph in ACouleur on white (white transparent with ATransparent); none for an undefined record.
std::unique_ptr<TQzPngImage> PngDepuisVornFont(const QSize& ASize, const TypeInfoChar& AInfoChar, bool ATransparent,
                                               TColor ACouleur);
// The image tag of that picture ATaille square; empty for an undefined record.
QString HtmlImageVornFont(int32_t ATaille, const TypeInfoChar& AInfoChar, TColor ACouleur);
