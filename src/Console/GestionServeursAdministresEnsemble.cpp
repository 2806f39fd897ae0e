#include "Console/GestionServeursAdministresEnsemble.h"

#include "ServeursAdministres/GestionServeurAdministreServeurOrq.h"
#include "ServeursAdministres/InterfaceSignalementServeursAdministrables.h"
#include "ServeursAdministres/ServeursAffichesModele.h"

#include <QCoreApplication>

TGestionServeursAdministresEnsemble::TGestionServeursAdministresEnsemble(
    std::unique_ptr<TGestionServeursAdministres> AEnsemble)
    : FEnsemble(std::move(AEnsemble)) {
  FEnsemble->SetSurAjoutServeur([this](TGestionServeurAdministre* AServeur) { NotifierAjout(AServeur); });
  FEnsemble->SetSurSuppressionServeur([this](TGestionServeurAdministre* AServeur) { NotifierSuppression(AServeur); });
}

TGestionServeursAdministresEnsemble::~TGestionServeursAdministresEnsemble() {
  FEnsemble->SetSurAjoutServeur({});
  FEnsemble->SetSurSuppressionServeur({});
  FEnsemble->Finaliser();
}

QList<TGestionServeurAdministre*> TGestionServeursAdministresEnsemble::Serveurs() {
  QList<TGestionServeurAdministre*> serveurs;
  for (TGestionServeurAdministreSignale* serveur : FEnsemble->GetServeurs()) serveurs << serveur;
  return serveurs;
}

std::unique_ptr<TGestionServeursAdministres> CreerEnsembleServeursConsole(
    const IPtr<IListeServeursAdministresADistance>& AListe, const IPtr<IGestionTraitementDiffere>& AGestion,
    const IPtr<IInformationApplication>& AInformation, const IPtr<IDossierSpecial>& ADossierSpecial,
    const IPtr<IAttente>& AAttente, const IPtr<IVerrouillageAdministrationAuthentification>& AVerrouillage) {
  const IPtr<IInstanciateurGestionServeurAdministre> instanciateur(
      CreerInterface<TInstanciateurGestionServeurAdministreServeurOrq>(AAttente, AGestion, AInformation, nullptr,
                                                                      AVerrouillage));
  // The set makes each server's connector itself.
  auto fabrique = [instanciateur](const IPtr<IConnecteurServiceCommunication>& AConnecteur, bool AEstLocal) {
    return instanciateur->Creer(IPtr<IFabriqueConnecteursServicesCommunication>(
                                    CreerInterface<TFabriqueConnecteurExistant>(AConnecteur, AEstLocal)),
                                QString());
  };
  std::unique_ptr<TPersistanceInfosServeursAdministres> locale;
  if (ADossierSpecial)
    locale = std::make_unique<TPersistanceInfosServeursAdministres>(AInformation, ADossierSpecial,
                                                                    AInformation->GetCodeGenreApplication());
  auto ensemble = std::make_unique<TGestionServeursAdministres>(fabrique, false, QString(), 0, AListe,
                                                                std::move(locale), AGestion, AInformation, AAttente, 2);
  ensemble->SetCheminExecutableConsole(QCoreApplication::applicationFilePath());
  ensemble->SetTextesAjoutServeur(ApplicationAdminServeurOrq_RS_AjouterUnServeur.Texte(),
                                  ApplicationAdminServeurOrq_RS_MessageConfirmationAjoutServeur.Texte());
  // In local mode the servers of this machine signal their start on the pipes of the console's identity.
  ensemble->SetNomBaseTubesSignalement(ConstruireNomBaseTubesSignalement(AInformation));
  return ensemble;
}

IPtr<TListeServeursAdministresADistance> CreerListeServeursADistanceConsole(
    const IPtr<IPersistanceParametresApplicatif>& AModule, const IPtr<IGestionTraitementDiffere>& AGestion,
    const QList<uint16_t>& APortsInterdits) {
  if (!AModule) return {};
  return CreerInterface<TListeServeursAdministresADistance>(AModule, AGestion, APortsInterdits);
}
