/*
 * Registers the two exception classes' meta-information behind a static once-guard, so that
 * repeated calls declare them a single time.
 */
#include "Communication/FichiersADistance/ExceptionGestionFichierADistance.h"

#include "Objets/DeclarationMetaInfo.h"

void DeclarerMetaInfoExceptionGestionFichierADistance() {
  static TDeclarationMetaInfo faite;
  faite.FaireUneFois([] {
    EExceptionGestionFichierADistance::DeclarerMetaInfoClasse();
    EExceptionGFADDemandeEnregistrerSous::DeclarerMetaInfoClasse();
  });
}
