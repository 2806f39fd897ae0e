#pragma once
// The checks a certificate passes before the console binds it to an HTTPS port of the server machine or accepts
// it for single sign-on: VerifierCertificatServeurTls (usage, private key, dates, chain and the presence of
// every issuer in the machine's "ROOT" or "CA" store) and TesterCertificatPourUrl (a TLS handshake played inside
// the process between a server holding the certificate and a client aimed at the URL's host, then one message
// each way). Each raises, in French, why the certificate does not suit.

#include "Reseau/Certificats/Certificat.h"
#include "Reseau/Certificats/ContexteSecuriteTLS.h"

#include <QList>
#include <functional>

ORQ_TEXTE(TestCertificatServeur_RS_IlFautHttps, "L'URL doit commencer par https://")
ORQ_TEXTE(TestCertificatServeur_RS_CertificatIntrouvable, "Le certificat est introuvable.")
ORQ_TEXTE(TestCertificatServeur_RS_RoleCertificatIncorrect,
          "Le certificat ne convient pas car il n'a pas pour rôle de garantir l'identité d'un serveur distant.")
ORQ_TEXTE(TestCertificatServeur_RS_CertificatSansClePrivee,
          "Le certificat ne convient pas car il n'y a pas de clé privée associée.")
ORQ_TEXTE(TestCertificatServeur_RS_CertificatHorsPeriodeValidite_SS, "Le certificat n'est valide que du %0:s au %1:s.")
ORQ_TEXTE(TestCertificatServeur_RS_ChaineCertificationInvalide_DSS, "Le certificat ne convient pas : %1:s.")
ORQ_TEXTE(TestCertificatServeur_RS_CertificatsIntermediairesAbsents,
          "Le certificat ne convient pas car le certificat racine ou un certificat intermédiaire est manquant. "
          "Veuillez retenter l'opération en exécutant l'application en tant qu'administrateur de la machine.")
ORQ_TEXTE(TestCertificatServeur_RS_RacineNonApprouvee,
          "Le certificat ne convient pas car son certificat racine n'est pas approuvé.")
ORQ_TEXTE(TestCertificatServeur_RS_ErreurEchangesTLS,
          "Les échanges de données ne peuvent pas être sécurisés avec ce certificat")

struct TypeOptionsVerificationCertificatServeur {
  // Whether the process may complete the machine's stores; EstAdministrateurWindows when not given.
  std::function<bool()> EstAdministrateur;
  // Asked before a missing root is added to the machine's "ROOT" store; without it no root is ever added.
  std::function<bool(ICertificat* racine)> ConfirmerAjoutRacine;
  // Issuers that came with the certificate (a PKCS#12 file's other certificates).
  QList<IPtr<ICertificat>> Emetteurs;
};

// Returns normally when the certificate suits. An issuer missing from both machine stores is added to "CA"
// (an intermediate, silently, as administrator) or to "ROOT" (a root, only on the user's confirmation); then the
// chain check's own verdict decides, except for a certificate that issued itself, which passes.
void VerifierCertificatServeurTls(ICertificat* certificat, const TypeOptionsVerificationCertificatServeur& options = {});
void TesterCertificatPourUrl(const QString& url, const IPtr<ICertificat>& certificat);
// Moves bytes between two contexts until neither has any to send.
void TransfererDonneesTls(IContexteSecuriteTLS* contexte, IContexteSecuriteTLS* autre);
