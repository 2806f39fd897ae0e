#include "Assistance/DeclarationsAssistance.h"

#include "Assistance/FicheAssistance.h"
#include "Assistance/OuvertureSiteAssistance.h"
#include "Assistance/ServiceAccesSiteClient.h"
#include "Objets/DictionnaireExtensions.h"

void DeclarerServicesAssistance() {
  // The support actions open the maker's pages through the redirect link.
  TSingletonDictionnaireExtensions::AjouterExtension(
      IOuvertureSiteAssistance::IID,
      IPtr<IInterface>(IPtr<IOuvertureSiteAssistance>(CreerInterface<TOuvertureSiteAssistance>())));
  // The assistance window and the customer-area sign-in.
  TSingletonDictionnaireExtensions::AjouterExtension(
      IOuvertureFicheAssistance::IID, IPtr<IInterface>(CreerInterface<TOuvertureFicheAssistance>()->CommeIInterface()));
  TSingletonDictionnaireExtensions::AjouterExtension(
      IDemandeAccesEspaceClient::IID, IPtr<IInterface>(CreerInterface<TDemandeAccesEspaceClient>()->CommeIInterface()));
}
