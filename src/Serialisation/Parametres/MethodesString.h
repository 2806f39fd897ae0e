/*
 * Carries a QString for typed parameters through the formatter's text calls, ignoring the release
 * flag and the format class.
 */
#pragma once
// Texts as typed parameters carry them.

#include "Serialisation/Parametres/CustomMethodes.h"

class TMethodesString : public TCustomMethodes {
 public:
  static constexpr TGUID Guid = TGUID::Litteral("{D1A6AC12-502B-45F7-ACB9-66CBE41680B7}");
  // The value becomes a null QString, and the characters go once no other copy shares them.
  static void Vider(QString& valeur, bool /*liberer*/) { valeur = QString(); }
  static void Serialiser(const QString& valeur, IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) { formateur->EcrireChaine(valeur); }
  static QString Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) { return formateur->LireChaine(); }
  static IPtr<IMetaInfo> DeclarerMetaInfo() { return Declarer(Guid, "STRING"); }
};
