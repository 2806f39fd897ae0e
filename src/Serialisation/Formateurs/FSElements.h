#pragma once
// The elements shape: an object's elements alone, without what identifies the object (a typed parameter
// writes its value only). An object without IFSElements is written in full.

#include "Serialisation/Formateurs/FormatSerialisation.h"

struct IFSElements : IInterface {
  ORQ_INTERFACE(IFSElements, IInterface, "{AAFF827C-3801-422D-9B48-C8EE525F3E50}")
  virtual void SerialiserElements(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
  virtual void DeserialiserElements(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
};

class TFSElements : public TFSTout {
  ORQ_FORMAT_SERIALISATION(TFSElements, TFSTout)

 public:
  TFSElements() = default;
  void Serialiser(IInterface* instance, IFormatter* formateur) const override;
  void Deserialiser(IInterface* instance, IFormatter* formateur) const override;
};

// Declares "IFSElements" in the meta-information registry (once).
void DeclarerMetaInfoFSElements();
