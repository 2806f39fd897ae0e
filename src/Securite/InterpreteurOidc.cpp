/*
 * Turns OpenID Connect discovery documents and JSON Web Key sets into result structures, and
 * checks RSA signatures with the keys it builds. The entry points that take a file name decode the
 * file to text, then hand over to the variants that work on text alone, so nothing is fetched from
 * the URLs they receive. Each object of a key set becomes a key backed by a certificate, an RSA
 * key built from its modulus and exponent, or nothing. Discovery failures show in the returned
 * status, key set failures as missing keys, and a failed signature check as a raised error.
 */
#include "Securite/InterpreteurOidc.h"

#include "Reseau/Chiffrement/ExceptionChiffrement.h"
#include "Texte/Balisage/JSONUtilitaire.h"

#include <QFile>
#include <QStringDecoder>

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The digests returned are OpenSSL's own static objects, so callers never free them.
const EVP_MD* CondensatJwk(TypePseudoHandleCrypto AAlgorithme) {
  switch (AAlgorithme) {
    case phSha1: return EVP_sha1();
    case phSha256: return EVP_sha256();
    case phSha384: return EVP_sha384();
    default: throw Exception(Certificat_RS_AlgoHachageNonGere_D, {static_cast<int>(AAlgorithme)});
  }
}

// The file's text, UTF-8 or the encoding of its byte-order mark; none when it cannot be read.
std::optional<QString> LireTexte(const QString& ANomFichier) {
  QFile fichier(ANomFichier);
  if (!fichier.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray octets = fichier.readAll();
  // readAll returns the bytes it got even when reading stops early; only the error state tells a
  // truncated file from a complete one. An empty file is not an error and gives an empty text.
  if (fichier.error() != QFileDevice::NoError) return std::nullopt;
  const auto encodage = QStringConverter::encodingForData(octets);
  QStringDecoder decodeur(encodage.value_or(QStringConverter::Utf8), QStringConverter::Flag::ConvertInitialBom);
  QString texte = decodeur.decode(octets);
  // ConvertInitialBom keeps the mark as U+FEFF in the decoded text, and JSON allows no such
  // character before its first token.
  if (!texte.isEmpty() && texte.front() == QChar(0xFEFF)) texte.remove(0, 1);
  return texte;
}

// Decodes the URL-safe alphabet, with "-" and "_" in place of "+" and "/": "AQAB" gives the bytes
// 01 00 01, the exponent 65537. A character outside Latin-1 becomes "?" in toLatin1, which the
// decoder rejects. An empty result counts as a failure too.
std::optional<QByteArray> Base64Url(const QString& ATexte) {
  const auto decodage = QByteArray::fromBase64Encoding(
      ATexte.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals |
                             QByteArray::AbortOnBase64DecodingErrors);
  if (!decodage || (*decodage).isEmpty()) return std::nullopt;
  return *decodage;
}

// One key of the set, or none when it cannot be used.
IPtr<IJwk> ConstruireCle(const TJSONValeur* ACle) {
  QString kid, usage, alg;
  TJSONUtilitaire::GetStringNative(ACle, u"kid", kid);
  // "use" and "alg" are optional (RFC 7517): a key without them is an RS256 signature key.
  const bool avecUsage = TJSONUtilitaire::GetStringNative(ACle, u"use", usage);
  if (avecUsage && usage != u"sig"_s && usage != u"enc"_s) return nullptr;
  const bool signature = !avecUsage || usage == u"sig"_s;
  const TJSONValeur* x5c = nullptr;
  // A non-empty "x5c" decides alone: if its first certificate cannot be loaded the key is dropped,
  // with no fallback to "n" and "e".
  if (TJSONUtilitaire::GetTableau(ACle, u"x5c", x5c) && !x5c->Elements().empty()) {
    const TJSONValeur* premier = x5c->Elements().front().get();
    if (premier->Genre() != TJSONValeur::TGenre::Chaine) return nullptr;
    // "x5c" holds standard Base64, unlike "n" and "e", which use the URL-safe form and go through
    // Base64Url.
    const auto der = QByteArray::fromBase64Encoding(premier->Texte().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!der || (*der).isEmpty()) return nullptr;
    try {
      return IPtr<IJwk>(CreerInterface<TJwkCertificat>(kid, signature, ChargerCertificatDer(*der)).get());
    } catch (const Exception&) {
      return nullptr;
    }
  }
  if (TJSONUtilitaire::GetStringNative(ACle, u"alg", alg) && alg != u"RS256"_s) return nullptr;
  QString e, n;
  if (!TJSONUtilitaire::GetStringNative(ACle, u"e", e) || !TJSONUtilitaire::GetStringNative(ACle, u"n", n))
    return nullptr;
  const auto exposant = Base64Url(e);
  const auto module = Base64Url(n);
  if (!exposant || !module) return nullptr;
  try {
    const auto cle = CreerInterface<TJwkKeyHandle>(kid, signature, *module, *exposant);
    // The size is measured on the built key, not on the decoded bytes: a 257-byte modulus that
    // starts with 00 and then a byte of 80 or more counts as 2048 bits.
    if (cle->TailleBits() < TailleMinimaleCleRsaJwk) return nullptr;
    return IPtr<IJwk>(cle.get());
  } catch (const Exception&) {
    return nullptr;
  }
}

}  // namespace

// ---- The RSA key ----

TJwkKeyHandle::TJwkKeyHandle(const QString& AKid, bool ASignature, const QByteArray& AModule,
                             const QByteArray& AExposant)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FKid(AKid), FSignature(ASignature) {
  const auto octets = [](const QByteArray& A) { return reinterpret_cast<const unsigned char*>(A.constData()); };
  BIGNUM* n = BN_bin2bn(octets(AModule), static_cast<int>(AModule.size()), nullptr);
  BIGNUM* e = BN_bin2bn(octets(AExposant), static_cast<int>(AExposant.size()), nullptr);
  OSSL_PARAM_BLD* constructeur = OSSL_PARAM_BLD_new();
  OSSL_PARAM* parametres = nullptr;
  EVP_PKEY_CTX* contexte = nullptr;
  EVP_PKEY* cle = nullptr;
  // Each step runs only if the one before succeeded, so one cleanup path serves every outcome; the
  // OpenSSL free functions accept null. The builder refers to n and e until
  // OSSL_PARAM_BLD_to_param has run, so they must not be freed earlier.
  const bool ok = n && e && constructeur && OSSL_PARAM_BLD_push_BN(constructeur, OSSL_PKEY_PARAM_RSA_N, n) == 1 &&
                  OSSL_PARAM_BLD_push_BN(constructeur, OSSL_PKEY_PARAM_RSA_E, e) == 1 &&
                  (parametres = OSSL_PARAM_BLD_to_param(constructeur)) != nullptr &&
                  (contexte = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr)) != nullptr &&
                  EVP_PKEY_fromdata_init(contexte) == 1 &&
                  EVP_PKEY_fromdata(contexte, &cle, EVP_PKEY_PUBLIC_KEY, parametres) == 1;
  EVP_PKEY_CTX_free(contexte);
  OSSL_PARAM_free(parametres);
  OSSL_PARAM_BLD_free(constructeur);
  BN_free(n);
  BN_free(e);
  if (!ok) {
    // The destructor does not run for an object whose constructor throws, so the key is released
    // here.
    EVP_PKEY_free(cle);
    LeverEchecCrypto(QzBCryptExcept_RS_EchecVerificationSignature_DSS, "EVP_PKEY_fromdata");
  }
  FCle = cle;
}

TJwkKeyHandle::~TJwkKeyHandle() { EVP_PKEY_free(static_cast<EVP_PKEY*>(FCle)); }

int32_t TJwkKeyHandle::TailleBits() const { return EVP_PKEY_get_bits(static_cast<EVP_PKEY*>(FCle)); }

void TJwkKeyHandle::VerifierSignature(const QByteArray& ADonnees, const QByteArray& ASignature,
                                      TypePseudoHandleCrypto AAlgorithme) {
  // Chosen before any context is allocated, since an unsupported hash throws.
  const EVP_MD* condensat = CondensatJwk(AAlgorithme);
  EVP_MD_CTX* contexte = EVP_MD_CTX_new();
  // Owned by the digest context and freed with it; it must not be freed separately.
  EVP_PKEY_CTX* contexteCle = nullptr;
  // Only 1 means a valid signature: EVP_DigestVerify returns 0 on a mismatch and may return a
  // negative value on other errors.
  const bool ok =
      contexte && EVP_DigestVerifyInit(contexte, &contexteCle, condensat, nullptr, static_cast<EVP_PKEY*>(FCle)) == 1 &&
      EVP_PKEY_CTX_set_rsa_padding(contexteCle, RSA_PKCS1_PADDING) == 1 &&
      EVP_DigestVerify(contexte, reinterpret_cast<const unsigned char*>(ASignature.constData()),
                       static_cast<size_t>(ASignature.size()),
                       reinterpret_cast<const unsigned char*>(ADonnees.constData()),
                       static_cast<size_t>(ADonnees.size())) == 1;
  EVP_MD_CTX_free(contexte);
  if (!ok)
    LeverEchecCrypto(QzBCryptExcept_RS_EchecVerificationSignature_DSS, "EVP_DigestVerify",
                     TypeClasseEchecCrypto::Chiffrement);
}

// ---- The readers ----

TypeResultatInterpretationWellKnown TInterpreteurOidc::InterpreterWellKnown(const QString& ANomFichier,
                                                                           const QString& AUrlWellKnown) {
  TypeResultatInterpretationWellKnown resultat;
  // With neither name nor URL the status keeps its initial value; a URL without a file name is an
  // error.
  if (ANomFichier.isEmpty() && AUrlWellKnown.isEmpty()) return resultat;
  const auto texte = ANomFichier.isEmpty() ? std::nullopt : LireTexte(ANomFichier);
  if (!texte) {
    resultat.ServeurContacte = scs_Erreur;
    return resultat;
  }
  return InterpreterTexteWellKnown(*texte);
}

TypeResultatInterpretationWellKnown TInterpreteurOidc::InterpreterTexteWellKnown(const QString& ATexte) {
  TypeResultatInterpretationWellKnown resultat;
  const std::unique_ptr<TJSONValeur> document = TJSONUtilitaire::Parse(ATexte);
  if (!document) {
    resultat.ServeurContacte = scs_Erreur;
    return resultat;
  }
  // The return values are ignored: a document that parses but lacks some of these members still
  // ends as scs_Contacte.
  TJSONUtilitaire::GetString(document.get(), u"issuer", resultat.Issuer, -1);
  TJSONUtilitaire::GetString(document.get(), u"jwks_uri", resultat.JwksUri, -1);
  TJSONUtilitaire::GetString(document.get(), u"end_session_endpoint", resultat.UrlLogout, -1);
  TJSONUtilitaire::GetString(document.get(), u"userinfo_endpoint", resultat.UserInfoEndPoint, -1);
  // Entries that are not strings are skipped and document order is kept: ["sub", 5, "email"] gives
  // two claims, with empty descriptions because the list carries only names.
  const TJSONValeur* claims = nullptr;
  if (TJSONUtilitaire::GetTableau(document.get(), u"claims_supported", claims))
    for (const auto& claim : claims->Elements())
      if (claim->Genre() == TJSONValeur::TGenre::Chaine) resultat.Claims << TypeClaim{claim->Texte(), QString()};
  resultat.ServeurContacte = scs_Contacte;
  return resultat;
}

// No status is returned: an unreadable file and a set without usable keys both give an empty list.
TypeListeJwk TInterpreteurOidc::InterpreterJwks(const QString& ANomFichier, const QString& AUrlJwks) {
  if (ANomFichier.isEmpty() && AUrlJwks.isEmpty()) return {};
  const auto texte = ANomFichier.isEmpty() ? std::nullopt : LireTexte(ANomFichier);
  return texte ? InterpreterTexteJwks(*texte) : TypeListeJwk();
}

TypeListeJwk TInterpreteurOidc::InterpreterTexteJwks(const QString& ATexte) {
  TypeListeJwk cles;
  const std::unique_ptr<TJSONValeur> document = TJSONUtilitaire::Parse(ATexte);
  const TJSONValeur* tableau = nullptr;
  if (!TJSONUtilitaire::GetTableau(document.get(), u"keys", tableau)) return cles;
  // Every usable key is kept: a key without "kid" does not end the scan, or the keys after it would be lost.
  for (const auto& element : tableau->Elements()) {
    if (element->Genre() != TJSONValeur::TGenre::Objet) continue;
    // Keys keep the set's order, and two with the same "kid" both stay in the list.
    if (IPtr<IJwk> cle = ConstruireCle(element.get())) cles << cle;
  }
  return cles;
}
