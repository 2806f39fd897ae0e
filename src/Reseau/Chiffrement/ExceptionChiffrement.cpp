/*
 * Turns a failed cryptographic call into an exception: the pending library error is read, its
 * details are traced, and a sentence fit for the user is thrown. The error queue belongs to the
 * thread, so the raising function must run on the thread of the failed call, before other library
 * calls.
 */
#include "Reseau/Chiffrement/ExceptionChiffrement.h"

#include <QLoggingCategory>

#include <openssl/err.h>

namespace {

// The threshold is warning, so the information-level trace below stays silent unless logging rules
// enable it.
Q_LOGGING_CATEGORY(categorieCrypto, "orq.crypto", QtWarningMsg)

// What a user reads of the failure; the call, the library's code and its text go to the trace.
QString MessageEchecCrypto(const TTexteUtilisateur& modele, uint32_t code, const QString& texte,
                           const QString& nomFonction) {
  const QString message = modele.Texte() == ExceptionSysteme_RS_ErreurInterne_DSS.Texte()
                              ? ExceptionChiffrement_RS_ErreurInterne.Texte()
                              : modele.Texte();
  qCInfo(categorieCrypto, "%s (%s, 0x%08X) : %s", qUtf8Printable(message), qUtf8Printable(nomFonction), code,
         qUtf8Printable(texte));
  return message;
}

}  // namespace


EExceptionChiffrement::EExceptionChiffrement() : Exception(ExceptionChiffrement_RS_EchecChiffrement.Texte()) {}

void LeverEchecCrypto(const TTexteUtilisateur& modele, const char* nomFonction, TypeClasseEchecCrypto classe) {
  // Takes the oldest error off the queue; the rest is cleared below so that a later failure does
  // not report it.
  const unsigned long code = ERR_get_error();
  QString texte;
  if (code != 0) {
    const char* raison = ERR_reason_error_string(code);
    texte = raison ? QString::fromUtf8(raison) : QString();
  }
  ERR_clear_error();
  const QString message =
      MessageEchecCrypto(modele, static_cast<uint32_t>(code), texte, QString::fromLatin1(nomFonction));
  if (classe == TypeClasseEchecCrypto::Chiffrement) throw EExceptionChiffrement(message);
  throw Exception(message);
}

void LeverErreurInterneCrypto(const char* nomFonction) {
  LeverEchecCrypto(ExceptionSysteme_RS_ErreurInterne_DSS, nomFonction, TypeClasseEchecCrypto::Generale);
}

QString ComplementMessageProtectionPolicy() { return QString(); }
