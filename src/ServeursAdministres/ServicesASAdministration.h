#pragma once
// Two remote services of an administered server: its remote administration (whether the console may administer
// it over TCP, on which port, from which addresses) and the administration of the server application itself
// (stop it, its labels, its error reports). Their GUIDs and the order of their methods belong to the
// remote-call protocol.

#include "Reseau/SecuriteServeurTCP.h"
#include "Serialisation/ServiceInvocable.h"

#include <QString>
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

// StopperApplication needs the stop right (bit 3) of the caller's session.
ORQ_INTERFACE_INVOCABLE(IServiceAdministrationApplicatifServeur, IInterface, "{FC1D84A2-E778-405E-9634-58BD2834E883}",
                        (void, StopperApplication),
                        (void, AffecterLibelles, (const QString&, ANom), (const QString&, ADescriptif)),
                        (bool, GetConfigRapportErreur),
                        (void, SetConfigRapportErreur, (bool, ActiveAuto)),
                        (void, GenererException))
