#include "Assistance/DeclarationsAssistance.h"

#include "Assistance/FicheAssistance.h"
#include "Assistance/ServiceAccesSiteClient.h"
#include "Objets/DictionnaireExtensions.h"

void DeclarerServicesAssistance() {
  // The assistance window and the customer-area sign-in.
  TSingletonDictionnaireExtensions::AjouterExtension(
      IOuvertureFicheAssistance::IID, IPtr<IInterface>(CreerInterface<TOuvertureFicheAssistance>()->CommeIInterface()));
  TSingletonDictionnaireExtensions::AjouterExtension(
      IDemandeAccesEspaceClient::IID, IPtr<IInterface>(CreerInterface<TDemandeAccesEspaceClient>()->CommeIInterface()));
}
