/*
 * Carries a list of int32_t for typed parameters, leaving the count and the elements to a single
 * formatter call in each direction.
 */
#pragma once
// Arrays of signed 32-bit values as typed parameters carry them.

#include "Serialisation/Parametres/CustomMethodes.h"

class TMethodesIntegerDynArray : public TCustomMethodes {
 public:
  static constexpr TGUID Guid = TGUID::Litteral("{E60715E5-D9CB-49C8-804A-4D3EEBEE38BE}");
  // A new empty list replaces the old one; other holders of the shared data keep theirs.
  static void Vider(QList<int32_t>& valeur, bool /*liberer*/) { valeur = QList<int32_t>(); }
  static void Serialiser(const QList<int32_t>& valeur, IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) { formateur->EcrireTableauInteger(valeur); }
  static QList<int32_t> Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) { return formateur->LireTableauInteger(); }
  static IPtr<IMetaInfo> DeclarerMetaInfo() { return Declarer(Guid, "TINTEGERDYNARRAY"); }
};
