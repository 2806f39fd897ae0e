/*
 * Turns an exception into the bytes of an answer and back into an exception that can be raised. On
 * the writing side a serialisable exception is written as an object, while another one is first
 * replaced by a substitute holding its message and class name. On the reading side the object is
 * rebuilt through the instanciator attached to its class entry, then filled by Deserialiser. Both
 * sides declare the three built-in classes first, and they must agree on the formatter's settings,
 * the object's shape and the order of the fields.
 */
#include "Serialisation/Services/ExceptionSerialisable.h"

#include "Objets/DeclarationMetaInfo.h"
#include "Plateforme/ErreursSysteme.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"

#include <QBuffer>
#include <new>

// The result is passed on as its object part, not its Exception part, which sits at another
// address in the same block.
TObject* TInstanciateurExceptionSerialisable::CreerInstance() {
  EExceptionSerialisable* exception = FFabrique();
  return static_cast<TObjetSerialisable*>(exception);
}

// ---- EExceptionSerialisable and its two classes ----

IPtr<IMetaInfoClasse> EExceptionSerialisable::Declarer(TClass classe,
                                                       TInstanciateurExceptionSerialisable::TFabrique fabrique) {
  // Held across the test and the addition, so that two threads declaring the same class cannot
  // both attach an instanciator.
  const TVerrouMetaInfo verrou;
  IPtr<IMetaInfoClasse> metaInfo = TSingletonMetaInfo::GetMetaInfoClasse(classe);
  // Makes repeated declarations harmless: GetMetaInfoClasse comes through here on each call.
  if (!Supports<IInstanciateur>(metaInfo)) {
    const IPtr<IInstanciateur> instanciateur(CreerInterface<TInstanciateurExceptionSerialisable>(classe, fabrique));
    metaInfo->AjouterExtension(IInstanciateur::IID, Supports<IAvecConteneur>(instanciateur).get());
  }
  return metaInfo;
}

// The message is the first value on the wire for the derived classes here too, since they call
// this before writing their own field.
void EExceptionSerialisable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) {
  formateur->EcrireChaine(Message());
}

void EExceptionSerialisable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) {
  SetMessage(formateur->LireChaine());
}

void EExceptionSerialisableAvecTitre::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Serialiser(formateur, format);
  formateur->EcrireChaine(FTitre);
}

// Reads in the order Serialiser wrote, message then title; swapping the two calls would exchange
// the texts without any error, both being strings.
void EExceptionSerialisableAvecTitre::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Deserialiser(formateur, format);
  FTitre = formateur->LireChaine();
}

void EExceptionRendueSerialisable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Serialiser(formateur, format);
  formateur->EcrireChaine(FNomClasseExceptionOrigine);
}

void EExceptionRendueSerialisable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Deserialiser(formateur, format);
  FNomClasseExceptionOrigine = formateur->LireChaine();
}

// Called at the start of both writing and reading, so the body is guarded to run once. Further
// derived classes are not covered and need their own declaration.
void DeclarerMetaInfoExceptionsSerialisables() {
  static TDeclarationMetaInfo faite;
  faite.FaireUneFois([] {
    EExceptionSerialisable::DeclarerMetaInfoClasse();
    EExceptionSerialisableAvecTitre::DeclarerMetaInfoClasse();
    EExceptionRendueSerialisable::DeclarerMetaInfoClasse();
  });
}

// ---- The exception part of an answer ----

namespace {

QByteArray EcrireObjetException(TObject* objet, IContexteSerialisation* contexte) {
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  // The encoding and the last argument must stay the same as in LireExceptionReponse, as must the
  // TFSTout shape below.
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  formateur->SetContexte(contexte);
  formateur->EcrireObjet(objet, TFSTout::Classe());
  // Done before the return, so that the bytes handed back do not depend on what the formatter does
  // when destroyed.
  formateur->Synchroniser();
  return octets;
}

}  // namespace

QByteArray EcrireExceptionReponse(const std::exception& exception, IContexteSerialisation* contexte) {
  DeclarerMetaInfoExceptionsSerialisables();
  // Tested on the dynamic type, so a derived exception caught as std::exception keeps its class
  // and its fields. The const is removed because the formatter takes a modifiable object.
  if (const auto* serialisable = dynamic_cast<const EExceptionSerialisable*>(&exception))
    return EcrireObjetException(const_cast<EExceptionSerialisable*>(serialisable), contexte);
  // A failed allocation, whose text is only its English class name, crosses with the French one; any other keeps
  // the text its thrower gave it.
  const QString message = dynamic_cast<const std::bad_alloc*>(&exception) ? MessageUtilisateur(exception)
                                                                           : QString::fromUtf8(exception.what());
  // Can live on the stack because references to it count nothing and never free it.
  EExceptionRendueSerialisable substitut(message, NomClasseException(exception));
  return EcrireObjetException(&substitut, contexte);
}

QByteArray EcrireExceptionCourante(IContexteSerialisation* contexte) {
  try {
    // Rethrows the exception being handled to recover its type; with none being handled, the
    // language ends the program here.
    throw;
  } catch (const std::exception& e) {
    return EcrireExceptionReponse(e, contexte);
  } catch (...) {
    // Nothing can be read from a value of unknown type, so a fixed class name stands in. The
    // substitute is itself serialisable and is written as it is.
    return EcrireExceptionReponse(EExceptionRendueSerialisable(QString(), QStringLiteral("(inconnue)")), contexte);
  }
}

std::unique_ptr<Exception> LireExceptionReponse(const QByteArray& octets, IContexteSerialisation* contexte) {
  DeclarerMetaInfoExceptionsSerialisables();
  QBuffer tampon;
  tampon.setData(octets);
  tampon.open(QIODevice::ReadOnly);
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  formateur->SetContexte(contexte);
  TObject* objet = formateur->LireObjet(TFSTout::Classe());
  // Ownership passes to the caller through the Exception part of the object. A null object fails
  // this cast as well and ends in the invalid-cast error.
  if (auto* exception = dynamic_cast<Exception*>(objet)) return std::unique_ptr<Exception>(exception);
  LibererObjetLu(objet);
  throw EInvalidCast();
}

void LeverExceptionReponse(const QByteArray& octets, IContexteSerialisation* contexte) {
  // Owned here while Raise throws: the unwinding frees the object that was read back.
  const std::unique_ptr<Exception> exception = LireExceptionReponse(octets, contexte);
  exception->Raise();
  std::terminate();  // Raise never returns; the compiler cannot see it through the virtual call
}

bool EstArretCommunication(const std::exception& exception) {
  const auto* serialisable = dynamic_cast<const EExceptionSerialisable*>(&exception);
  if (!serialisable) return false;
  auto* objet = const_cast<EExceptionSerialisable*>(serialisable);
  // The query takes and drops an interface reference on an exception still in flight, which is
  // harmless because its counting is inert.
  return Supports<IArretCommunicationNecessaire>(static_cast<IFSTout*>(objet)) != nullptr;
}
