/*
 * Reads and writes attributes and texts of XML nodes, treating an empty value on writing as a
 * removal.
 */
#include "Texte/XMLUtils.h"

namespace {

// Looks at direct children only, not at deeper text.
TNoeudXml PremierTexte(TNoeudXml noeud) {
  for (TNoeudXml fils = noeud.PremierFils(); fils; fils = fils.Suivant())
    if (fils.EstTexte()) return fils;
  return {};
}

}  // namespace

TNoeudXml TXMLUtils::AjouterNoeudFils(TNoeudXml parent, QStringView nom) { return parent.AjouterElement(nom); }

void TXMLUtils::AffecterAttribut(TNoeudXml noeud, QStringView nom, const QString& valeur) {
  if (valeur.isEmpty())
    noeud.SupprimerAttribut(nom);
  else
    noeud.SetAttribut(nom, valeur);
}

void TXMLUtils::AffecterTexte(TNoeudXml noeud, const QString& valeur) {
  TNoeudXml texte = PremierTexte(noeud);
  if (valeur.isEmpty()) {
    if (texte) texte.Supprimer();
  } else if (texte) {
    // Only the first text child changes; other children stay.
    texte.SetValeur(valeur);
  } else {
    noeud.AjouterTexte(valeur);
  }
}

QString TXMLUtils::ValeurAttribut(TNoeudXml noeud, QStringView nom) {
  return noeud ? noeud.Attribut(nom) : QString();
}

QString TXMLUtils::ValeurTexte(TNoeudXml noeud, QStringView xpath, const QString& defaut) {
  if (noeud && !xpath.isEmpty()) noeud = noeud.SelectionnerNoeud(xpath);
  if (!noeud) return defaut;
  // The path may select something other than an element, whose own value is then the answer.
  if (!noeud.EstElement()) return noeud.Valeur();
  const TNoeudXml texte = PremierTexte(noeud);
  // An element without a text child gives the default, as a missing node does.
  return texte ? texte.Valeur() : defaut;
}
