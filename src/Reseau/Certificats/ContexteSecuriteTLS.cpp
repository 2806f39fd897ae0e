/*
 * Runs TLS connections with OpenSSL without touching a socket: received bytes are pushed into one
 * memory stream, and bytes to send are collected from another for the caller to transmit. An
 * identification object owns the SSL_CTX with its certificate, trusted roots and version limits; a
 * context object makes one SSL session from it and drives the handshake, encryption and closing.
 * When a server asks for a client certificate, the handshake pauses while a new identification is
 * chosen. A context must be started before data goes through it, and a failure while it works ends
 * the session.
 */
#include "Reseau/Certificats/ContexteSecuriteTLS.h"

#include "Reseau/Chiffrement/ExceptionChiffrement.h"
#include "Plateforme/TickCount.h"

#include <QLoggingCategory>

#include <algorithm>
#include <utility>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

namespace {

[[noreturn]] void LeverEtat(uint8_t etat) { throw Exception(ContexteSecuriteTLS_RS_EtatIncorrect_D, {static_cast<int>(etat)}); }

// The threshold is warning, so the information lines written below appear only when logging rules
// enable them for this category.
Q_LOGGING_CATEGORY(categorieTls, "orq.tls", QtWarningMsg)

// texte is the French reason a user reads; the code and the library's own (English) text only go to the trace.
[[noreturn]] void LeverTls(uint32_t code, const QString& texte, const char* detail = nullptr) {
  // The error queue belongs to the thread, so it is emptied before throwing: a leftover entry
  // could be taken for the cause of a later failure.
  qCInfo(categorieTls, "TLS : code 0x%08X%s%s", code, detail ? ", " : "", detail ? detail : "");
  ERR_clear_error();
  throw Exception(ContexteSecuriteTLS_RS_EchecTLS_DS, {static_cast<int>(code), texte});
}

}  // namespace

// Codes that call for the same explanation share a sentence, for example the three that mean an
// issuer could not be found or used. A code without its own sentence leaves its number and the
// library's text in the trace.
QString TexteVerificationCertificat(long resultat) {
  switch (resultat) {
    case X509_V_ERR_CERT_HAS_EXPIRED: return ContexteSecuriteTLS_RS_CertificatExpire.Texte();
    case X509_V_ERR_CERT_NOT_YET_VALID: return ContexteSecuriteTLS_RS_CertificatPasEncoreValide.Texte();
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN: return ContexteSecuriteTLS_RS_CertificatAutoSigne.Texte();
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE: return ContexteSecuriteTLS_RS_AutoriteInconnue.Texte();
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH: return ContexteSecuriteTLS_RS_NomServeurIncorrect.Texte();
    default:
      qCInfo(categorieTls, "Certificat refusé : %ld, %s", resultat, X509_verify_cert_error_string(resultat));
      return ContexteSecuriteTLS_RS_CertificatInvalide.Texte();
  }
}

namespace {

// The system's bundle of roots, read once per process: parsing it is most of the cost of a new TLS context. Each
// context still gets every root of it, and the folder of hashed roots, as the library's default paths give them.
class TRacinesSysteme {
 public:
  // The local static is built once, even when several threads arrive together, and is only read
  // afterwards. A change to the environment variables after that first call therefore has no
  // effect.
  static const TRacinesSysteme& Instance() {
    static const TRacinesSysteme racines;
    return racines;
  }
  ~TRacinesSysteme() {
    if (FMagasin) X509_STORE_free(FMagasin);
  }

  // Copies references, not certificates: the target store takes its own on each root, so the list
  // obtained here is released in full whatever the outcome.
  bool AjouterA(X509_STORE* magasin) const {
    if (FMagasin) {
      STACK_OF(X509)* certificats = X509_STORE_get1_all_certs(FMagasin);
      bool ok = certificats != nullptr;
      // The latest error is examined, not the oldest, because the queue may still hold entries
      // from earlier calls. A root that is already present counts as success.
      for (int i = 0; ok && i < sk_X509_num(certificats); ++i)
        ok = X509_STORE_add_cert(magasin, sk_X509_value(certificats, i)) == 1 ||
             ERR_GET_REASON(ERR_peek_last_error()) == X509_R_CERT_ALREADY_IN_HASH_TABLE;
      sk_X509_pop_free(certificats, X509_free);
      if (!ok) return false;
    }
    // The folder is searched by subject hash when a chain needs an issuer, so registering it
    // parses no certificate now.
    X509_LOOKUP* dossier = X509_STORE_add_lookup(magasin, X509_LOOKUP_hash_dir());
    return dossier && X509_LOOKUP_add_dir(dossier, FDossier.constData(), X509_FILETYPE_PEM) == 1;
  }

 private:
  // The environment variables named by OpenSSL take precedence over its built-in paths, separately
  // for the bundle and for the folder.
  TRacinesSysteme() {
    const QByteArray fichier = qEnvironmentVariableIsSet(X509_get_default_cert_file_env())
                                   ? qgetenv(X509_get_default_cert_file_env())
                                   : QByteArray(X509_get_default_cert_file());
    FDossier = qEnvironmentVariableIsSet(X509_get_default_cert_dir_env()) ? qgetenv(X509_get_default_cert_dir_env())
                                                                           : QByteArray(X509_get_default_cert_dir());
    FMagasin = X509_STORE_new();
    // A missing bundle is no error, as with the default paths: the hashed folder may hold the roots.
    if (FMagasin && X509_STORE_load_file(FMagasin, fichier.constData()) != 1) ERR_clear_error();
  }

  X509_STORE* FMagasin = nullptr;
  QByteArray FDossier;
};

}  // namespace

// The "CA" stores give intermediates, which anchor nothing by themselves (no partial chains).
bool AjouterRacinesApprouvees(void* parametresTls) {
  auto* ctx = static_cast<SSL_CTX*>(parametresTls);
  // The store still belongs to the SSL_CTX and must not be freed here.
  X509_STORE* magasin = SSL_CTX_get_cert_store(ctx);
  if (!magasin) return false;
  // Failing to add the library's default roots is fatal, unlike a platform store that cannot be
  // opened, which is skipped below.
  if (!TRacinesSysteme::Instance().AjouterA(magasin)) return false;
  for (bool machine : {false, true})
    for (const char* nom : {"ROOT", "CA"}) {
      try {
        const bool racines = qstrcmp(nom, "ROOT") == 0;
        for (const auto& c : OuvrirMagasinCertificats(QString::fromLatin1(nom), machine, true)->Certificats()) {
          // X509_STORE_add_cert takes its own reference, so the certificate stays in the store
          // after this list is gone.
          auto* x = static_cast<X509*>(c->Contexte(false));
          // A self-signed certificate anchors trust only from a "ROOT" store.
          // A certificate already there (the same root in two stores) is refused and stays trusted.
          if ((racines || (X509_get_extension_flags(x) & EXFLAG_SS) == 0) && X509_STORE_add_cert(magasin, x) != 1 &&
              ERR_GET_REASON(ERR_peek_last_error()) != X509_R_CERT_ALREADY_IN_HASH_TABLE)
            return false;
        }
      } catch (const Exception&) {
        // A store that cannot be opened holds nothing to trust.
      }
    }
  // Refused duplicates leave errors in the queue although nothing failed; the next SSL call or
  // Lever would report them as its own.
  ERR_clear_error();
  return true;
}

namespace {

// SChannel's code of a server name that does not match.
constexpr uint32_t CodeNomServeurIncorrect = 0x80090322u;

// The library lets TLS 1.0 and 1.1 in only at its lowest security level, which also takes tiny keys and MD5 or
// SHA-1 signed chains. This check keeps the level in force and lets through only what the old versions need: the
// versions themselves and the digests of their handshake signatures (MD5+SHA-1, SHA-1). The chain's signatures and
// every key are still judged at the level in force.
using TRappelSecurite = int (*)(const SSL*, const SSL_CTX*, int, int, int, void*, void*);
// Must be set before SecuriteAvecAnciennesVersions can run, since that function hands it every
// question it does not settle itself.
TRappelSecurite GRappelSecuriteDeLaBibliotheque = nullptr;

int SecuriteAvecAnciennesVersions(const SSL* s, const SSL_CTX* ctx, int operation, int bits, int nid, void* autre,
                                  void* ex) {
  // The peer bit only tells whose parameter is being judged, so it is masked to treat both sides
  // alike. The meaning of nid depends on the operation: a protocol version such as TLS1_VERSION
  // for the first case, a digest for the signature cases.
  switch (operation & ~SSL_SECOP_PEER) {
    case SSL_SECOP_VERSION:
      if (nid == TLS1_VERSION || nid == TLS1_1_VERSION) return 1;
      break;
    case SSL_SECOP_SIGALG_SUPPORTED:
    case SSL_SECOP_SIGALG_SHARED:
    case SSL_SECOP_SIGALG_CHECK:
    case SSL_SECOP_SIGALG_MASK:
      if (nid == NID_md5_sha1 || nid == NID_sha1) return 1;
      break;
    default: break;
  }
  return GRappelSecuriteDeLaBibliotheque(s, ctx, operation, bits, nid, autre, ex);
}

void AccepterAnciennesVersions(SSL_CTX* ctx) {
  // Read once, before the replacement is installed. Were it read from a context that already has
  // the replacement, the callback would end up calling itself without end.
  static const TRappelSecurite parDefaut = [ctx] { return SSL_CTX_get_security_callback(ctx); }();
  GRappelSecuriteDeLaBibliotheque = parDefaut;
  SSL_CTX_set_security_callback(ctx, SecuriteAvecAnciennesVersions);
}

// The certificates that may have issued another: those of the "MY", "CA" and "ROOT" stores of the user and of
// the machine.
QList<IPtr<ICertificat>> AutoritesConnues() {
  // The order matters to the chain walk, which takes the first matching issuer: the user's stores
  // come before the machine's.
  QList<IPtr<ICertificat>> autorites;
  for (bool machine : {false, true})
    for (const char* nom : {"MY", "CA", "ROOT"}) {
      try {
        autorites << OuvrirMagasinCertificats(QString::fromLatin1(nom), machine, true)->Certificats();
      } catch (const Exception&) {
        // A store that cannot be opened holds nothing.
      }
    }
  return autorites;
}

// A null list has a size of -1 in OpenSSL, so the loop does not run and the answer is false.
bool NomParmi(const X509_NAME* nom, const STACK_OF(X509_NAME)* noms) {
  for (int i = 0; i < sk_X509_NAME_num(noms); ++i)
    if (X509_NAME_cmp(nom, sk_X509_NAME_value(noms, i)) == 0) return true;
  return false;
}

// The first certificate of the user's "MY" store that can authenticate a client under one of the authorities.
IPtr<ICertificat> ChercherCertificatClient(const STACK_OF(X509_NAME)* autorites) {
  // This opening is not guarded as in AutoritesConnues: an exception here leaves through the
  // handshake and abandons the connection. Both lists also keep alive the certificates that the
  // raw pointers below refer to.
  const QList<IPtr<ICertificat>> candidats = OuvrirMagasinCertificats(QStringLiteral("MY"), false)->Certificats();
  const QList<IPtr<ICertificat>> emetteurs = AutoritesConnues();
  const int64_t maintenant = HeureSystemeMs();
  for (const IPtr<ICertificat>& c : candidats) {
    if (!c->AClePrivee() || !c->EstValideA(maintenant)) continue;
    auto* x = static_cast<X509*>(c->Contexte(false));
    // The last argument asks about an end certificate, not an authority; other positive results
    // are refused too.
    if (X509_check_purpose(x, X509_PURPOSE_SSL_CLIENT, 0) != 1) continue;
    X509* courant = x;
    for (int profondeur = 0; courant && profondeur < 16; ++profondeur) {
      if (NomParmi(X509_get_issuer_name(courant), autorites)) {
        ERR_clear_error();
        return c;
      }
      // A self-issued certificate is the top of its chain, so climbing further would meet the same
      // name again.
      if (X509_check_issued(courant, courant) == X509_V_OK) break;
      X509* suivant = nullptr;
      for (const IPtr<ICertificat>& e : emetteurs) {
        auto* ex = static_cast<X509*>(e->Contexte(false));
        // X509_check_issued compares names, key identifiers and usage without verifying the
        // signature. That is enough to choose a candidate; the server judges the chain.
        if (ex != courant && X509_check_issued(ex, courant) == X509_V_OK) {
          suivant = ex;
          break;
        }
      }
      courant = suivant;
    }
  }
  // The checks on rejected candidates may have queued errors, which must not be blamed on the
  // handshake when it resumes.
  ERR_clear_error();
  return IPtr<ICertificat>();
}

// Asked by the library when a server wants a client certificate and none is set: the handshake stops (-1) until
// the context has chosen, then gets the chosen certificate (1) or goes on without one (0).
struct TChoixCertificatClient {
  // Tells a choice of no certificate from a choice not made yet; an empty Certificat alone would
  // not distinguish them.
  bool Fait = false;
  IPtr<ICertificat> Certificat;
};

// Called by OpenSSL within SSL_do_handshake, possibly twice for one request: first it returns -1,
// which SSL_get_error reports as SSL_ERROR_WANT_X509_LOOKUP, then Negocier fills the choice and
// resumes.
int FournirCertificatClient(SSL* ssl, X509** x509, EVP_PKEY** cle) {
  auto* choix = static_cast<TChoixCertificatClient*>(SSL_get_app_data(ssl));
  if (!choix) return 0;
  if (!choix->Fait) return -1;
  // The choice serves once. Another request on the same session will find it unmade and stop the
  // handshake again.
  choix->Fait = false;
  const IPtr<ICertificat> certificat = std::exchange(choix->Certificat, IPtr<ICertificat>());
  if (!certificat || !certificat->AClePrivee()) return 0;
  auto* x = static_cast<X509*>(certificat->Contexte(false));
  auto* c = static_cast<EVP_PKEY*>(certificat->ClePrivee());
  // OpenSSL becomes the owner of both returned objects and frees them, so each needs an extra
  // reference beside the one ICertificat holds. If the second cannot be taken, the first is given
  // back.
  if (X509_up_ref(x) != 1) return 0;
  if (EVP_PKEY_up_ref(c) != 1) {
    X509_free(x);
    return 0;
  }
  *x509 = x;
  *cle = c;
  return 1;
}

// Settings shared by the sessions made from it, fixed at construction. A different client
// certificate means a new object with its own SSL_CTX, so sessions already using the old one are
// not disturbed.
class TInfoIdentificationTLS : public TObjetInterfacable, public IInfoIdentificationTLS {
  ORQ_INTERFACES(TInfoIdentificationTLS, TObjetInterfacable, IInfoIdentificationTLS)

 public:
  TInfoIdentificationTLS(bool client, const QString& nomServeur, bool anciennes, const IPtr<ICertificat>& certificat,
                         uint32_t flags)
      : TObjetInterfacable(TLiberation::AuDernierRelease),
        FClient(client),
        FNomServeur(nomServeur),
        FAnciennes(anciennes),
        FCertificat(certificat),
        FFlags(flags) {
    // Without a name, the library would take any certificate that chains to a trusted root.
    if (client && nomServeur.trimmed().isEmpty())
      LeverTls(CodeNomServeurIncorrect, ContexteSecuriteTLS_RS_NomServeurAbsent.Texte());
    // Lever reports the oldest queued error, so the queue must start empty for it to name the step
    // that failed here.
    ERR_clear_error();
    FCtx = SSL_CTX_new(client ? TLS_client_method() : TLS_server_method());
    if (!FCtx) Lever();
    if (anciennes) AccepterAnciennesVersions(FCtx);
    if (SSL_CTX_set_min_proto_version(FCtx, anciennes ? TLS1_VERSION : TLS1_2_VERSION) != 1) Lever();
    if (certificat) {
      // The certificate goes in before its key because SSL_CTX_use_PrivateKey then also checks
      // that the two match.
      if (SSL_CTX_use_certificate(FCtx, static_cast<X509*>(certificat->Contexte(false))) != 1) Lever();
      if (certificat->AClePrivee()) {
        if (SSL_CTX_use_PrivateKey(FCtx, static_cast<EVP_PKEY*>(certificat->ClePrivee())) != 1) Lever();
      } else if (!client) {
        certificat->VerifierClePrivee();
      }
    }
    if (client) {
      // Makes a failed chain or name check end the handshake. The server side leaves this unset
      // and so requests no client certificate.
      SSL_CTX_set_verify(FCtx, SSL_VERIFY_PEER, nullptr);
      if (!AjouterRacinesApprouvees(FCtx)) Lever();
      SSL_CTX_set_client_cert_cb(FCtx, FournirCertificatClient);
    }
  }
  // A session holds its own reference on the SSL_CTX, so it survives the release of this object.
  ~TInfoIdentificationTLS() override { SSL_CTX_free(FCtx); }

  bool EstClient() override { return FClient; }
  QString NomServeur() override { return FNomServeur; }
  bool AccepteAnciennesVersions() override { return FAnciennes; }
  void* ParametresTls() override { return FCtx; }
  IPtr<ICertificat> Certificat() override { return FCertificat; }
  uint32_t FlagsContexte() override { return FFlags; }
  // Answers a server's request for a client certificate with a new identification, keeping the
  // name, versions and flags of this one. It raises when a certificate was already supplied or a
  // search already came up empty, since asking again would change nothing.
  IPtr<IInfoIdentificationTLS> NouvelleIdentification(void* contexte) override {
    if (!FClient) throw Exception(ContexteSecuriteTLS_RS_CertificatClientServeur.Texte());
    auto* ssl = static_cast<SSL*>(contexte);
    if (FCertificat || (FFlags & FlagCertificatFourniSeulement)) {
      QString autorite;
      // The peer's certificate is borrowed from the session and not freed; it serves to name the
      // issuer in the message.
      if (X509* pair = ssl ? SSL_get0_peer_certificate(ssl) : nullptr)
        autorite = CreerCertificat(pair, true)->NomEmetteur(CERT_X500_NAME_STR);
      throw Exception(ContexteSecuriteTLS_RS_CertificatClientIntrouvable.Texte() + u' ' + autorite);
    }
    const STACK_OF(X509_NAME)* autorites = ssl ? SSL_get0_peer_CA_list(ssl) : nullptr;
    IPtr<ICertificat> trouve;
    // A server that lists no authority starts no search, and the handshake goes on without a
    // certificate.
    if (autorites && sk_X509_NAME_num(autorites) > 0) trouve = ChercherCertificatClient(autorites);
    if (trouve) return IPtr<IInfoIdentificationTLS>(CreerInterface<TInfoIdentificationTLS>(true, FNomServeur, FAnciennes, trouve, FFlags));
    // The added flag records that the search is over. The handshake continues without a
    // certificate this time, and a later request through this object raises.
    return IPtr<IInfoIdentificationTLS>(CreerInterface<TInfoIdentificationTLS>(
        true, FNomServeur, FAnciennes, IPtr<ICertificat>(), FFlags | FlagCertificatFourniSeulement));
  }

 private:
  // The destructor does not run for an object whose constructor throws, so the SSL_CTX is freed
  // here before the exception leaves.
  [[noreturn]] void Lever() {
    const unsigned long code = ERR_get_error();
    const char* raison = ERR_reason_error_string(code);
    SSL_CTX_free(FCtx);
    FCtx = nullptr;
    LeverTls(static_cast<uint32_t>(code), ContexteSecuriteTLS_RS_EchecBibliotheque.Texte(), raison);
  }

  bool FClient;
  QString FNomServeur;
  bool FAnciennes;
  IPtr<ICertificat> FCertificat;
  uint32_t FFlags;
  SSL_CTX* FCtx = nullptr;
};

// One connection, whose methods check FEtat before acting. Chiffrer, for instance, called outside
// state 2 raises and also abandons the session, because its state test is inside the guarded
// block.
class TContexteSecuriteTLS : public TObjetInterfacable, public IContexteSecuriteTLS {
  ORQ_INTERFACES(TContexteSecuriteTLS, TObjetInterfacable, IContexteSecuriteTLS)

 public:
  explicit TContexteSecuriteTLS(const IPtr<IInfoIdentificationTLS>& identification)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FIdentification(identification) {}
  ~TContexteSecuriteTLS() override { Liberer(); }

  uint8_t GetEtat() override { return FEtat; }

  // Accepted on a new context or after a regular closing. A client leaves here with its first
  // message ready in FAEnvoyer; a server waits for TraiterDonneesRecues to bring the peer's.
  void Demarrer() override {
    try {
      if (FEtat != 0 && FEtat != 4) LeverEtat(FEtat);
      // SSL_get_error consults the thread's queue, where an old entry would pass for a failure of
      // this session.
      ERR_clear_error();
      FSsl = SSL_new(static_cast<SSL_CTX*>(FIdentification->ParametresTls()));
      if (!FSsl) LeverErreurSsl(0);
      FEntree = BIO_new(BIO_s_mem());
      FSortieBio = BIO_new(BIO_s_mem());
      if (!FEntree || !FSortieBio) {
        // Until SSL_set_bio succeeds in handing them over, the session does not own the streams,
        // so they are freed separately and the pointers reset.
        BIO_free(FEntree);
        BIO_free(FSortieBio);
        FEntree = FSortieBio = nullptr;
        LeverErreurSsl(0);
      }
      // An empty input must read as "try later", not as end of file, so that OpenSSL reports
      // SSL_ERROR_WANT_READ while bytes are awaited.
      BIO_set_mem_eof_return(FEntree, -1);
      SSL_set_bio(FSsl, FEntree, FSortieBio);
      FChoix = TChoixCertificatClient();
      // The session keeps the address of this member for FournirCertificatClient, so FChoix must
      // live as long as FSsl.
      if (SSL_set_app_data(FSsl, &FChoix) != 1) LeverErreurSsl(0);
      FEtat = 1;
      if (FIdentification->EstClient()) {
        const QString nom = FIdentification->NomServeur();
        const QByteArray nomAscii = nom.toUtf8();
        // An address is checked against the certificate's addresses; a name is also sent to the server.
        if (nomAscii.trimmed().isEmpty())
          LeverTls(CodeNomServeurIncorrect, ContexteSecuriteTLS_RS_NomServeurAbsent.Texte());
        // The attempt itself tells an address from a name: it fails on a host name, and the error
        // it may queue is dropped before the name is set for both sending and checking.
        if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(FSsl), nomAscii.constData()) != 1) {
          ERR_clear_error();
          if (SSL_set_tlsext_host_name(FSsl, nomAscii.constData()) != 1 || SSL_set1_host(FSsl, nomAscii.constData()) != 1)
            LeverErreurSsl(0);
        }
        SSL_set_connect_state(FSsl);
        Negocier();
      } else {
        SSL_set_accept_state(FSsl);
      }
    } catch (...) {
      Abandonner();
      throw;
    }
  }

  // Does nothing unless a handshake or a session is under way. During a handshake it raises and
  // abandons, as there is no established session to close.
  void Fermer() override {
    if (FEtat != 1 && FEtat != 2) return;
    try {
      if (FEtat != 2) LeverEtat(FEtat);
      FEtat = 3;
      const int fermeture = SSL_shutdown(FSsl);
      // Zero is no failure: our closing notice is written and the peer's has not come. It is not
      // waited for.
      if (fermeture < 0) LeverErreurSsl(fermeture);
      // Must precede Liberer, which frees the stream holding the closing notice. The bytes stay in
      // FAEnvoyer for the caller to send.
      RecupererSortie();
      FEtat = 4;
      Liberer();
    } catch (...) {
      Abandonner();
      throw;
    }
  }

  // State 5 is final, since Demarrer refuses it. Output not yet collected is dropped, but data
  // already decrypted can still be extracted.
  void Abandonner() override {
    FEtat = 5;
    Liberer();
    FAEnvoyer.clear();
  }

  void Chiffrer(const QByteArray& donnees) override {
    try {
      if (FEtat != 2) LeverEtat(FEtat);
      // 16384 bytes is the most plaintext a TLS record carries. For 40000 bytes the loop writes
      // 16384, 16384 and 7232; empty data writes nothing.
      for (qsizetype debut = 0; debut < donnees.size(); debut += 16384) {
        const int n = static_cast<int>(std::min<qsizetype>(16384, donnees.size() - debut));
        const int ecrits = SSL_write(FSsl, donnees.constData() + debut, n);
        if (ecrits != n) LeverErreurSsl(ecrits);
      }
      RecupererSortie();
    } catch (...) {
      Abandonner();
      throw;
    }
  }

  QByteArray ExtraireDonneesDechiffrees() override { return std::exchange(FDechiffrees, QByteArray()); }

  // During the handshake, true means that this call produced bytes to send; afterwards it passes
  // on the result of Lire. Without a session, empty input is accepted and anything else raises.
  bool TraiterDonneesRecues(const QByteArray& donnees) override {
    try {
      if (!FSsl) {
        if (donnees.isEmpty()) return true;
        LeverEtat(FEtat);
      }
      if (!donnees.isEmpty() && BIO_write(FEntree, donnees.constData(), static_cast<int>(donnees.size())) != donnees.size())
        LeverErreurSsl(0);
      if (FEtat == 1) {
        // Counts both the stream and FAEnvoyer, because Negocier moves bytes from one to the
        // other. Output the caller has not collected is thus not mistaken for new output.
        const size_t avant = BIO_ctrl_pending(FSortieBio) + static_cast<size_t>(FAEnvoyer.size());
        const bool etabli = Negocier();
        if (!etabli) return BIO_ctrl_pending(FSortieBio) + static_cast<size_t>(FAEnvoyer.size()) > avant;
      }
      // Also reached when the handshake has just completed, since the same input may already
      // contain application data.
      return Lire();
    } catch (...) {
      Abandonner();
      throw;
    }
  }

  QByteArray ExtraireDonneesAEnvoyer() override { return std::exchange(FAEnvoyer, QByteArray()); }

  // Gives for example "TLS 1.3, TLS_AES_128_GCM_SHA256 (0x1301)". A version outside the four
  // listed is shown in hexadecimal and counted as old.
  QString DecrireConnexion(bool& ancien) override {
    if (!FSsl) LeverTls(0x80090301u, ContexteSecuriteTLS_RS_AucunContexte.Texte());
    QString texte;
    ancien = false;
    switch (SSL_version(FSsl)) {
      case TLS1_VERSION: texte = QStringLiteral("TLS 1.0"); ancien = true; break;
      case TLS1_1_VERSION: texte = QStringLiteral("TLS 1.1"); ancien = true; break;
      case TLS1_2_VERSION: texte = QStringLiteral("TLS 1.2"); break;
      case TLS1_3_VERSION: texte = QStringLiteral("TLS 1.3"); break;
      default:
        // toUpper also raises the prefix, so "0x0000fefd" becomes "0X0000FEFD" and the X is then
        // lowered again.
        texte = QStringLiteral("0x%1").arg(static_cast<uint32_t>(SSL_version(FSsl)), 8, 16, QLatin1Char('0')).toUpper().replace(u'X', u'x');
        ancien = true;
    }
    texte += QStringLiteral(", ");
    const SSL_CIPHER* suite = SSL_get_current_cipher(FSsl);
    if (!suite) return texte + ContexteSecuriteTLS_RS_SuiteChiffrementInaccessible.Texte();
    return texte + QString::fromLatin1(SSL_CIPHER_standard_name(suite)).left(64) + QStringLiteral(" (0x") +
           QStringLiteral("%1").arg(SSL_CIPHER_get_protocol_id(suite), 4, 16, QLatin1Char('0')).toUpper() + u')';
  }

 private:
  // One handshake step; true when the handshake has completed.
  bool Negocier() {
    const int r = SSL_do_handshake(FSsl);
    // Collected before the result is examined, because an unfinished step may have written a
    // message the peer must receive before it answers.
    RecupererSortie();
    if (r == 1) {
      FEtat = 2;
      return true;
    }
    const int erreur = SSL_get_error(FSsl, r);
    if (erreur == SSL_ERROR_WANT_READ) return false;
    if (erreur == SSL_ERROR_WANT_X509_LOOKUP) {
      // The server asks for a client certificate: the identification chooses, and the handshake goes on.
      FIdentification = FIdentification->NouvelleIdentification(FSsl);
      FChoix.Certificat = FIdentification->Certificat();
      FChoix.Fait = true;
      // The callback now finds a choice and consumes it. The recursion cannot go on: the new
      // identification has a certificate or the flag, so another request raises in
      // NouvelleIdentification.
      return Negocier();
    }
    LeverErreurSsl(r);
  }

  // Decrypts what the received records hold; false when a record is incomplete.
  bool Lire() {
    char tampon[16384];
    for (;;) {
      const int n = SSL_read(FSsl, tampon, sizeof tampon);
      if (n > 0) {
        FDechiffrees.append(tampon, n);
        continue;
      }
      const int erreur = SSL_get_error(FSsl, n);
      // Reading can itself produce output, such as an alert or a TLS 1.3 key update, which the
      // caller has to send.
      RecupererSortie();
      if (erreur == SSL_ERROR_WANT_READ) return SSL_has_pending(FSsl) == 0;
      if (erreur == SSL_ERROR_ZERO_RETURN) {
        // The peer closed.
        FEtat = 4;
        // The state becomes 4, from which Demarrer may start again; what was decrypted before the
        // closing stays in FDechiffrees.
        Liberer();
        return true;
      }
      LeverErreurSsl(n);
    }
  }

  void RecupererSortie() {
    char tampon[16384];
    int n;
    while ((n = BIO_read(FSortieBio, tampon, sizeof tampon)) > 0) FAEnvoyer.append(tampon, n);
  }

  // Looks for the most precise explanation first: the certificate's verification result, then a
  // version disagreement, then a general negotiation failure. The verification result is used only
  // when the queued error is the verification failure, as it may be set for a session that failed
  // otherwise.
  [[noreturn]] void LeverErreurSsl(int resultat) {
    const int erreur = FSsl ? SSL_get_error(FSsl, resultat) : SSL_ERROR_SSL;
    const unsigned long code = ERR_peek_error();
    if (FSsl && FIdentification->EstClient()) {
      const long verification = SSL_get_verify_result(FSsl);
      if (verification != X509_V_OK && ERR_GET_REASON(code) == SSL_R_CERTIFICATE_VERIFY_FAILED)
        LeverTls(static_cast<uint32_t>(verification), TexteVerificationCertificat(verification));
    }
    switch (ERR_GET_REASON(code)) {
      case SSL_R_UNSUPPORTED_PROTOCOL:
      case SSL_R_TLSV1_ALERT_PROTOCOL_VERSION:
      case SSL_R_NO_PROTOCOLS_AVAILABLE:
      case SSL_R_WRONG_VERSION_NUMBER:
        LeverTls(static_cast<uint32_t>(code), ContexteSecuriteTLS_RS_VersionRefusee.Texte());
      default: break;
    }
    const char* raison = code ? ERR_reason_error_string(code) : nullptr;
    // With an empty queue, the code reported is the SSL_get_error class instead.
    LeverTls(static_cast<uint32_t>(code ? code : static_cast<unsigned long>(erreur)),
             ContexteSecuriteTLS_RS_EchecNegociation.Texte(), raison);
  }

  // May be called repeatedly, as after Fermer and then in the destructor: SSL_free ignores null.
  void Liberer() {
    SSL_free(FSsl);  // frees both memory streams
    FSsl = nullptr;
    FEntree = nullptr;
    FSortieBio = nullptr;
  }

  IPtr<IInfoIdentificationTLS> FIdentification;
  // 0 is new, 1 handshake in progress, 2 established, 3 closing, 4 closed by either side and 5
  // abandoned. FSsl is released on entering 4 or 5.
  uint8_t FEtat = 0;
  SSL* FSsl = nullptr;
  BIO* FEntree = nullptr;
  BIO* FSortieBio = nullptr;
  QByteArray FAEnvoyer;
  QByteArray FDechiffrees;
  TChoixCertificatClient FChoix;
};

}  // namespace

// Raises when the name is blank. The certificate may be empty; one is then looked for if the
// server asks.
IPtr<IInfoIdentificationTLS> CreerInfoIdentificationTLSClient(const QString& nomServeur, bool accepterAnciennesVersions,
                                                              const IPtr<ICertificat>& certificat, uint32_t flagsContexte) {
  return IPtr<IInfoIdentificationTLS>(
      CreerInterface<TInfoIdentificationTLS>(true, nomServeur, accepterAnciennesVersions, certificat, flagsContexte));
}

// The empty name is accepted here because the constructor requires one of clients only.
IPtr<IInfoIdentificationTLS> CreerInfoIdentificationTLSServeur(const IPtr<ICertificat>& certificat,
                                                               bool accepterAnciennesVersions, uint32_t flagsContexte) {
  return IPtr<IInfoIdentificationTLS>(
      CreerInterface<TInfoIdentificationTLS>(false, QString(), accepterAnciennesVersions, certificat, flagsContexte));
}

// Starts nothing: the session is created by Demarrer, which can therefore fail separately.
IPtr<IContexteSecuriteTLS> CreerContexteSecuriteTLS(const IPtr<IInfoIdentificationTLS>& identification) {
  return IPtr<IContexteSecuriteTLS>(CreerInterface<TContexteSecuriteTLS>(identification));
}
