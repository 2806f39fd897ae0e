#pragma once
// What the generic value lists and sets share: the comparer type, the natural comparer of a type, the class-level
// state of one instantiation (its comparer, replaceable once), the growth rule of the storage and the forward
// iterator over a snapshot of the items.

#include "Plateforme/ComparaisonTextes.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QList>
#include <QString>
#include <compare>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>

ORQ_TEXTE(Generics_Commun_RS_ErreurInitialisation, "Initialisation manquante")
ORQ_TEXTE(Generics_Commun_RS_ErreurNonReaffectable, "Réaffectation double non autorisée")

// A three-way comparison: negative, 0 or positive as A < B, A = B, A > B.
template <class T>
using TComparateur = std::function<int(const T&, const T&)>;

namespace GenericsDetail {
template <class T>
struct EstQList : std::false_type {};
template <class U>
struct EstQList<QList<U>> : std::true_type {};
template <class T>
struct EstIPtr : std::false_type {};
template <class I>
struct EstIPtr<IPtr<I>> : std::true_type {};

template <class T>
constexpr int Signe(T a, T b) {
  return (b < a) - (a < b);
}
}  // namespace GenericsDetail

// The default comparer of an instantiation: object and interface references by address, numbers and enumerations by value,
// strings ordinally by UTF-16 code unit, arrays item by item, records by their own order when they declare one
// and byte by byte when they are plain data.
template <class T>
class TComparerObjetsParRefs {
 public:
  static int Comparer(const T& a, const T& b) {
    if constexpr (std::is_pointer_v<T>) {
      return GenericsDetail::Signe(reinterpret_cast<uintptr_t>(a), reinterpret_cast<uintptr_t>(b));
    } else if constexpr (GenericsDetail::EstIPtr<T>::value) {
      return GenericsDetail::Signe(reinterpret_cast<uintptr_t>(a.get()), reinterpret_cast<uintptr_t>(b.get()));
    } else if constexpr (std::is_enum_v<T>) {
      using S = std::underlying_type_t<T>;
      return GenericsDetail::Signe(static_cast<S>(a), static_cast<S>(b));
    } else if constexpr (std::is_arithmetic_v<T>) {
      return GenericsDetail::Signe(a, b);
    } else if constexpr (std::is_same_v<T, QString>) {
      const int c = QStringView(a).compare(QStringView(b), Qt::CaseSensitive);
      return (c > 0) - (c < 0);
    } else if constexpr (GenericsDetail::EstQList<T>::value) {
      using U = typename T::value_type;
      const qsizetype n = std::min(a.size(), b.size());
      for (qsizetype i = 0; i < n; ++i)
        if (const int c = TComparerObjetsParRefs<U>::Comparer(a[i], b[i])) return c;
      return GenericsDetail::Signe(a.size(), b.size());
    } else if constexpr (std::three_way_comparable<T>) {
      const auto c = a <=> b;
      return (c > 0) - (c < 0);
    } else {
      static_assert(std::is_trivially_copyable_v<T>,
                    "a record without an order of its own must be plain data to be compared byte by byte");
      const int c = std::memcmp(&a, &b, sizeof(T));
      return (c > 0) - (c < 0);
    }
  }

  static TComparateur<T> Default() { return &Comparer; }
};

// The linguistic, case-sensitive order of the user's locale; the same string compares 0 without a lookup.
inline int ComparerChainesLocale(const QString& a, const QString& b) {
  if (a.constData() == b.constData() && a.size() == b.size()) return 0;
  const int c = AnsiCompareStr(a, b);
  return (c > 0) - (c < 0);
}

// The class-level state of one instantiation of a container (TypeListe<T> or TypeEnsemble<T>).
template <class TConteneur, class T>
class TEtatInstanciation {
 public:
  // Empty while the default comparer is in force: the containers then compare inline.
  TComparateur<T> Comparateur;
  bool ComparateurRemplace = false;

  // Created on first use and never destroyed: containers may still be used by the last finalisations.
  static TEtatInstanciation& Instance() {
    static TEtatInstanciation* etat = new TEtatInstanciation();
    return *etat;
  }

  void Definir(TComparateur<T> comparateur) {
    if (ComparateurRemplace) throw ENotSupportedException(Generics_Commun_RS_ErreurNonReaffectable);
    ComparateurRemplace = true;
    Comparateur = std::move(comparateur);
  }

  // Calls f with the comparer in force: a stateless functor for the default one, so that hot loops inline it.
  template <class F>
  decltype(auto) AvecComparateur(F&& f) const {
    if (Comparateur) return f(std::cref(Comparateur));
    return f(ComparaisonParDefaut{});
  }

  int Comparer(const T& a, const T& b) const {
    return Comparateur ? Comparateur(a, b) : TComparerObjetsParRefs<T>::Comparer(a, b);
  }

  TComparateur<T> ComparateurEnVigueur() const { return Comparateur ? Comparateur : TComparerObjetsParRefs<T>::Default(); }

  // The default comparer as AvecComparateur hands it over: a container that receives it may compare with
  // its own typed code.
  struct ComparaisonParDefaut {
    int operator()(const T& a, const T& b) const { return TComparerObjetsParRefs<T>::Comparer(a, b); }
  };
  // True for the default comparer of numbers and enumerations, whose order is the one of operator<.
  template <class C>
  static constexpr bool OrdreNaturel =
      std::is_same_v<std::remove_cvref_t<C>, ComparaisonParDefaut> && (std::is_arithmetic_v<T> || std::is_enum_v<T>);

 private:

  // Strings of lists and sets follow the user's locale from the start: that replacement is the one allowed.
  TEtatInstanciation() {
    if constexpr (std::is_same_v<T, QString>) Definir(&ComparerChainesLocale);
  }
};

// 8 slots while at most 7 items are held, then half as many again: 8, 12, 18, 27, 40, 60, 90…
constexpr int32_t CapaciteSuivante(int32_t n) { return n <= 7 ? 8 : n + n / 2; }

[[noreturn]] inline void LeverErreurEtendue() { throw ERangeError(); }
[[noreturn]] inline void LeverArgumentNonValide() {
  throw EArgumentException(QString::fromUtf16(RtlTextes::ArgumentNonValide));
}
[[noreturn]] inline void LeverInitialisationManquante() { throw EListError(Generics_Commun_RS_ErreurInitialisation); }

// Forward iterator over the items of a list or set as they were when it was made (it shares their storage).
// MoveNext says whether an item is left without advancing; GetCurrent gives it and advances. It also serves
// C++ range loops.
template <class T>
class TIterateurValeurs {
 public:
  TIterateurValeurs(QList<T> elements, int32_t count) : FElements(std::move(elements)), FCount(count) {}

  bool MoveNext() const { return FPosition != FCount; }
  bool Valide() const { return MoveNext(); }
  bool EstValide() const { return MoveNext(); }
  const T& GetCurrent() { return FElements.constData()[FPosition++]; }
  const T& Suivant() { return GetCurrent(); }

  int32_t Count() const { return FCount; }
  int32_t Position() const { return FPosition; }

  struct Fin {};
  bool operator!=(Fin) const { return MoveNext(); }
  const T& operator*() const { return FElements.constData()[FPosition]; }
  TIterateurValeurs& operator++() {
    ++FPosition;
    return *this;
  }

 private:
  QList<T> FElements;
  int32_t FCount;
  int32_t FPosition = 0;
};

// What a list and a set share: the count, the copy-on-write storage (its length is the capacity) and the
// class-level comparer of the instantiation.
template <class TConteneur, class T>
class TValeursPartagees {
 protected:
  using TEtat = TEtatInstanciation<TConteneur, T>;

 public:
  using TIterateurFwd = TIterateurValeurs<T>;

  // Class-level comparer of the instantiation, replaceable once.
  static void DefinirComparateur(TComparateur<T> comparateur) { TEtat::Instance().Definir(std::move(comparateur)); }
  static TComparateur<T> Comparateur() { return TEtat::Instance().ComparateurEnVigueur(); }
  static int Comparer(const T& a, const T& b) { return TEtat::Instance().Comparer(a, b); }

  int32_t Count() const { return FCount; }
  int32_t Capacite() const { return static_cast<int32_t>(FElements.size()); }

  void VerifierIntegrite() const {
    if (FCount != 0 && FElements.isEmpty()) LeverInitialisationManquante();
  }
  void Verifier() const { VerifierIntegrite(); }

  // A negative index counts from the end; with zeroVautCount, 0 stands for Count.
  void NormaliserIndex(int32_t& index, bool zeroVautCount) const {
    if (index < 0)
      index += FCount;
    else if (zeroVautCount && index == 0)
      index = FCount;
  }

  // Gives the value a private copy of its storage when the storage is shared.
  void RendreUnique() { FElements.detach(); }

  void Reserver(int32_t capacite) {
    if (capacite < 0) LeverArgumentNonValide();
    if (capacite > Capacite()) FElements.resize(capacite);
  }
  void Compacter() {
    if (Capacite() > FCount) Redimensionner(FCount);
  }

  TIterateurFwd GetEnumerator() const { return TIterateurFwd(FElements, FCount); }
  TIterateurFwd IterateurFwd() const { return GetEnumerator(); }
  TIterateurFwd begin() const { return GetEnumerator(); }
  typename TIterateurFwd::Fin end() const { return {}; }

 protected:
  // Room for one more item in a private storage.
  void PreparerAjout() {
    if (Capacite() == FCount)
      FElements.resize(CapaciteSuivante(FCount));
    else
      RendreUnique();
  }

  void Redimensionner(int32_t taille) {
    FElements.resize(taille);
    FElements.squeeze();
  }

  // Count becomes 0 and the storage holds no value any more: references and owned values are released at once, not
  // when a later write reaches their slots. A storage shared with a copy is left to it; plain data keeps its slots.
  void LibererElements() {
    if constexpr (!std::is_trivially_copyable_v<T>) {
      if (FElements.isDetached()) {
        T* d = FElements.data();
        for (int32_t i = 0; i < FCount; ++i) d[i] = T{};
      } else {
        FElements = QList<T>();
      }
    }
    FCount = 0;
  }

  // The items, sharing the storage after trimming it to Count.
  QList<T> StockagePartage() {
    if (Capacite() != FCount) Redimensionner(FCount);
    return FElements;
  }
  // A private copy of the items.
  QList<T> CopieDesElements() const { return QList<T>(FElements.constData(), FElements.constData() + FCount); }

  int32_t FCount = 0;
  QList<T> FElements;
};
