#pragma once
// Keying a route's channel: once both sides of a connection hold a session secret, the secret must reach the
// intermediary of the channel that carries the route, which may belong to another interlocutor of the route. The
// channel is found on the itinerary toward the interlocutor's origin and the secret travels there as tunnel data.

#include "Communication/Interlocuteurs/I_Interlocuteur.h"

#include <QByteArray>

ORQ_TEXTE(UtilitaireInterlocuteursDistants_RS_CanalNonIdentifie,
          "Le canal de communication à chiffrer n'a pas pu être identifié.")

// The channel nearest the itinerary's end, which appears as two channel steps in a row: named by the interlocutor
// step after it, or by AIdParDefaut when it ends the itinerary. False when there is none.
bool IdentifierCanalAChiffrer(const TGUID& AIdParDefaut, const TypeInfoItineraire& AItineraire,
                              TGUID& AIdIntermediaire);
// Sends the secret (none: back to the default key) to the channel of the interlocutor's route toward its origin;
// false when that channel cannot be found.
bool TransmettreSecretChiffrement(const IPtr<IInterlocuteur>& AInterlocuteur, const QByteArray& ASecret);
bool TransmettreSecretChiffrement(const IPtr<IInterlocuteur>& AInterlocuteur);
// The same, raising when the channel cannot be found.
void ExigerSecretChiffrement(const IPtr<IInterlocuteur>& AInterlocuteur, const QByteArray& ASecret);
void ExigerSecretChiffrement(const IPtr<IInterlocuteur>& AInterlocuteur);
