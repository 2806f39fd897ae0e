#include "Plateforme/VerrouFichier.h"

#include "Plateforme/Horloge.h"

#include <QDir>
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
  return DossierVerrous().isEmpty() ? QDir::tempPath() : DossierVerrous();
}

TVerrouNomme::TVerrouNomme(const QString& nom) : FChemin(Dossier() + QStringLiteral("/Orq-") + nom + QStringLiteral(".verrou")) {}

TVerrouNomme::~TVerrouNomme() {
  Liberer();
  if (FDescripteur >= 0) ::close(FDescripteur);
}

bool TVerrouNomme::Acquerir(uint32_t delaiMs) {
  if (FTenu) return true;
  if (FDescripteur < 0) {
    // Readable and writable by every user, as the lock is shared by the processes of all of them; never through a
    // symbolic link planted in the shared temporary folder.
    FDescripteur = ::open(QFile::encodeName(FChemin).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (FDescripteur < 0) return false;
    ::fchmod(FDescripteur, 0666);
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
  ::flock(FDescripteur, LOCK_UN);
  FTenu = false;
}
