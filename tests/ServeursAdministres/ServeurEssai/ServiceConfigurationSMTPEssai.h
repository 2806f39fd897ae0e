#pragma once
// How the Orq test server sends mail, as its SMTP configuration service gives and changes it. Everything lives in a
// TEtatConfigurationSmtpEssai that the tests script and read; each call is written down in Appels, credentials
// never. Test equipment only.

#include "Application/Journal/AdminJournalEvenement.h"
#include "ServeursAdministres/Messagerie/ServiceConfigurationSMTPServeur.h"

#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace serveur_essai {

class TServeurOrqEssai;

struct TEtatConfigurationSmtpEssai {
  TypeConfigSmtp Config;
  bool EnvoiServeurPossible = false;
  bool Notifications = false;
  TypeInfosEnvoiMailServeur Infos;
  QString EmplacementArchives;
  QString EmplacementPrecedent;
  bool BEEVide = true;
  QByteArray AdressesIncorrectes;
  // Not empty: a new SMTP configuration is refused with that text.
  QString RefusConfig;
  // Not empty: the test mail fails with that text; its trace in any case.
  QString ErreurTest;
  QString TraceTest;
  // Set: the end of a test mail is never called back, as an SMTP server that does not answer.
  bool TestSansReponse = false;
  // Set: the test mail really leaves, through the SMTP client, to the configuration's server; the end reports a
  // TResultatEnvoiMailServeur and the exchange's trace.
  bool TestReel = false;
  // The sending journal (IServiceEnvoiMailServeur), in a folder of its own; TexteJournalEnvoi, when set, is
  // answered instead of its pages.
  std::shared_ptr<QTemporaryDir> DossierJournalEnvoi;
  IPtr<IAdminJournalEvenement> JournalEnvoi;
  std::optional<QString> TexteJournalEnvoi;

  // What happened, one line a call: its name, then its arguments after a blank.
  QStringList Appels;
  // Set: run on each call, on the server's side, before the call is served.
  std::function<void(const QString&)> SurAppel;
};

class TServiceConfigurationSmtpEssai : public TObjetInterfacable, public IServiceConfigurationSMTPServeur {
  ORQ_INTERFACES(TServiceConfigurationSmtpEssai, TObjetInterfacable, IServiceConfigurationSMTPServeur)

 public:
  explicit TServiceConfigurationSmtpEssai(TEtatConfigurationSmtpEssai* AEtat)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat) {}

  void SetConfiguration(const TypeConfigSmtp& AConfig) override;
  TypeConfigSmtp GetConfiguration() override;
  void SetEnvoiServeurPossible(bool APossible) override;
  bool GetEnvoiServeurPossible() override;
  void SetEnvoiServeurParApi(bool AValeur) override;
  bool GetActivationEnvoiNotifications() override;
  void SetActivationEnvoiNotifications(bool AValeur) override;
  TypeInfosEnvoiMailServeur GetInfosEnvoiMailServeur() override;
  void SetNomExpediteurEnvoiMailServeur(const QString& ANom) override;
  void SetAdresseExpediteurApiEnvoiMailServeur(const QString& AAdresse) override;
  void SetAdresseExpediteurSmtpEnvoiMailServeur(const QString& AAdresse) override;
  void SetListeDomainesAutorises(const QString& AListe) override;
  void SetDesactivationProtectionDomainesNonAutorises(bool ADesactiver) override;
  void Tester(const QString& AAdresseExpediteur, const IPtr<ICallbackEMail>& ACallback) override;
  QByteArray GetAdressesIncorrectes() override;
  void SetEmplacementArchivesBEE(const QString& AEmplacement) override;
  QString GetEmplacementArchivesBEE() override;
  void SetEmplacementMonofichierPrecedent(const QString& AEmplacement) override;
  QString GetEmplacementMonofichierPrecedent() override;
  bool LaBEEEstVide() override;
  void InitialiserBEE(const QString& AChemin) override;

 private:
  void Noter(const QString& AAppel) {
    FEtat->Appels << AAppel;
    if (FEtat->SurAppel) FEtat->SurAppel(AAppel);
  }

  TEtatConfigurationSmtpEssai* FEtat;
};

// A scenario's member "configSmtp": {"serveur", "port", "identifiant", "motDePasse", "confirmes",
// "envoiServeurPossible", "notifications", "parApiPossible", "parApi", "nomExpediteur", "adresseExpediteur",
// "domaines", "emplacementArchives", "emplacementPrecedent", "beeVide", "refusConfig", "erreurTest",
// "testSansReponse", "testReel", "sansChiffrement", "adressesIncorrectes": [{"adresse", "message"}…], "journalEnvoi" (see
// AppliquerScenarioJournalEnvoiEssai)}. Raises a
// French error on a malformed value. False, leaving the state, when the scenario has no such member.
bool AppliquerScenarioConfigurationSmtp(const QJsonObject& AScenario, TEtatConfigurationSmtpEssai& AEtat);

// Serves that state (the SMTP configuration and the mail-sending services) on every interlocutor the server makes
// from now on, besides what it served already.
void ServirConfigurationSmtpEssai(TServeurOrqEssai& AServeur, TEtatConfigurationSmtpEssai* AEtat);

}  // namespace serveur_essai
