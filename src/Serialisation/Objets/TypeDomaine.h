#pragma once
// Cycle domains: a set of cycle numbers from 1 to 208 held in 256 bits (bit n of word n div 64 stands for
// cycle n). Bit 0, which is no cycle, is the extended flag: clear, only word 0 carries cycles (1 to 63) and a
// domain travels as 8 bytes; set, the four words do and it travels as 32 bytes. The domain declares its
// comparer, serialiser and text form, so a domain field of a record is compared, written and shown without
// more code.

#include "Objets/ComparateursParDefaut.h"
#include "Serialisation/Parametres/SerialiseursParDefaut.h"

#include <array>
#include <cstdint>

using TypeNumCycle = int32_t;  // 1 to 208
using TypeNumCycle62 = int32_t;  // 1 to 62
using TypeQuatreUInt64 = std::array<uint64_t, 4>;

inline constexpr TypeNumCycle PremierCycle = 1;
inline constexpr TypeNumCycle DernierCycle = 208;

struct TypeDomaine {
  TypeQuatreUInt64 Valeur{};

  bool EstEtendu() const { return (Valeur[0] & 1) != 0; }
  bool EstVide() const { return (Valeur[0] | Valeur[1] | Valeur[2] | Valeur[3]) == 0; }
  // Outside 1 to 208: never a member.
  bool Contient(TypeNumCycle cycle) const;
  // Outside 1 to 208: nothing. A cycle above 63 makes the domain extended, so that it travels whole.
  TypeDomaine& Inclure(TypeNumCycle cycle);
  TypeDomaine& Exclure(TypeNumCycle cycle);
  void SetEtendu(bool etendu);

  // Words 3, 2, 1, then word 0 without the extended flag, as unsigned values: -1, 0 or 1.
  static int32_t Comparer(const TypeDomaine& gauche, const TypeDomaine& droite);
  // The runs of cycles in increasing order, "[1..3,5]"; "[]" when empty. Bits above 208 are not shown.
  QString ToString() const;
  void Serialiser(IFormatter* formateur) const;
  // A domain read without the extended flag has words 1 to 3 cleared.
  void Deserialiser(IFormatter* formateur);

  friend bool operator==(const TypeDomaine& a, const TypeDomaine& b) { return Comparer(a, b) == 0; }
};

int32_t ComparerDomaines(const void* a, const void* b);
void SerialiserDomaine(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);

class TComparerDomaine : public TComparerDecl {
  ORQ_CLASSE_DECLARATION(TComparerDomaine, TComparerDecl)

 public:
  IPtr<IComparateurNonType> GetComparateur() const override { return ComparateurDeFonction(&ComparerDomaines); }
};

class TSerializerDomaine : public TSerializerDecl {
  ORQ_CLASSE_DECLARATION(TSerializerDomaine, TSerializerDecl)

 public:
  TSerialiseur_ GetSerialiseur() const override { return &SerialiserDomaine; }
};

class TStringReprDomaine : public TStringReprDecl {
  ORQ_CLASSE_DECLARATION(TStringReprDomaine, TStringReprDecl)

 public:
  QString ToStringRepr(const void* valeur) const override { return static_cast<const TypeDomaine*>(valeur)->ToString(); }
};

ORQ_RECORD(TypeDomaine, ORQ_ATTRIBUT_TYPE(DefaultComparer, TComparerDomaine::Classe()),
           ORQ_ATTRIBUT_TYPE(DefaultSerializer, TSerializerDomaine::Classe()),
           ORQ_ATTRIBUT_TYPE(DefaultStringRepr, TStringReprDomaine::Classe()), ORQ_CHAMP(Valeur))
