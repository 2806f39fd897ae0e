/*
 * Stands in for the server's SMTP configuration service, over a TEtatConfigurationSmtpEssai that
 * the test owns and must keep alive while it is served. The setters and getters note their call,
 * then write or read that state. Tester has three outcomes, chosen by the state: silence, a
 * scripted result, or a real mail sent through the configured SMTP server and reported to the
 * callback. The mail sending service is published over the same state, so one scenario prepares
 * both.
 */
#include "ServeurEssai/ServiceConfigurationSMTPEssai.h"

#include "ServeurEssai/PublicationServicesEssai.h"
#include "ServeurEssai/ServiceEnvoiMailServeurEssai.h"

#include "Application/Attente.h"
#include "Application/ImplInformationApplication.h"
#include "Courrier/MethodeEnvoiEMailSmtp.h"
#include "Courrier/TestParametresSMTP.h"
#include "ServeursAdministres/Messagerie/ResultatEnvoiMailServeur.h"
#include "Serialisation/Objets/AfficheurTrace.h"
#include "Texte/Traces/Traceur.h"

#include <QJsonArray>

namespace serveur_essai {

void TServiceConfigurationSmtpEssai::SetConfiguration(const TypeConfigSmtp& AConfig) {
  // The credentials stay out of the written calls.
  Noter(QStringLiteral("SetConfiguration ") + AConfig.Adresse());
  // The call is noted first, so a refused configuration is still visible to the test, while the
  // stored one stays in force.
  if (!FEtat->RefusConfig.isEmpty()) throw Exception(FEtat->RefusConfig);
  FEtat->Config = AConfig.Dupliquer();
}

TypeConfigSmtp TServiceConfigurationSmtpEssai::GetConfiguration() {
  Noter(QStringLiteral("GetConfiguration"));
  return FEtat->Config;
}

void TServiceConfigurationSmtpEssai::SetEnvoiServeurPossible(bool APossible) {
  Noter(QStringLiteral("SetEnvoiServeurPossible %1").arg(APossible));
  FEtat->EnvoiServeurPossible = APossible;
}

bool TServiceConfigurationSmtpEssai::GetEnvoiServeurPossible() {
  Noter(QStringLiteral("GetEnvoiServeurPossible"));
  return FEtat->EnvoiServeurPossible;
}

void TServiceConfigurationSmtpEssai::SetEnvoiServeurParApi(bool AValeur) {
  Noter(QStringLiteral("SetEnvoiServeurParApi %1").arg(AValeur));
  // Kept inside Infos, so the change comes back through GetInfosEnvoiMailServeur and not through a
  // getter of its own.
  FEtat->Infos.EnvoiMailParApi = AValeur;
}

bool TServiceConfigurationSmtpEssai::GetActivationEnvoiNotifications() {
  Noter(QStringLiteral("GetActivationEnvoiNotifications"));
  return FEtat->Notifications;
}

void TServiceConfigurationSmtpEssai::SetActivationEnvoiNotifications(bool AValeur) {
  Noter(QStringLiteral("SetActivationEnvoiNotifications %1").arg(AValeur));
  FEtat->Notifications = AValeur;
}

TypeInfosEnvoiMailServeur TServiceConfigurationSmtpEssai::GetInfosEnvoiMailServeur() {
  Noter(QStringLiteral("GetInfosEnvoiMailServeur"));
  return FEtat->Infos;
}

void TServiceConfigurationSmtpEssai::SetNomExpediteurEnvoiMailServeur(const QString& ANom) {
  Noter(QStringLiteral("SetNomExpediteurEnvoiMailServeur ") + ANom);
  FEtat->Infos.NomExpediteurServeur = ANom;
}

void TServiceConfigurationSmtpEssai::SetAdresseExpediteurApiEnvoiMailServeur(const QString& AAdresse) {
  Noter(QStringLiteral("SetAdresseExpediteurApiEnvoiMailServeur ") + AAdresse);
  FEtat->Infos.AdresseExpediteurServeurApi = AAdresse;
}

void TServiceConfigurationSmtpEssai::SetAdresseExpediteurSmtpEnvoiMailServeur(const QString& AAdresse) {
  Noter(QStringLiteral("SetAdresseExpediteurSmtpEnvoiMailServeur ") + AAdresse);
  FEtat->Infos.AdresseExpediteurServeurSmtp = AAdresse;
}

void TServiceConfigurationSmtpEssai::SetListeDomainesAutorises(const QString& AListe) {
  Noter(QStringLiteral("SetListeDomainesAutorises ") + AListe);
  FEtat->Infos.ListeDomainesAutorises = AListe;
}

void TServiceConfigurationSmtpEssai::SetDesactivationProtectionDomainesNonAutorises(bool ADesactiver) {
  Noter(QStringLiteral("SetDesactivationProtectionDomainesNonAutorises %1").arg(ADesactiver));
  FEtat->Infos.DesactivationProtectionDomaineNonAutorise = ADesactiver;
}

namespace {

// The test mail from the address to itself, through the server's SMTP settings, as a server sends it: the report
// counts the mail, and the trace is the exchange's (its secrets already masked by the client).
void TesterReellementEssai(TEtatConfigurationSmtpEssai& AEtat, const QString& AAdresse,
                           const IPtr<ICallbackEMail>& ACallback) {
  // The second argument is a null pointer: no sending protection is supplied for this manager.
  auto gestionnaire = CreerInterface<TGestionnaireMethodeEnvoiEMail>(
      IPtr<IInstanciateurConvertisseurEMail>(CreerInterface<TInstanciateurConvertisseurStandard>()),
      IPtr<IInstanciateurProtectionEnvoi>());
  // The result is read as soon as Tester returns, so the asynchronous SMTP method is given a
  // TAttenteBloquante to wait with.
  gestionnaire->AjouterConstructeur(IPtr<IConstructeurMethodeEnvoiEMail>(
      CreerInterface<TConstructeurMethodeSmtpAsync>(IPtr<IAttente>(CreerInterface<TAttenteBloquante>()))));
  // The application's identity is fixed here and does not come from the scripted state.
  TTestParametresSMTP test(IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
      QStringLiteral("ORQ"), ZKV_ORQ, GAT_ServeurDonnees, TypeVersion{2025, 1, 0, 3}, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune)));
  TypeParametresSmtp parametres = ParametresSmtpParDefaut();
  TypeInfoExpediteurSmtp compte = InfoExpediteurSmtpParDefaut();
  // The name comes from the state but the address from the call, so the address under test need
  // not be the one stored in Infos.
  compte.NomEtAdresse = TypeNomEtAdresseEMail(AEtat.Infos.NomExpediteurServeur, AAdresse);
  compte.EnvoyerSurLeServeur = false;
  compte.ConserverUneCopie = false;
  parametres.ComptesExpediteur.AjouterInfoExpediteur(compte);
  // A duplicate is used because the defaults are completed just below, and the state should keep
  // the configuration as it was set.
  parametres.ConfigSmtp = AEtat.Config.Dupliquer();
  // The name the server gives itself in its greeting.
  parametres.ConfigSmtp.CompleterValeursParDefaut();
  test.SetParametresSmtp(parametres);
  test.SetGestionnaireMethodeEnvoiEMail(IPtr<IGestionnaireMethodeEnvoiEMail>(gestionnaire));
  TTraceurTexte traceur{QString()};
  QString trace;
  // The pieces of trace are gathered in a local string captured by reference, which is handed over
  // whole with the report at the end.
  traceur.SetOnTraceChangeEvent([&trace](TCustomTraceur*, const QString& ATexte) { trace += ATexte; });
  test.SetTraceur(&traceur);
  // No callback is passed down: the outcome is taken from the returned value, and the caller's
  // callback hears only of the finished report.
  const IPtr<IResultat> resultat = test.Tester(IPtr<ICallbackEMail>());
  TypeComptesEnvoiMail comptes;
  // Only an error result counts as a failure: it gives NbEchecs = 1 and puts the address among the
  // failed recipients. A null result follows the other branch and counts as one mail sent.
  if (resultat && resultat->EstErreur()) {
    comptes.NbEchecs = 1;
    comptes.DestinatairesEnEchec.insert(AAdresse);
  } else {
    comptes.NbEnvoyes = 1;
  }
  // The counts are moved into the report, so comptes must not be read after this point.
  const auto rapport = CreerInterface<TResultatEnvoiMailServeur>(std::move(comptes));
  // The sending's own result stays on this side: its error text goes in the report.
  if (resultat && resultat->EstErreur())
    rapport->AjouterSousResultat(IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreur>(ResultatEnChaine(resultat, orcCompact)))));
  // Reached after a success as after a failure. The callback learns which from the report's counts
  // and its sub-result, together with the trace.
  ACallback->SurFinEnvoi(IPtr<IResultat>(IPtr<TResultat>(rapport)), trace);
}

}  // namespace

void TServiceConfigurationSmtpEssai::Tester(const QString& AAdresseExpediteur, const IPtr<ICallbackEMail>& ACallback) {
  Noter(QStringLiteral("Tester ") + AAdresseExpediteur);
  // The call is already noted, but nothing answers. TestSansReponse lets a test see how the caller
  // copes with a server that stays silent.
  if (!ACallback || FEtat->TestSansReponse) return;
  // The real sending takes precedence over the scripted answer: ErreurTest and TraceTest are then
  // ignored. It runs to its end before this call returns.
  if (FEtat->TestReel) return TesterReellementEssai(*FEtat, AAdresseExpediteur, ACallback);
  // An empty ErreurTest means success. Otherwise its text becomes the error, and the scripted
  // trace goes along in both cases.
  const IPtr<IResultat> resultat =
      FEtat->ErreurTest.isEmpty() ? IPtr<IResultat>(CreerInterface<TResultat>())
                                  : IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreur>(FEtat->ErreurTest)));
  ACallback->SurFinEnvoi(resultat, FEtat->TraceTest);
}

QByteArray TServiceConfigurationSmtpEssai::GetAdressesIncorrectes() {
  Noter(QStringLiteral("GetAdressesIncorrectes"));
  // These are the bytes produced by EcrireAdressesIncorrectes when they come from a scenario, so a
  // test that sets them directly must use the same format.
  return FEtat->AdressesIncorrectes;
}

void TServiceConfigurationSmtpEssai::SetEmplacementArchivesBEE(const QString& AEmplacement) {
  Noter(QStringLiteral("SetEmplacementArchivesBEE ") + AEmplacement);
  // Only the text is kept: no folder is created, moved or checked.
  FEtat->EmplacementArchives = AEmplacement;
}

QString TServiceConfigurationSmtpEssai::GetEmplacementArchivesBEE() {
  Noter(QStringLiteral("GetEmplacementArchivesBEE"));
  return FEtat->EmplacementArchives;
}

void TServiceConfigurationSmtpEssai::SetEmplacementMonofichierPrecedent(const QString& AEmplacement) {
  Noter(QStringLiteral("SetEmplacementMonofichierPrecedent ") + AEmplacement);
  FEtat->EmplacementPrecedent = AEmplacement;
}

QString TServiceConfigurationSmtpEssai::GetEmplacementMonofichierPrecedent() {
  Noter(QStringLiteral("GetEmplacementMonofichierPrecedent"));
  return FEtat->EmplacementPrecedent;
}

bool TServiceConfigurationSmtpEssai::LaBEEEstVide() {
  Noter(QStringLiteral("LaBEEEstVide"));
  return FEtat->BEEVide;
}

void TServiceConfigurationSmtpEssai::InitialiserBEE(const QString& AChemin) {
  Noter(QStringLiteral("InitialiserBEE ") + AChemin);
  // Nothing is created at that path, which appears only in Appels. The flag is what makes the next
  // LaBEEEstVide answer false.
  FEtat->BEEVide = false;
}

bool AppliquerScenarioConfigurationSmtp(const QJsonObject& AScenario, TEtatConfigurationSmtpEssai& AEtat) {
  if (!AScenario.contains(QStringLiteral("configSmtp"))) return false;
  const QJsonObject config = AScenario.value(QStringLiteral("configSmtp")).toObject();
  // The port is read and checked before anything is written, so one out of range leaves the state
  // untouched. An absent port keeps the current one.
  const int port = config.value(QStringLiteral("port")).toInt(AEtat.Config.PortTcpServeur);
  if (port < 0 || port > 65535) throw Exception(QStringLiteral("Port SMTP du scénario illisible."));
  AEtat.Config.NomServeur = config.value(QStringLiteral("serveur")).toString(AEtat.Config.NomServeur);
  AEtat.Config.PortTcpServeur = static_cast<uint16_t>(port);
  AEtat.Config.Confirmes = config.value(QStringLiteral("confirmes")).toBool(AEtat.Config.Confirmes);
  AEtat.Config.SansChiffrement = config.value(QStringLiteral("sansChiffrement")).toBool(AEtat.Config.SansChiffrement);
  // The presence of an identifier is what turns authentication on. A password given without one is
  // ignored, and an identifier without a password stores an empty password. When the identifier is
  // absent, the current credentials stay.
  if (config.contains(QStringLiteral("identifiant"))) {
    AEtat.Config.AvecAuthentification = true;
    AEtat.Config.Identifiant =
        TypeLoginOffusque::Create(config.value(QStringLiteral("identifiant")).toString());
    AEtat.Config.MotDePasse =
        TypeMotDePasseOffusque::Create(config.value(QStringLiteral("motDePasse")).toString());
  }
  AEtat.EnvoiServeurPossible =
      config.value(QStringLiteral("envoiServeurPossible")).toBool(AEtat.EnvoiServeurPossible);
  AEtat.Notifications = config.value(QStringLiteral("notifications")).toBool(AEtat.Notifications);
  // A reference, so the assignments below write straight into the state. Absent members keep their
  // current values.
  TypeInfosEnvoiMailServeur& infos = AEtat.Infos;
  infos.EnvoiMailParApiPossible = config.value(QStringLiteral("parApiPossible")).toBool(infos.EnvoiMailParApiPossible);
  infos.EnvoiMailParApi = config.value(QStringLiteral("parApi")).toBool(infos.EnvoiMailParApi);
  infos.NomExpediteurServeur = config.value(QStringLiteral("nomExpediteur")).toString(infos.NomExpediteurServeur);
  infos.AdresseExpediteurServeurSmtp =
      config.value(QStringLiteral("adresseExpediteur")).toString(infos.AdresseExpediteurServeurSmtp);
  infos.ListeDomainesAutorises = config.value(QStringLiteral("domaines")).toString(infos.ListeDomainesAutorises);
  AEtat.EmplacementArchives =
      config.value(QStringLiteral("emplacementArchives")).toString(AEtat.EmplacementArchives);
  AEtat.EmplacementPrecedent =
      config.value(QStringLiteral("emplacementPrecedent")).toString(AEtat.EmplacementPrecedent);
  AEtat.BEEVide = config.value(QStringLiteral("beeVide")).toBool(AEtat.BEEVide);
  // These switches for refusals and tests do not keep their old values: a scenario that omits them
  // returns them to empty or false, so that an earlier scenario's failure does not linger.
  AEtat.RefusConfig = config.value(QStringLiteral("refusConfig")).toString();
  AEtat.ErreurTest = config.value(QStringLiteral("erreurTest")).toString();
  AEtat.TestSansReponse = config.value(QStringLiteral("testSansReponse")).toBool();
  AEtat.TestReel = config.value(QStringLiteral("testReel")).toBool();
  // Without this member the current bytes are kept, whereas an empty array replaces them with an
  // empty list in written form.
  if (config.contains(QStringLiteral("adressesIncorrectes"))) {
    std::vector<TypeAdresseIncorrecte> adresses;
    for (const QJsonValue& valeur : config.value(QStringLiteral("adressesIncorrectes")).toArray()) {
      const QJsonObject adresse = valeur.toObject();
      // An entry must be an object whose address is a string, but the message may be missing and
      // is then empty. The entries are gathered in a local list, so a malformed one leaves the
      // stored bytes unchanged.
      if (!valeur.isObject() || !adresse.value(QStringLiteral("adresse")).isString())
        throw Exception(QStringLiteral("Adresse incorrecte du scénario illisible."));
      adresses.push_back({adresse.value(QStringLiteral("adresse")).toString(),
                          adresse.value(QStringLiteral("message")).toString()});
    }
    AEtat.AdressesIncorrectes = EcrireAdressesIncorrectes(adresses);
  }
  // Called even when the scenario has no sending journal, in which case it receives an empty
  // array.
  AppliquerScenarioJournalEnvoiEssai(config.value(QStringLiteral("journalEnvoi")).toArray(), AEtat);
  return true;
}

void ServirConfigurationSmtpEssai(TServeurOrqEssai& AServeur, TEtatConfigurationSmtpEssai* AEtat) {
  // Declared before the services are added, since a real test hands a TResultatEnvoiMailServeur to
  // the callback.
  DeclarerMetaInfoResultatsEnvoiMailServeur();
  AjouterServiceEssai<IServiceConfigurationSMTPServeur, TServiceConfigurationSmtpEssai>(AServeur, AEtat);
  // Receives the same state pointer as the service above, so what one changes there the other can
  // read.
  AjouterServiceEssai<IServiceEnvoiMailServeur, TServiceEnvoiMailServeurEssai>(AServeur, AEtat);
}

}  // namespace serveur_essai
