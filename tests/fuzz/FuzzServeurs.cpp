// A server's identity from outside bytes: the JSON text its interlocutor announces, read for the application it
// describes. A readable one is written back and read again, which must give the same application.

#include "ServeursAdministres/IdentiteApplicationServeur.h"

#include <QJsonDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille)));
  if (!document.isObject()) return 0;
  IPtr<IInformationApplication> information;
  try {
    information = LireInformationApplicationIdentite(document.object());
  } catch (const Exception&) {
    return 0;
  }
  QJsonObject identite;
  EcrireInformationApplicationIdentite(identite, information);
  const auto relue = LireInformationApplicationIdentite(identite);
  if (!ApplicationsCompatibles(relue, information, 64) || relue->GetPlateforme() != information->GetPlateforme())
    std::abort();
  return 0;
}
