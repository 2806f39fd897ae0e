#pragma once
// The named cursors of the library: numbers 1 to 42, each loaded by its name from the program's resources
// (":/curseurs/<name>.png", hot spot in the middle) when the application initialises. A number whose picture is
// missing has no cursor, and a widget asking for it gets the default cursor.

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
// The cursor of a number, the default (arrow) cursor when the table has none.
QCursor CurseurNumero(int32_t ANumero);
// Sets the cursor of the number on the widget.
void AppliquerCurseur(QWidget* AControl, int32_t ANumero);
// Empties the table (tests).
void OublierCurseurs();
