#pragma once
// The entry of a TCP port in place, over a list cell or over a control, with the port rules of the network layer
// and their message: a refusal or a warning is one information box (OK only, no title). Every routine answers
// true when a port was accepted. AOption makes the entry required: an empty text, or 0 in numeric mode, is not
// taken as "no port". AFinSaisie receives the key that ended the entry.

#include "CommunProduits/Affichage/Saisies/ToucheValidation.h"
#include "Dessin/DrawTypes.h"
#include "Reseau/Sockets/UtilitairesReseau.h"

#include <QString>
#include <cstdint>

class IHoteEditionCellule;
class QWidget;

bool VerifierPortTcpAvecMessage(uint16_t APort, bool ASansAvertissementReserve, bool ALiberer,
                                const TypePortsTcp& AInterdits);
// Removes every space from APortTexte first (the caller's text is changed); APort receives the port accepted.
bool VerifierChainePortTcpAvecMessage(QString& APortTexte, bool ASansAvertissementReserve,
                                      const TypePortsTcp& AInterdits, uint16_t& APort, bool ALiberer);
// Over the cell the list is editing (at most 30 characters); reserved ports pass without warning. During
// another in-place entry: validates that one and answers false.
bool EditerPortTcpCellule(uint16_t& APort, IHoteEditionCellule* AListe, TypeToucheDeValidation& AFinSaisie,
                          bool AOption, const TypePortsTcp& AInterdits);
// Over ARect of AControle: as text (a number or a service name) with AModeTexte, otherwise as a whole number
// from 0 to 65535. During another in-place entry: validates that one and answers false.
bool EditerPortTcpSurPlace(uint16_t& APort, QWidget* AControle, const TRect& ARect,
                           TypeToucheDeValidation& AFinSaisie, bool AModeTexte, bool ASansAvertissementReserve,
                           bool ALiberer, bool AOption, const TypePortsTcp& AInterdits);
