/*
 * Installs, lists, removes, starts and stops services through one manager shared by the whole
 * process. The manager is created on first use or set by DefinirGestionnaire, under a lock, and
 * Finaliser lets it go. Operations first take their own pointer to it, then work outside the lock.
 * Listing reads names, then configuration and status, and keeps the services whose title bears the
 * Talmeo prefix; group removal works from that list. Failures come back as a code, false or state
 * 0, except in ChangerEtatServiceNT, which raises when a command is refused and otherwise polls
 * until the state settles.
 */
#include "Reseau/Systeme/ServiceControlManager.h"

#include "Application/Systeme/ExceptionSysteme.h"
#include "Plateforme/Horloge.h"
#include "Texte/Chaine.h"

#include <QFile>
#include <cerrno>
#include <mutex>

namespace {

// Milliseconds here, seconds for the reset period below: one minute twice, then fifteen minutes,
// with the failure count reset after thirty minutes.
const QList<uint32_t> DelaisRedemarrageMs{60000, 60000, 900000};
constexpr uint32_t RemiseAZeroEchecsS = 1800;
constexpr int64_t AttenteEtatMs = 1000;
// Used when a service gives no wait hint of its own: ten seconds without progress before giving
// up.
constexpr uint32_t DelaiIndicatifParDefautMs = 10000;

// Guards the pointer below, not the calls made on the manager. It is not recursive, so code
// holding it must not call Gestionnaire, DefinirGestionnaire or Finaliser.
std::mutex VerrouGestionnaire;
// A plain pointer to a heap-allocated holder, so nothing is destroyed with the static objects at
// exit: Finaliser decides when the manager goes. Null means not created yet, or already finalised.
IPtr<IGestionnaireServicesSysteme>* GestionnaireEnPlace = nullptr;

// Marked noreturn because callers carry on after it as if the failure were excluded. The call name
// is read as Latin-1 and ends up in the exception.
[[noreturn]] void LeverErreur(int code, const char* appel) {
  throw ExceptionErreurSystemeRes(ExceptionSysteme_RS_ErreurInterne_DSS, code, QString::fromLatin1(appel));
}

// The states that keep ChangerEtatServiceNT waiting. State 0 and the resting states (stopped,
// running, paused) are not among them and end the wait.
bool EtatEnAttente(uint32_t etat) {
  return etat == SERVICE_START_PENDING || etat == SERVICE_STOP_PENDING || etat == SERVICE_CONTINUE_PENDING ||
         etat == SERVICE_PAUSE_PENDING;
}

// The executable of a command line: inside its leading double quotes, else up to the last ".exe".
QString ExecutableDeLaLigne(const QString& ligne) {
  // "/opt/orq/serveur" -svc gives /opt/orq/serveur. Without a closing quote, the whole rest is
  // taken.
  if (ligne.startsWith(u'"')) {
    const qsizetype fin = ligne.indexOf(u'"', 1);
    return fin < 0 ? ligne.mid(1) : ligne.mid(1, fin - 1);
  }
  // The last ".exe" is sought so that a folder whose name holds one does not cut the path short.
  // An unquoted line without ".exe" gives an empty string, and the caller then reads no version.
  const qsizetype exe = ligne.lastIndexOf(QStringLiteral(".exe"), -1, Qt::CaseInsensitive);
  return exe < 0 ? QString() : ligne.left(exe + 4);
}

}  // namespace

// State 0, which stands for an absent or unreadable service, gives an empty text like any unknown
// value.
QString TypeInfosServiceNT::EtatEnChaine() const {
  switch (Etat) {
    case SERVICE_STOPPED: return ServiceControlManager_RS_EtatServiceNTStopped;
    case SERVICE_START_PENDING: return ServiceControlManager_RS_EtatServiceNTStartPending;
    case SERVICE_STOP_PENDING: return ServiceControlManager_RS_EtatServiceNTStopPending;
    case SERVICE_RUNNING: return ServiceControlManager_RS_EtatServiceNTRunning;
    case SERVICE_CONTINUE_PENDING: return ServiceControlManager_RS_EtatServiceNTContinuePending;
    case SERVICE_PAUSE_PENDING: return ServiceControlManager_RS_EtatServiceNTPausePending;
    case SERVICE_PAUSED: return ServiceControlManager_RS_EtatServiceNTPaused;
    default: return QString();
  }
}

QString TypeInfosServiceNT::ModeDemarrageEnChaine() const {
  // 0 and 1 are the boot and system starts of Windows services, shown as automatic. 5, set when
  // the configuration could not be read, falls to the empty text.
  switch (ModeDemarrage) {
    case 0:
    case 1:
    case 2: return ServiceControlManager_RS_ModeDemarrageServiceNTAutomatique;
    case 3: return ServiceControlManager_RS_ModeDemarrageServiceNTManuel;
    case 4: return ServiceControlManager_RS_ModeDemarrageServiceNTDesactive;
    default: return QString();
  }
}

// False means no manager; an empty list of services still gives true. A service whose
// configuration or status cannot be read stays in the list with the default title or state.
bool TListeServices::Charger(const IPtr<IGestionnaireServicesSysteme>& AGestionnaire, uint32_t /*AServiceType*/) {
  FEntrees.clear();
  if (!AGestionnaire) return false;
  for (const QString& nom : AGestionnaire->Noms()) {
    Entree entree;
    entree.Nom = nom;
    TypeConfigServiceSysteme config;
    if (AGestionnaire->LireConfiguration(nom, config) == 0) entree.Titre = config.Titre;
    TypeStatutServiceSysteme statut;
    if (AGestionnaire->LireStatut(nom, statut) == 0) entree.Etat = statut.Etat;
    FEntrees.append(entree);
  }
  return true;
}

// Indices run from 1 to NombreServices(); outside them the answer is null. The pointer leads into
// the list itself and no longer holds after the next Charger.
const TListeServices::Entree* TListeServices::GetService(uint32_t AIndice) const {
  if (AIndice < 1 || AIndice > NombreServices()) return nullptr;
  return &FEntrees[static_cast<qsizetype>(AIndice - 1)];
}

// ---------------------------------------------------------------------------------------------------------------

IPtr<IGestionnaireServicesSysteme> TServiceControlManager::Gestionnaire() {
  // The pointer is returned by value under the lock, so the caller keeps its own even if
  // DefinirGestionnaire replaces the manager meanwhile.
  std::lock_guard verrou(VerrouGestionnaire);
  if (!GestionnaireEnPlace) {
    GestionnaireEnPlace = new IPtr<IGestionnaireServicesSysteme>(CreerInterface<TGestionnaireServicesSystemd>());
    // Registered once per holder, when it is created. A call made after Finaliser creates a new
    // holder and registers again.
    TClasseFinalisable::Enregistrer(Classe(), cfFinalisationTardive);
  }
  return *GestionnaireEnPlace;
}

// Null puts the systemd manager back in place. The content of the holder is replaced and not the
// holder, so the registration for finalisation stays single.
void TServiceControlManager::DefinirGestionnaire(const IPtr<IGestionnaireServicesSysteme>& AGestionnaire) {
  std::lock_guard verrou(VerrouGestionnaire);
  if (!GestionnaireEnPlace) {
    GestionnaireEnPlace = new IPtr<IGestionnaireServicesSysteme>();
    TClasseFinalisable::Enregistrer(Classe(), cfFinalisationTardive);
  }
  *GestionnaireEnPlace =
      AGestionnaire ? AGestionnaire : IPtr<IGestionnaireServicesSysteme>(CreerInterface<TGestionnaireServicesSystemd>());
}

void TServiceControlManager::Finaliser() {
  std::lock_guard verrou(VerrouGestionnaire);
  delete GestionnaireEnPlace;
  GestionnaireEnPlace = nullptr;
}

// The executable is quoted so that a path with spaces stays one argument. /opt/orq/serveur with
// the parameters -Serveur "A" gives "/opt/orq/serveur" -Serveur "A" -svc; parameters that bring
// their own leading space leave two spaces after the quoted path.
QString TServiceControlManager::LigneDeCommandeService(const QString& AExecutable,
                                                       const QString& AParametresLigneDeCommande) {
  return u'"' + AExecutable + QStringLiteral("\" ") + AParametresLigneDeCommande + QStringLiteral(" -svc");
}

int TServiceControlManager::InstallerServiceSysteme(const QString& AIdentifiant, const QString& ATitre,
                                                    const QString& ADescription, const QString& AExecutable,
                                                    const QString& AParametresLigneDeCommande,
                                                    const QString& ANomCompte, const QStringList& ADependances,
                                                    bool AAjouterPrefixeTalmeo, bool ADebutDiffere) {
  const IPtr<IGestionnaireServicesSysteme> gestionnaire = Gestionnaire();
  if (!gestionnaire) return ENOSYS;
  TypeDefinitionServiceSysteme definition;
  definition.Nom = AIdentifiant;
  // ListerServicesTalmeo recognises services by this prefix alone. One installed without it is
  // neither listed nor removed by DesinstallerServicesTalmeo, and must be handled by its name.
  definition.Titre = AAjouterPrefixeTalmeo ? PrefixeTitreServicesTalmeo + ATitre : ATitre;
  definition.Description = ADescription;
  definition.LigneDeCommande = LigneDeCommandeService(AExecutable, AParametresLigneDeCommande);
  definition.Dependances = ADependances;
  // The account's password is the system's business: a unit names its user and keeps no password.
  definition.Compte = ANomCompte;
  definition.Automatique = true;
  definition.DebutDiffere = ADebutDiffere;
  definition.DelaisRedemarrageMs = DelaisRedemarrageMs;
  definition.RemiseAZeroEchecsS = RemiseAZeroEchecsS;
  // A definition a unit file cannot carry is refused as the system refuses a service: by the answer.
  try {
    // Checked before the manager is called, so that an incorrect name or text comes back as EINVAL
    // like the other error codes and no exception crosses this method.
    VerifierDefinitionServiceSysteme(definition);
  } catch (const Exception&) {
    return EINVAL;
  }
  return gestionnaire->Installer(definition);
}

// False covers a missing manager as well as any error of the removal; the cause is not kept.
bool TServiceControlManager::DesinstallerServiceNT(const QString& AIdentService) {
  const IPtr<IGestionnaireServicesSysteme> gestionnaire = Gestionnaire();
  return gestionnaire && gestionnaire->Supprimer(AIdentService) == 0;
}

void TServiceControlManager::DesinstallerServicesTalmeo(const QString& ACritereTitre, const IPtr<IAttente>& AAttente,
                                                        QString& AMessage) {
  AMessage.clear();
  // The list is complete before the first removal, so removing services does not disturb the loop.
  for (const TypeInfosServiceNT& service : ListerServicesTalmeo(ACritereTitre, QString(), true)) {
    // The result is ignored on purpose: the message reports the state read again afterwards, which
    // also tells of a service that is still there.
    DesinstallerServiceNT(service.Ident);
    // Leaves the system a second to settle before the state is read. Without a wait object, the
    // state is read at once.
    if (AAttente) AttendreDelai(AAttente, AttenteEtatMs, 0);
    const TTexteUtilisateur* texte = nullptr;
    switch (EtatDuServiceNT(service.Ident)) {
      case 0: texte = &ServiceControlManager_RS_NTServiceEstSupprime; break;
      case SERVICE_STOPPED: texte = &ServiceControlManager_RS_NTServiceEstArrete; break;
      case SERVICE_START_PENDING: texte = &ServiceControlManager_RS_NTServiceDemarre; break;
      case SERVICE_STOP_PENDING: texte = &ServiceControlManager_RS_NTServiceSArrete; break;
      case SERVICE_RUNNING: texte = &ServiceControlManager_RS_NTServiceEstDemarre; break;
      case SERVICE_CONTINUE_PENDING: texte = &ServiceControlManager_RS_NTServiceReDemarre; break;
      case SERVICE_PAUSE_PENDING: texte = &ServiceControlManager_RS_NTServiceVaEtreSuspendu; break;
      case SERVICE_PAUSED: texte = &ServiceControlManager_RS_NTServiceEstSuspendu; break;
      default: break;
    }
    // A state outside the cases above adds no line to the message.
    if (texte) AjouterLigne(AMessage, Format(*texte, {service.Titre}));
  }
}

bool TServiceControlManager::GetInfosServiceNT(const QString& AIdentifiantServiceNT,
                                               TypeInfosServiceNT& AInfosServiceNT) {
  const IPtr<IGestionnaireServicesSysteme> gestionnaire = Gestionnaire();
  if (!gestionnaire) return false;
  return GetInfosServiceNT(gestionnaire, AIdentifiantServiceNT, AInfosServiceNT, true);
}

bool TServiceControlManager::GetInfosServiceNT(const IPtr<IGestionnaireServicesSysteme>& AGestionnaire,
                                               const QString& AIdentifiantServiceNT,
                                               TypeInfosServiceNT& AInfosServiceNT, bool AAvecVersion) {
  // Cleared first, so that a false answer never leaves the values of an earlier service in place.
  AInfosServiceNT = TypeInfosServiceNT();
  TypeStatutServiceSysteme statut;
  // Just ENOENT counts as no such service. With another failure of the status, the method goes on
  // and still returns what the configuration says.
  if (!AGestionnaire || AGestionnaire->LireStatut(AIdentifiantServiceNT, statut) == ENOENT) return false;
  AInfosServiceNT.Ident = AIdentifiantServiceNT;
  AInfosServiceNT.ModeDemarrage = 5;
  TypeConfigServiceSysteme config;
  if (AGestionnaire->LireConfiguration(AIdentifiantServiceNT, config) == 0) {
    AInfosServiceNT.ModeDemarrage = config.ModeDemarrage;
    // This is the whole command line, quotes and parameters included, so a caller that wants the
    // path must extract it.
    AInfosServiceNT.Executable = config.LigneDeCommande;
    AInfosServiceNT.Titre = config.Titre;
    AInfosServiceNT.Description = config.Description;
    if (AAvecVersion) {
      const QString executable = ExecutableDeLaLigne(config.LigneDeCommande);
      // The version is a secondary detail: a missing file or a failed read leaves it empty and the
      // rest of the information is still returned.
      if (!executable.isEmpty() && QFile::exists(executable)) {
        try {
          AInfosServiceNT.Version = VersionFichier(executable);
        } catch (...) {
          AInfosServiceNT.Version = TypeVersion();
        }
      }
    }
  }
  AInfosServiceNT.Etat = statut.Etat;
  return true;
}

QList<TypeInfosServiceNT> TServiceControlManager::ListerServicesTalmeo(const QString& ACritereTitre,
                                                                       const QString& AFichierExe,
                                                                       bool AAvecVersionExe) {
  QList<TypeInfosServiceNT> resultat;
  const IPtr<IGestionnaireServicesSysteme> gestionnaire = Gestionnaire();
  if (!gestionnaire) return resultat;
  TListeServices liste;
  liste.Charger(gestionnaire, 0);
  for (uint32_t i = 1; i <= liste.NombreServices(); ++i) {
    const TListeServices::Entree* entree = liste.GetService(i);
    // The title and name filters come first because they use what is already loaded; the survivors
    // cost another status and configuration read, and possibly a file read.
    if (!entree->Titre.startsWith(PrefixeTitreServicesTalmeo)) continue;
    // The criterion may stand anywhere in the title or the name, with its case respected.
    if (!ACritereTitre.isEmpty() && !entree->Titre.contains(ACritereTitre) && !entree->Nom.contains(ACritereTitre))
      continue;
    TypeInfosServiceNT infos;
    // Passes over a service removed since the names were read.
    if (!GetInfosServiceNT(gestionnaire, entree->Nom, infos, AAvecVersionExe)) continue;
    if (!AFichierExe.isEmpty()) {
      // An unquoted line is kept whole, parameters included, which is enough since just its
      // beginning is compared.
      QString chemin = infos.Executable;
      if (chemin.startsWith(u'"')) {
        const qsizetype fin = chemin.indexOf(u'"', 1);
        chemin = fin < 0 ? chemin.mid(1) : chemin.mid(1, fin - 1);
      }
      // Compares beginnings without regard to case, so a folder works as a filter: /opt/orq/ keeps
      // /opt/orq/serveur.
      if (!chemin.toLower().startsWith(AFichierExe.toLower())) continue;
    }
    // Insertion in title order: with A and C in place, B goes to position 1. A title equal to one
    // already there is put before it.
    qsizetype position = 0;
    while (position < resultat.size() && resultat[position].Titre < infos.Titre) ++position;
    resultat.insert(position, infos);
  }
  return resultat;
}

// A service whose status cannot be read counts as not installed, since EtatDuServiceNT answers 0
// for it too.
bool TServiceControlManager::ServiceNTEstInstalle(const QString& AIdentService) {
  return EtatDuServiceNT(AIdentService) != 0;
}

uint32_t TServiceControlManager::EtatDuServiceNT(const QString& AIdentService) {
  const IPtr<IGestionnaireServicesSysteme> gestionnaire = Gestionnaire();
  TypeStatutServiceSysteme statut;
  if (!gestionnaire || gestionnaire->LireStatut(AIdentService, statut) != 0) return 0;
  return statut.Etat;
}

// The requested state 0 means removal. Raises without a manager, for an unknown service (even when
// removal is asked) or when the command is refused; returns false when the command was accepted
// but the state reached is another one. AEtatObtenu then holds the last state read.
bool TServiceControlManager::ChangerEtatServiceNT(const QString& AIdentService, uint32_t AEtatDemande,
                                                  const IPtr<IAttente>& AAttente, uint32_t& AEtatObtenu,
                                                  uint32_t& AExitCodeSpecifique) {
  AExitCodeSpecifique = 0;
  AEtatObtenu = 0;
  const IPtr<IGestionnaireServicesSysteme> gestionnaire = Gestionnaire();
  if (!gestionnaire) LeverErreur(EACCES, "OpenSCManager");
  TypeStatutServiceSysteme statut;
  const int lecture = gestionnaire->LireStatut(AIdentService, statut);
  if (lecture == ENOENT) LeverErreur(lecture, "OpenService");
  AEtatObtenu = lecture == 0 ? statut.Etat : 0;
  if (AEtatObtenu == AEtatDemande) return true;

  switch (AEtatDemande) {
    case 0:
      if (const int code = gestionnaire->Supprimer(AIdentService)) LeverErreur(code, "DeleteService");
      break;
    case SERVICE_STOPPED:
      if (const int code = gestionnaire->Arreter(AIdentService)) {
        // A service already stopping cannot take the control: it is waited for like the others.
        TypeStatutServiceSysteme etat;
        // The status is read afresh because the service may have begun to stop since the first
        // read. In any other state, the original error code is raised.
        if (gestionnaire->LireStatut(AIdentService, etat) != 0 || etat.Etat != SERVICE_STOP_PENDING)
          LeverErreur(code, "ControlService");
      }
      break;
    case SERVICE_RUNNING:
      if (const int code = gestionnaire->Demarrer(AIdentService)) LeverErreur(code, "StartService");
      break;
    // Other states send no command: the method just waits for pending states to end and compares.
    default: break;
  }

  const auto interroger = [&] {
    // Reset before reading, so that a failed read gives state 0 and no stale checkpoint. State 0
    // ends the wait, and is the expected result of a removal.
    statut = TypeStatutServiceSysteme();
    AEtatObtenu = gestionnaire->LireStatut(AIdentService, statut) == 0 ? statut.Etat : 0;
  };
  // The pause comes before the first read because a resting state ends the wait at once: a service
  // still read as stopped after this second counts as a failed start.
  AttendreDelai(AAttente, AttenteEtatMs, 0);
  interroger();
  // The delay is taken once, from this first read; later hints do not change it.
  const int64_t delai = statut.DelaiIndicatifMs != 0 ? statut.DelaiIndicatifMs : DelaiIndicatifParDefautMs;
  int64_t echeance = Horloge().TickCount() + delai;
  uint32_t pointControle = statut.PointControle;
  while (EtatEnAttente(AEtatObtenu)) {
    AttendreDelai(AAttente, AttenteEtatMs, 0);
    interroger();
    // A higher checkpoint proves progress and gives a full new delay, so the total wait has no
    // fixed limit. With the default 10 s, a checkpoint going from 1 to 2 after 8 s moves the
    // deadline to about 18 s; without it, the loop ends at the first poll past 10 s.
    if (statut.PointControle > pointControle) {
      echeance = Horloge().TickCount() + delai;
      pointControle = statut.PointControle;
    } else if (Horloge().TickCount() > echeance) {
      break;
    }
  }
  // After a timeout the state is still a pending one, so the comparison gives false.
  const bool reussi = AEtatObtenu == AEtatDemande;
  // Given for a failed start alone, from the last status read; in the other cases it stays 0.
  if (!reussi && AEtatDemande == SERVICE_RUNNING) AExitCodeSpecifique = statut.CodeSortieSpecifique;
  return reussi;
}
