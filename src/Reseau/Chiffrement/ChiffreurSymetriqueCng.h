#pragma once
// TChiffreurSymetriqueCng: the symmetric cipher of the system, over the cryptographic library's cipher
// contexts: a block cipher in CBC mode (AES, 3DES) with an initialisation vector and PKCS#7 padding, or, when
// asked, the authenticated ChaCha20-Poly1305 with a nonce written before the cipher text and a tag after it.
//
// Every operation starts from the vector given at creation (zeros when none), so that the same data encrypts
// to the same bytes every time; the key schedule is made once, in one context kept for encryption and one for
// decryption, so that a frame costs no key setup.

#include "Reseau/Chiffrement/Chiffreur.h"
#include "Reseau/Chiffrement/FournisseursCrypto.h"

#include <QByteArray>

struct evp_cipher_ctx_st;

class TChiffreurSymetriqueCng : public TChiffreur {
  ORQ_CLASSE(TChiffreurSymetriqueCng, TChiffreur)

 public:
  // tailleBloc: 16 for AES, 8 for 3DES, 0 for a stream cipher. A non-empty iv must be tailleBloc bytes long,
  // a key must have a length the algorithm takes, and an authenticated mode (nonce of 8 to 12 bytes, tag of 1 to
  // 16) is for ChaCha20-Poly1305 alone: anything else raises EExceptionChiffrement.
  TChiffreurSymetriqueCng(TypePseudoHandleCrypto algorithme, const QByteArray& cle, const QByteArray& iv,
                          int32_t tailleBloc, int32_t tailleNonce, int32_t tailleTag);
  ~TChiffreurSymetriqueCng() override;

  QByteArray ChiffrerTampon(const void* donnees, int32_t taille) override;
  bool SaitDechiffrer() override { return true; }
  bool EssayerDechiffrerTampon(const void* donnees, int32_t taille, QByteArray& clair) override;
  QByteArray DechiffrerTampon(const void* donnees, int32_t taille) override;
  QByteArray Dechiffrer(const QByteArray& donnees) override;

 private:
  bool ModeAuthentifie() const { return FTailleNonce != 0 || FTailleTag != 0; }
  QByteArray RendreClairRecycle(bool dechiffre);

  int32_t FTailleBloc;
  int32_t FTailleNonce;
  int32_t FTailleTag;
  QByteArray FIVInitial;
  evp_cipher_ctx_st* FContexteChiffrement = nullptr;
  evp_cipher_ctx_st* FContexteDechiffrement = nullptr;
  // The array of the last small clear text returned, written over by the next decryption once its caller has let
  // go of it: a stream of small messages then costs no allocation per message.
  QByteArray FClairRecycle;
};
