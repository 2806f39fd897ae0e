/*
 * Carries an int64_t for typed parameters through the formatter's 64-bit calls, so no value is
 * narrowed on the way to it.
 */
#pragma once
// Signed 64-bit values as typed parameters carry them.

#include "Serialisation/Parametres/CustomMethodes.h"

class TMethodesInt64 : public TCustomMethodes {
 public:
  static constexpr TGUID Guid = TGUID::Litteral("{D15B85B0-D6DE-4430-BC7C-300B6B69116C}");
  // Zero is the emptied value; there is nothing to release.
  static void Vider(int64_t& valeur, bool /*liberer*/) { valeur = 0; }
  static void Serialiser(const int64_t& valeur, IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) { formateur->EcrireInt64(valeur); }
  static int64_t Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) { return formateur->LireInt64(); }
  static IPtr<IMetaInfo> DeclarerMetaInfo() { return Declarer(Guid, "INT64"); }
};
