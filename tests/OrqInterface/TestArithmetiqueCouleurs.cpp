// Colour arithmetic: the 0..240 hue/lightness/saturation conversion, derived shades, readable text colour.

#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/JeuxCouleursContrastes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Rgb is written red first (0xRRGGBB), the form CouleurRGB takes. The expected values come in the
// order hue, lightness, saturation, so a new case must not swap the last two.
struct CasTSL {
  uint32_t Rgb;
  uint16_t Teinte, Luminosite, Saturation;
};

// The parameterised cases run under the prefix Couleurs/ConversionTSL, so the plain TEST cases
// below can use the same suite name without clashing with this fixture.
class ConversionTSL : public ::testing::TestWithParam<CasTSL> {};

TEST_P(ConversionTSL, DonneLesValeursDuDialogueDeCouleurs) {
  const CasTSL c = GetParam();
  const TypeCouleurTSL tsl = ConvertirRGBVersTSL(CouleurRGB(c.Rgb));
  EXPECT_EQ(tsl.Teinte, c.Teinte);
  EXPECT_EQ(tsl.Luminosite, c.Luminosite);
  EXPECT_EQ(tsl.Saturation, c.Saturation);
}

// Greys have no hue of their own, and 160 with saturation 0 is expected for them. The last case
// exercises rounding: for channels 1, 117 and 228 the mean of the extremes is 114.5 out of 255,
// which is 107.8 on the 240 scale, hence 108.
INSTANTIATE_TEST_SUITE_P(Couleurs, ConversionTSL,
                         ::testing::Values(CasTSL{0xFFFFFF, 160, 240, 0}, CasTSL{0x000000, 160, 0, 0},
                                           CasTSL{0xFF0000, 0, 120, 240}, CasTSL{0x00FF00, 80, 120, 240},
                                           CasTSL{0x0000FF, 160, 120, 240}, CasTSL{0xFFFF00, 40, 120, 240},
                                           CasTSL{0x808080, 160, 120, 0}, CasTSL{0x0175E4, 140, 108, 238}));

TEST(ConversionTSL, LInverseRendChaqueGrisEtChaquePrimaire) {
  // 256 greys share 241 lightness steps: a grey comes back as itself or its neighbour below, still grey.
  for (int v = 0; v < 256; ++v) {
    const TColor retour = ConvertirTSLVersRGB(ConvertirRGBVersTSL(RGB(v, v, v)));
    EXPECT_EQ(GetRValue(retour), GetGValue(retour));
    EXPECT_EQ(GetGValue(retour), GetBValue(retour));
    // The two bounds together accept only v or v - 1, so rounding may darken a grey but never
    // lighten it.
    EXPECT_LE(v - GetRValue(retour), 1) << v;
    EXPECT_GE(v - GetRValue(retour), 0) << v;
  }
  // The loop would let white come back as 254; the two ends of the scale must be exact.
  EXPECT_EQ(ConvertirTSLVersRGB(ConvertirRGBVersTSL(clBlack)), clBlack);
  EXPECT_EQ(ConvertirTSLVersRGB(ConvertirRGBVersTSL(clWhite)), clWhite);
  for (uint32_t rgb : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFF00u, 0x00FFFFu, 0xFF00FFu})
    EXPECT_EQ(ConvertirTSLVersRGB(ConvertirRGBVersTSL(CouleurRGB(rgb))), CouleurRGB(rgb)) << std::hex << rgb;
}

TEST(ConversionTSL, LaConversionInverseResteProcheSurToutLeCube) {
  // The integer scale loses at most a few steps per channel; a wrong formula loses far more.
  for (int r = 0; r < 256; r += 17)
    for (int g = 0; g < 256; g += 17)
      for (int b = 0; b < 256; b += 17) {
        // Steps of 17 land on both 0 and 255, giving 16 values per channel and 4096 colours, greys
        // and pure corners included.
        const TColor c = ConvertirTSLVersRGB(ConvertirRGBVersTSL(RGB(r, g, b)));
        EXPECT_LE(std::abs(GetRValue(c) - r), 4);
        EXPECT_LE(std::abs(GetGValue(c) - g), 4);
        EXPECT_LE(std::abs(GetBValue(c) - b), 4);
      }
}

TEST(CouleurSystemeVersRGB, LaisseLesCouleursOrdinairesEtClNone) {
  EXPECT_EQ(CouleurSystemeVersRGB(clNone), clNone);
  EXPECT_EQ(CouleurSystemeVersRGB(CouleurRGB(0x123456)), CouleurRGB(0x123456));
  // A system colour is resolved to an ordinary one, whereas clNone above passes through unchanged.
  EXPECT_FALSE(EstCouleurSysteme(CouleurSystemeVersRGB(clBtnFace)));
  // With false as first argument the colour comes back as it was given, not even resolved, and
  // both amounts are ignored.
  EXPECT_EQ(AjusterLuminositeSaturation(false, clBtnFace, 50, 50), clBtnFace);
}

TEST(CouleurTexteLisible, SuitLaRegleDeContrasteSurLesGris) {
  // These neighbours straddle the 4.5 threshold: white text on 0x77 reaches only 4.48, so black is
  // chosen, while on 0x76 it reaches about 4.54.
  EXPECT_EQ(CouleurTexteLisible(CouleurRGB(0x777777)), 0);
  EXPECT_EQ(CouleurTexteLisible(CouleurRGB(0x767676)), 0xFFFFFF);
  // The contrast rule computed here on its own, from the published formulas.
  auto lineaire = [](int c) {
    const double x = c / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  for (int v = 0; v < 256; ++v) {
    const double l = lineaire(v);  // the three weights add up to 1 for a grey
    // White has luminance 1, hence 1.05 on top. For black, l is 0 and the ratio is 1.05 / 0.05 =
    // 21.
    const double contrasteBlanc = 1.05 / (l + 0.05);
    EXPECT_EQ(CouleurTexteLisible(RGB(v, v, v)), contrasteBlanc >= 4.5 ? clWhite : clBlack) << v;
  }
  EXPECT_NEAR(RapportContraste(clBlack, clWhite), 21.0, 1e-9);
  EXPECT_NEAR(RapportContraste(clWhite, clBlack), 21.0, 1e-9);
  EXPECT_NEAR(RapportContraste(CouleurRGB(0x777777), clWhite), 4.48, 0.01);
}

TEST(NuancesDerivees, AssombrirEtEclaircirRestentDansLEchelle) {
  for (uint32_t rgb : {0xFF0000u, 0x0175E4u, 0x808080u, 0x00FF00u}) {
    // Both amounts exceed the whole 0..240 scale, so the result must stop at black or white
    // instead of wrapping round.
    EXPECT_EQ(AssombrirCouleur(CouleurRGB(rgb), 241), clBlack);
    EXPECT_EQ(EclaircirCouleur(CouleurRGB(rgb), 500), clWhite);
  }
  const TypeCouleurTSL avant = ConvertirRGBVersTSL(CouleurRGB(0x0175E4));
  const TypeCouleurTSL apres = ConvertirRGBVersTSL(AssombrirCouleur(CouleurRGB(0x0175E4), 20));
  // Lightness goes from 108 to about 88; the tolerances absorb the rounding of the trip through
  // 8-bit channels.
  EXPECT_NEAR(apres.Luminosite, avant.Luminosite - 20, 1);
  EXPECT_NEAR(apres.Teinte, avant.Teinte, 2);
}

TEST(NuancesDerivees, CouleurAdoucieEclaircitLesGrisEtDelaveLesTeintes) {
  EXPECT_EQ(CouleurAdoucie(CouleurRGB(0x000000)), CouleurRGB(0xB4B4B4));
  EXPECT_EQ(CouleurAdoucie(CouleurRGB(0xF0F0F0)), CouleurRGB(0xFFFFFF));
  const TypeCouleurTSL tsl = ConvertirRGBVersTSL(CouleurAdoucie(CouleurRGB(0xFF0000)));
  EXPECT_NEAR(tsl.Luminosite, 160, 1);
  EXPECT_NEAR(tsl.Saturation, 140, 2);
  // Hue is circular: a value rounded to just below 0 would read as about 239 and fail here.
  EXPECT_NEAR(tsl.Teinte, 0, 1);
}

TEST(DecomposerCouleur, UnEcartDeNeufCompteEncoreGris) {
  uint8_t r, g, b;
  bool grise;
  // The channels are 0x64, 0x64 and 0x6D, a spread of 9. The blue is still reported as it is, not
  // levelled with the others.
  DecomposerCouleur(CouleurRGB(0x64646D), r, g, b, grise);
  EXPECT_TRUE(grise);
  EXPECT_EQ(b, 0x6D);
  DecomposerCouleur(CouleurRGB(0x0000FF), r, g, b, grise);
  EXPECT_FALSE(grise);
}

TEST(JeuxCouleursContrastes, PortentLeursNomsEtLeursCouleurs) {
  const auto jeux = JeuxCouleursContrastes::Tous();
  EXPECT_EQ(jeux[0].Nom, "Bordeaux");
  EXPECT_EQ(jeux[6].Nom, QString::fromUtf8("Thème Merlune Tessel"));
  EXPECT_EQ(jeux[1].CouleurMoyen, CouleurRGB(0x008655));
  // The stored value keeps red in the low byte, so 0x008655 written red first is 0x558600 as a
  // plain number.
  EXPECT_EQ(jeux[1].CouleurMoyen, 0x558600);
  EXPECT_EQ(jeux[6].GetCouleur(TypeEnumFlagCouleurs::fcFoncee), CouleurRGB(0xCE050F));
}

TEST(Couleur, DevientUneQColorAvecSesCanauxDansLOrdre) {
  EXPECT_EQ(TColorVersQColor(CouleurRGB(0x0175E4)), QColor(0x01, 0x75, 0xE4));
  // clNone has no QColor equivalent and gives an invalid one; a system colour such as clWindow
  // must give a valid one.
  EXPECT_FALSE(TColorVersQColor(clNone).isValid());
  EXPECT_EQ(QColorVersTColor(QColor(0x01, 0x75, 0xE4)), CouleurRGB(0x0175E4));
  EXPECT_TRUE(TColorVersQColor(clWindow).isValid());
}

}  // namespace
