#include "Communication/FichiersADistance/ExceptionGestionFichierADistance.h"

#include <mutex>

void DeclarerMetaInfoExceptionGestionFichierADistance() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    EExceptionGestionFichierADistance::DeclarerMetaInfoClasse();
    EExceptionGFADDemandeEnregistrerSous::DeclarerMetaInfoClasse();
  });
}
