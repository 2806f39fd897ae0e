#pragma once
// Access rights of the objects the console creates (sockets that stand for named pipes, lock files that stand for
// mutexes, folders and files), written as the SDDL texts the servers and their settings use, and applied as POSIX
// modes:
// - the DACL's allow entries give read, write and execute bits, denied bits coming off;
// - owner-like trustees (the owner, the system, the administrators) give the owner's bits; everybody-like ones
//   (everyone, users, authenticated, interactive, anonymous, guests) give the bits of all three classes; any other
//   trustee (services, explicit SIDs) the group's, the group being the service group;
// - "D:NO_ACCESS_CONTROL", or no DACL at all, is the null DACL: every right for everybody; "D:" an empty DACL: none.
// TexteDroitsSddl puts an SDDL text in words for display.

#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <cstdint>
#include <sys/types.h>

ORQ_TEXTE(I_DroitsWindows_RS_SddlInvalide_DS, "Le descripteur de sécurité n'a pas pu être créé : %1:s")
ORQ_TEXTE(DroitsWindows_RS_DroitsIllimites, "Droits illimités")
ORQ_TEXTE(DroitsWindows_RS_AucunAcces, "Aucun accès")
ORQ_TEXTE(DroitsWindows_RS_Autoriser_SS, "Autoriser : %s (%s)")
ORQ_TEXTE(DroitsWindows_RS_Refuser_SS, "Refuser : %s (%s)")
ORQ_TEXTE(DroitsWindows_RS_ControleTotal, "contrôle total")
ORQ_TEXTE(DroitsWindows_RS_Lecture, "lecture")
ORQ_TEXTE(DroitsWindows_RS_Ecriture, "écriture")
ORQ_TEXTE(DroitsWindows_RS_Execution, "exécution")
ORQ_TEXTE(DroitsWindows_RS_AucunDroit, "aucun droit")
ORQ_TEXTE(DroitsWindows_RS_ToutLeMonde, "Tout le monde")
ORQ_TEXTE(DroitsWindows_RS_UtilisateursAuthentifies, "Utilisateurs authentifiés")
ORQ_TEXTE(DroitsWindows_RS_Utilisateurs, "Utilisateurs")
ORQ_TEXTE(DroitsWindows_RS_Administrateurs, "Administrateurs")
ORQ_TEXTE(DroitsWindows_RS_Systeme, "Système")
ORQ_TEXTE(DroitsWindows_RS_ServiceLocal, "Service local")
ORQ_TEXTE(DroitsWindows_RS_ServiceReseau, "Service réseau")
ORQ_TEXTE(DroitsWindows_RS_Service, "Service")
ORQ_TEXTE(DroitsWindows_RS_Interactif, "Interactif")
ORQ_TEXTE(DroitsWindows_RS_Anonyme, "Ouverture de session anonyme")
ORQ_TEXTE(DroitsWindows_RS_Invites, "Invités")
ORQ_TEXTE(DroitsWindows_RS_Proprietaire, "Propriétaire")
ORQ_TEXTE(DroitsWindows_RS_CreateurProprietaire, "Créateur propriétaire")

// What a creation call takes: the POSIX mode of the new object and whether a child process inherits its handle.
struct TAttributsSecurite {
  mode_t Mode = 0;
  bool Heritable = false;
};

struct IDroitsWindows : IInterface {
  ORQ_INTERFACE(IDroitsWindows, IInterface, "{9BAC2093-84CC-42D6-861C-0E9B8FE9867B}")
  // Valid as long as the object lives.
  virtual const TAttributsSecurite* GetAttributsSecurite() = 0;
  // The SDDL text the rights come from.
  virtual QString GetDescripteur() = 0;
  // True for the null DACL (every right for everybody).
  virtual bool GetSansControleAcces() = 0;
};

// Raises "Le descripteur de sécurité n'a pas pu être créé : %1:s" (the code in the trace) on a text that is not SDDL.
IPtr<IDroitsWindows> CreerDroitsWindows(const QString& sddl, bool heritable);
// The rights in words, one line per entry; raises as CreerDroitsWindows on a text that is not SDDL.
QString TexteDroitsSddl(const QString& sddl);
// The readable name of an SDDL trustee ("BU" is "Utilisateurs"); a SID without name as it is.
QString NomTitulaireSddl(const QString& titulaire);

// The group that, beside the owner, may write in the console's folders: the process's own group unless set.
gid_t GroupeService();
void DefinirGroupeService(gid_t groupe);

// Makes a folder (and what it holds) or a file readable and writable by its owner and the service group, and
// writable by no one else; folders pass the group on to what is created in them. Unforced, a path whose rights are
// already so is left as it is. Answers 0 or the system's error code; raises nothing. Symbolic links inside a
// folder are not followed.
int DonnerControleTotalUtilisateurs(const QString& chemin, bool force);
// Whether the process runs with the administrator's rights.
bool EstAdministrateurWindows();
