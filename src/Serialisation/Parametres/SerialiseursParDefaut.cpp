/*
 * Converts one value at a time between its memory and a formatter. Each TBaseSerialiseur method
 * takes an untyped address and a mode that picks the direction, so writing and reading stay side
 * by side and must mirror each other call for call. Precharger ties some exact types to their
 * method, while CreerInfo picks a method from a type's attribute or kind. SerialiseurParDefaut is
 * the way in, and its result can be null.
 */
#include "Serialisation/Parametres/SerialiseursParDefaut.h"

#include <cstring>

namespace {

// Copying bytes avoids any demand on the address's alignment. It suits only plain values, which is
// why texts don't pass through here.
template <class T>
T Valeur(const void* adresse) {
  T v;
  std::memcpy(&v, adresse, sizeof(T));
  return v;
}

// Callers name T explicitly because it fixes how many bytes are overwritten: a deduced int would
// write four bytes over a one-byte Boolean and its neighbours.
template <class T>
void Stocker(void* adresse, T v) {
  std::memcpy(adresse, &v, sizeof(T));
}

// An integer of T's width that travels as a 4-byte integer.
template <class T>
void SerialiserEntierSur4Octets(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  // Widening keeps the sign of T: an int8_t of -1 travels as -1, a uint8_t of 255 as 255. Reading
  // narrows without a range check, so 300 read into a uint8_t stores 44.
  if (mode == mSerialise)
    formateur->EcrireInteger(static_cast<int32_t>(Valeur<T>(contenu)));
  else
    Stocker<T>(contenu, static_cast<T>(formateur->LireInteger()));
}

}  // namespace

void TBaseSerialiseur::SerialiserBool(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  // The byte is read as an integer because a C++ bool holding anything but 0 or 1 is undefined.
  // Any nonzero byte travels as true, and reading stores exactly 0 or 1.
  if (mode == mSerialise) formateur->EcrireBooleen(Valeur<uint8_t>(contenu) != 0);
  else Stocker<uint8_t>(contenu, formateur->LireBooleen() ? 1 : 0);
}

void TBaseSerialiseur::SerialiserChar(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  if (mode == mSerialise) formateur->EcrireChar(Valeur<char16_t>(contenu));
  else Stocker<char16_t>(contenu, formateur->LireChar());
}

void TBaseSerialiseur::SerialiserAnsiChar(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  // The byte is widened with no code page conversion: 0xE9 travels as U+00E9. Reading keeps the
  // low byte alone, so U+20AC would store 0xAC.
  if (mode == mSerialise) formateur->EcrireChar(Valeur<uint8_t>(contenu));
  else Stocker<uint8_t>(contenu, static_cast<uint8_t>(formateur->LireChar()));
}

void TBaseSerialiseur::SerialiserInteger(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  SerialiserEntierSur4Octets<int32_t>(mode, contenu, formateur);
}

void TBaseSerialiseur::SerialiserShortInt(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  SerialiserEntierSur4Octets<int8_t>(mode, contenu, formateur);
}

void TBaseSerialiseur::SerialiserByte(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  SerialiserEntierSur4Octets<uint8_t>(mode, contenu, formateur);
}

void TBaseSerialiseur::SerialiserSmallInt(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  SerialiserEntierSur4Octets<int16_t>(mode, contenu, formateur);
}

void TBaseSerialiseur::SerialiserWord(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  if (mode == mSerialise) formateur->EcrireWord(Valeur<uint16_t>(contenu));
  else Stocker<uint16_t>(contenu, formateur->LireWord());
}

void TBaseSerialiseur::SerialiserWordEnInteger(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  SerialiserEntierSur4Octets<uint16_t>(mode, contenu, formateur);
}

void TBaseSerialiseur::SerialiserCardinal(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  if (mode == mSerialise) formateur->EcrireCardinal(Valeur<uint32_t>(contenu));
  else Stocker<uint32_t>(contenu, formateur->LireCardinal());
}

void TBaseSerialiseur::SerialiserDouble(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  if (mode == mSerialise) formateur->EcrireDouble(Valeur<double>(contenu));
  else Stocker<double>(contenu, formateur->LireDouble());
}

void TBaseSerialiseur::SerialiserSingle(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  // Travels as a double, which holds every float exactly, so a written value comes back unchanged.
  if (mode == mSerialise) formateur->EcrireDouble(Valeur<float>(contenu));
  else Stocker<float>(contenu, static_cast<float>(formateur->LireDouble()));
}

void TBaseSerialiseur::SerialiserTDateTime(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  if (mode == mSerialise) formateur->EcrireDateTime(Valeur<double>(contenu), false);
  else Stocker<double>(contenu, formateur->LireDateTime(false));
}

void TBaseSerialiseur::SerialiserString(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  // Works on the QString in place, since its shared data can't be copied as bytes. When reading,
  // the address must already hold a constructed QString.
  if (mode == mSerialise) formateur->EcrireChaine(*static_cast<const QString*>(contenu));
  else *static_cast<QString*>(contenu) = formateur->LireChaine();
}

// Keys are exact types. The methods for uint32_t, TDateTime, bool and uint16_t are not among those
// CreerInfo's switch can return, so their wire forms depend on these entries.
void TInfosGlobalesSerialiseurs::Precharger(QHash<PTypeInfo, TSerialiseur_>& dictionnaire) {
  dictionnaire.insert(TypeInfo<uint32_t>(), &TBaseSerialiseur::SerialiserCardinal);
  dictionnaire.insert(TypeInfoTDateTime(), &TBaseSerialiseur::SerialiserTDateTime);
  dictionnaire.insert(TypeInfo<bool>(), &TBaseSerialiseur::SerialiserBool);
  dictionnaire.insert(TypeInfo<int32_t>(), &TBaseSerialiseur::SerialiserInteger);
  dictionnaire.insert(TypeInfo<double>(), &TBaseSerialiseur::SerialiserDouble);
  dictionnaire.insert(TypeInfo<uint16_t>(), &TBaseSerialiseur::SerialiserWord);
  dictionnaire.insert(TypeInfo<char16_t>(), &TBaseSerialiseur::SerialiserChar);
  dictionnaire.insert(TypeInfo<QString>(), &TBaseSerialiseur::SerialiserString);
}

TSerialiseur_ TInfosGlobalesSerialiseurs::CreerInfo(PTypeInfo info, int32_t /*taille*/) {
  // An attribute on the type wins over its kind.
  if (const auto* attribut = info->Attribut<DefaultSerializer>()) return attribut->Serialiseur();
  switch (info->Kind) {
    case tkInteger:
      switch (info->OrdType) {
        case otSByte: return &TBaseSerialiseur::SerialiserShortInt;
        case otUByte: return &TBaseSerialiseur::SerialiserByte;
        case otSWord: return &TBaseSerialiseur::SerialiserSmallInt;
        // Four bytes on the wire, unlike the entry for uint16_t itself, which uses EcrireWord;
        // both ends must agree on the form.
        case otUWord: return &TBaseSerialiseur::SerialiserWordEnInteger;
        // Unsigned four-byte types landing here keep their bits but travel signed: 4000000000 is
        // written as -294967296 and reads back the same.
        default: return &TBaseSerialiseur::SerialiserInteger;
      }
    case tkChar:
      return info->Taille == 1 ? &TBaseSerialiseur::SerialiserAnsiChar : &TBaseSerialiseur::SerialiserChar;
    case tkFloat:
      if (info->FloatType == ftSingle) return &TBaseSerialiseur::SerialiserSingle;
      // Other floating formats get null rather than a lossy conversion to double.
      return info->FloatType == ftDouble ? &TBaseSerialiseur::SerialiserDouble : nullptr;
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString:
      // Whatever the string kind, the value in memory must be a QString.
      return &TBaseSerialiseur::SerialiserString;
    default:
      return nullptr;
  }
}

TSerialiseur_ SerialiseurParDefaut(PTypeInfo info, int32_t taille) {
  return TInfosGlobalesSerialiseurs::Info(info, taille);
}
