#pragma once
// The update configuration of the Orq test server's machine, as its service gives and changes it. Everything lives
// in a TEtatConfigMajEssai that the tests script and read; each call is written down in Appels. Test equipment only.

#include "Application/Version.h"
#include "ServeursAdministres/MisesAJour/ServiceASConfigMaj.h"

#include <QJsonObject>
#include <QStringList>

namespace serveur_essai {

class TServeurOrqEssai;

struct TEtatConfigMajEssai {
  TypeParamClientSvcMaj Param;
  bool Connecte = true;
  TypeVersion MeilleureVersion;
  // What the searches, the questions and the journal answer.
  TypeVersion DerniereVersion;
  bool Disponible = false;
  int32_t AutresClients = 0;
  bool TelechargementAccessible = true;
  QString Journal;
  // Not empty: a stop for an update is refused with that reason.
  QString RaisonRefus;
  // Not empty: the settings are refused with that text.
  QString RefusParam;
  // A scheduled update, when Programmee.
  bool Programmee = false;
  int32_t SecondesAvantMaj = 0;

  // What happened, one line a call: its name, then its arguments after a blank.
  QStringList Appels;
};

class TServiceConfigMajEssai : public TObjetInterfacable, public IServiceASConfigMaj {
  ORQ_INTERFACES(TServiceConfigMajEssai, TObjetInterfacable, IServiceASConfigMaj)

 public:
  explicit TServiceConfigMajEssai(TEtatConfigMajEssai* AEtat)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat) {}

  void GetInformations(TypeParamClientSvcMaj& AParam, bool& AConnecte, TypeVersion& AMeilleureVersion) override;
  void SetParam(const TypeParamClientSvcMaj& AParam) override;
  void SetMeilleureVersion(const TypeVersion& AVersion) override;
  void ChercherDerniereVersionEx(bool AForcerInterrogation, TypeVersion& AVersion) override;
  bool VersionDisponible(const TypeVersion& AVersion) override;
  void TelechargerVersion(const TypeVersion& AVersion) override;
  int32_t NombreAutresClientsDeMemeExecutable() override;
  void InstallerVersion(const TypeVersion& AVersion) override;
  bool ServiceTelechargementAccessible() override;
  bool DroitDEcrireDans(const QString& ACheminUnc) override;
  QString GetJournal(TTableauOuvert<QString> ACategories, int32_t AIndiceJournal) override;
  bool ArretPossiblePourDemandeMaj(QString& ARaisonRefus) override;
  void Demarrer() override;
  void AttendreConnexionServiceMaj() override;
  bool MajProgrammee(TypeProduitTalmeo& AProduit, uint8_t& AGenreApp, TypeVersion& AVersion,
                     int32_t& ANbSecondesAvantMaj, TypeNatureDelaiAvantMaj& ANatureDelai) override;

 private:
  void Noter(const QString& AAppel) { FEtat->Appels << AAppel; }

  TEtatConfigMajEssai* FEtat;
};

// A scenario's member "configMaj": {"options", "heure", "demarrage", "connecte", "meilleureVersion": "6.0.2",
// "derniereVersion", "journal", "raisonRefus", "refusParam"}. Raises a French error on a malformed value.
// False, leaving the state, when the scenario has no such member.
bool AppliquerScenarioConfigMaj(const QJsonObject& AScenario, TEtatConfigMajEssai& AEtat);

// Serves that state on every interlocutor the server makes from now on, besides what it served already.
void ServirConfigMajEssai(TServeurOrqEssai& AServeur, TEtatConfigMajEssai* AEtat);

}  // namespace serveur_essai
