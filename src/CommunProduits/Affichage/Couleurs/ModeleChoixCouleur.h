#pragma once
// The colour picker without its window: the 61 cells of the honeycomb of preset colours, the sixteen custom
// colours and their "Color%s=%.8x" lines, the hexadecimal field's value.

#include "Dessin/Couleur.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

inline constexpr int32_t NombreCouleursPersonnalisees = 16;
// Pure red, the starting colour of the dialog.
inline constexpr TColor RougeChoixCouleur = 0x0000FF;
using TypeCouleursPersonnalisees = std::array<TColor, NombreCouleursPersonnalisees>;

struct TPolygoneCouleur {
  QList<QPoint> Points;
  TColor Couleur = clNone;
};

// The honeycomb in drawing order: nine rows of 5 to 9 cells, 234 × 196 pixels.
const QList<TPolygoneCouleur>& PolygonesPalette();
// The first cell holding the point; nothing between cells.
std::optional<TColor> CouleurPaletteAuPoint(const QPoint& APoint);

// The colour of a line "ColorX=hex"; nothing for a line without a name before "=" or whose value is not a
// hexadecimal 32-bit number.
std::optional<TColor> LireLigneCouleurPersonnalisee(const QString& ALigne);
// The slots filled from the first sixteen lines, in order: white (an empty slot), unreadable lines and colours
// already in a slot fill none.
TypeCouleursPersonnalisees ChargerCouleursPersonnalisees(const QStringList& ALignes);
// The colour goes to the first empty slot unless a slot before it already holds it; the sixteenth slot takes it
// when all are taken.
void AjouterCouleurPersonnalisee(TypeCouleursPersonnalisees& ACouleurs, TColor ACouleur);
// "ColorA=%.8x" to "ColorP=%.8x", empty slots included.
QStringList LignesCouleursPersonnalisees(const TypeCouleursPersonnalisees& ACouleurs);

// The hexadecimal field's text read as a colour in its blue, green, red order; nothing when it is no number.
std::optional<TColor> LireHexaCouleur(const QString& ATexte);
// The field's text of a colour: six lower-case digits, blue first.
QString HexaCouleur(TColor ACouleur);
