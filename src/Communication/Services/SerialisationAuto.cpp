/*
 * Builds a service description from its interface's type description.
 */
#include "Communication/Services/SerialisationAuto.h"

TInfoServiceInvocableAuto::TInfoServiceInvocableAuto(PTypeInfo typeInterface, int32_t autorisationsSpeciales,
                                                     const TLiaisonInterfaceLocale* liaison)
    : TInfoServiceInvocable(autorisationsSpeciales) {
  // A link given by the caller wins; a GUID with no local description leaves it null.
  if (!liaison)
    if (const IPtr<IInfoServiceInvocable> locale = ChercherDescriptionLocale(typeInterface->Guid))
      liaison = locale->GetLiaisonLocale();
  DecrireServiceInvocable(this, typeInterface, liaison);
}
