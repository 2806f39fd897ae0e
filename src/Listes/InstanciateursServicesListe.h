#pragma once
// The list services' instanciators: the factories through which the list panel opens its column chooser, its
// display-table viewer and its statistics window, without the list library depending on the units that build
// those windows. The graphic application layer creates the holder at start-up and sets it in the process-wide
// variable below; it is none before that and after the layer terminates, and the list then offers none of them.
//
//   if (IPtr<IInstanciateursServicesListe> i = InstanciateursServicesListe())
//     if (IPtr<IInstanciateurFicheChoixColonne> c = i->InstanciateurFicheChoixColonne()) c->CreerFiche(...);

#include "Objets/ClasseFinalisable.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Interface.h"

struct IInstanciateurFicheChoixColonne;
struct IInstanciateurVisuTableAff;
struct IInstanciateurStatistiquesListe;

struct IInstanciateursServicesListe : IInterface {
  ORQ_INTERFACE(IInstanciateursServicesListe, IInterface, "{E672EB3E-E06B-46C1-9CF4-F311A67AE6D6}")
  // Each call gives a new factory.
  virtual IPtr<IInstanciateurFicheChoixColonne> InstanciateurFicheChoixColonne() = 0;
  virtual IPtr<IInstanciateurVisuTableAff> InstanciateurVisuTableAff() = 0;
  virtual IPtr<IInstanciateurStatistiquesListe> InstanciateurStatistiquesListe() = 0;
};

// The default factories of the toolkit: the column chooser, the Xi table viewer and the list statistics.
class TInstanciateursServicesListe : public TObjetInterfacable, public IInstanciateursServicesListe {
  ORQ_INTERFACES(TInstanciateursServicesListe, TObjetInterfacable, IInstanciateursServicesListe)

 public:
  TInstanciateursServicesListe() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  IPtr<IInstanciateurFicheChoixColonne> InstanciateurFicheChoixColonne() override;
  IPtr<IInstanciateurVisuTableAff> InstanciateurVisuTableAff() override;
  IPtr<IInstanciateurStatistiquesListe> InstanciateurStatistiquesListe() override;
};

// The process-wide variable; released by the early finalisation.
class TVariableInstanciateursServicesListe : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TVariableInstanciateursServicesListe)

 public:
  static IPtr<IInstanciateursServicesListe> Get();
  // None clears it.
  static void Set(const IPtr<IInstanciateursServicesListe>& AInstanciateurs);
  static void Finaliser();
};

inline IPtr<IInstanciateursServicesListe> InstanciateursServicesListe() {
  return TVariableInstanciateursServicesListe::Get();
}
