#pragma once
// Errors of the cryptographic layer. Every call into the cryptographic library goes through a checked wrapper
// that raises at once on failure, with a French text followed by the call's name, its error code and the
// library's own text for that code: "(%2:s, 0x%0:.8x) : %1:s". Encryption failures raise EExceptionChiffrement;
// provider, key and hashing failures raise the general exception class.

#include "Plateforme/Exceptions.h"
#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/TextesUtilisateur.h"

#include <cstdint>

ORQ_TEXTE(ExceptionChiffrement_RS_EchecChiffrement, "Échec de l'opération de chiffrement")
ORQ_TEXTE(QzBCryptExcept_RS_EchecChiffrement_DSS, "Chiffrement impossible (%2:s, 0x%0:.8x) : %1:s")
ORQ_TEXTE(QzBCryptExcept_RS_EchecVerificationSignature_DSS,
          "La vérification de la signature a échoué (%2:s, 0x%0:.8x) : %1:s")
ORQ_TEXTE(QzBCryptExcept_RS_EchecHachage_DSS, "Échec de l'opération de hachage (%2:s, 0x%0:.8x) : %1:s")
ORQ_TEXTE(QzNCryptExcept_RS_EchecSignature_DSS, "Signature impossible (%2:s, 0x%0:.8x) : %1:s")
ORQ_TEXTE(QzWinCryptExcept_RS_NomCertificatInaccessible_DSS,
          "Impossible d'obtenir le nom du certificat (%2:s, 0x%0:.8x) : %1:s")

// A failed cipher operation. Without a message it says "Échec de l'opération de chiffrement".
class EExceptionChiffrement : public Exception {
 public:
  EExceptionChiffrement();
  using Exception::Exception;
  ORQ_CORPS_EXCEPTION(EExceptionChiffrement)
};

// The class a checked call raises on failure.
enum class TypeClasseEchecCrypto : uint8_t { Generale, Chiffrement };

// The exception (not raised) of a failed call: the template filled with the code (%0, as a 32-bit value), the
// text (%1) and the call's name (%2).
Exception* CreerExceptionCrypto(const TTexteUtilisateur& modele, uint32_t code, const QString& texte,
                                const QString& nomFonction, TypeClasseEchecCrypto classe);
// Raises for the call that just failed, with the library's oldest pending error of the calling thread (0 and an
// empty text when the library recorded none), and clears the thread's pending errors.
[[noreturn]] void LeverEchecCrypto(const TTexteUtilisateur& modele, const char* nomFonction,
                                   TypeClasseEchecCrypto classe = TypeClasseEchecCrypto::Generale);
// The internal-error form ("Erreur interne (%2:s, 0x%0:.8x) : %1:s") of LeverEchecCrypto.
[[noreturn]] void LeverErreurInterneCrypto(const char* nomFonction);

// The advice appended to a message about a private key that cannot be used because the machine depends on a
// read-only domain controller. This platform keeps no domain-protected master key: the advice never applies and
// the text is empty.
QString ComplementMessageProtectionPolicy();
