#pragma once
// Numbering styles of ordered lists in rich text.

#include "Objets/ClasseFinalisable.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"

#include <QString>
#include <cstdint>

enum TypeNumerotation : uint8_t { n123, nABC, NRoman };
ORQ_ENUM(TypeNumerotation, n123, nABC, NRoman)

class TNumerotation : public TClasseNonInstanciable {
 public:
  // n123: decimal. nABC: letters in bijective base 26 («A», «Z», «AA», «AAA» for 703). NRoman: capital Roman
  // numerals («IV», «CMXCIX», «MMXXIV»), up to 3999; larger values keep their decimal text. Letters and numerals
  // give an empty text for 0 and for negative values.
  static QString IntToTypeNumerotation(int32_t valeur, TypeNumerotation format);
};
