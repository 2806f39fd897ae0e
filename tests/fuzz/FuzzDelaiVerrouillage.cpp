// The console's settings file as the lock reads its delay: any document, the delay taken only when it is a
// number from 0 to 86400 given once; a delay taken is written back as the lock writes it and must read the same.

#include "Console/ControleurActiviteUtilisateur.h"
#include "Plateforme/DocumentXml.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  std::unique_ptr<TDocumentXml> document;
  try {
    document = TDocumentXml::Charger(
        QByteArray::fromRawData(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille)));
  } catch (const Exception&) {
    return 0;
  }
  if (!document) return 0;
  const int32_t delai = LireDelaiVerrouillage(document->Racine());
  if (delai < -1 || delai > DelaiVerrouillageMaximum) std::abort();
  if (delai < 0) return 0;
  const std::unique_ptr<TDocumentXml> ecrit = TDocumentXml::ChargerTexte(QStringLiteral("<ROOT/>"));
  TNoeudXml section = ecrit->Racine().AjouterElement(NoeudControleurActiviteUtilisateur);
  section.SetAttribut(u"VERSION", QStringLiteral("1"));
  section.AjouterElement(u"Delai").AjouterTexte(QString::number(delai));
  if (LireDelaiVerrouillage(ecrit->Racine()) != delai) std::abort();
  return 0;
}
