#pragma once
// The manager of the temporary accesses given to the support service: it fills the list window's table (the
// accesses to withdraw, or the rights that may be given) and applies what the user ticked. The window knows
// neither where the accesses come from nor how they are withdrawn or given.

#include "Plateforme/Interface.h"

class TTableAffTokenSAV;

struct IGestionnaireListeTokenSAV : IInterface {
  ORQ_INTERFACE(IGestionnaireListeTokenSAV, IInterface, "{AA3AF4F6-681B-423D-9E85-857E78E80193}")
  virtual void RemplirTable(TTableAffTokenSAV& ATable, bool ARevocation) = 0;
  virtual void AppliquerTable(TTableAffTokenSAV& ATable) = 0;
  // Whether there are accesses to list.
  virtual bool ContientAcces() = 0;
};

