#include "Console/QzFenetrePrincipaleCommune.h"

#include "Application/InfosSysteme.h"
#include "Application/QzPath.h"
#include "Objets/DictionnaireExtensions.h"
#include "Reseau/Systeme/GestionMessagesInterProcessus.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>

class TQzFenetrePrincipaleCommune::TService : public TServiceTalmeoNonReentrant {
 public:
  explicit TService(TQzFenetrePrincipaleCommune* fenetre) : FFenetre(fenetre) {}
  bool Executer() override { return FFenetre ? FFenetre->ExecuterService() : true; }
  void Detacher() { FFenetre = nullptr; }

 private:
  TQzFenetrePrincipaleCommune* FFenetre;
};

TQzFenetrePrincipaleCommune::TQzFenetrePrincipaleCommune(QWidget* parent, std::function<int64_t()> horloge)
    : QWidget(parent), FHorloge(std::move(horloge)) {
  if (!FHorloge) {
    auto depart = std::make_shared<QElapsedTimer>();
    depart->start();
    // Never 0: 0 means "refresh at once".
    FHorloge = [depart] { return depart->elapsed() + 1; };
  }
  FGestionInstances = TSingletonDictionnaireExtensions::Get<IGestionInstancesApplication>(true);
  FMessageInstance = FGestionInstances ? FGestionInstances->GetMessageInstance() : 0;
  FMessageArretDemande = EnregistrerMessageInterProcessus(QCoreApplication::applicationFilePath(), OIP_ArretDemande);
  FRecepteur = std::make_unique<TRecepteurMessagesInterProcessus>(
      [this](uint32_t message, uint64_t parametre) { TraiterMessage(message, parametre); });
  QList<uint32_t> autorises{FMessageArretDemande};
  if (FMessageInstance != 0) autorises << FMessageInstance;
  AutoriserMessages(FRecepteur.get(), autorises);
  auto service = CreerInterface<TService>(this);
  service->SetActif(true);
  FService = IPtr<IServiceTalmeo>(service);
}

TQzFenetrePrincipaleCommune::~TQzFenetrePrincipaleCommune() {
  TServicesApplication::Enlever(FService);
  static_cast<TService*>(FService.get())->Detacher();
}

void TQzFenetrePrincipaleCommune::TraiterMessage(uint32_t message, uint64_t parametre) {
  if (FMessageInstance != 0 && message == FMessageInstance) {
    // A refused copy of another session is not ours to answer.
    if (parametre != IdentifiantSessionCourante()) return;
    RamenerAuPremierPlan();
  } else if (message == FMessageArretDemande) {
    if (FSurArretDemande) FSurArretDemande();
  }
}

void TQzFenetrePrincipaleCommune::RamenerAuPremierPlan() {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

bool TQzFenetrePrincipaleCommune::ExecuterService() {
  const int64_t maintenant = FHorloge();
  if (FProchaineMiseAJour == 0 || FProchaineMiseAJour <= maintenant) {
    FProchaineMiseAJour = maintenant + 500;
    MettreAJourAffichages();
  }
  return true;
}

void TQzFenetrePrincipaleCommune::showEvent(QShowEvent* evenement) {
  // A window going from hidden to visible; the system's own show events (restoring) are not.
  if (!evenement->spontaneous()) SurAffichage();
  QWidget::showEvent(evenement);
}

void TQzFenetrePrincipaleCommune::closeEvent(QCloseEvent* evenement) {
  QWidget::closeEvent(evenement);
  if (evenement->isAccepted() && FSurArretDemande) FSurArretDemande();
}
