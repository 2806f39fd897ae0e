#pragma once
// What the two XML readers (the tree and the stream) check of a document before the engine reads it, and the
// engine's reasons in French.

#include "Plateforme/TextesUtilisateur.h"

#include <QByteArrayView>
#include <QString>

ORQ_TEXTE(DocumentXml_RS_TropDAttributs_DSD, "Document XML refusé (ligne %d) : l'élément « %s » a plus de %d attributs")
ORQ_TEXTE(DocumentXml_RS_TropProfond_D, "le document imbrique plus de %d niveaux d'éléments")

struct _xmlError;

// More attributes than this in one start tag refuse the document: the engine checks each attribute against those
// before it, which grows with the square of their count (minutes of processor time for 200,000 of them). No
// document the program reads comes near it.
constexpr int AttributsParElementXmlMax = 256;

// Throws EErreurXml, in French, when a start tag holds more than AttributsParElementXmlMax attributes. One pass
// over the bytes, in the document's own encoding (8-bit, UTF-16 or UCS-4, told by its first bytes).
void VerifierAttributsXml(QByteArrayView AOctets);

// The engine's reason for a fault: in French where the engine's English text would otherwise reach a message.
QString RaisonErreurXml(const _xmlError* AErreur);
