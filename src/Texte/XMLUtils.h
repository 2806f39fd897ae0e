#pragma once
// Small operations on XML elements that the settings and option files use, over the DOM of Plateforme.

#include "Plateforme/DocumentXml.h"

#include <QString>
#include <QStringView>

class TXMLUtils {
 public:
  // A new element of that name, appended as the parent's last child.
  static TNoeudXml AjouterNoeudFils(TNoeudXml parent, QStringView nom);
  // Sets the attribute, creating it when absent; an empty value removes it.
  static void AffecterAttribut(TNoeudXml noeud, QStringView nom, const QString& valeur);
  // Replaces the text of the element's first text child, or appends one; an empty value removes that child.
  static void AffecterTexte(TNoeudXml noeud, const QString& valeur);
  // Empty when the node or the attribute is missing.
  static QString ValeurAttribut(TNoeudXml noeud, QStringView nom);
  // The text below a node (the node itself with an empty XPath, else the first node it selects): for an element
  // the value of its first text child, for another node its own value; defaut when there is none.
  static QString ValeurTexte(TNoeudXml noeud, QStringView xpath, const QString& defaut);
};
