/*
 * Fills the list that LireFichiersOptionsAuDemarrage goes through and then empties, so the call
 * has to come before it; no file is read here.
 */
#include "Application/Parametres/OptionsWrappers.h"

void EnregistrerClassesOptionsProgramme() {
  EnregistrerClasseOptions<TOptionsWrapperLibrairies>();
  EnregistrerClasseOptions<TOptionsWrapperAdminServeur>();
  EnregistrerClasseOptions<TOptionsWrapperCommunProduitsFichiersInternet>();
  EnregistrerClasseOptions<TOptionsWrapperServeurBravik>();
  EnregistrerClasseOptions<TOptionsWrapperCommunProduits>();
  EnregistrerClasseOptions<TOptionsWrapperBravik>();
  EnregistrerClasseOptions<TOptionsWrapperORQ>();
}
