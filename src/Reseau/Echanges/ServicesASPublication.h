#pragma once
// Two remote services of an administered server: putting its data in service (publishing it) and taking it out,
// and its communication settings (TCP, UDP search, IPv6, listening address). Their GUIDs and the order of their
// methods belong to the remote-call protocol: the console finds them by GUID in a connection's proxies and calls
// their methods by number (the first own method is number 3, after the three of IInterface).

#include "Reseau/Echanges/TypesReseau.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <QByteArray>
#include <cstdint>

// Publishing: whether to check the database's location first.
struct TypeContextePublication {
  bool VerifierEmplacementBase = false;

  static TypeContextePublication Create(bool AVerifierEmplacementBase) { return {AVerifierEmplacementBase}; }
};
ORQ_RECORD(TypeContextePublication, ORQ_CHAMP(VerifierEmplacementBase))

// Taking out of service: the reason given to the users disconnected (a TypeModeDeconnexionApplicatif value, one
// byte), whether to check the exclusive mode and the connected clients first.
struct TypeContexteDepublication {
  uint8_t Motif = 0;
  bool VerifierModeExclusif = false;
  bool VerifierClients = false;

  static TypeContexteDepublication Create(uint8_t AMotif, bool AVerifierModeExclusif, bool AVerifierClients) {
    return {AMotif, AVerifierModeExclusif, AVerifierClients};
  }
};
ORQ_RECORD(TypeContexteDepublication, ORQ_CHAMP(Motif), ORQ_CHAMP(VerifierModeExclusif), ORQ_CHAMP(VerifierClients))

ORQ_INTERFACE_INVOCABLE(IServiceASPublicationData, IInterface, "{F0E5152A-3F57-43D8-9B1A-199B19504540}",
                        (bool, GetEstPublie),
                        (void, Publier, (const TypeContextePublication&, AContexte)),
                        (void, Depublier, (const TypeContexteDepublication&, AContexte)))

ORQ_INTERFACE_INVOCABLE(IServiceASConfCommunication, IInterface, "{7DA33016-53D4-44B8-B752-4D9FB8F47976}",
                        (void, GetInfos, (TypeParametresConfCommunication&, AParametresConfCommunication, out),
                         (TypeEtatActivationCommunication&, AEtatCommunication, out)),
                        (void, SetActiverUDP, (bool, AActiver)),
                        (void, SetPortUDP, (uint16_t, APortUDP)),
                        (void, SetAdresseGroupeMulticast, (const QByteArray&, AAdresse)),
                        (void, SetPortTCP, (uint16_t, APortTCP),
                         (const TypeContexteDepublication&, AContexteDepublication)),
                        (void, SetIPv6, (bool, AIPv6), (const TypeContexteDepublication&, AContexteDepublication)),
                        (void, SetAdresseEcoute, (const QByteArray&, AAdresseEcoute),
                         (const TypeContexteDepublication&, AContexteDepublication)))
