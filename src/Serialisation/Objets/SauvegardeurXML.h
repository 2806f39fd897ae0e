#pragma once
// Savers of property bags. TSauvegardeurXML keeps a bag as the children of one XML element: one child per name,
// named after the kind of value ("Integer", "String", "Proprietes"…), with the name in the attribute "nom" and
// the value in the attribute "val" or in the element's text; nested bags become nested elements.

#include "Plateforme/DocumentXml.h"
#include "Serialisation/Objets/Proprietes.h"

ORQ_TEXTE(SauvegardeurXML_RS_TagTypeInconnu_S, "Tag de type inconnu : %s")

ORQ_EXCEPTION(EExceptionSauvegardeur, EExceptionPropriete)
ORQ_EXCEPTION(EExceptionSauvegardeurXML, EExceptionSauvegardeur)

class TSauvegardeur {
 public:
  virtual ~TSauvegardeur() = default;
  // Fills props from the medium.
  virtual int32_t Lire(TProprietes& props) = 0;
  virtual void Ecrire(const TProprietes& props) = 0;
  virtual void Rewind() = 0;
};

class TSauvegardeurXML : public TSauvegardeur {
 public:
  explicit TSauvegardeurXML(TNoeudXml noeud) : FNode(noeud) {}

  // Replaces the contents of props by the values of the element's children; on a failure props stays as it
  // was. The result is 0.
  int32_t Lire(TProprietes& props) override;
  // Appends one child per name, in name order; the children already there stay.
  void Ecrire(const TProprietes& props) override;
  void Rewind() override {}

  static void EcrireXML(const TProprietes& props, TNoeudXml noeud);
  static int32_t LireXML(TProprietes& props, TNoeudXml noeud);

 private:
  TNoeudXml FNode;
};
