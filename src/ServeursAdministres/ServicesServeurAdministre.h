#pragma once
// A server's remote services by interface, as its managers and commands ask for them: none when the server does
// not offer it (or is not connected), or EProxyNonRecense_GraveNePasIgnorer before anything is sent.

#include "Communication/Services/ProxyServiceInvocable.h"
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"

#include <atomic>

template <class I>
IPtr<I> ServiceServeurSiRecense(TGestionServeurAdministreSignale* AServeur) {
  IPtr<IInterface> trouve;
  if (!AServeur->TryGetServiceDeGuid(I::IID, trouve) || !trouve) return nullptr;
  return IPtr<I>(static_cast<I*>(trouve.get()));
}

template <class I>
IPtr<I> ServiceServeur(TGestionServeurAdministreSignale* AServeur) {
  IPtr<I> service = ServiceServeurSiRecense<I>(AServeur);
  if (!service) throw EProxyNonRecense_GraveNePasIgnorer(I::IID);
  return service;
}

// How many times a server's refusal may ask for the same call again before the console gives up and shows it:
// a server whose refusal always asks again would otherwise hold the console for ever.
inline constexpr int32_t TentativesMaxAppelServeurParDefaut = 10;

class TReglagesTentativesServeur {
 public:
  static int32_t TentativesMax() { return Valeur().load(); }
  // A value below 1 restores the default.
  static void DefinirTentativesMax(int32_t ATentatives) {
    Valeur().store(ATentatives > 0 ? ATentatives : TentativesMaxAppelServeurParDefaut);
  }

 private:
  static std::atomic<int32_t>& Valeur() {
    static std::atomic<int32_t> valeur{TentativesMaxAppelServeurParDefaut};
    return valeur;
  }
};
