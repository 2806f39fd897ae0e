#include "Communication/Authentification/Droit.h"

// The set shares its items with its copies until one of them writes: a copy of it is cheap and safe.
TDroitsApi::TDroitsApi(const TypeEnsembleDroitsApi& ADroits) : FDroits(ADroits) {}

TypeEnsembleDroitsApi TDroitsApi::GetDroits() { return FDroits; }

IPtr<IDroitsApi> CreerDroitsApi(const TypeEnsembleDroitsApi& ADroits) {
  return IPtr<IDroitsApi>(CreerInterface<TDroitsApi>(ADroits));
}
