#pragma once
// The operations through which every XML file and message of the system is built and read, over the DOM of
// Plateforme: documents with their UTF-8 declaration, typed readers that give the caller's default for a missing
// or unconvertible value, writers of elements, texts and attributes, and the indented layout (one tab per level,
// CR LF line ends) that the settings files and journals are written in.
//
//   std::unique_ptr<TDocumentXml> doc = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT");
//   TXMLUtils::AjouterNoeudInt(doc->Racine(), u"Taille", 12);
//   TXMLUtils::SauverDocument(*doc, chemin);         // EF BB BF, then the laid-out text
//   int taille = TXMLUtils::ValeurInt(doc->Racine(), u"Taille", 0);

#include "Plateforme/DateHeure.h"
#include "Plateforme/DocumentXml.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>

ORQ_TEXTE(XMLUtils_RS_ValeurIncorrecteBooleenXml_S, "%s n'est pas une valeur correcte pour un type xsd:boolean.")
ORQ_TEXTE(XMLUtils_RS_BaliseNonFermee, "Balise non fermée")
ORQ_TEXTE(XMLUtils_RS_CommentaireNonFerme, "Commentaire non fermé")
ORQ_TEXTE(XMLUtils_RS_TropDeBalisesFermantes, "Trop de balises fermantes")
ORQ_TEXTE(XMLUtils_RS_EcritureImpossible_SS, "Impossible d'écrire le fichier \"%s\" : %s")

class TXMLUtils {
 public:
  // ---- Documents and text ----
  static std::unique_ptr<TDocumentXml> NouveauDocument();
  // A document whose root element has that name (the declaration version="1.0" encoding="UTF-8" comes with
  // every text made of it).
  static std::unique_ptr<TDocumentXml> NouveauDocumentAvecRacine(QStringView racine);
  // The document's text, laid out by FormaterXML when formater, always declared as UTF-8.
  static QString DocumentEnChaine(const TDocumentXml& document, bool formater);
  // The same text as UTF-8.
  static QByteArray DocumentEnOctets(const TDocumentXml& document, bool formater);
  // The laid-out text, as UTF-8 after the byte-order mark, written through a temporary file renamed at the end
  // (a crash leaves the old file or the new one, never half of one); raises EWriteError on failure.
  static void SauverDocument(const TDocumentXml& document, const QString& fichier);
  // DocumentEnChaine as UTF-8 without byte-order mark, at the device's current position; raises EWriteError when
  // the device takes fewer bytes.
  static void SauverDocument(const TDocumentXml& document, QIODevice& flux, bool formater);
  // The bytes that SauverDocument writes to a file.
  static QByteArray OctetsFichier(const TDocumentXml& document);
  // The indented layout of an XML text: one tag a line, one tab per level, CR LF between lines, an element that
  // holds only text on one line. Tags are counted, not matched by name. Raises Exception with "Balise non fermée",
  // "Commentaire non fermé" or "Trop de balises fermantes".
  static QString FormaterXML(const QString& contenu);
  // The same layout of a UTF-8 text, as UTF-8.
  static QByteArray FormaterXMLUtf8(QByteArrayView contenu);
  // The same, every line decalage tabs further in; when apresUneLigne, laid out as if it followed a line of its own
  // (its first tag starts a line too): an element's text where it stands in a laid-out document.
  static QByteArray FormaterXMLUtf8(QByteArrayView contenu, int decalage, bool apresUneLigne);
  // The declaration of a text forced to UTF-8 (added when missing).
  static QString CorrigerDeclaration(const QString& texte);
  // The same for a UTF-8 text.
  static QByteArray CorrigerDeclarationUtf8(QByteArray texte);

  // ---- Reading (a null node gives the default) ----
  // Empty when the node or the attribute is missing.
  static QString ValeurAttribut(TNoeudXml noeud, QStringView nom);
  // The text below a node (the node itself with an empty XPath, else the first node it selects): for an element
  // the value of its first text child, for another node its own value; defaut when there is none.
  static QString ValeurTexte(TNoeudXml noeud, QStringView xpath, const QString& defaut);
  // "true" in any case or exactly "1": true; empty: defaut; anything else: false.
  static bool ValeurBool(TNoeudXml noeud, QStringView xpath, bool defaut);
  static bool ValeurAttributBool(TNoeudXml noeud, QStringView nom, bool defaut);
  static int32_t ValeurInt(TNoeudXml noeud, QStringView xpath, int32_t defaut);
  static int32_t ValeurTexteInt(TNoeudXml noeud, int32_t defaut);
  static int32_t ValeurAttributInt(TNoeudXml noeud, QStringView nom, int32_t defaut);
  static uint32_t ValeurCardinal(TNoeudXml noeud, QStringView xpath, uint32_t defaut);
  static uint32_t ValeurTexteCardinal(TNoeudXml noeud, uint32_t defaut);
  static int64_t ValeurInt64(TNoeudXml noeud, QStringView xpath, int64_t defaut);

  // ---- Writing (the node must exist) ----
  // Sets the attribute, creating it when absent; an empty value removes it.
  static void AffecterAttribut(TNoeudXml noeud, QStringView nom, const QString& valeur);
  // The namespace only serves nodes that hold attributes without being elements, which this DOM never gives: on an
  // element the attribute is set or removed by its name, as AffecterAttribut does.
  static void AffecterAttributNS(TNoeudXml noeud, QStringView espaceNoms, QStringView nom, const QString& valeur);
  // Replaces the text of the element's first text child, or appends one; an empty value removes that child.
  static void AffecterTexte(TNoeudXml noeud, const QString& valeur);
  // The XML Schema dateTime with milliseconds, then the local offset ("+01:00", "Z" when zero) when heureLocale,
  // else "Z".
  static void AffecterDateTime(TNoeudXml noeud, TDateTime valeur, bool heureLocale);
  static QString DateTimeXml(TDateTime valeur, bool heureLocale);
  // A new element of that name, appended as the parent's last child.
  static TNoeudXml AjouterNoeudFils(TNoeudXml parent, QStringView nom);
  static TNoeudXml AjouterNoeudFils(TNoeudXml parent, TNoeudXml copie) { return parent.AjouterCopie(copie); }
  // A new element of that qualified name in the namespace, its prefix declared where needed.
  static TNoeudXml AjouterNoeudFilsNS(TNoeudXml parent, QStringView espaceNoms, QStringView nom) {
    return parent.AjouterElementNS(espaceNoms, nom);
  }
  // A new element with that text (none when the value is empty).
  static TNoeudXml AjouterNoeudTexte(TNoeudXml parent, QStringView nom, const QString& valeur);
  // An empty element when the date is 0.
  static TNoeudXml AjouterNoeudDatetime(TNoeudXml parent, QStringView nom, TDateTime date, bool heureLocale);
  static TNoeudXml AjouterNoeudCard(TNoeudXml parent, QStringView nom, uint32_t valeur);
  static TNoeudXml AjouterNoeudInt(TNoeudXml parent, QStringView nom, int32_t valeur);
  static TNoeudXml AjouterNoeudInt64(TNoeudXml parent, QStringView nom, int64_t valeur);
  static TNoeudXml AjouterNoeudBool(TNoeudXml parent, QStringView nom, bool valeur);
  // Removes the node from its parent and frees it.
  static void SupprimerNoeud(TNoeudXml noeud);
};

// The first node that the XPath selects below the node, or none.
TNoeudXml SelectionnerNoeud(TNoeudXml noeud, QStringView xpath);
QList<TNoeudXml> SelectionnerNoeuds(TNoeudXml noeud, QStringView xpath);
bool NoeudExiste(TNoeudXml noeud, QStringView xpath);
// The strict reading of an xsd:boolean: exactly "true"/"1" or "false"/"0"; anything else raises EConvertError.
bool ValeurBooleenXml(const QString& texte);
