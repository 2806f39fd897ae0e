/*
 * Turns an object into a call on whichever of its interfaces can write or read it. The two object
 * operations look for its IInterface and call the virtual operation, so the shape in use decides
 * what happens next.
 */
#include "Serialisation/Formateurs/FormatSerialisation.h"

namespace {

IInterface* InterfaceDe(TObject* objet) {
  auto* interfacable = dynamic_cast<TObjetInterfacable*>(objet);
  return interfacable ? interfacable->CommeIInterface() : nullptr;
}

}  // namespace

void TCustomFormatSerialisation::SerialiserObjet(TObject* objet, IFormatter* formateur) const {
  if (IInterface* instance = InterfaceDe(objet)) Serialiser(instance, formateur);
}

void TCustomFormatSerialisation::DeserialiserObjet(TObject* objet, IFormatter* formateur) const {
  if (IInterface* instance = InterfaceDe(objet)) Deserialiser(instance, formateur);
}

// An instance without IFSTout is passed over: nothing is written and no error is raised.
void TFSTout::Serialiser(IInterface* instance, IFormatter* formateur) const {
  if (const auto tout = Supports<IFSTout>(instance)) tout->Serialiser(formateur, this);
}

void TFSTout::Deserialiser(IInterface* instance, IFormatter* formateur) const {
  if (const auto tout = Supports<IFSTout>(instance)) tout->Deserialiser(formateur, this);
}

void TFSDonneesControle::Serialiser(IInterface* instance, IFormatter* formateur) const {
  if (const auto controle = Supports<IFSDonneesControle>(instance))
    controle->Serialiser(formateur, this);
  else
    TFSTout::Serialiser(instance, formateur);
}

void TFSDonneesControle::Deserialiser(IInterface* instance, IFormatter* formateur) const {
  if (const auto controle = Supports<IFSDonneesControle>(instance))
    controle->Deserialiser(formateur, this);
  else
    TFSTout::Deserialiser(instance, formateur);
}
