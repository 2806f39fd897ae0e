#pragma once
// The arithmetic of a selection list's columns and size, apart from any window: declared widths, default
// column names, the width that is not the columns', the sharing of the frame's width over the columns, the
// last column after the user sized one, column moves with a check column and grouping columns, the options
// handed to the column store, the rows that fit, and the options a list really keeps.

#include "Listes/TypesListeSelec.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// A column narrower than this stops the sharing of the width.
inline constexpr int32_t LargeurMinColonneSelec = 10;
// The last column is never left narrower than this after the user sized another.
inline constexpr int32_t LargeurMinDerniereColonneSelec = 20;
inline constexpr int32_t LargeurColonneCheckSelec = 18;

// A declared width at 96 dpi: under the minimum (in absolute value) it becomes the minimum with its sign;
// 0 (a hidden width) stays 0.
int32_t NormaliserLargeurDeclareeSelec(int32_t ALargeur, int32_t AMinimum = LargeurMinColonneSelec);

// The name of a content column that was given no title: the list's class name, "_" and the column number.
QString NomColonneParDefautSelec(const QString& ANomClasse, int32_t AColonne);

// Everything but the content columns: the lines between visible columns, the scroll bar (or 2), one pixel less
// without separators, and the check column with its line.
int32_t LargeurFixeListeSelec(int32_t AEpaisseurLigne, int32_t ANbColonnesVisibles, bool ABarreVerticale,
                              int32_t ALargeurBarre, bool ASansSeparateur, bool AAvecCheck,
                              int32_t ALargeurCheck = LargeurColonneCheckSelec);

// One visible column as the sharing sees it: its declared width (negative: fixed, not shared; 0: hidden), its
// current width in screen pixels and its grid column's width.
struct TypeColonnePartageSelec {
  int32_t Declaree = 0;
  int32_t Courante = 0;
  int32_t Grille = 0;
};

struct TypeParametresPartageSelec {
  int32_t Largeur = 0;  // the width to share
  bool Exacte = false;  // the width is the columns' alone (the fixed width is not taken off)
  int32_t Minimum = 0;
  int32_t LargeurMinCadre = 0;  // the frame's minimum width constraint
  int32_t LargeurFixe = 0;
  bool ColonnesManuelles = false;  // the user sizes the columns: their current widths are shared
  std::function<int32_t(int32_t)> Echelle{};  // a width at 96 dpi on the screen
};

// Shares the width over the visible columns in display order: each column with a positive declared width takes
// its part (rounded half to even) of what the fixed columns leave. A part under LargeurMinColonneSelec stops
// the sharing, the columns done keeping their new width. When the parts do not add up, the last one's current
// width takes the difference (its grid column keeps its width).
void PartagerLargeurColonnesSelec(std::vector<TypeColonnePartageSelec>& AColonnes,
                                  const TypeParametresPartageSelec& AParametres);

// The width of the last visible column after the user sized another: what the others left, or 20 when that is
// narrower than both 20 and its own width.
int32_t LargeurDerniereColonneSelec(int32_t AReste, int32_t ALargeurActuelle);

// Whether the user may move a column from grid position AOrigine to ADestination: the check column stays first,
// and with grouping columns (the first ANbPositionsCumul positions) a column that cannot group stays out of
// them and a grouping column leaves them only for a grouping column.
bool DeplacementColonneSelecAutorise(bool AAvecCheck, int32_t AOrigine, int32_t ADestination,
                                     int32_t ANbPositionsCumul, bool AAvecColonnesCumulables, bool ADeplaceeCumulable,
                                     bool AColonneALaLimiteCumulable);

// The options handed to the column store: 5 with the column chooser's key button, else 1 when columns move;
// plus 2 when they are sized, 32 with a sort column, 192 with grouping columns.
int32_t OptionsPersistanceColonnesSelec(bool ABoutonCle, bool ADeplacement, bool ADimension, bool ATri,
                                        bool ACumuls);

// The rows that fit in the list panel's height, at least 2.
int32_t NbLignesAfficheesSelec(int32_t AHauteur, int32_t ACadre, bool ABarreHorizontale, int32_t AHauteurBarre,
                               int32_t AHauteurLigne, int32_t AEpaisseurLigne);

// The options a list keeps: check boxes without any option acting on selected rows make the selection
// invisible (no multi-selection, not coloured), only the checks counting.
TypeOptionsListeSelec NormaliserOptionsListeSelec(TypeOptionsListeSelec AOptions);
