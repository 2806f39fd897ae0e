#pragma once
// Lengths of the interface are designed at 96 pixels per inch and scaled when used: truncating integer
// arithmetic, the product taken first (at 120 ppi, 2 gives 2; at 144 ppi, 20 gives 30).
//
// This is the only scaling of the console: Qt's own high-dpi scaling is switched off before the application
// object exists (NeutraliserEchelleQt, called by the program and by the test programs), so that one logical pixel
// is one device pixel and nothing is scaled twice.
//
// The screen's resolution is that of the main window when the widget layer has one (it installs the source),
// else the primary screen's (96 without a graphic application); tests fix it with DefinirPPIEcran.

#include <QByteArray>
#include <QtGlobal>
#include <cstdint>

// Trunc(AValeur × APPI / 96).
constexpr int32_t ScaleSelonPPI(int32_t AValeur, int32_t APPI) {
  return static_cast<int32_t>(static_cast<int64_t>(AValeur) * APPI / 96);
}
// The pixels per inch of the screen: the fixed value when one is set, else the source's, else the primary
// screen's.
int32_t PPIEcran();
// Fixes the value PPIEcran answers; 0 goes back to the screen's.
void DefinirPPIEcran(int32_t APPI);
// The resolution of the main window, 0 when there is none; installed by the widget layer.
using TSourcePPIEcran = int32_t (*)();
void DefinirSourcePPIEcran(TSourcePPIEcran ASource);
int32_t ScaleDPI(int32_t AValeur);
// True above 96 pixels per inch.
bool EcranHauteResolution();
// AValeur at 96 ppi; above, scaled by the height of "0" in Arial 8 at the screen's resolution over 14.
int32_t ScaleSelonPolice(int32_t AValeur);
// Whether ScaleSelonPolice has made its scratch font yet.
bool PoliceEchelleCreee();
// The standard height of a one-line field: ScaleDPI(20).
int32_t HauteurChampStandard();

// Before the application object is created: Qt does not scale by itself.
inline void NeutraliserEchelleQt() { qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArrayLiteral("0")); }
