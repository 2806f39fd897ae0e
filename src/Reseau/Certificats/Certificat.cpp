/*
 * Wraps OpenSSL certificates and their private keys in reference-counted objects, and keeps them
 * in stores that are either a folder of PEM files or a list in memory. Loaders for DER, PEM and
 * PKCS#12 data build these objects, which own a reference to their X509 and EVP_PKEY. A folder
 * store sits under a user or machine root and reads its files again at each listing, so what it
 * hands out shares nothing with earlier listings. Chain checking gathers the ROOT, CA and MY
 * stores of both roots with OpenSSL's default trust paths, then turns the verdict into a message.
 * Failures are told from the thread's OpenSSL error queue, oldest first, so leftover errors are
 * cleared before they can be taken for a later failure.
 */
#include "Reseau/Certificats/Certificat.h"

#include "Application/Systeme/DroitsWindows.h"
#include "Reseau/Chiffrement/ExceptionChiffrement.h"
#include "Reseau/Chiffrement/Hachage.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "Reseau/Certificats/SignatureXml.h"
#include "Texte/Hexa.h"
#include "Plateforme/TickCount.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <sys/stat.h>

// What the library's failures mean, as the messages tell them.
ORQ_TEXTE(Certificat_RS_MotDePasseOuFichierIncorrect, "mot de passe incorrect ou fichier altéré")
ORQ_TEXTE(Certificat_RS_DejaPresent, "le certificat est déjà présent")
ORQ_TEXTE(Certificat_RS_DonneesIllisibles, "données illisibles ou d'un format non reconnu")

namespace {

// Process-wide and atomic, so that the two accessors below need no lock.
std::atomic<int> GModeAccesCles{0};

// Milliseconds from 1 January 1601 to 1 January 1970: 134774 days of 86400 seconds, times 1000.
// Instants here count from 1601, while the C library counts from 1970.
constexpr int64_t Ms1601A1970 = 11644473600000LL;

struct LibererBio {
  void operator()(BIO* b) const { BIO_free(b); }
};
using BioPtr = std::unique_ptr<BIO, LibererBio>;

// The library's oldest pending error of the thread, its text, and the pending errors cleared.
std::pair<uint32_t, QString> ErreurOpenssl() {
  const unsigned long code = ERR_get_error();
  QString texte;
  if (code != 0) {
    // Null for a code whose text the library does not know; the trace then shows the number alone.
    const char* raison = ERR_reason_error_string(code);
    texte = raison ? QString::fromUtf8(raison) : QString();
  }
  ERR_clear_error();
  return {static_cast<uint32_t>(code), texte};
}

// Warnings are the lowest level enabled by default, so the qCInfo trace below appears only once
// the category's info level is switched on.
Q_LOGGING_CATEGORY(categorieCertificats, "orq.crypto", QtWarningMsg)

// The library's error told by its meaning in French; its code and English text go to the trace.
[[noreturn]] void LeverAvecErreur(const TTexteUtilisateur& modele) {
  const auto [code, texte] = ErreurOpenssl();
  // The meaning kept when the code is neither of the two tested below, and also when no error was
  // pending (code 0).
  const TTexteUtilisateur* sens = &Certificat_RS_DonneesIllisibles;
  // The MAC of a PKCS#12 file is keyed by the password, so a wrong password and altered contents
  // fail the same check; the message has to name both.
  if (ERR_GET_LIB(code) == ERR_LIB_PKCS12 && ERR_GET_REASON(code) == PKCS12_R_MAC_VERIFY_FAILURE)
    sens = &Certificat_RS_MotDePasseOuFichierIncorrect;
  else if (ERR_GET_LIB(code) == ERR_LIB_X509 && ERR_GET_REASON(code) == X509_R_CERT_ALREADY_IN_HASH_TABLE)
    sens = &Certificat_RS_DejaPresent;
  const QString message = Format(modele, {static_cast<int>(code), sens->Texte()});
  qCInfo(categorieCertificats, "%s (0x%08X : %s)", qUtf8Printable(message), code, qUtf8Printable(texte));
  throw Exception(message);
}

// Milliseconds since 1601, or 0 for a date that is absent or unreadable. The null test comes first
// because ASN1_TIME_to_tm would fill in the current time for a null pointer. timegm reads the
// fields as UTC, whatever the local time zone: 1 January 1970 at 00:00:05 gives 5 * 1000 +
// 11644473600000 = 11644473605000.
int64_t TempsAsn1EnMs(const ASN1_TIME* temps) {
  struct tm t{};
  if (!temps || ASN1_TIME_to_tm(temps, &t) != 1) return 0;
  return static_cast<int64_t>(timegm(&t)) * 1000 + Ms1601A1970;
}

// Converts from whichever ASN.1 string type the certificate used. The library allocates the UTF-8
// buffer, which must go back through OPENSSL_free once copied; a negative length means that
// nothing was allocated.
QString TexteAsn1(const ASN1_STRING* s) {
  unsigned char* utf8 = nullptr;
  const int n = ASN1_STRING_to_UTF8(&utf8, s);
  if (n < 0) return QString();
  QString resultat = QString::fromUtf8(reinterpret_cast<const char*>(utf8), n);
  OPENSSL_free(utf8);
  return resultat;
}

// The low byte of typeNom picks the form and its higher bits are ignored. The X.500 form is also
// what MemeEmetteur parses again with AnalyserNom, so a change of separators or order here must be
// matched there.
QString TexteNom(const X509_NAME* nom, uint32_t typeNom) {
  if (!nom) return QString();
  if ((typeNom & 0xFF) == CERT_SIMPLE_NAME_STR) {
    int i = X509_NAME_get_index_by_NID(nom, NID_commonName, -1);
    // Without a common name, the last entry stands in for it: a name stored as C=FR, O=Orq gives
    // "Orq". A name with no entry gives an empty text.
    if (i < 0 && X509_NAME_entry_count(nom) > 0) i = X509_NAME_entry_count(nom) - 1;
    if (i < 0) return QString();
    return TexteAsn1(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nom, i)));
  }
  // XN_FLAG_DN_REV prints the last stored entry first, so a name stored as C=FR, O=Orq, CN=a reads
  // "CN=a, O=Orq, C=FR". Taking ASN1_STRFLGS_ESC_MSB out keeps accented letters as UTF-8 instead
  // of backslash escapes.
  unsigned long drapeaux = (ASN1_STRFLGS_RFC2253 & ~ASN1_STRFLGS_ESC_MSB) | XN_FLAG_SEP_CPLUS_SPC | XN_FLAG_DN_REV;
  drapeaux |= (typeNom & 0xFF) == CERT_OID_NAME_STR ? XN_FLAG_FN_OID : XN_FLAG_FN_SN;
  BioPtr bio(BIO_new(BIO_s_mem()));
  X509_NAME_print_ex(bio.get(), nom, 0, drapeaux);
  char* donnees = nullptr;
  // The pointer belongs to the BIO, so the text is copied before the BIO goes out of scope.
  const long n = BIO_get_mem_data(bio.get(), &donnees);
  return QString::fromUtf8(donnees, static_cast<qsizetype>(n));
}

// Parses the X.500 form ("CN=a, O=b", most specific first; a value may be quoted); null when incorrect.
X509_NAME* AnalyserNom(const QString& texte, bool inverse) {
  QList<QPair<QString, QString>> elements;
  QString courant;
  bool entreGuillemets = false;
  QStringList morceaux;
  // First pass: cuts the text at the commas and semicolons that are outside quotes. The pieces are
  // only split at "=" afterwards, so a quoted or escaped separator stays inside its value.
  for (int i = 0; i < texte.size(); ++i) {
    const QChar c = texte[i];
    if (c == u'"') {
      // The quotes themselves are dropped and only change how separators are read: O="a, b" gives
      // the single piece O=a, b.
      entreGuillemets = !entreGuillemets;
    } else if (c == u'\\' && i + 1 < texte.size()) {
      // The character after a backslash is taken as it is, be it a separator or a quote: O=a\, b
      // is one piece too.
      courant += texte[++i];
    } else if ((c == u',' || c == u';') && !entreGuillemets) {
      morceaux << courant;
      courant.clear();
    } else {
      courant += c;
    }
  }
  if (entreGuillemets) return nullptr;
  // A blank text gives no piece, hence an empty name. After a separator the last piece is kept
  // even when blank, so "CN=a," ends with a piece that has no "=" and is refused.
  if (!courant.trimmed().isEmpty() || !morceaux.isEmpty()) morceaux << courant;
  X509_NAME* nom = X509_NAME_new();
  for (int i = 0; i < morceaux.size(); ++i) {
    // With inverse false the pieces are added from last to first, so "CN=a, O=b" is stored as O
    // then CN, broadest first as certificates usually hold names. With inverse true the order of
    // the text is kept.
    const QString& m = morceaux[inverse ? i : morceaux.size() - 1 - i];
    const int egal = m.indexOf(u'=');
    // Refuses a piece without "=" as well as one with nothing before it.
    if (egal <= 0) {
      X509_NAME_free(nom);
      return nullptr;
    }
    const QByteArray champ = m.left(egal).trimmed().toUtf8();
    const QByteArray valeur = m.mid(egal + 1).trimmed().toUtf8();
    // The -1 appends the entry at the end and the 0 makes it a component of its own. An attribute
    // name that OpenSSL does not know fails here; its error is cleared, because the caller is told
    // by the null result.
    if (X509_NAME_add_entry_by_txt(nom, champ.constData(), MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(valeur.constData()),
                                   static_cast<int>(valeur.size()), -1, 0) != 1) {
      ERR_clear_error();
      X509_NAME_free(nom);
      return nullptr;
    }
  }
  return nom;
}

// The serial number, little-endian.
QByteArray NumeroSerieLe(X509* x509) {
  // OpenSSL works most significant byte first, so the number is written out reversed: serial
  // 0x0102 gives 02 01, serial 0x80 gives 80 00, and serial 0, which has no byte of its own, gives
  // a single 00.
  BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(x509), nullptr);
  QByteArray octets(BN_num_bytes(bn), '\0');
  BN_bn2lebinpad(bn, reinterpret_cast<unsigned char*>(octets.data()), static_cast<int>(octets.size()));
  BN_free(bn);
  // As the DER content: a positive number whose top bit is set takes a zero byte above it.
  if (octets.isEmpty() || (static_cast<uint8_t>(octets.back()) & 0x80) != 0) octets.append('\0');
  return octets;
}

// A given number may leave out its high zero bytes: 80 is padded to 80 00 and so equals serial
// 0x80. One longer than the certificate's own form is refused, even when the extra bytes are
// zeros.
bool MemeNumeroSerie(X509* x509, const QByteArray& numeroSerie) {
  QByteArray propre = NumeroSerieLe(x509);
  if (numeroSerie.size() > propre.size()) return false;
  QByteArray complete = numeroSerie;
  complete.append(QByteArray(propre.size() - numeroSerie.size(), '\0'));
  return complete == propre;
}

// A name given by the caller: one that does not parse raises the name error.
X509_NAME* AnalyserNomDonne(const QString& texte, bool inverse) {
  // The name returned belongs to the caller, who must release it with X509_NAME_free.
  X509_NAME* nom = AnalyserNom(texte, inverse);
  if (!nom) throw Exception(Certificat_RS_NomCertificatInaccessible_DS, {0, Format(Certificat_RS_NomIncorrect_S, {texte})});
  return nom;
}

// The certificate's issuer is printed and parsed again rather than compared directly, so that both
// names are built by AnalyserNom from text. That second parse keeps the printed order, and inverse
// applies to the given name alone: for an issuer printed "CN=a, O=b", true matches that very text
// and false matches "O=b, CN=a". A given name that does not parse raises before anything else is
// allocated.
bool MemeEmetteur(X509* x509, const QString& emetteur, bool inverse) {
  X509_NAME* donne = AnalyserNomDonne(emetteur, inverse);
  X509_NAME* propre = AnalyserNom(TexteNom(X509_get_issuer_name(x509), CERT_X500_NAME_STR), true);
  const bool egaux = propre && X509_NAME_cmp(donne, propre) == 0;
  X509_NAME_free(donne);
  X509_NAME_free(propre);
  return egaux;
}

// Shared by Signer and VerifierSignature, so that both accept the same algorithms; any other
// raises.
const EVP_MD* CondensatSignature(TypePseudoHandleCrypto algorithme) {
  switch (algorithme) {
    case phMd5: return EVP_md5();
    case phSha1: return EVP_sha1();
    case phSha256: return EVP_sha256();
    case phSha384: return EVP_sha384();
    default: throw Exception(Certificat_RS_AlgoHachageNonGere_D, {static_cast<int>(algorithme)});
  }
}

// Takes over the references passed to the constructor and drops them in the destructor. FCle is
// null for a certificate without its private key. FX509 becomes null once Contexte(true) has given
// it away: from then on X() raises in the methods that go through it, while Encodage returns an
// empty array.
class TCertificat : public TObjetInterfacable, public ICertificat {
  ORQ_INTERFACES(TCertificat, TObjetInterfacable, ICertificat)

 public:
  TCertificat(X509* x509, EVP_PKEY* cle) : TObjetInterfacable(TLiberation::AuDernierRelease), FX509(x509), FCle(cle) {}
  ~TCertificat() override {
    EVP_PKEY_free(FCle);
    X509_free(FX509);
  }

  QString NomEmetteur(uint32_t typeNom) override { return TexteNom(X509_get_issuer_name(X()), typeNom); }
  QString NomSujet(uint32_t typeNom) override { return TexteNom(X509_get_subject_name(X()), typeNom); }
  // 0 stands for a certificate without the extension as well as for one that cannot be decoded.
  // Purposes other than those tested below leave no trace in the result, so 0 does not tell that
  // the extension is absent.
  TypeUsagesEtendus UsagesEtendus() override {
    X509* x = X();
    if (X509_get_ext_by_NID(x, NID_ext_key_usage, -1) < 0) return 0;
    auto* usages = static_cast<EXTENDED_KEY_USAGE*>(X509_get_ext_d2i(x, NID_ext_key_usage, nullptr, nullptr));
    if (!usages) {
      ERR_clear_error();
      return 0;
    }
    TypeUsagesEtendus resultat = 0;
    for (int i = 0; i < sk_ASN1_OBJECT_num(usages); ++i) {
      char oid[128];
      // The final 1 asks for the dotted form even for identifiers the library can name, as the
      // comparisons below are made on digits.
      OBJ_obj2txt(oid, sizeof oid, sk_ASN1_OBJECT_value(usages, i), 1);
      const QByteArray texte(oid);
      if (texte == "1.3.6.1.5.5.7.3.2") resultat |= ueAuthentificationClient;
      else if (texte == "1.3.6.1.5.5.7.3.1") resultat |= ueAuthentificationServeur;
      else if (texte == "1.3.6.1.4.1.311.20.2.2") resultat |= ueConnexionCarteAPuce;
    }
    // The stack owns its objects here, so they are freed along with it.
    sk_ASN1_OBJECT_pop_free(usages, ASN1_OBJECT_free);
    return resultat;
  }
  bool AClePrivee() override { return FCle != nullptr; }
  TypeUsagesCle UsagesCle() override {
    const uint32_t ku = X509_get_key_usage(X());
    // UINT32_MAX is OpenSSL's answer for a certificate without the key usage extension. It becomes
    // 0, so ChercherCertificatAvecUsages turns such a certificate down as soon as some usage is
    // asked for.
    if (ku == UINT32_MAX) return 0;
    const uint32_t b = ku & 0xFF;
    // Bit 0 stays in place, bit 1 widens into the two bits of value 6, and the bits above move up
    // by one to make room. 0xA0 (digital signature and key encipherment) gives 0x140, and 0x06
    // gives 6 | 8 = 0x0E. The result can need nine bits.
    return static_cast<TypeUsagesCle>((b & 1) | ((b & 2) ? 6 : 0) | ((b & 0xFC) << 1));
  }
  int64_t DebutValidite() override { return TempsAsn1EnMs(X509_get0_notBefore(X())); }
  int64_t FinValidite() override { return TempsAsn1EnMs(X509_get0_notAfter(X())); }
  // Digest of the whole encoded certificate. Stores name files by it and recognise duplicates with
  // it, so its SHA-1 form must not change. SHA-384 raises here although Signer accepts it.
  QByteArray Empreinte(TypePseudoHandleCrypto algorithme) override {
    const EVP_MD* md = nullptr;
    switch (algorithme) {
      case phSha1: md = EVP_sha1(); break;
      case phSha256: md = EVP_sha256(); break;
      case phMd5: md = EVP_md5(); break;
      default: throw Exception(Certificat_RS_FonctionnaliteNonImplementee.Texte());
    }
    // Sized for the longest digest the library makes, then cut to the length really written.
    QByteArray resultat(EVP_MAX_MD_SIZE, '\0');
    unsigned int n = 0;
    if (X509_digest(X(), md, reinterpret_cast<unsigned char*>(resultat.data()), &n) != 1)
      LeverAvecErreur(Certificat_RS_ErreurEmpreinteSha1_DS);
    resultat.truncate(static_cast<qsizetype>(n));
    if (static_cast<int>(n) != TailleEmpreinte(algorithme)) throw Exception(Hachage_RS_MauvaiseTaille.Texte());
    return resultat;
  }
  QString NomConvivial() override {
    int n = 0;
    // The alias is kept beside the certificate, not in its encoding. PKCS12_parse sets it from the
    // friendly name, but PEM_write_bio_X509 does not write it, so a certificate read back after
    // being added to a folder store has none.
    const unsigned char* alias = X509_alias_get0(X(), &n);
    return alias ? QString::fromUtf8(reinterpret_cast<const char*>(alias), n) : QString();
  }
  QStringList NomsDns() override {
    // Decoded on the first call and kept. The flag, rather than an empty list, tells that it was
    // done, so a certificate without DNS names is not decoded again each time.
    if (!FNomsDnsCalcules) {
      auto* noms = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(X(), NID_subject_alt_name, nullptr, nullptr));
      for (int i = 0; noms && i < sk_GENERAL_NAME_num(noms); ++i) {
        const GENERAL_NAME* nom = sk_GENERAL_NAME_value(noms, i);
        if (nom->type == GEN_DNS) FNomsDns << TexteAsn1(nom->d.dNSName);
      }
      GENERAL_NAMES_free(noms);
      ERR_clear_error();
      FNomsDnsCalcules = true;
    }
    return FNomsDns;
  }
  QByteArray IdentifiantCleSujet() override {
    const ASN1_OCTET_STRING* id = X509_get0_subject_key_id(X());
    return id ? QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(id)), ASN1_STRING_length(id))
              : QByteArray();
  }
  QByteArray IdentifiantCleAutorite() override {
    const ASN1_OCTET_STRING* id = X509_get0_authority_key_id(X());
    return id ? QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(id)), ASN1_STRING_length(id))
              : QByteArray();
  }
  QString UrlEmetteur() override {
    auto* acces = static_cast<AUTHORITY_INFO_ACCESS*>(X509_get_ext_d2i(X(), NID_info_access, nullptr, nullptr));
    QString resultat;
    for (int i = 0; acces && i < sk_ACCESS_DESCRIPTION_num(acces); ++i) {
      const ACCESS_DESCRIPTION* d = sk_ACCESS_DESCRIPTION_value(acces, i);
      // The search ends at the first issuer entry, even when its location is not a URI; the result
      // is then empty.
      if (OBJ_obj2nid(d->method) == NID_ad_ca_issuers) {
        if (d->location->type == GEN_URI) resultat = TexteAsn1(d->location->d.uniformResourceIdentifier);
        break;
      }
    }
    AUTHORITY_INFO_ACCESS_free(acces);
    ERR_clear_error();
    return resultat;
  }
  // With detacher true the caller receives the object's reference and must release it with
  // X509_free. Otherwise the pointer is borrowed and holds only while this object keeps it. It is
  // null, with no exception, once the certificate has been detached, so callers test it.
  void* Contexte(bool detacher) override {
    X509* x = FX509;
    if (detacher) FX509 = nullptr;
    return x;
  }
  QByteArray Encodage() override {
    if (!FX509) return QByteArray();
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_X509 allocates the buffer itself, which is why it is freed with
    // OPENSSL_free after the copy.
    const int n = i2d_X509(FX509, &der);
    if (n <= 0) return QByteArray();
    QByteArray resultat(reinterpret_cast<const char*>(der), n);
    OPENSSL_free(der);
    return resultat;
  }
  // An unknown identifier and a property the certificate does not have both give an empty array.
  QByteArray Propriete(uint32_t idPropriete) override {
    switch (idPropriete) {
      case CERT_SHA1_HASH_PROP_ID: return Empreinte(phSha1);
      case CERT_MD5_HASH_PROP_ID: return Empreinte(phMd5);
      case CERT_SHA256_HASH_PROP_ID: return Empreinte(phSha256);
      case CERT_FRIENDLY_NAME_PROP_ID: {
        const QString nom = NomConvivial();
        if (nom.isEmpty()) return QByteArray();
        QByteArray utf16;
        // UTF-16 with the low byte first, closed by a two-byte zero: "a" gives 61 00 00 00.
        for (const QChar c : nom) utf16.append(static_cast<char>(c.unicode() & 0xFF)).append(static_cast<char>(c.unicode() >> 8));
        return utf16.append(2, '\0');
      }
      case CERT_KEY_IDENTIFIER_PROP_ID: {
        const QByteArray ski = IdentifiantCleSujet();
        // Without an identifier in the certificate, the SHA-1 of its public key bits takes its
        // place.
        return ski.isEmpty() ? CondensatClePublique(EVP_sha1()) : ski;
      }
      case CERT_SUBJECT_PUBLIC_KEY_MD5_HASH_PROP_ID: return CondensatClePublique(EVP_md5());
      default: return QByteArray();
    }
  }
  // Acts on the key's file and so does nothing more for a key held in memory. The mask limits what
  // the rights text can grant: a mode of 0664 is applied as 0640. Raises when there is no private
  // key or when chmod fails.
  void DefinirDroitsClePrivee(const QString& droits) override {
    VerifierClePrivee();
    const IPtr<IDroitsWindows> descripteur = CreerDroitsWindows(droits, false);
    if (FFichierCle.isEmpty()) return;
    // Owner's bits and the group's read bit only: a private key is never for everybody.
    const mode_t mode = descripteur->GetAttributsSecurite()->Mode & (S_IRUSR | S_IWUSR | S_IRGRP);
    if (::chmod(QFile::encodeName(FFichierCle).constData(), mode) != 0) {
      // Read at once, since building the message makes calls that may change errno.
      const int erreur = errno;
      throw Exception(Certificat_RS_EchecSetDroits_DS, {erreur, TexteErreurSysteme(erreur)});
    }
  }
  void SignerXml(TNoeudXml signature, const QString& methodeSignature, const QString& canonisation) override {
    VerifierClePrivee();
    SignerSignatureXml(signature, methodeSignature, canonisation, X(), FCle);
  }
  QByteArray Signer(const QByteArray& donnees, TypePseudoHandleCrypto algorithme) override {
    VerifierClePrivee();
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    size_t taille = 0;
    QByteArray signature;
    // The first EVP_DigestSign has no buffer and only reports how much room a signature may take;
    // the one below does the signing.
    bool ok = EVP_DigestSignInit(ctx, nullptr, CondensatSignature(algorithme), nullptr, FCle) == 1 &&
              EVP_DigestSign(ctx, nullptr, &taille, reinterpret_cast<const unsigned char*>(donnees.constData()),
                             static_cast<size_t>(donnees.size())) == 1;
    if (ok) {
      signature.resize(static_cast<qsizetype>(taille));
      ok = EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &taille,
                          reinterpret_cast<const unsigned char*>(donnees.constData()),
                          static_cast<size_t>(donnees.size())) == 1;
      // The size announced is a maximum. An ECDSA signature on P-256 is given 72 bytes but often
      // takes 70 or 71, and leftover bytes would spoil it.
      signature.truncate(static_cast<qsizetype>(taille));
    }
    EVP_MD_CTX_free(ctx);
    if (!ok) LeverEchecCrypto(QzNCryptExcept_RS_EchecSignature_DSS, "EVP_DigestSign", TypeClasseEchecCrypto::Chiffrement);
    return signature;
  }
  // Returning normally means that the signature is good; a bad signature and a failing library
  // call both raise. The public key comes from the certificate, so no private key is needed.
  void VerifierSignature(const QByteArray& donnees, const QByteArray& signature,
                         TypePseudoHandleCrypto algorithme) override {
    EVP_PKEY* cle = ClePublique();
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Compared with 1 because EVP_DigestVerify can also return a negative value, which would pass
    // for true if tested as a boolean.
    const bool ok =
        EVP_DigestVerifyInit(ctx, nullptr, CondensatSignature(algorithme), nullptr, cle) == 1 &&
        EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.constData()),
                         static_cast<size_t>(signature.size()),
                         reinterpret_cast<const unsigned char*>(donnees.constData()),
                         static_cast<size_t>(donnees.size())) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok)
      LeverEchecCrypto(QzBCryptExcept_RS_EchecVerificationSignature_DSS, "EVP_DigestVerify",
                       TypeClasseEchecCrypto::Chiffrement);
  }
  // RSA takes one block at most, less the padding. With a 2048-bit key (256 bytes), that is 256 -
  // 11 = 245 bytes for PKCS#1 and 256 - 2 * 20 - 2 = 214 for OAEP with SHA-1; longer data raises.
  QByteArray ChiffrerAvecClePublique(const void* donnees, int32_t taille, const TypeBourrageRsa& bourrage) override {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(ClePublique(), nullptr);
    size_t n = 0;
    QByteArray resultat;
    // The order matters: padding can be set only on a context already initialised for its
    // operation, and the size query below depends on both.
    bool ok = ctx && EVP_PKEY_encrypt_init(ctx) == 1 && Bourrer(ctx, bourrage) &&
              EVP_PKEY_encrypt(ctx, nullptr, &n, static_cast<const unsigned char*>(donnees),
                               static_cast<size_t>(taille)) == 1;
    if (ok) {
      resultat.resize(static_cast<qsizetype>(n));
      ok = EVP_PKEY_encrypt(ctx, reinterpret_cast<unsigned char*>(resultat.data()), &n,
                            static_cast<const unsigned char*>(donnees), static_cast<size_t>(taille)) == 1;
      resultat.truncate(static_cast<qsizetype>(n));
    }
    EVP_PKEY_CTX_free(ctx);
    if (!ok)
      LeverEchecCrypto(QzBCryptExcept_RS_EchecChiffrement_DSS, "EVP_PKEY_encrypt", TypeClasseEchecCrypto::Chiffrement);
    return resultat;
  }
  // Data that does not decrypt gives False with clair empty, where the other operations raise; a
  // missing private key still raises.
  bool DechiffrerAvecClePrivee(const void* donnees, int32_t taille, const TypeBourrageRsa& bourrage,
                               QByteArray& clair) override {
    VerifierClePrivee();
    clair.clear();
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(FCle, nullptr);
    size_t n = 0;
    bool ok = ctx && EVP_PKEY_decrypt_init(ctx) == 1 && Bourrer(ctx, bourrage) &&
              EVP_PKEY_decrypt(ctx, nullptr, &n, static_cast<const unsigned char*>(donnees),
                               static_cast<size_t>(taille)) == 1;
    if (ok) {
      clair.resize(static_cast<qsizetype>(n));
      ok = EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(clair.data()), &n,
                            static_cast<const unsigned char*>(donnees), static_cast<size_t>(taille)) == 1;
    }
    EVP_PKEY_CTX_free(ctx);
    ERR_clear_error();
    if (!ok) {
      // A failed decryption may have left part of the clear data in the buffer, so it is wiped
      // before being let go.
      EffacerOctets(clair);
      clair.clear();
      return false;
    }
    // The buffer was sized for the key, not for the message: 16 bytes encrypted under a 2048-bit
    // key come back in room made for up to 256, and n now holds 16.
    clair.truncate(static_cast<qsizetype>(n));
    return true;
  }
  // The serial number is compared first, which spares parsing names for most candidates. As a
  // result, an issuer text that does not parse raises only when the serial number matches.
  bool CorrespondA(const QString& emetteur, const QByteArray& numeroSerie) override {
    return MemeNumeroSerie(X(), numeroSerie) && MemeEmetteur(X(), emetteur, true);
  }
  // The copy shares the same X509 and key, each with one more reference, so detaching or
  // destroying one object leaves the other usable. X() raises on a detached certificate before any
  // count has moved.
  IPtr<ICertificat> Dupliquer() override {
    X509_up_ref(X());
    if (FCle) EVP_PKEY_up_ref(FCle);
    auto copie = CreerInterface<TCertificat>(FX509, FCle);
    copie->FFichierCle = FFichierCle;
    // Must follow the key: without it, Ajouter would write a copy's process-only key to a file.
    copie->FCleProcessus = FCleProcessus;
    return IPtr<ICertificat>(copie);
  }
  // The end is excluded: a certificate ending at 12:00:00 is refused from 12:00:00.000 on.
  bool EstValideA(int64_t instant) override { return DebutValidite() <= instant && instant < FinValidite(); }
  // Raises outside the period, so it never returns False.
  bool VerifierValidite() override {
    if (!EstValideA(HeureSystemeMs())) throw Exception(Certificat_RS_CertificatHorsPeriodeValidite.Texte());
    return true;
  }
  void VerifierClePrivee() override {
    if (!FCle) throw EExceptionChiffrement(Certificat_RS_ClePriveeInaccessible.Texte() + ComplementMessageProtectionPolicy());
  }
  void* ClePrivee() override { return FCle; }

 private:
  X509* X() {
    if (!FX509) throw Exception(Certificat_RS_EchecChargementCertificat_DS, {0, Certificat_RS_DonneesIllisibles.Texte()});
    return FX509;
  }
  // The key is borrowed from the certificate and must not be freed. It is null when the library
  // cannot decode it, for instance for an unsupported algorithm.
  EVP_PKEY* ClePublique() {
    EVP_PKEY* cle = X509_get0_pubkey(X());
    if (!cle) {
      ERR_clear_error();
      throw EExceptionChiffrement(Certificat_RS_ClePubliqueInaccessible.Texte());
    }
    return cle;
  }
  // Covers the key's bit string alone, without the algorithm identifier that precedes it in the
  // certificate. Empty when the digest cannot be made.
  QByteArray CondensatClePublique(const EVP_MD* md) {
    const ASN1_BIT_STRING* bits = X509_get0_pubkey_bitstr(X());
    QByteArray resultat(EVP_MAX_MD_SIZE, '\0');
    unsigned int n = 0;
    if (!bits || EVP_Digest(bits->data, static_cast<size_t>(bits->length), reinterpret_cast<unsigned char*>(resultat.data()),
                            &n, md, nullptr) != 1) {
      ERR_clear_error();
      return QByteArray();
    }
    resultat.truncate(static_cast<qsizetype>(n));
    return resultat;
  }
  // Without OAEP the digest name is ignored. With it, one digest serves both the label and the
  // mask (MGF1), so the other side must use the same for both; an empty name means SHA-1. A name
  // the library does not know returns False, which callers handle like a failed operation.
  static bool Bourrer(EVP_PKEY_CTX* ctx, const TypeBourrageRsa& bourrage) {
    if (!bourrage.Oaep) return EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1;
    const QByteArray nom = bourrage.AlgorithmeHachage.toLatin1();
    const EVP_MD* md = EVP_get_digestbyname(nom.isEmpty() ? "SHA1" : nom.constData());
    return md && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) == 1 &&
           EVP_PKEY_CTX_set_rsa_oaep_md(ctx, md) == 1 && EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, md) == 1;
  }

  X509* FX509;
  EVP_PKEY* FCle;
  bool FNomsDnsCalcules = false;

 public:
  // The file of the private key in a folder store; empty for a key held in memory only.
  QString FFichierCle;
  // A key opened to be kept in the process only: a store never writes it to a file.
  bool FCleProcessus = false;

 private:
  QStringList FNomsDns;
};

// A store: a folder of PEM files, or a list in memory.
class TMagasinCertificats : public TObjetInterfacable, public IMagasinCertificats {
  ORQ_INTERFACES(TMagasinCertificats, TObjetInterfacable, IMagasinCertificats)

 public:
  // An empty folder makes a store in memory; every method that differs between the two kinds
  // decides on that.
  explicit TMagasinCertificats(const QString& dossier)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FDossier(dossier) {}

  QString Dossier() override { return FDossier; }
  QList<IPtr<ICertificat>> Certificats() override {
    if (FDossier.isEmpty()) {
      QList<IPtr<ICertificat>> copie;
      // Duplicates are handed out because Supprimer detaches the certificate it is given: on the
      // stored object itself, that would leave an emptied entry in the list.
      for (const auto& c : FMemoire) copie << c->Dupliquer();
      return copie;
    }
    QList<IPtr<ICertificat>> resultat;
    // Sorted by name, so listings and first-match searches keep a stable order. A folder that does
    // not exist gives an empty list.
    const QStringList fichiers = QDir(FDossier).entryList({QStringLiteral("*.pem")}, QDir::Files, QDir::Name);
    for (const QString& fichier : fichiers) {
      IPtr<ICertificat> c = LireFichier(QDir(FDossier).filePath(fichier));
      if (c) resultat << c;
    }
    return resultat;
  }
  // Adding a certificate that is already there replaces it. The result is a separate object that
  // reflects what was stored, and the rights are applied to it last, once its key file exists.
  IPtr<ICertificat> Ajouter(ICertificat* certificat, const QString& droitsClePrivee) override {
    IPtr<ICertificat> stocke;
    if (FDossier.isEmpty()) {
      const QByteArray empreinte = certificat->Empreinte(phSha1);
      // The step back after a removal keeps the next element, which has just moved to index i,
      // from being skipped.
      for (qsizetype i = 0; i < FMemoire.size(); ++i)
        if (FMemoire[i]->Empreinte(phSha1) == empreinte) FMemoire.removeAt(i--);
      FMemoire << certificat->Dupliquer();
      stocke = certificat->Dupliquer();
    } else {
      // Named by the SHA-1 in hexadecimal, so adding the same certificate again writes over the
      // same files, and ChercherParEmpreinte can go straight to them.
      const QString base = QDir(FDossier).filePath(TBytesEnHexa(certificat->Empreinte(phSha1), true));
      // The certificate goes first, and a key file already there is left alone when this one
      // brings no key. Re-adding the bare certificate thus keeps its key, and the copy read back
      // below carries it.
      Ecrire(base + QStringLiteral(".pem"), Pem(certificat, false), false);
      // Only this class records that a key is to stay in the process; for another implementation
      // of the interface the cast gives null and the key is written.
      const auto* propre = dynamic_cast<TCertificat*>(certificat);
      const bool cleProcessus = propre && propre->FCleProcessus && certificat->AClePrivee();
      if (certificat->AClePrivee() && !cleProcessus) Ecrire(base + QStringLiteral(".key"), Pem(certificat, true), true);
      // A key kept in the process stays with the copy handed back, as long as the process runs.
      stocke = cleProcessus ? IPtr<ICertificat>() : LireFichier(base + QStringLiteral(".pem"));
      // Reached for a key kept in the process, and when the file just written could not be read
      // back.
      if (!stocke) stocke = certificat->Dupliquer();
    }
    if (!droitsClePrivee.isEmpty() && stocke->AClePrivee()) stocke->DefinirDroitsClePrivee(droitsClePrivee);
    return stocke;
  }
  // Consumes its argument: the last line takes the certificate out of the object and frees it, so
  // the caller must not use the object's certificate afterwards. This happens even when the store
  // held no match. The digest is taken first, while the certificate is still there.
  void Supprimer(ICertificat* certificat) override {
    const QByteArray empreinte = certificat->Empreinte(phSha1);
    if (FDossier.isEmpty()) {
      for (qsizetype i = 0; i < FMemoire.size(); ++i)
        if (FMemoire[i]->Empreinte(phSha1) == empreinte) FMemoire.removeAt(i--);
    } else {
      const QString base = QDir(FDossier).filePath(TBytesEnHexa(empreinte, true));
      // The key goes before the certificate. If removing it fails, the certificate is still listed
      // and the removal can be tried again; the other order could leave a private key that no
      // listing shows.
      for (const QString& extension : {QStringLiteral(".key"), QStringLiteral(".pem")}) {
        if (QFile::exists(base + extension) && !QFile::remove(base + extension))
          throw Exception(Certificat_RS_EchecSuppressionCertificat_DS, {EACCES, TexteErreurSysteme(EACCES)});
      }
    }
    X509_free(static_cast<X509*>(certificat->Contexte(true)));
  }
  // The length of the digest tells its algorithm: 16 bytes for MD5, 20 for SHA-1, 32 for SHA-256.
  // Other lengths raise, the empty one included, which is why callers test for it first.
  IPtr<ICertificat> ChercherParEmpreinte(const QByteArray& empreinte) override {
    TypePseudoHandleCrypto algorithme;
    switch (empreinte.size()) {
      case 16: algorithme = phMd5; break;
      case 20: algorithme = phSha1; break;
      case 32: algorithme = phSha256; break;
      default: throw Exception(Hachage_RS_MauvaiseTaille.Texte());
    }
    // Shortcut through the file name, which is the SHA-1. The content is checked again, since a
    // file may bear the name of another certificate; if it does not fit, the full search below
    // still finds the certificate under some other name.
    if (!FDossier.isEmpty() && algorithme == phSha1) {
      const QString fichier = QDir(FDossier).filePath(TBytesEnHexa(empreinte, true) + QStringLiteral(".pem"));
      if (QFile::exists(fichier)) {
        IPtr<ICertificat> c = LireFichier(fichier);
        if (c && c->Empreinte(phSha1) == empreinte) return c;
      }
    }
    for (const auto& c : Certificats())
      if (c->Empreinte(algorithme) == empreinte) return c;
    return IPtr<ICertificat>();
  }
  // Looks for the text anywhere in the printed subject, ignoring case, and returns the first match
  // in store order: "CN=serveur" also finds "CN=serveur2", and an empty text finds the first
  // certificate.
  IPtr<ICertificat> ChercherParSujet(const QString& texte) override {
    for (const auto& c : Certificats())
      if (c->NomSujet(CERT_X500_NAME_STR).contains(texte, Qt::CaseInsensitive)) return c;
    return IPtr<ICertificat>();
  }
  IPtr<ICertificat> ChercherParEmetteurEtNumeroSerie(const QString& emetteur, const QByteArray& numeroSerie) override {
    // Parsed only for its exception: a bad issuer text is reported even when the store is empty or
    // no serial number matches.
    X509_NAME_free(AnalyserNomDonne(emetteur, true));
    const QList<IPtr<ICertificat>> tous = Certificats();
    // The issuer may be written most specific first or the other way round. The first order is
    // tried on the whole store before the second.
    for (bool inverse : {true, false})
      for (const auto& c : tous) {
        X509* x = static_cast<X509*>(c->Contexte(false));
        if (MemeNumeroSerie(x, numeroSerie) && MemeEmetteur(x, emetteur, inverse)) return c;
      }
    return IPtr<ICertificat>();
  }

  QList<IPtr<ICertificat>> FMemoire;

 private:
  // Null for a file that holds no certificate; a key beside it that does not match the certificate is ignored.
  static IPtr<ICertificat> LireFichier(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return IPtr<ICertificat>();
    QByteArray pem = f.readAll();
    // The BIO reads the array in place without copying it, so pem must outlive it; being declared
    // earlier, it is destroyed later.
    BioPtr bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    X509* x = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
    ERR_clear_error();
    if (!x) return IPtr<ICertificat>();
    EVP_PKEY* cle = nullptr;
    QString cheminCle = chemin;
    // Relies on the path ending with a four-character extension: "AB.pem" looks for its key in
    // "AB.key".
    cheminCle.replace(cheminCle.size() - 4, 4, QStringLiteral(".key"));
    QFile fc(cheminCle);
    if (fc.open(QIODevice::ReadOnly)) {
      QByteArray texteCle = fc.readAll();
      BioPtr bioCle(BIO_new_mem_buf(texteCle.constData(), static_cast<int>(texteCle.size())));
      // A callback that gives no pass phrase: an encrypted key is refused rather than asked for on a terminal.
      cle = PEM_read_bio_PrivateKey(bioCle.get(), nullptr, [](char*, int, int, void*) { return 0; }, nullptr);
      EffacerOctets(texteCle);
      if (cle && X509_check_private_key(x, cle) != 1) {
        EVP_PKEY_free(cle);
        cle = nullptr;
      }
      ERR_clear_error();
    }
    auto certificat = CreerInterface<TCertificat>(x, cle);
    // Set only for a key that was accepted, so DefinirDroitsClePrivee never changes the mode of a
    // key file that was ignored.
    if (cle) certificat->FFichierCle = cheminCle;
    return IPtr<ICertificat>(certificat);
  }
  static QByteArray Pem(ICertificat* certificat, bool cle) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    // No cipher is given, so the private key comes out as clear PEM; what protects it on disk is
    // the file mode set by Ecrire.
    const int ok = cle ? PEM_write_bio_PrivateKey(bio.get(), static_cast<EVP_PKEY*>(certificat->ClePrivee()), nullptr,
                                                  nullptr, 0, nullptr, nullptr)
                       : PEM_write_bio_X509(bio.get(), static_cast<X509*>(certificat->Contexte(false)));
    if (ok != 1) LeverAvecErreur(Certificat_RS_EchecAjoutCertificat_DS);
    char* donnees = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &donnees);
    // Copied here because the buffer is freed with the BIO on return.
    return QByteArray(donnees, static_cast<qsizetype>(n));
  }
  // A certificate is written through a temporary file and renamed; a private key is created readable by its
  // owner only from the start, then renamed over the previous one.
  static void Ecrire(const QString& chemin, QByteArray contenu, bool prive) {
    QString erreur;
    if (prive) {
      const QString temporaire = chemin + QStringLiteral(".tmp");
      // NewOnly refuses an existing file, so a temporary left by an interrupted write would block
      // later ones. NewOnly in turn makes sure the file is created here, with the owner-only mode.
      QFile::remove(temporaire);
      QFile f(temporaire);
      bool ok = f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                f.write(contenu) == contenu.size() && f.flush();
      EffacerOctets(contenu);
      // Read before close, which may reset it.
      erreur = f.errorString();
      f.close();
      // std::rename replaces an existing file in one step, where QFile::rename refuses to. A
      // reader sees the old key or the new one, never half of one.
      if (ok && std::rename(QFile::encodeName(temporaire).constData(), QFile::encodeName(chemin).constData()) != 0) {
        ok = false;
        erreur = TexteErreurSysteme(errno);
      }
      if (ok) return;
      QFile::remove(temporaire);
    } else {
      // Without a successful commit, QSaveFile drops its temporary and leaves the previous
      // certificate untouched.
      QSaveFile f(chemin);
      if (f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size() && f.commit()) return;
      erreur = f.errorString();
    }
    throw Exception(Certificat_RS_EchecAjoutCertificat_DS, {EACCES, erreur});
  }

  QString FDossier;
};

// Guards both roots below, which must be read and changed only while it is held.
std::mutex GVerrouRacines;
QString& RacineUtilisateur() {
  static QString racine;
  return racine;
}
QString& RacineMachine() {
  static QString racine;
  return racine;
}

}  // namespace

int ModeAccesCles() { return GModeAccesCles.load(); }
void DefinirModeAccesCles(int mode) { GModeAccesCles.store(mode); }

// With dupliquer false the new object takes over the caller's references, as when a loader has
// just parsed the certificate. With true it adds its own and the caller keeps theirs, as for a
// chain that is freed afterwards. clePrivee may be null.
IPtr<ICertificat> CreerCertificat(void* contexte, bool dupliquer, void* clePrivee) {
  auto* x = static_cast<X509*>(contexte);
  auto* cle = static_cast<EVP_PKEY*>(clePrivee);
  if (dupliquer) {
    X509_up_ref(x);
    if (cle) EVP_PKEY_up_ref(cle);
  }
  return IPtr<ICertificat>(CreerInterface<TCertificat>(x, cle));
}

IPtr<ICertificat> ChargerCertificatDer(const QByteArray& donnees) {
  const auto* p = reinterpret_cast<const unsigned char*>(donnees.constData());
  X509* x = d2i_X509(nullptr, &p, static_cast<long>(donnees.size()));
  // d2i_X509 moves p past what it read, so p short of the end means bytes after the certificate,
  // which are refused.
  if (!x || p != reinterpret_cast<const unsigned char*>(donnees.constData()) + donnees.size()) {
    X509_free(x);
    // Surplus bytes are no error to the library, whose queue is then empty, so this case needs a
    // message of its own. Peeking leaves a real error in place for LeverAvecErreur.
    if (ERR_peek_error() == 0) throw Exception(Certificat_RS_EchecChargementCertificat_DS, {0, QStringLiteral("données en trop")});
    LeverAvecErreur(Certificat_RS_EchecChargementCertificat_DS);
  }
  return CreerCertificat(x, false);
}

// Reads the first certificate block of the text; any that follow are ignored.
IPtr<ICertificat> ChargerCertificatPem(const QByteArray& donnees) {
  BioPtr bio(BIO_new_mem_buf(donnees.constData(), static_cast<int>(donnees.size())));
  X509* x = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
  if (!x) LeverAvecErreur(Certificat_RS_EchecChargementCertificat_DS);
  return CreerCertificat(x, false);
}

// An empty root brings back the default one. Stores already open keep the folder they were given.
void DefinirRacinesMagasinsCertificats(const QString& utilisateur, const QString& machine) {
  std::lock_guard verrou(GVerrouRacines);
  RacineUtilisateur() = utilisateur;
  RacineMachine() = machine;
}

QString RacineMagasinsCertificats(bool machine) {
  std::lock_guard verrou(GVerrouRacines);
  if (machine)
    return RacineMachine().isEmpty() ? QStringLiteral("/etc/AdminServeurOrq/Certificats") : RacineMachine();
  if (!RacineUtilisateur().isEmpty()) return RacineUtilisateur();
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/AdminServeurOrq/Certificats");
}

IPtr<IMagasinCertificats> OuvrirMagasinCertificats(const QString& nom, bool machine, bool lectureSeule) {
  // The name chooses a folder under the root: it may not climb out of it.
  if (nom.isEmpty() || nom.contains(u'/') || nom.contains(u'\\') || nom == u"." || nom == u"..")
    throw Exception(Certificat_RS_EchecAccesMagasinSysteme_SDS, {nom, EINVAL, TexteErreurSysteme(EINVAL)});
  const QString dossier = RacineMagasinsCertificats(machine) + u'/' + nom;
  // lectureSeule decides only whether the folder is created: opened that way, a missing folder
  // gives a store that lists nothing rather than an error.
  if (!lectureSeule && !QDir().mkpath(dossier))
    throw Exception(Certificat_RS_EchecAccesMagasinSysteme_SDS, {nom, EACCES, TexteErreurSysteme(EACCES)});
  return IPtr<IMagasinCertificats>(CreerInterface<TMagasinCertificats>(dossier));
}

IPtr<IMagasinCertificats> OuvrirPfx(const QByteArray& donnees, const TypeMotDePasseOffusque& motDePasse,
                                    TypeOptionStockageClesPriveesPfx option, bool cleExportable) {
  // The exportable flag governs exporting the key, which no operation of this system offers.
  (void)cleExportable;
  // LeverAvecErreur reports the oldest error of the thread, so one left by an earlier call would
  // hide the real cause.
  ERR_clear_error();
  const auto* p = reinterpret_cast<const unsigned char*>(donnees.constData());
  PKCS12* p12 = d2i_PKCS12(nullptr, &p, static_cast<long>(donnees.size()));
  if (!p12) LeverAvecErreur(Certificat_RS_EchecOuverturePfx_DS);
  QString clair = motDePasse.EstVide() ? QString() : motDePasse.EnClair();
  QByteArray utf8 = clair.toUtf8();
  EffacerTexte(clair);
  EVP_PKEY* cle = nullptr;
  X509* x = nullptr;
  STACK_OF(X509)* autres = nullptr;
  // On success the key, the certificate and the stack of other certificates belong to this
  // function, which must pass on or free each of them.
  const int ok = PKCS12_parse(p12, utf8.constData(), &cle, &x, &autres);
  // Wiped before the result is tested, because the failure path leaves by an exception.
  EffacerOctets(utf8);
  PKCS12_free(p12);
  if (ok != 1) LeverAvecErreur(Certificat_RS_EchecOuverturePfx_DS);
  // The result is a store in memory, with the certificate that goes with the key first, if there
  // is one, then the others without a key.
  auto magasin = CreerInterface<TMagasinCertificats>(QString());
  if (x) {
    IPtr<ICertificat> certificat = CreerCertificat(x, false, cle);
    // Remembered on the certificate because Ajouter reads it later, when the certificate moves to
    // a folder store. The cast cannot fail, as CreerCertificat has just built this class.
    dynamic_cast<TCertificat*>(certificat.get())->FCleProcessus = option == TypeOptionStockageClesPriveesPfx::oscProcessus;
    magasin->FMemoire << certificat;
  } else {
    // A key without its certificate has no object to own it.
    EVP_PKEY_free(cle);
  }
  // Each certificate's reference passes to its new object. That is why only the stack is freed
  // below: freeing its elements too would release them twice.
  for (int i = 0; autres && i < sk_X509_num(autres); ++i) magasin->FMemoire << CreerCertificat(sk_X509_value(autres, i), false);
  sk_X509_free(autres);
  return IPtr<IMagasinCertificats>(magasin);
}

IPtr<ICertificat> ChercherCertificatAvecUsages(const QString& nom, const QByteArray& empreinte, TypeUsagesCle usages,
                                               bool machine) {
  if (empreinte.isEmpty()) return IPtr<ICertificat>();
  IPtr<ICertificat> c = OuvrirMagasinCertificats(nom, machine)->ChercherParEmpreinte(empreinte);
  // All the usages asked for must be present: asking for 6 from a certificate that has only 2
  // gives null, while asking for 0 accepts any certificate.
  if (c && (c->UsagesCle() & usages) != usages) return IPtr<ICertificat>();
  return c;
}

IPtr<ICertificat> THlpCertificat::CertificatParEmpreinte(const QByteArray& empreinte) {
  // An empty digest means that no certificate is configured and gives null; ChercherParEmpreinte
  // would raise on its length.
  if (empreinte.isEmpty()) return IPtr<ICertificat>();
  return OuvrirMagasinCertificats(QStringLiteral("MY"), true)->ChercherParEmpreinte(empreinte);
}

QByteArray THlpCertificat::EmpreinteDeCertificat(ICertificat* certificat, TypePseudoHandleCrypto algorithme) {
  return certificat ? certificat->Empreinte(algorithme) : QByteArray();
}

QString THlpCertificat::ObjetDeCertificat(ICertificat* certificat) {
  return certificat ? certificat->NomSujet(CERT_SIMPLE_NAME_STR) : QString();
}

TypeDetailsCertificat DetailsCertificat(ICertificat* certificat) {
  TypeDetailsCertificat details;
  auto* x = static_cast<X509*>(certificat->Contexte(false));
  if (!x) return details;
  // The version is stored from zero: 2 means version 3.
  details.Version = static_cast<int>(X509_get_version(x)) + 1;
  BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(x), nullptr);
  if (bn) {
    // Most significant byte first, as serial numbers are displayed, unlike the reversed order of
    // NumeroSerieLe. Serial 0 has no byte, so a single 00 is put in below.
    details.NumeroSerie.resize(BN_num_bytes(bn));
    BN_bn2bin(bn, reinterpret_cast<unsigned char*>(details.NumeroSerie.data()));
    if (details.NumeroSerie.isEmpty()) details.NumeroSerie = QByteArray(1, '\0');
    BN_free(bn);
  }
  details.AlgorithmeSignature = QString::fromLatin1(OBJ_nid2ln(X509_get_signature_nid(x)));
  // Gives for instance "rsaEncryption (2048 bits)". The field stays as it was when the key cannot
  // be decoded.
  if (EVP_PKEY* cle = X509_get0_pubkey(x))
    details.ClePublique = QStringLiteral("%1 (%2 bits)").arg(QString::fromLatin1(OBJ_nid2sn(EVP_PKEY_get_base_id(cle))))
                              .arg(EVP_PKEY_get_bits(cle));
  for (int i = 0; i < X509_get_ext_count(x); ++i) {
    X509_EXTENSION* ext = X509_get_ext(x, i);
    const ASN1_OBJECT* objet = X509_EXTENSION_get_object(ext);
    TypeExtensionCertificat e;
    char oid[128];
    OBJ_obj2txt(oid, sizeof oid, objet, 1);
    e.Oid = QString::fromLatin1(oid);
    const int nid = OBJ_obj2nid(objet);
    e.Nom = nid != NID_undef ? QString::fromLatin1(OBJ_nid2ln(nid)) : e.Oid;
    e.Critique = X509_EXTENSION_get_critical(ext) != 0;
    BioPtr bio(BIO_new(BIO_s_mem()));
    // Fails for an extension the library cannot print, whose raw content is then shown in
    // hexadecimal.
    if (X509V3_EXT_print(bio.get(), ext, 0, 0) != 1) {
      const ASN1_OCTET_STRING* brut = X509_EXTENSION_get_data(ext);
      e.Valeur = TBytesEnHexa(QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(brut)),
                                         ASN1_STRING_length(brut)), true);
    } else {
      char* texte = nullptr;
      const long n = BIO_get_mem_data(bio.get(), &texte);
      e.Valeur = QString::fromUtf8(texte, static_cast<qsizetype>(n)).trimmed();
    }
    details.Extensions << e;
  }
  // Unprintable extensions or an unreadable key leave errors behind that are no failure of this
  // function.
  ERR_clear_error();
  return details;
}

// Checks the certificate as of the given instant, not of now, and returns the chain along with the
// reason for a refusal. A chain that fails is still returned as far as it could be built. A
// detached certificate gives an empty result.
TypeChaineCertificat ChaineCertificat(ICertificat* certificat, int64_t instant) {
  TypeChaineCertificat resultat;
  auto* x = static_cast<X509*>(certificat->Contexte(false));
  if (!x) return resultat;
  X509_STORE* approuves = X509_STORE_new();
  X509_STORE_set_default_paths(approuves);
  STACK_OF(X509)* intermediaires = sk_X509_new_null();
  QList<IPtr<ICertificat>> gardes;  // keeps the certificates of the stores alive during the check
  for (bool machine : {false, true})
    for (const char* nom : {"ROOT", "CA", "MY"}) {
      try {
        for (const IPtr<ICertificat>& c : OuvrirMagasinCertificats(QString::fromLatin1(nom), machine)->Certificats()) {
          auto* xc = static_cast<X509*>(c->Contexte(false));
          gardes << c;
          // Only ROOT certificates are trusted; those of CA and MY merely help to link the
          // certificate to a root. X509_STORE_add_cert takes its own reference but sk_X509_push
          // does not, so the intermediates live through gardes.
          if (qstrcmp(nom, "ROOT") == 0) X509_STORE_add_cert(approuves, xc);
          else sk_X509_push(intermediaires, xc);
        }
      } catch (const Exception&) {
        // A store that cannot be opened gives nothing.
      }
    }
  X509_STORE_CTX* ctx = X509_STORE_CTX_new();
  // Kept when the check cannot even start, so that such a failure is reported as an invalid chain
  // and not as a good one.
  long verdict = X509_V_ERR_UNSPECIFIED;
  if (ctx && X509_STORE_CTX_init(ctx, approuves, x, intermediaires) == 1) {
    // From milliseconds since 1601 to seconds since 1970: 11644473605000 gives 5.
    X509_STORE_CTX_set_time(ctx, 0, static_cast<time_t>((instant - Ms1601A1970) / 1000));
    verdict = X509_verify_cert(ctx) == 1 ? X509_V_OK : X509_STORE_CTX_get_error(ctx);
    // get1 returns a chain with references of its own. The objects built from it add theirs, so
    // the whole stack is then freed with its elements.
    if (STACK_OF(X509)* chaine = X509_STORE_CTX_get1_chain(ctx)) {
      for (int i = 0; i < sk_X509_num(chaine); ++i) resultat.Certificats << CreerCertificat(sk_X509_value(chaine, i), true);
      sk_X509_pop_free(chaine, X509_free);
    }
  }
  // The result holds at least the certificate itself, even when no chain was built.
  if (resultat.Certificats.isEmpty()) resultat.Certificats << certificat->Dupliquer();
  // The context goes first, as it still refers to the stack and the store. The stack is freed
  // without its elements, which gardes releases.
  X509_STORE_CTX_free(ctx);
  sk_X509_free(intermediaires);
  X509_STORE_free(approuves);
  ERR_clear_error();
  switch (verdict) {
    case X509_V_OK: break;
    case X509_V_ERR_CERT_HAS_EXPIRED: resultat.Erreur = Certificat_RS_ChaineExpiree.Texte(); break;
    case X509_V_ERR_CERT_NOT_YET_VALID: resultat.Erreur = Certificat_RS_ChainePasEncoreValide.Texte(); break;
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN: resultat.Erreur = Certificat_RS_RacineNonApprouvee.Texte(); break;
    // These codes say at different depths that an issuer is missing, which is the same thing to
    // the user.
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE: resultat.Erreur = Certificat_RS_EmetteurIntrouvable.Texte(); break;
    default:
      resultat.Erreur = Format(Certificat_RS_ChaineInvalide_S, {QString::fromUtf8(X509_verify_cert_error_string(verdict))});
  }
  return resultat;
}

// Compares the subject and issuer names alone; the signature is not checked. A detached
// certificate gives False.
bool EstAutoSigne(ICertificat* certificat) {
  auto* x = static_cast<X509*>(certificat->Contexte(false));
  return x && X509_NAME_cmp(X509_get_subject_name(x), X509_get_issuer_name(x)) == 0;
}
