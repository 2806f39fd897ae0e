/*
 * Ties a subscriber to the multicast it holds, from the end of its construction until Desabonner.
 */
#include "Communication/I_NotifsRetablissementConnexion.h"

TAbonneGestionRetablissementConnexion::TAbonneGestionRetablissementConnexion(
    const IPtr<IInvocateurMultiple<IAbonneGestionRetablissementConnexion_>>& AInvocateurMultiple)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FInvocateurMultiple(AInvocateurMultiple) {}

void TAbonneGestionRetablissementConnexion::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  if (FInvocateurMultiple) FInvocateurMultiple->AjouterAbonne(CommeIInterface(), false);
}

void TAbonneGestionRetablissementConnexion::Desabonner() {
  // Passes the same IInterface view as the subscription did, so that both calls name the same
  // subscriber.
  if (FInvocateurMultiple) FInvocateurMultiple->RetirerAbonne(CommeIInterface());
}
