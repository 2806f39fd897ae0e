/*
 * Warns a subscriber, from idle-time passes, that a fixed-hour update is near. SetProchaineMaj
 * turns an hour into a tick-count deadline, and Verifier compares it with the current tick count
 * on each pass, sending warnings and pending cancellations. An hour of -1 means nothing is
 * scheduled, and both Verifier and MajProgrammee test it before using the deadline.
 */
#include "ServeursAdministres/MisesAJour/NotificateurMajProgrammee.h"

#include "Plateforme/Horloge.h"

#include <cmath>

namespace {

// Holds a bare pointer to the notifier. Oublier clears it, so an Executer that still comes after
// the notifier's destruction does nothing.
class TServiceTalmeoNotificateurMajProgrammee : public TServiceTalmeoNonReentrant {
 public:
  explicit TServiceTalmeoNotificateurMajProgrammee(TNotificateurMajProgrammee* ANotificateur)
      : FNotificateur(ANotificateur) {}
  void Oublier() { FNotificateur = nullptr; }
  bool Executer() override {
    if (FNotificateur) FNotificateur->Verifier();
    return true;
  }

 private:
  TNotificateurMajProgrammee* FNotificateur;
};

constexpr int64_t MsParJourNotificateurMaj = 86400000;

}  // namespace

TNotificateurMajProgrammee::TNotificateurMajProgrammee(const IPtr<IAbonneClientSvcMaj>& AAbonne) : FAbonne(AAbonne) {
  FServiceTalmeo = IPtr<IServiceTalmeo>(CreerInterface<TServiceTalmeoNotificateurMajProgrammee>(this).get());
  TServicesApplication::Ajouter(FServiceTalmeo, dsiIdle, psiIndifferent, true);
}

TNotificateurMajProgrammee::~TNotificateurMajProgrammee() {
  // Cut first, because the service is reference-counted and may outlive this object while someone
  // else holds it.
  static_cast<TServiceTalmeoNotificateurMajProgrammee*>(FServiceTalmeo.get())->Oublier();
  FServiceTalmeo->SetActif(false);
  TServicesApplication::Enlever(FServiceTalmeo);
}

void TNotificateurMajProgrammee::SetProchaineMaj(TypeProduitTalmeo AProduit, TypeGenreApplicationTalmeo AGenreApp,
                                                 const TypeVersion& AVersion, int32_t AHeureMaj) {
  FVersion = AVersion;
  if (AHeureMaj == FHeureMaj) return;
  AnnulerMaj();
  FProduit = AProduit;
  FGenreApp = AGenreApp;
  FHeureMaj = AHeureMaj;
  // The tick count of the local time x, taken from the same clock as the tick count itself.
  const TDateTime maintenant = Horloge().Maintenant();
  TDateTime x = std::floor(maintenant) + AHeureMaj / 1440.0;
  if (maintenant >= x) x += 1;
  // TDateTime counts in days, hence the factor. At 23:30 with AHeureMaj = 60, x is 01:00 tomorrow
  // and the deadline lies 5,400,000 ms ahead.
  FTickcountProchaineMaj = Horloge().TickCount() + std::llround((x - maintenant) * MsParJourNotificateurMaj);
}

void TNotificateurMajProgrammee::AnnulerMaj() {
  FHeureMaj = -1;
  for (bool& notifie : FNotifieDeMajProgrammee) {
    if (!notifie) continue;
    notifie = false;
    // Only raised here; Verifier makes the announcement, unless a new warning goes out first and
    // replaces it.
    FNotifierMajAnnulee = true;
  }
}

bool TNotificateurMajProgrammee::MajProgrammee(TypeProduitTalmeo& AProduit, TypeGenreApplicationTalmeo& AGenreApp,
                                               TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                                               TypeNatureDelaiAvantMaj& ANatureDelai) const {
  AVersion = TypeVersion();
  if (FHeureMaj == -1) return false;
  const int64_t reste = FTickcountProchaineMaj - Horloge().TickCount();
  if (reste <= -DelaiPeremptionMajMs || reste > DelaisAvantMajMs[ndmDelaiLong]) return false;
  ANatureDelai = reste <= DelaisAvantMajMs[ndmDelaiCourt] ? ndmDelaiCourt : ndmDelaiLong;
  AProduit = FProduit;
  AGenreApp = FGenreApp;
  AVersion = FVersion;
  // Negative once the hour has passed: 60 seconds late gives -60.
  ANbSecondesAvantMaj = static_cast<int32_t>(reste / 1000);
  return true;
}

void TNotificateurMajProgrammee::Verifier() {
  if (FHeureMaj != -1) {
    const int64_t reste = FTickcountProchaineMaj - Horloge().TickCount();
    if (reste <= -DelaiPeremptionMajMs) {
      // Frees the hour too, so that SetProchaineMaj accepts the same one again for the next day.
      AnnulerMaj();
    } else {
      // Shortest delay first, and the break stops there: a schedule set four minutes ahead gives
      // the short warning only.
      for (const TypeNatureDelaiAvantMaj nature : {ndmDelaiCourt, ndmDelaiLong}) {
        if (reste > DelaisAvantMajMs[nature]) continue;
        if (!FNotifieDeMajProgrammee[nature]) {
          FNotifieDeMajProgrammee[nature] = true;
          FNotifierMajAnnulee = false;
          FAbonne->SurMajProgrammee(FProduit, FGenreApp, FVersion.EnOctets(), static_cast<int32_t>(reste / 1000),
                                    nature);
        }
        break;
      }
    }
  }
  if (FNotifierMajAnnulee) {
    FNotifierMajAnnulee = false;
    FAbonne->SurMajAnnulee();
  }
}
