// The console machine's mount table as the explorer of a server's machine reads it: any bytes. Every drive
// found must be a UNC path ("\\" then a server) with its mount point, and a second reading gives the same drives.

#include "Dialogues/Fichiers/ExplorateurADistance.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray table(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QList<TypeLecteurReseauPoste> lecteurs = LecteursReseauDepuisMontages(table);
  for (const TypeLecteurReseauPoste& l : lecteurs)
    if (!l.UNC.startsWith(QStringLiteral("\\\\")) || l.UNC.size() < 3) abort();
  if (LecteursReseauDepuisMontages(table) != lecteurs) abort();
  return 0;
}
