#pragma once
// What the console registers at start-up for the delegations of its servers: the maker of each server's
// delegations model (with the CAS provider instanciator and its settings window) and the maker of the page
// "Déléguer l'authentification".

#include "Console/Pages/FabriquePagesConsole.h"
#include "ServeursAdministres/GestionServeurAdministreServeurOrq.h"

#include <functional>

class TFabriqueDelegationsServeurOrq : public TObjetInterfacable,
                                       public IFabriqueDelegationsServeurAS,
                                       public IFabriquePageDelegationsAS {
  ORQ_INTERFACES(TFabriqueDelegationsServeurOrq, TObjetInterfacable, IFabriqueDelegationsServeurAS,
                 IFabriquePageDelegationsAS)

 public:
  // AAttente: the wait of the metadata checks and of the elevated import; none: the registered one, looked up at
  // each creation.
  explicit TFabriqueDelegationsServeurOrq(const IPtr<IAttente>& AAttente = nullptr)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FAttente(AAttente) {}

  void CreerDelegations(TGestionServeurAdministreSignale* AServeur) override;
  // The family's page: the administrative and teacher modes, no preface.
  IPtr<IInstanciateurFrameAS> Instanciateur(TGestionServeurAdministre* AServeur) override;

 private:
  IPtr<IAttente> Attente() const;
  IPtr<IAttente> FAttente;
};

// What the console's start-up registers for the delegations: one maker, under both its interfaces, through
// AEnregistrer (the application's registration).
void DeclarerDelegationsConsole(const std::function<void(const TGUID&, const IPtr<IInterface>&)>& AEnregistrer);
