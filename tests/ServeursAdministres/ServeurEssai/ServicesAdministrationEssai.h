#pragma once
// The administration side of the Orq test server: putting its base in service and stopping it with scripted
// refusals, its communication settings, its remote administration, the administration of the application (stop
// with the stop right of the caller's session, labels, error reports), and the right that its consoles' sessions
// get. Everything lives in a TEtatAdministrationEssai that the tests script and read. Test equipment only.

#include "Reseau/Echanges/ServicesASPublication.h"
#include "ServeursAdministres/Sessions/I_GestionSessionsUtilisateurs.h"
#include "ServeursAdministres/Administration/ServicesASAdministration.h"
#include "Communication/Interlocuteurs/Interlocuteur.h"
#include "ServeurEssai/ServiceInfosServeurEssai.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class TInterlocuteur;

namespace serveur_essai {

class TServeurOrqEssai;

// The refusals the server raises.
enum class TRefusEssai : uint8_t {
  // Recoverable: shown, then the call may go on without checking the base's place.
  EmplacementBase,
  // Not recoverable.
  BaseNonChargee,
  // Users are connected: the administrator is asked.
  ClientsConnectes,
  ModeExclusif,
  // An error of another kind.
  Autre,
  // Not recoverable, each its own class: the backup or archive folder is read-only (the backup page is then
  // shown), the file cannot be reached, the base is not saved, its files are invalid, their format unknown, the
  // file is an archive, a system service is present, no published name, wrong security settings, wrong delegation
  // settings (the delegation page is then shown).
  SauvegardeLectureSeule,
  ArchivageLectureSeule,
  FichierInaccessible,
  BaseNonSauvee,
  FichiersBaseInvalides,
  FormatFichierInconnu,
  ArchiveOuverte,
  ServiceNTPresent,
  SansNomPublie,
  SecuriteIncorrecte,
  DelegationsIncorrectes,
};

struct TEtatAdministrationEssai {
  TEtatAdministrationEssai() = default;
  // Frees the annex interlocutors.
  ~TEtatAdministrationEssai();
  TEtatAdministrationEssai(const TEtatAdministrationEssai&) = delete;
  TEtatAdministrationEssai& operator=(const TEtatAdministrationEssai&) = delete;

  bool EstPublie = false;
  // The refusals of the next calls, in turn; then the call succeeds. A refusal that holds raises on every call.
  QList<TRefusEssai> RefusPublication;
  QList<TRefusEssai> RefusDepublication;
  QList<TRefusEssai> RefusChangementPortTCP;
  bool RefusPermanent = false;

  TypeParametresConfCommunication Communication;
  TypeEtatActivationCommunication EtatCommunication;
  TypeParametresAdministrationDistance Administration;
  TypeBlocsIp BlocsAutorises;
  QString MessageAdministration;
  bool RapportErreurAuto = false;
  // Not empty: AffecterLibelles refuses with it.
  QString RefusLibelles;
  // The right the sessions of its consoles get.
  uint32_t MasqueDroit = 15;
  // Told when the application is asked to stop (the answer has not left yet).
  std::function<void()> SurArret;

  // The TCP security that the annex interlocutor (role 2) serves: every Set… kept, the machines and their
  // suspensions, the verdict that some client can still connect.
  int32_t NiveauSecurite = 0;
  TArrayIPsPosteConnecte PostesConnectes;
  TypeBlocsIpBlacklistage BlocsIpBlacklistage;
  bool FiltrageDesApplications = false;
  bool GererParInterdiction = false;
  TypeParametreInterdictionApplication InterdictionApplication;
  bool Consistant = true;
  QList<double> DatesSaturation;
  // The Set… that refuses (its method name, such as "SetNiveauSecurite"); none when empty.
  QString RefusSetSecurite;
  // The Set… and EffacerBlackList received, in order (method names).
  QStringList AppelsSecurite;

  // What happened.
  QList<TypeContextePublication> Publications;
  QList<TypeContexteDepublication> Depublications;
  QList<QPair<uint16_t, TypeContexteDepublication>> ChangementsPortTCP;
  QList<QPair<bool, TypeContexteDepublication>> ChangementsIPv6;
  QStringList Changements;
  QList<QPair<QString, QString>> Libelles;
  int Arrets = 0;
  int ArretsRefuses = 0;
  // The annex interlocutors, one beside each interlocutor of the server.
  QList<IPtr<TInterlocuteur>> Annexes;
  // The client count the annex serves too, when the file services are served: a server has one annex of its role,
  // and a console takes the first interlocutor of a role it meets, so two annexes would hide one service.
  TEtatInfosServeurEssai* InfosServeurAnnexe = nullptr;
};

// The raised error of a refusal.
[[noreturn]] void LeverRefusEssai(TRefusEssai ARefus);

// A scenario's member "administration": {"masqueDroit", "refusPublication": ["emplacement", "nonChargee",
// "clients", "exclusif", "autre"], "refusDepublication": [...], "publie"}. Raises a French error on a malformed
// value.
void AppliquerScenarioAdministration(const QJsonObject& AAdministration, TEtatAdministrationEssai& AEtat);

// A scenario's member "securite": {"niveau", "filtrage", "gererParInterdiction", "interdictions" (the 32-bit
// value), "consistant", "blocs": [[…9 lists of "192.168.1.0/24"…]], "postes": [{"ip", "machine", "suspendu",
// "suspensions", "points", "minutes"}…], "refusSet"}. Raises a French error on a malformed value.
void AppliquerScenarioSecurite(const QJsonObject& ASecurite, TEtatAdministrationEssai& AEtat);

// Serves these services, over that state, on every interlocutor the server makes from now on (after those
// already served, such as the login's), and gives the right to the sessions of its consoles.
void ServirAdministrationEssai(TServeurOrqEssai& AServeur, TEtatAdministrationEssai* AEtat);

}  // namespace serveur_essai
