#pragma once
// The named cursors of the library: numbers 1 to 42, each loaded by its name from the program's resources
// (":/curseurs/<name>.png", hot spot in the middle) when the application initialises. A number whose picture is
// missing gets the standard cursor nearest to its name (a hand for the clicks, the sizing arrows for the arrows
// with a handle, the forbidden sign for what cannot be done...), the arrow when none is near.

#include <QCursor>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

inline constexpr int32_t PremierCurseurNomme = 1, DernierCurseurNomme = 42;
inline constexpr int32_t crClic = 25;

// The resource name of a number; empty outside 1..42.
QString NomCurseur(int32_t ANumero);

// The cursor of a resource name, none when the program has no picture of that name.
using TChargeurCurseur = std::function<std::optional<QCursor>(const QString& ANom)>;
std::optional<QCursor> ChargerCurseurRessource(const QString& ANom);

// Fills the table from the loader (the program's resources by default), in the order 2, 1, 3 to 14, 17, 15, 16,
// 18 to 42; a name without picture leaves its number empty. Chained into the application's initialisation when
// the unit loads, after the initialisations added before it.
void ChargerCurseurs(const TChargeurCurseur& AChargeur = ChargerCurseurRessource);
// The standard cursor that stands in for a number without picture; the arrow outside 1..42.
Qt::CursorShape CurseurRemplacement(int32_t ANumero);
// The cursor of a number: its picture, else its stand-in.
QCursor CurseurNumero(int32_t ANumero);
// Sets the cursor of the number on the widget.
void AppliquerCurseur(QWidget* AControl, int32_t ANumero);
// Empties the table (tests).
void OublierCurseurs();
