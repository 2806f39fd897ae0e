#pragma once
// One action on a server's system service, as the administration carries it out with the rights it needs:
// install (and start), delete, delete the maker's services by title, start, stop. The service manager is the one
// in force (TServiceControlManager: systemd unless a test put a double in its place).
//
// Every failure of a change of state is told (genre alert), whatever the silent mode: a change still pending, the
// reasons a server gives for stopping (exit codes 1000 to 1002), or a plain failure. The other messages (success,
// "try later") follow the silent and no-success flags.

#include "Application/Attente.h"
#include "Application/ParamConfigAdminWindows.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/ServiceControlManager.h"

#include <QColor>

ORQ_TEXTE(ActionsServicesWindows_RS_OperationTarde_S, "L'opération sur le service %s tarde à être effectuée.")
ORQ_TEXTE(ActionsServicesWindows_RS_MessageBloquant,
          "Peut-être s'agit-il d'un message bloquant sur le service dans l'attente d'une réponse ?")
ORQ_TEXTE(ActionsServicesWindows_RS_MiseAJourEnCours_S,
          "L'application associée au service %s est en cours de mise à jour.")
ORQ_TEXTE(ActionsServicesWindows_RS_VeuillezPatienter, "Veuillez patienter")
ORQ_TEXTE(ActionsServicesWindows_RS_TropInstances,
          "Le nombre maximum d'instances de cette application est atteint sur ce poste")
ORQ_TEXTE(ActionsServicesWindows_RS_MemeLigneDeCommande,
          "Impossible de lancer 2 serveurs avec la même ligne de commande.")
ORQ_TEXTE(ActionsServicesWindows_RS_OperationImpossible_S,
          "L'opération sur le service %s n'a pas pu être effectuée !")
ORQ_TEXTE(ActionsServicesWindows_RS_ServiceInstalle_S,
          "Le service Windows %s a bien été installé. Vous pouvez le démarrer.")
ORQ_TEXTE(ActionsServicesWindows_RS_ServiceDesinstalle_S, "Le service Windows %s a bien été désinstallé.")
ORQ_TEXTE(ActionsServicesWindows_RS_RenouvelerPlusTard, "Veuillez renouveler l'opération plus tard.")

// The message of a failed change of state to AEtatDemande (4 start, 1 stop, 0 delete), the state obtained and the
// start's exit code; empty when the change succeeded.
QString MessageEchecChangementEtatService(const QString& ATitre, bool AReussi, uint32_t AEtatDemande,
                                          uint32_t AEtatObtenu, uint32_t ACodeSortie);

// Changes the state of the service (4 running, 1 stopped, 0 deleted) and tells a failure; false on failure.
bool ChangerEtatService(const TypeInfosServiceNT& AService, uint32_t AEtatDemande, const IPtr<IAttente>& AAttente);
// As above for the service of that name; false when the service cannot be read.
bool ChangerEtatServiceParIdentifiant(const QString& AIdentifiant, uint32_t AEtatDemande,
                                      const IPtr<IAttente>& AAttente);
// Runs the action of the record; false when it failed (GASW_Aucune succeeds).
bool ExecuterActionService(const TypeParamGestionServiceWindows& AParametres, bool AModeSilencieux,
                           bool ASansMessageReussite, const IPtr<IAttente>& AAttente);

// The colour of a state in the services list: red when stopped or paused, green when starting or running, orange
// while another change is pending; invalid (the list's own) otherwise.
QColor CouleurEtatService(uint32_t AEtat);
