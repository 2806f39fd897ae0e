/*
 * Decides whether a certificate can serve HTTPS, by two separate checks that report a refusal as
 * an exception. The first reads the certificate's own properties, then builds its chain twice:
 * once to find the issuers and complete the machine's stores, once more for the verdict that
 * counts. The second plays a TLS session in memory, where TransfererDonneesTls stands for the
 * network between a client and a server context. The stores are the state shared between the two
 * chain builds, so additions must come between them.
 */
#include "Reseau/Certificats/TestCertificatServeur.h"

#include "Application/Systeme/DroitsWindows.h"
#include "Plateforme/Format.h"
#include "Plateforme/FormatDateHeure.h"
#include "Plateforme/TickCount.h"

#include <QUrl>

#include <memory>

#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

namespace {

// Frees the stack and one reference on each certificate in it, which matches the references taken
// by X509_STORE_CTX_get1_chain. A stack of borrowed certificates must not be given to this
// deleter.
struct LibererChaine {
  void operator()(STACK_OF(X509)* pile) const { sk_X509_pop_free(pile, X509_free); }
};
using PileX509 = std::unique_ptr<STACK_OF(X509), LibererChaine>;

// Builds the chain over the machine's stores and the system's roots; the verdict (X509_V_OK or an error) is
// given back with the chain as far as it could be built.
long ConstruireChaine(ICertificat* certificat, const QList<IPtr<ICertificat>>& emetteurs, PileX509& chaine) {
  X509_STORE* magasin = X509_STORE_new();
  X509_STORE_set_default_paths(magasin);
  STACK_OF(X509)* nonApprouves = sk_X509_new_null();
  for (const char* nom : {"ROOT", "CA"}) {
    const bool racines = qstrcmp(nom, "ROOT") == 0;
    for (const auto& c : OuvrirMagasinCertificats(QString::fromLatin1(nom), true, true)->Certificats()) {
      auto* x = static_cast<X509*>(c->Contexte(false));
      // Self-signed certificates are taken from "ROOT" only. One found in "CA" would otherwise
      // become a trust anchor as soon as it entered the X509_STORE, while an intermediate added
      // here still needs a root above it.
      if (racines || (X509_get_extension_flags(x) & EXFLAG_SS) == 0) X509_STORE_add_cert(magasin, x);
    }
  }
  // The supplied issuers help to build the chain but are never trusted for it. The stack only
  // borrows their pointers, hence sk_X509_free below, which leaves the certificates alone.
  for (const auto& c : emetteurs) sk_X509_push(nonApprouves, static_cast<X509*>(c->Contexte(false)));
  X509_STORE_CTX* ctx = X509_STORE_CTX_new();
  X509_STORE_CTX_init(ctx, magasin, static_cast<X509*>(certificat->Contexte(false)), nonApprouves);
  // Makes the verification also refuse a chain whose certificates may not be used for a TLS
  // server.
  X509_STORE_CTX_set_purpose(ctx, X509_PURPOSE_SSL_SERVER);
  const int ok = X509_verify_cert(ctx);
  const long verdict = ok == 1 ? X509_V_OK : X509_STORE_CTX_get_error(ctx);
  // Takes its own references, so the chain outlives ctx. It may be null when nothing could be
  // built, which callers must test.
  chaine.reset(X509_STORE_CTX_get1_chain(ctx));
  X509_STORE_CTX_free(ctx);
  sk_X509_free(nonApprouves);
  X509_STORE_free(magasin);
  // Errors left in the thread's OpenSSL queue could be mistaken for those of a later TLS
  // operation.
  ERR_clear_error();
  // A verification that failed without recording an error must not come out as X509_V_OK.
  return verdict == X509_V_OK && ok != 1 ? X509_V_ERR_UNSPECIFIED : verdict;
}

QString DateCourte(int64_t ms) {
  return FormatDateTime(FormatSettings().ShortDateFormat, HeureSystemeEnDateTime(ms, false));
}

}  // namespace

void VerifierCertificatServeurTls(ICertificat* certificat, const TypeOptionsVerificationCertificatServeur& options) {
  if (!certificat) throw Exception(TestCertificatServeur_RS_CertificatIntrouvable.Texte());
  if ((certificat->UsagesEtendus() & ueAuthentificationServeur) == 0)
    throw Exception(TestCertificatServeur_RS_RoleCertificatIncorrect.Texte());
  if (!certificat->AClePrivee()) throw Exception(TestCertificatServeur_RS_CertificatSansClePrivee.Texte());
  // Both bounds are included: a certificate is still accepted at the exact millisecond of
  // FinValidite and refused one millisecond later.
  const int64_t maintenant = HeureSystemeMs();
  if (maintenant < certificat->DebutValidite() || maintenant > certificat->FinValidite())
    throw Exception(TestCertificatServeur_RS_CertificatHorsPeriodeValidite_SS,
                    {DateCourte(certificat->DebutValidite()), DateCourte(certificat->FinValidite())});

  PileX509 chaine;
  // The verdict is ignored here, because an issuer missing from the stores can make it fail and
  // the loop below may supply that issuer.
  ConstruireChaine(certificat, options.Emetteurs, chaine);
  const bool administrateur = options.EstAdministrateur ? options.EstAdministrateur() : EstAdministrateurWindows();
  // Only an administrator adds to the machine's stores; anybody else reads them as they are, even missing.
  IPtr<IMagasinCertificats> racines = OuvrirMagasinCertificats(QStringLiteral("ROOT"), true, !administrateur);
  IPtr<IMagasinCertificats> intermediaires = OuvrirMagasinCertificats(QStringLiteral("CA"), true, !administrateur);
  // Index 0 is the certificate itself. With a server certificate, an intermediate and a root, the
  // count is 3 and the loop looks at 1 and 2.
  for (int i = 1; chaine && i < sk_X509_num(chaine.get()); ++i) {
    IPtr<ICertificat> element = CreerCertificat(sk_X509_value(chaine.get(), i), true);
    const QByteArray empreinte = element->Empreinte(phSha1);
    if (racines->ChercherParEmpreinte(empreinte) || intermediaires->ChercherParEmpreinte(empreinte)) continue;
    // An issuer the system trusts already needs no copy.
    const bool autoSigne = (X509_get_extension_flags(sk_X509_value(chaine.get(), i)) & EXFLAG_SS) != 0;
    // Without administrator rights the first missing issuer ends the check; nothing has been
    // written by then.
    if (!administrateur) throw Exception(TestCertificatServeur_RS_CertificatsIntermediairesAbsents.Texte());
    if (!autoSigne) {
      intermediaires->Ajouter(element.get());
    } else if (options.ConfirmerAjoutRacine && options.ConfirmerAjoutRacine(element.get())) {
      // A root that is declined raises nothing here: the second chain build decides what its
      // absence means.
      racines->Ajouter(element.get());
    }
  }
  // Built again because the stores may have changed since the first pass.
  const long verdict = ConstruireChaine(certificat, options.Emetteurs, chaine);
  // A certificate that issued itself has no issuer to hold: it serves TLS as it is.
  if (verdict == X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT) return;
  if (verdict == X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN)
    throw Exception(TestCertificatServeur_RS_RacineNonApprouvee.Texte());
  // The message shows only the text, argument %1; the code and the function name are passed along
  // with it.
  if (verdict != X509_V_OK)
    throw Exception(TestCertificatServeur_RS_ChaineCertificationInvalide_DSS,
                    {static_cast<int>(verdict), TexteVerificationCertificat(verdict), QStringLiteral("X509_verify_cert")});
}

// Each pass carries bytes both ways, and receiving some may make a context produce an answer, so
// only a pass in which both stay silent ends the loop. In a handshake, the client's first bytes
// and the server's reply can cross in one pass, and the client's answer leaves in the next.
void TransfererDonneesTls(IContexteSecuriteTLS* contexte, IContexteSecuriteTLS* autre) {
  for (;;) {
    bool envoye = false;
    QByteArray octets = contexte->ExtraireDonneesAEnvoyer();
    if (!octets.isEmpty()) {
      envoye = true;
      autre->TraiterDonneesRecues(octets);
    }
    octets = autre->ExtraireDonneesAEnvoyer();
    if (!octets.isEmpty()) {
      envoye = true;
      contexte->TraiterDonneesRecues(octets);
    }
    if (!envoye) return;
  }
}

void TesterCertificatPourUrl(const QString& url, const IPtr<ICertificat>& certificat) {
  const QUrl decomposee(url, QUrl::StrictMode);
  if (!decomposee.isValid() || decomposee.scheme().compare(u"https", Qt::CaseInsensitive) != 0 ||
      decomposee.host().isEmpty())
    throw Exception(TestCertificatServeur_RS_IlFautHttps.Texte());
  IPtr<IContexteSecuriteTLS> serveur =
      CreerContexteSecuriteTLS(CreerInfoIdentificationTLSServeur(certificat, false, FlagsContexteServeurTLS));
  // The client is given an empty certificate, so the server's is the only one presented.
  IPtr<IContexteSecuriteTLS> client = CreerContexteSecuriteTLS(
      CreerInfoIdentificationTLSClient(decomposee.host(), false, IPtr<ICertificat>(), FlagsContexteClientTLS));
  // Both contexts must be started before the transfer, which then runs the whole handshake.
  client->Demarrer();
  serveur->Demarrer();
  TransfererDonneesTls(client.get(), serveur.get());

  const QString versServeur = QStringLiteral("Coucou serveur !");
  client->Chiffrer(versServeur.toUtf8());
  TransfererDonneesTls(client.get(), serveur.get());
  // Text that did not arrive, for instance because the session was not established, reads as empty
  // and fails this comparison too.
  if (QString::fromUtf8(serveur->ExtraireDonneesDechiffrees()) != versServeur)
    throw Exception(TestCertificatServeur_RS_ErreurEchangesTLS.Texte());
  // The other direction is tried as well, since TLS protects each one with its own keys.
  const QString versClient = QStringLiteral("Coucou client !");
  serveur->Chiffrer(versClient.toUtf8());
  TransfererDonneesTls(client.get(), serveur.get());
  if (QString::fromUtf8(client->ExtraireDonneesDechiffrees()) != versClient)
    throw Exception(TestCertificatServeur_RS_ErreurEchangesTLS.Texte());
  // The client's closing bytes are delivered before the server closes in its turn.
  client->Fermer();
  TransfererDonneesTls(client.get(), serveur.get());
  serveur->Fermer();
}
