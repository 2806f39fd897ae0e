#pragma once
// Exceptions built from the last error of a system call.

#include "Plateforme/Exceptions.h"
#include "Plateforme/TextesUtilisateur.h"

ORQ_TEXTE(ExceptionSysteme_RS_ErreurInterne_DSS, "Erreur interne (%2:s, 0x%0:.8x) : %1:s")

// The calling thread's last system error code (errno).
int DerniereErreurSysteme();
// The system's text for an error code.
QString TexteErreurSysteme(int code);
// The French text of a failed read or write of the file at chemin, for the error code the failing call left (the
// toolkit's own texts of file errors are English): a folder in its place says so; no code, an input-output error.
QString TexteErreurFichier(const QString& chemin, int code);

// An exception (not raised) whose message is the text formatted with the calling thread's last error code (%0),
// the system's text for it (%1) and the name of the failed call (%2). The caller raises it.
EOSError ExceptionDerniereErreurRes(const TTexteUtilisateur& message, const QString& nom);
EOSError ExceptionDerniereErreur(const QString& message, const QString& nom);
// Same, for a known error code.
EOSError ExceptionErreurSysteme(const QString& message, int code, const QString& nom);

// What a user reads of any exception: the message of an exception of the system; for one of the C++ library,
// whose text is English and means nothing to a user ("std::bad_alloc"), "Mémoire insuffisante" when an
// allocation failed and "Une erreur interne s'est produite." otherwise, its class and text going to the trace.
QString MessageUtilisateur(const std::exception& e);
// The class name of an exception of the system, or the demangled C++ name of any other.
QString NomClasseException(const std::exception& e);
