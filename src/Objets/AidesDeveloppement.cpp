/*
 * Hands start-up texts to one process-wide receiver and offers two debugging hooks.
 */
#include "Objets/AidesDeveloppement.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<TRecepteurTraceInitialisation> gRecepteurTraceInitialisation{nullptr};

}  // namespace

void TraceInitialisationModule(const QString& texte) {
  // One load only, so the pointer tested is the one called even if another thread swaps it.
  if (const TRecepteurTraceInitialisation recepteur = gRecepteurTraceInitialisation.load()) recepteur(texte);
}

TRecepteurTraceInitialisation DefinirRecepteurTraceInitialisation(TRecepteurTraceInitialisation recepteur) {
  return gRecepteurTraceInitialisation.exchange(recepteur);
}

void ArretDebogueur() { std::raise(SIGTRAP); }

void FinInvocationService() {}
