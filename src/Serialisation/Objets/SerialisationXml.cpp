/*
 * Stores an object in an XML element and rebuilds it from there, the class entry's name in
 * "metainfo" being the link between the two directions. Writing sets that name, then lets the
 * object write its content into the same element; reading looks the name up, creates an instance
 * and hands it the element. The registry lock covers the lookup and the creation, and is released
 * before the object reads or writes its own content.
 */
#include "Serialisation/Objets/SerialisationXml.h"

#include "Objets/DeclarationMetaInfo.h"
#include "Serialisation/Objets/ObjetSerialisable.h"

void TFSSerialisationXml::SerialiserDansXml(TNoeudXml noeudPere, IInterface* instance) {
  if (!instance) return;
  {
    const TVerrouMetaInfo verrou;
    const auto avecMetaInfo = Supports<IAvecMetaInfoClasse>(instance);
    if (!avecMetaInfo) throw EInvalidCast();
    noeudPere.SetAttribut(u"metainfo", avecMetaInfo->GetMetaInfoClasse()->GetNom());
  }
  const auto serialisable = Supports<IFSSerialisableXml>(instance);
  if (!serialisable) throw EInvalidCast();
  serialisable->EcrireDansXml(noeudPere);
}

IPtr<IInterface> TFSSerialisationXml::DeserialiserDepuisXml(TNoeudXml noeudPere) {
  const QString nom = noeudPere.Attribut(u"metainfo");
  if (nom.isEmpty()) return nullptr;
  IPtr<IInterface> instance;
  {
    const TVerrouMetaInfo verrou;
    const IPtr<IMetaInfo> metaInfo = TSingletonMetaInfo::GetMetaInfoParNom(nom);
    if (!metaInfo) throw Exception(SerialisationXml_RS_MetaInfoInconnue.Texte() + nom);
    // A serialisable object is created to be freed by its last reference, which the caller holds.
    if (const auto serialisable = Supports<IInstanciateurObjetSerialisable>(metaInfo)) {
      TObject* objet = serialisable->CreerObjetSerialisable(true);
      auto* interfacable = dynamic_cast<TObjetInterfacable*>(objet);
      if (!interfacable) {
        // No interface reference holds the object yet, so nothing else would free it; from the
        // assignment to instance onwards, the reference does.
        delete objet;
        throw EInvalidCast();
      }
      instance = IPtr<IInterface>(interfacable->CommeIInterface());
    } else if (const auto instanciateur = Supports<IInstanciateur>(metaInfo)) {
      instance = instanciateur->CreerInterface();
    } else {
      throw Exception(SerialisationXml_RS_MetaInfoInconnue.Texte() + nom);
    }
  }
  const auto serialisable = Supports<IFSSerialisableXml>(instance);
  if (!serialisable) throw EInvalidCast();
  serialisable->LireDepuisXml(noeudPere);
  return instance;
}

void DeclarerMetaInfoSerialisationXml() {
  static TDeclarationMetaInfo faite;
  faite.FaireUneFois([] {
    // Called for its effect on the registry; the entry it returns is not used.
    TSingletonMetaInfo::GetMetaInfo(IFSSerialisableXml::IID, QString::fromLatin1(IFSSerialisableXml::NomInterface));
  });
}
