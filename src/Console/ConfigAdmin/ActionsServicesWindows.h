#pragma once
// One action on a server's system service, as the administration carries it out with the rights it needs:
// install (and start), delete, delete the maker's services by title, start, stop. The service manager is the one
// in force (TServiceControlManager: systemd unless a test put a double in its place).
//
// Every failure of a change of state is told (genre alert), whatever the silent mode: a change still pending, the
// reasons a server gives for stopping (exit codes 1000 to 1002), or a plain failure. The other messages (success,
// "try later") follow the silent and no-success flags.

#include "Application/Attente.h"
#include "Application/Systeme/ParamConfigAdminWindows.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Systeme/ServiceControlManager.h"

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
          "Le service système %s a bien été installé. Vous pouvez le démarrer.")
ORQ_TEXTE(ActionsServicesWindows_RS_ServiceDesinstalle_S, "Le service système %s a bien été désinstallé.")
ORQ_TEXTE(ActionsServicesWindows_RS_RenouvelerPlusTard, "Veuillez renouveler l'opération plus tard.")
// Why an installation failed, and what to do: waiting would change nothing.
ORQ_TEXTE(ActionsServicesWindows_RS_SystemdAbsent_S,
          "Le service système %s ne peut pas être installé : ce poste n'a pas de gestionnaire des services systemd en "
          "fonction. Lancez le serveur vous-même, ou installez son service sur un poste démarré par systemd.")
ORQ_TEXTE(ActionsServicesWindows_RS_InstallationRefusee_S,
          "Le service système %s ne peut pas être installé : les droits d'administrateur ont été refusés. Renouvelez "
          "l'opération en acceptant l'élévation des droits, ou lancez la console en tant qu'administrateur.")
ORQ_TEXTE(ActionsServicesWindows_RS_UniteRefusee_S,
          "Le gestionnaire des services systemd a refusé le service système %s : son unité n'a pu être ni chargée ni "
          "activée. Le journal du système (journalctl -xe) en donne la raison ; corrigez-la, puis renouvelez "
          "l'opération.")
ORQ_TEXTE(ActionsServicesWindows_RS_DejaInstalle_S,
          "Le service système %s est déjà installé sur ce poste : démarrez-le, ou supprimez-le avant de l'installer de "
          "nouveau.")
ORQ_TEXTE(ActionsServicesWindows_RS_DefinitionIncorrecte_S,
          "Le service système %s ne peut pas être installé : son nom, son titre ou sa ligne de commande ne peut pas "
          "figurer dans une unité systemd.")
// Why a start or a stop cannot even be tried, and what to do: waiting would change nothing.
ORQ_TEXTE(ActionsServicesWindows_RS_GestionnaireAbsent_S,
          "Le gestionnaire des services du système ne répond pas : le service %s ne peut être ni démarré ni arrêté. "
          "Vérifiez que le gestionnaire des services fonctionne sur ce poste, puis renouvelez l'opération.")
ORQ_TEXTE(ActionsServicesWindows_RS_ServiceNonInstalle_S,
          "Le service système %s n'est pas installé sur ce poste. Installez-le d'abord (« Installer le service "
          "système du serveur »), ou lancez le serveur vous-même.")

ORQ_TEXTE(ActionsServicesWindows_RS_LancerLeService, "Lancer le service")
ORQ_TEXTE(ActionsServicesWindows_RS_LancerLesServices, "Lancer les services")
ORQ_TEXTE(ActionsServicesWindows_RS_ArreterLeService, "Arrêter le service")
ORQ_TEXTE(ActionsServicesWindows_RS_ArreterLesServices, "Arrêter les services")
ORQ_TEXTE(ActionsServicesWindows_RS_SupprimerLeService, "Supprimer le service")
ORQ_TEXTE(ActionsServicesWindows_RS_SupprimerLesServices, "Supprimer les services")
ORQ_TEXTE(ActionsServicesWindows_RS_DemarrerLeService_S, "Voulez-vous vraiment démarrer le service %s ?")
ORQ_TEXTE(ActionsServicesWindows_RS_DemarrerLesServices, "Voulez-vous vraiment démarrer les services ?")
ORQ_TEXTE(ActionsServicesWindows_RS_ArreterLeServiceQ_S, "Voulez-vous vraiment arrêter le service %s ?")
ORQ_TEXTE(ActionsServicesWindows_RS_ArreterLesServicesQ, "Voulez-vous vraiment arrêter les services ?")
ORQ_TEXTE(ActionsServicesWindows_RS_SupprimerLeServiceQ_S, "Voulez-vous vraiment supprimer le service %s ?")
ORQ_TEXTE(ActionsServicesWindows_RS_SupprimerLesServicesQ, "Voulez-vous vraiment supprimer les services ?")

// The actions of the services list.
enum TypeActionListeServices : uint8_t { alsLancer, alsArreter, alsSupprimer };

// Whether a service in that state takes the action: start and delete a stopped or paused one, stop a running one.
bool ServiceQualifiePour(TypeActionListeServices AAction, uint32_t AEtat);
// The selected services that take the action, in selection order.
QList<TypeInfosServiceNT> ServicesQualifies(TypeActionListeServices AAction, const QList<TypeInfosServiceNT>& ASelection);
// The action's caption: singular for one qualifying service, plural for more.
QString LibelleActionListeServices(TypeActionListeServices AAction, qsizetype ANombreQualifies);
// Asks to confirm, then changes the state of each qualifying service in order, stopping at the first failure.
// False when nothing qualified, the user said no, or a change failed.
bool ExecuterActionListeServices(TypeActionListeServices AAction, const QList<TypeInfosServiceNT>& ASelection,
                                 const IPtr<IAttente>& AAttente);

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
