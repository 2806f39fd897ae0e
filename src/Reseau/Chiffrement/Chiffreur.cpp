/*
 * Derives the convenience operations of a cipher from the buffer primitives its subclass supplies.
 * Decryption goes through a Boolean path, and the raising variants turn its false into an
 * exception. Sizes are checked here because the primitives count in 32 bits.
 */
#include "Reseau/Chiffrement/Chiffreur.h"

#include "Reseau/Chiffrement/OffuscationMemoire.h"

#include <limits>

namespace {

int32_t TailleTampon(const QByteArray& donnees) {
  // Without this test an array of 2147483648 bytes would reach the primitive with a negative size.
  if (donnees.size() > std::numeric_limits<int32_t>::max()) throw EExceptionChiffrement();
  return static_cast<int32_t>(donnees.size());
}

}  // namespace

QByteArray TChiffreur::Chiffrer(const QByteArray& donnees) {
  return ChiffrerTampon(donnees.constData(), TailleTampon(donnees));
}

bool TChiffreur::EssayerDechiffrer(const QByteArray& source, QByteArray& clair) {
  // The source may be the very variable that receives the result: it is then read from a shared copy.
  if (&source == &clair) {
    const QByteArray donnees = source;
    return EssayerDechiffrer(donnees, clair);
  }
  // Each cipher wipes what the variable held (it may write over it in place).
  if (source.size() > std::numeric_limits<int32_t>::max()) {
    // An oversized source counts as a failed decryption, so it answers false, and the old content
    // of clair is still wiped.
    EffacerOctets(clair);
    return false;
  }
  return EssayerDechiffrerTampon(source.constData(), static_cast<int32_t>(source.size()), clair);
}

QByteArray TChiffreur::DechiffrerTampon(const void* donnees, int32_t taille) {
  if (!SaitDechiffrer()) throw Exception(Chiffreur_RS_NeSaitPasDechiffrer.Texte());
  QByteArray clair;
  if (!EssayerDechiffrerTampon(donnees, taille, clair)) throw EExceptionChiffrement();
  return clair;
}

QByteArray TChiffreur::Dechiffrer(const QByteArray& donnees) {
  // Tested first so that a cipher unable to decrypt gets its own message, not the general failure.
  if (!SaitDechiffrer()) throw Exception(Chiffreur_RS_NeSaitPasDechiffrer.Texte());
  QByteArray clair;
  if (!EssayerDechiffrer(donnees, clair)) throw EExceptionChiffrement();
  return clair;
}

// Decrypts instead of encrypting again and comparing, so it also suits ciphers whose output
// differs each time.
bool TChiffreur::EstChiffrementDe(const QByteArray& clair, const QByteArray& chiffre) {
  QByteArray dechiffre;
  const bool egal = EssayerDechiffrer(chiffre, dechiffre) && dechiffre.size() == clair.size() && dechiffre == clair;
  EffacerOctets(dechiffre);
  return egal;
}

bool TChiffreur::VerifierChiffrementDe(const QByteArray& clair, const QByteArray& chiffre) {
  if (!EstChiffrementDe(clair, chiffre)) throw EExceptionChiffrement();
  return true;
}
