/*
 * Writes the journal document obtained from a source into the attachment's device, turning a
 * missing document, a short write or a raised Exception into false.
 */
#include "Assistance/PieceJointeJournalEvenement.h"

#include "Plateforme/DocumentXml.h"

#include <QIODevice>

bool TPieceJointeJournalEvenement::EcrireDansFlux(QIODevice* AFlux) {
  try {
    if (!FSource) return false;
    const std::unique_ptr<TDocumentXml> document = FSource->DocumentJournal({}, 0);
    if (!document || document->Racine().EstNul()) return false;
    const QByteArray octets = document->Enregistrer();
    return AFlux->write(octets) == octets.size();
  } catch (const Exception&) {
    return false;
  }
}
