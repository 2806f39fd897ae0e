#pragma once
// The XML formatter: a text formatter whose sections are elements and whose values are the text inside them,
// so that an object becomes an XML document and is read back from it. Every value is the piece of text of the
// text formatters (numbers in decimal, "true" and "false", dates in ISO 8601, GUIDs braced, bytes in Base64);
// texts are escaped. Two values in a row are kept apart by an empty comment. The stream starts with U+FEFF and
// the XML declaration.
//
// Reading loads the whole stream as a document at the first read, then walks its elements and text nodes in
// document order; white space between elements is not a value, so an indented document reads as a compact one.

#include "Serialisation/Formateurs/FormateurTexte.h"

#include "Plateforme/DocumentXml.h"

#include <QStringList>

#include <memory>

ORQ_TEXTE(FormateurXml_RS_ErreurBalancementXml, "Des balises XML ouvrantes et fermantes ne concordent pas.")
ORQ_TEXTE(FormateurXml_RS_XmlMalForme, "XML mal formé")
ORQ_TEXTE(FormateurXml_RS_TypeNoeudInattendu, "Type de noeud inattendu")

class TFormateurXml : public TCustomFormateurTexte {
  ORQ_CLASSE(TFormateurXml, TCustomFormateurTexte)

 public:
  // Writes UTF-8 into flux (freed with the formatter when libererFlux); racine is kept for the callers.
  TFormateurXml(QIODevice* flux, bool libererFlux, const QString& racine = QString());
  ~TFormateurXml() override;

  const QString& Racine() const { return FRacine; }

  // A value: kept apart from the value before it; read as the next text node (empty, and nothing consumed,
  // when the next node is an element).
  void EcrireTexte(const QString& texte) override;
  QString LireTexte() override;

  void EcrireChar(char16_t valeur) override;
  void EcrireChaine(const QString& valeur) override;
  // Base64 that does not decode raises the stream's read error.
  QByteArray LireOctets() override;

  void DebutSectionEcriture(const QString& nom) override;
  void FinSectionEcriture() override;
  void DebutSectionLecture(const QString& nom) override;
  void FinSectionLecture() override {}

 private:
  // Markup, the header first on an empty stream.
  void EcrireBalise(const QString& balise);
  // Loads the document at the first read from the start of the stream.
  void ChargerSiNecessaire();

  QString FRacine;
  QStringList FBalisesOuvertes;
  int32_t FPositionNoeud = 0;
  bool FValeurPrecedente = false;
  std::unique_ptr<TDocumentXml> FDocument;
  QList<TNoeudXml> FNoeuds;
};
