#pragma once
// The connection status of a client of a server, as servers report it (one byte), and its display text on the
// connected-users page and in the error report.

#include "Plateforme/TextesUtilisateur.h"
#include "Plateforme/TypeInfo.h"

#include <QString>
#include <cstdint>

ORQ_TEXTE(Autorisation_RS_ConnecteModification, "Connecté en modification")
ORQ_TEXTE(Autorisation_RS_ConnecteConsultation, "Connecté en consultation")
ORQ_TEXTE(Autorisation_RS_ConnexionEnCours, "Connexion en cours")

enum TypeStatutConnexion : uint8_t {
  AutoriseModif,
  AutoriseModifRestreinte,
  AutoriseConsult,
  DemandeModif,
  DemandeModifRestreinte,
  DemandeConsult,
  NonAutorise,
  DemandeInvite,
  DemandeAdmin,
  DemandeAutomatique
};
ORQ_ENUM(TypeStatutConnexion, AutoriseModif, AutoriseModifRestreinte, AutoriseConsult, DemandeModif,
         DemandeModifRestreinte, DemandeConsult, NonAutorise, DemandeInvite, DemandeAdmin, DemandeAutomatique)

// Every status that is not an accepted connection, a value a server sends beyond the known ones included, is
// a connection under way.
QString LibelleStatutConnexion(TypeStatutConnexion AStatut);
