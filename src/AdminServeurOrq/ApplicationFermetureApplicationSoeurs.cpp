#include "AdminServeurOrq/ApplicationFermetureApplicationSoeurs.h"

#include "Application/LigneDeCommande.h"
#include "Reseau/Systeme/GestionMessagesInterProcessus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int OuvrirPidfd(pid_t APid) { return static_cast<int>(::syscall(SYS_pidfd_open, APid, 0)); }
// A killed process cannot be given an exit code of our choosing here: its parent sees the signal instead.

bool TuerPidfd(int APidfd) { return ::syscall(SYS_pidfd_send_signal, APidfd, SIGKILL, nullptr, 0) == 0; }

// The process's executable, empty when it cannot be read. A copy whose program file was replaced since it started
// (an update installed over it) is still that program: the system then adds " (deleted)" to the path it reads.
QString ExecutableProcessus(pid_t APid) {
  static const QString Supprime = QStringLiteral(" (deleted)");
  QString chemin = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(APid));
  if (chemin.endsWith(Supprime)) chemin.chop(Supprime.size());
  return chemin;
}

void EcrireErreur(const QString& AMessage) { std::fprintf(stderr, "%s\n", qUtf8Printable(AMessage)); }

}  // namespace

bool TFermetureApplicationsSoeurs::AttendreFin(int APidfd, int32_t ADelaiMs) {
  pollfd attente{APidfd, POLLIN, 0};
  int resultat;
  do {
    resultat = ::poll(&attente, 1, ADelaiMs);
  } while (resultat < 0 && errno == EINTR);
  return resultat > 0;
}

int32_t TFermetureApplicationsSoeurs::FermerApplicationsSoeurs(const QString& AChemin, bool AChercherSeulement) {
  const pid_t moi = ::getpid();
  QStringList numeros = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  int32_t examines = 0;
  int32_t trouves = 0;
  for (const QString& nom : numeros) {
    bool ok = false;
    const pid_t pid = static_cast<pid_t>(nom.toInt(&ok));
    if (!ok || pid <= 0) continue;
    if (++examines > NombreMaxProcessusExamines) break;
    if (pid == moi) continue;
    // Held from here on: its number cannot go to another process while we look at it.
    const int pidfd = OuvrirPidfd(pid);
    if (pidfd < 0) continue;
    const QString chemin = ExecutableProcessus(pid);
    if (!chemin.isEmpty() && chemin.compare(AChemin, Qt::CaseInsensitive) == 0) {
      ++trouves;
      if (!AChercherSeulement) {
        DiffuserMessageInterProcessus(EnregistrerMessageInterProcessus(chemin, OIP_ArretDemande), false);
        // A copy that does not stop in time is killed; a failure to kill it is ignored.
        if (!AttendreFin(pidfd, DelaiArretApplicationSoeurMs)) TuerPidfd(pidfd);
      }
    }
    ::close(pidfd);
  }
  return trouves;
}

TApplicationFermetureApplicationSoeurs::TApplicationFermetureApplicationSoeurs(const QString& ACheminApplication)
    : TApplicationTalmeo(nullptr, nullptr, false), FCheminImpose(ACheminApplication) {}

void TApplicationFermetureApplicationSoeurs::Initialiser() {
  TApplicationTalmeo::Initialiser();
  FCheminCompletApplication = FCheminImpose.isEmpty() ? QCoreApplication::applicationFilePath() : FCheminImpose;
  FChercherSeulement = TLigneDeCommande::ParametrePresent(QStringLiteral("RechercherUniquement"));
}

void TApplicationFermetureApplicationSoeurs::Executer() {
  const int32_t trouves = Fermeture().FermerApplicationsSoeurs(FCheminCompletApplication, FChercherSeulement);
  SetCodeSortie(trouves > 0 && FChercherSeulement ? CodeSortieFermetureRechercheTrouvee : CodeSortieFermetureAutre);
}

void TApplicationFermetureApplicationSoeurs::ErreurInitialisation(const QString&, const QString& AMessage) {
  EcrireErreur(AMessage);
  SetCodeSortie(CodeSortieFermetureErreurInitialisation);
}

void TApplicationFermetureApplicationSoeurs::ErreurExecution(const QString&, const QString& AMessage) {
  EcrireErreur(AMessage);
  SetCodeSortie(CodeSortieFermetureErreurExecution);
}

void TApplicationFermetureApplicationSoeurs::ErreurTerminaison(const QString&, const QString& AMessage) {
  EcrireErreur(AMessage);
  SetCodeSortie(CodeSortieFermetureErreurTerminaison);
}
