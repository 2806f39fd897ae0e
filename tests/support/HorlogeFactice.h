#pragma once
// A fake clock for tests: installed while it lives, it advances only when told to, and a timed wait that would
// sleep advances it at once by the time asked and records that time. Waits without limit still wait for real.

#include "Plateforme/Horloge.h"

#include <QList>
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
    {
      std::lock_guard v(FVerrou);
      FSommeils.append(delaiMs);
    }
    Avancer(delaiMs);
    return pret();
  }

  // Moves the tick count and the date forward.
  void Avancer(int64_t ms) {
    std::lock_guard verrou(FVerrou);
    FTick += ms;
    FMaintenant += static_cast<double>(ms) / 86400000.0;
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
  IHorloge* FPrecedente;
};
