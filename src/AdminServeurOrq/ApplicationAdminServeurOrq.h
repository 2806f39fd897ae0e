#pragma once
// The application object the program creates for the console: the console's own, plus the duration tool and one
// colour set for every skin.

#include "Console/ApplicationAdminServeur.h"
#include "ServeursAdministres/MisesAJour/ClientBasNiveauSvcMaj.h"

class TApplicationAdminServeurOrq : public TApplicationAdminServeur {
  ORQ_CLASSE(TApplicationAdminServeurOrq, TApplicationAdminServeur)

 public:
  using TApplicationAdminServeur::TApplicationAdminServeur;

 protected:
  void Initialiser() override;
  // The read-only data folder's rights, mended through the launcher (elevated when needed).
  bool LancerConfigAdminWindows(const TypeParamConfigAdminWindows& AParametres) override;
  // The update-service client runs from the main window's first exposure to the end of the main loop when remote
  // servers are administered.
  void AvantBouclePrincipale() override;
  void ApresPremiereExposition() override;
  void ApresBouclePrincipale() override;

 private:
  void AfficherAvertissementsDemarrage();
  IPtr<IClientBasNiveauSvcMaj> FClientSvcMaj;
};
