/*
 * Carries the title after the base fields, in the same order both ways, and registers both
 * exception classes behind one flag.
 */
#include "Communication/ExceptionGestionFichierADistance.h"

#include <mutex>

void EExceptionGestionFichierADistance::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Serialiser(formateur, format);
  formateur->EcrireChaine(FTitre);
}

void EExceptionGestionFichierADistance::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Deserialiser(formateur, format);
  FTitre = formateur->LireChaine();
}

void DeclarerMetaInfoExceptionGestionFichierADistance() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    EExceptionGestionFichierADistance::DeclarerMetaInfoClasse();
    // The derived class adds no field, but needs its own declaration to be read back as its own
    // type.
    EExceptionGFADDemandeEnregistrerSous::DeclarerMetaInfoClasse();
  });
}
