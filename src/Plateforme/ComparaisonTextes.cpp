/*
 * Both comparisons call through one atomic function pointer, which starts on the ordinal
 * comparison, so a switch takes effect from the next call.
 */
#include "Plateforme/ComparaisonTextes.h"

#include <atomic>

namespace {

int ComparaisonOrdinale(QStringView a, QStringView b, bool ignorerCasse) {
  return a.compare(b, ignorerCasse ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

std::atomic<TFonctionComparaisonLocale> gComparaison{&ComparaisonOrdinale};

}  // namespace

int AnsiCompareStr(QStringView a, QStringView b) { return gComparaison.load(std::memory_order_acquire)(a, b, false); }

int AnsiCompareText(QStringView a, QStringView b) { return gComparaison.load(std::memory_order_acquire)(a, b, true); }

TFonctionComparaisonLocale DefinirComparaisonLocale(TFonctionComparaisonLocale comparaison) {
  // Null is replaced before the exchange, so the pointer stays callable without a check.
  return gComparaison.exchange(comparaison ? comparaison : &ComparaisonOrdinale, std::memory_order_acq_rel);
}
