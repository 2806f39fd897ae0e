#include "Application/BoucleModale.h"

#include "Application/ServicesApplication.h"
#include "Plateforme/ClasseThread.h"

void TerminerBouclesModales() { DemanderFinBouclesModales(); }

void ExecuterBoucleModale(QEventLoop& ABoucle, const std::function<bool()>& AFini) {
  const uint64_t generation = GenerationFinBouclesModales();
  const auto termine = [&] { return AFini() || GenerationFinBouclesModales() != generation; };
  while (!termine()) {
    // The pending events first; then the idle work; sleep only when nothing is left to do.
    if (ABoucle.processEvents(QEventLoop::AllEvents)) continue;
    bool repos = true;
    if (BouclePrincipaleActive()) {
      repos = TServicesApplication::Invoquer(dsiIdle);
      if (TThread::CheckSynchronize()) repos = false;
    }
    if (repos && !termine()) ABoucle.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}
