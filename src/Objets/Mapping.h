#pragma once
// Sorted mappings: unique keys with their values, listed in key order or, when asked at creation, in value order,
// forwards or backwards. A mapping is a value: copies (and iterators) share its arrays until one of them writes.
//
// The associations live in slots, reused after a removal; two arrays of slot numbers keep them sorted by key
// (then value) and, on request, by value (then key).
//
//   TypeMappingCardinalString m = TypeMappingCardinalString::Create(true);
//   m.SetValue(7, u"sept"_s);
//   for (uint32_t cle : m.Keys(true, false)) …

#include "Objets/TypeListe.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace MappingDetail {
inline int Ordre(uint32_t a, uint32_t b) { return (a > b) - (a < b); }
inline int Ordre(const QString& a, const QString& b) {
  const int c = QStringView(a).compare(QStringView(b), Qt::CaseSensitive);
  return (c > 0) - (c < 0);
}
// Lists of numbers: the shorter first, then item by item.
inline int Ordre(const TypeListe<uint32_t>& a, const TypeListe<uint32_t>& b) {
  if (a.Count() != b.Count()) return a.Count() < b.Count() ? -1 : 1;
  for (int32_t i = 0; i < a.Count(); ++i)
    if (const int c = Ordre(a.GetItem(i), b.GetItem(i))) return c;
  return 0;
}
}  // namespace MappingDetail

template <class TCle, class TValeur>
class TemplateMapping;

// Walks the associations through one of the index arrays as they were when it was made.
template <class TCle, class TValeur>
class TIterateurMapping {
 public:
  struct TAssoc {
    TCle Cle;
    TValeur Valeur;
  };

  TIterateurMapping(QList<int32_t> index, int32_t count, bool reverse, QList<TAssoc> assocs)
      : FIndex(std::move(index)), FLimIndex(reverse ? 0 : count - 1), FIndexCourant(reverse ? count : -1),
        FReverse(reverse), FAssocs(std::move(assocs)) {}

  bool MoveNext() {
    if (FIndexCourant == FLimIndex) return false;
    FIndexCourant += FReverse ? -1 : 1;
    return true;
  }

 protected:
  const TAssoc& Courante() const { return FAssocs.at(FIndex.at(FIndexCourant)); }

 private:
  QList<int32_t> FIndex;
  int32_t FLimIndex;
  int32_t FIndexCourant;
  bool FReverse;
  QList<TAssoc> FAssocs;
};

// C++ range loops over an iterator that is its own enumerator.
template <class TIterateur>
class TBoucleMapping {
 public:
  struct Fin {};
  explicit TBoucleMapping(TIterateur* iterateur) : FIterateur(iterateur), FValide(iterateur->MoveNext()) {}
  bool operator!=(Fin) const { return FValide; }
  void operator++() { FValide = FIterateur->MoveNext(); }
  decltype(auto) operator*() const { return FIterateur->GetCurrent(); }

 private:
  TIterateur* FIterateur;
  bool FValide;
};

template <class TCle, class TValeur>
class TIterateurMappingClef : public TIterateurMapping<TCle, TValeur> {
 public:
  using TIterateurMapping<TCle, TValeur>::TIterateurMapping;
  const TCle& GetCurrent() const { return this->Courante().Cle; }
  TIterateurMappingClef& GetEnumerator() { return *this; }
  TBoucleMapping<TIterateurMappingClef> begin() { return TBoucleMapping<TIterateurMappingClef>(this); }
  typename TBoucleMapping<TIterateurMappingClef>::Fin end() { return {}; }
};

template <class TCle, class TValeur>
class TITerateurMappingValeur : public TIterateurMapping<TCle, TValeur> {
 public:
  using TIterateurMapping<TCle, TValeur>::TIterateurMapping;
  const TValeur& GetCurrent() const { return this->Courante().Valeur; }
  TITerateurMappingValeur& GetEnumerator() { return *this; }
  TBoucleMapping<TITerateurMappingValeur> begin() { return TBoucleMapping<TITerateurMappingValeur>(this); }
  typename TBoucleMapping<TITerateurMappingValeur>::Fin end() { return {}; }
};

template <class TCle, class TValeur>
class TemplateMapping {
 public:
  using TAssoc = typename TIterateurMapping<TCle, TValeur>::TAssoc;

  TemplateMapping() = default;
  static TemplateMapping Create(bool avecLookupInverse) {
    TemplateMapping m;
    m.Init(avecLookupInverse);
    return m;
  }
  void Init(bool avecLookupInverse) {
    FAvecLookupInverse = avecLookupInverse;
    Clear();
  }
  // Empties the mapping; its arrays are kept.
  void Clear() {
    FNbAssocsIndexees = 0;
    FNbAssocs = 0;
  }

  int32_t Count() const { return FNbAssocsIndexees; }
  bool AvecLookupInverse() const { return FAvecLookupInverse; }

  bool HasKey(const TCle& cle) const {
    int32_t position;
    return ChercherCle(cle, position);
  }

  // The value of the key, or an empty value when the key is absent.
  TValeur GetValue(const TCle& cle) const {
    int32_t position;
    return ChercherCle(cle, position) ? FAssocs.at(FIndexParCle.at(position)).Valeur : TValeur{};
  }

  void SetValue(const TCle& cle, const TValeur& valeur) {
    int32_t position;
    if (ChercherCle(cle, position))
      Remplacer(position, valeur);
    else
      AjouterAssoc(position, cle, valeur);
  }

  // Appends a number to the list of the key, creating it when the key is absent.
  void AddTo(const TCle& cle, uint32_t valeur)
    requires std::is_same_v<TValeur, TypeListe<uint32_t>>
  {
    int32_t position;
    if (ChercherCle(cle, position)) {
      TValeur liste = FAssocs.at(FIndexParCle.at(position)).Valeur;
      liste.Ajouter(valeur);
      Remplacer(position, liste);
    } else {
      TValeur liste;
      liste.Ajouter(valeur);
      AjouterAssoc(position, cle, liste);
    }
  }

  // Removes the key's association; its slot is reused by the next addition.
  bool Retirer(const TCle& cle) {
    int32_t position;
    if (!ChercherCle(cle, position)) return false;
    const int32_t slot = FIndexParCle.at(position);
    if (FAvecLookupInverse) RetirerEntree(FIndexParValeur, PositionParValeur(slot));
    RetirerEntree(FIndexParCle, position);
    const int32_t hauteur = FNbAssocs - FNbAssocsIndexees;  // after the removal above
    if (FTrous.size() < hauteur) FTrous.resize(hauteur);
    FTrous[hauteur - 1] = slot;
    FAssocs[slot] = TAssoc{};
    return true;
  }

  // The keys in key order, or in value order when asked and kept.
  TIterateurMappingClef<TCle, TValeur> Keys(bool triParValeur, bool reverse) const {
    return {Index(triParValeur), FNbAssocsIndexees, reverse, FAssocs};
  }
  TITerateurMappingValeur<TCle, TValeur> Values(bool triParValeur, bool reverse) const {
    return {Index(triParValeur), FNbAssocsIndexees, reverse, FAssocs};
  }

 private:
  static constexpr int32_t Croissance = 10;

  const QList<int32_t>& Index(bool triParValeur) const {
    return triParValeur && FAvecLookupInverse ? FIndexParValeur : FIndexParCle;
  }

  int ComparerParCle(const TCle& cle, const TValeur& valeur, int32_t slot) const {
    const TAssoc& a = FAssocs.at(slot);
    if (const int c = MappingDetail::Ordre(cle, a.Cle)) return c;
    return MappingDetail::Ordre(valeur, a.Valeur);
  }
  int ComparerParValeur(const TCle& cle, const TValeur& valeur, int32_t slot) const {
    const TAssoc& a = FAssocs.at(slot);
    if (const int c = MappingDetail::Ordre(valeur, a.Valeur)) return c;
    return MappingDetail::Ordre(cle, a.Cle);
  }

  // Bisection over the live entries: a match ends it; otherwise the position is the insertion point.
  template <class F>
  static bool Bissection(int32_t n, F&& comparer, int32_t& position) {
    int32_t bas = 0, haut = n - 1;
    while (bas <= haut) {
      const int32_t milieu = (bas + haut) / 2;
      const int c = comparer(milieu);
      if (c > 0) {
        bas = milieu + 1;
      } else {
        if (c == 0) {
          position = milieu;
          return true;
        }
        haut = milieu - 1;
      }
    }
    position = bas;
    return false;
  }

  bool ChercherCle(const TCle& cle, int32_t& position) const {
    return Bissection(FNbAssocsIndexees, [&](int32_t i) { return MappingDetail::Ordre(cle, FAssocs.at(FIndexParCle.at(i)).Cle); },
                      position);
  }
  int32_t PositionParCle(const TCle& cle, const TValeur& valeur) const {
    int32_t position;
    Bissection(FNbAssocsIndexees, [&](int32_t i) { return ComparerParCle(cle, valeur, FIndexParCle.at(i)); }, position);
    return position;
  }
  int32_t PositionParValeur(const TCle& cle, const TValeur& valeur) const {
    int32_t position;
    Bissection(FNbAssocsIndexees, [&](int32_t i) { return ComparerParValeur(cle, valeur, FIndexParValeur.at(i)); },
               position);
    return position;
  }
  int32_t PositionParValeur(int32_t slot) const {
    const TAssoc& a = FAssocs.at(slot);
    return PositionParValeur(a.Cle, a.Valeur);
  }

  // Index arrays hold NbAssocsIndexees live entries; they grow by 10 slots.
  void InsererEntree(QList<int32_t>& index, int32_t position, int32_t slot) {
    if (index.size() <= FNbAssocsIndexees) index.resize(FNbAssocsIndexees + Croissance);
    int32_t* d = index.data();
    std::move_backward(d + position, d + FNbAssocsIndexees, d + FNbAssocsIndexees + 1);
    d[position] = slot;
  }
  void RetirerEntree(QList<int32_t>& index, int32_t position) {
    int32_t* d = index.data();
    std::move(d + position + 1, d + FNbAssocsIndexees, d + position);
    if (&index == &FIndexParCle) --FNbAssocsIndexees;
  }

  void AjouterAssoc(int32_t position, const TCle& cle, const TValeur& valeur) {
    int32_t slot;
    if (FNbAssocs == FNbAssocsIndexees) {
      slot = FNbAssocs;
      if (FAssocs.size() <= slot) FAssocs.resize(slot + Croissance);
      ++FNbAssocs;
    } else {
      slot = FTrous.at(FNbAssocs - FNbAssocsIndexees - 1);
    }
    FAssocs[slot] = TAssoc{cle, valeur};
    const int32_t positionValeur = FAvecLookupInverse ? PositionParValeur(cle, valeur) : 0;
    if (FAvecLookupInverse) InsererEntree(FIndexParValeur, positionValeur, slot);
    InsererEntree(FIndexParCle, position, slot);
    ++FNbAssocsIndexees;
  }

  void Remplacer(int32_t position, const TValeur& valeur) {
    const int32_t slot = FIndexParCle.at(position);
    if (FAvecLookupInverse) {
      const TCle cle = FAssocs.at(slot).Cle;
      RetirerEntree(FIndexParValeur, PositionParValeur(slot));
      RetirerEntree(FIndexParCle, position);
      const int32_t parCle = PositionParCle(cle, valeur);
      const int32_t parValeur = PositionParValeur(cle, valeur);
      InsererEntree(FIndexParValeur, parValeur, slot);
      InsererEntree(FIndexParCle, parCle, slot);
      ++FNbAssocsIndexees;
    }
    FAssocs[slot].Valeur = valeur;
  }

  QList<TAssoc> FAssocs;
  QList<int32_t> FTrous;
  QList<int32_t> FIndexParCle;
  QList<int32_t> FIndexParValeur;
  int32_t FNbAssocs = 0;
  int32_t FNbAssocsIndexees = 0;
  bool FAvecLookupInverse = false;
};

using TypeMappingCardinalString = TemplateMapping<uint32_t, QString>;
using TypeMappingStringListeCardinal = TemplateMapping<QString, TypeListe<uint32_t>>;
