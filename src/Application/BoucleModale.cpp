#include "Application/BoucleModale.h"

#include "Application/ServicesApplication.h"
#include "Plateforme/ClasseThread.h"

#include <atomic>

namespace {

std::atomic<uint64_t> GenerationTerminaison{0};

}  // namespace

void TerminerBouclesModales() {
  ++GenerationTerminaison;
  AppelerCrochetReveil();
}

void ExecuterBoucleModale(QEventLoop& ABoucle, const std::function<bool()>& AFini) {
  const uint64_t generation = GenerationTerminaison.load();
  const auto termine = [&] { return AFini() || GenerationTerminaison.load() != generation; };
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
