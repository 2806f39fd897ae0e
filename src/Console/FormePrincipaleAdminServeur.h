#pragma once
// The console's main window: for now a list of the administered servers, each with its name and state text,
// followed through the servers' change notification and refreshed at idle time.

#include "Console/QzFenetrePrincipaleCommune.h"
#include "ServeursAdministres/ServeursAffiches.h"

class QListWidget;

class TFormePrincipaleAdminServeur : public TQzFenetrePrincipaleCommune {
 public:
  TFormePrincipaleAdminServeur(const IPtr<IServeursAffiches>& serveurs, const QString& titre,
                               QWidget* parent = nullptr, std::function<int64_t()> horloge = {});
  ~TFormePrincipaleAdminServeur() override;

  // The lines shown, "name : state".
  QStringList Lignes() const;

 protected:
  void MettreAJourAffichages() override;

 private:
  IPtr<IServeursAffiches> FServeurs;
  QListWidget* FListe;
  bool FAMettreAJour = true;
};
