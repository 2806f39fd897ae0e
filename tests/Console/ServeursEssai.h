#pragma once
// A set of fake servers for the main window, in the order given: Preparer adds one without telling the subscribers
// (the set as it was before they subscribed), Ajouter tells them.

#include "Console/GestionServeursAdministres.h"

#include <memory>
#include <vector>

template <class TServeur>
class TServeursEssai : public TGestionServeursAdministresBase {
 public:
  QList<TGestionServeurAdministre*> Serveurs() override {
    QList<TGestionServeurAdministre*> serveurs;
    for (const auto& serveur : FServeurs) serveurs << serveur.get();
    return serveurs;
  }
  TServeur* Preparer(const QString& ANom, bool ALocal = false) {
    FServeurs.push_back(CreerUnique<TServeur>(ANom, ALocal));
    return FServeurs.back().get();
  }
  TServeur* Ajouter(const QString& ANom, bool ALocal = false) {
    TServeur* serveur = Preparer(ANom, ALocal);
    NotifierAjout(serveur);
    return serveur;
  }
  void Retirer(TServeur* AServeur) {
    NotifierSuppression(AServeur);
    std::erase_if(FServeurs, [AServeur](const auto& serveur) { return serveur.get() == AServeur; });
  }

 protected:
  std::vector<std::unique_ptr<TServeur>> FServeurs;
};
