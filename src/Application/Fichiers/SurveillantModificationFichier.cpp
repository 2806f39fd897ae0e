/*
 * Hands the outcome of secondary threads to services that are polled through Executer, so
 * callbacks run in the caller of Executer and not in the thread. One service waits for a thread to
 * end, removes itself from the registry, then lets its subclass process the result. The other
 * keeps a watcher thread that sleeps on inotify and raises an atomic flag, which Executer
 * consumes. A watcher that dies of an exception is reported once, dropped, and replaced after a
 * delay counted across later runs.
 */
#include "Application/Fichiers/SurveillantModificationFichier.h"

#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/Horloge.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

// ---- TServiceTraitementLongBloquantThreadSecondaire ----

TServiceTraitementLongBloquantThreadSecondaire::~TServiceTraitementLongBloquantThreadSecondaire() = default;

void TServiceTraitementLongBloquantThreadSecondaire::Lancer() {
  TServicesApplication::Ajouter(IPtr<IServiceTalmeo>(this), dsiIdle, psiIndifferent, true);
}

// Passing true changes nothing. Passing false blocks the caller until the thread ends, and
// TraiterFinThread is not called on this path.
void TServiceTraitementLongBloquantThreadSecondaire::SetActif(bool actif) {
  if (actif || !FThread) return;
  FThread->WaitFor();
  FThread.reset();
}

bool TServiceTraitementLongBloquantThreadSecondaire::Executer() {
  if (FThread && FThread->Finished()) {
    // Holds a reference while the registry gives up its own, since members are still used below.
    // Removal comes first so that a throwing TraiterFinThread cannot be run again.
    IPtr<IServiceTalmeo> garde(this);
    TServicesApplication::Enlever(garde);
    FThread->WaitFor();
    try {
      TraiterFinThread();
    } catch (...) {
      // The thread is freed and ApresFinThread runs on failure too, before the exception goes on
      // to the caller.
      FThread.reset();
      ApresFinThread();
      throw;
    }
    FThread.reset();
    ApresFinThread();
  }
  return true;
}

// ---- TThreadNotificationsFichier ----

namespace {

uint32_t MasqueInotify(uint32_t flags) {
  uint32_t masque = 0;
  if (flags & FILE_NOTIFY_CHANGE_FILE_NAME) masque |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
  if (flags & FILE_NOTIFY_CHANGE_DIR_NAME) masque |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
  if (flags & FILE_NOTIFY_CHANGE_ATTRIBUTES) masque |= IN_ATTRIB;
  // The folder is watched, so a file replaced by renaming or creating another over it counts as a
  // write. Flags 0x18 give these four events; flags that match no test give 0, which
  // inotify_add_watch refuses.
  if (flags & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE))
    masque |= IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE;
  return masque;
}

class TDescripteurSurveille {
 public:
  explicit TDescripteurSurveille(int d) : FD(d) {}
  ~TDescripteurSurveille() {
    if (FD >= 0) ::close(FD);
  }
  int FD;
};

}  // namespace

TThreadNotificationsFichier::TThreadNotificationsFichier(const QString& nomFichier, uint32_t flagNotifications)
    : TQzThread(nullptr, true), FNomFichier(nomFichier), FFlagNotifications(flagNotifications) {
  // Created before the thread starts: the counter stays readable once written, so a stop requested
  // before the thread reaches poll is not lost.
  FEvenementArret = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (FEvenementArret < 0) throw ExceptionDerniereErreurRes(ExceptionSysteme_RS_ErreurInterne_DSS, QStringLiteral("eventfd"));
}

TThreadNotificationsFichier::~TThreadNotificationsFichier() {
  // The thread must have ended before its descriptor is closed and its members are destroyed.
  ArreterSurveillance();
  if (FEvenementArret >= 0) ::close(FEvenementArret);
}

void TThreadNotificationsFichier::ArreterSurveillance() {
  if (Started() && !Finished()) {
    const uint64_t un = 1;
    [[maybe_unused]] const auto n = ::write(FEvenementArret, &un, sizeof un);
    WaitFor();
  }
}

void TThreadNotificationsFichier::Execute() {
  const QString dossier = QFileInfo(FNomFichier).absolutePath();
  TDescripteurSurveille notifications(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
  if (notifications.FD < 0 ||
      ::inotify_add_watch(notifications.FD, QFile::encodeName(dossier).constData(), MasqueInotify(FFlagNotifications)) < 0)
    throw ExceptionDerniereErreurRes(ExceptionSysteme_RS_ErreurInterne_DSS, QStringLiteral("inotify_add_watch"));
  // Signalled after the watch is in place, because Demarrer waits for this point before returning.
  SignalerFinInitialisation();
  const QByteArray chemin = QFile::encodeName(FNomFichier);
  for (;;) {
    pollfd attentes[2] = {{FEvenementArret, POLLIN, 0}, {notifications.FD, POLLIN, 0}};
    if (::poll(attentes, 2, -1) < 0) {
      if (errno == EINTR) continue;
      throw ExceptionDerniereErreurRes(ExceptionSysteme_RS_ErreurInterne_DSS, QStringLiteral("poll"));
    }
    if (attentes[0].revents) break;
    if (attentes[1].revents) {
      char tampon[4096];
      // Empties the non-blocking queue, otherwise poll would return at once again. Draining before
      // stat means a write arriving in between wakes the next poll.
      while (::read(notifications.FD, tampon, sizeof tampon) > 0) {
      }
      struct stat etat {};
      if (::stat(chemin.constData(), &etat) != 0)
        throw ExceptionDerniereErreurRes(ExceptionSysteme_RS_ErreurInterne_DSS, QStringLiteral("stat"));
      const int64_t ecriture = int64_t(etat.st_mtim.tv_sec) * 1000000000 + etat.st_mtim.tv_nsec;
      // Events for other files of the folder also arrive here; the time in nanoseconds filters
      // them (5 s and 20 ns give 5000000020). Any difference counts, even an older time.
      if (ecriture != FLastWriteTime) {
        FLastWriteTime = ecriture;
        FFichierModifie = true;
        ReveillerThreadPrincipal();
      }
    }
  }
}

// ---- TSurveillantModificationFichier ----

TSurveillantModificationFichier::TSurveillantModificationFichier(
    const QString& nomFichier, const IPtr<ITraitementSurModificationFichier>& traitement, uint32_t flagNotifications)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FTraitement(traitement),
      FNomFichier(nomFichier),
      FFlagNotifications(flagNotifications) {
  Demarrer();
}

TSurveillantModificationFichier::~TSurveillantModificationFichier() = default;

void TSurveillantModificationFichier::Demarrer() {
  FThread = CreerUnique<TThreadNotificationsFichier>(FNomFichier, FFlagNotifications);
  FThread->Start();
  try {
    FThread->AttendreFinInitialisation();
  } catch (const Exception& e) {
    // The thread has ended, and the handshake took its exception: kept for the treatment at the next run.
    FErreurDemarrage.reset(e.Clone());
  }
}

bool TSurveillantModificationFichier::Executer() {
  if (!FTraitement) return true;
  if (FThread) {
    if (FThread->Finished()) {
      const std::unique_ptr<Exception> erreurDemarrage = std::move(FErreurDemarrage);
      if (const Exception* erreur = erreurDemarrage ? erreurDemarrage.get() : FThread->GetExceptionNonGeree()) {
        // A local reference survives a call to Detacher made from inside SurErreur.
        const IPtr<ITraitementSurModificationFichier> traitement = FTraitement;
        // Empties FThread before the callback, so the restart is due even if it throws, while
        // keeping the thread object alive as long as its exception is in use.
        std::unique_ptr<TThreadNotificationsFichier> fini = std::move(FThread);
        // Clears the previous deadline, otherwise a second failure would restart at once. The next
        // run sets a new one: at tick 1000 it becomes 61000, and the first run from then on calls
        // Demarrer.
        FTickRedemarrage = 0;
        traitement->SurErreur(FNomFichier, *erreur);
      }
    } else if (FThread->PrendreModification()) {
      FTraitement->SurModification(FNomFichier);
    }
  } else if (FTickRedemarrage != 0) {
    if (Horloge().TickCount() >= FTickRedemarrage) Demarrer();
  } else {
    FTickRedemarrage = Horloge().TickCount() + DelaiRedemarrageMs;
  }
  return true;
}
