#pragma once
// Errors of the cryptographic layer. Every call into the cryptographic library goes through a checked wrapper
// that raises at once on failure, with a French sentence that says what failed; the call's name, the library's
// error code and its own (English) text go to the trace only (category orq.crypto). Encryption failures raise
// EExceptionChiffrement; provider, key and hashing failures raise the general exception class.

#include "Plateforme/Exceptions.h"
#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/TextesUtilisateur.h"

#include <cstdint>

ORQ_TEXTE(ExceptionChiffrement_RS_EchecChiffrement, "Échec de l'opération de chiffrement")
// The texts a user reads; the failed call and its code are traced, never shown.
ORQ_TEXTE(QzBCryptExcept_RS_EchecChiffrement_DSS, "Chiffrement impossible.")
ORQ_TEXTE(QzBCryptExcept_RS_EchecVerificationSignature_DSS, "La vérification de la signature a échoué.")
ORQ_TEXTE(QzBCryptExcept_RS_EchecHachage_DSS, "Échec de l'opération de hachage.")
ORQ_TEXTE(QzNCryptExcept_RS_EchecSignature_DSS, "Signature impossible.")
ORQ_TEXTE(QzWinCryptExcept_RS_NomCertificatInaccessible_DSS, "Impossible d'obtenir le nom du certificat.")
ORQ_TEXTE(ExceptionChiffrement_RS_ErreurInterne, "Erreur interne : échec d'une opération cryptographique.")

// A failed cipher operation. Without a message it says "Échec de l'opération de chiffrement".
class EExceptionChiffrement : public Exception {
 public:
  EExceptionChiffrement();
  using Exception::Exception;
  ORQ_CORPS_EXCEPTION(EExceptionChiffrement)
};

// The class a checked call raises on failure.
enum class TypeClasseEchecCrypto : uint8_t { Generale, Chiffrement };

// Raises for the call that just failed, with the library's oldest pending error of the calling thread (0 and an
// empty text when the library recorded none), and clears the thread's pending errors. The message is the user's
// text of the template (the internal-error template gives "Erreur interne : échec d'une opération
// cryptographique."); the call's name, its code and the library's text are traced.
[[noreturn]] void LeverEchecCrypto(const TTexteUtilisateur& modele, const char* nomFonction,
                                   TypeClasseEchecCrypto classe = TypeClasseEchecCrypto::Generale);
// The internal-error form of LeverEchecCrypto.
[[noreturn]] void LeverErreurInterneCrypto(const char* nomFonction);

// The advice appended to a message about a private key that cannot be used because the machine depends on a
// read-only domain controller. This platform keeps no domain-protected master key: the advice never applies and
// the text is empty.
QString ComplementMessageProtectionPolicy();
