#pragma once
// What the server pages share: the refresh of a page by the server's refresh service, which forgets a page that
// went, and the lookup of a remote service of the server.

#include "Application/ServiceTalmeoActualisation.h"
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"

#include <QPointer>

// Asks APage to refresh (its Actualiser) while it lives.
template <class TPage>
class TActualisablePage : public TObjetInterfacable, public IActualisable {
  ORQ_INTERFACES(TActualisablePage, TObjetInterfacable, IActualisable)

 public:
  explicit TActualisablePage(TPage* APage) : TObjetInterfacable(TLiberation::AuDernierRelease), FPage(APage) {}
  void Actualiser() override {
    if (FPage) FPage->Actualiser();
  }

 private:
  QPointer<TPage> FPage;
};

// The server's proxy of the service I; none while the server is away or does not offer it.
template <class I>
IPtr<I> ServiceDuServeur(TGestionServeurAdministre* AServeur) {
  auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(AServeur);
  IPtr<IInterface> trouve;
  if (!serveur || !serveur->TryGetServiceDeGuid(I::IID, trouve) || !trouve) return nullptr;
  return IPtr<I>(static_cast<I*>(trouve.get()));
}
