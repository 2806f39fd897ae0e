/*
 * Gives typed parameters the operations they need on a byte array, writing and reading it with a
 * single formatter call.
 */
#pragma once
// Byte arrays as typed parameters carry them.

#include "Serialisation/Parametres/CustomMethodes.h"

class TMethodesBytes : public TCustomMethodes {
 public:
  static constexpr TGUID Guid = TGUID::Litteral("{CF6E2D22-3BF4-4CC6-8AF9-BBE5E0682370}");
  // Assigning a fresh array drops this holder's share of the buffer, so the release flag changes
  // nothing.
  static void Vider(QByteArray& valeur, bool /*liberer*/) { valeur = QByteArray(); }
  static void Serialiser(const QByteArray& valeur, IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) { formateur->EcrireOctets(valeur); }
  static QByteArray Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) { return formateur->LireOctets(); }
  static IPtr<IMetaInfo> DeclarerMetaInfo() { return Declarer(Guid, "TBYTES", {QStringLiteral("TBYTEDYNARRAY")}); }
};
