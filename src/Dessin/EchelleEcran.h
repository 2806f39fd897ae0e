#pragma once
// Lengths of the interface are designed at 96 pixels per inch and scaled when used: truncating integer
// arithmetic, the product taken first (at 120 ppi, 2 gives 2; at 144 ppi, 20 gives 30).
//
// The screen's resolution is asked of the primary screen of the graphic application (96 without one); tests and
// the skin's resolution service fix it with DefinirPPIEcran.

#include <cstdint>

// Trunc(AValeur × APPI / 96).
constexpr int32_t ScaleSelonPPI(int32_t AValeur, int32_t APPI) {
  return static_cast<int32_t>(static_cast<int64_t>(AValeur) * APPI / 96);
}
// The pixels per inch of the screen: the fixed value when one is set, else the primary screen's.
int32_t PPIEcran();
// Fixes the value PPIEcran answers; 0 goes back to the screen's.
void DefinirPPIEcran(int32_t APPI);
int32_t ScaleDPI(int32_t AValeur);
// True above 96 pixels per inch.
bool EcranHautePPI();
