#pragma once
// Type descriptions: what the program knows at run time about a type that C++ does not tell it (its kind,
// size, fields, enumeration names, bounds, element types and attributes). Comparers over named fields, option
// records, article tables, formatters and service descriptions all read them. A description is declared once,
// right after its type and in the same namespace; TypeInfo<T>() gives it, and a type without one does not
// compile.
//
//   enum TypeCouleur : uint8_t { cRouge, cVert, cBleu };
//   ORQ_ENUM(TypeCouleur, cRouge, cVert, cBleu)          // names and ordinals checked at compile time
//   using TypeCouleurs = EnumSet<TypeCouleur>;           // sets describe themselves (Plateforme/EnumSet.h)
//   ORQ_ENSEMBLE(TypeCouleurs)                           // optional: gives the set type its own name
//
//   struct TypeFiche {
//     QString Nom;
//     TDateTime Date;
//     QList<int32_t> Valeurs;
//   };
//   ORQ_RECORD(TypeFiche,
//              ORQ_ATTRIBUT_TYPE(DeclNom, u"Fiche"),
//              ORQ_CHAMP(Nom, ORQ_ATTRIBUT(DeclNom, u"nom affiché")),
//              ORQ_CHAMP_TYPE(Date, &TypeInfoTDateTime),
//              ORQ_CHAMP(Valeurs))
//
// Built-in descriptions: bool (Boolean), the integers (ShortInt, Byte, SmallInt, Word, Integer, Cardinal,
// Int64, UInt64), char (AnsiChar), char16_t and QChar (Char), float (Single), double (Double), QString
// (string), QByteArray (TBytes), TGUID, TClass (class reference), pointers to TObject classes (object
// references), IPtr<I> (interfaces), QList<T> and std::vector<T> (dynamic arrays), std::array<T, N> and T[N]
// (static arrays), EnumSet<E> (sets).

#include "Plateforme/Guid.h"
#include "Plateforme/Interface.h"
#include "Plateforme/Objet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

// The kinds of types, in the run-time library's order, whose names messages show ("tkRecord").
enum TTypeKind : uint8_t {
  tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod, tkWChar, tkLString,
  tkWString, tkVariant, tkArray, tkRecord, tkInterface, tkInt64, tkDynArray, tkUString, tkClassRef, tkPointer,
  tkProcedure, tkMRecord
};
QString NomGenreType(TTypeKind genre);

// Storage of an ordinal: signed or unsigned, 1, 2 or 4 bytes.
enum TOrdType : uint8_t { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
enum TFloatType : uint8_t { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

struct TTypeInfo;
using PTypeInfo = const TTypeInfo*;
// A description reached through a function, so that descriptions may refer to each other in any order.
using TReferenceTypeInfo = PTypeInfo (*)();

// The base of attributes: declarations attached to a type or to a field that a reader looks up by class.
// Attributes live as long as the process, as the descriptions that carry them.
class TCustomAttribute : public TObject {
  ORQ_CLASSE(TCustomAttribute, TObject)
};

// The first attribute of class A (or derived from it) in a list, or none.
template <class A>
const A* ChercherAttribut(const std::vector<const TCustomAttribute*>& attributs) {
  for (const TCustomAttribute* a : attributs)
    if (a->InheritsFrom(A::StaticClass())) return static_cast<const A*>(a);
  return nullptr;
}

// One field of a record.
struct TChampInfo {
  QString Nom;
  TReferenceTypeInfo TypeRef = nullptr;
  int32_t Offset = 0;
  std::vector<const TCustomAttribute*> Attributs;

  PTypeInfo Type() const { return TypeRef ? TypeRef() : nullptr; }
  void* Adresse(void* record) const { return static_cast<char*>(record) + Offset; }
  const void* Adresse(const void* record) const { return static_cast<const char*>(record) + Offset; }
  template <class A>
  const A* Attribut() const {
    return ChercherAttribut<A>(Attributs);
  }
};

// What a reader needs to walk a dynamic array whatever container holds it.
struct TOperationsTableauDynamique {
  int64_t (*Longueur)(const void* tableau);
  void (*Redimensionner)(void* tableau, int64_t longueur);
  void* (*Element)(void* tableau, int64_t indice);
  const void* (*ElementConst)(const void* tableau, int64_t indice);
  // True when another array shares the elements (an implicitly shared list copied elsewhere).
  bool (*Partage)(const void* tableau);
};

// A value of the type in raw memory: created empty, destroyed, assigned. Readers that hold values of their own
// (the containers of a remote call) create them through it.
struct TOperationsValeur {
  void (*Construire)(void* adresse);
  void (*Detruire)(void* adresse);
  void (*Copier)(const void* source, void* destination);
};

// Parameter flags of a method of an interface, as a service description reads them.
enum TParamFlag : uint8_t { pfVar, pfConst, pfArray, pfAddress, pfReference, pfOut, pfResult };
struct TInfoParametreType {
  QString Nom;
  TReferenceTypeInfo TypeRef = nullptr;
  uint8_t Flags = 0;  // bit n set for TParamFlag n
  PTypeInfo Type() const { return TypeRef ? TypeRef() : nullptr; }
};
struct TInfoMethodeType {
  QString Nom;
  std::vector<TInfoParametreType> Parametres;  // in declaration order
  TReferenceTypeInfo TypeResultat = nullptr;   // none for a procedure
};

// The description of one type. Which members mean something depends on Kind:
// - tkInteger, tkChar, tkWChar, tkEnumeration: OrdType, MinValue, MaxValue; enumerations also NomsValeurs
//   (the name of each ordinal from MinValue);
// - tkInt64: MinValue and MaxValue (an unsigned type has MinValue 0 and MaxValue -1, all bits set);
// - tkFloat: FloatType;
// - tkSet: TypeElements (an ordinal type);
// - tkDynArray: TypeElements, TailleElement and Operations;
// - tkArray: TypeElements, TailleElement, NombreElements and, for an array indexed by an enumeration or an
//   ordinal range, TypeIndex;
// - tkRecord: Champs, in declaration order;
// - tkClass (an object reference) and tkClassRef (a class reference): Classe, the declared class;
// - tkInterface: Guid, TypeParent and the Methodes its declaration gives.
struct TTypeInfo {
  TTypeKind Kind = tkUnknown;
  QString Nom;
  int32_t Taille = 0;
  int32_t Alignement = 1;

  TOrdType OrdType = otSLong;
  int64_t MinValue = 0;
  int64_t MaxValue = 0;
  std::vector<QString> NomsValeurs;

  TFloatType FloatType = ftDouble;

  TReferenceTypeInfo TypeElements = nullptr;
  int32_t TailleElement = 0;
  int32_t NombreElements = 0;
  TReferenceTypeInfo TypeIndex = nullptr;
  const TOperationsTableauDynamique* Operations = nullptr;
  // Records and arrays: how to create, destroy and assign a value of the C++ type.
  const TOperationsValeur* OperationsValeur = nullptr;

  std::vector<TChampInfo> Champs;

  TClass Classe = nullptr;
  // tkClass: the object held by a variable of the type, seen as its TObject.
  TObject* (*ObjetA)(const void* adresse) = nullptr;

  TGUID Guid;
  TReferenceTypeInfo TypeParent = nullptr;
  std::vector<TInfoMethodeType> Methodes;

  std::vector<const TCustomAttribute*> Attributs;

  PTypeInfo Elements() const { return TypeElements ? TypeElements() : nullptr; }
  PTypeInfo Index() const { return TypeIndex ? TypeIndex() : nullptr; }
  PTypeInfo Parent() const { return TypeParent ? TypeParent() : nullptr; }
  bool EstOrdinal() const { return Kind == tkInteger || Kind == tkChar || Kind == tkWChar || Kind == tkEnumeration; }
  // Storage size of an ordinal: 1, 2 or 4.
  int TailleOrdinal() const { return OrdType <= otUByte ? 1 : OrdType <= otUWord ? 2 : 4; }

  // The name of an enumeration's ordinal (the number itself for other ordinals); empty outside the range.
  QString NomValeur(int64_t ordinal) const;
  // The ordinal of a name (compared ignoring case, as the run-time library does), or -1.
  int64_t ValeurNom(QStringView nom) const;
  // The field of that name (ignoring ASCII case), or none.
  const TChampInfo* Champ(QStringView nom) const;
  template <class A>
  const A* Attribut() const {
    return ChercherAttribut<A>(Attributs);
  }
};

// The ordinal stored at an address, read in the width and signedness of the type's storage.
int64_t LireOrdinal(const void* adresse, PTypeInfo info);
void EcrireOrdinal(void* adresse, int64_t valeur, PTypeInfo info);

// Set layout: the span runs from the element type's minimum rounded down to a multiple of 8 (the base) to its
// maximum, member m being bit (m − base) mod 8 of byte (m − base) div 8.
PTypeInfo TypeElementsEnsemble(PTypeInfo infoEnsemble);
// The storage size of a set whose span has n bytes: n above 7, otherwise 1, 2, 4 or 8.
constexpr int ArrondirTailleEnsemble(int n) { return n > 7 ? n : n <= 1 ? 1 : n <= 2 ? 2 : n <= 4 ? 4 : 8; }
int TailleEnsemble(PTypeInfo infoEnsemble, bool arrondir);
constexpr int64_t BaseEnsemble(int64_t minimum) { return minimum >= 0 ? minimum / 8 * 8 : -((-minimum + 7) / 8 * 8); }
constexpr int TailleSpanEnsemble(int64_t minimum, int64_t maximum) {
  return static_cast<int>((maximum - BaseEnsemble(minimum)) / 8 + 1);
}

// ---- Declaring descriptions ----

// The tag through which descriptions are found by argument-dependent lookup: in T's namespace, in T's own
// friends, and here for the built-in types.
template <class T>
struct TTypeTag {};

template <class T>
concept AvecTypeInfo = requires { { DecrireType(TTypeTag<T>{}) } -> std::same_as<PTypeInfo>; };

// The description of T; a type without one is refused at compile time.
template <class T>
PTypeInfo TypeInfo() {
  static_assert(AvecTypeInfo<T>, "ce type n'a pas de description : déclarez-la (ORQ_RECORD, ORQ_ENUM…)");
  return DecrireType(TTypeTag<T>{});
}

// Bounds of an ordinal type known at compile time (enumerations declared with ORQ_ENUM, Byte).
struct TBornesOrdinal {
  int64_t Min;
  int64_t Max;
};
template <class T>
concept AvecBornesOrdinal = requires { { BornesOrdinal(TTypeTag<T>{}) } -> std::same_as<TBornesOrdinal>; };
constexpr TBornesOrdinal BornesOrdinal(TTypeTag<uint8_t>) { return {0, 255}; }

// A date and time has no type of its own in C++ (a double): fields holding one name this description.
PTypeInfo TypeInfoTDateTime();
// A class reference restricted to T and its descendants (Delphi's "class of T").
template <class T>
PTypeInfo TypeInfoReferenceClasse();

namespace typeinfo_detail {

TTypeInfo* NouvelleInfo(TTypeKind genre, const char* nom, int32_t taille, int32_t alignement);
// The infos are created once per type and never freed: they are constant data of the whole process.
PTypeInfo CreerEntier(const char* nom, TOrdType genre, int64_t minimum, int64_t maximum);
PTypeInfo CreerInt64(const char* nom, bool nonSigne);
PTypeInfo CreerFlottant(const char* nom, TFloatType genre, int32_t taille);
PTypeInfo CreerEnumeration(const char* nom, int32_t taille, bool signe, int64_t minimum, int64_t maximum,
                           const char* noms);
void VerifierEnumeration(PTypeInfo info);

template <class E, std::size_t N>
constexpr TBornesOrdinal BornesConsecutives(const E (&valeurs)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (static_cast<int64_t>(valeurs[i]) != static_cast<int64_t>(valeurs[0]) + static_cast<int64_t>(i))
      throw "les valeurs d'une énumération décrite doivent se suivre, dans l'ordre";
  return {static_cast<int64_t>(valeurs[0]), static_cast<int64_t>(valeurs[N - 1])};
}

template <class E>
PTypeInfo CreerEnumerationDe(const char* nom, const char* noms) {
  constexpr TBornesOrdinal bornes = BornesOrdinal(TTypeTag<E>{});
  static_assert(sizeof(E) == 1 || sizeof(E) == 2 || sizeof(E) == 4, "une énumération tient en 1, 2 ou 4 octets");
  return CreerEnumeration(nom, sizeof(E), std::is_signed_v<std::underlying_type_t<E>>, bornes.Min, bornes.Max, noms);
}

template <class Conteneur>
const TOperationsTableauDynamique* OperationsDe() {
  static const TOperationsTableauDynamique operations{
      [](const void* t) -> int64_t { return static_cast<int64_t>(static_cast<const Conteneur*>(t)->size()); },
      [](void* t, int64_t n) { static_cast<Conteneur*>(t)->resize(n); },
      [](void* t, int64_t i) -> void* { return static_cast<Conteneur*>(t)->data() + i; },
      [](const void* t, int64_t i) -> const void* { return static_cast<const Conteneur*>(t)->data() + i; },
      [](const void* t) -> bool {
        if constexpr (requires(const Conteneur& c) { c.isDetached(); })
          return !static_cast<const Conteneur*>(t)->isDetached();
        else
          return false;
      }};
  return &operations;
}

template <class T>
const TOperationsValeur* OperationsValeurDe() {
  if constexpr (std::is_array_v<T>) {
    using E = std::remove_all_extents_t<T>;
    constexpr std::size_t n = sizeof(T) / sizeof(E);
    static const TOperationsValeur operations{
        [](void* a) { std::uninitialized_value_construct_n(static_cast<E*>(a), n); },
        [](void* a) { std::destroy_n(static_cast<E*>(a), n); },
        [](const void* s, void* d) { std::copy_n(static_cast<const E*>(s), n, static_cast<E*>(d)); }};
    return &operations;
  } else {
    static const TOperationsValeur operations{
        [](void* a) { new (a) T(); }, [](void* a) { static_cast<T*>(a)->~T(); },
        [](const void* s, void* d) { *static_cast<T*>(d) = *static_cast<const T*>(s); }};
    return &operations;
  }
}

// The description, given the value operations of T.
template <class T>
PTypeInfo AvecOperationsValeur(PTypeInfo info) {
  const_cast<TTypeInfo*>(info)->OperationsValeur = OperationsValeurDe<T>();
  return info;
}

PTypeInfo CreerTableauDynamique(const QString& nom, int32_t taille, TReferenceTypeInfo elements,
                                int32_t tailleElement, const TOperationsTableauDynamique* operations);
PTypeInfo CreerTableauStatique(const QString& nom, int32_t taille, int32_t alignement, TReferenceTypeInfo elements,
                               int32_t tailleElement, int32_t nombre, TReferenceTypeInfo index);
PTypeInfo CreerEnsemble(const QString& nom, int32_t taille, TReferenceTypeInfo elements);
TTypeInfo* CreerClasse(TTypeKind genre, TClass classe);
PTypeInfo CreerInterface(const char* nom, const TGUID& guid, TReferenceTypeInfo parent,
                         std::vector<TInfoMethodeType> methodes);

// One element of a record declaration: a field, or an attribute of the record type itself.
struct TDeclarationRecord {
  TChampInfo Champ;
  const TCustomAttribute* AttributType = nullptr;
  int32_t Taille = 0;
};

template <class F>
TDeclarationRecord DeclarerChamp(const char* nom, std::size_t offset, TReferenceTypeInfo type,
                                 std::initializer_list<const TCustomAttribute*> attributs = {}) {
  return {TChampInfo{QString::fromLatin1(nom), type, static_cast<int32_t>(offset), attributs}, nullptr,
          static_cast<int32_t>(sizeof(F))};
}

PTypeInfo CreerRecord(const char* nom, int32_t taille, int32_t alignement,
                      std::initializer_list<TDeclarationRecord> declarations);

template <class A, class... Arguments>
const TCustomAttribute* CreerAttribut(Arguments&&... arguments) {
  static_assert(std::is_base_of_v<TCustomAttribute, A>, "un attribut dérive de TCustomAttribute");
  return Creer<A>(std::forward<Arguments>(arguments)...);
}

}  // namespace typeinfo_detail

// An enumeration: its values listed in order; they must follow each other (checked at compile time).
#define ORQ_ENUM(TNom, ...)                                                                     \
  [[maybe_unused]] constexpr TBornesOrdinal BornesOrdinal(TTypeTag<TNom>) {                     \
    using enum TNom;                                                                            \
    constexpr TNom valeurs[] = {__VA_ARGS__};                                                   \
    return typeinfo_detail::BornesConsecutives(valeurs);                                        \
  }                                                                                             \
  [[maybe_unused]] inline PTypeInfo DecrireType(TTypeTag<TNom>) {                               \
    static const PTypeInfo info = typeinfo_detail::CreerEnumerationDe<TNom>(#TNom, #__VA_ARGS__); \
    return info;                                                                                \
  }

// A record: its fields (ORQ_CHAMP, ORQ_CHAMP_TYPE, ORQ_CHAMP_INDEXE) and the attributes of the type
// (ORQ_ATTRIBUT_TYPE), in declaration order. The type must be standard-layout, so that offsets are sound.
#define ORQ_RECORD(TNom, ...)                                                                        \
  [[maybe_unused]] inline PTypeInfo DecrireType(TTypeTag<TNom>) {                                    \
    using TypeDecrit = TNom;                                                                         \
    static_assert(std::is_standard_layout_v<TypeDecrit>, #TNom " doit être un record simple");      \
    static const PTypeInfo info = typeinfo_detail::AvecOperationsValeur<TypeDecrit>(                   \
        typeinfo_detail::CreerRecord(#TNom, sizeof(TypeDecrit), alignof(TypeDecrit), {__VA_ARGS__})); \
    return info;                                                                                     \
  }

// A field described by its own C++ type; the optional arguments are attributes (ORQ_ATTRIBUT).
#define ORQ_CHAMP(Nom, ...)                                                                          \
  typeinfo_detail::DeclarerChamp<decltype(TypeDecrit::Nom)>(#Nom, offsetof(TypeDecrit, Nom),        \
                                                             &TypeInfo<decltype(TypeDecrit::Nom)>, \
                                                             {__VA_ARGS__})
// A field whose description is not that of its C++ type (a TDateTime, a class reference of a given class).
#define ORQ_CHAMP_TYPE(Nom, ReferenceTypeInfo, ...)                                                 \
  typeinfo_detail::DeclarerChamp<decltype(TypeDecrit::Nom)>(#Nom, offsetof(TypeDecrit, Nom),        \
                                                             ReferenceTypeInfo, {__VA_ARGS__})
// A static array field indexed by an enumeration (Delphi's array[TypeEnum] of T).
#define ORQ_CHAMP_INDEXE(Nom, TypeIndex, ...)                                                        \
  typeinfo_detail::DeclarerChamp<decltype(TypeDecrit::Nom)>(                                        \
      #Nom, offsetof(TypeDecrit, Nom), &TypeInfoTableauIndexe<decltype(TypeDecrit::Nom), TypeIndex>, \
      {__VA_ARGS__})
#define ORQ_ATTRIBUT(TAttribut, ...) typeinfo_detail::CreerAttribut<TAttribut>(__VA_ARGS__)
#define ORQ_ATTRIBUT_TYPE(TAttribut, ...) \
  typeinfo_detail::TDeclarationRecord{{}, typeinfo_detail::CreerAttribut<TAttribut>(__VA_ARGS__), 0}

// ---- Built-in descriptions ----

inline PTypeInfo DecrireType(TTypeTag<bool>) {
  static const PTypeInfo info = typeinfo_detail::CreerEnumeration("Boolean", 1, false, 0, 1, "False, True");
  return info;
}
constexpr TBornesOrdinal BornesOrdinal(TTypeTag<bool>) { return {0, 1}; }

template <int Taille, bool Signe>
PTypeInfo TypeInfoEntier() {
  using namespace typeinfo_detail;
  if constexpr (Taille == 1 && Signe) {
    static const PTypeInfo i = CreerEntier("ShortInt", otSByte, INT8_MIN, INT8_MAX);
    return i;
  } else if constexpr (Taille == 1) {
    static const PTypeInfo i = CreerEntier("Byte", otUByte, 0, UINT8_MAX);
    return i;
  } else if constexpr (Taille == 2 && Signe) {
    static const PTypeInfo i = CreerEntier("SmallInt", otSWord, INT16_MIN, INT16_MAX);
    return i;
  } else if constexpr (Taille == 2) {
    static const PTypeInfo i = CreerEntier("Word", otUWord, 0, UINT16_MAX);
    return i;
  } else if constexpr (Taille == 4 && Signe) {
    static const PTypeInfo i = CreerEntier("Integer", otSLong, INT32_MIN, INT32_MAX);
    return i;
  } else if constexpr (Taille == 4) {
    static const PTypeInfo i = CreerEntier("Cardinal", otULong, 0, UINT32_MAX);
    return i;
  } else if constexpr (Signe) {
    static const PTypeInfo i = CreerInt64("Int64", false);
    return i;
  } else {
    static const PTypeInfo i = CreerInt64("UInt64", true);
    return i;
  }
}

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
           !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t> &&
           !std::is_same_v<T, char8_t>)
PTypeInfo DecrireType(TTypeTag<T>) {
  return TypeInfoEntier<sizeof(T), std::is_signed_v<T>>();
}

PTypeInfo DecrireType(TTypeTag<char>);
PTypeInfo DecrireType(TTypeTag<char16_t>);
PTypeInfo DecrireType(TTypeTag<QChar>);
PTypeInfo DecrireType(TTypeTag<float>);
PTypeInfo DecrireType(TTypeTag<double>);
PTypeInfo DecrireType(TTypeTag<QString>);
PTypeInfo DecrireType(TTypeTag<QByteArray>);
PTypeInfo DecrireType(TTypeTag<TGUID>);
PTypeInfo DecrireType(TTypeTag<TClass>);

template <class T>
  requires std::is_base_of_v<TObject, T>
PTypeInfo DecrireType(TTypeTag<T*>) {
  static const PTypeInfo info = [] {
    TTypeInfo* i = typeinfo_detail::CreerClasse(tkClass, T::StaticClass());
    i->ObjetA = [](const void* adresse) -> TObject* { return *static_cast<T* const*>(adresse); };
    return i;
  }();
  return info;
}

template <class T>
PTypeInfo TypeInfoReferenceClasse() {
  static_assert(std::is_base_of_v<TObject, T>, "une référence de classe désigne une classe de TObject");
  static const PTypeInfo info = typeinfo_detail::CreerClasse(tkClassRef, T::StaticClass());
  return info;
}

// An interface may list its methods for the service descriptions with a static DeclarerMethodes().
template <class I>
PTypeInfo DecrireType(TTypeTag<IPtr<I>>) {
  static const PTypeInfo info = [] {
    std::vector<TInfoMethodeType> methodes;
    if constexpr (requires { I::DeclarerMethodes(); }) methodes = I::DeclarerMethodes();
    TReferenceTypeInfo parent = nullptr;
    if constexpr (!std::is_void_v<typename I::Parent>) parent = &TypeInfo<IPtr<typename I::Parent>>;
    return typeinfo_detail::CreerInterface(I::NomInterface, I::IID, parent, std::move(methodes));
  }();
  return info;
}

template <class T>
  requires AvecTypeInfo<T>
PTypeInfo DecrireType(TTypeTag<QList<T>>) {
  static const PTypeInfo info = typeinfo_detail::AvecOperationsValeur<QList<T>>(typeinfo_detail::CreerTableauDynamique(
      QStringLiteral("TArray<%1>").arg(TypeInfo<T>()->Nom), sizeof(QList<T>), &TypeInfo<T>, sizeof(T),
      typeinfo_detail::OperationsDe<QList<T>>()));
  return info;
}

template <class T>
  requires(AvecTypeInfo<T> && !std::is_same_v<T, bool>)
PTypeInfo DecrireType(TTypeTag<std::vector<T>>) {
  static const PTypeInfo info = typeinfo_detail::AvecOperationsValeur<std::vector<T>>(
      typeinfo_detail::CreerTableauDynamique(QStringLiteral("TArray<%1>").arg(TypeInfo<T>()->Nom),
                                             sizeof(std::vector<T>), &TypeInfo<T>, sizeof(T),
                                             typeinfo_detail::OperationsDe<std::vector<T>>()));
  return info;
}

template <class T, std::size_t N>
  requires AvecTypeInfo<T>
PTypeInfo DecrireType(TTypeTag<std::array<T, N>>) {
  static const PTypeInfo info = typeinfo_detail::AvecOperationsValeur<std::array<T, N>>(
      typeinfo_detail::CreerTableauStatique(QStringLiteral("array[0..%1] of %2").arg(N - 1).arg(TypeInfo<T>()->Nom),
                                            sizeof(std::array<T, N>), alignof(std::array<T, N>), &TypeInfo<T>,
                                            sizeof(T), N, nullptr));
  return info;
}

template <class T, std::size_t N>
  requires AvecTypeInfo<T>
PTypeInfo DecrireType(TTypeTag<T[N]>) {
  static const PTypeInfo info = typeinfo_detail::AvecOperationsValeur<T[N]>(typeinfo_detail::CreerTableauStatique(
      QStringLiteral("array[0..%1] of %2").arg(N - 1).arg(TypeInfo<T>()->Nom), sizeof(T[N]), alignof(T[N]),
      &TypeInfo<T>, sizeof(T), N, nullptr));
  return info;
}

// A static array (std::array<T, N> or T[N]) indexed by the ordinal type E, whose span must count N values.
template <class Tableau, class E>
PTypeInfo TypeInfoTableauIndexe() {
  using Element = std::remove_cvref_t<decltype(std::declval<Tableau&>()[0])>;
  constexpr std::size_t nombre = sizeof(Tableau) / sizeof(Element);
  constexpr TBornesOrdinal bornes = BornesOrdinal(TTypeTag<E>{});
  static_assert(bornes.Max - bornes.Min + 1 == static_cast<int64_t>(nombre),
                "le tableau doit compter une case par valeur de son index");
  static const PTypeInfo info = typeinfo_detail::AvecOperationsValeur<Tableau>(typeinfo_detail::CreerTableauStatique(
      QStringLiteral("array[%1] of %2").arg(TypeInfo<E>()->Nom, TypeInfo<Element>()->Nom), sizeof(Tableau),
      alignof(Tableau), &TypeInfo<Element>, sizeof(Element), nombre, &TypeInfo<E>));
  return info;
}
