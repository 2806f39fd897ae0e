#pragma once
// Dates and times as typed parameters carry them: local time both ways, never shifted to universal time.

#include "Serialisation/Parametres/CustomMethodes.h"

class TMethodesDateTime : public TCustomMethodes {
 public:
  static constexpr TGUID Guid = TGUID::Litteral("{C975B4F3-007D-4FC7-BC86-0EF14028FD5D}");
  static void Vider(TDateTime& valeur, bool /*liberer*/) { valeur = 0; }
  static void Serialiser(const TDateTime& valeur, IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) { formateur->EcrireDateTime(valeur, false); }
  static TDateTime Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) { return formateur->LireDateTime(false); }
  static IPtr<IMetaInfo> DeclarerMetaInfo() { return Declarer(Guid, "TDateTime"); }
};
