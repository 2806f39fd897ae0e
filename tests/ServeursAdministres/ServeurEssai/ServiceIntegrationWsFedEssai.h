#pragma once
// The WS-Federation side of the Orq test server: the check of an identity provider's federation metadata address.
// A check is answered at once; at the next idle turn the server fetches the address (loopback only, https trusted
// through the scenario's authority file), reads it with the console's own reader and tells the console through
// INotifASIntegrationWsFed: the record's claims and login address, or the reason of the failure. Everything lives
// in a TEtatIntegrationWsFedEssai that the tests script and read. Test equipment only.

#include "Communication/Interlocuteurs/Interlocuteur.h"
#include "Securite/ServicesASIntegrationWsFed.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

namespace serveur_essai {

class TServeurOrqEssai;
struct TEtatDelegationsEssai;

struct TEtatIntegrationWsFedEssai {
  // The delegations whose sets keep what their metadata checks trust; none: every check reads with no trust.
  TEtatDelegationsEssai* Delegations = nullptr;
  // The certificate file that https addresses are checked against; empty: the system's authorities.
  QString Autorite;
  // The checks not answered yet, in their order.
  struct TVerification {
    TGUID IdAppel;
    TGUID Identifiant;
    QString Nom;
    QString Url;
  };
  QList<TVerification> EnAttente;
  // While true the checks wait (the tests answer them when they choose).
  bool Suspendu = false;

  // What happened: one line per check asked ("VerifierUrlMetadata <nom> <url>") and per answer sent
  // ("Reussite <url>" or "Erreur <url> : <raison>").
  QStringList Appels;
  // The server's interlocutors that serve this state, to send its notifications through.
  QList<TInterlocuteur*> Interlocuteurs;
};

// Fetches the address: the body, or raises in French (an address that is not on the loopback is refused).
QByteArray TelechargerMetadataWsFedEssai(const QString& AUrl, const QString& AAutorite);

// Answers the checks waiting now: fetched, read, notified. The number answered.
int RepondreVerificationsWsFedEssai(TEtatIntegrationWsFedEssai& AEtat);

// A scenario's member "integrationWsFed": {"autorite": file}. False, leaving the state, when it has none.
bool AppliquerScenarioIntegrationWsFed(const QJsonObject& AScenario, TEtatIntegrationWsFedEssai& AEtat);

// Serves the check on every interlocutor the server makes from now on, and declares its notification there.
void ServirIntegrationWsFedEssai(TServeurOrqEssai& AServeur, TEtatIntegrationWsFedEssai* AEtat);

}  // namespace serveur_essai
