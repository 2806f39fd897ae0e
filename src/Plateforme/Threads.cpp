/*
 * Asks the kernel once per thread, then returns the cached identifier.
 */
#include "Plateforme/Threads.h"

#include <unistd.h>

uint32_t IdThreadCourant() {
  thread_local const uint32_t id = static_cast<uint32_t>(gettid());
  return id;
}
