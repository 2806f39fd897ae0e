#pragma once
// Cycle domains as typed parameters carry them: 8 bytes, or 32 when the domain is extended.

#include "Serialisation/Parametres/CustomMethodes.h"
#include "Serialisation/Objets/TypeDomaine.h"

class TMethodesDomaine_ : public TCustomMethodes {
 public:
  static constexpr TGUID Guid = TGUID::Litteral("{FD21BE7B-9DA5-4D7D-B227-617B58CCAEBF}");
  static void Vider(TypeDomaine& valeur, bool /*liberer*/) { valeur = TypeDomaine{}; }
  static void Serialiser(const TypeDomaine& valeur, IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) { valeur.Serialiser(formateur); }
  static TypeDomaine Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) {
    TypeDomaine valeur;
    valeur.Deserialiser(formateur);
    return valeur;
  }
  static IPtr<IMetaInfo> DeclarerMetaInfo() { return Declarer(Guid, "TypeDomaineCycle"); }
};
