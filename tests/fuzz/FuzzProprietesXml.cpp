// The property-bag reader of XML elements: the input is a document whose root element holds a bag.

#include "Serialisation/Objets/SauvegardeurXML.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  const QByteArray octets(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  try {
    const auto document = TDocumentXml::Charger(octets);
    TProprietes props;
    TSauvegardeurXML(document->Racine()).Lire(props);
  } catch (const Exception&) {
  }
  return 0;
}
