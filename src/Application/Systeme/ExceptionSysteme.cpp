/*
 * Formats system error codes into messages and exceptions. The variants taking a TTexteUtilisateur
 * resolve it and delegate to those taking a QString.
 */
#include "Application/Systeme/ExceptionSysteme.h"

QString FormaterErreurSysteme(const QString& format, int code, const QString& texte) {
  return Format(format, {code, TexteErreurSysteme(code), texte});
}

QString FormaterErreurSystemeRes(const TTexteUtilisateur& format, int code, const QString& texte) {
  return FormaterErreurSysteme(format.Texte(), code, texte);
}

EOSError ExceptionErreurSystemeRes(const TTexteUtilisateur& format, int code, const QString& texte) {
  return ExceptionErreurSysteme(format.Texte(), code, texte);
}

// Call it straight after the system call, since another call in between may replace the last
// error.
int ErreurSiEchec(bool resultat) { return resultat ? 0 : DerniereErreurSysteme(); }

QString FormaterDerniereErreur(const QString& format, const QString& texte) {
  return FormaterErreurSysteme(format, DerniereErreurSysteme(), texte);
}

QString FormaterDerniereErreurRes(const TTexteUtilisateur& format, const QString& texte) {
  return FormaterDerniereErreur(format.Texte(), texte);
}
