/*
 * Keeps a local copy of a server's TCP security so that pages can read it without a call to the
 * server. Each operation looks the service up again through GetConnexion, which the subclass
 * supplies, then the interlocutor's list of proxies. Nothing is sent when a link of that chain is
 * absent.
 */
#include "ServeursAdministres/Administration/GestionASCacheParametresSecurite.h"

#include "Communication/Services/ProxyServiceInvocable.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"

IPtr<IServiceSecuriteServeurTCP> TGestionCacheParametresSecurite::Service() {
  IPtr<IInterlocuteur> interlocuteur;
  if (!GetConnexion(interlocuteur) || !interlocuteur || !interlocuteur->GetListeProxies()) return nullptr;
  IPtr<IInterface> trouve;
  // The lookup answers a plain IInterface; the cast below holds because the proxy was requested by
  // this very interface's IID, so the two must change together.
  if (!interlocuteur->GetListeProxies()->TryGetServiceDeGuid(IServiceSecuriteServeurTCP::IID, trouve) || !trouve)
    return nullptr;
  return IPtr<IServiceSecuriteServeurTCP>(static_cast<IServiceSecuriteServeurTCP*>(trouve.get()));
}

bool TGestionCacheParametresSecurite::GetServiceSecurite(IPtr<IServiceSecuriteServeurTCP>& AService) {
  AService = Service();
  return AService != nullptr;
}

void TGestionCacheParametresSecurite::GetParametresCache(int32_t& ANiveauSecurite, bool& AFiltrageDesApplications,
                                                         bool& AGererParInterdiction,
                                                         TypeParametreInterdictionApplication& AInterdictionApplication,
                                                         TypeBlocsIpBlacklistage& ABlocsIpBlacklistage,
                                                         bool& AConsistant) const {
  ANiveauSecurite = FNiveauSecurite;
  AFiltrageDesApplications = FFiltrageDesApplications;
  AGererParInterdiction = FGererParInterdiction;
  AInterdictionApplication = FInterdictionApplication;
  ABlocsIpBlacklistage = FBlocsIpBlacklistage;
  AConsistant = FConsistant;
}

void TGestionCacheParametresSecurite::EffacerBlackList() {
  IPtr<IServiceSecuriteServeurTCP> service;
  if (!GetServiceSecurite(service)) return;
  try {
    service->EffacerBlackList();
    // Inside the try, so a failure while reading again is shown as an alert too, even though the
    // list has already been cleared.
    Actualiser();
  } catch (const Exception& erreur) {
    MessageAlerte(erreur.Message());
  }
}

void TGestionCacheParametresSecurite::Actualiser() {
  const auto service = Service();
  if (!service) return;
  service->GetParametres(FNiveauSecurite, FFiltrageDesApplications, FGererParInterdiction, FInterdictionApplication,
                         FBlocsIpBlacklistage, FConsistant);
  // The reads are separate calls: if this one raises, the parameters above are already new while
  // the workstations and dates are still the earlier ones. FCharge is set last, so a first refresh
  // that fails midway leaves it false.
  FPostesConnectes = service->GetListePostesConnectes();
  FDatesSaturation = service->GetDatesSaturation();
  FCharge = true;
}

TGestionASCacheParametresSecurite::TGestionASCacheParametresSecurite(TGestionServeurAdministreSignale* AServeur,
                                                                     int32_t ARoles)
    : FServeur(AServeur), FRoles(ARoles) {}

void TGestionASCacheParametresSecurite::AfterConstruction() {
  TGestionCacheParametresSecurite::AfterConstruction();
  // The key is the base's class, named explicitly, so a lookup has to use that class and not the
  // derived one.
  FServeur->EnregistrerAssistant(TGestionCacheParametresSecurite::StaticClass(), this, true, true, true);
}

bool TGestionASCacheParametresSecurite::GetConnexion(IPtr<IInterlocuteur>& AInterlocuteur) {
  // Asked of the server at each call and not kept here, so a later call uses whichever
  // interlocutor the server then gives for these roles.
  AInterlocuteur = FServeur->GetInterlocuteurDeRole(FRoles);
  return AInterlocuteur != nullptr;
}
