/*
 * Picks between two interfaces of one object: each operation asks for IFSElements and, without it,
 * calls the TFSTout version with the same arguments, where "this" is still the elements shape that
 * the object receives as its format.
 */
#include "Serialisation/Formateurs/FSElements.h"

#include "Objets/DeclarationMetaInfo.h"

void TFSElements::Serialiser(IInterface* instance, IFormatter* formateur) const {
  if (const auto elements = Supports<IFSElements>(instance))
    elements->SerialiserElements(formateur, this);
  else
    TFSTout::Serialiser(instance, formateur);
}

void TFSElements::Deserialiser(IInterface* instance, IFormatter* formateur) const {
  if (const auto elements = Supports<IFSElements>(instance))
    elements->DeserialiserElements(formateur, this);
  else
    TFSTout::Deserialiser(instance, formateur);
}

void DeclarerMetaInfoFSElements() {
  static TDeclarationMetaInfo faite;
  faite.FaireUneFois([] {
    TSingletonMetaInfo::GetMetaInfo(IFSElements::IID, QString::fromLatin1(IFSElements::NomInterface));
  });
}
