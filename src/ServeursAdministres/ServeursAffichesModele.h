#pragma once
// The servers the console's window lists, fed by the administered-server model: each server's name and state
// text ("Inaccessible", "En service"…), with a notification when a state or a caption changes. It owns the
// servers it is given.

#include "ServeursAdministres/GestionServeurAdministreSignale.h"
#include "ServeursAdministres/ServeursAffiches.h"

#include <memory>
#include <vector>

// A server of the product as far as the console knows it before its pages exist: reached or not, with no base
// state of its own yet (shown "Arrêté" once connected).
class TGestionServeurAdministreProduit : public TGestionServeurAdministreSignale {
  ORQ_CLASSE(TGestionServeurAdministreProduit, TGestionServeurAdministreSignale)

 public:
  using TGestionServeurAdministreSignale::TGestionServeurAdministreSignale;
  TCollectionAffichage* CreerCollectionAffichage() override;
  void GetEtatBase(bool& AEtat1, bool& AEtat2, bool& AEtat3) override { AEtat1 = AEtat2 = AEtat3 = false; }
  uint8_t GetGenreProbleme() override { return EstConnecte() ? gpAucun : gpInaccessible; }
  uint8_t GetEtatProduit() override { return 0; }
  QString GetTexteProbleme() override { return {}; }
  QString GetTexteProblemeLocal() override { return {}; }
};

class TServeursAffichesModele : public TObjetInterfacable, public IServeursAffiches {
  ORQ_INTERFACES(TServeursAffichesModele, TObjetInterfacable, IServeursAffiches)

 public:
  TServeursAffichesModele();
  ~TServeursAffichesModele() override;

  void Ajouter(std::unique_ptr<TGestionServeurAdministre> AServeur);
  TGestionServeurAdministre* Serveur(int AIndice) const { return FServeurs.at(static_cast<size_t>(AIndice)).get(); }

  QList<TypeServeurAffiche> Serveurs() override;
  void SetSurChangement(std::function<void()> surChangement) override { FSurChangement = std::move(surChangement); }

  // Told by the servers (through a relay: they must not keep this list alive).
  void Notifier() {
    if (FSurChangement) FSurChangement();
  }

 private:
  IPtr<IAbonneGestionServeurAdministre> FRelais;

  std::vector<std::unique_ptr<TGestionServeurAdministre>> FServeurs;
  std::function<void()> FSurChangement;
};
