#pragma once
// The events of a communication: what the sequencer of a communication thread reports about its end point and
// its channels, to one subscriber.

#include "Plateforme/Interface.h"
#include "Plateforme/TypeInfo.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

enum TypeGraviteErreurCommunication : int32_t {
  gecPonctuelle = 0,
  gecFatale = 1,
  gecIncompatibilite = 2,
  gecProtocoleCommunicationTalmeoObsolete = 3,
  gecProtocoleCommunicationTalmeoNonEncoreSupporte = 4,
};

ORQ_ENUM(TypeGraviteErreurCommunication, gecPonctuelle, gecFatale, gecIncompatibilite,
         gecProtocoleCommunicationTalmeoObsolete, gecProtocoleCommunicationTalmeoNonEncoreSupporte)

// Invocable, so that a connector multicasts the events to all its subscribers. What a subscriber removes from
// ADonnees is consumed: the later subscribers see only what it leaves.
ORQ_INTERFACE_INVOCABLE(IAbonneCommunication, IInterface, "{0BB182BD-AF95-47E5-8BDC-2413E9C9DD7E}",
                        (void, TraiterActivation),
                        (void, TraiterDesactivation),
                        (void, TraiterOuvertureCanal, (uint64_t, ACanal), (const QString&, ANomCanal)),
                        (void, TraiterFermetureCanal, (uint64_t, ACanal)),
                        (void, TraiterEnvoiDonnees, (uint64_t, ACanal), (int32_t, AIdEchange)),
                        (void, TraiterReceptionDonnees, (uint64_t, ACanal), (QByteArray&, ADonnees)),
                        (void, TraiterErreur, (uint64_t, ACanal), (const QString&, AMessage),
                         (TypeGraviteErreurCommunication, AGravite)),
                        (void, TraiterTrace, (const QString&, ATrace)))

// When a deferred request of a communication service runs: before or after the events of the processing step.
enum TypeOptionExecutionDemandeDiffereeService : int32_t { oedExecuterAvantTraitements, oedExecuterApresTraitements };
ORQ_ENUM(TypeOptionExecutionDemandeDiffereeService, oedExecuterAvantTraitements, oedExecuterApresTraitements)

// The subscribers of a communication service's processing step (the intermediaries of its channels).
ORQ_INTERFACE_INVOCABLE(IAbonneServiceAvecDemandesDifferees, IInterface, "{581B698A-882A-4299-B450-C270CD3C26DA}",
                        (void, ExecuterDemandesDifferees, (TypeOptionExecutionDemandeDiffereeService, AOption)),
                        (void, VerifierInactivite))
