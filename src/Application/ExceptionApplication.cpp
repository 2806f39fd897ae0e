/*
 * Turns a captured exception into an Exception and gives it to one process-wide handler, or to the
 * error output when none is set. TraiterExceptionApplication rethrows the pointer to sort it by
 * type; RemettreExceptionApplication then calls the handler and contains whatever that throws. The
 * handler is shared without a lock.
 */
#include "Application/ExceptionApplication.h"

#include "Plateforme/ErreursSysteme.h"

#include <QString>

#include <cstdio>
#include <utility>

namespace {

TGestionnaireExceptionApplication& GestionnaireExceptionApplicationEnVigueur() {
  static TGestionnaireExceptionApplication gestionnaire;
  return gestionnaire;
}

void EcrireExceptionApplication(const Exception& AErreur) {
  std::fprintf(stderr, "%s : %s\n", AErreur.ClassName(), qUtf8Printable(AErreur.Message()));
}

void RemettreExceptionApplication(QObject* ASender, const Exception& AErreur) {
  // Works on a copy: a handler that installs another one while it runs would otherwise replace the
  // function object being executed.
  const TGestionnaireExceptionApplication gestionnaire = GestionnaireExceptionApplicationEnVigueur();
  if (!gestionnaire) {
    EcrireExceptionApplication(AErreur);
    return;
  }
  try {
    gestionnaire(ASender, AErreur);
  } catch (const EAbort&) {
  } catch (const Exception& echec) {
    EcrireExceptionApplication(echec);
  } catch (const std::exception& echec) {
    std::fprintf(stderr, "%s\n", echec.what());
  } catch (...) {
    std::fprintf(stderr, "Exception inconnue\n");
  }
}

}  // namespace

TGestionnaireExceptionApplication DefinirGestionnaireExceptionApplication(TGestionnaireExceptionApplication AGestionnaire) {
  // The former handler is moved out to the caller, who can install it again later.
  return std::exchange(GestionnaireExceptionApplicationEnVigueur(), std::move(AGestionnaire));
}

bool GestionnaireExceptionApplicationDefini() { return static_cast<bool>(GestionnaireExceptionApplicationEnVigueur()); }

void TraiterExceptionApplication(QObject* ASender, std::exception_ptr AErreur) {
  // rethrow_exception requires a non-null pointer.
  if (!AErreur) return;
  try {
    std::rethrow_exception(AErreur);
  } catch (const EAbort&) {
  } catch (const Exception& erreur) {
    RemettreExceptionApplication(ASender, erreur);
  } catch (const std::exception& erreur) {
    // The C++ library's own text is English: the user reads a French one, the trace keeps it.
    RemettreExceptionApplication(ASender, Exception(MessageUtilisateur(erreur)));
  } catch (...) {
    RemettreExceptionApplication(ASender, Exception(QStringLiteral("Exception inconnue")));
  }
}
