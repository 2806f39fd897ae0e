#pragma once
#include <cstdint>

// The operating system's identifier of the calling thread (never 0).
uint32_t IdThreadCourant();
