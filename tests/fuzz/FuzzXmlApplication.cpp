// The XML readers of the application layer: the document loader, the indented layout of the XML utilities, the
// XML form of a version and the typed readers of the utilities. The first byte chooses the reader; the rest is the
// document (bytes) or the text (UTF-8).

#include "Application/Version.h"
#include "Plateforme/DocumentXml.h"
#include "Texte/Balisage/XMLUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const QByteArray octets(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1));
  try {
    switch (donnees[0] % 4) {
      case 0: {
        const auto document = TDocumentXml::Charger(octets);
        // What is read is written back, and that reads again.
        const QByteArray ecrit = document->Enregistrer(u"UTF-8", donnees[0] & 0x80);
        try {
          TDocumentXml::Charger(ecrit);
        } catch (const Exception&) {
          std::abort();
        }
        TXMLUtils::DocumentEnChaine(*document, false);
        break;
      }
      case 1: TXMLUtils::FormaterXML(QString::fromUtf8(octets)); break;
      case 2: {
        const auto document = TDocumentXml::Charger(octets);
        if (!document->Racine()) break;
        TypeVersion version;
        version.DeserialiserDepuisXml(document->Racine());
        // The version written and read back is the same.
        const auto copie = TXMLUtils::NouveauDocumentAvecRacine(u"P");
        version.SerialiserDansXml(copie->Racine());
        TypeVersion relue;
        relue.DeserialiserDepuisXml(TDocumentXml::Charger(copie->Enregistrer())->Racine());
        if (relue.Numeros != version.Numeros) std::abort();
        break;
      }
      default: {
        const auto document = TDocumentXml::Charger(octets);
        const TNoeudXml racine = document->Racine();
        TXMLUtils::ValeurBool(racine, u"*", false);
        TXMLUtils::ValeurInt(racine, u"*[2]", 0);
        TXMLUtils::ValeurCardinal(racine, u"@*", 0);
        TXMLUtils::ValeurInt64(racine, u"*/text()", 0);
        TXMLUtils::ValeurAttributBool(racine, u"VERSION", true);
        ValeurBooleenXml(TXMLUtils::ValeurTexte(racine, {}, {}));
        break;
      }
    }
  } catch (const Exception&) {
  }
  return 0;
}
