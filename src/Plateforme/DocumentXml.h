#pragma once
// The XML documents of the system: a thin DOM and XPath layer over the XML engine.
//
// Parsing is safe for any input: it never reaches the network, loads no DTD and expands no entity; a document
// that declares a document type (<!DOCTYPE …>) is refused outright, since nothing the system reads needs one.
// Text nodes made only of white space between elements (indentation) are dropped when a document is read, so
// that an indented file reads as the same tree as a compact one; white space that is the only content of an
// element is its value and stays.
//
//   std::unique_ptr<TDocumentXml> doc = TDocumentXml::Charger(octets);
//   doc->SetEspacesNomsSelection(u"xmlns:md='urn:oasis:names:tc:SAML:2.0:metadata'");
//   for (TNoeudXml n : doc->SelectionnerNoeuds(u"//md:EntityDescriptor")) … n.Attribut(u"entityID") …
//
// A TNoeudXml is a light handle on a node of a document: copy it freely; it stays valid while the node is in its
// document and the document lives.

#include "Plateforme/Exceptions.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>
#include <memory>

ORQ_TEXTE(DocumentXml_RS_MalForme_DS, "Document XML mal formé (ligne %d) : %s")
ORQ_TEXTE(DocumentXml_RS_DtdRefusee, "Les déclarations de type de document (DOCTYPE) ne sont pas acceptées")
ORQ_TEXTE(DocumentXml_RS_XPathInvalide_S, "Expression XPath invalide : %s")
ORQ_TEXTE(DocumentXml_RS_EspacesNomsInvalides_S, "Déclaration d'espaces de noms invalide : %s")
ORQ_TEXTE(DocumentXml_RS_NomInvalide_S, "Nom XML invalide : \"%s\"")
ORQ_TEXTE(DocumentXml_RS_EncodageInconnu_S, "Encodage inconnu : %s")
ORQ_TEXTE(DocumentXml_RS_RacineExistante, "Le document XML a déjà un élément racine")
ORQ_TEXTE(DocumentXml_RS_NoeudNul, "Opération sur un noeud XML inexistant")
ORQ_TEXTE(DocumentXml_RS_EcritureImpossible_SS, "Impossible d'écrire le fichier XML \"%s\" : %s")
ORQ_TEXTE(DocumentXml_RS_LectureImpossible_SS, "Impossible de lire le fichier XML \"%s\" : %s")

// Every failure of the XML layer.
ORQ_EXCEPTION(EErreurXml, Exception)
// Bytes that are not a well-formed document: the line where the reading stopped (0 when unknown).
class EErreurXmlMalForme : public EErreurXml {
 public:
  EErreurXmlMalForme(const QString& message, int ligne) : EErreurXml(message), FLigne(ligne) {}
  int Ligne() const { return FLigne; }
  ORQ_CORPS_EXCEPTION(EErreurXmlMalForme)
  int FLigne = 0;
};

class TDocumentXml;

enum class TypeNoeudXml : uint8_t { Aucun, Element, Attribut, Texte, CData, Commentaire, Instruction, Document, Autre };

class TNoeudXml {
 public:
  TNoeudXml() = default;

  bool EstNul() const { return FNoeud == nullptr; }
  explicit operator bool() const { return FNoeud != nullptr; }
  friend bool operator==(const TNoeudXml& a, const TNoeudXml& b) { return a.FNoeud == b.FNoeud; }

  TypeNoeudXml Type() const;
  bool EstElement() const { return Type() == TypeNoeudXml::Element; }
  bool EstTexte() const { return Type() == TypeNoeudXml::Texte || Type() == TypeNoeudXml::CData; }
  // The name as the DOM gives it: an element's qualified name, "#text", "#cdata-section", "#comment",
  // "#document", a processing instruction's target.
  QString Nom() const;
  QString NomLocal() const;
  // The line of the source text where the node began (0 when unknown, or for a node made in memory).
  int Ligne() const;
  // Nom() == nom, without making the name.
  bool NomEgal(QStringView nom) const;
  QString UriEspaceNoms() const;
  // The node's own value as the DOM gives it: the text of a text, comment or attribute node; empty for elements.
  QString Valeur() const;
  void SetValeur(const QString& valeur);
  // All the text below the node (the DOM's textContent).
  QString Texte() const;
  // Texte() == texte, without making the text when the node is a text or an element holding one.
  bool TexteEgal(QStringView texte) const;

  TNoeudXml Parent() const;
  TNoeudXml PremierFils() const;
  TNoeudXml DernierFils() const;
  TNoeudXml Suivant() const;
  TNoeudXml Precedent() const;
  QList<TNoeudXml> Fils() const;
  // The child elements, optionally only those of that name.
  QList<TNoeudXml> ElementsFils(QStringView nom = {}) const;
  TNoeudXml PremierElementFils(QStringView nom = {}) const;
  TDocumentXml* Document() const;

  // Attributes of an element, by qualified name.
  bool AAttribut(QStringView nom) const;
  // Empty when absent.
  QString Attribut(QStringView nom) const;
  void SetAttribut(QStringView nom, const QString& valeur);
  void SupprimerAttribut(QStringView nom);
  QList<QPair<QString, QString>> Attributs() const;

  // A new last child of this element or document.
  TNoeudXml AjouterElement(QStringView nom);
  // A new element just before this node, under the same element.
  TNoeudXml InsererElementAvant(QStringView nom);
  // The same in the namespace uri (none when empty): the prefix of the qualified name is declared on the new
  // element unless it already means that namespace where the element stands.
  TNoeudXml AjouterElementNS(QStringView uri, QStringView nom);
  TNoeudXml AjouterTexte(const QString& texte);
  TNoeudXml AjouterCommentaire(const QString& texte);
  // Appends a deep copy of a node, which may belong to another document.
  TNoeudXml AjouterCopie(TNoeudXml source);
  // The node's markup as UTF-8, written as the document's own text writes it there (not laid out).
  QByteArray EnOctets() const;
  // Whether neither the node nor anything below it is in a namespace or declares one: its markup then means the
  // same in any document.
  bool SansEspaceDeNoms() const;
  // Unlinks the node from its document and frees it; the handle becomes null.
  void Supprimer();

  // XPath selection from this node, with the namespace prefixes of its document (SetEspacesNomsSelection).
  TNoeudXml SelectionnerNoeud(QStringView xpath) const;
  QList<TNoeudXml> SelectionnerNoeuds(QStringView xpath) const;

  // The engine's node, for the wrapper's own code.
  void* Interne() const { return FNoeud; }
  static TNoeudXml DepuisInterne(void* noeud) { return TNoeudXml(noeud); }

 private:
  explicit TNoeudXml(void* noeud) : FNoeud(noeud) {}
  void* Verifie() const;
  void* FNoeud = nullptr;
};

class TDocumentXml {
 public:
  // An empty document (no root element).
  TDocumentXml();
  ~TDocumentXml();
  TDocumentXml(const TDocumentXml&) = delete;
  TDocumentXml& operator=(const TDocumentXml&) = delete;

  // Parses bytes (their encoding from the byte-order mark or the declaration, UTF-8 otherwise); raises
  // EErreurXml with the reason when they are not a well-formed document or declare a document type.
  static std::unique_ptr<TDocumentXml> Charger(const QByteArray& octets);
  static std::unique_ptr<TDocumentXml> ChargerTexte(const QString& texte);
  // The bytes that ChargerTexte parses: the text in UTF-8, without a declaration that would name another encoding.
  static QByteArray OctetsDuTexte(const QString& texte);
  static std::unique_ptr<TDocumentXml> ChargerFichier(const QString& chemin);

  TNoeudXml Noeud() const;
  TNoeudXml Racine() const;
  // Replaces the root element by a new one of that name.
  TNoeudXml CreerRacine(QStringView nom);

  // The namespace prefixes of XPath selections, as an MSXML "SelectionNamespaces" text: declarations
  // xmlns:prefixe='uri' (or "uri") separated by white space; an empty text removes them.
  void SetEspacesNomsSelection(QStringView declarations);
  QList<QPair<QString, QString>> EspacesNomsSelection() const { return FEspacesNoms; }

  TNoeudXml SelectionnerNoeud(QStringView xpath) const { return Noeud().SelectionnerNoeud(xpath); }
  QList<TNoeudXml> SelectionnerNoeuds(QStringView xpath) const { return Noeud().SelectionnerNoeuds(xpath); }

  // The document with its XML declaration naming the encoding ("UTF-8", "UTF-16", "ISO-8859-1"…), indented or
  // not. UTF-8 is written without byte-order mark.
  QByteArray Enregistrer(QStringView encodage = u"UTF-8", bool indenter = false) const;
  QString EnTexte(bool indenter = false) const;
  // Written through a temporary file renamed at the end, so that a crash never leaves half a file.
  void EnregistrerFichier(const QString& chemin, QStringView encodage = u"UTF-8", bool indenter = false) const;

  void* Interne() const { return FDocument; }

 private:
  explicit TDocumentXml(void* document);
  void* FDocument;
  QList<QPair<QString, QString>> FEspacesNoms;
};
