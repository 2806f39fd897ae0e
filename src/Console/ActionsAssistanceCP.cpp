/*
 * Passes the action's page and data to an extension looked up at each run.
 */
#include "Console/I_FournisseurActionsAssistance.h"

#include "Objets/DictionnaireExtensions.h"

void TAAS_AccederSiteTalmeoCP::Execute() {
  // With a null extension, the action ends silently.
  if (const IPtr<IOuvertureSiteAssistance> ouverture = TSingletonDictionnaireExtensions::Get<IOuvertureSiteAssistance>(true))
    ouverture->OuvrirPage(FDonneesCP, FPage);
}
