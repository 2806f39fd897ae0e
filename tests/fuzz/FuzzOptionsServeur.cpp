// A server's dynamic options text as the console reads it into its option wrappers: every element at any depth
// names the wrapper it fills. What was read is written back, and that text must read again.

#include "Application/Parametres/OptionsWrappers.h"
#include "ServeursAdministres/Administration/GestionOptionsDynamiques.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  std::vector<std::unique_ptr<TOptionsWrapper>> wrappers;
  wrappers.push_back(CreerUnique<TOptionsWrapperLibrairiesAS>());
  wrappers.push_back(CreerUnique<TOptionsWrapperCommunProduitsAS>());
  wrappers.push_back(CreerUnique<TOptionsWrapperORQAS>());
  TGestionOptionsDynamiques gestion(nullptr, std::move(wrappers));
  try {
    gestion.LireFlux(
        QString::fromUtf8(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille)));
  } catch (const Exception&) {
    return 0;
  }
  const QString retour = ConstruireFluxOptionsDynamiques(gestion.Wrappers(), false);
  try {
    gestion.LireFlux(retour);
  } catch (const Exception&) {
    std::abort();
  }
  return 0;
}
