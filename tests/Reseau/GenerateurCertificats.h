/*
 * Builds keys and certificates with OpenSSL while the tests run. CreerCertificatTest turns a set
 * of parameters into a TypeCertificatTest, which owns the two OpenSSL handles and exports them as
 * DER, PEM or PKCS#12. JeuCommun makes an authority first, then two certificates signed by it, and
 * keeps them for the whole process. CertificatAvecCle and AvecMagasinsTemporaires connect this
 * material to the project's own certificate and store functions.
 */
#pragma once
// Certificates made at run time for the tests: an RSA key and an X.509 certificate with the dates, usages and
// names a test asks for, signed by itself or by a given authority; written as PEM files or packed as PKCS#12.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdint>
#include <functional>
#include <utility>

#include "Plateforme/Exceptions.h"
#include "Reseau/Certificats/Certificat.h"

// Sole owner of both handles: two copies would free them twice, so the type can only be moved.
struct TypeCertificatTest {
  EVP_PKEY* Cle = nullptr;
  X509* X509Cert = nullptr;
  TypeCertificatTest() = default;
  TypeCertificatTest(const TypeCertificatTest&) = delete;
  TypeCertificatTest& operator=(const TypeCertificatTest&) = delete;
  TypeCertificatTest(TypeCertificatTest&& autre) noexcept : Cle(autre.Cle), X509Cert(autre.X509Cert) {
    autre.Cle = nullptr;
    autre.X509Cert = nullptr;
  }
  // Swapping leaves the old handles to autre, whose destructor frees them.
  TypeCertificatTest& operator=(TypeCertificatTest&& autre) noexcept {
    std::swap(Cle, autre.Cle);
    std::swap(X509Cert, autre.X509Cert);
    return *this;
  }
  ~TypeCertificatTest() {
    EVP_PKEY_free(Cle);
    X509_free(X509Cert);
  }

  QByteArray Der() const {
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_X509 allocates the buffer itself; r copies the bytes before
    // OPENSSL_free releases it.
    const int n = i2d_X509(X509Cert, &der);
    QByteArray r(reinterpret_cast<const char*>(der), n);
    OPENSSL_free(der);
    return r;
  }
  QByteArray Pem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, X509Cert);
    char* d = nullptr;
    // d points into the BIO's own memory, so the bytes must be copied before BIO_free.
    const long n = BIO_get_mem_data(bio, &d);
    QByteArray r(d, static_cast<qsizetype>(n));
    BIO_free(bio);
    return r;
  }
  QByteArray PemCle() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, Cle, nullptr, nullptr, 0, nullptr, nullptr);
    char* d = nullptr;
    const long n = BIO_get_mem_data(bio, &d);
    QByteArray r(d, static_cast<qsizetype>(n));
    BIO_free(bio);
    return r;
  }
  QByteArray Pfx(const char* motDePasse, const TypeCertificatTest* autorite = nullptr) const {
    STACK_OF(X509)* ca = nullptr;
    if (autorite) {
      ca = sk_X509_new_null();
      sk_X509_push(ca, autorite->X509Cert);
    }
    PKCS12* p12 = PKCS12_create(motDePasse, "Certificat de test", Cle, X509Cert, ca, 0, 0, 0, 0, 0);
    // Frees the stack alone: its certificate was pushed without taking a reference and still
    // belongs to autorite, so sk_X509_pop_free would leave that object with a dangling pointer.
    sk_X509_free(ca);
    unsigned char* der = nullptr;
    const int n = i2d_PKCS12(p12, &der);
    PKCS12_free(p12);
    QByteArray r(reinterpret_cast<const char*>(der), n);
    OPENSSL_free(der);
    return r;
  }
  bool Ecrire(const QString& chemin, const QByteArray& contenu) const {
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size();
  }
};

struct TypeParametresCertificatTest {
  QString NomCommun = QStringLiteral("serveur.test");
  // Both limits are offsets from the moment of creation: by default the certificate has been valid
  // for one hour and stays so for 24 more. A negative FinSecondes gives an expired one.
  long DebutSecondes = -3600;     // relative to now
  long FinSecondes = 86400;
  const char* UsagesCle = "digitalSignature,keyEncipherment";  // nullptr: no extension
  const char* UsagesEtendus = "serverAuth";                    // nullptr: no extension
  QStringList NomsDns = {QStringLiteral("serveur.test"), QStringLiteral("localhost")};
  // When true, UsagesCle, UsagesEtendus and NomsDns are ignored in favour of fixed extensions for
  // an authority.
  bool Autorite = false;
  const char* UrlEmetteur = nullptr;
  long NumeroSerie = 0x1234;
  int Bits = 2048;
};

inline void AjouterExtensionTest(X509* x, X509* emetteur, int nid, const QByteArray& valeur) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The context needs both certificates: "hash" reads the subject's public key, and "keyid" the
  // issuer's key identifier.
  X509V3_set_ctx(&ctx, emetteur, x, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valeur.constData());
  // X509_add_ext stores a copy, so ext is still ours to free; a value that OpenSSL cannot turn
  // into an extension adds nothing.
  if (ext) X509_add_ext(x, ext, -1);
  X509_EXTENSION_free(ext);
}

inline TypeCertificatTest CreerCertificatTest(const TypeParametresCertificatTest& p,
                                              const TypeCertificatTest* autorite = nullptr) {
  TypeCertificatTest c;
  c.Cle = EVP_RSA_gen(static_cast<unsigned int>(p.Bits));
  c.X509Cert = X509_new();
  X509* x = c.X509Cert;
  // Versions count from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), p.NumeroSerie);
  X509_gmtime_adj(X509_getm_notBefore(x), p.DebutSecondes);
  X509_gmtime_adj(X509_getm_notAfter(x), p.FinSecondes);
  // Has to precede the subject key identifier below, which is a hash of this key.
  X509_set_pubkey(x, c.Cle);
  const QByteArray cn = p.NomCommun.toUtf8();
  X509_NAME* nom = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(nom, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Orq Test"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(nom, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.constData()),
                             static_cast<int>(cn.size()), -1, 0);
  // Without an authority the certificate is its own issuer, and its subject is copied as the
  // issuer name; the subject must therefore be complete by now.
  X509* emetteur = autorite ? autorite->X509Cert : x;
  X509_set_issuer_name(x, X509_get_subject_name(emetteur));
  AjouterExtensionTest(x, emetteur, NID_subject_key_identifier, "hash");
  if (autorite) AjouterExtensionTest(x, emetteur, NID_authority_key_identifier, "keyid:always");
  if (p.Autorite) {
    AjouterExtensionTest(x, emetteur, NID_basic_constraints, "critical,CA:TRUE");
    AjouterExtensionTest(x, emetteur, NID_key_usage, "critical,keyCertSign,cRLSign,digitalSignature");
  } else {
    if (p.UsagesCle) AjouterExtensionTest(x, emetteur, NID_key_usage, QByteArray("critical,") + p.UsagesCle);
    if (p.UsagesEtendus) AjouterExtensionTest(x, emetteur, NID_ext_key_usage, p.UsagesEtendus);
    if (!p.NomsDns.isEmpty()) {
      QByteArray san;
      // The default names give "DNS:serveur.test,DNS:localhost".
      for (const QString& n : p.NomsDns) san += (san.isEmpty() ? "DNS:" : ",DNS:") + n.toUtf8();
      AjouterExtensionTest(x, emetteur, NID_subject_alt_name, san);
    }
  }
  if (p.UrlEmetteur) AjouterExtensionTest(x, emetteur, NID_info_access, QByteArray("caIssuers;URI:") + p.UrlEmetteur);
  // Signing comes last because the signature covers the fields and extensions set above; a later
  // change would invalidate it.
  X509_sign(x, autorite ? autorite->Cle : c.Cle, EVP_sha256());
  return c;
}

// Keys are costly to make: the tests share one authority and two certificates.
struct Jeu {
  TypeCertificatTest Autorite;
  TypeCertificatTest Serveur;
  TypeCertificatTest Signature;
};

inline const Jeu& JeuCommun() {
  // A function-local static is initialised once, on the first call, even with several threads. The
  // object is never deleted, so references to it hold until the process ends.
  static const Jeu* jeu = [] {
    auto* j = new Jeu;
    TypeParametresCertificatTest pa;
    pa.NomCommun = QStringLiteral("Autorité de test");
    pa.Autorite = true;
    pa.NumeroSerie = 1;
    j->Autorite = CreerCertificatTest(pa);
    TypeParametresCertificatTest ps;
    ps.UrlEmetteur = "http://ca.test/autorite.crt";
    ps.NumeroSerie = 0x8034;  // little-endian with its sign byte: 34 80 00
    j->Serveur = CreerCertificatTest(ps, &j->Autorite);
    TypeParametresCertificatTest pg;
    pg.NomCommun = QStringLiteral("signature.test");
    pg.UsagesCle = "digitalSignature";
    pg.UsagesEtendus = nullptr;
    pg.NomsDns = {};
    j->Signature = CreerCertificatTest(pg, &j->Autorite);
    return j;
  }();
  return *jeu;
}


// Exceptions of types other than Exception pass through to the caller. An empty result means that
// nothing was thrown, or that the message was empty.
inline QString MessageDe(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QString();
}

inline TypeMotDePasseOffusque MotDePasse(const char* texte) {
  return TypeMotDePasseOffusque::Create(QString::fromUtf8(texte));
}

// The certificate with its private key, through PKCS#12 as the console receives it for a store: a key kept in
// the process only would never reach the store's files.
inline IPtr<ICertificat> CertificatAvecCle(const TypeCertificatTest& c) {
  return OuvrirPfx(c.Pfx("x"), MotDePasse("x"), TypeOptionStockageClesPriveesPfx::oscUtilisateur, false)
      ->Certificats()
      .first();
}

// Points the certificate stores at folders of a temporary folder for one test.
class AvecMagasinsTemporaires : public ::testing::Test {
 protected:
  // A derived fixture that overrides SetUp must call this one, or the stores are not redirected to
  // the temporary folder.
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    DefinirRacinesMagasinsCertificats(FDossier.filePath(QStringLiteral("utilisateur")),
                                      FDossier.filePath(QStringLiteral("machine")));
  }
  void TearDown() override { DefinirRacinesMagasinsCertificats(QString(), QString()); }
  // GoogleTest builds a new fixture for each test, so each has its own folder, which QTemporaryDir
  // removes when the fixture is destroyed.
  QTemporaryDir FDossier;
};
