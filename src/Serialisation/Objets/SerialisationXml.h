#pragma once
// Objects stored as XML: an element carries the name of the object's class entry in its attribute "metainfo"
// and the object's content, which the object writes and reads itself (IFSSerialisableXml).

#include "Objets/MetaInfo.h"
#include "Plateforme/DocumentXml.h"
#include "Plateforme/TextesUtilisateur.h"

ORQ_TEXTE(SerialisationXml_RS_MetaInfoInconnue, "Meta info inconnue ")

struct IFSSerialisableXml : IAvecMetaInfoClasse {
  ORQ_INTERFACE(IFSSerialisableXml, IAvecMetaInfoClasse, "{23BB7126-8B8B-4CB9-BE79-090D70ECFAD3}")
  virtual void EcrireDansXml(TNoeudXml noeud) = 0;
  virtual void LireDepuisXml(TNoeudXml noeud) = 0;
};

class TFSSerialisationXml {
 public:
  // Nothing for none; an object without IFSSerialisableXml raises the invalid-cast error.
  static void SerialiserDansXml(TNoeudXml noeudPere, IInterface* instance);
  // None when the element has no "metainfo"; "Meta info inconnue <nom>" for a name without entry.
  static IPtr<IInterface> DeserialiserDepuisXml(TNoeudXml noeudPere);
};

// Declares IFSSerialisableXml in the registry (once).
void DeclarerMetaInfoSerialisationXml();
