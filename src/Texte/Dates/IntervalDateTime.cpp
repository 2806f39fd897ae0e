/*
 * Compares date-time intervals and arrays of them, and registers the array order with the list and
 * set containers. An array comparison sorts copies of both sides, latest interval first, then
 * walks them in pairs until two intervals differ. Ordering goes through ComparerReels, whereas
 * containment compares instants rounded to the millisecond.
 */
#include "Texte/Dates/IntervalDateTime.h"

#include "Objets/Comparaisons.h"
#include "Objets/TypeEnsemble.h"
#include "Objets/TypeListe.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// The run-time library's date-time comparison: instants that round to the same millisecond are equal.
int CompareDateTime(TDateTime a, TDateTime b) {
  const double ma = std::round(a * MsParJour), mb = std::round(b * MsParJour);
  return ma < mb ? -1 : (ma > mb ? 1 : 0);
}

// Each array in decreasing order of its intervals (stable, so that equal intervals keep their places).
TIntervalDatetimeDynArray NormaliserIntervalles(const TIntervalDatetimeDynArray& intervalles) {
  TIntervalDatetimeDynArray copie = intervalles;
  // The lambda swaps its operands to get the decreasing order; sorting a copy leaves the caller's
  // array as it was.
  std::stable_sort(copie.begin(), copie.end(),
                   [](const TypeIntervalDateTime& a, const TypeIntervalDateTime& b) { return b.EstAvant(a); });
  return copie;
}

}  // namespace

bool TypeIntervalDateTime::Comparer(const TypeIntervalDateTime& autre, int& resultat) const {
  // The ends count only when the starts compare equal.
  if (ComparerReels(DateDebut, autre.DateDebut, resultat)) return true;
  return ComparerReels(DateFin, autre.DateFin, resultat);
}

bool TypeIntervalDateTime::EstAvant(const TypeIntervalDateTime& autre) const {
  int resultat;
  // The return value is ignored here, so resultat has to be set for equal intervals too.
  Comparer(autre, resultat);
  return resultat == -1;
}

bool TypeIntervalDateTime::Englobe(const TypeIntervalDateTime& autre) const {
  return !(CompareDateTime(DateDebut, autre.DateDebut) > 0 || CompareDateTime(DateFin, autre.DateFin) < 0);
}

TIntervalDatetimeDynArray TableauIntervalles(std::initializer_list<TypeIntervalDateTime> intervalles) {
  return TIntervalDatetimeDynArray(intervalles);
}

int TCompareIntervalDateTimeDynArray::Compare(const TIntervalDatetimeDynArray& gauche,
                                              const TIntervalDatetimeDynArray& droite) const {
  const TIntervalDatetimeDynArray g = NormaliserIntervalles(gauche), d = NormaliserIntervalles(droite);
  // Settled before the direction is looked at, so an empty array goes last in decreasing order as
  // well.
  if (g.isEmpty() || d.isEmpty()) return g.isEmpty() == d.isEmpty() ? 0 : (d.isEmpty() ? -1 : 1);
  const qsizetype n = std::min(g.size(), d.size());
  for (qsizetype i = 0; i < n; ++i) {
    int resultat;
    // The first differing pair decides: {Monday, Wednesday} against {Tuesday} compares Wednesday
    // with Tuesday, giving 1 when increasing and -1 when decreasing.
    if (FDecroissant ? d[i].Comparer(g[i], resultat) : g[i].Comparer(d[i], resultat)) return resultat;
  }
  return 0;
}

void InstallerComparateurIntervalles() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    const TCompareIntervalDateTimeDynArray comparateur(false);
    // Captured by value, because the registered function outlives the local comparator.
    auto comparer = [comparateur](const TIntervalDatetimeDynArray& a, const TIntervalDatetimeDynArray& b) {
      return comparateur.Compare(a, b);
    };
    TypeListe<TIntervalDatetimeDynArray>::DefinirComparateur(comparer);
    TypeEnsemble<TIntervalDatetimeDynArray>::DefinirComparateur(comparer);
  });
}
