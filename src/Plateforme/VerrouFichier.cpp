#include "Plateforme/VerrouFichier.h"

#include "Plateforme/Horloge.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QMutex>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>

bool VerrouillerFichierEnEcriture(QFile& fichier) {
  const int descripteur = fichier.handle();
  return descripteur >= 0 && flock(descripteur, LOCK_EX | LOCK_NB) == 0;
}

namespace {

QMutex& VerrouDossier() {
  static QMutex verrou;
  return verrou;
}

QString& DossierVerrous() {
  static QString dossier;
  return dossier;
}

constexpr uint32_t PasDAttenteMs = 20;

// Who may write a guarded file: its owner, and its group and everyone as its write bits say. A file not made yet
// goes by its folder, whose writers may create it; a lock of no file is its process's user's alone.
struct TEcrivains {
  uid_t Proprietaire = ::geteuid();
  gid_t Groupe = 0;
  bool GroupeEcrit = false;
  bool TousEcrivent = false;
};

TEcrivains EcrivainsDe(const QString& fichierGarde) {
  TEcrivains ecrivains;
  if (fichierGarde.isEmpty()) return ecrivains;
  struct stat etat {};
  if (::stat(QFile::encodeName(fichierGarde).constData(), &etat) != 0 &&
      ::stat(QFile::encodeName(QFileInfo(fichierGarde).absolutePath()).constData(), &etat) != 0)
    return ecrivains;
  ecrivains.Proprietaire = etat.st_uid;
  ecrivains.Groupe = etat.st_gid;
  ecrivains.GroupeEcrit = (etat.st_mode & S_IWGRP) != 0;
  ecrivains.TousEcrivent = (etat.st_mode & S_IWOTH) != 0;
  return ecrivains;
}

// The lock file opens for its guarded file's writers alone: whoever may open it may hold it.
mode_t ModeVerrou(const TEcrivains& ecrivains) {
  return S_IRUSR | S_IWUSR | (ecrivains.GroupeEcrit ? S_IRGRP | S_IWGRP : 0) |
         (ecrivains.TousEcrivent ? S_IROTH | S_IWOTH : 0);
}

// True when a user who cannot write the guarded file may open the lock file (and so hold it against the writers):
// made by such a user, or open to a group or to everyone beyond the file's writers.
bool VerrouOuvertAuxAutres(const struct stat& verrou, const TEcrivains& ecrivains) {
  if (!S_ISREG(verrou.st_mode)) return true;
  if (ecrivains.TousEcrivent) return false;
  if (verrou.st_mode & (S_IROTH | S_IWOTH)) return true;
  const bool groupeEcrivain = ecrivains.GroupeEcrit && verrou.st_gid == ecrivains.Groupe;
  if ((verrou.st_mode & (S_IRGRP | S_IWGRP)) && !groupeEcrivain) return true;
  return verrou.st_uid != ::geteuid() && verrou.st_uid != ecrivains.Proprietaire && verrou.st_uid != 0 &&
         !groupeEcrivain;
}

// A fresh lock file put in place of a refused one, open; -1 where the folder does not let this process replace it
// (a folder whose sticky bit keeps another user's file).
int RemplacerVerrou(const QByteArray& chemin, mode_t mode) {
  QByteArray modele = chemin + ".XXXXXX";
  const int descripteur = ::mkostemp(modele.data(), O_CLOEXEC);
  if (descripteur < 0) return -1;
  if (::fchmod(descripteur, mode) != 0 || ::rename(modele.constData(), chemin.constData()) != 0) {
    ::unlink(modele.constData());
    ::close(descripteur);
    return -1;
  }
  return descripteur;
}

// True while the path still names the file open on the descriptor: a lock file replaced meanwhile is no lock.
bool MemeFichier(int descripteur, const QByteArray& chemin) {
  struct stat ouvert {};
  struct stat nomme {};
  return ::fstat(descripteur, &ouvert) == 0 && ::lstat(chemin.constData(), &nomme) == 0 &&
         ouvert.st_dev == nomme.st_dev && ouvert.st_ino == nomme.st_ino;
}

}  // namespace

void TVerrouNomme::DefinirDossier(const QString& dossier) {
  QMutexLocker verrou(&VerrouDossier());
  DossierVerrous() = dossier;
}

QString TVerrouNomme::Dossier() {
  QMutexLocker verrou(&VerrouDossier());
  // Qt makes that folder the user's alone (0700) or refuses it: never a folder that another user can write.
  return DossierVerrous().isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                                    : DossierVerrous();
}

TVerrouNomme::TVerrouNomme(const QString& nom) : FChemin(Dossier() + QStringLiteral("/Orq-") + nom + QStringLiteral(".verrou")) {}

TVerrouNomme::TVerrouNomme(const QString& nom, const QString& fichierGarde)
    : FChemin(QFileInfo(fichierGarde).absolutePath() + QStringLiteral("/.Orq-") + nom + QStringLiteral(".verrou")),
      FGarde(fichierGarde) {}

TVerrouNomme::~TVerrouNomme() {
  Liberer();
  if (FDescripteur >= 0) ::close(FDescripteur);
}

int TVerrouNomme::OuvrirFichierVerrou() const {
  const QByteArray chemin = QFile::encodeName(FChemin);
  const TEcrivains ecrivains = EcrivainsDe(FGarde);
  const mode_t mode = ModeVerrou(ecrivains);
  // Open for writing, never through a symbolic link: whoever cannot write the lock file cannot hold it.
  int descripteur = ::open(chemin.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, mode);
  if (descripteur < 0) return -1;
  struct stat etat {};
  if (::fstat(descripteur, &etat) != 0 || VerrouOuvertAuxAutres(etat, ecrivains)) {
    // A lock file that others may hold (made so by an earlier version, or planted by another user) is replaced;
    // whoever holds it holds nothing the writers share.
    ::close(descripteur);
    descripteur = RemplacerVerrou(chemin, mode);
    if (descripteur < 0 || ::fstat(descripteur, &etat) != 0) return descripteur;
  }
  // The modes the creation's umask took away, and the group of the guarded file's writers.
  if (etat.st_uid == ::geteuid()) {
    if ((etat.st_mode & 07777) != mode) ::fchmod(descripteur, mode);
    if (ecrivains.GroupeEcrit && etat.st_gid != ecrivains.Groupe &&
        ::fchown(descripteur, static_cast<uid_t>(-1), ecrivains.Groupe) != 0)
      ::fchmod(descripteur, S_IRUSR | S_IWUSR);
  }
  return descripteur;
}

bool TVerrouNomme::Acquerir(uint32_t delaiMs) {
  if (FTenu) return true;
  IHorloge& horloge = Horloge();
  const int64_t debut = horloge.TickCount();
  std::mutex mutex;
  std::condition_variable cv;
  for (;;) {
    if (FDescripteur < 0) {
      FDescripteur = OuvrirFichierVerrou();
      // Where this process cannot make, open or replace the lock file, it is no writer of the folder the lock
      // shares with the file, or another user keeps a lock file there that no writer may trust: it goes on
      // without one, as the writers replace the file whole (asked again next time: the folder may not exist yet).
      if (FDescripteur < 0) return FTenu = true;
    }
    if (::flock(FDescripteur, LOCK_EX | LOCK_NB) == 0) {
      if (MemeFichier(FDescripteur, QFile::encodeName(FChemin))) return FTenu = true;
      // Replaced by another writer since it was opened: the lock is the new file's.
      ::close(FDescripteur);
      FDescripteur = -1;
      continue;
    }
    if (delaiMs != 0xFFFFFFFFu && horloge.TickCount() - debut >= int64_t(delaiMs)) return false;
    std::unique_lock attente(mutex);
    horloge.Attendre(cv, attente, PasDAttenteMs, [] { return false; });
  }
}

void TVerrouNomme::Liberer() {
  if (!FTenu) return;
  if (FDescripteur >= 0) ::flock(FDescripteur, LOCK_UN);
  FTenu = false;
}
