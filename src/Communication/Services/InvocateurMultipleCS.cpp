/*
 * Ties each proxy to the multicast invoker of its service, found through the locally declared
 * description. One direction gives the proxy the invoker's broadcaster as its served object, the
 * other adds the proxy's call interface to the invoker's subscribers. AjouterProxy also records
 * the proxy here, whereas AbonnerProxies ties proxies that stay in the other manager's list, so
 * that only DesabonnerProxies undoes those ties.
 */
#include "Communication/Services/InvocateurMultipleCS.h"

TGestionnaireInvocateursMultiplesCS::~TGestionnaireInvocateursMultiplesCS() { ViderListeProxies(); }

IPtr<IInvocateurMultipleInterface> TGestionnaireInvocateursMultiplesCS::InvocateurDuProxy(IProxyServiceInvocable* AProxy) {
  const IPtr<IInfoServiceInvocable> description = ChercherDescriptionLocale(AProxy->GetGuidService());
  if (!description) return nullptr;
  return InvocateurDescription(description.get());
}

namespace {

// The proxy's generated call interface, queried with its service GUID.
IPtr<IInterface> InterfaceAppel(IProxyServiceInvocable* AProxy) {
  IInterface* appel = nullptr;
  if (AProxy->QueryInterface(AProxy->GetGuidService(), reinterpret_cast<void**>(&appel)) != S_OK) return nullptr;
  return IPtr<IInterface>::Adopter(appel);
}

}  // namespace

void TGestionnaireInvocateursMultiplesCS::Associer(IProxyServiceInvocable* AProxy, TypeAssocProxyInvocateurMultiple AAssoc) {
  const IPtr<IInvocateurMultipleInterface> invocateur = InvocateurDuProxy(AProxy);
  // A service that is not declared here leaves the proxy as it was, without an error.
  if (!invocateur) return;
  if (AAssoc == apiProxyDelencheInvocateur) {
    AProxy->SetObjetServi(invocateur->DiffuseurInterface().get());
  } else if (const IPtr<IInterface> appel = InterfaceAppel(AProxy)) {
    invocateur->AjouterAbonne(appel.get(), false);
  }
}

void TGestionnaireInvocateursMultiplesCS::Dissocier(IProxyServiceInvocable* AProxy) {
  // Any served object is taken as the sign of apiProxyDelencheInvocateur, and the subscribers are
  // then not looked at.
  if (AProxy->GetObjetServi()) {
    AProxy->SetObjetServi(nullptr);
    return;
  }
  const IPtr<IInvocateurMultipleInterface> invocateur = InvocateurDuProxy(AProxy);
  if (!invocateur) return;
  if (const IPtr<IInterface> appel = InterfaceAppel(AProxy)) invocateur->RetirerAbonne(appel.get());
}

void TGestionnaireInvocateursMultiplesCS::AjouterProxy(IProxyServiceInvocable* AProxy, TypeAssocProxyInvocateurMultiple AAssoc) {
  FListeProxies.AjouterProxy(AProxy);
  Associer(AProxy, AAssoc);
}

void TGestionnaireInvocateursMultiplesCS::ViderListeProxies() {
  // Vider forgets the proxies, so they are dissociated while the list can still give them.
  for (const IPtr<IProxyServiceInvocable>& proxy : FListeProxies.TableauProxies(TousTypesDeClient)) Dissocier(proxy.get());
  FListeProxies.Vider();
}

void TGestionnaireInvocateursMultiplesCS::AbonnerProxies(TGestionnaireInvocateursMultiplesCS& AGestInvocateursCS,
                                                         TypeAssocProxyInvocateurMultiple AAssoc) {
  for (const IPtr<IProxyServiceInvocable>& proxy : AGestInvocateursCS.FListeProxies.TableauProxies(TousTypesDeClient))
    Associer(proxy.get(), AAssoc);
}

void TGestionnaireInvocateursMultiplesCS::DesabonnerProxies(TGestionnaireInvocateursMultiplesCS& AGestInvocateursCS) {
  for (const IPtr<IProxyServiceInvocable>& proxy : AGestInvocateursCS.FListeProxies.TableauProxies(TousTypesDeClient))
    Dissocier(proxy.get());
}

void TDeclProxyNotification::DeclarerProxy(IProxyServiceInvocable* AProxy) {
  // Set before the proxy becomes a subscriber: from then on a notification may reach it, and a
  // generic proxy called without an invoker raises.
  AProxy->SetInvocateur(FInvocateurService.get());
  FGestInvocateursCS->AjouterProxy(AProxy, apiInvocateurDelencheProxy);
}
