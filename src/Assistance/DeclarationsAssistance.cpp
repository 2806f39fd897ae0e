#include "Assistance/DeclarationsAssistance.h"

#include "Assistance/OuvertureSiteAssistance.h"
#include "Objets/DictionnaireExtensions.h"

void DeclarerServicesAssistance() {
  // The support actions open the maker's pages through the redirect link.
  TSingletonDictionnaireExtensions::AjouterExtension(
      IOuvertureSiteAssistance::IID,
      IPtr<IInterface>(IPtr<IOuvertureSiteAssistance>(CreerInterface<TOuvertureSiteAssistance>())));
}
