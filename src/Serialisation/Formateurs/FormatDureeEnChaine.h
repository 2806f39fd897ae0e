#pragma once
// The forms in which the user chooses to see durations, and the narrow duration tool interface.

#include "Serialisation/Services/Resultat.h"
#include "Texte/Dates/Duree.h"

#include "Plateforme/EnumSet.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TypeInfo.h"

#include <QString>
#include <cstdint>

enum TypeFormatDureeEnChaine : uint8_t {
  fdcHeuresMinutes,    // «7h05»
  fdcHeuresCentiemes,  // «7,08»
  fdcSequences,        // a count of timetable sequences
  fdcPersonnalise      // a count of places of a custom length
};
ORQ_ENUM(TypeFormatDureeEnChaine, fdcHeuresMinutes, fdcHeuresCentiemes, fdcSequences, fdcPersonnalise)

struct IOutilDureeCP : IInterface {
  ORQ_INTERFACE(IOutilDureeCP, IInterface, "{8F8B9F82-E1F4-4BDA-86F8-1B1E811AA1F9}")
  // In the current format.
  virtual QString DureeEnChaine(TypeDuree duree) = 0;
  // None on success; the duration is left as it was for a format that reads nothing.
  virtual IPtr<IErreur> TryChaineEnDuree(const QString& chaine, TypeDuree& duree) = 0;
  virtual QString DureeEnChaineSelonFormat(TypeDuree duree, TypeFormatDureeEnChaine format) = 0;
};
