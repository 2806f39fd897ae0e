#pragma once
// The process-wide record of the capability flags that the cryptographic, HTTP and language units read instead of
// testing the system themselves: filled once at start, read-only afterwards. Each flag is true when a capability
// is missing or a behaviour applies.
//
// The rules work from a description of the system: a Windows build number, the Wine exports and the presence of
// the language-preference calls. The console runs on Linux, where its own layers provide every capability that
// the flags guard: its fixed profile is that of a current Windows (build 22631, every call present, no Wine), so
// no flag is set. Tests give other descriptions to the rules.

#include <QString>
#include <cstdint>

struct TypeRestrictionsApiWindows {
  bool Definies = false;
  bool SansPreferencesLinguistiquesSysteme = false;
  bool SansPreferencesLinguistiquesUtilisateur = false;
  bool SansPreferencesLinguistiquesProcessus = false;
  bool UtiliserVersionsTLSDuSysteme = false;
  bool WinhttpSansSupportTls1_3 = false;
  QString VersionWine;
  QString SystemeHoteWine;
  QString VersionSystemeHoteWine;
  bool SansThemeZoneNCFenetres = false;
  bool SansSupportITaskBarList234 = false;
  bool SansSupportHttpApi = false;
  bool SansSupportSni = false;
  bool SansSupportDragImageList = false;
  bool ServicesSansConsole = false;
  bool TactilePartiel = false;
  bool BitmapScalerNonSupporte = false;
  bool SpellCheckerFactoryNonRecense = false;
  // Set by the spell checker only.
  bool SpellCheckerFactoryErreurCOM = false;
  bool SansSupportPseudoHandlesBCrypt = false;
  bool SansBCryptHash = false;
  bool SansSupportChaCha20 = false;
  bool SansSupportCngOuverturePfx = false;
  bool SansSupportPropEtenduesOuverturePfx = false;
  bool SansSupportCertificatEcc = false;
  bool SansSupportCertificatClientHttp = false;
  bool PeutCorrigerVersionWindows = false;
  bool SansGDIPlus = false;
  bool WpPDFInhiberFiltrageEncadre = false;
  bool OuvertureFichierAvecWineBrowser = false;
  bool SansMasterkeyDPAPI = false;
};

// What the rules read of the system.
struct TypeDescriptionSysteme {
  // 0 when the version could not be read: every build-dependent flag is then set.
  uint32_t NumeroBuild = 0;
  // The Wine exports: present when the text is given (even empty).
  bool AvecWineGetVersion = false;
  QString VersionWine;
  bool AvecWineGetHostVersion = false;
  QString SystemeHote;
  QString VersionSystemeHote;
  bool AvecGetSystemPreferredUILanguages = true;
  bool AvecGetUserPreferredUILanguages = true;
  bool AvecSetProcessPreferredUILanguages = true;
};

// Build thresholds: Windows 8, the first Windows 10, Windows 10 1903, Windows Server 2022.
inline constexpr uint32_t BuildWindows8 = 9200;
inline constexpr uint32_t BuildWindows10 = 10240;
inline constexpr uint32_t BuildWindows10_1903 = 18362;
inline constexpr uint32_t BuildWindowsServer2022 = 20348;

// The profile of the console's system.
TypeDescriptionSysteme DescriptionSystemeLinux();
// The flags for a system (Definies set).
TypeRestrictionsApiWindows CalculerRestrictionsApiWindows(const TypeDescriptionSysteme& systeme);

// The process's record.
TypeRestrictionsApiWindows& RestrictionsApiWindows();
// Fills the record from the console's profile unless it is filled already.
void DefinirRestrictionsApiWindows();
// Fills it from another description unless it is filled already (the translations loaded before the
// application object; tests).
void DefinirRestrictionsApiWindows(const TypeDescriptionSysteme& systeme);
// Empties it (tests).
void OublierRestrictionsApiWindows();
