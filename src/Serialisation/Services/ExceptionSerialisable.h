#pragma once
// Serialisable exceptions: exceptions that a served call writes into its answer and that the caller raises
// again as the same class with the same data. EExceptionSerialisable is at once an Exception and a
// serialisable object (entry named after the class in upper case, an instanciator, Serialiser/Deserialiser).
// Any other exception crosses as an EExceptionRendueSerialisable carrying its message and class name.
//
// A derived class adds its fields after the message, its base's data first:
//
//   class EBaseIndisponible : public EExceptionSerialisable {
//     ORQ_EXCEPTION_SERIALISABLE(EBaseIndisponible, EExceptionSerialisable)
//    public:
//     using EExceptionSerialisable::EExceptionSerialisable;
//     void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
//       EExceptionSerialisable::Serialiser(f, format);
//       f->EcrireChaine(FNomBase);
//     }
//     …
//   };
//   … EBaseIndisponible::DeclarerMetaInfoClasse();   // at start-up, before any answer is read
//
// Reference counting is inert: the exception's life belongs to the exception handling, never to its
// interface references.

#include "Serialisation/Objets/ObjetSerialisable.h"
#include "Plateforme/Exceptions.h"

#include <QByteArray>
#include <exception>
#include <memory>

class EExceptionSerialisable;

// Exceptions that stop the communication itself: a served call does not answer with them, it lets them go up.
struct IArretCommunicationNecessaire : IInterface {
  ORQ_INTERFACE(IArretCommunicationNecessaire, IInterface, "{511D0675-E0BC-4961-9430-12E78C7B8C2E}")
};

// Creates an exception of the bound class with an empty message.
class TInstanciateurExceptionSerialisable : public TCustomInstanciateur {
  ORQ_CLASSE(TInstanciateurExceptionSerialisable, TCustomInstanciateur)

 public:
  using TFabrique = EExceptionSerialisable* (*)();
  TInstanciateurExceptionSerialisable(TClass classe, TFabrique fabrique)
      : TCustomInstanciateur(classe), FFabrique(fabrique) {}
  TObject* CreerInstance() override;

 private:
  TFabrique FFabrique;
};

// Declares the class (name, clone, raise) and its registry entry; put it first in the class body.
#define ORQ_EXCEPTION_SERIALISABLE(EName, EBase)                                        \
  ORQ_CLASSE(EName, EBase)                                                              \
  ORQ_CORPS_EXCEPTION(EName)                                                            \
 public:                                                                                \
  static IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse() {                               \
    return EExceptionSerialisable::DeclarerMetaInfoClasseDe<EName>();                   \
  }                                                                                     \
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override {                                  \
    TObjetSerialisable::VerifierDeclaration(ClassType(), EName::StaticClass());         \
    return DeclarerMetaInfoClasse();                                                    \
  }                                                                                     \
                                                                                        \
 private:

// The object part comes first, so that the object's deletion starts at the start of its block.
class EExceptionSerialisable : public TObjetSerialisable, public Exception {
  ORQ_EXCEPTION_SERIALISABLE(EExceptionSerialisable, TObjetSerialisable)

 public:
  EExceptionSerialisable() : TObjetSerialisable(false) {}
  explicit EExceptionSerialisable(const QString& message) : TObjetSerialisable(false), Exception(message) {}
  EExceptionSerialisable(const QString& format, std::initializer_list<TVarRec> arguments)
      : TObjetSerialisable(false), Exception(format, arguments) {}

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  // The entry of E, with the instanciator of its exceptions attached on the first call.
  template <class E>
  static IPtr<IMetaInfoClasse> DeclarerMetaInfoClasseDe();

 protected:
  // The exception handling owns the object: references count nothing and never free it.
  int32_t AddRefObjet() override { return 1; }
  int32_t ReleaseObjet() override { return 1; }

 private:
  static IPtr<IMetaInfoClasse> Declarer(TClass classe, TInstanciateurExceptionSerialisable::TFabrique fabrique);
};

template <class E>
IPtr<IMetaInfoClasse> EExceptionSerialisable::DeclarerMetaInfoClasseDe() {
  static_assert(std::is_base_of_v<EExceptionSerialisable, E>);
  return Declarer(E::StaticClass(), []() -> EExceptionSerialisable* { return Creer<E>(); });
}

// A title shown above the message.
class EExceptionSerialisableAvecTitre : public EExceptionSerialisable {
  ORQ_EXCEPTION_SERIALISABLE(EExceptionSerialisableAvecTitre, EExceptionSerialisable)

 public:
  EExceptionSerialisableAvecTitre() = default;
  EExceptionSerialisableAvecTitre(const QString& message, const QString& titre)
      : EExceptionSerialisable(message), FTitre(titre) {}

  const QString& Titre() const { return FTitre; }
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  QString FTitre;
};

// Stands for an exception that cannot cross: its message and the name of its class.
class EExceptionRendueSerialisable : public EExceptionSerialisable {
  ORQ_EXCEPTION_SERIALISABLE(EExceptionRendueSerialisable, EExceptionSerialisable)

 public:
  EExceptionRendueSerialisable() = default;
  EExceptionRendueSerialisable(const QString& message, const QString& nomClasseExceptionOrigine)
      : EExceptionSerialisable(message), FNomClasseExceptionOrigine(nomClasseExceptionOrigine) {}

  const QString& NomClasseExceptionOrigine() const { return FNomClasseExceptionOrigine; }
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  QString FNomClasseExceptionOrigine;
};

// Declares the entries of the three classes above; readers of answers call it before reading.
void DeclarerMetaInfoExceptionsSerialisables();

// The exception part of a served call's answer: a serialisable exception as it is, any other one as an
// EExceptionRendueSerialisable, written as an object (shape TFSTout) by a UTF-8 binary formatter.
QByteArray EcrireExceptionReponse(const std::exception& exception, IContexteSerialisation* contexte = nullptr);
// The same for the exception being handled (inside a catch block); a value that is no std::exception is
// written as an EExceptionRendueSerialisable without message.
QByteArray EcrireExceptionCourante(IContexteSerialisation* contexte = nullptr);
// The exception read back from those bytes, owned by the caller; an object that is no exception raises
// the invalid-cast error.
std::unique_ptr<Exception> LireExceptionReponse(const QByteArray& octets, IContexteSerialisation* contexte = nullptr);
// Reads the exception and raises it in the caller's thread with its own class.
[[noreturn]] void LeverExceptionReponse(const QByteArray& octets, IContexteSerialisation* contexte = nullptr);
// True when a served call must let the exception go up instead of answering with it.
bool EstArretCommunication(const std::exception& exception);
