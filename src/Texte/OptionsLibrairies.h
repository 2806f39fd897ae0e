#pragma once
// The options of the shared libraries: one program-wide record, read directly by any code.

#include <cstdint>

// What a failing internal assertion does: the usual failure, a stop in an attached debugger, or the
// break-point dialog.
enum TypeOptionAssert : uint8_t { cAssertStd, cAssertAsmInt3, cAssertDialogue };

struct TypeOptionsLibrairies {
  // "Passe par la dll ICU pour les comparaisons de chaînes (valeur prise en compte au démarrage uniquement)"
  bool ComparaisonsParIcu = true;
  // Group "assertions": assertions failing on the main thread, and on the other threads.
  TypeOptionAssert OptionAssertThreadPrincipal = cAssertStd;
  TypeOptionAssert OptionAssertAutreThread = cAssertStd;
};

TypeOptionsLibrairies& OptionsLibrairies();
