#pragma once
// The text of a set of small numbers (0 to 255) that option records and developer screens show and that a
// person can type: the members between square brackets, separated by commas, runs of consecutive members
// shortened to "first..last": {1, 2, 3, 7, 9, 10} is [1..3,7,9..10], the empty set [].

#include "Objets/ClasseFinalisable.h"
#include "Plateforme/EnumSet.h"

#include <QString>
#include <cstdint>

using TypeSetOfByte = EnumSet<uint8_t>;

class TEncodageSetOf : public TClasseNonInstanciable {
 public:
  // Always True.
  static bool EncoderSetOfEnCHaine(QString& chaine, const TypeSetOfByte& setOf);
  // True when the whole text is valid. At the first invalid item decoding stops: the members of the items
  // before it stay in the set. Blanks around the text and the items are ignored, and after a "..", but not
  // before one ("[1 ..3]" is invalid). A number outside 0 to 255 is refused as an invalid item.
  static bool DecoderChaineEnSetOf(const QString& chaine, TypeSetOfByte& setOf);
};
