// The dynamic options a server offers: none for a bare server, the family's option records for a server of the
// product family.

#include "Application/Parametres/OptionsWrappers.h"
#include "ServeursAdministres/GestionServeurAdministreServeurBravik.h"

std::unique_ptr<TGestionOptionsDynamiques> TGestionServeurAdministreSignale::CreerGestionOptionsDynamiques() {
  return nullptr;
}

std::unique_ptr<TGestionOptionsDynamiques> TGestionServeurAdministreServeurBravik::CreerGestionOptionsDynamiques() {
  return std::make_unique<TGestionOptionsDynamiques>(this, GetOptionsWrappers());
}

std::vector<std::unique_ptr<TOptionsWrapper>> TGestionServeurAdministreServeurBravik::GetOptionsWrappers() {
  std::vector<std::unique_ptr<TOptionsWrapper>> wrappers;
  wrappers.push_back(CreerUnique<TOptionsWrapperLibrairiesAS>());
  wrappers.push_back(CreerUnique<TOptionsWrapperCommunProduitsAS>());
  wrappers.push_back(CreerUnique<TOptionsWrapperCommunProduitsFichiersInternetAS>());
  wrappers.push_back(CreerUnique<TOptionsWrapperBravikAS>());
  wrappers.push_back(CreerUnique<TOptionsWrapperServeurBravikAS>());
  return wrappers;
}
