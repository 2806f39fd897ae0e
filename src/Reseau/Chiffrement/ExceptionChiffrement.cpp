#include "Reseau/Chiffrement/ExceptionChiffrement.h"

#include <openssl/err.h>


EExceptionChiffrement::EExceptionChiffrement() : Exception(ExceptionChiffrement_RS_EchecChiffrement.Texte()) {}

Exception* CreerExceptionCrypto(const TTexteUtilisateur& modele, uint32_t code, const QString& texte,
                                const QString& nomFonction, TypeClasseEchecCrypto classe) {
  const QString message = Format(modele, {static_cast<int>(code), texte, nomFonction});
  if (classe == TypeClasseEchecCrypto::Chiffrement) return new EExceptionChiffrement(message);
  return new Exception(message);
}

void LeverEchecCrypto(const TTexteUtilisateur& modele, const char* nomFonction, TypeClasseEchecCrypto classe) {
  const unsigned long code = ERR_get_error();
  QString texte;
  if (code != 0) {
    const char* raison = ERR_reason_error_string(code);
    texte = raison ? QString::fromUtf8(raison) : QString();
  }
  ERR_clear_error();
  const QString message = Format(modele, {static_cast<int>(code), texte, QString::fromLatin1(nomFonction)});
  if (classe == TypeClasseEchecCrypto::Chiffrement) throw EExceptionChiffrement(message);
  throw Exception(message);
}

void LeverErreurInterneCrypto(const char* nomFonction) {
  LeverEchecCrypto(ExceptionSysteme_RS_ErreurInterne_DSS, nomFonction, TypeClasseEchecCrypto::Generale);
}

QString ComplementMessageProtectionPolicy() { return QString(); }
