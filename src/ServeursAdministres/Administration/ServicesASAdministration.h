#pragma once
// The administration of an administered server's application (stop it, its labels, its error reports), beside
// its remote administration (ServiceASAdministrationDistance.h). The GUID and the order of the methods belong to
// the remote-call protocol.

#include "Reseau/Sockets/SecuriteServeurTCP.h"
#include "ServeursAdministres/Administration/ServiceASAdministrationDistance.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <QString>
#include <cstdint>

// StopperApplication needs the stop right (bit 3) of the caller's session.
ORQ_INTERFACE_INVOCABLE(IServiceAdministrationApplicatifServeur, IInterface, "{FC1D84A2-E778-405E-9634-58BD2834E883}",
                        (void, StopperApplication),
                        (void, AffecterLibelles, (const QString&, ANom), (const QString&, ADescriptif)),
                        (bool, GetConfigRapportErreur),
                        (void, SetConfigRapportErreur, (bool, ActiveAuto)),
                        (void, GenererException))
