#pragma once
// The helpers with which the console writes and recognises rich texts: escaping plain text, CSS colours and
// declarations, span and image tags, the marker that tells a cell, a hint or a title panel that its text is
// HTML, the reading of CSS colours, and the plain text of an HTML fragment.
//
// The marker is "<talmeohtml!>" at the very start of a text (exact case), optionally followed by "[" width "]"
// (a decimal number of pixels); the HTML follows.

#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/Canevas.h"
#include "Dessin/Couleur.h"
#include "Dessin/DrawTypes.h"

#include <QString>
#include <array>
#include <cstdint>

inline constexpr char16_t MarqueurTexteHtml[] = u"<talmeohtml!>";

// The colour triple of a text: background, font, frame; clNone means not set.
enum class TypeFontColorStyle : uint8_t { fcsBkg, fcsFont, fcsFrame };
struct TColorsArray {
  std::array<TColor, 3> Couleurs = {clNone, clNone, clNone};
  TColor& operator[](TypeFontColorStyle s) { return Couleurs[static_cast<size_t>(s)]; }
  TColor operator[](TypeFontColorStyle s) const { return Couleurs[static_cast<size_t>(s)]; }
  friend bool operator==(const TColorsArray&, const TColorsArray&) = default;
};
// Four sides, indexed top, right, bottom, left.
using TBorderPixels = std::array<int32_t, 4>;
using TBorderColors = std::array<TColor, 4>;

// "&", "<", ">" and the double quote as entities.
QString EchapperHtml(const QString& ATexte);
QString EchapperAttributHtml(const QString& ATexte);
// Escaped, each CR LF pair a "<br />".
QString TexteVersHtml(const QString& ATexte);
// Escaped, CRs removed, each LF a "<br />".
QString TexteLignesVersHtml(const QString& ATexte);
// The plain text of an HTML fragment: tags removed (the block tags leave a blank), entities decoded, no-break
// spaces made blanks, trimmed.
QString HtmlVersTexte(const QString& AHtml);
// Trimmed, each run of blanks folded into one.
QString ReduireEspaces(const QString& ATexte);
// Every character of ACaracteres removed; unless AGarderEspaces, runs of blanks folded into one.
void SupprimerCaracteres(QString& ATexte, const QString& ACaracteres, bool AGarderEspaces);

bool SidesZero(const TBorderPixels& APixels);
void InitialiserPixelsCotes(TBorderPixels& APixels, int32_t AHaut, int32_t ADroite, int32_t ABas, int32_t AGauche);
void InitialiserCouleursCotes(TBorderColors& ACouleurs, TColor AHaut, TColor ADroite, TColor ABas, TColor AGauche);

// "white" for clNone; else the CSS keyword of the colour with a capital initial ("White", "Aqua", "Gray"; the
// first name in alphabetical order when two name one colour), else "#RRGGBB".
QString CouleurVersHtml(TColor ACouleur);
// A colour keyword (any case) or a number: "#" or "x" and hexadecimal digits ("#fff" is the short form of
// "#ffffff"), "$" and hexadecimal digits, or decimal digits, read as RRGGBB; an empty value is black. False,
// AColor left at ADefaut, for anything else.
bool ParseColorValue(const QString& AValeur, TColor& AColor, TColor ADefaut);
// ParseColorValue, or rgb(r, g, b) (components kept within 0..255) and hsl(h, s%, l%).
bool ParseCssColor(const QString& AValeur, TColor& AColor, TColor ADefaut);
void ParseCssColorAll(const QString& AValeur, TBorderColors& AColors, TColor ADefaut);

TColorsArray InitialiserCouleurs();
TColorsArray InitialiserCouleursAvec(TColor ACouleur, TypeFontColorStyle AGenre);
TColorsArray InitialiserCouleursDe(TColor AFond, TColor APolice, TColor ACadre);

QString StyleCssPolice(TFontStyles AStyles);
QString StyleCssCouleurs(const TColorsArray& ACouleurs);
// Margins as CSS, top right bottom left; empty when all are 0; as a style attribute when AAttribut.
QString MargesVersCss(const TRect& AMarges, bool AAttribut);

QString HtmlSpanStyle(const QString& ATexte, TFontStyles AStyles, const TColorsArray& ACouleurs);
QString HtmlSpanAttributs(const QString& ATexte, const TColorsArray& ACouleurs, const QString& AAttributs);
// An image tag of Base64 data in the format 0 png, 1 jpg, 2 gif, 3 tiff, 4 bmp, 5 wmf, 6 emf.
QString HtmlImage(const QString& ASource, uint8_t AFormat, const TRect& AMarges, const QString& ATitre,
                  const QString& AId);

class TQzPngImage;
// The image tag of a picture saved in the format AFormat (0 png, 1 jpg, 4 bmp; the others give nothing) as
// Base64 data; empty for no picture, an empty one, or one that cannot be saved. A PNG of the program that was
// enlarged for the screen is saved at its stored size (reloaded from its resource).
QString HtmlImageDepuisGraphic(const TQzPngImage* AGraphic, uint8_t AFormat, const TRect& AMarges,
                               const QString& ATitre, const QString& AId);
QString HtmlImageDepuisGraphic(const QImage& AGraphic, uint8_t AFormat, const TRect& AMarges, const QString& ATitre,
                               const QString& AId);

// The attributes and style of the icon-font tag of a glyph record: font size ATaille in points (0 for none),
// the record's colours, outline, white disc, sign and full-frame glyph, then AStyleSupp in the style.
QString StyleAttributsVornFont(const TypeInfoChar& AInfoChar, const QString& ATitre, int32_t ATaille,
                               const QString& AStyleSupp);
// The icon-font tag "<vornfont …/>" of a glyph record, AAttributsSupp after its attributes.
QString HtmlVornFont(const TypeInfoChar& AInfoChar, const QString& ATitre, int32_t ATaille,
                     const QString& AStyleSupp, const QString& AAttributsSupp);
// The tag of a glyph code in a font colour (normal state and ratio).
QString HtmlVornFontDepuisCode(TypeCodeChar ACode, TColor ACouleur, const QString& ATitre, int32_t ATaille,
                               const QString& AStyleSupp);

bool EstTexteHtml(const QString& ATexte);
// The marker, the width part (0 included) and the HTML; empty for an empty HTML.
QString MarquerTexteHtml(const QString& AHtml, int32_t ALargeur);
// The text without the marker and the width part; ALargeur the width read, or ALargeurDefaut when there is none
// or it reads as 0.
QString ExtraireTexteHtml(const QString& ATexte, int32_t& ALargeur, int32_t ALargeurDefaut);
