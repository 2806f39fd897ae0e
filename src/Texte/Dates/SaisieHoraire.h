#pragma once
// Reading a duration or a time of day typed in a duration entry field, and checking it against the field's
// limits. The reading is lenient: «7h30», «7:30», «7 30», «07h30mn», packed «0730», or a decimal number of hours
// («7,5» or «7.5») or of sequences, after the field's options. It never raises: every refusal is a status.

#include "Objets/ClasseFinalisable.h"
#include "Plateforme/Format.h"
#include "Texte/Dates/Duree.h"
#include "Texte/Dates/OptionSaisieDuree.h"

#include <QString>
#include <cstdint>

class TSaisieHoraire : public TClasseNonInstanciable {
 public:
  enum TypeErreurSaisieHoraire : uint8_t {
    esAucune,           // accepted
    esFormatInvalide,   // not readable
    esDureeHorsLimite   // readable but too large, or outside the limits
  };

  // The duration read is kept in dureeSaisie also when it falls outside [dureeMin, dureeMax) (the maximum
  // itself is refused); it is 0 after esFormatInvalide and after a number too large to read. A bare number of
  // hours below the maximum's whole hours or below 100 counts hours («7», «45»); otherwise it is packed hours
  // and minutes («130», «0045»). Decimal entry reads with the given format settings, "," and "." both accepted.
  static TypeErreurSaisieHoraire ValiderSaisie(const QString& chaine, TypeOptionsSaisieDuree options,
                                               TypeDuree dureeMin, TypeDuree dureeMax, TypeDuree dureeSequence,
                                               TypeDuree& dureeSaisie,
                                               const TFormatSettings& reglages = FormatSettings());
};
