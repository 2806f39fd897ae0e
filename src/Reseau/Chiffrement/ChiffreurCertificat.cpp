/*
 * Encrypts with a certificate's public key and decrypts with its private key, the padding being
 * supplied by a separate object. Before the public makers hand out a first cipher, a check run
 * once per process generates a temporary certificate, opens it as a PFX and tries a round trip. If
 * the round trip fails, the check changes the mode of access to private keys. The check builds its
 * own cipher through ChiffreurCertificatSansTest, because going through the public makers would
 * re-enter the call_once in progress.
 */
#include "Reseau/Chiffrement/ChiffreurCertificat.h"

#include "Reseau/Chiffrement/FournisseursCrypto.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "Texte/Hexa.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <mutex>

QByteArray TChiffreurCertificat::ChiffrerTampon(const void* donnees, int32_t taille) {
  return FCertificat->ChiffrerAvecClePublique(donnees, taille, FBourrage->BourrageChiffrement());
}

bool TChiffreurCertificat::EssayerDechiffrerTampon(const void* donnees, int32_t taille, QByteArray& clair) {
  // Wiped before any return, so a false result never leaves an earlier clear text in the variable.
  EffacerOctets(clair);
  if (!FCertificat->AClePrivee()) return false;
  return FCertificat->DechiffrerAvecClePrivee(donnees, taille, FBourrage->BourrageDechiffrement(), clair);
}

namespace {

// The cipher without the key check before it: the check itself makes its cipher so.
IPtr<IChiffreur> ChiffreurCertificatSansTest(const IPtr<ICertificat>& certificat,
                                             const IPtr<IGestionBourrageChiffrementCertificat>& bourrage) {
  // One bit in common with the mask is enough: usages of 0x0020 pass, 0x0080 alone is refused.
  if ((certificat->UsagesCle() & 0x0061) == 0)
    throw Exception(ChiffreurCertificat_RS_PasCertificatChiffrement.Texte());
  return IPtr<IChiffreur>(CreerInterface<TChiffreurCertificat>(certificat, bourrage));
}

IPtr<IGestionBourrageChiffrementCertificat> BourrageOaepSha1() {
  return IPtr<IGestionBourrageChiffrementCertificat>(CreerInterface<TGestionBourrageOaep>(QStringLiteral("SHA1")));
}

}  // namespace

IPtr<IChiffreur> CreerChiffreurCertificat(const IPtr<ICertificat>& certificat,
                                          const IPtr<IGestionBourrageChiffrementCertificat>& bourrage) {
  // Must come before the cipher is made, as it may change how private keys are accessed.
  AssurerTestClesCertificats();
  return ChiffreurCertificatSansTest(certificat, bourrage);
}

IPtr<IChiffreur> CreerChiffreurCertificatOaep(const IPtr<ICertificat>& certificat) {
  return CreerChiffreurCertificat(certificat, BourrageOaepSha1());
}

// Makes an RSA key and a self-signed certificate for it, and returns both as the DER bytes of a
// PFX protected by the password.
QByteArray GenererPfxChiffrement(const QString& nomCommun, const TypeMotDePasseOffusque& motDePasse, int bits) {
  EVP_PKEY* cle = EVP_RSA_gen(static_cast<unsigned int>(bits));
  if (!cle) LeverErreurInterneCrypto("EVP_RSA_gen");
  X509* x = X509_new();
  QByteArray serie(16, '\0');
  GenererOctetsAleatoires(serie.data(), 16);
  // With the top bit cleared, for example 0xFF becoming 0x7F, the serial number needs no extra
  // leading zero byte in DER.
  serie[0] = static_cast<char>(serie[0] & 0x7F);
  BIGNUM* bn = BN_bin2bn(reinterpret_cast<const unsigned char*>(serie.constData()), 16, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(x));
  BN_free(bn);
  // The value 2 means X.509 version 3, which the extension added below requires.
  X509_set_version(x, 2);
  // Offsets in seconds from now: valid from one hour ago to 24 hours ahead.
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 86400);
  X509_set_pubkey(x, cle);
  const QByteArray cn = nomCommun.toUtf8();
  X509_NAME* nom = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(nom, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.constData()),
                             static_cast<int>(cn.size()), -1, 0);
  X509_set_issuer_name(x, nom);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_key_usage, "critical,keyEncipherment,dataEncipherment");
  X509_add_ext(x, ext, -1);
  X509_EXTENSION_free(ext);
  // Signed last, because the signature covers every field and extension set above.
  const bool signe = X509_sign(x, cle, EVP_sha256()) > 0;
  QString clair = motDePasse.EnClair();
  QByteArray utf8 = clair.toUtf8();
  // The password is in clear in two buffers in turn, and each is wiped as soon as it has served.
  EffacerTexte(clair);
  PKCS12* p12 = signe ? PKCS12_create(utf8.constData(), cn.constData(), cle, x, nullptr, 0, 0, 0, 0, 0) : nullptr;
  EffacerOctets(utf8);
  // The key and certificate are freed before the result is tested, so that the exception leaks
  // neither.
  EVP_PKEY_free(cle);
  X509_free(x);
  if (!p12) LeverErreurInterneCrypto("PKCS12_create");
  unsigned char* der = nullptr;
  // Given a null pointer, i2d_PKCS12 allocates the buffer itself; it is copied, then returned with
  // OPENSSL_free.
  const int n = i2d_PKCS12(p12, &der);
  PKCS12_free(p12);
  if (n <= 0) LeverErreurInterneCrypto("i2d_PKCS12");
  QByteArray resultat(reinterpret_cast<const char*>(der), n);
  OPENSSL_free(der);
  return resultat;
}

void AssurerTestClesCertificats() {
  static std::once_flag fait;
  // The Boolean result is dropped: what matters is the access mode the check leaves. If the check
  // raises, the flag stays unset and the next call tries again.
  std::call_once(fait, [] { TesterClesCertificats(); });
}

bool TesterClesCertificats() {
  QByteArray aleatoire(24, '\0');
  GenererOctetsAleatoires(aleatoire.data(), 24);
  const TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(TBytesEnHexa(aleatoire, true));
  EffacerOctets(aleatoire);
  const QByteArray pfx = GenererPfxChiffrement(QStringLiteral("Test des clés de certificat"), motDePasse);
  IPtr<IMagasinCertificats> magasin =
      OuvrirPfx(pfx, motDePasse, TypeOptionStockageClesPriveesPfx::oscProcessus, false);
  const QList<IPtr<ICertificat>> certificats = magasin->Certificats();
  // An exception here or earlier leaves the access mode unchanged, unlike a failed round trip.
  if (certificats.isEmpty()) throw EExceptionChiffrement(Certificat_RS_ClePriveeInaccessible.Texte());
  return TesterClesCertificats(certificats.first());
}

bool TesterClesCertificats(const IPtr<ICertificat>& certificat) {
  // Outside the try on purpose of the result: a certificate without a suitable key usage raises to
  // the caller and does not count as a key access failure.
  IPtr<IChiffreur> chiffreur = ChiffreurCertificatSansTest(certificat, BourrageOaepSha1());
  try {
    const QByteArray texte = QByteArrayLiteral("Vérification des clés de certificat");
    // Encrypts with the public key, then decrypts with the private one; a mismatch raises, so true
    // is reached only after an exact match.
    chiffreur->VerifierChiffrementDe(texte, chiffreur->Chiffrer(texte));
    return true;
  } catch (const Exception&) {
    DefinirModeAccesCles(2);
    return false;
  }
}
