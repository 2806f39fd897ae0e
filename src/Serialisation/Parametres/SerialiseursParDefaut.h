#pragma once
// Default serialisers of types: how one value of a field type is written to a formatter and read back. A type
// states its own with the DefaultSerializer attribute naming a declaration class; otherwise the registry
// chooses one from the type's kind. The comparers and text forms are in Objets/ComparateursParDefaut.h.
//
// Integers of 1, 2 and 4 bytes travel as 4-byte integers, 1-byte characters as 2-byte ones and 4-byte
// floating values as doubles, as the wire has always carried them; each is read from and stored into its own
// width only, with its own sign.

#include "Objets/ComparateursParDefaut.h"
#include "Serialisation/Formateurs/Formateur.h"

enum TypeModeSerialisation : uint8_t { mSerialise, mDeserialise };

// Writes the value at contenu (mSerialise) or reads into it (mDeserialise).
using TSerialiseur_ = void (*)(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);

class TBaseSerialiseur : public TObject {
  ORQ_CLASSE(TBaseSerialiseur, TObject)

 public:
  static void SerialiserBool(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);
  static void SerialiserChar(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);
  static void SerialiserAnsiChar(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);
  static void SerialiserInteger(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);
  static void SerialiserShortInt(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);
  static void SerialiserByte(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);
  static void SerialiserSmallInt(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);
  static void SerialiserWord(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);
  // A 2-byte unsigned integer other than Word, which travels as 4 bytes like every integer type.
  static void SerialiserWordEnInteger(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);
  static void SerialiserCardinal(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);
  static void SerialiserDouble(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);
  static void SerialiserSingle(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);
  static void SerialiserTDateTime(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);
  static void SerialiserString(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);
};

// The serialiser a type declares for itself.
class TSerializerDecl : public TBaseSerialiseur {
  ORQ_CLASSE(TSerializerDecl, TBaseSerialiseur)

 public:
  virtual TSerialiseur_ GetSerialiseur() const = 0;
};
using TClassSerializerDecl = const TSerializerDecl*;

class DefaultSerializer : public TCustomAttribute {
  ORQ_CLASSE(DefaultSerializer, TCustomAttribute)

 public:
  explicit DefaultSerializer(TClassSerializerDecl declSerializer) : FSerialiseur_(declSerializer->GetSerialiseur()) {}
  TSerialiseur_ Serialiseur() const { return FSerialiseur_; }

 private:
  TSerialiseur_ FSerialiseur_;
};

class TInfosGlobalesSerialiseurs : public TSingletonInfosGlobales<TInfosGlobalesSerialiseurs, TSerialiseur_> {
  ORQ_CLASSE_FINALISABLE(TInfosGlobalesSerialiseurs)

 public:
  using TSingletonInfosGlobales::Finaliser;
  static void Precharger(QHash<PTypeInfo, TSerialiseur_>& dictionnaire);
  static TSerialiseur_ CreerInfo(PTypeInfo info, int32_t taille);
};

// The type's serialiser (its own, or one chosen by kind), or none.
TSerialiseur_ SerialiseurParDefaut(PTypeInfo info, int32_t taille);
