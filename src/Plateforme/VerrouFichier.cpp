#include "Plateforme/VerrouFichier.h"

#include <sys/file.h>

bool VerrouillerFichierEnEcriture(QFile& fichier) {
  const int descripteur = fichier.handle();
  return descripteur >= 0 && flock(descripteur, LOCK_EX | LOCK_NB) == 0;
}
