/*
 * Holds a console-side copy of a server's TCP security settings and connected workstations, read
 * through the server's IServiceSecuriteServeurTCP proxy. Each refresh asks for the interlocutor
 * and looks the proxy up again, so no service pointer outlives a refresh. The derived class
 * supplies the interlocutor from its server and roles, and registers itself with that server to be
 * refreshed.
 */
#include "ServeursAdministres/GestionASCacheParametresSecurite.h"

#include "Communication/ProxyServiceInvocable.h"
#include "ServeursAdministres/GestionServeurAdministreSignale.h"

IPtr<IServiceSecuriteServeurTCP> TGestionCacheParametresSecurite::Service() {
  IPtr<IInterlocuteur> interlocuteur;
  if (!GetInterlocuteur(interlocuteur) || !interlocuteur || !interlocuteur->GetListeProxies()) return nullptr;
  IPtr<IInterface> trouve;
  if (!interlocuteur->GetListeProxies()->TryGetServiceDeGuid(IServiceSecuriteServeurTCP::IID, trouve) || !trouve)
    return nullptr;
  return IPtr<IServiceSecuriteServeurTCP>(static_cast<IServiceSecuriteServeurTCP*>(trouve.get()));
}

void TGestionCacheParametresSecurite::Actualiser() {
  const auto service = Service();
  // With no interlocutor or no such proxy, the values of the last successful read stay in place
  // and FCharge keeps its state.
  if (!service) return;
  service->GetParametres(FNiveauSecurite, FFiltrageDesApplications, FGererParInterdiction, FInterdictionApplication,
                         FBlocsIpBlacklistage, FConsistant);
  FModePasDeBlackListage = service->GetModePasDeBlackListage();
  FModeBlackListageMachine = service->GetModeBlackListageMachine();
  FPostesConnectes = service->GetListePostesConnectes();
  FDatesSaturation = service->GetDatesSaturation();
  FCharge = true;
}

TGestionASCacheParametresSecurite::TGestionASCacheParametresSecurite(TGestionServeurAdministreSignale* AServeur,
                                                                     int32_t ARoles)
    : FServeur(AServeur), FRoles(ARoles) {}

void TGestionASCacheParametresSecurite::AfterConstruction() {
  TGestionCacheParametresSecurite::AfterConstruction();
  // Registered under the base class, so a lookup by TGestionCacheParametresSecurite finds it. The
  // three flags ask for refreshes, with priority, and for the server to hold the object.
  FServeur->EnregistrerAssistant(TGestionCacheParametresSecurite::StaticClass(), this, true, true, true);
}

bool TGestionASCacheParametresSecurite::GetInterlocuteur(IPtr<IInterlocuteur>& AInterlocuteur) {
  AInterlocuteur = FServeur->GetInterlocuteurDeRole(FRoles);
  return AInterlocuteur != nullptr;
}
