#pragma once
// The scheduled-update notifier: it knows when the next silent update at a fixed hour will happen and warns its
// subscriber two hours and then five minutes before it, once each, and again when a warned update is cancelled. A
// schedule still current three minutes after its time is dropped. An idle-time service drives the warnings; the
// clock is Horloge(), so that tests drive it. Main thread only.

#include "Application/InformationApplication.h"
#include "Application/ServicesApplication.h"
#include "Application/Version.h"
#include "ServeursAdministres/Messages/NotificationsServeurAdministre.h"

#include <array>
#include <cstdint>

// The warning delays, by nature, and how long a schedule stays current after its time.
inline constexpr std::array<int64_t, 2> DelaisAvantMajMs = {7200000, 300000};
inline constexpr int64_t DelaiPeremptionMajMs = 180000;

class TNotificateurMajProgrammee {
 public:
  // Registers its idle-time service.
  explicit TNotificateurMajProgrammee(const IPtr<IAbonneClientSvcMaj>& AAbonne);
  // Removes it.
  ~TNotificateurMajProgrammee();
  TNotificateurMajProgrammee(const TNotificateurMajProgrammee&) = delete;
  TNotificateurMajProgrammee& operator=(const TNotificateurMajProgrammee&) = delete;

  // The version always; the rest only when the hour (minutes after midnight) changes. An hour at or before the
  // current time goes to tomorrow.
  void SetProchaineMaj(TypeProduitTalmeo AProduit, TypeGenreApplicationTalmeo AGenreApp, const TypeVersion& AVersion,
                       int32_t AHeureMaj);
  // Nothing scheduled; a cancellation is announced at the next check when a warning was given.
  void AnnulerMaj();
  // Whether an update comes within two hours, with its warning's nature; marks nothing.
  bool MajProgrammee(TypeProduitTalmeo& AProduit, TypeGenreApplicationTalmeo& AGenreApp, TypeVersion& AVersion,
                     int32_t& ANbSecondesAvantMaj, TypeNatureDelaiAvantMaj& ANatureDelai) const;
  // The check of each idle pass.
  void Verifier();

  int32_t HeureMaj() const { return FHeureMaj; }
  int64_t TickCountProchaineMaj() const { return FTickcountProchaineMaj; }

 private:
  IPtr<IAbonneClientSvcMaj> FAbonne;
  TypeProduitTalmeo FProduit = ZKV_NONASSIGNE;
  TypeGenreApplicationTalmeo FGenreApp = GAT_Monoposte;
  TypeVersion FVersion;
  int32_t FHeureMaj = -1;
  IPtr<IServiceTalmeo> FServiceTalmeo;
  int64_t FTickcountProchaineMaj = 0;
  std::array<bool, 2> FNotifieDeMajProgrammee = {false, false};
  bool FNotifierMajAnnulee = false;
};
