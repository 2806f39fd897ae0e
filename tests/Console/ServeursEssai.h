#pragma once
// A set of fake servers for the main window, in the order given: Preparer adds one without telling the subscribers
// (the set as it was before they subscribed), Ajouter tells them.

#include "Application/ImplInformationApplication.h"
#include "Console/GestionServeursAdministres.h"

#include <memory>
#include <vector>

// The console's identity in the tests: ORQ 2025.0.1.3, France.
inline IPtr<IInformationApplication> InformationConsoleServeursEssai() {
  return IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
      QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 0, 1, 3}, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune));
}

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
