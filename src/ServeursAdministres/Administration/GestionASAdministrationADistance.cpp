/*
 * Registers with its server once construction is complete, then copies the remote-administration
 * settings into fields that are read between refreshes.
 */
#include "ServeursAdministres/Administration/GestionASAdministrationADistance.h"

#include "ServeursAdministres/ServicesServeurAdministre.h"

TGestionASAdministrationADistance::TGestionASAdministrationADistance(TGestionServeurAdministreSignale* AServeur)
    : TObjetInterfacable(TLiberation::ParProprietaire), FServeur(AServeur) {}

void TGestionASAdministrationADistance::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  FServeur->EnregistrerAssistant(StaticClass(), this, true, true, true);
}

void TGestionASAdministrationADistance::Actualiser() {
  const auto service = ServiceServeurSiRecense<IServiceASAdministrationDistance>(FServeur);
  if (!service) return;
  // Emptied only once the service is found; if the call then raises, the former blocks and message
  // are already gone.
  FBlocsIpAutorisees.clear();
  FMessage.clear();
  service->GetParametresAdministration(FParametresAdministration, FBlocsIpAutorisees, FMessage);
}
