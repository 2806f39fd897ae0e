// A kept window placement as any text of the user's hive: the reader never fails, takes only four whole numbers
// (and a 0 or 1) with a positive size, and a placement it takes reads again the same once written.

#include "Dialogues/PlacementFenetre.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

namespace {

void Verifier(const QString& ATexte) {
  const std::optional<TPlacementFenetre> lu = LirePlacementFenetre(ATexte);
  if (!lu) return;
  if (lu->Bornes.width() <= 0 || lu->Bornes.height() <= 0) std::abort();
  if (LirePlacementFenetre(TextePlacementFenetre(*lu)) != lu) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  const QByteArray octets(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  Verifier(QString::fromLatin1(octets));
  Verifier(QString::fromUtf8(octets));
  return 0;
}
