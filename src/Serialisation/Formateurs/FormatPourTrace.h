#pragma once
// The trace shape: how an object is written for a trace or a debug dump. An object that knows how to
// describe itself for a trace answers IFSPourTrace; any other is written in full (IFSTout). Nothing is ever
// read back in this shape.

#include "Serialisation/Formateurs/FormatSerialisation.h"

struct IFSPourTrace : IInterface {
  ORQ_INTERFACE(IFSPourTrace, IInterface, "{D4A6F564-CD4E-408B-98B6-96CCB6025934}")
  virtual void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
};

class TFSPourTrace : public TFSTout {
  ORQ_FORMAT_SERIALISATION(TFSPourTrace, TFSTout)

 public:
  TFSPourTrace();
  void Serialiser(IInterface* instance, IFormatter* formateur) const override;
  // Reading leaves the object untouched.
  void Deserialiser(IInterface* /*instance*/, IFormatter* /*formateur*/) const override {}
};

// A named entry of a trace form: a section of that name around what ecrire writes, so that a text formatter
// shows the name over the indented value.
template <class F>
void EcrireEntreeTrace(IFormatter* formateur, QStringView nom, F&& ecrire) {
  formateur->DebutSectionEcriture(nom.toString());
  ecrire();
  formateur->FinSectionEcriture();
}

// Declares the meta-information "IFSPourTrace"; the shape does it when first used.
void DeclarerMetaInfoPourTrace();
