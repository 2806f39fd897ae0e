/*
 * Compares values known only by address, and picks the comparison that suits a type. A request
 * enters through ComparateurParDefaut and goes to the locked dictionary of
 * TInfosGlobalesComparateurs, which Precharger fills on first use; CreerInfo is reached only when
 * the type is not there yet. Text forms take the same path through TInfosGlobalesStringRepr, with
 * the type's attribute as their sole source. Nothing checks at run time that an address holds the
 * type its function reads, so the type information and size given by the caller must match the
 * values.
 */
#include "Objets/ComparateursParDefaut.h"

#include "Objets/ComparaisonReels.h"
#include "Plateforme/ComparaisonTextes.h"

#include <QByteArray>
#include <cmath>
#include <cstring>

namespace {

// Copying the bytes out lets a value be read from any address, even one not aligned for T, such as
// a field in a packed record.
template <class T>
T Valeur(const void* adresse) {
  T v;
  std::memcpy(&v, adresse, sizeof(T));
  return v;
}

// Needs only operator< on T and cannot overflow; the signedness of T decides the order of the same
// bytes.
template <class T>
int32_t Ordre(const void* a, const void* b) {
  const T va = Valeur<T>(a), vb = Valeur<T>(b);
  return (vb < va) - (va < vb);
}

// memcmp promises only the sign of its result, so it is reduced here to -1, 0 or 1.
int32_t Octets(const void* a, const void* b, size_t n) {
  const int c = std::memcmp(a, b, n);
  return (c > 0) - (c < 0);
}

}  // namespace

int32_t TComparateurEnsemble::Comparer(const void* a, const void* b) {
  return Octets(a, b, static_cast<size_t>(FSize));
}

// Read as unsigned, so a character byte of 0xE9 sorts after 0x7A; as a signed byte it would be
// negative and sort first.
int32_t TBaseComparer::ComparerAnsiChar(const void* a, const void* b) { return Ordre<uint8_t>(a, b); }
int32_t TBaseComparer::ComparerBoolean(const void* a, const void* b) { return Ordre<uint8_t>(a, b); }
int32_t TBaseComparer::ComparerByte(const void* a, const void* b) { return Ordre<uint8_t>(a, b); }
int32_t TBaseComparer::ComparerShortInt(const void* a, const void* b) { return Ordre<int8_t>(a, b); }
int32_t TBaseComparer::ComparerWord(const void* a, const void* b) { return Ordre<uint16_t>(a, b); }
int32_t TBaseComparer::ComparerSmallInt(const void* a, const void* b) { return Ordre<int16_t>(a, b); }
int32_t TBaseComparer::ComparerChar(const void* a, const void* b) { return Ordre<char16_t>(a, b); }
int32_t TBaseComparer::ComparerCardinal(const void* a, const void* b) { return Ordre<uint32_t>(a, b); }
int32_t TBaseComparer::ComparerInteger(const void* a, const void* b) { return Ordre<int32_t>(a, b); }
int32_t TBaseComparer::ComparerInt64(const void* a, const void* b) { return Ordre<int64_t>(a, b); }
int32_t TBaseComparer::ComparerUInt64(const void* a, const void* b) { return Ordre<uint64_t>(a, b); }
// Compares the references stored at a and b, not the objects they point to. The order therefore
// depends on where the objects were allocated and can change from one run to the next.
int32_t TBaseComparer::ComparerTObject(const void* a, const void* b) { return Ordre<uintptr_t>(a, b); }

int32_t TBaseComparer::ComparerDate(const void* a, const void* b) {
  const double va = Valeur<double>(a), vb = Valeur<double>(b);
  if (vb > va) return -1;
  if (va > vb) return 1;
  return 0;
}

int32_t TBaseComparer::ComparerDouble(const void* a, const void* b) {
  return CompareReelsParBits(Valeur<double>(a), Valeur<double>(b));
}

// Finite floats widen to double without loss, so the order of doubles serves here too.
int32_t TBaseComparer::ComparerSingle(const void* a, const void* b) {
  return CompareReelsParBits(Valeur<float>(a), Valeur<float>(b));
}

// Both addresses must point to live QString objects, since the text is reached through them and
// not copied out as raw bytes.
int32_t TBaseComparer::ComparerTexte(const void* a, const void* b) {
  const auto& sa = *static_cast<const QString*>(a);
  const auto& sb = *static_cast<const QString*>(b);
  if (sa.constData() == sb.constData() && sa.size() == sb.size()) return 0;
  const int c = AnsiCompareText(sa, sb);
  return (c > 0) - (c < 0);
}

// This is the order of the bytes in memory, which on a little-endian machine need not match the
// order of the printed identifiers.
int32_t TBaseComparer::ComparerTGUID(const void* a, const void* b) { return Octets(a, b, 16); }

// Length decides before content: the single byte FF sorts before the two bytes 00 00. A null array
// and an empty one compare equal.
int32_t TBaseComparer::ComparerBlob(const void* a, const void* b) {
  const auto& ba = *static_cast<const QByteArray*>(a);
  const auto& bb = *static_cast<const QByteArray*>(b);
  if (ba.isEmpty() && bb.isEmpty()) return 0;
  if (ba.size() != bb.size()) return ba.size() < bb.size() ? -1 : 1;
  return Octets(ba.constData(), bb.constData(), static_cast<size_t>(ba.size()));
}

// The first byte weighs most, unlike in a 2-byte integer on a little-endian machine: 01 00 sorts
// after 00 01 here, whereas ComparerWord would read 1 against 256 and put it first.
int32_t TBaseComparer::ComparerEnsembleDeuxOctets(const void* a, const void* b) { return Octets(a, b, 2); }
int32_t TBaseComparer::ComparerEnsembleQuatreOctets(const void* a, const void* b) { return Octets(a, b, 4); }
int32_t TBaseComparer::ComparerEnsembleCinqOctets(const void* a, const void* b) { return Octets(a, b, 5); }
int32_t TBaseComparer::ComparerEnsembleSixOctets(const void* a, const void* b) { return Octets(a, b, 6); }
int32_t TBaseComparer::ComparerEnsembleSeptOctets(const void* a, const void* b) { return Octets(a, b, 7); }
int32_t TBaseComparer::ComparerEnsembleHuitOctets(const void* a, const void* b) { return Octets(a, b, 8); }
int32_t TBaseComparer::ComparerEnsembleNeufOctets(const void* a, const void* b) { return Octets(a, b, 9); }

IPtr<IComparateurNonType> ComparateurDeFonction(TypeFoncComparaisonNonType fonction) {
  return CreerInterface<TComparateurNonTypeFoncComparaison>(fonction);
}

// Runs inside Info with the registry's lock held, before the first lookup. A type entered here is
// found by that lookup, so neither its attribute nor its requested size is ever examined.
void TInfosGlobalesComparateurs::Precharger(QHash<PTypeInfo, IPtr<IComparateurNonType>>& dictionnaire) {
  const auto ajouter = [&](PTypeInfo info, TypeFoncComparaisonNonType fonction) {
    dictionnaire.insert(info, ComparateurDeFonction(fonction));
  };
  ajouter(TypeInfo<uint32_t>(), &TBaseComparer::ComparerCardinal);
  // Dates need this entry: by kind alone, a date described as a double would get ComparerDouble,
  // which orders NaNs instead of answering 0 for them.
  ajouter(TypeInfoTDateTime(), &TBaseComparer::ComparerDate);
  ajouter(TypeInfo<bool>(), &TBaseComparer::ComparerBoolean);
  ajouter(TypeInfo<int32_t>(), &TBaseComparer::ComparerInteger);
  ajouter(TypeInfo<double>(), &TBaseComparer::ComparerDouble);
  ajouter(TypeInfo<uint16_t>(), &TBaseComparer::ComparerWord);
  ajouter(TypeInfo<char16_t>(), &TBaseComparer::ComparerChar);
  ajouter(TypeInfo<char>(), &TBaseComparer::ComparerAnsiChar);
  ajouter(TypeInfo<int64_t>(), &TBaseComparer::ComparerInt64);
  ajouter(TypeInfo<TGUID>(), &TBaseComparer::ComparerTGUID);
}

// Called with the registry's non-recursive mutex held, so nothing reached from here may ask the
// same registry for another type, or the thread would block on itself. The type's own attribute
// wins over every rule below.
IPtr<IComparateurNonType> TInfosGlobalesComparateurs::CreerInfo(PTypeInfo info, int32_t taille) {
  if (const auto* attribut = info->Attribut<DefaultComparer>()) return attribut->Comparateur();
  TypeFoncComparaisonNonType fonction = nullptr;
  switch (info->Kind) {
    case tkInteger: {
      // Each width is read as its own storage says: a signed 2-byte value compares as signed.
      const bool signe = info->OrdType == otSByte || info->OrdType == otSWord || info->OrdType == otSLong;
      // The bytes FF FF are -1 when signed, before 0, and 65535 when unsigned, after it. Another
      // width leaves the function null, and so the type without a comparer.
      if (taille == 4) fonction = signe ? &TBaseComparer::ComparerInteger : &TBaseComparer::ComparerCardinal;
      else if (taille == 2) fonction = signe ? &TBaseComparer::ComparerSmallInt : &TBaseComparer::ComparerWord;
      else if (taille == 1) fonction = signe ? &TBaseComparer::ComparerShortInt : &TBaseComparer::ComparerByte;
      break;
    }
    case tkChar:
      // A 1-byte character is compared in its own byte, never beyond it.
      fonction = taille == 1 ? &TBaseComparer::ComparerAnsiChar : taille == 2 ? &TBaseComparer::ComparerChar : nullptr;
      break;
    case tkEnumeration:
      // Ordinals are compared as unsigned; an enumeration of any other size gets no comparer.
      if (taille == 1) fonction = &TBaseComparer::ComparerByte;
      else if (taille == 2) fonction = &TBaseComparer::ComparerWord;
      break;
    case tkFloat:
      if (info->FloatType == ftSingle) fonction = &TBaseComparer::ComparerSingle;
      else if (info->FloatType == ftDouble) fonction = &TBaseComparer::ComparerDouble;
      break;
    case tkSet:
      switch (taille) {
        case 1: fonction = &TBaseComparer::ComparerByte; break;
        case 2: fonction = &TBaseComparer::ComparerEnsembleDeuxOctets; break;
        case 4: fonction = &TBaseComparer::ComparerEnsembleQuatreOctets; break;
        case 5: fonction = &TBaseComparer::ComparerEnsembleCinqOctets; break;
        case 6: fonction = &TBaseComparer::ComparerEnsembleSixOctets; break;
        case 7: fonction = &TBaseComparer::ComparerEnsembleSeptOctets; break;
        case 8: fonction = &TBaseComparer::ComparerEnsembleHuitOctets; break;
        case 9: fonction = &TBaseComparer::ComparerEnsembleNeufOctets; break;
        default:
          // Sizes without a function of their own, such as 3 or 10, get an object that carries the
          // byte count. A size of zero or less gets none.
          if (taille > 0) return CreerInterface<TComparateurEnsemble>(taille);
          break;
      }
      break;
    case tkClass:
      fonction = &TBaseComparer::ComparerTObject;
      break;
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString:
      // All four text kinds are read as QString, so the stored value must be one.
      fonction = &TBaseComparer::ComparerTexte;
      break;
    default:
      break;
  }
  return fonction ? ComparateurDeFonction(fonction) : nullptr;
}

// Without an attribute the answer is null: no text form is derived from the kind. The dictionary
// holds plain pointers, so freeing it does not destroy the declaration instances.
TClassStringReprDecl TInfosGlobalesStringRepr::CreerInfo(PTypeInfo info, int32_t /*taille*/) {
  const auto* attribut = info->Attribut<DefaultStringRepr>();
  return attribut ? attribut->StringRepr() : nullptr;
}

// A null type gives an empty answer without touching the dictionary. A request made after
// finalisation builds the dictionary again and registers it for release once more.
IPtr<IComparateurNonType> ComparateurParDefaut(PTypeInfo info, int32_t taille) {
  return TInfosGlobalesComparateurs::Info(info, taille);
}

TClassStringReprDecl StringReprParDefaut(PTypeInfo info, int32_t taille) {
  return TInfosGlobalesStringRepr::Info(info, taille);
}
