#pragma once
// The clock that code which waits or times out reads: the tick count, the local date and time, and timed waits on
// a condition variable. The system's clock is in force unless a test installs another (a fake clock advances at
// once by the time asked instead of sleeping).

#include "Plateforme/DateHeure.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class IHorloge {
 public:
  virtual ~IHorloge() = default;
  // Milliseconds, never going backwards.
  virtual int64_t TickCount() = 0;
  // The current local date and time.
  virtual TDateTime Maintenant() = 0;
  // Waits on cv (verrou held) until pret answers true or delaiMs has passed (INFINITE: no limit); answers pret.
  virtual bool Attendre(std::condition_variable& cv, std::unique_lock<std::mutex>& verrou, uint32_t delaiMs,
                        const std::function<bool()>& pret) = 0;
};

// The clock in force.
IHorloge& Horloge();
// Installs a clock (none: the system's again) and answers the one installed before (none for the system's).
// The caller keeps ownership; install before the threads that read it start.
IHorloge* DefinirHorloge(IHorloge* horloge);
