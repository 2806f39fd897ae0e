/*
 * Carries a uint32_t for typed parameters through the formatter's unsigned calls, so that values
 * above 2147483647 keep out of the signed ones.
 */
#pragma once
// Unsigned 32-bit values as typed parameters carry them.

#include "Serialisation/Parametres/CustomMethodes.h"

class TMethodesCardinal : public TCustomMethodes {
 public:
  static constexpr TGUID Guid = TGUID::Litteral("{D4B4E294-DF27-413D-9616-D75D69765B60}");
  static void Vider(uint32_t& valeur, bool /*liberer*/) { valeur = 0; }
  static void Serialiser(const uint32_t& valeur, IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) { formateur->EcrireCardinal(valeur); }
  static uint32_t Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) { return formateur->LireCardinal(); }
  // The three further names lead to this same entry, for lookups under another spelling.
  static IPtr<IMetaInfo> DeclarerMetaInfo() { return Declarer(Guid, "CARDINAL", {QStringLiteral("LONGWORD"), QStringLiteral("LONGCARD"), QStringLiteral("UINT32")}); }
};
