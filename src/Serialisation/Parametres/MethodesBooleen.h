/*
 * Lets a typed parameter hold a bool by handing it straight to the formatter's Boolean calls,
 * whatever format class is given.
 */
#pragma once
// Booleans as typed parameters carry them.

#include "Serialisation/Parametres/CustomMethodes.h"

class TMethodesBooleen : public TCustomMethodes {
 public:
  static constexpr TGUID Guid = TGUID::Litteral("{D5381AE6-CC50-4DE4-A078-91796D74706F}");
  // The release flag is ignored, since a bool owns nothing to free.
  static void Vider(bool& valeur, bool /*liberer*/) { valeur = false; }
  static void Serialiser(const bool& valeur, IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) { formateur->EcrireBooleen(valeur); }
  static bool Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) { return formateur->LireBooleen(); }
  static IPtr<IMetaInfo> DeclarerMetaInfo() { return Declarer(Guid, "BOOLEAN"); }
};
