/*
 * Replaces the attached service while the invocation stack and the two subscriber invokers stay
 * with the connector, so subscriptions outlive each service. Attaching, changing and detaching all
 * pass through SetService, which takes the old service down completely before it wires the new
 * one.
 */
#include "Communication/ConnecteurServiceCommunication.h"

TConnecteurServiceCommunication::TConnecteurServiceCommunication(
    const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs, uint32_t AVersionProtocole)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FFabriqueInvocateurs(AFabriqueInvocateurs),
      FVersionProtocole(AVersionProtocole),
      FPile(CreerUnique<TPileInvocationsMultiples>()),
      FAbonnes(CreerInvocateurMultiple<IAbonneCommunication>(geiPoursuivre, FPile.get())),
      FAbonnesDemandesDifferees(CreerInvocateurMultiple<IAbonneServiceAvecDemandesDifferees>(geiPoursuivre, FPile.get())) {
}

TConnecteurServiceCommunication::~TConnecteurServiceCommunication() {
  // Must come first: the service was given the raw stack pointer and the invokers, and SetService
  // takes them back while they still exist.
  Detacher();
  FAbonnes = nullptr;
  FAbonnesDemandesDifferees = nullptr;
}

void TConnecteurServiceCommunication::SetService(const IPtr<IServiceCommunication>& AService) {
  if (AService == FService) return;
  // FService is emptied before the stop begins, so a request made through the connector meanwhile
  // finds no service and is dropped.
  if (const IPtr<IServiceCommunication> ancien = std::exchange(FService, nullptr)) {
    while (ancien->GetActif()) ancien->SetActif(false);
    TServicesApplication::Enlever(IPtr<IServiceTalmeo>(ancien.get()));
    ancien->SetPileInvocationsMultiples(nullptr);
    ancien->SetInvocateurAbonnes(nullptr);
    ancien->SetInvocateurDemandesDifferees(nullptr);
  }
  FService = AService;
  if (!FService) return;
  FService->SetPileInvocationsMultiples(FPile.get());
  FService->SetInvocateurAbonnes(FAbonnes);
  FService->SetInvocateurDemandesDifferees(FAbonnesDemandesDifferees);
  TServicesApplication::Ajouter(IPtr<IServiceTalmeo>(FService.get()), dsiIdle, psiIndifferent, false);
}
