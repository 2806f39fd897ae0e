#pragma once
// Multicast invokers tied to the proxies of a connection, so that notifications cross the link either way: a
// proxy whose calls the other side makes reaches the local subscribers (apiProxyDelencheInvocateur), or a
// proxy subscribes to local notifications and forwards them (apiInvocateurDelencheProxy).

#include "Communication/Services/ProxyServiceInvocable.h"
#include "Serialisation/Services/InvocateurMultiple.h"

enum TypeAssocProxyInvocateurMultiple { apiProxyDelencheInvocateur, apiInvocateurDelencheProxy };

class TGestionnaireInvocateursMultiplesCS : public TGestionnaireInvocateursMultiples {
  ORQ_CLASSE(TGestionnaireInvocateursMultiplesCS, TGestionnaireInvocateursMultiples)

 public:
  TGestionnaireInvocateursMultiplesCS() : TGestionnaireInvocateursMultiples(geiAbandonner) {}
  // Dissociates every proxy.
  ~TGestionnaireInvocateursMultiplesCS() override;

  void AjouterProxy(IProxyServiceInvocable* AProxy, TypeAssocProxyInvocateurMultiple AAssoc);
  QList<IPtr<IProxyServiceInvocable>> TableauProxies(uint32_t ATypeDeClient) const {
    return FListeProxies.TableauProxies(ATypeDeClient);
  }
  TListeProxiesServicesInvocables& ListeProxies() { return FListeProxies; }
  // Every proxy is dissociated, then the list emptied.
  void ViderListeProxies();
  // The proxies of the other manager associated with, or dissociated from, this manager's invokers.
  void AbonnerProxies(TGestionnaireInvocateursMultiplesCS& AGestInvocateursCS, TypeAssocProxyInvocateurMultiple AAssoc);
  void DesabonnerProxies(TGestionnaireInvocateursMultiplesCS& AGestInvocateursCS);

 private:
  void Associer(IProxyServiceInvocable* AProxy, TypeAssocProxyInvocateurMultiple AAssoc);
  void Dissocier(IProxyServiceInvocable* AProxy);
  // The invoker of the proxy's service, by its GUID; none when the service is not declared here.
  IPtr<IInvocateurMultipleInterface> InvocateurDuProxy(IProxyServiceInvocable* AProxy);

  TListeProxiesServicesInvocables FListeProxies;
};

// The base of the one-shot objects that declare notification proxies: made with Declarer, it runs
// DefinirProxies and is freed at once.
class TDeclProxyNotification : public TObject {
  ORQ_CLASSE(TDeclProxyNotification, TObject)

 public:
  TDeclProxyNotification(TGestionnaireInvocateursMultiplesCS* AGestInvocateursCS, IInvocateurService* AInvocateurService)
      : FGestInvocateursCS(AGestInvocateursCS), FInvocateurService(AInvocateurService) {}
  ~TDeclProxyNotification() override = default;

  template <class T, class... Arguments>
  static void Declarer(Arguments&&... arguments) {
    const std::unique_ptr<T> declarant(new T(std::forward<Arguments>(arguments)...));
    static_cast<TDeclProxyNotification*>(declarant.get())->DefinirProxies();
  }

 protected:
  // Builds the notification proxies (AsynchronePossible true) and declares each.
  virtual void DefinirProxies() = 0;
  // The proxy goes through this connection's invoker and subscribes to the local notifications.
  void DeclarerProxy(IProxyServiceInvocable* AProxy);

 private:
  TGestionnaireInvocateursMultiplesCS* FGestInvocateursCS;  // not owned
  IPtr<IInvocateurService> FInvocateurService;
};
