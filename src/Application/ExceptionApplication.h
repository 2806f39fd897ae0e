#pragma once
// The application's exception event: the program block hands every exception that escapes an event handler to
// TraiterExceptionApplication, which gives it to the handler in force (the console's error-report manager), or
// writes it to the error output when there is none. An exception that is not one of the system's is given as an
// Exception with its text. The silent EAbort is dropped. Main thread only.

#include "Plateforme/Exceptions.h"

#include <exception>
#include <functional>

class QObject;

using TGestionnaireExceptionApplication = std::function<void(QObject* ASender, const Exception& AErreur)>;

// Installs a handler (empty: none) and answers the one in force before.
TGestionnaireExceptionApplication DefinirGestionnaireExceptionApplication(TGestionnaireExceptionApplication AGestionnaire);
bool GestionnaireExceptionApplicationDefini();
// Never raises: a handler that fails has its own failure written out.
void TraiterExceptionApplication(QObject* ASender, std::exception_ptr AErreur);
