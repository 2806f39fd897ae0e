#pragma once
// A forward-only reading of an XML document, for documents too large to be held as a tree (a federation's
// metadata of tens of megabytes): the reader is told each element's start, with its namespace, local name and
// attributes, each text between, and each end; nothing of the document is kept. The same guards as
// TDocumentXml::Charger: no network, a document type refused, the engine's bound on nesting; the messages of its
// faults are those of the tree. A name whose prefix is declared nowhere comes whole ("p:nom") without namespace,
// as the tree names it.
//
//   class TCompteur : public ILecteurFluxXml { void DebutElement(...) override { ++FElements; } ... };
//   TCompteur compteur;
//   LireFluxXml(octets, compteur);   // raises EErreurXml on a malformed document

#include "Plateforme/DocumentXml.h"

#include <QByteArray>
#include <QByteArrayView>
#include <span>

// An attribute of an element, its texts in UTF-8, valid during the call only; entity and character references
// already replaced.
struct TAttributFluxXml {
  QByteArrayView Uri;
  QByteArrayView NomLocal;
  QByteArrayView Valeur;
};

enum class TypeTexteFluxXml : uint8_t { Texte, CData };

class ILecteurFluxXml {
 public:
  virtual ~ILecteurFluxXml() = default;
  virtual void DebutElement(QByteArrayView AUri, QByteArrayView ANomLocal,
                            std::span<const TAttributFluxXml> AAttributs) = 0;
  virtual void FinElement() = 0;
  // A piece of text: the engine may cut one text into several pieces; a CDATA section comes as its own pieces.
  virtual void Texte(QByteArrayView /*AOctets*/, TypeTexteFluxXml /*AType*/) {}
  // A comment or a processing instruction, which the reading skips but which separates two texts.
  virtual void AutreNoeud() {}
};

// Reads the whole document, telling ALecteur. What ALecteur raises stops the reading and comes out unchanged.
void LireFluxXml(const QByteArray& AOctets, ILecteurFluxXml& ALecteur);

// The value of the attribute of no namespace named ANom, and whether there is one.
const TAttributFluxXml* ChercherAttributFluxXml(std::span<const TAttributFluxXml> AAttributs, QByteArrayView ANom);
