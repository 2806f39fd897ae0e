#pragma once
// The check of a support ticket number.

#include "Plateforme/TextesUtilisateur.h"

#include <QString>

ORQ_TEXTE(FormatTicketAssistance_RS_NumTicketIncorrecte_S,
          "Le format du numéro de ticket est incorrect (exemple : %s-A564 ou #12356 ou 12356).")

// Valid: "12345-A678" (numbers without leading zero around a letter A, C or G), "#42" or "42"; an empty text when
// the number is not required. Otherwise False, with a message whose example takes the customer's number.
bool VerifierNumeroTicket(const QString& ticket, const QString& numeroClient, bool obligatoire, QString& message);
