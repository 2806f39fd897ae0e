#include "Texte/OptionsLibrairies.h"

TypeOptionsLibrairies& OptionsLibrairies() {
  // Never destroyed: code run at the end of the process may still read it.
  static auto* options = new TypeOptionsLibrairies;
  return *options;
}
