/*
 * Turns pseudo-handles into OpenSSL algorithm objects and supplies random bytes and integers.
 * SubstituerPseudoHandle chooses a slot in the calling thread's cache, and Condensat or Chiffre
 * fills that slot on the first request, then answers the same pointer. CacheDuThread creates the
 * cache and registers its finalisation; Finaliser deletes it and the objects it owns, so a caller
 * must not free what it receives.
 */
#include "Reseau/Chiffrement/FournisseursCrypto.h"

#include "Reseau/Chiffrement/ExceptionChiffrement.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>

namespace {

// The providers of one thread, fetched on first need.
struct TCacheHandlesBCrypt {
  std::array<EVP_MD*, 4> Condensats{};         // MD5, SHA-1, SHA-256, SHA-384
  std::array<EVP_CIPHER*, 3> Aes{};            // 128, 192, 256 bits
  EVP_CIPHER* TripleDes = nullptr;
  EVP_CIPHER* Chacha20 = nullptr;

  // The OpenSSL free functions accept null, so slots that were never fetched need no test.
  ~TCacheHandlesBCrypt() {
    for (EVP_MD* md : Condensats) EVP_MD_free(md);
    for (EVP_CIPHER* c : Aes) EVP_CIPHER_free(c);
    EVP_CIPHER_free(TripleDes);
    EVP_CIPHER_free(Chacha20);
  }
  int Nombre() const {
    int n = 0;
    for (EVP_MD* md : Condensats) n += md != nullptr;
    for (EVP_CIPHER* c : Aes) n += c != nullptr;
    return n + (TripleDes != nullptr) + (Chacha20 != nullptr);
  }
};

// A plain pointer has no destructor: the cache is released by Finaliser, which must run on the
// thread that owns it.
thread_local TCacheHandlesBCrypt* tCache = nullptr;

TCacheHandlesBCrypt& CacheDuThread() {
  if (!tCache) {
    tCache = new TCacheHandlesBCrypt;
    // Registered only when a cache is created, so a thread that uses no algorithm registers
    // nothing.
    TClasseFinalisable::Enregistrer(TSingletonCacheHandlesBCrypt::Classe(), cfFinalisationThread);
  }
  return *tCache;
}

// champ is a reference to the cache slot. A failed fetch leaves it null, so the next call tries
// again.
EVP_MD* Condensat(EVP_MD*& champ, const char* nom) {
  if (!champ) {
    champ = EVP_MD_fetch(nullptr, nom, nullptr);
    if (!champ) LeverErreurInterneCrypto("EVP_MD_fetch");
  }
  return champ;
}

EVP_CIPHER* Chiffre(EVP_CIPHER*& champ, const char* nom) {
  if (!champ) {
    champ = EVP_CIPHER_fetch(nullptr, nom, nullptr);
    if (!champ) LeverErreurInterneCrypto("EVP_CIPHER_fetch");
  }
  return champ;
}

}  // namespace

bool EstAlgorithmeHachage(TypePseudoHandleCrypto algorithme) {
  return algorithme == phMd5 || algorithme == phSha1 || algorithme == phSha256 || algorithme == phSha384;
}

void* SubstituerPseudoHandle(TypePseudoHandleCrypto algorithme, int tailleCle) {
  switch (algorithme) {
    case phMd5: return Condensat(CacheDuThread().Condensats[0], "MD5");
    case phSha1: return Condensat(CacheDuThread().Condensats[1], "SHA1");
    case phSha256: return Condensat(CacheDuThread().Condensats[2], "SHA256");
    case phSha384: return Condensat(CacheDuThread().Condensats[3], "SHA384");
    case phAesCbc:
      // The key length in bytes selects the variant: 16 gives AES-128. The default tailleCle of 0
      // is therefore refused for every cipher.
      switch (tailleCle) {
        case 16: return Chiffre(CacheDuThread().Aes[0], "AES-128-CBC");
        case 24: return Chiffre(CacheDuThread().Aes[1], "AES-192-CBC");
        case 32: return Chiffre(CacheDuThread().Aes[2], "AES-256-CBC");
        default: throw EExceptionChiffrement();
      }
    case ph3DesCbc:
      if (tailleCle != 24) throw EExceptionChiffrement();
      return Chiffre(CacheDuThread().TripleDes, "DES-EDE3-CBC");
    case phChacha20Poly1305:
      if (tailleCle != 32) throw EExceptionChiffrement();
      return Chiffre(CacheDuThread().Chacha20, "ChaCha20-Poly1305");
  }
  // Reached only by a value outside the cases above, since each of them returns or throws.
  throw Exception(PseudoHandlesBCrypt_RS_PseudoHandleNonGere_X, {static_cast<unsigned int>(algorithme)});
}

void TSingletonCacheHandlesBCrypt::Finaliser() {
  delete tCache;
  tCache = nullptr;
}

int TSingletonCacheHandlesBCrypt::NombreFournisseurs() { return tCache ? tCache->Nombre() : 0; }

void GenererOctetsAleatoires(void* destination, int32_t taille) {
  if (taille <= 0) return;
  if (RAND_bytes(static_cast<unsigned char*>(destination), taille) != 1) LeverErreurInterneCrypto("RAND_bytes");
}

uint32_t EntierAleatoire(uint32_t borne) {
  // Also keeps a bound of 0 away from the modulo below.
  if (borne <= 1) return 0;
  // The largest multiple of borne that fits: values at or above it would favour the small results.
  const uint64_t limite = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % borne);
  // For borne 10, 2^32 leaves a remainder of 6, so limite is 4294967290 and the six values from
  // there up are drawn again. For a power of two limite is 2^32 itself, which needs the 64-bit
  // type, and no draw is rejected.
  for (;;) {
    uint32_t valeur = 0;
    GenererOctetsAleatoires(&valeur, sizeof valeur);
    if (valeur < limite) return valeur % borne;
  }
}
