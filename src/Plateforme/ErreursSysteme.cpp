#include "Plateforme/ErreursSysteme.h"

#include <cerrno>
#include <cstring>

int DerniereErreurSysteme() { return errno; }

QString TexteErreurSysteme(int code) {
  char tampon[256];
  // The GNU variant answers a pointer that may or may not be the buffer.
  const char* texte = strerror_r(code, tampon, sizeof tampon);
  return QString::fromLocal8Bit(texte);
}

EOSError ExceptionErreurSysteme(const QString& message, int code, const QString& nom) {
  return EOSError(Format(message, {code, TexteErreurSysteme(code), nom}), code);
}

EOSError ExceptionDerniereErreur(const QString& message, const QString& nom) {
  return ExceptionErreurSysteme(message, DerniereErreurSysteme(), nom);
}

EOSError ExceptionDerniereErreurRes(const TTexteUtilisateur& message, const QString& nom) {
  return ExceptionDerniereErreur(message.Texte(), nom);
}
