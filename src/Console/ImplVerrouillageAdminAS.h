#pragma once
// The console's lock over the administered servers: the active server is the one the set of servers last made
// active (none at first); locking all locks every server of the set and the entity it holds apart. The set is
// given once it exists (the console builds it before its main window). A server's own change of state
// (DefinirVerrouillageServeur) changes only that server and tells the subscribers; unlocking it restarts a
// stopped watch, so that a console unlocked after an automatic lock locks itself again.

#include "Console/GestionServeursAdministres.h"
#include "Console/ImplVerrouillageAdmin.h"

class TVerrouillageAdminAS;

class TAbonneGestionServeursAdministres : public TObjetInterfacable, public IAbonneGestionServeursAdministres {
  ORQ_INTERFACES(TAbonneGestionServeursAdministres, TObjetInterfacable, IAbonneGestionServeursAdministres)

 public:
  explicit TAbonneGestionServeursAdministres(TVerrouillageAdminAS* AVerrouillage)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FVerrouillage(AVerrouillage) {}
  void SurAjoutServeur(TGestionServeurAdministre*) override {}
  void SurSuppressionServeur(TGestionServeurAdministre* AGestion) override;
  void SurChangementServeurActif(TEntiteAdministrable* AAncienneGestion, TEntiteAdministrable* ANouvelleGestion,
                                 bool ADeverrouiller) override;

 private:
  TVerrouillageAdminAS* FVerrouillage;
};

class TVerrouillageAdminAS : public TCustomVerrouillageAdmin, public IVerrouillageAdminAS {
  ORQ_INTERFACES(TVerrouillageAdminAS, TCustomVerrouillageAdmin, IVerrouillageAdminAS)

 public:
  TVerrouillageAdminAS(const IPtr<IGestionServeursAdministres>& AGestionServeurs,
                       const IPtr<IPersistanceParametresApplicatif>& AParametres,
                       const IPtr<IControleurActiviteUtilisateur>& AControleur);
  ~TVerrouillageAdminAS() override;

  // The set of servers, once it exists (none: forgotten, with the active server).
  void SetGestionServeurs(const IPtr<IGestionServeursAdministres>& AGestionServeurs);
  bool EstVerrouille() override;
  void DefinirVerrouillageServeur(TGestionServeurAdministre* AServeur, bool AVerrou) override;
  TEntiteAdministrable* EntiteActive() override { return FServeurActif; }

 protected:
  void AffecterVerrouillage(bool AVerrou, bool ATous) override;
  bool TousVerrouilles() override;

 private:
  friend class TAbonneGestionServeursAdministres;

  IPtr<IGestionServeursAdministres> FGestionServeurs;
  TEntiteAdministrable* FServeurActif = nullptr;
  IPtr<TAbonneGestionServeursAdministres> FAbonne;
};
