/*
 * Installs, removes, starts and stops services through TServiceControlManager and tells the user
 * the outcome. ExecuterActionService runs one action described by its parameters, while
 * ExecuterActionListeServices applies one to a selection after a confirmation. Both change states
 * through ChangerEtatService, which turns a refusal or an exception into a message and a boolean.
 * The remaining functions choose the texts, the colours and the services an action may touch.
 */
#include "Console/ConfigAdmin/ActionsServicesWindows.h"

#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"

#include <cerrno>

namespace {

// The states of a change still under way; they separate a slow operation from a failed one.
bool EtatServiceEnAttente(uint32_t AEtat) {
  return AEtat == SERVICE_START_PENDING || AEtat == SERVICE_STOP_PENDING || AEtat == SERVICE_CONTINUE_PENDING ||
         AEtat == SERVICE_PAUSE_PENDING;
}

// The display name when the service has one, else its name.
QString NomAfficheService(const TypeInfosServiceNT& AService) {
  return AService.Titre.isEmpty() ? AService.Ident : AService.Titre;
}

// The manager's error code (GestionnaireServicesSysteme.h), 0 when installed.
int InstallerServiceAction(const TypeParamGestionServiceWindows& AParametres) {
  return TServiceControlManager::InstallerServiceSysteme(AParametres.Identifiant, AParametres.Titre,
                                                         AParametres.Description, AParametres.Executable,
                                                         AParametres.LigneDeCommande, QString(),
                                                         AParametres.Dependances, true, true);
}

// Why the installation failed and what to do; empty for a failure these codes do not tell.
QString RaisonEchecInstallation(const TypeParamGestionServiceWindows& AParametres, int ACode) {
  // The application name is optional; the service identifier replaces it so that no message names
  // nothing.
  const QString nom = AParametres.NomApplication.isEmpty() ? AParametres.Identifiant : AParametres.NomApplication;
  switch (ACode) {
    case ENOSYS: return Format(ActionsServicesWindows_RS_SystemdAbsent_S, {nom});
    // Both codes mean that rights are lacking, hence one text.
    case EACCES:
    case EPERM: return Format(ActionsServicesWindows_RS_InstallationRefusee_S, {nom});
    case EIO: return Format(ActionsServicesWindows_RS_UniteRefusee_S, {nom});
    case EEXIST: return Format(ActionsServicesWindows_RS_DejaInstalle_S, {nom});
    case EINVAL: return Format(ActionsServicesWindows_RS_DefinitionIncorrecte_S, {nom});
    // The caller recognises the empty text and shows its general message instead.
    default: return QString();
  }
}

// Empty when the service can be started or stopped; otherwise why not, and what to do.
QString RaisonServiceInjoignable(const TypeParamGestionServiceWindows& AParametres) {
  const QString nom = AParametres.NomApplication.isEmpty() ? AParametres.Identifiant : AParametres.NomApplication;
  const auto gestionnaire = TServiceControlManager::Gestionnaire();
  // Tested before the lookup, which needs the manager's handle; it also tells an absent manager
  // apart from a service that is not installed.
  if (!gestionnaire) return Format(ActionsServicesWindows_RS_GestionnaireAbsent_S, {nom});
  TypeInfosServiceNT service;
  if (!TServiceControlManager::GetInfosServiceNT(gestionnaire, AParametres.Identifiant, service, false))
    return Format(ActionsServicesWindows_RS_ServiceNonInstalle_S, {nom});
  return QString();
}

}  // namespace

// The order of the tests decides the text: success gives none, then a state still pending is
// reported as slow, whatever was asked, and only then is the exit code looked at. Asked to run but
// found in SERVICE_START_PENDING, a service gets the slow-operation text even if its exit code is
// a known one.
QString MessageEchecChangementEtatService(const QString& ATitre, bool AReussi, uint32_t AEtatDemande,
                                          uint32_t AEtatObtenu, uint32_t ACodeSortie) {
  if (AReussi) return QString();
  if (EtatServiceEnAttente(AEtatObtenu))
    return Format(ActionsServicesWindows_RS_OperationTarde_S, {ATitre}) + u'\n' +
           ActionsServicesWindows_RS_MessageBloquant.Texte();
  // The exit codes explain why a start did not hold, so a failed stop skips them and gets the
  // general text.
  if (AEtatDemande == SERVICE_RUNNING) {
    if (ACodeSortie == CodesSortieRaisonArret[RA_MiseAJour])
      return Format(ActionsServicesWindows_RS_MiseAJourEnCours_S, {ATitre}) + QStringLiteral("\n\n") +
             ActionsServicesWindows_RS_VeuillezPatienter.Texte();
    if (ACodeSortie == CodesSortieRaisonArret[RA_TropInstancesLancees])
      return ActionsServicesWindows_RS_TropInstances.Texte();
    if (ACodeSortie == CodesSortieRaisonArret[RA_ServeurMemeContexteExecution])
      return ActionsServicesWindows_RS_MemeLigneDeCommande.Texte();
  }
  return Format(ActionsServicesWindows_RS_OperationImpossible_S, {ATitre});
}

bool ChangerEtatService(const TypeInfosServiceNT& AService, uint32_t AEtatDemande, const IPtr<IAttente>& AAttente) {
  // Taken outside the try block because the handler names the service too.
  const QString titre = NomAfficheService(AService);
  try {
    uint32_t etatObtenu = 0;
    uint32_t codeSortie = 0;
    const bool reussi =
        TServiceControlManager::ChangerEtatServiceNT(AService.Ident, AEtatDemande, AAttente, etatObtenu, codeSortie);
    const QString message = MessageEchecChangementEtatService(titre, reussi, AEtatDemande, etatObtenu, codeSortie);
    // The message is empty exactly when the change succeeded, so each failure is told here once.
    if (!message.isEmpty()) MessageAlerte(message);
    return reussi;
  } catch (const Exception& e) {
    MessageAlerte(Format(ActionsServicesWindows_RS_OperationImpossible_S, {titre}) + u'\n' + e.Message());
    return false;
  }
}

// ChangerEtatService needs the full record for its title, so the service is looked up first. An
// absent manager or service answers false without a message.
bool ChangerEtatServiceParIdentifiant(const QString& AIdentifiant, uint32_t AEtatDemande,
                                      const IPtr<IAttente>& AAttente) {
  const auto gestionnaire = TServiceControlManager::Gestionnaire();
  TypeInfosServiceNT service;
  if (!gestionnaire || !TServiceControlManager::GetInfosServiceNT(gestionnaire, AIdentifiant, service, true))
    return false;
  return ChangerEtatService(service, AEtatDemande, AAttente);
}

bool ExecuterActionService(const TypeParamGestionServiceWindows& AParametres, bool AModeSilencieux,
                           bool ASansMessageReussite, const IPtr<IAttente>& AAttente) {
  bool reussi = false;
  QString messageReussite;
  switch (AParametres.Action) {
    case GASW_Aucune:
      return true;
    case GASW_Creation:
    // Any code but 0 ends the action here, so a start is never asked of a service that was not
    // installed.
    case GASW_CreationDemarrage:
      // A failed installation says why and what to do, never only "try later".
      if (const int code = InstallerServiceAction(AParametres); code != 0) {
        const QString raison = RaisonEchecInstallation(AParametres, code);
        if (!AModeSilencieux)
          MessageAlerte(raison.isEmpty() ? ActionsServicesWindows_RS_RenouvelerPlusTard.Texte() : raison);
        return false;
      }
      // Plain creation succeeds as soon as the installation has. With GASW_CreationDemarrage the
      // result is that of the start: if it fails, the function returns false but the service stays
      // installed.
      reussi = AParametres.Action == GASW_Creation ||
               ChangerEtatServiceParIdentifiant(AParametres.Identifiant, SERVICE_RUNNING, AAttente);
      messageReussite = Format(ActionsServicesWindows_RS_ServiceInstalle_S, {AParametres.NomApplication});
      break;
    case GASW_Suppression:
      reussi = TServiceControlManager::DesinstallerServiceNT(AParametres.Identifiant);
      messageReussite = Format(ActionsServicesWindows_RS_ServiceDesinstalle_S, {AParametres.NomApplication});
      break;
    case GASW_SuppressionServicesWindowsTalmeo:
      // The call receives messageReussite in place of a text built here; if it is still empty
      // afterwards, no success message appears.
      TServiceControlManager::DesinstallerServicesTalmeo(AParametres.CritereTitre, AAttente, messageReussite);
      reussi = true;
      break;
    case GASW_Demarrage:
    case GASW_Arret:
      // A service that cannot be reached is said so, in place of "try later" which would not help (and, as that,
      // not in silent mode).
      if (const QString raison = RaisonServiceInjoignable(AParametres); !raison.isEmpty()) {
        if (!AModeSilencieux) MessageAlerte(raison);
        return false;
      }
      // No success text is set for a start or a stop, so success stays quiet even when messages
      // are wanted.
      reussi = ChangerEtatServiceParIdentifiant(AParametres.Identifiant,
                                                AParametres.Action == GASW_Demarrage ? SERVICE_RUNNING : SERVICE_STOPPED,
                                                AAttente);
      break;
  }
  if (!AModeSilencieux) {
    // The general failure text covers the actions that reach this point; a failed installation or
    // an unreachable service has already returned with its own reason.
    if (!reussi)
      MessageAlerte(ActionsServicesWindows_RS_RenouvelerPlusTard);
    else if (!ASansMessageReussite && !messageReussite.isEmpty())
      MessageInformation(messageReussite, QString());
  }
  return reussi;
}

// Stopping needs a running service; launching and removing need a stopped or paused one. A pending
// state fits neither, so a service in transition is left alone.
bool ServiceQualifiePour(TypeActionListeServices AAction, uint32_t AEtat) {
  if (AAction == alsArreter) return AEtat == SERVICE_RUNNING;
  return AEtat == SERVICE_STOPPED || AEtat == SERVICE_PAUSED;
}

// Keeps the order of the selection. From one running, one stopped and one paused service,
// alsArreter keeps the first and alsLancer the other two.
QList<TypeInfosServiceNT> ServicesQualifies(TypeActionListeServices AAction,
                                            const QList<TypeInfosServiceNT>& ASelection) {
  QList<TypeInfosServiceNT> qualifies;
  for (const TypeInfosServiceNT& service : ASelection)
    if (ServiceQualifiePour(AAction, service.Etat)) qualifies.append(service);
  return qualifies;
}

QString LibelleActionListeServices(TypeActionListeServices AAction, qsizetype ANombreQualifies) {
  // Zero counts as singular, so the label still reads well when nothing qualifies.
  const bool pluriel = ANombreQualifies > 1;
  switch (AAction) {
    case alsLancer:
      return pluriel ? ActionsServicesWindows_RS_LancerLesServices : ActionsServicesWindows_RS_LancerLeService;
    case alsArreter:
      return pluriel ? ActionsServicesWindows_RS_ArreterLesServices : ActionsServicesWindows_RS_ArreterLeService;
    // Leaves the switch for the final return, which also gives a value outside the enumeration a
    // label.
    case alsSupprimer:
      break;
  }
  return pluriel ? ActionsServicesWindows_RS_SupprimerLesServices : ActionsServicesWindows_RS_SupprimerLeService;
}

bool ExecuterActionListeServices(TypeActionListeServices AAction, const QList<TypeInfosServiceNT>& ASelection,
                                 const IPtr<IAttente>& AAttente) {
  const QList<TypeInfosServiceNT> qualifies = ServicesQualifies(AAction, ASelection);
  // With nothing to act on, no question is asked and the answer is the same as for a refusal.
  if (qualifies.isEmpty()) return false;
  // AAction is the index into these tables, so their order must follow the values of the
  // enumeration; a new action needs an entry in each.
  static const TTexteUtilisateur* const questionsUn[] = {&ActionsServicesWindows_RS_DemarrerLeService_S,
                                                          &ActionsServicesWindows_RS_ArreterLeServiceQ_S,
                                                          &ActionsServicesWindows_RS_SupprimerLeServiceQ_S};
  static const TTexteUtilisateur* const questionsPlusieurs[] = {&ActionsServicesWindows_RS_DemarrerLesServices,
                                                                 &ActionsServicesWindows_RS_ArreterLesServicesQ,
                                                                 &ActionsServicesWindows_RS_SupprimerLesServicesQ};
  // A single service is named in the question, several are not: the count is that of the qualified
  // ones, so a selection of three with one qualified names that one.
  const QString question = qualifies.size() == 1
                               ? Format(questionsUn[AAction]->Texte(), {NomAfficheService(qualifies[0])})
                               : questionsPlusieurs[AAction]->Texte();
  if (MessageConfirmation(question, QString()) != mrYes) return false;
  static const uint32_t etatsDemandes[] = {SERVICE_RUNNING, SERVICE_STOPPED, 0};
  // Stops at the first failure without undoing anything: if the second of three fails, the first
  // keeps its new state and the third is not touched.
  for (const TypeInfosServiceNT& service : qualifies)
    if (!ChangerEtatService(service, etatsDemandes[AAction], AAttente)) return false;
  return true;
}

// Red for a service at rest, green for one running or starting, orange for the other transitions.
// An unknown state gives an invalid QColor, which the caller can detect with isValid().
QColor CouleurEtatService(uint32_t AEtat) {
  switch (AEtat) {
    case SERVICE_STOPPED:
    case SERVICE_PAUSED:
      return QColor(Qt::red);
    case SERVICE_START_PENDING:
    case SERVICE_RUNNING:
      return QColor(0x00, 0x80, 0x00);
    case SERVICE_STOP_PENDING:
    case SERVICE_CONTINUE_PENDING:
    case SERVICE_PAUSE_PENDING:
      return QColor(0xFF, 0x80, 0x00);
    default:
      return QColor();
  }
}
