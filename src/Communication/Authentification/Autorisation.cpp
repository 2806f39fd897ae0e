/*
 * Maps a connection status to its display text; both modification statuses share one label, and
 * the default branch covers the rest.
 */
#include "Communication/Authentification/Autorisation.h"

QString LibelleStatutConnexion(TypeStatutConnexion AStatut) {
  switch (AStatut) {
    case AutoriseModif:
    case AutoriseModifRestreinte:
      return Autorisation_RS_ConnecteModification;
    case AutoriseConsult:
      return Autorisation_RS_ConnecteConsultation;
    default:
      return Autorisation_RS_ConnexionEnCours;
  }
}
