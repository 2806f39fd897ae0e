#pragma once
// New identifiers as text.

#include "Objets/ClasseFinalisable.h"
#include "Plateforme/Guid.h"

class TQzFactoryGUID : public TClasseNonInstanciable {
 public:
  // A new random GUID in its braced, upper-case form.
  static QString CreateGUID() { return TGUID::Nouveau().EnChaine(); }
};
