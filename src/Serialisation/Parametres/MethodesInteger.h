/*
 * Carries an int32_t for typed parameters, with the same formatter calls that the byte methods use
 * for their wider wire form.
 */
#pragma once
// Signed 32-bit values as typed parameters carry them.

#include "Serialisation/Parametres/CustomMethodes.h"

class TMethodesInteger : public TCustomMethodes {
 public:
  static constexpr TGUID Guid = TGUID::Litteral("{E1964C5D-A1DE-4C43-B074-B4E5071FCDA2}");
  static void Vider(int32_t& valeur, bool /*liberer*/) { valeur = 0; }
  static void Serialiser(const int32_t& valeur, IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) { formateur->EcrireInteger(valeur); }
  static int32_t Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) { return formateur->LireInteger(); }
  // LONGINT finds this entry too; the byte type is declared under a separate name.
  static IPtr<IMetaInfo> DeclarerMetaInfo() { return Declarer(Guid, "INTEGER", {QStringLiteral("LONGINT")}); }
};
