#pragma once
// Records and enumerations that several subsystems exchange about communication settings, connected
// workstations, response headers and application compatibility.

#include "Plateforme/TypeInfo.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

struct TypeEnteteReponse {
  QString Nom;
  QString Valeur;
};

// Communication settings of an administered server.
struct TypeParametresConfCommunication {
  bool IPv6 = false;
  QString NomMachineAvecDomaine;
  uint16_t PortTCP = 0;
  QByteArray AdresseEcoute;  // empty: every address
  QString ErreurActivationTCP;
  bool ActiverUDP = false;
  uint16_t PortUDP = 0;
  QByteArray AdresseGroupeMulticast;
  QString ErreurActivationUDP;
};
ORQ_RECORD(TypeParametresConfCommunication, ORQ_CHAMP(IPv6), ORQ_CHAMP(NomMachineAvecDomaine), ORQ_CHAMP(PortTCP),
           ORQ_CHAMP(AdresseEcoute), ORQ_CHAMP(ErreurActivationTCP), ORQ_CHAMP(ActiverUDP), ORQ_CHAMP(PortUDP),
           ORQ_CHAMP(AdresseGroupeMulticast), ORQ_CHAMP(ErreurActivationUDP))

// The state of a server's communication: whether its TCP listener is active.
struct TypeEtatActivationCommunication {
  bool ActifTcp = false;
};
ORQ_RECORD(TypeEtatActivationCommunication, ORQ_CHAMP(ActifTcp))

// A connected workstation as the address filters of a server see it.
struct TypeIPPosteConnecte {
  QByteArray IP;
  QString IdentifiantMachine;
  bool EnBlackListe = false;
  uint32_t NombreSuspension = 0;
  uint32_t PointBlackList = 0;
  int64_t TickcountDernierEvenement = 0;
};

enum TypeCompatibiliteApplications : uint8_t {
  CA_MiseAJourInutile,
  CA_MiseAJourPossible,
  CA_MiseAJourObligatoire,
  CA_InstallationMillesimeObligatoire,
  CA_VersionsCompatibles,
  CA_VersionsIncompatibles,
  CA_ApplicationsIncompatibles
};
ORQ_ENUM(TypeCompatibiliteApplications, CA_MiseAJourInutile, CA_MiseAJourPossible, CA_MiseAJourObligatoire,
         CA_InstallationMillesimeObligatoire, CA_VersionsCompatibles, CA_VersionsIncompatibles,
         CA_ApplicationsIncompatibles)
