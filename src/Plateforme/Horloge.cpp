/*
 * Holds an atomic pointer to the installed clock and falls back on the system's clock when that
 * pointer is null.
 */
#include "Plateforme/Horloge.h"

#include "Plateforme/TickCount.h"

#include <atomic>
#include <chrono>

namespace {

class THorlogeSysteme final : public IHorloge {
 public:
  int64_t TickCount() override { return TickCountCourant(); }
  TDateTime Maintenant() override { return HeureSystemeEnDateTime(HeureSystemeMs(), false); }
  bool Attendre(std::condition_variable& cv, std::unique_lock<std::mutex>& verrou, uint32_t delaiMs,
                const std::function<bool()>& pret) override {
    if (delaiMs == INFINITE) {
      cv.wait(verrou, pret);
      return true;
    }
    // On timeout this answers pret's final value, so a condition met at the last moment still
    // counts.
    return cv.wait_for(verrou, std::chrono::milliseconds(delaiMs), pret);
  }
};

THorlogeSysteme& HorlogeSysteme() {
  // Never destroyed, so it stays usable while the process's static objects are being torn down.
  static auto* horloge = new THorlogeSysteme;
  return *horloge;
}

std::atomic<IHorloge*> HorlogeInstallee{nullptr};

}  // namespace

IHorloge& Horloge() {
  IHorloge* horloge = HorlogeInstallee.load(std::memory_order_acquire);
  return horloge ? *horloge : HorlogeSysteme();
}

IHorloge* DefinirHorloge(IHorloge* horloge) { return HorlogeInstallee.exchange(horloge, std::memory_order_acq_rel); }
