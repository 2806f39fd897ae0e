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
    : FChemin(QFileInfo(fichierGarde).absolutePath() + QStringLiteral("/.Orq-") + nom + QStringLiteral(".verrou")) {}

TVerrouNomme::~TVerrouNomme() {
  Liberer();
  if (FDescripteur >= 0) ::close(FDescripteur);
}

bool TVerrouNomme::Acquerir(uint32_t delaiMs) {
  if (FTenu) return true;
  if (FDescripteur < 0) {
    // flock needs no more than the right to read: every writer of the folder opens the lock file of another one.
    // Never through a symbolic link.
    FDescripteur = ::open(QFile::encodeName(FChemin).constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Where this process cannot make or open the lock file, it is no writer of the folder the lock shares with the
    // file: nothing to guard against (asked again next time: the folder may not exist yet).
    if (FDescripteur < 0) return FTenu = true;
  }
  IHorloge& horloge = Horloge();
  const int64_t debut = horloge.TickCount();
  std::mutex mutex;
  std::condition_variable cv;
  for (;;) {
    if (::flock(FDescripteur, LOCK_EX | LOCK_NB) == 0) return FTenu = true;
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
