#pragma once
// Failed system calls turned into messages and exceptions. A format takes the error code (%0), the system's text
// for it (%1) and the caller's text, usually the name of the failed call (%2); the usual one is
// ExceptionSysteme_RS_ErreurInterne_DSS, "Erreur interne (%2:s, 0x%0:.8x) : %1:s". Codes are the system's errno
// values. The exceptions are returned, not raised: the caller raises them.

#include "Plateforme/ErreursSysteme.h"

QString FormaterErreurSysteme(const QString& format, int code, const QString& texte);
QString FormaterErreurSystemeRes(const TTexteUtilisateur& format, int code, const QString& texte);
EOSError ExceptionErreurSystemeRes(const TTexteUtilisateur& format, int code, const QString& texte);
// 0 when the call succeeded, else the calling thread's last error.
int ErreurSiEchec(bool resultat);
QString FormaterDerniereErreur(const QString& format, const QString& texte);
QString FormaterDerniereErreurRes(const TTexteUtilisateur& format, const QString& texte);
