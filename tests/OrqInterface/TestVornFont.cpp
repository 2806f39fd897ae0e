// The glyph table of the icon font and the glyph record.

#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "CommunProduits/Affichage/Themes/VornFontCodes.h"
#include "Texte/NomsGlyphes.h"

#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>

namespace {

// The table is checked as a whole: its size, the ranges its codes lie in, and names and codes
// without repeats. Of the 565 entries 339 lie in the first range, which leaves 226 for the one
// that starts at 0xF000.
TEST(CodesVornFont, LaTableTientCinqCentSoixanteCinqGlyphesUniques) {
  const QList<TypeGlypheVornFont> liste = CreerListeCodesVornFont();
  // This stops the test on a wrong size, since the reads of liste[0] to liste[2] at the end need
  // those entries to exist.
  ASSERT_EQ(liste.size(), 565);
  QSet<QString> noms;
  QSet<TypeCodeChar> codes;
  int premierBloc = 0;
  for (const TypeGlypheVornFont& g : liste) {
    noms.insert(g.Nom);
    codes.insert(g.Code);
    EXPECT_TRUE(g.Nom.startsWith("C_icon_")) << g.Nom.toStdString();
    EXPECT_TRUE((g.Code >= 0xE900 && g.Code <= 0xEA52) || (g.Code >= 0xF000 && g.Code <= 0xF2D4));
    if (g.Code <= 0xEA52) ++premierBloc;
    // A name of this form ends in its own code. The prefix is 10 characters long, so
    // C_icon_uniF2D4 leaves F2D4, which must equal 0xF2D4; a tail that is no hexadecimal number
    // reads as 0 and fails.
    if (g.Nom.startsWith("C_icon_uni")) {
      EXPECT_EQ(g.Nom.mid(10).toUInt(nullptr, 16), g.Code);
    }
  }
  // A set drops repeats, so a name or a code present twice would bring its count below 565.
  EXPECT_EQ(noms.size(), 565);
  EXPECT_EQ(codes.size(), 565);
  EXPECT_EQ(premierBloc, 339);
  // The order is pinned too: 0xEA52 comes second, so the table is not sorted by code.
  EXPECT_EQ(liste[0].Nom, "C_icon_afficher_masquer");
  EXPECT_EQ(liste[1].Code, 0xEA52);
  EXPECT_EQ(liste[2].Nom, "C_icon_planning_multiressource");
}

// A code to look up and the name expected for it; an empty Nom means that the table has no glyph
// at that code.
struct CasGlyphe {
  TypeCodeChar Code;
  const char* Nom;
};
// Named by its code, so the test's name never carries the bytes of a pointer.
void PrintTo(const CasGlyphe& ACas, std::ostream* AFlux) { *AFlux << "U+" << std::hex << static_cast<unsigned>(ACas.Code); }

class RechercheGlyphe : public ::testing::TestWithParam<CasGlyphe> {};

TEST_P(RechercheGlyphe, TrouveLeNomDuCode) { EXPECT_EQ(NomCodeVornFont(GetParam().Code), GetParam().Nom); }

// The ends of the ranges are tried with their neighbours: 0xE900 and 0xF2D4 have names, while
// 0xE8FF, 0xEA53 and 0xF2D5 lie just outside. 0xF00F and 0xF012 are inside the second range yet
// give an empty name, so being in range does not make a code a glyph.
INSTANTIATE_TEST_SUITE_P(
    Glyphes, RechercheGlyphe,
    ::testing::Values(CasGlyphe{0xF059, "C_icon_question_sign"}, CasGlyphe{0xE900, "C_icon_observation_attention_parents"},
                      CasGlyphe{0xF2D4, "C_icon_uniF2D4"}, CasGlyphe{0xF107, "C_icon_angle_down"},
                      CasGlyphe{0xE967, "C_icon_notdef"}, CasGlyphe{0xEA51, "C_icon_afficher_masquer"},
                      CasGlyphe{0xF00F, ""}, CasGlyphe{0xF012, ""}, CasGlyphe{0xEA53, ""}, CasGlyphe{0xE8FF, ""},
                      CasGlyphe{0xF2D5, ""}, CasGlyphe{0, ""}),
    [](const ::testing::TestParamInfo<CasGlyphe>& cas) {
      // Test names must be unique and alphanumeric: 0xF059 gives UF059 and 0 gives U0, and two
      // cases with the same code would clash.
      return "U" + QString::number(cas.param.Code, 16).toUpper().toStdString();
    });

// Empty leaves the ratio at rNormal and the colours at clNone, while Reset leaves rGrand and
// colours of 0, so one cannot replace the other.
TEST(TypeInfoChar, EmptyEtResetNeVidentPasPareil) {
  const TypeInfoChar vide = TypeInfoChar::Empty();
  EXPECT_FALSE(vide.Initialized());
  EXPECT_EQ(vide.FRatio, TypeVornFontRatio::rNormal);
  EXPECT_EQ(vide.FontColor, clNone);
  EXPECT_EQ(vide.BkgColor, clNone);

  TypeInfoChar r = TypeInfoChar::CreateFull(0xF059, TypeVornFontSuperposition::fsLock,
                                            TVerticalAlignment::taAlignBottom, TypeVornFontColor::fcRed,
                                            TypeVornFontState::efsDown);
  r.HintVornFont = "indice";
  r.FullFrameSuperpositionInfo.append(TypeFullFrameSuperpositionInfoChar::Empty());
  r.Reset();
  EXPECT_FALSE(r.Initialized());
  EXPECT_EQ(r.FRatio, TypeVornFontRatio::rGrand);
  EXPECT_EQ(r.FontColor, 0);
  EXPECT_EQ(r.BkgColor, 0);
  EXPECT_EQ(r.DetourageColor, 0);
  EXPECT_EQ(r.InfoSuperposition.Superposition, TypeVornFontSuperposition::fsNone);
  EXPECT_TRUE(r.FullFrameSuperpositionInfo.isEmpty());
  EXPECT_TRUE(r.HintVornFont.isEmpty());
}

TEST(TypeInfoChar, InitialiseParLeCodeOuParLaChaine) {
  EXPECT_FALSE(TypeInfoChar::CreateBasic(0, clWhite, TypeVornFontState::efsNormal, TypeVornFontRatio::rPetit)
                   .Initialized());
  const TypeInfoChar chaine = TypeInfoChar::CreateBaseString(QString::fromUtf16(u"\uF059\uF107"), clWhite, TypeVornFontState::efsNormal);
  EXPECT_TRUE(chaine.Initialized());
  EXPECT_EQ(chaine.FRatio, TypeVornFontRatio::rNormal);
  TypeInfoChar deux = chaine;
  deux.FCodeChar = 0xE900;
  // The string given at creation wins over FCodeChar: the 0xE900 just stored does not show.
  EXPECT_EQ(deux.CharsString(), QString::fromUtf16(u"\uF059\uF107"));
  EXPECT_EQ(TypeInfoChar::CreateBasic(0xF059, 0, {}, {}).CharsString(), QString(QChar(0xF059)));
  // Even an empty record gives one character, so Initialized, not the length of the string, tells
  // whether there is a glyph.
  EXPECT_EQ(TypeInfoChar::Empty().CharsString().size(), 1);
  const TypeInfoChar texte = TypeInfoChar::CreateFullSupText(0xF059, "3", TVerticalAlignment::taVerticalCenter,
                                                              TypeVornFontColor::fcBlue, TypeVornFontState::efsNormal);
  EXPECT_EQ(texte.FontColor, clNone);
  EXPECT_EQ(texte.InfoSuperposition.SuperposText, "3");
  EXPECT_EQ(texte.InfoSuperposition.SuperposClr, TypeVornFontColor::fcBlue);
}

TEST(TypeInfoChar, UpdateSuperpositionNeSignaleQueLesChangements) {
  TypeInfoChar r = TypeInfoChar::CreateBasic(0xF059, clBlack, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal);
  EXPECT_TRUE(r.UpdateSuperposition(TypeVornFontSuperposition::fsLock, TypeVornFontColor::fcRed,
                                    TVerticalAlignment::taAlignBottom));
  EXPECT_FALSE(r.UpdateSuperposition(TypeVornFontSuperposition::fsLock, TypeVornFontColor::fcRed,
                                     TVerticalAlignment::taAlignBottom));
  // fcNone keeps the stored colour and is no change.
  EXPECT_FALSE(r.UpdateSuperposition(TypeVornFontSuperposition::fsLock, TypeVornFontColor::fcNone,
                                     TVerticalAlignment::taAlignBottom));
  // The symbol changes, so the call returns true, although fcNone leaves the red stored earlier.
  EXPECT_TRUE(r.UpdateSuperposition(TypeVornFontSuperposition::fsUnlock, TypeVornFontColor::fcNone,
                                    TVerticalAlignment::taAlignBottom));
  EXPECT_EQ(r.InfoSuperposition.SuperposClr, TypeVornFontColor::fcRed);
  EXPECT_EQ(r.InfoSuperposition.Superposition, TypeVornFontSuperposition::fsUnlock);

  EXPECT_TRUE(r.UpdateSuperpositionText("12", TypeVornFontColor::fcGreen, TVerticalAlignment::taAlignBottom));
  EXPECT_FALSE(r.UpdateSuperpositionText("12", TypeVornFontColor::fcNone, TVerticalAlignment::taAlignBottom));
  // A new alignment is a change by itself, even with the same text and fcNone.
  EXPECT_TRUE(r.UpdateSuperpositionText("12", TypeVornFontColor::fcNone, TVerticalAlignment::taAlignTop));
  EXPECT_EQ(r.InfoSuperposition.SuperposClr, TypeVornFontColor::fcGreen);
}

TEST(TypeInfoChar, LEgaliteIgnoreLeRatioEtLeFond) {
  const TypeInfoChar a = TypeInfoChar::CreateBasic(0xF059, clBlack, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal);
  TypeInfoChar b = a;
  b.FRatio = TypeVornFontRatio::rPetit;
  b.BkgColor = clWhite;
  b.DetourageForce = true;
  b.HintVornFont = "autre";
  b.FullFrameSuperpositionInfo.append(TypeFullFrameSuperpositionInfoChar::CreateFFBasic(
      0xF00C, TypeVornFontRatio::rGrand, TypeVornFontColor::fcGreen));
  // None of the five fields changed above takes part in the comparison.
  EXPECT_TRUE(a == b);
  b.FontColor = clWhite;
  EXPECT_TRUE(a != b);
  // Starting again from a leaves a single difference for the next check.
  b = a;
  b.InfoSuperposition.SuperposHorsCadre = TypeVornFontHorsCadre::hcACote;
  EXPECT_TRUE(a != b);
  b = a;
  b.PictoState = TypeVornFontState::efsDisabled;
  EXPECT_TRUE(a != b);
}

TEST(TypeInfoChar, GlyphesPleinCadre) {
  const auto vide = TypeFullFrameSuperpositionInfoChar::Empty();
  EXPECT_FALSE(vide.FFInitialized());
  EXPECT_TRUE(vide.Detoure);
  EXPECT_EQ(vide.Ratio, TypeVornFontRatio::rNormal);
  const auto g = TypeFullFrameSuperpositionInfoChar::CreateFFBasic(0xF00C, TypeVornFontRatio::rPetit,
                                                                   TypeVornFontColor::fcGreen);
  EXPECT_TRUE(g.FFInitialized());
  EXPECT_TRUE(g.Detoure);
  EXPECT_EQ(g.FullFrameCharsString(), QString(QChar(0xF00C)));
}

// At start-up the program gives the developer aids this table as their glyph-name list.
TEST(CodesVornFont, EnregistreesCommeNomsDesGlyphesDesAidesAuDeveloppement) {
  // The source is shared state, so the one in place is kept, then put back before the first
  // assertion that could leave the test early.
  const TSourceNomsGlyphes avant = DefinirSourceNomsGlyphes(nullptr);
  EnregistrerNomsGlyphesVornFont();
  const std::vector<TNomGlyphe> noms = CreerListeNomsGlyphes();
  DefinirSourceNomsGlyphes(avant);
  const QList<TypeGlypheVornFont> codes = CreerListeCodesVornFont();
  ASSERT_EQ(noms.size(), 565u);
  // Entries are compared index by index, so the registered list must keep the order of the table.
  for (qsizetype i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(noms[static_cast<size_t>(i)].Nom, codes[i].Nom);
    EXPECT_EQ(noms[static_cast<size_t>(i)].CodePoint, codes[i].Code);
  }
  const auto masquer = std::find_if(noms.begin(), noms.end(),
                                    [](const TNomGlyphe& g) { return g.Nom == QStringLiteral("C_icon_afficher_masquer"); });
  ASSERT_NE(masquer, noms.end());
  // 59985 is 0xEA51, the code that the lookup cases above expect under this name.
  EXPECT_EQ(masquer->CodePoint, 59985u);
}

}  // namespace
