#pragma once
// An interval between two instants, both bounds included, and the order of arrays of intervals that sorts lists
// of periods.

#include "Plateforme/DateHeure.h"
#include "Plateforme/TypeInfo.h"

#include <QList>
#include <initializer_list>

struct TypeIntervalDateTime {
  TDateTime DateDebut = 0;
  TDateTime DateFin = 0;

  static TypeIntervalDateTime Create(TDateTime debut, TDateTime fin) { return {debut, fin}; }
  bool Contient(TDateTime date) const { return DateDebut <= date && date <= DateFin; }
  // The starts decide, then the ends: -1, 0 or 1 in resultat; True when the intervals differ.
  bool Comparer(const TypeIntervalDateTime& autre, int& resultat) const;
  bool EstAvant(const TypeIntervalDateTime& autre) const;
  // The other interval lies within this one, bounds compared to the millisecond.
  bool Englobe(const TypeIntervalDateTime& autre) const;
};

ORQ_RECORD(TypeIntervalDateTime, ORQ_CHAMP_TYPE(DateDebut, &TypeInfoTDateTime), ORQ_CHAMP_TYPE(DateFin, &TypeInfoTDateTime))

using TIntervalDatetimeDynArray = QList<TypeIntervalDateTime>;

TIntervalDatetimeDynArray TableauIntervalles(std::initializer_list<TypeIntervalDateTime> intervalles);

// Orders arrays of intervals: each array is taken in decreasing order of its intervals, a non-empty array sorts
// before an empty one, then the intervals decide pairwise from the first (the right array's against the left's
// when decreasing); an array that is the prefix of the other compares equal.
class TCompareIntervalDateTimeDynArray {
 public:
  explicit TCompareIntervalDateTimeDynArray(bool decroissant = false) : FDecroissant(decroissant) {}
  int Compare(const TIntervalDatetimeDynArray& gauche, const TIntervalDatetimeDynArray& droite) const;

 private:
  bool FDecroissant;
};

// Makes an increasing TCompareIntervalDateTimeDynArray the comparer of the lists and sets of arrays of
// intervals; later calls do nothing.
void InstallerComparateurIntervalles();
