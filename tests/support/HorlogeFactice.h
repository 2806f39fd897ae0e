#pragma once
// A fake clock for tests: installed while it lives, it advances only when told to, and a timed wait that would
// sleep advances it at once by the time asked and records that time. Waits without limit still wait for real.

#include "Plateforme/Horloge.h"

#include <QList>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

class THorlogeFactice final : public IHorloge {
 public:
  explicit THorlogeFactice(int64_t tick = 1000000, TDateTime maintenant = 46000.5)
      : FTick(tick), FMaintenant(maintenant), FPrecedente(DefinirHorloge(this)) {}
  ~THorlogeFactice() override { DefinirHorloge(FPrecedente); }
  THorlogeFactice(const THorlogeFactice&) = delete;
  THorlogeFactice& operator=(const THorlogeFactice&) = delete;

  int64_t TickCount() override {
    std::lock_guard verrou(FVerrou);
    return FTick;
  }
  TDateTime Maintenant() override {
    std::lock_guard verrou(FVerrou);
    return FMaintenant;
  }
  bool Attendre(std::condition_variable& cv, std::unique_lock<std::mutex>& verrou, uint32_t delaiMs,
                const std::function<bool()>& pret) override {
    if (pret()) return true;
    if (delaiMs == 0xFFFFFFFFu) {
      cv.wait(verrou, pret);
      return true;
    }
    bool avancer;
    {
      std::lock_guard v(FVerrou);
      FSommeils.append(delaiMs);
      avancer = FAvancerPendantLesAttentes;
    }
    if (!avancer) return cv.wait_for(verrou, std::chrono::milliseconds(std::min<uint32_t>(delaiMs, 5)), pret);
    Avancer(delaiMs);
    return pret();
  }

  // Moves the tick count and the date forward.
  void Avancer(int64_t ms) {
    std::lock_guard verrou(FVerrou);
    FTick += ms;
    FMaintenant += static_cast<double>(ms) / 86400000.0;
  }
  // A test that moves the date itself while other threads wait (a connection's ports, its workers) keeps their timed
  // waits from moving it too: they then wait a few real milliseconds instead.
  void AvancerPendantLesAttentes(bool AAvancer) {
    std::lock_guard verrou(FVerrou);
    FAvancerPendantLesAttentes = AAvancer;
  }
  // The timed waits asked so far, in milliseconds.
  QList<uint32_t> Sommeils() {
    std::lock_guard verrou(FVerrou);
    return FSommeils;
  }

 private:
  std::mutex FVerrou;
  int64_t FTick;
  TDateTime FMaintenant;
  QList<uint32_t> FSommeils;
  bool FAvancerPendantLesAttentes = true;
  IHorloge* FPrecedente;
};
