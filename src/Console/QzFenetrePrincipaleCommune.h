#pragma once
// The base of a graphic program's main window. It comes to the front when a refused later copy of the same
// session tells it, stops when another process posts the stop request to every copy of the executable, and
// serves the idle turns as an application service that refreshes the displays at most every 500 ms.

#include "Application/GestionInstancesApplication.h"
#include "Application/ServicesApplication.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class TRecepteurMessagesInterProcessus;

class TQzFenetrePrincipaleCommune : public QWidget {
 public:
  // horloge: milliseconds (the monotonic clock by default).
  explicit TQzFenetrePrincipaleCommune(QWidget* parent = nullptr, std::function<int64_t()> horloge = {});
  ~TQzFenetrePrincipaleCommune() override;

  // What a stop request or the end of the session does (the application's Terminate).
  void SetSurArretDemande(std::function<void()> surArret) { FSurArretDemande = std::move(surArret); }
  uint32_t MessageInstance() const { return FMessageInstance; }
  uint32_t MessageArretDemande() const { return FMessageArretDemande; }
  // A message of another process: the second launch (its session) or the stop request.
  void TraiterMessage(uint32_t message, uint64_t parametre);
  // The idle service of the window (registered by the derived window).
  IPtr<IServiceTalmeo> ServiceAffichage() const { return FService; }

 protected:
  virtual void MettreAJourAffichages() {}
  virtual void SurAffichage() {}
  virtual void RamenerAuPremierPlan();
  void showEvent(QShowEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;

 private:
  class TService;
  friend class TService;
  bool ExecuterService();

  std::function<int64_t()> FHorloge;
  int64_t FProchaineMiseAJour = 0;
  IPtr<IGestionInstancesApplication> FGestionInstances;
  uint32_t FMessageInstance = 0;
  uint32_t FMessageArretDemande = 0;
  std::unique_ptr<TRecepteurMessagesInterProcessus> FRecepteur;
  std::function<void()> FSurArretDemande;
  IPtr<IServiceTalmeo> FService;
};
