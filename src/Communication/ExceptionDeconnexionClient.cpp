/*
 * Writes and reads the exception as a bare sequence, base fields first; nothing in it names a
 * field, so both methods must keep the same order and change together.
 */
#include "Communication/ExceptionDeconnexionClient.h"

#include "Objets/DeclarationMetaInfo.h"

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
  static TDeclarationMetaInfo faite;
  // The static guard lasts beyond the call, so repeated calls do not declare the class again.
  faite.FaireUneFois([] { EExceptionDeconnexionClient::DeclarerMetaInfoClasse(); });
}
