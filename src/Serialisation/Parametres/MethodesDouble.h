/*
 * Carries a double for typed parameters with one formatter call each way and no rounding or
 * conversion of its own.
 */
#pragma once
// Doubles as typed parameters carry them.

#include "Serialisation/Parametres/CustomMethodes.h"

class TMethodesDouble : public TCustomMethodes {
 public:
  static constexpr TGUID Guid = TGUID::Litteral("{D7216D02-09B3-4B38-9C83-F7435A77B025}");
  static void Vider(double& valeur, bool /*liberer*/) { valeur = 0.0; }
  static void Serialiser(const double& valeur, IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) { formateur->EcrireDouble(valeur); }
  static double Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) { return formateur->LireDouble(); }
  // REAL is a second name for this entry, not a type of its own.
  static IPtr<IMetaInfo> DeclarerMetaInfo() { return Declarer(Guid, "DOUBLE", {QStringLiteral("REAL")}); }
};
