#pragma once
// Serves one more service on every interlocutor the test server makes from now on, besides what it served
// already: a TService made over the scripted state, behind the proxy of the interface I. Test equipment only.

#include "Communication/Interlocuteurs/Interlocuteur.h"
#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "ServeurEssai/ServeurOrqEssai.h"

namespace serveur_essai {

template <class I, class TService, class TEtat>
void AjouterServiceEssai(TServeurOrqEssai& AServeur, TEtat* AEtat) {
  auto precedent = AServeur.SurNouvelInterlocuteur;
  AServeur.SurNouvelInterlocuteur = [precedent, AEtat](TInterlocuteur* AInterlocuteur) {
    if (precedent) precedent(AInterlocuteur);
    const auto service = CreerInterface<TService>(AEtat);
    const auto proxy =
        CreerInterface<TProxyGeneriqueServiceInvocable>(DescriptionLocale<I>().get(), TousTypesDeClient, false);
    proxy->SetObjetServi(static_cast<I*>(service.get()));
    AInterlocuteur->GetListeProxies()->AjouterProxy(proxy.get());
  };
}

}  // namespace serveur_essai
