#pragma once
// The quick run of the benchmark programs (CTest "bancs.*", environment ORQ_BANCS_ESSAI=1): each program runs every
// benchmark once over small inputs, to check that it runs and ends cleanly; its figures then mean nothing.

#include <cstdint>
#include <cstdlib>

inline bool EssaiBancs() {
  static const bool essai = std::getenv("ORQ_BANCS_ESSAI") != nullptr;
  return essai;
}

// The size measured, or the small one of the quick run.
inline int64_t TailleBanc(int64_t AMesuree, int64_t AEssai) { return EssaiBancs() ? AEssai : AMesuree; }

// The minimum time of a benchmark measured, or none in the quick run.
inline double DureeMinBanc(double ASecondes) { return EssaiBancs() ? 1e-6 : ASecondes; }
