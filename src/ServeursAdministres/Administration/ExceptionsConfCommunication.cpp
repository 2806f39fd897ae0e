/*
 * Recognises the refusal by its type when raised here, and by its original class name, which the
 * literal must match, when read back.
 */
#include "ServeursAdministres/Administration/ExceptionsConfCommunication.h"

#include "Serialisation/Services/ExceptionSerialisable.h"

bool EstErreurClientsConnectes(const Exception& AErreur) {
  if (dynamic_cast<const EErreurArretMiseEnServiceClientsConnectes*>(&AErreur)) return true;
  const auto* rendue = dynamic_cast<const EExceptionRendueSerialisable*>(&AErreur);
  return rendue && rendue->NomClasseExceptionOrigine() == QLatin1String("EErreurArretMiseEnServiceClientsConnectes");
}
