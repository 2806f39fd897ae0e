#pragma once
// Serialisation shapes: the ways one object may be written (in full across the link, for a trace, as control
// data…). A shape is a class used through its class reference (the one static instance Classe() gives); it
// picks the interface of the object that does the work and hands itself on to the object, so that a whole
// tree of objects is written in one shape. A shape whose interface the object lacks falls back to the shape
// it derives from, down to TFSTout and the full form IFSTout.

#include "Serialisation/Formateurs/Formateur.h"

struct IFSTout : IInterface {
  ORQ_INTERFACE(IFSTout, IInterface, "{F6766612-2D48-4121-A057-46E58AF0585A}")
  virtual void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
  virtual void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
};

// The control-data form, with the two operations of IFSTout. A serialisable object that answers it has one body
// for both interfaces' operations and tells the forms apart by the shape it is handed (TFSDonneesControle, or
// the shape the caller used when it falls back to IFSTout).
struct IFSDonneesControle : IInterface {
  ORQ_INTERFACE(IFSDonneesControle, IInterface, "{796FD0D4-7C2C-4050-9D06-E4D7979A0395}")
  virtual void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
  virtual void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
};

// Interfaces known to the registry by name and GUID only.
inline constexpr TGUID IID_IFSPersistanceParametresBase = TGUID::Litteral("{E211CD26-B586-4000-8FB5-59DD884B73DD}");
inline constexpr TGUID IID_IFSRollbackTransaction = TGUID::Litteral("{950F3C2A-D23D-4E2A-8E52-F6DE9C56AF95}");
inline constexpr TGUID IID_IFSFichierCommandes = TGUID::Litteral("{E6ADD6D5-013E-48E1-A802-9EACCB18B426}");

class TCustomFormatSerialisation : public TObject {
  ORQ_CLASSE(TCustomFormatSerialisation, TObject)

 public:
  // Class-level operations: "this" is the class reference the caller used.
  virtual void Serialiser(IInterface* instance, IFormatter* formateur) const = 0;
  virtual void Deserialiser(IInterface* instance, IFormatter* formateur) const = 0;
  // The same for an object; an object without IInterface is passed over.
  void SerialiserObjet(TObject* objet, IFormatter* formateur) const;
  void DeserialiserObjet(TObject* objet, IFormatter* formateur) const;

 protected:
  TCustomFormatSerialisation() = default;
};

// Declares Classe(), the class reference of a shape.
#define ORQ_FORMAT_SERIALISATION(TNom, TBase)                              \
  ORQ_CLASSE(TNom, TBase)                                                 \
 public:                                                                  \
  static TypeClasseFormatSerialisation Classe() {                         \
    static const TNom* const classe = Creer<TNom>();                      \
    return classe;                                                        \
  }                                                                       \
                                                                          \
 private:

class TFSTout : public TCustomFormatSerialisation {
  ORQ_FORMAT_SERIALISATION(TFSTout, TCustomFormatSerialisation)

 public:
  TFSTout() = default;
  void Serialiser(IInterface* instance, IFormatter* formateur) const override;
  void Deserialiser(IInterface* instance, IFormatter* formateur) const override;
};

class TFSDonneesControle : public TFSTout {
  ORQ_FORMAT_SERIALISATION(TFSDonneesControle, TFSTout)

 public:
  TFSDonneesControle() = default;
  void Serialiser(IInterface* instance, IFormatter* formateur) const override;
  void Deserialiser(IInterface* instance, IFormatter* formateur) const override;
};
