/*
 * Starts programs, hands files and addresses to the desktop's opener, and follows the started
 * process to its end. Commande turns a verb and a file into a command line, Demarrer spawns it,
 * and TProcessusExterne then owns the pid and must reap it. LancerProcessusEtAttendre waits for
 * the end through a wait service when it is given one, else by polling; OuvrirAvecBureau follows
 * the opener with a timer instead, without blocking. Until the launch has succeeded, errno carries
 * the cause of a failure from the helpers up to the callers.
 */
#include "Application/Systeme/ProcessusExterne.h"

#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/Horloge.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// While the caller waits without a wait service, the program's end is looked at least this often.
constexpr uint32_t PeriodeVerificationBloquante = 50;
// The check period of a wait through the wait service; the end of the program wakes it sooner.
constexpr int64_t PeriodeVerificationAttente = 1000;
// How long a click waits for the file manager to show a file.
constexpr int DelaiGestionnaireFichiersMs = 3000;

// The descriptor becomes readable when the process ends, which lets poll wait for it. With -1 the
// end is still found, by the periodic checks alone.
int OuvrirDescripteurProcessus(pid_t pid) {
#ifdef SYS_pidfd_open
  const long fd = ::syscall(SYS_pidfd_open, pid, 0);
  if (fd >= 0) {
    ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    return static_cast<int>(fd);
  }
#endif
  return -1;
}

// A program ended by a signal gets 128 plus the signal's number, as in a shell: SIGKILL (9) gives
// 137.
uint32_t CodeDepuisStatut(const siginfo_t& info) {
  if (info.si_code == CLD_EXITED) return static_cast<uint32_t>(info.si_status);
  return 128u + static_cast<uint32_t>(info.si_status);
}

// The isFile test matters because folders usually carry the execute permission too.
bool EstProgramme(const QString& chemin) {
  const QFileInfo info(chemin);
  return info.isFile() && info.isExecutable();
}

// The program and arguments that carry out the verb on the file; false (errno set) when nothing can.
bool Commande(const QString& fichier, const QStringList& parametres, const QString& verbe, QString& programme,
              QStringList& arguments) {
  // Each refusal here sets errno, since LancerProcessus builds its error from it.
  if (fichier.isEmpty()) {
    errno = ENOENT;
    return false;
  }
  // An address with its scheme ("https://…", "mailto:…") goes to the desktop's opener as it is: it is no path.
  const QUrl url(fichier, QUrl::StrictMode);
  // A scheme of one letter is not taken for an address, so "C:" at the start of a text does not
  // count as one.
  const bool adresse = url.isValid() && url.scheme().size() > 1 && fichier.startsWith(url.scheme() + u':');
  const bool avecChemin = !adresse && fichier.contains(QLatin1Char('/'));
  // A text with a "/" must itself be an executable file; a bare name is looked up in PATH.
  const QString executable = avecChemin ? (EstProgramme(fichier) ? fichier : QString())
                                        : QStandardPaths::findExecutable(fichier);
  if (verbe.compare(u"runas", Qt::CaseInsensitive) == 0) {
    if (executable.isEmpty()) {
      errno = ENOENT;
      return false;
    }
    programme = QStringLiteral("pkexec");
    // The path is made absolute because the child may change folder before it runs: a relative one
    // would then name another file.
    arguments = QStringList{QFileInfo(executable).absoluteFilePath()} + parametres;
    return true;
  }
  if (verbe.compare(u"explore", Qt::CaseInsensitive) == 0) {
    if (!QFileInfo(fichier).isDir()) {
      errno = ENOTDIR;
      return false;
    }
    programme = QStringLiteral("xdg-open");
    arguments = {fichier};
    return true;
  }
  if (!verbe.isEmpty() && verbe.compare(u"open", Qt::CaseInsensitive) != 0) {
    errno = EINVAL;
    return false;
  }
  // An executable file is run with the parameters, not shown by the desktop.
  if (!executable.isEmpty()) {
    programme = executable;
    arguments = parametres;
    return true;
  }
  // A name without folder that PATH does not know is a missing program, not a document.
  if (!avecChemin && !fichier.contains(QLatin1Char(':'))) {
    errno = ENOENT;
    return false;
  }
  // Testing now gives the caller ENOENT at once, instead of an exit code from the opener later.
  if (avecChemin && !QFileInfo::exists(fichier)) {
    errno = ENOENT;
    return false;
  }
  programme = QStringLiteral("xdg-open");
  // A document goes to the opener alone; the caller's parameters are dropped.
  arguments = {fichier};
  return true;
}

// Starts the program; its pid, or -1 with errno set.
pid_t Demarrer(const QString& programme, const QStringList& arguments, const QString& dossier) {
  // Owns the bytes that argv points into, so it must stay alive and unchanged until posix_spawnp
  // has returned.
  std::vector<QByteArray> octets;
  octets.reserve(static_cast<size_t>(arguments.size()) + 1);
  octets.push_back(QFile::encodeName(programme));
  for (const QString& argument : arguments) octets.push_back(argument.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& o : octets) argv.push_back(o.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const QByteArray dossierOctets = QFile::encodeName(dossier);
  // The change of folder takes place in the child only; this process keeps its own.
  if (!dossier.isEmpty()) posix_spawn_file_actions_addchdir_np(&actions, dossierOctets.constData());
  posix_spawnattr_t attributs;
  posix_spawnattr_init(&attributs);
  // The child starts with the default signal dispositions and an empty mask, whatever this thread blocks.
  sigset_t masque;
  sigemptyset(&masque);
  posix_spawnattr_setsigmask(&attributs, &masque);
  // An ignored signal stays ignored across exec, so these three are put back to their default
  // action explicitly.
  sigset_t defaut;
  sigemptyset(&defaut);
  sigaddset(&defaut, SIGPIPE);
  sigaddset(&defaut, SIGINT);
  sigaddset(&defaut, SIGTERM);
  posix_spawnattr_setsigdefault(&attributs, &defaut);
  // Without these flags the mask and the set of default signals given above would be disregarded.
  posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  // Looks the program up in PATH when its name has no "/", as for "xdg-open" and "pkexec". It
  // returns its error number rather than reporting it through errno.
  const int erreur = posix_spawnp(&pid, argv.front(), &actions, &attributs, argv.data(), environ);
  posix_spawnattr_destroy(&attributs);
  posix_spawn_file_actions_destroy(&actions);
  if (erreur != 0) {
    // Set after the two destroy calls, so that they cannot overwrite it.
    errno = erreur;
    return -1;
  }
  return pid;
}

// Wakes a wait service when the program ends, so that the wait does not last until its next check.
class TReveilFinProcessus {
 public:
  // Starts a thread that sleeps until either the program ends or the destructor writes to FArret.
  // Without a descriptor no thread starts, and the wait relies on its periodic check.
  TReveilFinProcessus(int descripteurFin, const IPtr<IAttente>& attente) {
    if (descripteurFin < 0) return;
    FArret = ::eventfd(0, EFD_CLOEXEC);
    if (FArret < 0) return;
    // The captures are copies: the thread never touches this object's members.
    FFil = std::thread([descripteurFin, arret = FArret, attente] {
      pollfd attentes[2] = {{descripteurFin, POLLIN, 0}, {arret, POLLIN, 0}};
      for (;;) {
        if (::poll(attentes, 2, -1) < 0) {
          if (errno == EINTR) continue;
          return;
        }
        // When only the stop descriptor is ready, the thread leaves without waking anyone.
        if (attentes[0].revents != 0) attente->Reveiller(nullptr);
        return;
      }
    });
  }
  ~TReveilFinProcessus() {
    if (FArret < 0) return;
    // An eventfd takes a write of exactly eight bytes; any count above zero makes it readable and
    // ends the poll.
    const uint64_t un = 1;
    [[maybe_unused]] const ssize_t ecrit = ::write(FArret, &un, sizeof un);
    // The join comes before the close, so that the thread never polls a closed descriptor or one
    // whose number has been reused.
    if (FFil.joinable()) FFil.join();
    ::close(FArret);
  }
  TReveilFinProcessus(const TReveilFinProcessus&) = delete;
  TReveilFinProcessus& operator=(const TReveilFinProcessus&) = delete;

 private:
  // Stays at -1 when no thread was started; the destructor then has nothing to stop.
  int FArret = -1;
  std::thread FFil;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------------

TProcessusExterne::TProcessusExterne(pid_t pid)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FPid(pid), FDescripteur(OuvrirDescripteurProcessus(pid)) {}

// A child that has ended remains a zombie until it is waited for, so the destructor makes sure
// that someone does it, without blocking the caller.
TProcessusExterne::~TProcessusExterne() {
  if (FDescripteur >= 0) ::close(FDescripteur);
  if (FTermine || FPid <= 0) return;
  siginfo_t info{};
  // With WNOHANG the call also succeeds while the child still runs, leaving si_pid at 0; only a
  // matching pid means it has been reaped.
  if (::waitid(P_PID, static_cast<id_t>(FPid), &info, WEXITED | WNOHANG) == 0 && info.si_pid == FPid) return;
  // The thread takes a copy of the pid because this object is gone by the time the program ends.
  std::thread([pid = FPid] {
    siginfo_t fin{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &fin, WEXITED) < 0 && errno == EINTR) {
    }
  }).detach();
}

// Reaps the program the first time it is found ended and keeps the code: the system gives it only
// once, so later calls answer from FCode.
uint32_t TProcessusExterne::GetCodeSortie() {
  if (FTermine) return FCode;
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(FPid), &info, WEXITED | WNOHANG) < 0) {
    // Reaped elsewhere: nothing more can be learnt of it.
    if (errno == ECHILD) {
      // The real code is lost, so the end is recorded as a success, which also stops further
      // queries.
      FTermine = true;
      FCode = 0;
    }
    return FCode;
  }
  // A success with si_pid at 0 means that the child has not ended yet.
  if (info.si_pid != FPid) return CodeProcessusActif;
  FTermine = true;
  FCode = CodeDepuisStatut(info);
  return FCode;
}

// Kills the program and waits for its end. One that had already ended keeps its own code.
void TProcessusExterne::Terminer(uint32_t code) {
  // This check also protects other processes: once reaped, a pid can be given to another program,
  // which kill would then hit. An unreaped one cannot be reused.
  if (GetCodeSortie() != CodeProcessusActif && FTermine) return;
  ::kill(FPid, SIGKILL);
  siginfo_t info{};
  // SIGKILL cannot be caught or ignored, so this blocking wait is normally short; it also reaps
  // the child.
  while (::waitid(P_PID, static_cast<id_t>(FPid), &info, WEXITED) < 0 && errno == EINTR) {
  }
  FTermine = true;
  // The caller's code replaces the 137 that the signal would give.
  FCode = code;
}

// ---------------------------------------------------------------------------------------------------------------

TConditionAttenteFinProcessus::TConditionAttenteFinProcessus(const IPtr<IProcessusExterne>& processus,
                                                             int64_t delaiMaxMs)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FProcessus(processus) {
  // A limit of zero or less sets no deadline.
  if (delaiMaxMs > 0) FEcheance = Horloge().TickCount() + delaiMaxMs;
}

// The tests run in order: the program's end, the application's stop, then the limit. A program
// that ended just as the limit passed thus keeps its own code. The first outcome is final, as
// FTermine answers every later call.
bool TConditionAttenteFinProcessus::AttenteTerminee(bool arretApplication, bool) {
  if (FTermine) return true;
  const uint32_t code = FProcessus->GetCodeSortie();
  if (code != CodeProcessusActif) {
    FCodeSortie = code;
    FTermine = true;
  } else if (arretApplication || ArretApplicationDemande()) {
    FInterrompu = true;
    FTermine = true;
    FProcessus->Terminer(0);
    FCodeSortie = 0;
  } else if (FEcheance >= 0 && Horloge().TickCount() > FEcheance) {
    FDelaiDepasse = true;
    FCodeSortie = CodeDelaiDepasse;
    FTermine = true;
    FProcessus->Terminer(CodeDelaiDepasse);
  }
  return FTermine;
}

// Packs the outcome in one number: the exit code in bits 0 to 31, the time-out in bit 32, the
// interruption in bit 40. A plain exit with code 2 gives 2; an interruption, whose code is 0,
// gives 0x10000000000.
uint64_t TConditionAttenteFinProcessus::GetResultat() {
  return static_cast<uint64_t>(FCodeSortie) | (static_cast<uint64_t>(FDelaiDepasse ? 1 : 0) << 32) |
         (static_cast<uint64_t>(FInterrompu ? 1 : 0) << 40);
}

// ---------------------------------------------------------------------------------------------------------------

bool LancerProcessus(const QString& fichier, const QStringList& parametres, const QString& dossier,
                     const QString& verbe, bool passerParametres, int32_t, bool leverException,
                     IPtr<IProcessusExterne>* processus) {
  QString programme;
  QStringList arguments;
  pid_t pid = -1;
  if (Commande(fichier, passerParametres ? parametres : QStringList(), verbe, programme, arguments))
    pid = Demarrer(programme, arguments, dossier);
  if (pid < 0) {
    // Saved at once, since building the message may change errno.
    const int erreur = errno;
    if (leverException)
      throw EOSError(Format(ProcessusExterne_RS_LancementImpossible_SDS, {fichier, erreur, TexteErreurSysteme(erreur)}),
                     erreur);
    return false;
  }
  // Without a holder the program is reaped in the background when it ends.
  const auto lance = CreerInterface<TProcessusExterne>(pid);
  if (processus) *processus = IPtr<IProcessusExterne>(lance);
  return true;
}

bool LancerProcessusEtAttendre(const QString& fichier, const QStringList& parametres, const QString& dossier,
                               const QString& verbe, bool passerParametres, int32_t affichage, bool leverException,
                               uint32_t& codeSortie, const IPtr<IAttente>& attente, int64_t delaiMaxMs) {
  codeSortie = 0;
  // Gives the windows back on every way out, including a failed launch and the exceptions below.
  // They are disabled before the program starts.
  struct TFenetres {
    IPtr<IAttente> attente;
    std::unique_ptr<TListeFenetresDesactivees> liste;
    ~TFenetres() {
      if (attente) attente->ReactiverFenetres(std::move(liste));
    }
  } fenetres{attente, attente ? attente->DesactiverFenetres() : nullptr};

  IPtr<IProcessusExterne> processus;
  if (!LancerProcessus(fichier, parametres, dossier, verbe, passerParametres, affichage, leverException, &processus))
    return false;

  if (attente) {
    // Kept under its concrete type, so that the outcome can be read from it after the wait.
    const auto condition = CreerInterface<TConditionAttenteFinProcessus>(processus, delaiMaxMs);
    {
      // The inner block ends the waking thread as soon as the wait is over, before the result is
      // read and while the process object still holds the descriptor open.
      TReveilFinProcessus reveil(processus->DescripteurFin(), attente);
      attente->Attendre(IPtr<IConditionFinDAttente>(condition), PeriodeVerificationAttente);
    }
    // The condition has already killed the program by then; codeSortie stays at 0.
    if (condition->Interrompu()) throw ExceptionArretApplication();
    codeSortie = condition->CodeSortie();
    // False means that the limit passed, with CodeDelaiDepasse as the code; a program that ends
    // with an error code still gives true.
    return !condition->DelaiDepasse();
  } else {
    // A plain blocking wait: the application's stop does not end it, only the end of the program or the limit.
    const int64_t echeance = delaiMaxMs > 0 ? Horloge().TickCount() + delaiMaxMs : -1;
    std::mutex verrou;
    std::condition_variable signal;
    std::unique_lock<std::mutex> tenu(verrou);
    for (;;) {
      const uint32_t code = processus->GetCodeSortie();
      if (code != CodeProcessusActif) {
        codeSortie = code;
        return true;
      }
      // Tested after the exit code, so that a program already ended is not reported as late.
      if (echeance >= 0 && Horloge().TickCount() > echeance) {
        processus->Terminer(CodeDelaiDepasse);
        codeSortie = CodeDelaiDepasse;
        return false;
      }
      // Nothing here notifies the signal and the predicate is false: this is only a pause between
      // two checks, taken through the clock.
      Horloge().Attendre(signal, tenu, PeriodeVerificationBloquante, [] { return false; });
    }
  }
}

// True only when the file manager sends a normal reply. No bus, an error reply or a time-out gives
// false, and the caller opens the folder instead.
bool MontrerFichierDansGestionnaire(const QString& chemin, const QDBusConnection& bus) {
  if (!bus.isConnected()) return false;
  QDBusMessage appel = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  appel << QStringList{QUrl::fromLocalFile(QFileInfo(chemin).absoluteFilePath()).toString(QUrl::FullyEncoded)}
        << QString();
  // A click waits for it: a file manager that does not answer soon is passed over for the folder.
  return QDBusConnection(bus).call(appel, QDBus::Block, DelaiGestionnaireFichiersMs).type() ==
         QDBusMessage::ReplyMessage;
}

namespace {

// The opener's exit codes: 1 a wrong command line, 2 a missing item, 3 no tool for it, 4 the tool failed.
QString TexteEchecOuvreur(const QString& element, uint32_t code) {
  switch (code) {
    case 2: return Format(ProcessusExterne_RS_ElementInexistant_S, {element});
    case 3: return Format(ProcessusExterne_RS_AucuneApplication_S, {element});
    default: return Format(ProcessusExterne_RS_OuvertureEchouee_S, {element});
  }
}

// How often the opener's end is looked for, and for how long: an opener that runs on (the application it started
// in the foreground) has found what opens the item.
constexpr int PeriodeSuiviOuvreurMs = 100;
// With one check every 100 ms, the follow-up stops at the 600th.
constexpr int DureeSuiviOuvreurMs = 60000;

}  // namespace

// Returns once the opener is started. A failed launch is reported before the return, a failure of
// the opener itself later, from the timer; without surEchec both go unreported to the caller.
void OuvrirAvecBureau(const QString& element, const QString& verbe, const TSurEchecOuverture& surEchec) {
  IPtr<IProcessusExterne> processus;
  if (!LancerProcessus(element, {}, {}, verbe, false, SW_SHOWNORMAL, false, &processus)) {
    // Read before any other call, which could change it.
    const int erreur = errno;
    qInfo("Ouverture de %s : %s", qUtf8Printable(element), qUtf8Printable(TexteErreurSysteme(erreur)));
    if (!surEchec) return;
    // A missing opener is tested first, because its launch also fails with ENOENT and would pass
    // for a missing item.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
      surEchec(Format(ProcessusExterne_RS_OuvreurAbsent_S, {element}));
    else if (erreur == ENOENT || erreur == ENOTDIR)
      surEchec(Format(ProcessusExterne_RS_ElementInexistant_S, {element}));
    else
      surEchec(Format(ProcessusExterne_RS_OuvertureEchouee_S, {element}));
    return;
  }
  // Nobody to tell, or no application to own the timer: the process object is released here, and
  // its destructor sees to the reaping.
  if (!surEchec || !QCoreApplication::instance()) return;
  auto* suivi = new QTimer(QCoreApplication::instance());
  suivi->setInterval(PeriodeSuiviOuvreurMs);
  auto tours = std::make_shared<int>(0);
  // The slot holds its own copies of the process, the texts and the callback, since this function
  // has returned when it runs. They are freed with the timer.
  QObject::connect(suivi, &QTimer::timeout, suivi, [suivi, processus, element, surEchec, tours] {
    const uint32_t code = processus->GetCodeSortie();
    if (code == CodeProcessusActif && ++*tours * PeriodeSuiviOuvreurMs < DureeSuiviOuvreurMs) return;
    suivi->stop();
    // The timer cannot be deleted directly inside its own slot, so its deletion waits for the
    // event loop.
    suivi->deleteLater();
    // An opener still running at the limit counts as a success, like code 0.
    if (code == CodeProcessusActif || code == 0) return;
    qInfo("Ouverture de %s : l'outil d'ouverture a rendu le code %u", qUtf8Printable(element), code);
    surEchec(TexteEchecOuvreur(element, code));
  });
  suivi->start();
}

// With surEchec, failures go to the callback; without it, a folder that cannot be opened raises
// EOSError.
void OuvrirExplorateurSur(const QString& chemin, const TSurEchecOuverture& surEchec) {
  const auto ouvrirDossier = [&surEchec](const QString& dossier) {
    if (surEchec)
      OuvrirAvecBureau(dossier, QStringLiteral("explore"), surEchec);
    else
      LancerProcessus(dossier, {}, {}, QStringLiteral("explore"), false, SW_SHOWNORMAL, true);
  };
  // A final "/" means the folder itself is to be opened, not shown inside its parent.
  if (chemin.endsWith(QLatin1Char('/'))) {
    ouvrirDossier(chemin);
    return;
  }
  // A file that no longer exists skips this step, and the folder that should hold it is opened.
  if (QFileInfo(chemin).isFile() && MontrerFichierDansGestionnaire(chemin, QDBusConnection::sessionBus())) return;
  // Without a file manager on the session bus, its folder opens.
  ouvrirDossier(QFileInfo(chemin).absolutePath() + QLatin1Char('/'));
}
