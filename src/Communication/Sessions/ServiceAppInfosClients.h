#pragma once
// The notification of suspect clients of a server, declared so that its description is known; the console
// neither sends nor serves it.

#include "Plateforme/Guid.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <QList>
#include <QString>

struct TypeSessionClient {
  TGUID IdSession;
  QString NomPoste;
};
ORQ_RECORD(TypeSessionClient, ORQ_CHAMP(IdSession), ORQ_CHAMP(NomPoste))
using TypeSessionsClients = QList<TypeSessionClient>;

ORQ_INTERFACE_INVOCABLE(INotifInfosClients, IInterface, "{92081C60-C2B5-49D0-905F-819B45ED7DA6}",
                        (void, DemandeInfosClients, (const TypeSessionsClients&, AClientsSuspects)))
