#pragma once
// TypeHashSet<T>: a small hash set of values, copied by value like the value lists, where a membership test over
// many values must be fast (the article numbers deleted together by a client/server table). Open addressing with
// linear probing over a power-of-two array of at least 4 slots; a slot's hash of -1 marks it empty.
//
// The equality comparer of T is class-level state: fetched when the program starts, released when it ends
// (LibererComparateur), fetched again by Vider. A membership test without it, or with items missing while the
// count is not 0, raises EListError "Initialisation manquante".
//
// Ajouter grows the array once the count reaches three quarters of its length, so that a set whose capacity was
// not set beforehand never fills up.

#include "Objets/GenericsCommun.h"
#include "Plateforme/Exceptions.h"

#include <QHash>
#include <QList>
#include <cstdint>
#include <type_traits>

// The default equality comparer of T: operator== and qHash.
// The run-time library's text of an argument out of range.
inline constexpr char16_t TypeHashSet_ArgumentHorsLimites[] = u"Argument hors limites";

template <class T>
class TEqualityComparerHashSet {
 public:
  bool Equals(const T& a, const T& b) const { return a == b; }
  int32_t GetHashCode(const T& v) const { return static_cast<int32_t>(static_cast<uint32_t>(qHash(v, 0))); }
};

template <class T>
class TypeHashSet {
 public:
  struct TItem {
    int32_t Hash = -1;
    T Valeur{};
  };

  TypeHashSet() = default;
  explicit TypeHashSet(const QList<T>& AValeurs) { Creer(AValeurs); }

  // Makes sure the class-level comparer exists; empties the set and gives it no slots.
  void Vider() {
    ObtenirComparateur();
    FItems.clear();
    FCount = 0;
    FSeuilCroissance = 0;
  }

  // Empties the set, sets the capacity to n + n/2 and adds every value.
  void Creer(const QList<T>& AValeurs) {
    Vider();
    const int32_t n = static_cast<int32_t>(AValeurs.size());
    DefinirCapacite(n + n / 2);
    for (const T& v : AValeurs) Ajouter(v);
  }

  // Refuses a capacity below the count; otherwise the length becomes 0 for 0, else the smallest power of two of
  // at least 4 not below the capacity, and every value is placed again when the length changes.
  void DefinirCapacite(int32_t ACapacite) {
    if (ACapacite < FCount)
      throw EArgumentOutOfRangeException(QString::fromUtf16(TypeHashSet_ArgumentHorsLimites));
    int32_t longueur = 0;
    if (ACapacite > 0) {
      longueur = 4;
      while (longueur < ACapacite) {
        if (longueur > (1 << 29)) throw EArgumentOutOfRangeException(QString::fromUtf16(TypeHashSet_ArgumentHorsLimites));
        longueur *= 2;
      }
    }
    if (longueur != Longueur()) Redimensionner(longueur);
  }

  // Adds the value when it is not there.
  void Ajouter(const T& AValeur) {
    const TEqualityComparerHashSet<T>* c = Comparateur();
    if (!c) LeverInitialisationManquante();
    if (FItems.isEmpty() || FCount >= FSeuilCroissance) Redimensionner(FItems.isEmpty() ? 4 : Longueur() * 2);
    const int32_t h = Hacher(*c, AValeur);
    int32_t index;
    if (Trouver(*c, AValeur, h, index)) return;
    TItem& item = FItems[index];
    item.Hash = h;
    item.Valeur = AValeur;
    ++FCount;
  }

  bool Contient(const T& AValeur) const {
    VerifierIntegrite();
    const TEqualityComparerHashSet<T>* c = Comparateur();
    int32_t index;
    return Trouver(*c, AValeur, Hacher(*c, AValeur), index);
  }

  int32_t Count() const { return FCount; }
  int32_t Longueur() const { return static_cast<int32_t>(FItems.size()); }
  int32_t SeuilCroissance() const { return FSeuilCroissance; }

  void VerifierIntegrite() const {
    if ((FItems.isEmpty() && FCount != 0) || !Comparateur()) LeverInitialisationManquante();
  }

  // The class-level comparer: fetched at start-up and by Vider, released at the end of the program.
  static const TEqualityComparerHashSet<T>* Comparateur() { return EtatClasse(); }
  static void ObtenirComparateur() {
    if (!EtatClasse()) EtatClasse() = new TEqualityComparerHashSet<T>();
  }
  static void LibererComparateur() {
    delete EtatClasse();
    EtatClasse() = nullptr;
  }

 private:
  static const TEqualityComparerHashSet<T>*& EtatClasse() {
    static const TEqualityComparerHashSet<T>* comparateur = new TEqualityComparerHashSet<T>();
    return comparateur;
  }

  static int32_t Hacher(const TEqualityComparerHashSet<T>& c, const T& v) {
    return static_cast<int32_t>((static_cast<uint32_t>(c.GetHashCode(v)) + 1u) & 0x7FFFFFFFu);
  }

  // True and the slot of the value; or False and the empty slot where it would go (-1 without slots).
  bool Trouver(const TEqualityComparerHashSet<T>& c, const T& v, int32_t h, int32_t& index) const {
    index = -1;
    if (FItems.isEmpty()) return false;
    const int32_t masque = Longueur() - 1;
    const TItem* items = FItems.constData();
    for (int32_t i = h & masque;; i = (i + 1) & masque) {
      if (items[i].Hash == -1) {
        index = i;
        return false;
      }
      if (items[i].Hash == h && c.Equals(items[i].Valeur, v)) {
        index = i;
        return true;
      }
    }
  }

  void Redimensionner(int32_t ALongueur) {
    QList<TItem> anciens = std::move(FItems);
    FItems = QList<TItem>(ALongueur);
    FSeuilCroissance = ALongueur / 2 + ALongueur / 4;
    if (ALongueur == 0) return;
    const int32_t masque = ALongueur - 1;
    for (const TItem& item : anciens) {
      if (item.Hash == -1) continue;
      int32_t i = item.Hash & masque;
      while (FItems[i].Hash != -1) i = (i + 1) & masque;
      FItems[i] = item;
    }
  }

  QList<TItem> FItems;
  int32_t FCount = 0;
  int32_t FSeuilCroissance = 0;
};
