/*
 * Supplies the support window of the remote-server list: the constructor gathers the needed
 * services once in FDonneesCP, and the answer action is built from them on request.
 */
#include "Console/Pages/BandeauListeServeursADistance.h"

#include "Console/Pages/EntiteListeServeursADistance.h"
#include "Objets/DictionnaireExtensions.h"

TFournisseurActionsAssistanceListeServeursADistance::TFournisseurActionsAssistanceListeServeursADistance(
    TEntiteAdministrableListeServeursADistance* AEntite, const QString& ATitre)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FTitre(ATitre), FEntite(AEntite) {
  // A null entity is accepted and leaves the application information null.
  FDonneesCP.InformationApplication = AEntite ? AEntite->InformationApplication() : nullptr;
  FDonneesCP.ConsultationEtatModeExclusif = TSingletonDictionnaireExtensions::Get<IConsultationEtatModeExclusif>(true);
  FDonneesCP.Attente = TSingletonDictionnaireExtensions::Get<IAttente>(true);
  FDonneesCP.SessionsHttp = TSingletonDictionnaireExtensions::Get<ISessionsClientsHttp>(true);
}

TListeActionsAssistance<TActionReponse> TFournisseurActionsAssistanceListeServeursADistance::ActionsReponses() {
  // Each call builds a new list, whose actions belong to the caller.
  TListeActionsAssistance<TActionReponse> reponses;
  reponses.push_back(std::make_unique<TAAS_AccederAideEnLigne>(FDonneesCP));
  return reponses;
}
