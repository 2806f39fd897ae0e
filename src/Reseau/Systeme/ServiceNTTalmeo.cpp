/*
 * Tells systemd how the running service process stands: ready, stopping or stopped with a reason
 * code. One process-wide state, guarded by a recursive lock, holds the current status; the setters
 * change it and turn it into notification lines for the channel. Demarrer or SignalerRaisonArret
 * creates that state, but only Demarrer gives it a channel, and without one no status goes out.
 * During a long stop a helper thread repeats the pending status from its own copy. Finaliser ends
 * that thread, sends the last status and frees everything, so it has to come after the other
 * calls.
 */
#include "Reseau/Systeme/ServiceNTTalmeo.h"

#include "Application/LigneDeCommande.h"
#include "Plateforme/Horloge.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <systemd/sd-daemon.h>

namespace {

constexpr int64_t PeriodeSignalementMs = 1000;
constexpr int64_t AttenteFinDispatcheurMs = 5000;

struct TEtatService {
  bool Lance = false;
  IPtr<INotificationServiceSysteme> HServiceStatus;  // none until the manager is told
  TypeServiceStatus Status;
  IPtr<IParametresServicesNT> Parametres;
  uint32_t EstimationTempsArret = 0;
  TypeRaisonArretServiceNT RaisonArret = RA_NonSpecifiee;
  std::unique_ptr<TThreadSignalementStatusEnCours> ThreadSignalement;
};

// Recursive because Demarrer calls Notification while already holding it. It guards the state, the
// replaced channel and the registration flag.
std::recursive_mutex VerrouEtat;
TEtatService* EtatService = nullptr;
IPtr<INotificationServiceSysteme>* NotificationEnPlace = nullptr;
bool Enregistre = false;

// Registers the class once for late finalisation, so that Finaliser gets to free the heap objects
// above. Callers hold VerrouEtat, which protects the flag.
void EnregistrerFinalisation() {
  if (!Enregistre) {
    Enregistre = true;
    TClasseFinalisable::Enregistrer(TSingletonServiceNTTalmeo::Classe(), cfFinalisationTardive);
  }
}

// A starting status with neither wait hint nor checkpoint produces no line, and then nothing is
// sent.
void Envoyer(TEtatService& etat) {
  const QString lignes = LignesNotificationStatut(etat.Status);
  if (etat.HServiceStatus && !lignes.isEmpty()) etat.HServiceStatus->Notifier(lignes);
}

// Joins the helper thread while the caller holds VerrouEtat. This cannot deadlock on that lock
// because Execute takes only its own FVerrou; keep it so.
void ArreterSignalement(TEtatService& etat) {
  if (etat.ThreadSignalement) {
    etat.ThreadSignalement->Arreter();
    etat.ThreadSignalement.reset();
  }
}

// Sleeps on the clock in force.
void Pause(int64_t ms) {
  // Nothing else can reach this condition variable and the predicate stays false, so only the
  // time-out ends the wait.
  std::mutex verrou;
  std::condition_variable cv;
  std::unique_lock attente(verrou);
  Horloge().Attendre(cv, attente, static_cast<uint32_t>(ms), [] { return false; });
}

}  // namespace

// The first argument 0 keeps NOTIFY_SOCKET in the environment, so later calls still find the
// manager. sd_notify answers 0 when that variable is not set and a negative number on failure;
// both give false.
bool TNotificationSystemd::Notifier(const QString& AEtat) { return sd_notify(0, AEtat.toUtf8().constData()) > 0; }

QString LignesNotificationStatut(const TypeServiceStatus& AStatus) {
  QStringList lignes;
  switch (AStatus.dwCurrentState) {
    case SERVICE_RUNNING: lignes << QStringLiteral("READY=1"); break;
    case SERVICE_STOP_PENDING:
    case SERVICE_STOPPED: lignes << QStringLiteral("STOPPING=1"); break;
    case SERVICE_START_PENDING:
    case SERVICE_CONTINUE_PENDING: break;
    default: break;
  }
  // The hint is in milliseconds and systemd wants microseconds. Widening before multiplying
  // matters: a hint of 5000000 gives 5000000000, which does not fit in 32 bits.
  if (AStatus.dwWaitHint != 0 && AStatus.dwCurrentState != SERVICE_STOPPED)
    lignes << QStringLiteral("EXTEND_TIMEOUT_USEC=%1").arg(static_cast<quint64>(AStatus.dwWaitHint) * 1000);
  if (AStatus.dwCurrentState == SERVICE_STOPPED && AStatus.dwServiceSpecificExitCode != 0)
    lignes << QStringLiteral("ERRNO=%1").arg(AStatus.dwServiceSpecificExitCode);
  if (AStatus.dwCheckPoint != 0) lignes << QStringLiteral("STATUS=Étape %1").arg(AStatus.dwCheckPoint);
  return lignes.join(u'\n');
}

// ---------------------------------------------------------------------------------------------------------------

TThreadSignalementStatusEnCours::TThreadSignalementStatusEnCours(const IPtr<INotificationServiceSysteme>& AHServiceStatus,
                                                                 const TypeServiceStatus& AServiceStatus,
                                                                 int64_t ATickcountMax)
    : FHServiceStatus(AHServiceStatus), FServiceStatus(AServiceStatus), FTickcountMax(ATickcountMax) {
  // Started in the body, once the other members are initialised, since Execute uses them straight
  // away.
  FThread = std::thread([this] { Execute(); });
}

TThreadSignalementStatusEnCours::~TThreadSignalementStatusEnCours() { Arreter(); }

void TThreadSignalementStatusEnCours::Execute() {
  std::unique_lock verrou(FVerrou);
  for (;;) {
    // The wait comes before the first send, so the first repeat goes out one period after the
    // start. Setting FFin ends the wait early.
    if (Horloge().Attendre(FEvenementFinSignalementStatusEnCours, verrou, PeriodeSignalementMs, [this] { return FFin; }))
      break;
    if (Horloge().TickCount() > FTickcountMax) break;
    // Only the thread's copy advances; the checkpoint in the shared state stays as it was when the
    // thread was made.
    ++FServiceStatus.dwCheckPoint;
    if (!FHServiceStatus || !FHServiceStatus->Notifier(LignesNotificationStatut(FServiceStatus))) break;
  }
  FTermine = true;
}

void TThreadSignalementStatusEnCours::Arreter() {
  {
    // Setting the flag under the lock keeps the thread from missing the wake-up between testing
    // the predicate and going to sleep.
    std::lock_guard verrou(FVerrou);
    FFin = true;
  }
  FEvenementFinSignalementStatusEnCours.notify_all();
  // The joinable test lets the destructor call this again after an explicit stop.
  if (FThread.joinable()) FThread.join();
}

bool TThreadSignalementStatusEnCours::Termine() {
  std::lock_guard verrou(FVerrou);
  return FTermine;
}

// ---------------------------------------------------------------------------------------------------------------

bool TSingletonServiceNTTalmeo::EstLance() {
  {
    std::lock_guard verrou(VerrouEtat);
    // Once a state exists its flag decides, and the command line is no longer looked at.
    if (EtatService) return EtatService->Lance;
  }
  for (int i = 0; i <= TLigneDeCommande::ParamCount(); ++i) {
    const QString argument = TLigneDeCommande::ParamStr(i);
    // Only one leading character is dropped, so "-SVC" matches but "--svc" does not.
    if ((argument.startsWith(u'-') || argument.startsWith(u'/')) &&
        QStringView(argument).mid(1).compare(QStringLiteral("svc"), Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}

void TSingletonServiceNTTalmeo::Demarrer(const IPtr<IParametresServicesNT>& AParametresServiceNT,
                                         uint32_t AEstimationTempsArret) {
  std::lock_guard verrou(VerrouEtat);
  EnregistrerFinalisation();
  if (!EtatService) EtatService = new TEtatService;
  EtatService->Lance = true;
  EtatService->Parametres = AParametresServiceNT;
  EtatService->EstimationTempsArret = AEstimationTempsArret;
  EtatService->HServiceStatus = Notification();
  // Starting again resets the status, but a stop reason already reported is kept.
  EtatService->Status = TypeServiceStatus();
  EtatService->Status.dwCurrentState = SERVICE_START_PENDING;
  Envoyer(*EtatService);
}

void TSingletonServiceNTTalmeo::ResetParametresServiceNT() {
  std::lock_guard verrou(VerrouEtat);
  if (EtatService) EtatService->Parametres = nullptr;
}

void TSingletonServiceNTTalmeo::SetStatutDemarre() {
  std::lock_guard verrou(VerrouEtat);
  if (!EtatService) return;
  // Stopped first, so that no pending status can follow READY=1. With checkpoint and hint at zero,
  // READY=1 is the only line sent.
  ArreterSignalement(*EtatService);
  EtatService->Status.dwCurrentState = SERVICE_RUNNING;
  EtatService->Status.dwCheckPoint = 0;
  EtatService->Status.dwWaitHint = 0;
  EtatService->Status.dwControlsAccepted = 1;  // stop
  Envoyer(*EtatService);
}

void TSingletonServiceNTTalmeo::SignalerRaisonArret(TypeRaisonArretServiceNT ARaison) {
  std::lock_guard verrou(VerrouEtat);
  EnregistrerFinalisation();
  // A reason can be reported before or without Demarrer; the state made here is not marked as
  // launched.
  if (!EtatService) EtatService = new TEtatService;
  EtatService->RaisonArret = ARaison;
}

void TSingletonServiceNTTalmeo::SetStatutArretEnCours(uint32_t AdwWaitHint) {
  std::lock_guard verrou(VerrouEtat);
  if (!EtatService || !EtatService->HServiceStatus) return;
  EtatService->Status.dwCurrentState = SERVICE_STOP_PENDING;
  EtatService->Status.dwControlsAccepted = 0;
  EtatService->Status.dwWaitHint = AdwWaitHint;
  // Each call counts as a new step. From checkpoint 0, a hint of 30000 sends STOPPING=1,
  // EXTEND_TIMEOUT_USEC=30000000 and "STATUS=Étape 1".
  ++EtatService->Status.dwCheckPoint;
  Envoyer(*EtatService);
}

void TSingletonServiceNTTalmeo::SignalementSCMArretEnCours() {
  std::lock_guard verrou(VerrouEtat);
  if (!EtatService || !EtatService->HServiceStatus) return;
  // At most one helper thread runs: an earlier one is ended before its replacement is made.
  ArreterSignalement(*EtatService);
  const uint32_t estimation = EtatService->EstimationTempsArret;
  EtatService->Status.dwCurrentState = SERVICE_STOP_PENDING;
  // Twice the sending period, so each message asks for 2000 ms while the next is due after 1000
  // ms, which leaves room for a late one.
  EtatService->Status.dwWaitHint = static_cast<uint32_t>(PeriodeSignalementMs * 2);
  EtatService->ThreadSignalement = std::make_unique<TThreadSignalementStatusEnCours>(
      EtatService->HServiceStatus, EtatService->Status, Horloge().TickCount() + estimation);
}

bool TSingletonServiceNTTalmeo::EstInstalle() {
  std::lock_guard verrou(VerrouEtat);
  // Without parameters there is no service name to look up, so the answer is false after
  // ResetParametresServiceNT too.
  if (!EtatService || !EtatService->Parametres) return false;
  return TServiceControlManager::ServiceNTEstInstalle(EtatService->Parametres->GetIdentifiant());
}

uint32_t TSingletonServiceNTTalmeo::Etat() {
  std::lock_guard verrou(VerrouEtat);
  return EtatService ? EtatService->Status.dwCurrentState : 0;
}

void TSingletonServiceNTTalmeo::Finaliser() {
  const int32_t ralentissement = OptionsLibrairies()->TempsRalentissementArretServiceWindows;
  // The option is in seconds: 3 waits 3000 ms. The pause comes before the lock is taken, so other
  // threads can still use the state and a running helper thread keeps reporting meanwhile.
  if (ralentissement > 0) Pause(static_cast<int64_t>(ralentissement) * 1000);
  std::lock_guard verrou(VerrouEtat);
  if (EtatService && EtatService->HServiceStatus) {
    // The helper thread must end before the final status, or it could send a pending one after it.
    ArreterSignalement(*EtatService);
    EtatService->Status.dwCurrentState = SERVICE_STOPPED;
    EtatService->Status.dwWaitHint = 0;
    EtatService->Status.dwCheckPoint = 0;
    // The reason indexes the code table, so the enum and the table must keep the same order and
    // size. RA_MiseAJour is 1 and gives ERRNO=1000; RA_NonSpecifiee gives 0 and no ERRNO line.
    EtatService->Status.dwServiceSpecificExitCode = CodesSortieRaisonArret[EtatService->RaisonArret];
    Envoyer(*EtatService);
  }
  delete EtatService;
  EtatService = nullptr;
  delete NotificationEnPlace;
  NotificationEnPlace = nullptr;
  // Cleared so that a later use registers the finalisation again.
  Enregistre = false;
}

void TSingletonServiceNTTalmeo::DefinirNotification(const IPtr<INotificationServiceSysteme>& ANotification) {
  std::lock_guard verrou(VerrouEtat);
  EnregistrerFinalisation();
  if (!NotificationEnPlace) NotificationEnPlace = new IPtr<INotificationServiceSysteme>();
  *NotificationEnPlace = ANotification;
}

IPtr<INotificationServiceSysteme> TSingletonServiceNTTalmeo::Notification() {
  std::lock_guard verrou(VerrouEtat);
  // A null channel put in place counts as none, which is how systemd's comes back. Demarrer keeps
  // the channel it got, so a later replacement does not affect a state already started.
  if (NotificationEnPlace && *NotificationEnPlace) return *NotificationEnPlace;
  return IPtr<INotificationServiceSysteme>(CreerInterface<TNotificationSystemd>());
}
