#pragma once
// A substitute for the machine's update service: it serves IServiceSvcMaj (and IServiceSvcMajMajeure when its script
// says so) on a local pipe in message mode, protocol 3. When a program connects it reads the program's GetInfoMaj,
// sends PretAServir, then plays its script: a new version available, the question whether the program may stop, the
// stop itself. Every call, both ways, is written down in Appels (and told to SurAppel). Test equipment only.

#include "Application/Attente.h"
#include "Application/ServicesApplication.h"
#include "Application/Version.h"
#include "Communication/Interlocuteurs/InterlocuteurServiceCommunication.h"
#include "ServeursAdministres/MisesAJour/IntfSvcMaj.h"
#include "ServiceMajEssai/DepotServiceMajEssai.h"

#include <QJsonObject>
#include <QStringList>
#include <functional>

namespace service_maj_essai {

inline constexpr int32_t RoleServiceMajEssai = 4096;

struct TEtatServiceMajEssai {
  // IServiceSvcMajMajeure is served too.
  bool Majeure = false;
  TypeVersion DerniereVersion;
  bool Disponible = false;
  int32_t AutresClients = 0;
  bool TelechargementAccessible = true;
  // DroitDEcrireDans answers this.
  bool DroitEcriture = true;
  QString Journal;
  // What LaVersionEstInstallee and InstallerVersionMajeure answer.
  QString ExecutableMajeur;
  // The script, once the program is ready: the version announced (none: nothing), then the stop question, then
  // the stop itself when the program agrees.
  TypeVersion NouvelleVersion;
  bool DemanderArret = false;
  // The download side: none while its address is empty; the scripted versions and journal then answer.
  TReglagesDepotMajEssai Depot;
  // The path of the last package installed.
  QString Installe;
  // The program's last answers.
  TypeInfoMajSvcMaj InfoMaj;
  bool InfoMajRecue = false;
  bool ArretAccepte = false;
  QString RaisonRefus;
  bool ARelancer = false;
  bool ArretRecu = false;

  // One line a call: its name, then its arguments after a blank.
  QStringList Appels;
  std::function<void(const QString&)> SurAppel;
  void Noter(const QString& AAppel) {
    Appels << AAppel;
    if (SurAppel) SurAppel(AAppel);
  }
};

// A script: {"majeure", "derniereVersion", "disponible", "autresClients", "droitEcriture", "journal",
// "executableMajeur", "nouvelleVersion", "demanderArret", "depot", "autorite", "clePublique",
// "dossierInstallation"}. Raises a French error on a malformed value; the download folder must be reached over
// HTTPS.
void AppliquerScriptServiceMajEssai(const QJsonObject& AScript, TEtatServiceMajEssai& AEtat);

class TServiceMajEssai {
 public:
  TServiceMajEssai(const IPtr<IAttente>& AAttente, TEtatServiceMajEssai* AEtat);
  ~TServiceMajEssai();
  TServiceMajEssai(const TServiceMajEssai&) = delete;
  TServiceMajEssai& operator=(const TServiceMajEssai&) = delete;

  // Serves the pipe of that name.
  void Ecouter(const QString& ATube);
  void Arreter();
  // Plays the script on the program connected last (queued after its connection).
  void JouerScript();
  // Asks the program connected last whether it may stop, then stops it (queued after an installation).
  void JouerArret();

 private:
  void SurConnexion(const IPtr<IInterlocuteur>& AProgramme);
  // Runs that step at the next idle pass, out of the call or event that asks for it.
  void Differer(void (TServiceMajEssai::*AEtape)());

  IPtr<IAttente> FAttente;
  TEtatServiceMajEssai* FEtat;
  IPtr<IConnecteurServiceCommunication> FConnecteur;
  IPtr<TInterlocuteurServiceCommunication> FInterlocuteur;
  IPtr<IAbonneInterlocuteur> FAbonne;
  IPtr<IInterlocuteur> FProgramme;
  IPtr<IServiceTalmeo> FScript;
};

}  // namespace service_maj_essai
