// serveur-orq-essai [--tcp PORT] [--tube NOM] [--scenario FICHIER.json] [--journal-appels FICHIER]
// [--delai-sans-login MS]: runs the Orq test server by hand or as a process of a test. It prints "port N" once it
// listens, then serves until it is killed (SIGTERM or SIGINT end it cleanly, its temporary folders removed). A
// console gone during an answer costs it that connection only. A connection that has not logged in is closed after
// 30 s, as a real server does, or after the delay given.
// Like a real server it asks for a login: without a member "login" in the scenario, its user "admin" with the
// password "admin". Test equipment only.

#include "Communication/CommunicationEssai.h"
#include "ServeurEssai/DeclarationServeurEssai.h"
#include "ServeurEssai/JournalAppelsEssai.h"
#include "ServeurEssai/JournalServeurEssai.h"
#include "ServeurEssai/ServeurOrqEssai.h"
#include "ServeurEssai/ServicesLoginEssai.h"
#include "ServeurEssai/ServiceInfosServeurEssai.h"
#include "ServeurEssai/ServiceConfCommunicationEssai.h"
#include "ServeurEssai/ServiceAdministrationDistanceEssai.h"
#include "ServeurEssai/ServiceConfigMajEssai.h"
#include "ServeurEssai/ServicesAdministrationEssai.h"
#include "ServeurEssai/ServiceConfigurationSMTPEssai.h"
#include "ServeurEssai/ServiceProfilsMessagerieEssai.h"
#include "ServeurEssai/ServicesFichierBaseEssai.h"
#include "ServeurEssai/ServiceGestionHebergementEssai.h"
#include "ServeurEssai/ServicesDelegationsEssai.h"
#include "ServeurEssai/ServiceIntegrationWsFedEssai.h"
#include "ServeurEssai/ServiceParametresTacheAutoEssai.h"
#include "Reseau/Echanges/ValeursParDefaut.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <optional>
#include <csignal>
#include <cstdio>

using namespace serveur_essai;

namespace {

// Set by SIGTERM or SIGINT: the smoke tests stop the server so, and the folders it made must go with it.
volatile std::sig_atomic_t gSignalArret = 0;

void SurSignalArret(int) { gSignalArret = 1; }

int UsageServeurEssai() {
  std::fprintf(stderr,
               "usage : serveur-orq-essai [--tcp PORT] [--tube NOM] [--scenario FICHIER.json]\n"
               "                          [--journal-appels FICHIER] [--delai-sans-login MS]\n"
               "  Sans membre \"login\" dans le scénario, l'utilisateur est \"%s\", mot de passe \"%s\" ;\n"
               "  \"login\": false, aucun login n'est demandé.\n",
               LoginParDefautEssai, MotDePasseParDefautEssai);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  // From the start: a signal come before the server listens still removes the folders made.
  std::signal(SIGTERM, SurSignalArret);
  std::signal(SIGINT, SurSignalArret);
  // A test that started it and went away must not end it while it writes to its output.
  std::signal(SIGPIPE, SIG_IGN);
  const QStringList arguments = application.arguments();
  int port = -1;
  QString tube;
  QString scenario;
  // Each call served, one line "Service.Methode" each, in that file.
  QString journalAppels;
  for (int i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments.at(i);
    if (i + 1 >= arguments.size()) return UsageServeurEssai();
    const QString valeur = arguments.at(++i);
    bool ok = true;
    if (argument == QStringLiteral("--tcp")) {
      port = valeur.toInt(&ok);
      if (!ok || port < 0 || port > 65535) return UsageServeurEssai();
    } else if (argument == QStringLiteral("--tube")) {
      tube = valeur;
    } else if (argument == QStringLiteral("--scenario")) {
      scenario = valeur;
    } else if (argument == QStringLiteral("--journal-appels")) {
      journalAppels = valeur;
    } else if (argument == QStringLiteral("--delai-sans-login")) {
      const int delai = valeur.toInt(&ok);
      if (!ok || delai < 1) return UsageServeurEssai();
      TReglagesProtocole::DefinirDelaiTrameNonAuthentifiee(delai);
    } else {
      return UsageServeurEssai();
    }
  }
  if (port < 0 && tube.isEmpty()) return UsageServeurEssai();
  TEtatServeurOrqEssai etat;
  // A login is asked for: of the default user, of the scenario's member "login", none with "login": false.
  TEtatLoginServeurEssai login = EtatLoginParDefautEssai();
  bool avecLogin = true;
  // The other services only with their member: a console that does not know a service refuses the server.
  TEtatInfosServeurEssai infosServeur;
  TEtatConfCommunicationEssai confCommunication;
  TEtatAdministrationDistanceEssai administrationDistance;
  bool avecInfosServeur = false, avecConfCommunication = false, avecAdministrationDistance = false;
  // With a member "journal", the server keeps an operations journal in a folder of its own.
  QJsonObject journal;
  // With a member "administration", its administration services; a stop asked by a console ends the program.
  TEtatAdministrationEssai administration;
  bool avecAdministration = false;
  bool arrete = false;
  TEtatConfigMajEssai configMaj;
  bool avecConfigMaj = false;
  TEtatConfigurationSmtpEssai configSmtp;
  bool avecConfigSmtp = false;
  TEtatProfilsMessagerieEssai profilsMessagerie;
  bool avecProfilsMessagerie = false;
  // With a member "fichierBase", its base and its file services.
  TEtatFichierBaseEssai fichierBase;
  bool avecFichierBase = false;
  // With a member "hebergement", its hosting service.
  TEtatGestionHebergementEssai hebergement;
  bool avecHebergement = false;
  // With a member "delegations", its two delegation services.
  TEtatDelegationsEssai delegations;
  bool avecDelegations = false;
  // With the delegations, the WS-Federation metadata check ("integrationWsFed": its authority file).
  TEtatIntegrationWsFedEssai integrationWsFed;
  // With a member "tacheAuto", its automatic-task settings service.
  TEtatParametresTacheAutoEssai tacheAuto;
  bool avecTacheAuto = false;
  administration.SurArret = [&arrete] { arrete = true; };
  try {
    if (!scenario.isEmpty()) {
      QFile fichier(scenario);
      if (!fichier.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("Scénario introuvable : ") + scenario);
      const QJsonDocument document = QJsonDocument::fromJson(fichier.read(1 << 20));
      if (!document.isObject()) throw Exception(QStringLiteral("Scénario illisible : ") + scenario);
      etat.Appliquer(document.object());
      avecLogin = AppliquerScenarioLoginProgramme(document.object(), login);
      avecInfosServeur = AppliquerScenarioInfosServeur(document.object(), infosServeur);
      avecConfCommunication = AppliquerScenarioConfCommunication(document.object(), confCommunication);
      avecAdministrationDistance = AppliquerScenarioAdministrationDistance(document.object(), administrationDistance);
      journal = document.object().value(QStringLiteral("journal")).toObject();
      if ((avecAdministration = document.object().contains(QStringLiteral("administration"))))
        AppliquerScenarioAdministration(document.object().value(QStringLiteral("administration")).toObject(),
                                        administration);
      // The member "securite" comes with the administration services, whose annex serves it.
      if (document.object().contains(QStringLiteral("securite"))) {
        AppliquerScenarioSecurite(document.object().value(QStringLiteral("securite")).toObject(), administration);
        avecAdministration = true;
      }
      avecConfigMaj = AppliquerScenarioConfigMaj(document.object(), configMaj);
      avecConfigSmtp = AppliquerScenarioConfigurationSmtp(document.object(), configSmtp);
      avecProfilsMessagerie = AppliquerScenarioProfilsMessagerie(document.object(), profilsMessagerie);
      avecFichierBase = AppliquerScenarioFichierBase(document.object(), fichierBase);
      avecHebergement = AppliquerScenarioGestionHebergement(document.object(), hebergement);
      avecDelegations = AppliquerScenarioDelegations(document.object(), delegations);
      AppliquerScenarioIntegrationWsFed(document.object(), integrationWsFed);
      avecTacheAuto = AppliquerScenarioParametresTacheAuto(document.object(), tacheAuto);
    }
    // Made only for a journal; removed at the end, after a stop asked by a console or by a signal, once the
    // server's channels have closed: no call reads its files any more.
    std::optional<QTemporaryDir> dossierJournal;
    const IPtr<IAttente> attente(CreerInterface<TAttenteApplicationConsole>());
    TServeurOrqEssai serveur(attente, etat);
    if (avecLogin) ServirLoginEssai(serveur, &login);
    if (avecInfosServeur) ServirInfosServeurEssai(serveur, &infosServeur);
    // The administration services answer for the communication settings and the remote administration too, with
    // empty values: served first, so that the scenario's own members, served after them, take their place.
    // One annex of role 2 beside each interlocutor: the administration's, which then counts the clients too.
    if (avecAdministration && avecFichierBase) administration.InfosServeurAnnexe = &fichierBase.InfosServeur;
    if (avecAdministration) ServirAdministrationEssai(serveur, &administration);
    if (avecConfCommunication) ServirConfCommunicationEssai(serveur, &confCommunication);
    if (avecAdministrationDistance) ServirAdministrationDistanceEssai(serveur, &administrationDistance);
    if (!journal.isEmpty()) {
      dossierJournal.emplace();
      ServirJournalEssai(serveur, CreerJournalEssai(journal, dossierJournal->path()));
    }
    if (avecConfigMaj) ServirConfigMajEssai(serveur, &configMaj);
    if (avecConfigSmtp) ServirConfigurationSmtpEssai(serveur, &configSmtp);
    if (avecProfilsMessagerie) ServirProfilsMessagerieEssai(serveur, &profilsMessagerie);
    if (avecFichierBase) ServirFichierBaseEssai(serveur, &fichierBase, true, true, !avecAdministration);
    // The hosting files are written on the disk the file services' choosers browse.
    if (avecFichierBase) hebergement.Disque = &fichierBase.Fichiers;
    if (avecHebergement) ServirGestionHebergementEssai(serveur, &hebergement);
    delegations.JournalAppels = true;
    if (avecDelegations) ServirDelegationsEssai(serveur, &delegations);
    integrationWsFed.Delegations = &delegations;
    if (avecDelegations) ServirIntegrationWsFedEssai(serveur, &integrationWsFed);
    tacheAuto.JournalEcritures = true;
    if (avecTacheAuto) ServirParametresTacheAutoEssai(serveur, &tacheAuto);
    // Last: the login's services are served first, without anything before them.
    if (!journalAppels.isEmpty()) JournaliserAppelsEssai(serveur, journalAppels);
    if (!tube.isEmpty()) serveur.EcouterTube(tube);
    DeclarerServeurEssaiSiDemande(attente, etat, tube);
    if (port >= 0) std::printf("port %u\n", serveur.EcouterTcp(static_cast<uint16_t>(port)));
    else std::printf("pret\n");
    std::fflush(stdout);
    communication_essai::AttendreQue(attente, [&arrete] { return arrete || gSignalArret != 0; });
    // The stop's answer leaves before the channels close.
    if (arrete) AttendreDelai(attente, 200, 50);
  } catch (const Exception& erreur) {
    std::fprintf(stderr, "%s\n", qPrintable(erreur.Message()));
    return 1;
  }
  return 0;
}
