/*
 * Ends a treatment by setting its done flag before waking the caller, whose wait condition then
 * reads that flag; a finished configuration thread ends the wait by raising, since it will step no
 * treatment again.
 */
#include "Reseau/Http/TraitementConfigClientsHttp.h"

void TTraitementConfigClientsHttp::Achever() {
  FAcheve = true;
  if (FReveilThread) FReveilThread->Reveiller(this);
}

void TThreadTraitementConfigClientsHttp::ReveillerThreadPrincipal() {
  if (FThreadConfig) FThreadConfig->SignalerEvenement();
}

std::function<void()> TThreadTraitementConfigClientsHttp::ActionReveilFin() {
  return [config = FThreadConfig] {
    if (config) config->SignalerEvenement();
  };
}

bool TConditionFinDAttenteTraitementConfigClientsHttp::AttenteTerminee(bool, bool) {
  if (FThreadConfig->Finished()) {
    std::unique_ptr<Exception> exception = FThreadConfig->PrendreExceptionNonGeree(true);
    exception->Raise();
  }
  return FTraitement->EstAcheve();
}
