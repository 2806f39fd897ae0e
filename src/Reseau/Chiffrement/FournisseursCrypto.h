#pragma once
// The algorithms of the system, named by their pseudo-handles (the values the servers' platform publishes for
// them), the real providers the cryptographic library gives in their place, and random bytes.
//
// Fetching a provider costs far more than using it: each thread keeps the providers it has fetched, created on
// first need and released when the thread's finalisation list runs (or at the early finalisation for the main
// thread). No lock is taken; a provider of the cache is never handed to another thread, but a cipher or a hash
// context made from it keeps its own reference and outlives the cache.

#include "Objets/ClasseFinalisable.h"
#include "Plateforme/TextesUtilisateur.h"

#include <cstdint>

ORQ_TEXTE(PseudoHandlesBCrypt_RS_PseudoHandleNonGere_X, "Le pseudo-handle cryptographique %x n'est pas géré sur ce système")

enum TypePseudoHandleCrypto : uintptr_t {
  phMd5 = 0x21,
  phSha1 = 0x31,
  phSha256 = 0x41,
  phSha384 = 0x51,
  ph3DesCbc = 0x141,
  phAesCbc = 0x1A1,
  phChacha20Poly1305 = 0x3A1
};

// True for the four digest algorithms.
bool EstAlgorithmeHachage(TypePseudoHandleCrypto algorithme);

// The real provider of the calling thread for an algorithm: a digest for the hashes, a cipher for the others;
// opaque here, the library's own type in the units that use it. A cipher whose key length selects the variant
// (AES: 16, 24 or 32 bytes) takes it in tailleCle; a length the algorithm does not take raises
// EExceptionChiffrement. A value that is no pseudo-handle raises "Le pseudo-handle cryptographique %x n'est pas
// géré sur ce système"; a provider the library cannot give raises the internal error naming the fetch.
void* SubstituerPseudoHandle(TypePseudoHandleCrypto algorithme, int tailleCle = 0);

class TSingletonCacheHandlesBCrypt : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TSingletonCacheHandlesBCrypt)

 public:
  // Releases the calling thread's providers; the next use fetches them again.
  static void Finaliser();
  // Number of providers the calling thread holds.
  static int NombreFournisseurs();
};

// Fills taille bytes from the system's cryptographic generator; a failure raises the internal error.
void GenererOctetsAleatoires(void* destination, int32_t taille);
// A uniformly drawn integer in [0, borne), from the cryptographic generator (rejection sampling, no modulo
// bias); borne must be positive.
uint32_t EntierAleatoire(uint32_t borne);
