#include "Reseau/Chiffrement/ChiffreurSymetriqueCng.h"

#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "Plateforme/TickCount.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace {

const unsigned char* Octets(const QByteArray& a) { return reinterpret_cast<const unsigned char*>(a.constData()); }

EVP_CIPHER_CTX* NouveauContexte(const EVP_CIPHER* algorithme, const QByteArray& cle, bool chiffrement,
                                int tailleNonce) {
  EVP_CIPHER_CTX* contexte = EVP_CIPHER_CTX_new();
  if (!contexte) LeverErreurInterneCrypto("EVP_CIPHER_CTX_new");
  const auto init = chiffrement ? &EVP_EncryptInit_ex2 : &EVP_DecryptInit_ex2;
  bool reussi = init(contexte, algorithme, nullptr, nullptr, nullptr) == 1;
  if (reussi && tailleNonce > 0)
    reussi = EVP_CIPHER_CTX_ctrl(contexte, EVP_CTRL_AEAD_SET_IVLEN, tailleNonce, nullptr) == 1;
  if (reussi) reussi = init(contexte, nullptr, Octets(cle), nullptr, nullptr) == 1;
  if (!reussi) {
    EVP_CIPHER_CTX_free(contexte);
    LeverErreurInterneCrypto(chiffrement ? "EVP_EncryptInit_ex2" : "EVP_DecryptInit_ex2");
  }
  return contexte;
}

}  // namespace

TChiffreurSymetriqueCng::TChiffreurSymetriqueCng(TypePseudoHandleCrypto algorithme, const QByteArray& cle,
                                                 const QByteArray& iv, int32_t tailleBloc, int32_t tailleNonce,
                                                 int32_t tailleTag)
    : FTailleBloc(tailleBloc), FTailleNonce(tailleNonce), FTailleTag(tailleTag) {
  if (tailleBloc < 0 || tailleNonce < 0 || tailleTag < 0) throw EExceptionChiffrement();
  if (tailleBloc > 0) FIVInitial = QByteArray(tailleBloc, '\0');
  if (!iv.isEmpty()) {
    if (iv.size() != tailleBloc) throw EExceptionChiffrement();
    FIVInitial = QByteArray(iv.constData(), iv.size());
  }
  const bool authentifie = algorithme == phChacha20Poly1305;
  if (authentifie != ModeAuthentifie()) throw EExceptionChiffrement();
  if (authentifie && (tailleBloc != 0 || tailleNonce < 8 || tailleNonce > 12 || tailleTag < 1 || tailleTag > 16))
    throw EExceptionChiffrement();
  if (EstAlgorithmeHachage(algorithme)) throw EExceptionChiffrement();
  const auto* evp = static_cast<const EVP_CIPHER*>(SubstituerPseudoHandle(algorithme, static_cast<int>(cle.size())));
  if (EVP_CIPHER_get_block_size(evp) != (tailleBloc > 0 ? tailleBloc : 1)) throw EExceptionChiffrement();
  FContexteChiffrement = NouveauContexte(evp, cle, true, tailleNonce);
  try {
    FContexteDechiffrement = NouveauContexte(evp, cle, false, tailleNonce);
  } catch (...) {
    EVP_CIPHER_CTX_free(FContexteChiffrement);
    FContexteChiffrement = nullptr;
    throw;
  }
}

TChiffreurSymetriqueCng::~TChiffreurSymetriqueCng() {
  // Freeing a context wipes its key schedule.
  EVP_CIPHER_CTX_free(FContexteChiffrement);
  EVP_CIPHER_CTX_free(FContexteDechiffrement);
  if (FClairRecycle.isDetached()) EffacerOctets(FClairRecycle);
}

QByteArray TChiffreurSymetriqueCng::Dechiffrer(const QByteArray& donnees) {
  if (!FClairRecycle.isDetached()) FClairRecycle = QByteArray();  // still held by a caller: theirs now
  return RendreClairRecycle(EssayerDechiffrer(donnees, FClairRecycle));
}

QByteArray TChiffreurSymetriqueCng::DechiffrerTampon(const void* donnees, int32_t taille) {
  if (!FClairRecycle.isDetached()) FClairRecycle = QByteArray();
  return RendreClairRecycle(EssayerDechiffrerTampon(donnees, taille, FClairRecycle));
}

QByteArray TChiffreurSymetriqueCng::RendreClairRecycle(bool dechiffre) {
  if (!dechiffre) throw EExceptionChiffrement();
  // A large clear text is not kept alive by the cipher once its caller is done with it.
  constexpr qsizetype kTailleRecyclable = 16 * 1024;
  if (FClairRecycle.capacity() > kTailleRecyclable) return std::exchange(FClairRecycle, QByteArray());
  return FClairRecycle;
}

QByteArray TChiffreurSymetriqueCng::ChiffrerTampon(const void* donnees, int32_t taille) {
  if (taille < 0 || (taille > 0 && !donnees)) throw EExceptionChiffrement();
  // A zero-length input still gets a valid address.
  static const unsigned char kVide = 0;
  const auto* entree = taille > 0 ? static_cast<const unsigned char*>(donnees) : &kVide;
  const int64_t b = FTailleBloc;
  // PKCS#7 always adds 1 to b bytes.
  const int64_t l = b > 0 ? b * (taille / b + 1) : taille;
  if (FTailleNonce + l + FTailleTag > std::numeric_limits<int32_t>::max()) throw EExceptionChiffrement();
  // Every byte is written below.
  QByteArray resultat(static_cast<qsizetype>(FTailleNonce + l + FTailleTag), Qt::Uninitialized);
  auto* sortie = reinterpret_cast<unsigned char*>(resultat.data());

  const unsigned char* iv = b > 0 ? Octets(FIVInitial) : nullptr;
  if (ModeAuthentifie()) {
    // The nonce: the current UTC time in milliseconds since 1601 (little endian), then random bytes.
    const int64_t ms = HeureSystemeMs();
    for (int i = 0; i < 8; ++i) sortie[i] = static_cast<unsigned char>((static_cast<uint64_t>(ms) >> (8 * i)) & 0xFF);
    GenererOctetsAleatoires(sortie + 8, FTailleNonce - 8);
    iv = sortie;
  }
  if (EVP_EncryptInit_ex2(FContexteChiffrement, nullptr, nullptr, iv, nullptr) != 1)
    LeverEchecCrypto(QzBCryptExcept_RS_EchecChiffrement_DSS, "EVP_EncryptInit_ex2", TypeClasseEchecCrypto::Chiffrement);
  int ecrits = 0;
  if (EVP_EncryptUpdate(FContexteChiffrement, sortie + FTailleNonce, &ecrits, entree, taille) != 1)
    LeverEchecCrypto(QzBCryptExcept_RS_EchecChiffrement_DSS, "EVP_EncryptUpdate", TypeClasseEchecCrypto::Chiffrement);
  int fin = 0;
  if (EVP_EncryptFinal_ex(FContexteChiffrement, sortie + FTailleNonce + ecrits, &fin) != 1)
    LeverEchecCrypto(QzBCryptExcept_RS_EchecChiffrement_DSS, "EVP_EncryptFinal_ex", TypeClasseEchecCrypto::Chiffrement);
  if (static_cast<int64_t>(ecrits) + fin != l) throw EExceptionChiffrement();
  if (FTailleTag > 0 &&
      EVP_CIPHER_CTX_ctrl(FContexteChiffrement, EVP_CTRL_AEAD_GET_TAG, FTailleTag, sortie + FTailleNonce + l) != 1)
    LeverEchecCrypto(QzBCryptExcept_RS_EchecChiffrement_DSS, "EVP_CIPHER_CTX_ctrl", TypeClasseEchecCrypto::Chiffrement);
  return resultat;
}

bool TChiffreurSymetriqueCng::EssayerDechiffrerTampon(const void* donnees, int32_t taille, QByteArray& clair) {
  const int64_t l = static_cast<int64_t>(taille) - FTailleNonce - FTailleTag;
  // Shorter than its nonce and tag: a truncated cipher text, refused like any other.
  if (l < 0 || (taille > 0 && !donnees)) {
    EffacerOctets(clair);
    return false;
  }
  static const unsigned char kVide = 0;
  const auto* entree = taille > 0 ? static_cast<const unsigned char*>(donnees) : &kVide;
  const unsigned char* iv = FTailleBloc > 0 ? Octets(FIVInitial) : nullptr;
  if (ModeAuthentifie()) iv = entree;

  // A buffer the caller alone holds is written over in its capacity, so that a caller keeping one from message
  // to message costs no allocation; what the new clear text does not cover of the old one is wiped below. A
  // buffer too small is wiped before it grows: growing would leave a copy of its bytes behind. A buffer that
  // holds the cipher text itself is left alone until the clear text replaces it.
  const qsizetype besoin = static_cast<qsizetype>(l + FTailleBloc);
  const char* debutClair = clair.constData();
  const auto* octetsEntree = static_cast<const char*>(donnees);
  const bool recouvre = taille > 0 && !clair.isNull() && octetsEntree < debutClair + clair.capacity() &&
                        debutClair < octetsEntree + taille;
  QByteArray neuf;
  QByteArray& travail = recouvre ? neuf : clair;
  qsizetype ancienne = 0;
  // A kept buffer with the room is written within it and sized once, at the end: the same messages one after
  // the other then cost no sizing at all.
  const bool dansLaPlace = travail.isDetached() && travail.size() + travail.data_ptr().freeSpaceAtEnd() >= besoin;
  if (dansLaPlace)
    ancienne = travail.size();
  else if (!travail.isNull())
    EffacerOctets(travail);
  // Only what the cipher writes is kept. A new array (the usual case of Dechiffrer) is allocated at its size,
  // without the margin a growing array gets.
  if (!dansLaPlace) {
    if (travail.isNull())
      travail = QByteArray(besoin, Qt::Uninitialized);
    else
      travail.resize(besoin);
  }
  auto* sortie = reinterpret_cast<unsigned char*>(travail.data());
  int ecrits = 0;
  int fin = 0;
  bool reussi = EVP_DecryptInit_ex2(FContexteDechiffrement, nullptr, nullptr, iv, nullptr) == 1;
  if (reussi && FTailleTag > 0) {
    // The control call takes the tag by a non-constant pointer: hand it a copy.
    unsigned char tag[16];
    std::memcpy(tag, entree + FTailleNonce + l, static_cast<size_t>(FTailleTag));
    reussi = EVP_CIPHER_CTX_ctrl(FContexteDechiffrement, EVP_CTRL_AEAD_SET_TAG, FTailleTag, tag) == 1;
  }
  if (reussi)
    reussi = EVP_DecryptUpdate(FContexteDechiffrement, sortie, &ecrits, entree + FTailleNonce, static_cast<int>(l)) == 1;
  if (reussi) reussi = EVP_DecryptFinal_ex(FContexteDechiffrement, sortie + ecrits, &fin) == 1;
  if (!reussi) {
    ERR_clear_error();
    // What the cipher may have written past the buffer's size is wiped too.
    if (dansLaPlace) OPENSSL_cleanse(sortie, static_cast<size_t>(std::max(besoin, ancienne)));
    EffacerOctets(travail);
    if (recouvre) clair = QByteArray();
    return false;
  }
  const qsizetype ecrite = ecrits + fin;
  if (ancienne > ecrite) OPENSSL_cleanse(sortie + ecrite, static_cast<size_t>(ancienne - ecrite));
  if (travail.size() != ecrite) travail.resize(ecrite);
  if (recouvre) {
    EffacerOctets(clair);
    clair = std::move(neuf);
  }
  return true;
}
