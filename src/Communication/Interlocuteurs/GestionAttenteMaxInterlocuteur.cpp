/*
 * Keeps the list of pending exchanges and switches an idle service on when the list gets its first
 * entry and off when it loses its last. Each idle turn goes through the service to
 * VerifierEchanges, where TTimeoutInterlocuteur compares the clock with its deadline.
 */
#include "Communication/Interlocuteurs/GestionAttenteMaxInterlocuteur.h"

#include "Plateforme/Horloge.h"
#include "Texte/Options/OptionsLibrairies.h"

namespace {

// Runs its manager's check on the application's idle turns.
class TServiceAttenteMaxInterlocuteur : public TServiceTalmeoNonReentrant {
 public:
  explicit TServiceAttenteMaxInterlocuteur(TGestionAttenteMaxInterlocuteur* AGestionnaire) : FGestionnaire(AGestionnaire) {}
  bool Executer() override {
    if (FGestionnaire) FGestionnaire->VerifierEchanges();
    return true;
  }
  TGestionAttenteMaxInterlocuteur* FGestionnaire;  // not counted: the manager removes the service before it goes
};

}  // namespace

TGestionAttenteMaxInterlocuteur::TGestionAttenteMaxInterlocuteur() : TObjetInterfacable(TLiberation::AuDernierRelease) {
  FService = IPtr<IServiceTalmeo>(CreerInterface<TServiceAttenteMaxInterlocuteur>(this));
  TServicesApplication::Ajouter(FService, dsiIdle, psiIndifferent, false);
}

TGestionAttenteMaxInterlocuteur::~TGestionAttenteMaxInterlocuteur() {
  FService->SetActif(false);
  // The service is counted and may outlive its manager, so its plain pointer is cleared and a late
  // Executer does nothing.
  static_cast<TServiceAttenteMaxInterlocuteur*>(FService.get())->FGestionnaire = nullptr;
  TServicesApplication::Enlever(FService);
}

void TGestionAttenteMaxInterlocuteur::DebutEchange(IInterlocuteur* AInterlocuteur, const TGUID& AIdSource,
                                                   const TGUID& AIdCible, int32_t AIdEchange, int32_t AOptions) {
  if (FInterruption) throw Exception(GestionAttenteMaxInterlocuteur_RS_InterruptionEnCours.Texte());
  FEchanges.append(IPtr<IInfoEchangeInterlocuteur>(
      CreerInterface<TInfoEchangeInterlocuteur>(AInterlocuteur, AIdSource, AIdCible, AIdEchange, AOptions)));
  // True only when the list was empty before, so a later exchange does not move the deadline.
  if (FEchanges.size() == 1) DemarrerSurveillance();
}

void TGestionAttenteMaxInterlocuteur::FinEchange(IInterlocuteur* AInterlocuteur, int32_t AIdEchange) {
  for (qsizetype i = 0; i < FEchanges.size(); ++i) {
    // Both must match, as the number alone does not tell two interlocutors apart.
    if (FEchanges[i]->GetInterlocuteur().get() != AInterlocuteur || FEchanges[i]->GetIdEchange() != AIdEchange) continue;
    FEchanges.removeAt(i);
    if (FEchanges.isEmpty()) ArreterSurveillance();
    return;
  }
}

void TGestionAttenteMaxInterlocuteur::InterrompreEchanges(const QString& AMessage) {
  if (FInterruption) return;
  FInterruption = true;
  // Works on a copy, since an interrupted caller may call FinEchange and shorten FEchanges during
  // the loop.
  const QList<IPtr<IInfoEchangeInterlocuteur>> echanges = FEchanges;
  for (const IPtr<IInfoEchangeInterlocuteur>& echange : echanges) echange->InterrompreEchange(AMessage);
}

void TGestionAttenteMaxInterlocuteur::DemarrerSurveillance() { FService->SetActif(true); }

void TGestionAttenteMaxInterlocuteur::ArreterSurveillance() {
  // Reached once the list is empty, which lets new exchanges in again.
  FInterruption = false;
  FService->SetActif(false);
}

TTimeoutInterlocuteur::TTimeoutInterlocuteur() : FDureeMax(OptionsLibrairies()->Interlocuteur.DelaiAttenteMax) {}

void TTimeoutInterlocuteur::DemarrerSurveillance() {
  TGestionAttenteMaxInterlocuteur::DemarrerSurveillance();
  // With a limit of 5000 and a tick count of 1000, the deadline is 6000: a check at 6000 passes,
  // one at 6001 interrupts.
  FEcheance = FDureeMax == 0 ? INT64_MAX : Horloge().TickCount() + FDureeMax;
}

void TTimeoutInterlocuteur::VerifierEchanges() {
  if (FEcheance == INT64_MAX) return;
  if (Horloge().TickCount() > FEcheance) InterrompreEchanges(TimeoutInterlocuteur_RS_DureeMaxDepassee.Texte());
}
