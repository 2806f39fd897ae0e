#pragma once
// Bytes as typed parameters carry them: written as a 32-bit integer, the low 8 bits kept on reading. The
// byte entry has a name of its own, so that the names INTEGER and LONGINT find the Integer entry alone.

#include "Serialisation/Parametres/CustomMethodes.h"

class TMethodesByte : public TCustomMethodes {
 public:
  static constexpr TGUID Guid = TGUID::Litteral("{40AAC242-CA51-4E20-A92A-2B46AC8CCF5E}");
  static void Vider(uint8_t& valeur, bool /*liberer*/) { valeur = 0; }
  static void Serialiser(const uint8_t& valeur, IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) { formateur->EcrireInteger(valeur); }
  static uint8_t Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) { return static_cast<uint8_t>(formateur->LireInteger()); }
  static IPtr<IMetaInfo> DeclarerMetaInfo() { return Declarer(Guid, "BYTE"); }
};
