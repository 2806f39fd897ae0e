/*
 * Offers one interlocutor's proxies to another and loads them on the calling side.
 * PublierServicesInterlocuteur creates the two services, which publish themselves, and
 * RecupererProxies answers with the proxies for the caller's client kind. ChargerProxiesDistants
 * builds its own management proxy, fetches the other side's proxies through it, binds them to the
 * invoker and files them locally, then runs the constraints check. Both sides build the management
 * proxy with ProxyGestion, so they must be given the same format.
 */
#include "Communication/ServiceGestionProxies.h"

#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Communication/Services/SerialisationAuto.h"

namespace {

IPtr<TProxyGeneriqueServiceInvocable> ProxyGestion(TypeClasseFormatSerialisation AFormat) {
  return CreerInterface<TProxyGeneriqueServiceInvocable>(
      TInfoServiceInvocableAuto::De<IServiceGestionProxies>(AutorisationsServiceGestionProxies).get(), TypeDeClientAucun,
      false, AFormat);
}

// The calling interface of a calling-side proxy.
template <class I>
IPtr<I> InterfaceDe(IProxyServiceInvocable* AProxy) {
  // The pointer comes back already cast to I, as the IID asked for is I's own, so the static_cast
  // from void* is valid. Adopter takes over the reference that QueryInterface counted.
  void* appel = nullptr;
  if (AProxy->QueryInterface(I::IID, &appel) != S_OK) throw EInvalidCast();
  return IPtr<I>::Adopter(static_cast<I*>(appel));
}

// The process-wide description of the constraints service, whose one method travels under the built-in key: the
// calling side's proxies, read from the wire, use this local description too, so both sides expect the same word.
IPtr<IInfoServiceInvocable> DescriptionVerificationContraintes() {
  // Built once, at the first call; the option word is set before the description is handed out.
  // The text searched for must stay equal to the method name declared in the interface.
  static const IPtr<IInfoServiceInvocable> description = [] {
    IPtr<IInfoServiceInvocable> d = DescriptionLocale<IServiceVerificationContraintesApplicatives>();
    d->ChercherMethode(QStringLiteral("VerifierContraintesApplicatives"))->AutorisationsSpeciales = OptionsVerificationContraintes;
    return d;
  }();
  return description;
}

}  // namespace

void TServiceGestionProxies::RecupererProxies(uint32_t ATypeDeClient, TypeTableauProxies& ATableauProxies,
                                              IPtr<IGestionDonneesAnnexes>& AGestion, TypeTableauProxies& ATableauProxiesNotif) {
  ATableauProxies = ListeProxies()->TableauProxies(ATypeDeClient);
  AGestion = FAvecGestion->GetGestionDonneesAnnexes();
  // Without a notification manager the answer is an empty list, which the caller's loop simply
  // passes through.
  ATableauProxiesNotif = FGestionnaireCS ? FGestionnaireCS->TableauProxies(ATypeDeClient) : TypeTableauProxies();
}

void TServiceGestionProxies::DeclarerProxies() { Publier(ProxyGestion(FFormat).get()); }

void TServiceVerificationContraintesApplicatives::DeclarerProxies() {
  // Unlike the management proxy, this one is offered to every client kind: the caller receives it
  // in the answer and finds it in its list by GUID.
  Publier(CreerInterface<TProxyGeneriqueServiceInvocable>(DescriptionVerificationContraintes().get(), TousTypesDeClient, false)
              .get());
}

void PublierServicesInterlocuteur(IInterlocuteur* AInterlocuteur, IAvecGestionDonneesAnnexes* AAvecGestion,
                                  TypeClasseFormatSerialisation AFormat) {
  // Each publishes itself in the list, which holds it.
  CreerInterface<TServiceGestionProxies>(AInterlocuteur->GetListeProxies(), AInterlocuteur->GetGestionnaireInvocateursMultiples(),
                                         AAvecGestion, AFormat);
  CreerInterface<TServiceVerificationContraintesApplicatives>(AInterlocuteur->GetListeProxies(), AInterlocuteur);
}

void ChargerProxiesDistants(TListeProxiesServicesInvocables& AListe, IInvocateurService* AInvocateur,
                            TGestionnaireInvocateursMultiplesCS* AGestionnaireCS, TypeClasseFormatSerialisation AFormat,
                            IPtr<IGestionDonneesAnnexes>& AGestion) {
  DeclarerMetaInfoServicesCommunication();
  // Called only to build the description before the answer is read.
  DescriptionVerificationContraintes();
  const IPtr<TProxyGeneriqueServiceInvocable> proxy = ProxyGestion(AFormat);
  proxy->SetInvocateur(AInvocateur);
  TypeTableauProxies services;
  TypeTableauProxies notifications;
  InterfaceDe<IServiceGestionProxies>(proxy.get())->RecupererProxies(AInvocateur->GetTypeDeClient(), services, AGestion,
                                                                      notifications);
  // An empty entry of the answer is no service: it is passed over.
  for (const IPtr<IProxyServiceInvocable>& service : services) {
    if (!service) continue;
    // Bound before it enters the list, so a service looked up there already has its invoker.
    service->SetInvocateur(AInvocateur);
    AListe.AjouterProxy(service.get());
  }
  if (AGestionnaireCS)
    for (const IPtr<IProxyServiceInvocable>& notification : notifications)
      if (notification) AGestionnaireCS->AjouterProxy(notification.get(), apiProxyDelencheInvocateur);
  // Comes last because the service is looked up among the proxies just added; when it is absent
  // the check is skipped. A refusal leaves by exception, with AListe and AGestion already filled.
  IPtr<IInterface> contraintes;
  if (AListe.TryGetServiceDeGuid(IServiceVerificationContraintesApplicatives::IID, contraintes))
    IPtr<IServiceVerificationContraintesApplicatives>(static_cast<IServiceVerificationContraintesApplicatives*>(contraintes.get()))
        ->VerifierContraintesApplicatives();
}
