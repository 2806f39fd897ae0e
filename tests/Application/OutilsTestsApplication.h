#pragma once
// Helpers of the application tests: an end condition given by a function.

#include "Application/Attente.h"

#include <functional>

class TConditionFonction : public TObjetInterfacable, public IConditionFinDAttente {
  ORQ_INTERFACES(TConditionFonction, TObjetInterfacable, IConditionFinDAttente)

 public:
  explicit TConditionFonction(std::function<bool(bool arret, bool avantSommeil)> fonction)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FFonction(std::move(fonction)) {}
  bool AttenteTerminee(bool arret, bool avantSommeil) override { return FFonction(arret, avantSommeil); }

 private:
  std::function<bool(bool, bool)> FFonction;
};

inline IPtr<IConditionFinDAttente> Condition(std::function<bool(bool, bool)> fonction) {
  return CreerInterface<TConditionFonction>(std::move(fonction));
}

// Ends at the n-th ordinary check (the checks before sleeping are not counted).
inline IPtr<IConditionFinDAttente> ConditionApres(int n) {
  auto compte = std::make_shared<int>(0);
  return Condition([compte, n](bool, bool avantSommeil) { return !avantSommeil && ++*compte >= n; });
}
