#pragma once
// The remote service of a local server that allows or forbids its administration from other machines: whether it
// is allowed, the TCP port of the remote consoles, the blocks of addresses they may come from, and the message of
// the last activation (empty when it went well). The order of its methods belongs to the remote-call protocol.

#include "Reseau/Sockets/SecuriteServeurTCP.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <cstdint>

struct TypeParametresAdministrationDistance {
  bool Activer = false;
  uint16_t PortTCP = 0;
  friend bool operator==(const TypeParametresAdministrationDistance&,
                         const TypeParametresAdministrationDistance&) = default;
};
ORQ_RECORD(TypeParametresAdministrationDistance, ORQ_CHAMP(Activer), ORQ_CHAMP(PortTCP))

ORQ_INTERFACE_INVOCABLE(IServiceASAdministrationDistance, IInterface, "{4CEA81F9-F8FC-43DB-8CB4-2288F56B4762}",
                        (void, InitialiserParametres),
                        (void, GetParametresAdministration,
                         (TypeParametresAdministrationDistance&, AAdministrationDistance, out),
                         (TypeBlocsIp&, ABlocsIpAutorisees, out), (QString&, AMessage, out)),
                        (void, SetParametresAdministration, (bool, AActiver), (uint16_t, APortTCP)),
                        (void, AffecterBlocsIpAutorisees, (const TypeBlocsIp&, ABlocsIpAutorisees)))
