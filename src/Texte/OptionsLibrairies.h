#pragma once
// The options of the shared libraries: one program-wide record, read directly by any code.

struct TypeOptionsLibrairies {
  // "Passe par la dll ICU pour les comparaisons de chaînes (valeur prise en compte au démarrage uniquement)"
  bool ComparaisonsParIcu = true;
};

TypeOptionsLibrairies& OptionsLibrairies();
