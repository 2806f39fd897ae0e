/*
 * Converts colours between RGB and the hue, lightness and saturation triple, and derives softened,
 * lighter, darker and readable shades. The functions that shade through the triple resolve a
 * system colour, change the triple and convert back, so a round trip is rounded to the 240-step
 * scale and may shift a channel slightly. Luminance and contrast do not use the triple: they work
 * in floating point on linearised channels.
 */
#include "Dessin/ArithmetiqueCouleurs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t TSLMax = 240;
constexpr int32_t RGBMax = 255;
constexpr int32_t TeinteIndefinie = 160;

// n1 is the low level and n2 the high one: the result climbs over hues 0 to 40, stays at n2 up to
// 120, falls back until 160 and is n1 beyond. The caller shifts the hue by 80 either way, hence
// one wrap in both directions.
int32_t TeinteVersComposante(int32_t n1, int32_t n2, int32_t teinte) {
  if (teinte < 0) teinte += TSLMax;
  if (teinte > TSLMax) teinte -= TSLMax;
  if (teinte < TSLMax / 6) return n1 + ((n2 - n1) * teinte + TSLMax / 12) / (TSLMax / 6);
  if (teinte < TSLMax / 2) return n2;
  if (teinte < TSLMax * 2 / 3) return n1 + ((n2 - n1) * (TSLMax * 2 / 3 - teinte) + TSLMax / 12) / (TSLMax / 6);
  return n1;
}

double Lineariser(uint8_t canal) {
  const double x = canal / 255.0;
  return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}

}  // namespace

TColor CouleurSystemeVersRGB(TColor AColor) {
  if (AColor >= 0) return AColor;
  // A negative value is a system colour whose index is in its low byte.
  return CouleurSysteme(GetRValue(AColor));
}

TypeCouleurTSL ConvertirRGBVersTSL(TColor AColor) {
  const TColor c = CouleurSystemeVersRGB(AColor);
  const int32_t r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  const int32_t cMax = std::max({r, g, b}), cMin = std::min({r, g, b});
  TypeCouleurTSL tsl;
  tsl.Luminosite = static_cast<uint16_t>(((cMax + cMin) * TSLMax + RGBMax) / (2 * RGBMax));
  if (cMax == cMin) {
    tsl.Saturation = 0;
    tsl.Teinte = TeinteIndefinie;
    return tsl;
  }
  const int32_t somme = cMax + cMin, d = cMax - cMin;
  if (tsl.Luminosite <= TSLMax / 2)
    tsl.Saturation = static_cast<uint16_t>((d * TSLMax + somme / 2) / somme);
  else
    tsl.Saturation = static_cast<uint16_t>((d * TSLMax + (2 * RGBMax - somme) / 2) / (2 * RGBMax - somme));
  // Distance of each channel from the maximum, on a scale of 40. For 255, 0, 128, dR = 0, dG = 40
  // and dB = 20: the hue is 20 - 40 = -20, wrapped to 220.
  const int32_t dR = ((cMax - r) * (TSLMax / 6) + d / 2) / d;
  const int32_t dG = ((cMax - g) * (TSLMax / 6) + d / 2) / d;
  const int32_t dB = ((cMax - b) * (TSLMax / 6) + d / 2) / d;
  int32_t teinte;
  if (r == cMax)
    teinte = dB - dG;
  else if (g == cMax)
    teinte = TSLMax / 3 + dR - dB;
  else
    teinte = 2 * TSLMax / 3 + dG - dR;
  if (teinte < 0) teinte += TSLMax;
  if (teinte > TSLMax) teinte -= TSLMax;
  tsl.Teinte = static_cast<uint16_t>(teinte);
  return tsl;
}

TColor ConvertirTSLVersRGB(const TypeCouleurTSL& ATSL) {
  const int32_t t = ATSL.Teinte, l = ATSL.Luminosite, s = ATSL.Saturation;
  if (s == 0) {
    const auto v = static_cast<uint8_t>(std::clamp(l * RGBMax / TSLMax, 0, 255));
    return RGB(v, v, v);
  }
  // m2 is the highest channel level and m1 the lowest, on 0..240. Hue 220, lightness 120,
  // saturation 240 gives m2 = 240 and m1 = 0, then the channels 255, 0, 128.
  const int32_t m2 = l <= TSLMax / 2 ? (l * (TSLMax + s) + TSLMax / 2) / TSLMax : l + s - (l * s + TSLMax / 2) / TSLMax;
  const int32_t m1 = 2 * l - m2;
  auto canal = [&](int32_t teinte) {
    return static_cast<uint8_t>(
        std::clamp((TeinteVersComposante(m1, m2, teinte) * RGBMax + TSLMax / 2) / TSLMax, 0, 255));
  };
  return RGB(canal(t + TSLMax / 3), canal(t), canal(t - TSLMax / 3));
}

void DecomposerCouleur(TColor AColor, uint8_t& R, uint8_t& G, uint8_t& B, bool& AGrise) {
  const TColor c = CouleurSystemeVersRGB(AColor);
  R = GetRValue(c);
  G = GetGValue(c);
  B = GetBValue(c);
  // 100, 109, 104 is grey since no two channels differ by more than 9; 100, 110, 104 has
  // saturation 11 and is not.
  AGrise = (std::abs(R - G) <= 9 && std::abs(G - B) <= 9 && std::abs(R - B) <= 9) ||
           ConvertirRGBVersTSL(c).Saturation < 8;
}

TColor CouleurAdoucie(TColor AColor) {
  uint8_t r, g, b;
  bool grise;
  DecomposerCouleur(AColor, r, g, b, grise);
  if (grise) {
    auto adoucir = [](uint8_t canal) { return static_cast<uint8_t>(std::clamp(canal + 50, 180, 255)); };
    return RGB(adoucir(r), adoucir(g), adoucir(b));
  }
  TypeCouleurTSL tsl = ConvertirRGBVersTSL(RGB(r, g, b));
  tsl.Saturation = static_cast<uint16_t>(std::max(tsl.Saturation - 100, 60));
  tsl.Luminosite = tsl.Luminosite < 140 ? 160 : tsl.Luminosite < 160 ? 200 : 220;
  return ConvertirTSLVersRGB(tsl);
}

TColor AjusterLuminositeSaturation(bool AActif, TColor AColor, int32_t APourcentLuminosite,
                                   int32_t APourcentSaturation) {
  if (!AActif) return AColor;
  TypeCouleurTSL tsl = ConvertirRGBVersTSL(AColor);
  // 120 percent of lightness 220 is 264, held at 240.
  tsl.Luminosite = static_cast<uint16_t>(std::clamp(tsl.Luminosite * APourcentLuminosite / 100, 0, TSLMax));
  tsl.Saturation = static_cast<uint16_t>(std::clamp(tsl.Saturation * APourcentSaturation / 100, 0, TSLMax));
  return ConvertirTSLVersRGB(tsl);
}

double LuminanceRelative(TColor AColor) {
  const TColor c = CouleurSystemeVersRGB(AColor);
  return 0.2126 * Lineariser(GetRValue(c)) + 0.7152 * Lineariser(GetGValue(c)) + 0.0722 * Lineariser(GetBValue(c));
}

double RapportContraste(TColor AColor1, TColor AColor2) {
  // The 0.05 keeps black from dividing by zero: white against black gives 1.05 / 0.05 = 21.
  const double rapport = (LuminanceRelative(AColor1) + 0.05) / (LuminanceRelative(AColor2) + 0.05);
  return rapport < 1.0 ? 1.0 / rapport : rapport;
}

TColor CouleurTexteLisible(TColor AFond) {
  // The contrasts with white and with black multiply to 21, so black reaches more than 4.6
  // whenever white stays below 4.5.
  return RapportContraste(AFond, clWhite) >= 4.5 ? clWhite : clBlack;
}

TColor AssombrirCouleur(TColor AColor, uint32_t ADelta) {
  TypeCouleurTSL tsl = ConvertirRGBVersTSL(AColor);
  // Testing first keeps the unsigned subtraction from wrapping: 30 less 50 gives 0.
  tsl.Luminosite = tsl.Luminosite < ADelta ? 0 : static_cast<uint16_t>(tsl.Luminosite - ADelta);
  return ConvertirTSLVersRGB(tsl);
}

TColor EclaircirCouleur(TColor AColor, int32_t ADelta) {
  TypeCouleurTSL tsl = ConvertirRGBVersTSL(AColor);
  const uint32_t somme = static_cast<uint32_t>(tsl.Luminosite) + static_cast<uint32_t>(ADelta);
  tsl.Luminosite = static_cast<uint16_t>(std::min<uint32_t>(TSLMax, somme));
  return ConvertirTSLVersRGB(tsl);
}
