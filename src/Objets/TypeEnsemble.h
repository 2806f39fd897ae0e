#pragma once
// TypeEnsemble<T>: a set of values kept in strictly increasing order of the class comparer. It is a value: copies
// share the item array until one of them writes. A TypeEnsemble<uint32_t> is the usual set of row or article
// numbers; adding increasing numbers appends without searching, and union and difference are linear merges.

#include "Objets/GenericsCommun.h"

#include <QList>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>

template <class T>
class TypeEnsemble : public TValeursPartagees<TypeEnsemble<T>, T> {
  using Base = TValeursPartagees<TypeEnsemble<T>, T>;
  using typename Base::TEtat;
  using Base::FCount;
  using Base::FElements;

 public:
  using Base::Capacite;
  using Base::Comparer;
  using Base::NormaliserIndex;
  using Base::RendreUnique;
  using Base::VerifierIntegrite;

  TypeEnsemble() = default;
  TypeEnsemble(std::initializer_list<T> valeurs) { Initialiser(valeurs); }

  // From this many values on, Initialiser sorts and removes duplicates instead of adding one by one.
  static constexpr int32_t SeuilTri() { return std::is_trivially_copyable_v<T> ? 60 : 3000; }

  void Vider() { this->LibererElements(); }

  // False, and no change, when an equal value is already there.
  bool Ajouter(const T& valeur) {
    VerifierIntegrite();
    if (FCount == 0 || Comparer(FElements.constData()[FCount - 1], valeur) < 0) {
      Inserer(FCount, valeur);
      return true;
    }
    int32_t index;
    if (Rechercher(valeur, index)) return false;
    Inserer(index, valeur);
    return true;
  }

  bool Contient(const T& valeur) const {
    VerifierIntegrite();
    if (FCount == 0) return false;
    int32_t index;
    return Rechercher(valeur, index);
  }

  // Bisection over [debut, Count - 1]: True and the index of the equal item, or False and the insertion index.
  bool Rechercher(const T& valeur, int32_t& index, int32_t debut = 0) const {
    const T* d = FElements.constData();
    return TEtat::Instance().AvecComparateur([&](const auto& cmp) { return Bissection(cmp, d, debut, FCount, valeur, index); });
  }
  bool Chercher(const T& valeur, int32_t& index, int32_t debut = 0) const { return Rechercher(valeur, index, debut); }

  // Writes the value at the index without any order check: the index must come from Rechercher.
  void Inserer(int32_t index, const T& valeur) {
    if (index < 0 || index > FCount) LeverErreurEtendue();
    T copie = valeur;  // the value may live in the storage about to move
    this->PreparerAjout();
    T* d = FElements.data();
    std::move_backward(d + index, d + FCount, d + FCount + 1);
    d[index] = std::move(copie);
    ++FCount;
  }

  bool Retirer(const T& valeur) {
    int32_t index;
    if (!Rechercher(valeur, index)) return false;
    Extraire(index);
    return true;
  }

  T Extraire(int32_t index) {
    VerifierIntegrite();
    NormaliserIndex(index, false);
    RendreUnique();
    if (index < 0 || index >= FCount) LeverErreurEtendue();
    T valeur = std::move(FElements.data()[index]);
    SupprimerIndex(index);
    return valeur;
  }

  void SupprimerIndex(int32_t index) {
    if (index < 0 || index >= FCount) LeverErreurEtendue();
    RendreUnique();
    T* d = FElements.data();
    std::move(d + index + 1, d + FCount, d + index);
    d[FCount - 1] = T{};
    --FCount;
  }

  const T& GetItem(int32_t index) const {
    VerifierIntegrite();
    NormaliserIndex(index, false);
    if (index < 0 || index >= FCount) LeverErreurEtendue();
    return FElements.constData()[index];
  }
  const T& GetElement(int32_t index) const { return GetItem(index); }
  const T& operator[](int32_t index) const { return GetItem(index); }

  // Replaces the contents by the values, sorted and without duplicates.
  void Initialiser(const T* valeurs, int32_t n) {
    if (n < SeuilTri()) {
      FCount = 0;
      FElements = QList<T>(n);
      for (int32_t i = 0; i < n; ++i) Ajouter(valeurs[i]);
      return;
    }
    QList<T> tries(valeurs, valeurs + n);
    T* d = tries.data();
    TEtat::Instance().AvecComparateur([&](const auto& cmp) {
      std::sort(d, d + n, [&](const T& a, const T& b) { return cmp(a, b) < 0; });
      int32_t dernier = 0;
      for (int32_t i = 1; i < n; ++i)
        if (cmp(d[i], d[dernier]) != 0) {
          ++dernier;
          if (dernier != i) d[dernier] = std::move(d[i]);
        }
      for (int32_t i = dernier + 1; i < n; ++i) d[i] = T{};
      FCount = dernier + 1;
    });
    FElements = std::move(tries);
  }
  void Initialiser(const QList<T>& valeurs) {
    const QList<T> garde = valeurs;  // the values may be this set's own storage
    Initialiser(garde.constData(), static_cast<int32_t>(garde.size()));
  }
  void Initialiser(std::initializer_list<T> valeurs) {
    Initialiser(valeurs.begin(), static_cast<int32_t>(valeurs.size()));
  }
  void AffecterValeurs(const QList<T>& valeurs) { Initialiser(valeurs); }
  static TypeEnsemble Create(const QList<T>& valeurs) {
    TypeEnsemble e;
    e.Initialiser(valeurs);
    return e;
  }
  static TypeEnsemble Create(std::initializer_list<T> valeurs) { return TypeEnsemble(valeurs); }

  // The merge of two sets; the result's capacity is the sum of their counts.
  static TypeEnsemble Union(const TypeEnsemble& a, const TypeEnsemble& b) {
    TypeEnsemble r;
    r.FElements = QList<T>(a.FCount + b.FCount);
    T* sortie = r.FElements.data();
    const T* pa = a.FElements.constData();
    const T* pb = b.FElements.constData();
    r.FCount = TEtat::Instance().AvecComparateur([&](const auto& cmp) -> int32_t {
      int32_t i = 0, j = 0, k = 0;
      if constexpr (TEtat::template OrdreNaturel<decltype(cmp)>) {
        if (TaillesVoisines(a.FCount, b.FCount)) return UnionNaturelle(pa, a.FCount, pb, b.FCount, sortie);
      }
      if (!TaillesVoisines(a.FCount, b.FCount)) {
        // One set much smaller: each of its values is placed by galloping in the larger one, whose runs
        // between them are copied whole.
        const bool aPetit = a.FCount < b.FCount;
        const T* petit = aPetit ? pa : pb;
        const T* grand = aPetit ? pb : pa;
        const int32_t nPetit = aPetit ? a.FCount : b.FCount, nGrand = aPetit ? b.FCount : a.FCount;
        for (int32_t p = 0; p < nPetit; ++p) {
          int32_t index;
          const bool present = RechercherDepuis(cmp, grand, j, nGrand, petit[p], index);
          while (j < index) sortie[k++] = grand[j++];
          // An equal pair keeps A's value, as the merge does.
          if (present) {
            sortie[k++] = aPetit ? petit[p] : grand[j];
            ++j;
          } else {
            sortie[k++] = petit[p];
          }
        }
        while (j < nGrand) sortie[k++] = grand[j++];
        return k;
      }
      while (i < a.FCount && j < b.FCount) {
        const int c = cmp(pa[i], pb[j]);
        if (c < 0) {
          sortie[k++] = pa[i++];
        } else if (c > 0) {
          sortie[k++] = pb[j++];
        } else {
          sortie[k++] = pa[i++];
          ++j;
        }
      }
      while (i < a.FCount) sortie[k++] = pa[i++];
      while (j < b.FCount) sortie[k++] = pb[j++];
      return k;
    });
    return r;
  }

  // Adds the other set's values; answers how many were new.
  int32_t AjouterEnsemble(const TypeEnsemble& autre) {
    VerifierIntegrite();
    const int32_t avant = FCount;
    *this = Union(*this, autre);
    return FCount - avant;
  }
  static void Inclure(TypeEnsemble& ensemble, const QList<T>& valeurs) {
    ensemble = Union(ensemble, Create(valeurs));
  }

  // This set := the items of A that are not in B, in order.
  void AssignerDifference(const TypeEnsemble& a, const TypeEnsemble& b) {
    QList<T> resultat(a.FCount);
    T* sortie = resultat.data();
    const T* pa = a.FElements.constData();
    const T* pb = b.FElements.constData();
    const int32_t nb = b.FCount;
    const int32_t gardes = TEtat::Instance().AvecComparateur([&](const auto& cmp) -> int32_t {
      int32_t debut = 0, k = 0;
      if constexpr (TEtat::template OrdreNaturel<decltype(cmp)>) {
        if (TaillesVoisines(a.FCount, nb)) return DifferenceNaturelle(pa, a.FCount, pb, nb, sortie);
      }
      if (TaillesVoisines(a.FCount, nb)) {
        // Sizes alike: one linear merge.
        for (int32_t i = 0; i < a.FCount; ++i) {
          int c = 1;
          while (debut < nb && (c = cmp(pb[debut], pa[i])) < 0) ++debut;
          if (debut >= nb || c != 0) sortie[k++] = pa[i];
        }
        return k;
      }
      for (int32_t i = 0; i < a.FCount; ++i) {
        // A is increasing: the search starts where the previous one ended, and gallops from there.
        int32_t index;
        if (!RechercherDepuis(cmp, pb, debut, nb, pa[i], index)) sortie[k++] = pa[i];
        debut = index;
      }
      return k;
    });
    FElements = std::move(resultat);
    FCount = gardes;
  }
  static int32_t RetirerEnsemble(TypeEnsemble& a, const TypeEnsemble& b) {
    const int32_t avant = a.FCount;
    a.AssignerDifference(a, b);
    return avant - a.FCount;
  }
  static void DifferenceEnsembles(TypeEnsemble& ensemble, const QList<T>& valeurs) {
    ensemble.AssignerDifference(ensemble, Create(valeurs));
  }

  bool Egal(const TypeEnsemble& autre) const {
    if (FCount != autre.FCount) return false;
    const T* a = FElements.constData();
    const T* b = autre.FElements.constData();
    return TEtat::Instance().AvecComparateur([&](const auto& cmp) {
      for (int32_t i = 0; i < FCount; ++i)
        if (cmp(a[i], b[i]) != 0) return false;
      return true;
    });
  }
  friend bool operator==(const TypeEnsemble& a, const TypeEnsemble& b) { return a.Egal(b); }

  // The items, sharing the storage after trimming it to Count.
  QList<T> GetElements() { return this->StockagePartage(); }
  QList<T> GetTableau() { return GetElements(); }
  // A private copy of the items.
  QList<T> EnTableau() const {
    VerifierIntegrite();
    return this->CopieDesElements();
  }

 private:
  template <class C>
  static bool Bissection(const C& cmp, const T* d, int32_t bas, int32_t count, const T& valeur, int32_t& index) {
    int32_t haut = count - 1;
    while (haut >= bas) {
      const int32_t milieu = bas + (haut - bas) / 2;
      const int c = cmp(d[milieu], valeur);
      if (c < 0) {
        bas = milieu + 1;
      } else if (c > 0) {
        haut = milieu - 1;
      } else {
        index = milieu;
        return true;
      }
    }
    index = bas;
    return false;
  }

  // The merges of numbers in their natural order, without a branch on the values: each step writes its
  // candidate and moves the cursors by the outcome of the comparisons, so that data in no pattern costs no
  // mispredicted jumps. Equal values keep A's.
  static int32_t UnionNaturelle(const T* pa, int32_t na, const T* pb, int32_t nb, T* sortie) {
    int32_t i = 0, j = 0, k = 0;
    while (i < na && j < nb) {
      const T x = pa[i], y = pb[j];
      const bool avant = x < y, apres = y < x;
      sortie[k++] = apres ? y : x;
      i += !apres;
      j += !avant;
    }
    while (i < na) sortie[k++] = pa[i++];
    while (j < nb) sortie[k++] = pb[j++];
    return k;
  }
  static int32_t DifferenceNaturelle(const T* pa, int32_t na, const T* pb, int32_t nb, T* sortie) {
    int32_t i = 0, j = 0, k = 0;
    while (i < na && j < nb) {
      const T x = pa[i], y = pb[j];
      const bool avant = x < y, apres = y < x;
      sortie[k] = x;
      k += avant;
      i += !apres;
      j += !avant;
    }
    while (i < na) sortie[k++] = pa[i++];
    return k;
  }

  // Rechercher from `debut`, probing debut, debut+1, debut+3, debut+7… before bisecting: the cost follows the
  // distance to the answer, which keeps a difference of two sets linear.
  // Within a factor of 8 of each other: a linear merge beats galloping.
  static bool TaillesVoisines(int64_t a, int64_t b) { return a <= 8 * b && b <= 8 * a; }

  template <class C>
  static bool RechercherDepuis(const C& cmp, const T* d, int32_t debut, int32_t count, const T& valeur,
                               int32_t& index) {
    int32_t bas = debut;
    int64_t pas = 1;
    while (bas < count) {
      const int32_t sonde = static_cast<int32_t>(std::min<int64_t>(bas + pas - 1, count - 1));
      const int c = cmp(d[sonde], valeur);
      if (c == 0) {
        index = sonde;
        return true;
      }
      if (c > 0) return Bissection(cmp, d, bas, sonde, valeur, index);
      bas = sonde + 1;
      pas *= 2;
    }
    index = count;
    return false;
  }

};
