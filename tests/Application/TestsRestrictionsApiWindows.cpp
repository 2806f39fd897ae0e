/*
 * Checks how a description of the system becomes a set of restriction flags, and how the process
 * keeps its own set. The first tests give CalculerRestrictionsApiWindows hand-made descriptions,
 * by build number, by missing call or by Wine host, and need no particular system. The last one
 * works on the set shared by the process, which is filled once and stays until it is forgotten.
 */
#include "Application/Systeme/RestrictionsApiWindows.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The build-dependent flags, in the order of the table below.
struct Drapeaux {
  // The order matters: DrapeauxDe and the rows of the table fill these by position, so a flag
  // moved here must be moved there too.
  bool Tls13, Sni, Tactile, PseudoHandles, BCryptHash, Pfx, ChaCha20;
  bool operator==(const Drapeaux&) const = default;
};

Drapeaux DrapeauxDe(const TypeRestrictionsApiWindows& r) {
  return {r.WinhttpSansSupportTls1_3,        r.SansSupportSni, r.TactilePartiel, r.SansSupportPseudoHandlesBCrypt,
          r.SansBCryptHash, r.SansSupportCngOuverturePfx, r.SansSupportChaCha20};
}

// Sets the build alone; the other fields keep their defaults, and the tests change those they
// need.
TypeDescriptionSysteme Windows(uint32_t build) {
  TypeDescriptionSysteme s;
  s.NumeroBuild = build;
  return s;
}

TEST(RestrictionsApiWindows, LesSeuilsDeBuild) {
  struct Cas {
    uint32_t build;
    Drapeaux attendus;
  };
  // The rows bracket the thresholds. Tls13 changes between 18361 and 18362; PseudoHandles,
  // BCryptHash and Pfx between 9600 and 10240; Sni and Tactile between 7601 and 9200; ChaCha20
  // between 19045 and 20348. Build 0 gets the same flags as Windows 7.
  const std::vector<Cas> cas = {
      {22631, {false, false, false, false, false, false, false}},  // Windows 11
      {20348, {false, false, false, false, false, false, false}},  // Windows Server 2022
      {19045, {false, false, false, false, false, false, true}},   // Windows 10 22H2
      {18362, {false, false, false, false, false, false, true}},
      {18361, {true, false, false, false, false, false, true}},
      {10240, {true, false, false, false, false, false, true}},
      {9600, {true, false, false, true, true, true, true}},  // Windows 8.1
      {9200, {true, false, false, true, true, true, true}},
      {7601, {true, true, true, true, true, true, true}},  // Windows 7
      {0, {true, true, true, true, true, true, true}},     // version unreadable
  };
  for (const Cas& c : cas) {
    const TypeRestrictionsApiWindows r = CalculerRestrictionsApiWindows(Windows(c.build));
    EXPECT_TRUE(DrapeauxDe(r) == c.attendus) << c.build;
    EXPECT_TRUE(r.Definies);
    // These flags must stay off whatever the build, even 0; the Wine test below is where they are
    // expected on.
    EXPECT_FALSE(r.UtiliserVersionsTLSDuSysteme || r.SansSupportHttpApi || r.SansGDIPlus || r.SansPreferencesLinguistiquesSysteme)
        << c.build;
    EXPECT_TRUE(r.VersionWine.isEmpty());
  }
}

TEST(RestrictionsApiWindows, LesAppelsDePreferencesLinguistiquesManquants) {
  TypeDescriptionSysteme s = Windows(22631);
  // One call out of three is missing, and its flag alone may go up.
  s.AvecGetUserPreferredUILanguages = false;
  const TypeRestrictionsApiWindows r = CalculerRestrictionsApiWindows(s);
  EXPECT_FALSE(r.SansPreferencesLinguistiquesSysteme);
  EXPECT_TRUE(r.SansPreferencesLinguistiquesUtilisateur);
  EXPECT_FALSE(r.SansPreferencesLinguistiquesProcessus);
}

TEST(RestrictionsApiWindows, SousWineSurMacOS) {
  // By the table above, this build would raise ChaCha20 alone among the seven flags, so
  // PseudoHandles and Pfx below come from Wine.
  TypeDescriptionSysteme s = Windows(19045);
  s.AvecWineGetVersion = true;
  s.VersionWine = "10.0";
  s.AvecWineGetHostVersion = true;
  s.SystemeHote = "Darwin";
  s.VersionSystemeHote = "23.4.0";
  const TypeRestrictionsApiWindows r = CalculerRestrictionsApiWindows(s);
  EXPECT_EQ(r.VersionWine, "10.0");
  EXPECT_EQ(r.SystemeHoteWine, "Darwin");
  EXPECT_EQ(r.VersionSystemeHoteWine, "23.4.0");
  // These two depend on the host: on under Darwin here, off under Linux in the next test.
  EXPECT_TRUE(r.SansSupportDragImageList && r.ServicesSansConsole);
  EXPECT_TRUE(r.SansPreferencesLinguistiquesSysteme && r.SansPreferencesLinguistiquesUtilisateur &&
              r.SansPreferencesLinguistiquesProcessus && r.UtiliserVersionsTLSDuSysteme);
  EXPECT_TRUE(r.SansThemeZoneNCFenetres && r.SansSupportITaskBarList234 && r.SansSupportHttpApi &&
              r.BitmapScalerNonSupporte && r.SpellCheckerFactoryNonRecense && r.SansSupportChaCha20 &&
              r.SansSupportCngOuverturePfx && r.SansSupportPropEtenduesOuverturePfx && r.SansSupportCertificatEcc &&
              r.SansSupportCertificatClientHttp && r.PeutCorrigerVersionWindows && r.SansGDIPlus &&
              r.OuvertureFichierAvecWineBrowser && r.SansMasterkeyDPAPI && r.WpPDFInhiberFiltrageEncadre &&
              r.SansSupportPseudoHandlesBCrypt);
  EXPECT_FALSE(r.WinhttpSansSupportTls1_3 || r.SansSupportSni || r.TactilePartiel || r.SansBCryptHash ||
               r.SpellCheckerFactoryErreurCOM);
}

TEST(RestrictionsApiWindows, SousWineSurLinux) {
  TypeDescriptionSysteme s = Windows(0);
  // The host call is enough to be treated as Wine, even with an empty Wine version.
  s.AvecWineGetHostVersion = true;
  s.SystemeHote = "Linux";
  const TypeRestrictionsApiWindows r = CalculerRestrictionsApiWindows(s);
  EXPECT_TRUE(r.VersionWine.isEmpty());
  EXPECT_FALSE(r.SansSupportDragImageList || r.ServicesSansConsole);
  // Under Wine the build does not count.
  EXPECT_FALSE(r.WinhttpSansSupportTls1_3 || r.SansSupportSni);
  EXPECT_TRUE(r.SansSupportHttpApi);
}

class RestrictionsDuProcessus : public ::testing::Test {
 protected:
  // The set belongs to the process, so it is forgotten for the next test to start from nothing.
  void TearDown() override { OublierRestrictionsApiWindows(); }
};

TEST_F(RestrictionsDuProcessus, LeProfilLinuxNePoseAucunDrapeauEtUnSecondRemplissageNeChangeRien) {
  // Another test may already have filled the set, and a filled set would make the next call do
  // nothing.
  OublierRestrictionsApiWindows();
  DefinirRestrictionsApiWindows();
  const TypeRestrictionsApiWindows& r = RestrictionsApiWindows();
  EXPECT_TRUE(r.Definies);
  EXPECT_TRUE(DrapeauxDe(r) == (Drapeaux{false, false, false, false, false, false, false}));
  EXPECT_FALSE(r.SansSupportHttpApi || r.SansPreferencesLinguistiquesSysteme);
  // Build 7601 would raise SansSupportSni, as in the table. It stays false because the set is
  // already defined.
  DefinirRestrictionsApiWindows(Windows(7601));
  EXPECT_FALSE(RestrictionsApiWindows().SansSupportSni);
}

}  // namespace
