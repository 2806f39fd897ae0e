#pragma once
// Addresses of the displays of a display collection: display identifiers joined by full stops.

#include "Objets/ClasseFinalisable.h"

#include <QString>
#include <QStringList>
#include <optional>

class TFabriqueurAdresseCollection : public TClasseNonInstanciable {
 public:
  // The parts of the address in order, empty parts included; none for an empty address.
  static std::optional<QStringList> SplitAdresse(const QString& adresse) {
    if (adresse.isEmpty()) return std::nullopt;
    return adresse.split(u'.', Qt::KeepEmptyParts);
  }
};
