#include "Communication/ExceptionDeconnexionClient.h"

#include <mutex>

void EExceptionDeconnexionClient::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Serialiser(formateur, format);
  formateur->EcrireByte(static_cast<uint8_t>(FModeDeconnexion));
  formateur->EcrireChaine(FTitre);
}

void EExceptionDeconnexionClient::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Deserialiser(formateur, format);
  FModeDeconnexion = static_cast<TypeModeDeconnexionApplicatif>(formateur->LireByte());
  FTitre = formateur->LireChaine();
}

void DeclarerMetaInfoExceptionDeconnexionClient() {
  static std::once_flag fait;
  std::call_once(fait, [] { EExceptionDeconnexionClient::DeclarerMetaInfoClasse(); });
}
