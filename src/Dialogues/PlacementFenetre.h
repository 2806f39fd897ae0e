#pragma once
// The window placement kept for the forms that ask for it (the preview, the print dialogs): one value per form and
// suffix in the user's hive of the registry store, under the key of the placement module followed by the form's
// path. The module holds that key only once the program gives it one (DefinirClePlacementFenetres); until then
// saving and restoring do nothing and a form keeps the placement its own rules give it.

#include <QRect>
#include <QString>
#include <optional>

// A kept placement: the form's bounds on the desktop, and whether it was maximised.
struct TPlacementFenetre {
  QRect Bornes;
  bool Maximisee = false;
  friend bool operator==(const TPlacementFenetre&, const TPlacementFenetre&) = default;
};

// The stored text: "left,top,width,height" then ",1" when maximised.
QString TextePlacementFenetre(const TPlacementFenetre& APlacement);
// The placement a stored text holds; none for a text that is not four whole numbers (and an optional 0 or 1)
// or whose width or height is not positive.
std::optional<TPlacementFenetre> LirePlacementFenetre(const QString& ATexte);

// The key of the module in the user's hive ("\Software\Talmeo\Placement" for the console); empty: none, the
// placement hooks do nothing.
void DefinirClePlacementFenetres(const QString& ACle);
QString ClePlacementFenetres();
