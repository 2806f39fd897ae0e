#pragma once
// TypeListe<T>: an ordered list of values that may hold duplicates. It is a value: copies share the item array
// until one of them writes. The list remembers whether its items are known to be in the comparer's order, so
// that a list built in increasing order is searched by bisection without any search structure.
//
// Indices are signed: a negative index counts from the end (-1 is the last item).

#include "Objets/GenericsCommun.h"

#include <QList>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

template <class T>
class TypeListe : public TValeursPartagees<TypeListe<T>, T> {
  using Base = TValeursPartagees<TypeListe<T>, T>;
  using typename Base::TEtat;
  using Base::FCount;
  using Base::FElements;

 public:
  using Base::Capacite;
  using Base::Comparer;
  using Base::NormaliserIndex;
  using Base::RendreUnique;
  using Base::VerifierIntegrite;

  TypeListe() = default;
  TypeListe(std::initializer_list<T> valeurs) { AffecterTableau(valeurs.begin(), static_cast<int32_t>(valeurs.size())); }

  bool NonTrie() const { return FNonTrie; }

  void Vider() {
    this->LibererElements();
    FNonTrie = false;
  }
  void Initialiser() { Vider(); }

  TypeListe& Ajouter(const T& valeur) {
    VerifierIntegrite();
    T copie = valeur;  // the value may live in the storage about to move
    PreparerAjout();
    T* d = FElements.data();
    d[FCount] = std::move(copie);
    ++FCount;
    if (!FNonTrie && FCount >= 2 && Comparer(d[FCount - 1], d[FCount - 2]) < 0) FNonTrie = true;
    return *this;
  }

  void AjouterTableau(const QList<T>& valeurs) {
    const QList<T> garde = valeurs;  // the values may be this list's own storage
    AjouterValeurs(garde.constData(), static_cast<int32_t>(garde.size()));
  }
  void AjouterTableau(std::initializer_list<T> valeurs) {
    AjouterValeurs(valeurs.begin(), static_cast<int32_t>(valeurs.size()));
  }
  void AjouterListe(const TypeListe& autre) {
    const QList<T> garde = autre.FElements;
    AjouterValeurs(garde.constData(), autre.FCount);
  }

  // The list becomes a copy of the array, in no known order.
  void AffecterTableau(const QList<T>& valeurs) {
    const QList<T> garde = valeurs;
    AffecterTableau(garde.constData(), static_cast<int32_t>(garde.size()));
  }
  void AffecterTableau(const T* valeurs, int32_t n) {
    FElements = QList<T>(valeurs, valeurs + n);
    FCount = n;
    FNonTrie = true;
  }
  static TypeListe Create(const QList<T>& valeurs) {
    TypeListe l;
    l.AffecterTableau(valeurs);
    return l;
  }

  const T& GetItem(int32_t index) const {
    IndexLecture(index);
    return FElements.constData()[index];
  }
  const T& GetElement(int32_t index) const { return GetItem(index); }
  const T& operator[](int32_t index) const { return GetItem(index); }

  void SetItem(int32_t index, const T& valeur) {
    IndexLecture(index);
    RendreUnique();
    T* d = FElements.data();
    d[index] = valeur;
    if (!FNonTrie && ((index > 0 && Comparer(d[index], d[index - 1]) < 0) ||
                      (index + 1 < FCount && Comparer(d[index], d[index + 1]) > 0)))
      FNonTrie = true;
  }

  void Inserer(int32_t index, const T& valeur) {
    VerifierIntegrite();
    const T copie = valeur;
    NormaliserIndex(index, false);
    PreparerAjout();
    InsererEspace(index, 1);
    SetItem(index, copie);
  }

  // Opens `nombre` default slots at the index; the storage must already hold them.
  void InsererEspace(int32_t index, int32_t nombre) {
    if (index < 0 || index > FCount) LeverErreurEtendue();
    if (nombre <= 0 || Capacite() - FCount < nombre) LeverArgumentNonValide();
    RendreUnique();
    T* d = FElements.data();
    std::move_backward(d + index, d + FCount, d + FCount + nombre);
    std::fill(d + index, d + index + nombre, T{});
    FCount += nombre;
  }

  void Deplacer(int32_t depuis, int32_t vers) {
    VerifierIntegrite();
    if (depuis == vers) return;
    NormaliserIndex(depuis, false);
    NormaliserIndex(vers, false);
    if (depuis < 0 || depuis >= FCount || vers < 0 || vers >= FCount) LeverErreurEtendue();
    RendreUnique();
    T* d = FElements.data();
    if (depuis < vers)
      std::rotate(d + depuis, d + depuis + 1, d + vers + 1);
    else
      std::rotate(d + vers, d + depuis, d + depuis + 1);
    FNonTrie = true;
  }

  // The first index of an equal item, or -(Count + 1).
  int32_t IndexOf(const T& valeur) const {
    VerifierIntegrite();
    const T* d = FElements.constData();
    return TEtat::Instance().AvecComparateur([&](const auto& cmp) -> int32_t {
      if (FNonTrie || FCount < 8) {
        for (int32_t i = 0; i < FCount; ++i)
          if (cmp(valeur, d[i]) == 0) return i;
        return -(FCount + 1);
      }
      int32_t bas = 0, haut = FCount - 1, trouve = -1;
      while (bas <= haut) {
        const int32_t milieu = bas + (haut - bas) / 2;
        const int c = cmp(d[milieu], valeur);
        if (c < 0) {
          bas = milieu + 1;
        } else {
          if (c == 0) trouve = milieu;
          haut = milieu - 1;
        }
      }
      return trouve >= 0 ? trouve : -(FCount + 1);
    });
  }
  int32_t IndexDe(const T& valeur) const { return IndexOf(valeur); }

  int32_t LastIndexOf(const T& valeur) const {
    const T* d = FElements.constData();
    return TEtat::Instance().AvecComparateur([&](const auto& cmp) -> int32_t {
      for (int32_t i = FCount - 1; i >= 0; --i)
        if (cmp(valeur, d[i]) == 0) return i;
      return -(FCount + 1);
    });
  }

  bool Contient(const T& valeur) const { return IndexOf(valeur) >= 0; }

  // Removes one equal item (the last one when depuisLaFin) and answers its index, negative when absent.
  int32_t Supprimer(const T& valeur, bool depuisLaFin = false) {
    const int32_t index = depuisLaFin ? LastIndexOf(valeur) : IndexOf(valeur);
    if (index >= 0) Extraire(index);
    return index;
  }
  void SupprimerTableau(const QList<T>& valeurs, bool depuisLaFin = false) {
    const QList<T> garde = valeurs;
    for (const T& v : garde) Supprimer(v, depuisLaFin);
  }

  T Extraire(int32_t index) {
    VerifierIntegrite();
    NormaliserIndex(index, false);
    RendreUnique();
    if (index < 0 || index >= FCount) LeverErreurEtendue();
    T valeur = std::move(FElements.data()[index]);
    SupprimerPlage(index, 1);
    return valeur;
  }

  // A range running past the end is refused whole: nothing is removed.
  void SupprimerPlage(int32_t debut, int32_t nombre) {
    if (debut < 0 || debut >= FCount) LeverErreurEtendue();
    if (nombre <= 0) LeverArgumentNonValide();
    if (nombre > FCount - debut) LeverErreurEtendue();
    RendreUnique();
    T* d = FElements.data();
    std::move(d + debut + nombre, d + FCount, d + debut);
    std::fill(d + FCount - nombre, d + FCount, T{});
    FCount -= nombre;
  }

  // Sorts by the class comparer when the list is not known sorted; not stable.
  void Trier() {
    if (FCount <= 1 || !FNonTrie) return;
    Privatiser();
    TEtat::Instance().AvecComparateur([&](const auto& cmp) { TrierAvec(cmp); });
    FNonTrie = false;
  }
  // Sorts by another comparer: the list is then no longer known to follow the class comparer.
  void Trier(const TComparateur<T>& comparateur) {
    if (FCount <= 1) return;
    Privatiser();
    TrierAvec(comparateur);
    FNonTrie = true;
  }

  // The items, sharing the storage after trimming it to Count.
  QList<T> GetTableau() { return this->StockagePartage(); }
  // A private copy of the items.
  QList<T> ToArray() const { return this->CopieDesElements(); }

 private:
  using Base::PreparerAjout;
  using Base::Redimensionner;

  void AjouterValeurs(const T* valeurs, int32_t n) {
    VerifierIntegrite();
    if (n == 0) return;
    if (Capacite() < FCount + n)
      FElements.resize(CapaciteSuivante(FCount + n));
    else
      RendreUnique();
    for (int32_t i = 0; i < n; ++i) Ajouter(valeurs[i]);
  }

  // A negative index counts from the end once, as for the sets: an index below -Count is out of range, never
  // brought back a second time onto an item it does not name.
  void IndexLecture(int32_t& index) const {
    NormaliserIndex(index, false);
    if (index < 0 || index >= FCount) LeverErreurEtendue();
  }

  // A private storage exactly Count long.
  void Privatiser() {
    if (Capacite() == FCount)
      RendreUnique();
    else
      Redimensionner(FCount);
  }

  template <class C>
  void TrierAvec(const C& cmp) {
    T* d = FElements.data();
    std::sort(d, d + FCount, [&](const T& a, const T& b) { return cmp(a, b) < 0; });
  }

  bool FNonTrie = false;
};
