/*
 * Sets the finished flag before passing the wake-up on to the configuration thread's event, so
 * that a wait condition evaluated after that event finds the flag set.
 */
#include "Reseau/TraitementConfigClientsHttp.h"

void TTraitementConfigClientsHttp::Achever() {
  FAcheve = true;
  if (FReveilThread) FReveilThread->Reveiller(this);
}

void TThreadTraitementConfigClientsHttp::ReveillerThreadPrincipal() {
  if (FThreadConfig) FThreadConfig->SignalerEvenement();
}

bool TConditionFinDAttenteTraitementConfigClientsHttp::AttenteTerminee(bool, bool) {
  if (FThreadConfig->Finished()) {
    std::unique_ptr<Exception> exception = FThreadConfig->PrendreExceptionNonGeree(true);
    exception->Raise();
  }
  return FTraitement->EstAcheve();
}
