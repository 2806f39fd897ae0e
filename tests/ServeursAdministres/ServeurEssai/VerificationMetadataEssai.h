#pragma once
// The check of an identity provider's metadata address as the test server runs it, for any kind of metadata: the
// document is fetched with the project's HTTP client, then handed to the reader of its kind, which says what it
// read; the answer goes back to the console that asked, later, as a notification carrying the caller's call
// identifier. A kind plugs in with its reader and its two answers. Test equipment only.

#include "Console/ErreursUtilisateur.h"
#include "Securite/Type_StatutContactServeur.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace serveur_essai {

// Whether a host names this machine's loopback (localhost, 127.0.0.0/8, ::1): the only hosts the test server
// ever contacts, whatever address a scenario or a console gives it.
bool EstBoucleLocaleEssai(const QString& AHote);

// The document at that address, or, raised in French, why it could not be fetched (an address off the loopback,
// refused before any exchange; no answer, a status other than 200, an empty body). http and https only.
QByteArray TelechargerMetadataEssai(const QString& AUrl);

// One kind of metadata: its reader (the fetched bytes in; the status it reached, scs_Contacte when it could use
// them) and its two answers.
template <class TResultat>
struct TVerificationMetadataEssai {
  std::function<TResultat(const QByteArray&)> Lire;
  std::function<TypeStatutContactServeur(const TResultat&)> Statut;
  // The reading's reason when it failed, for the error answer.
  std::function<QString(const TResultat&)> Raison;
  std::function<void(const TResultat&)> SurReussite;
  std::function<void(const QString& AMessage, TypeStatutContactServeur)> SurErreur;
};

// Fetches then reads; exactly one answer is given. A fetch that fails answers scs_Erreur with its message, a
// reading that is not scs_Contacte answers its status with its reason.
template <class TResultat>
void VerifierMetadataEssai(const QString& AUrl, const TVerificationMetadataEssai<TResultat>& AVerification) {
  QByteArray octets;
  try {
    octets = TelechargerMetadataEssai(AUrl);
  } catch (const std::exception& e) {
    AVerification.SurErreur(TexteErreurUtilisateur(e), scs_Erreur);
    return;
  }
  const TResultat resultat = AVerification.Lire(octets);
  const TypeStatutContactServeur statut = AVerification.Statut(resultat);
  if (statut == scs_Contacte)
    AVerification.SurReussite(resultat);
  else
    AVerification.SurErreur(AVerification.Raison(resultat), statut);
}

}  // namespace serveur_essai
