#pragma once
// A client of a server's list as the tests of the connected users make them: a workstation connected directly, in
// modification, on the published base of that name.

#include "Communication/Sessions/UtilisateurConnecte.h"

inline TypeAffUtilisateurConnecte ClientUtilisateurEssai(const QString& APoste, const QString& AIdentite,
                                                         const QString& ABase, uint8_t AGenreUtilisateur = 0) {
  TypeAffUtilisateurConnecte client;
  client.IdSession = TGUID::Nouveau();
  client.ConnexionDirecte = true;
  client.GenreClient = GAT_Client;
  client.Statut = AutoriseModif;
  client.Poste = APoste;
  client.StrIdentite = AIdentite;
  client.StrBase = ABase;
  client.GenreBaseDemandee = GBD_BasePubliee;
  client.GenreUtilisateur = AGenreUtilisateur;
  return client;
}
