#include "AdminServeurOrq/ApplicationConfigAdminWindowsSvcMaj.h"

#include "AdminServeurOrq/ClientBasNiveauSvcMajGraphique.h"
#include "Application/Parametres/PersistanceParametresApplicatif.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "ServeursAdministres/MisesAJour/ImplClientSvcMaj.h"

IPtr<IClientSvcMaj> TApplicationConfigAdminWindowsSvcMaj::CreerClientSvcMaj() {
  const auto information = GetInformationApplication(false);
  const auto config = IPtr<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::CreateConfig(
      information, GetDossierSpecial(false), NDS_AppliVersionnee, QString(), nullptr));
  // Unlike the console, the elevated mode asks for nothing by default: no automatic update, hour 0, no update at
  // start; it must not tell the update service of a machine without settings that automatic updates are on.
  const auto basNiveau = CreerInterface<TClientBasNiveauSvcMajGraphique>(
      information, GetAttente(false), config,
      IPtr<IConfigClientsHttp>(GetExtension<ISessionsClientsHttp>(true).get()), TypeParamClientSvcMaj{0, 0, false},
      nullptr);
  basNiveau->SetTerminaisonApplication([this] { Terminate(); });
  const auto client = CreerInterface<TClientSvcMajGraphique>(IPtr<IClientBasNiveauSvcMaj>(basNiveau.get()));
  client->SetTerminaisonApplication([this] { Terminate(); });
  return IPtr<IClientSvcMaj>(static_cast<IClientSvcMajSecondaire*>(client.get()));
}
