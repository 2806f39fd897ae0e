#pragma once
// The remote administration of the Orq test server, as its service gives and changes it: allowed or not, its TCP
// port, the blocks of addresses allowed, and the message of its last activation. Everything lives in a
// TEtatAdministrationDistanceEssai that the tests script and read. Test equipment only.

#include "ServeursAdministres/Administration/ServiceASAdministrationDistance.h"

#include <QJsonObject>
#include <QString>

namespace serveur_essai {

class TServeurOrqEssai;

struct TEtatAdministrationDistanceEssai {
  TypeParametresAdministrationDistance Parametres{false, 49310};
  TypeBlocsIp Blocs;
  QString Message;
  // What the default values are.
  TypeParametresAdministrationDistance ParametresParDefaut{true, 49310};
  TypeBlocsIp BlocsParDefaut;
  // Not empty: an activation fails with that text (kept as the message), a deactivation too.
  QString RefusActivation;
  // Not empty: every list of blocks is refused with that text.
  QString RefusBlocs;
  // Not empty: every read of the settings fails with that text.
  QString RefusLecture;

  // What happened: the lists of blocks received.
  QList<TypeBlocsIp> ListesRecues;
};

class TServiceAdministrationDistanceEssai : public TObjetInterfacable, public IServiceASAdministrationDistance {
  ORQ_INTERFACES(TServiceAdministrationDistanceEssai, TObjetInterfacable, IServiceASAdministrationDistance)

 public:
  explicit TServiceAdministrationDistanceEssai(TEtatAdministrationDistanceEssai* AEtat);

  void InitialiserParametres() override;
  void GetParametresAdministration(TypeParametresAdministrationDistance& AAdministrationDistance,
                                   TypeBlocsIp& ABlocsIpAutorisees, QString& AMessage) override;
  void SetParametresAdministration(bool AActiver, uint16_t APortTCP) override;
  void AffecterBlocsIpAutorisees(const TypeBlocsIp& ABlocsIpAutorisees) override;

 private:
  TEtatAdministrationDistanceEssai* FEtat;
};

// A scenario's member "administrationDistance": {"activer", "portTCP", "blocs": ["192.168.1.0/24"…], "message",
// "refusActivation", "refusBlocs"}. Raises a French error on a malformed value.
// False, leaving the state, when the scenario has no such member.
bool AppliquerScenarioAdministrationDistance(const QJsonObject& AScenario, TEtatAdministrationDistanceEssai& AEtat);

// Serves that state on every interlocutor the server makes from now on, besides what it served already.
void ServirAdministrationDistanceEssai(TServeurOrqEssai& AServeur, TEtatAdministrationDistanceEssai* AEtat);

}  // namespace serveur_essai
