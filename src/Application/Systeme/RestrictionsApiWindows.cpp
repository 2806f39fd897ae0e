/*
 * Derives a set of capability flags from a description of the system and keeps one such set for
 * the whole process. The rules are a pure function of the description, split into a Windows branch
 * driven by the build number and a Wine branch of fixed values. The first fill of the shared
 * record wins, and later ones do nothing until it is emptied.
 */
#include "Application/Systeme/RestrictionsApiWindows.h"

TypeDescriptionSysteme DescriptionSystemeLinux() {
  TypeDescriptionSysteme systeme;
  systeme.NumeroBuild = 22631;
  return systeme;
}

TypeRestrictionsApiWindows CalculerRestrictionsApiWindows(const TypeDescriptionSysteme& s) {
  TypeRestrictionsApiWindows r;
  r.Definies = true;
  // One Wine export is enough to leave this branch, and the build number is then never read.
  if (!s.AvecWineGetVersion && !s.AvecWineGetHostVersion) {
    const uint32_t build = s.NumeroBuild;
    // Each flag is set strictly below its threshold: build 19045 passes 18362 but not 20348, so of
    // the build-dependent flags it sets only SansSupportChaCha20.
    r.WinhttpSansSupportTls1_3 = build < BuildWindows10_1903;
    r.SansSupportSni = build < BuildWindows8;
    r.TactilePartiel = build < BuildWindows8;
    r.SansSupportPseudoHandlesBCrypt = build < BuildWindows10;
    r.SansBCryptHash = build < BuildWindows10;
    r.SansSupportCngOuverturePfx = build < BuildWindows10;
    r.SansSupportChaCha20 = build < BuildWindowsServer2022;
    r.SansPreferencesLinguistiquesSysteme = !s.AvecGetSystemPreferredUILanguages;
    r.SansPreferencesLinguistiquesUtilisateur = !s.AvecGetUserPreferredUILanguages;
    r.SansPreferencesLinguistiquesProcessus = !s.AvecSetProcessPreferredUILanguages;
    return r;
  }
  r.SansPreferencesLinguistiquesSysteme = true;
  r.SansPreferencesLinguistiquesUtilisateur = true;
  r.SansPreferencesLinguistiquesProcessus = true;
  r.UtiliserVersionsTLSDuSysteme = true;
  // Each text is copied only when its export is present, otherwise it stays empty.
  if (s.AvecWineGetVersion) r.VersionWine = s.VersionWine;
  if (s.AvecWineGetHostVersion) {
    r.SystemeHoteWine = s.SystemeHote;
    r.VersionSystemeHoteWine = s.VersionSystemeHote;
    if (s.SystemeHote == QLatin1String("Darwin")) {
      r.SansSupportDragImageList = true;
      r.ServicesSansConsole = true;
    }
  }
  r.SansThemeZoneNCFenetres = true;
  r.SansSupportITaskBarList234 = true;
  r.SansSupportHttpApi = true;
  r.BitmapScalerNonSupporte = true;
  r.SpellCheckerFactoryNonRecense = true;
  r.SansSupportChaCha20 = true;
  r.SansSupportCngOuverturePfx = true;
  r.SansSupportPropEtenduesOuverturePfx = true;
  r.SansSupportCertificatEcc = true;
  r.SansSupportCertificatClientHttp = true;
  r.PeutCorrigerVersionWindows = true;
  r.SansGDIPlus = true;
  r.OuvertureFichierAvecWineBrowser = true;
  r.SansMasterkeyDPAPI = true;
  r.WpPDFInhiberFiltrageEncadre = true;
  r.SansSupportPseudoHandlesBCrypt = true;
  return r;
}

TypeRestrictionsApiWindows& RestrictionsApiWindows() {
  // Never destroyed: worker threads may read it until the end of the process.
  static auto* restrictions = new TypeRestrictionsApiWindows;
  return *restrictions;
}

void DefinirRestrictionsApiWindows() { DefinirRestrictionsApiWindows(DescriptionSystemeLinux()); }

void DefinirRestrictionsApiWindows(const TypeDescriptionSysteme& systeme) {
  TypeRestrictionsApiWindows& r = RestrictionsApiWindows();
  // Definies is set by every calculation, even one that sets no other flag, so it alone tells a
  // filled record from an empty one.
  if (r.Definies) return;
  r = CalculerRestrictionsApiWindows(systeme);
}

// Resets the object in place, so references obtained earlier stay valid.
void OublierRestrictionsApiWindows() { RestrictionsApiWindows() = TypeRestrictionsApiWindows(); }
