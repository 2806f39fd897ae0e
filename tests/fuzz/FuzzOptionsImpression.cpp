// The print options read from a saved property bag: the input is a document whose root element holds a bag, read
// into the report's options, a printable's options and the PDF target's options. Only the bag's own errors may
// come out.

#include "Impression/OptionsImpression.h"
#include "Serialisation/Objets/Proprietes.h"
#include "Serialisation/Objets/SauvegardeurXML.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  const QByteArray octets(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  TProprietes props;
  try {
    const auto document = TDocumentXml::Charger(octets);
    TSauvegardeurXML(document->Racine()).Lire(props);
  } catch (const Exception&) {
    return 0;
  }
  try {
    TOptionsRapport rapport;
    rapport.LireProps(props);
    // What was read is written back whole.
    TProprietes reecrit;
    rapport.EcrireProps(reecrit);
  } catch (const EExceptionPropriete&) {
  }
  try {
    TOptionsImprimable imprimable;
    imprimable.LireProps(props);
    TProprietes reecrit;
    imprimable.EcrireProps(reecrit);
  } catch (const EExceptionPropriete&) {
  }
  try {
    TOptionsCiblePDF pdf;
    pdf.LireProps(props);
    TProprietes reecrit;
    pdf.EcrireProps(reecrit);
  } catch (const EExceptionPropriete&) {
  }
  return 0;
}
