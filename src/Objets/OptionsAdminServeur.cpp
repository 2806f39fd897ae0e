/*
 * Holds the shared options record, copied from the defaults on first call.
 */
#include "Objets/OptionsAdminServeur.h"

TypeOptionsAdminServeur& OptionsAdminServeur() {
  static TypeOptionsAdminServeur options = OptionsAdminServeurParDefaut;
  return options;
}
