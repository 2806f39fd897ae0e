#pragma once
// The entry of an administered server's name and description. The form belongs to the console: it is reached
// through ISaisieLibellesServeurAdministre, registered in the extension dictionary at start-up.

#include "Plateforme/Interface.h"

#include <QString>

struct ISaisieLibellesServeurAdministre : IInterface {
  ORQ_INTERFACE(ISaisieLibellesServeurAdministre, IInterface, "{C4B7E2D9-61A3-4F08-9E5C-2D8A1B7F3E46}")
  // Shows the form filled with ANom and ADescriptif; true on OK, the typed texts then in ANom (trimmed, never
  // empty) and ADescriptif. Cancel leaves both unchanged.
  virtual bool SaisirLibelles(QString& ANom, QString& ADescriptif) = 0;
};
