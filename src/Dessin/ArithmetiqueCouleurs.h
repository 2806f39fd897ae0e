#pragma once
// Colour arithmetic shared by every control: the integer hue/lightness/saturation triple on the 0..240 scale of
// the colour dialog, derived shades, and the readable text colour on a background (contrast rules of the Web
// Content Accessibility Guidelines 2.0). Pure functions of their arguments.

#include "Dessin/Couleur.h"

#include <cstdint>

// Hue 0 red, 80 green, 160 blue; a grey has saturation 0 and hue 160 (undefined hue).
struct TypeCouleurTSL {
  uint16_t Teinte = 0;
  uint16_t Luminosite = 0;
  uint16_t Saturation = 0;
  friend bool operator==(const TypeCouleurTSL&, const TypeCouleurTSL&) = default;
};

// AColor when it is not a system colour (clNone passes unchanged); else the RGB value of the system colour.
TColor CouleurSystemeVersRGB(TColor AColor);
TypeCouleurTSL ConvertirRGBVersTSL(TColor AColor);
TColor ConvertirTSLVersRGB(const TypeCouleurTSL& ATSL);
// The channels of the resolved colour and whether it counts as grey.
void DecomposerCouleur(TColor AColor, uint8_t& R, uint8_t& G, uint8_t& B, bool& AGrise);
// A light, washed-out variant (faces of grouped buttons).
TColor CouleurAdoucie(TColor AColor);
TColor AjusterLuminositeSaturation(bool AActif, TColor AColor, int32_t APourcentLuminosite,
                                   int32_t APourcentSaturation);
// The names the drawing code calls these two by.
inline TColor CouleurPastel(TColor ACouleur) { return CouleurAdoucie(ACouleur); }
inline TColor ModulerCouleur(bool AActif, TColor ACouleur, int32_t APourcentLuminosite, int32_t APourcentSaturation) {
  return AjusterLuminositeSaturation(AActif, ACouleur, APourcentLuminosite, APourcentSaturation);
}
double LuminanceRelative(TColor AColor);
// 1.0 to 21.0, whatever the order of the two colours.
double RapportContraste(TColor AColor1, TColor AColor2);
// White when the contrast of the background with white reaches 4.5, else black.
TColor CouleurTexteLisible(TColor AFond);
TColor AssombrirCouleur(TColor AColor, uint32_t ADelta);
TColor EclaircirCouleur(TColor AColor, int32_t ADelta);
