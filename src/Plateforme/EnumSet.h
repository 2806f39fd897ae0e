#pragma once
// Sets of enumeration values in the byte layout they have on the wire and in files: the span runs from the
// enumeration's minimum rounded down to a multiple of 8 to its maximum, member m is bit (m − base) mod 8 of
// byte (m − base) div 8 (for an enumeration starting at 0, member n is bit n), and the storage is the span's
// byte count rounded to 1, 2, 4 or 8 below 8 bytes. E is an enumeration declared with ORQ_ENUM (or uint8_t
// for a set of bytes).
//
//   using TypeModes = EnumSet<TypeMode>;
//   TypeModes modes{mpEntrant, mpSortant};
//   if (modes.Contient(mpSortant)) …;  modes += mpParReference;  for (TypeMode m : modes) …

#include "Plateforme/Exceptions.h"
#include "Plateforme/TypeInfo.h"

#include <QByteArray>
#include <array>
#include <bit>
#include <cstdint>
#include <cstddef>
#include <initializer_list>
#include <iterator>

template <class E>
  requires AvecBornesOrdinal<E>
class EnumSet {
 public:
  static constexpr TBornesOrdinal Bornes = BornesOrdinal(TTypeTag<E>{});
  static constexpr int64_t Base = BaseEnsemble(Bornes.Min);
  static constexpr int TailleSpan = TailleSpanEnsemble(Bornes.Min, Bornes.Max);
  static constexpr int Taille = ArrondirTailleEnsemble(TailleSpan);

  constexpr EnumSet() = default;
  constexpr EnumSet(std::initializer_list<E> membres) {
    for (E m : membres) Inclure(m);
  }

  // Out of the enumeration's range: never a member.
  constexpr bool Contient(E m) const {
    const int64_t o = static_cast<int64_t>(m);
    return o >= Bornes.Min && o <= Bornes.Max && (FOctets[Octet(o)] & Bit(o)) != 0;
  }
  // Out of the range: the range error, as the run-time library's range checks give it.
  constexpr EnumSet& Inclure(E m) {
    const int64_t o = Verifier(m);
    FOctets[Octet(o)] |= Bit(o);
    return *this;
  }
  constexpr EnumSet& Exclure(E m) {
    const int64_t o = static_cast<int64_t>(m);
    if (o >= Bornes.Min && o <= Bornes.Max) FOctets[Octet(o)] &= static_cast<uint8_t>(~Bit(o));
    return *this;
  }
  constexpr void Vider() { FOctets = {}; }
  constexpr bool EstVide() const { return *this == EnumSet(); }
  constexpr int Nombre() const {
    int n = 0;
    for (uint8_t o : FOctets) n += std::popcount(o);
    return n;
  }

  constexpr EnumSet& operator+=(E m) { return Inclure(m); }
  constexpr EnumSet& operator-=(E m) { return Exclure(m); }
  constexpr EnumSet& operator+=(const EnumSet& autre) {
    for (int i = 0; i < Taille; ++i) FOctets[i] |= autre.FOctets[i];
    return *this;
  }
  constexpr EnumSet& operator-=(const EnumSet& autre) {
    for (int i = 0; i < Taille; ++i) FOctets[i] &= static_cast<uint8_t>(~autre.FOctets[i]);
    return *this;
  }
  constexpr EnumSet& operator*=(const EnumSet& autre) {
    for (int i = 0; i < Taille; ++i) FOctets[i] &= autre.FOctets[i];
    return *this;
  }
  friend constexpr EnumSet operator+(EnumSet a, const EnumSet& b) { return a += b; }
  friend constexpr EnumSet operator-(EnumSet a, const EnumSet& b) { return a -= b; }
  friend constexpr EnumSet operator*(EnumSet a, const EnumSet& b) { return a *= b; }
  friend constexpr bool operator==(const EnumSet&, const EnumSet&) = default;
  // True when every member of this set is in the other (Delphi's <=).
  constexpr bool EstInclusDans(const EnumSet& autre) const { return (*this - autre).EstVide(); }

  // The storage bytes, as they travel.
  const uint8_t* Octets() const { return FOctets.data(); }
  uint8_t* Octets() { return FOctets.data(); }
  // The stored bytes, as they go on the wire.
  QByteArray EnOctets() const { return QByteArray(reinterpret_cast<const char*>(FOctets.data()), Taille); }

  // The members in ascending order.
  class Iterateur {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = E;
    using difference_type = std::ptrdiff_t;
    using pointer = const E*;
    using reference = E;
    constexpr Iterateur() = default;
    constexpr Iterateur(const EnumSet* ensemble, int64_t o) : FEnsemble(ensemble), FOrdinal(o) { Avancer(); }
    constexpr E operator*() const { return static_cast<E>(FOrdinal); }
    constexpr Iterateur& operator++() {
      ++FOrdinal;
      Avancer();
      return *this;
    }
    constexpr Iterateur operator++(int) {
      Iterateur avant = *this;
      ++*this;
      return avant;
    }
    constexpr bool operator==(const Iterateur& autre) const { return FOrdinal == autre.FOrdinal; }

   private:
    constexpr void Avancer() {
      while (FOrdinal <= Bornes.Max && !FEnsemble->Contient(static_cast<E>(FOrdinal))) ++FOrdinal;
    }
    const EnumSet* FEnsemble = nullptr;
    int64_t FOrdinal = 0;
  };
  constexpr Iterateur begin() const { return Iterateur(this, Bornes.Min); }
  constexpr Iterateur end() const { return Iterateur(this, Bornes.Max + 1); }

 private:
  static constexpr int Octet(int64_t o) { return static_cast<int>((o - Base) / 8); }
  static constexpr uint8_t Bit(int64_t o) { return static_cast<uint8_t>(1u << ((o - Base) % 8)); }
  static constexpr int64_t Verifier(E m) {
    const int64_t o = static_cast<int64_t>(m);
    if (o < Bornes.Min || o > Bornes.Max) throw ERangeError();
    return o;
  }

  std::array<uint8_t, Taille> FOctets{};
};

// A set describes itself; ORQ_ENSEMBLE gives a named set type its own name.
template <class E>
PTypeInfo DecrireType(TTypeTag<EnumSet<E>>) {
  static const PTypeInfo info = typeinfo_detail::CreerEnsemble(QStringLiteral("set of %1").arg(TypeInfo<E>()->Nom),
                                                               sizeof(EnumSet<E>), &TypeInfo<E>);
  return info;
}

#define ORQ_ENSEMBLE(TNom)                                                                                   \
  [[maybe_unused]] inline PTypeInfo DecrireType(TTypeTag<TNom>) {                                            \
    static_assert(sizeof(TNom) == TNom::Taille);                                                           \
    static const PTypeInfo info = typeinfo_detail::CreerEnsemble(QStringLiteral(#TNom), sizeof(TNom),        \
                                                                 &TypeInfo<std::remove_cvref_t<decltype(*TNom().begin())>>); \
    return info;                                                                                             \
  }
