#include "Plateforme/FichiersEntiers.h"

#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/Format.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a descriptor at the end of its scope.
struct TDescripteur {
  int Fd = -1;
  ~TDescripteur() {
    if (Fd >= 0) ::close(Fd);
  }
};

// The path written: a symbolic link's target, so that the link stays a link.
QString CheminEcrit(const QString& chemin) {
  const QFileInfo info(chemin);
  if (!info.isSymLink()) return chemin;
  const QString cible = info.symLinkTarget();
  return cible.isEmpty() ? chemin : cible;
}

bool EcrireTout(int fd, const QByteArray& octets) {
  const char* donnees = octets.constData();
  qsizetype reste = octets.size();
  while (reste > 0) {
    const ssize_t ecrits = ::write(fd, donnees, size_t(reste));
    if (ecrits < 0 && errno == EINTR) continue;
    if (ecrits <= 0) return false;
    donnees += ecrits;
    reste -= ecrits;
  }
  return true;
}

// "<name>.<pid>.<six letters or digits>": the writer's number first, then mkstemp's letters.
QRegularExpression MotifCopies(const QString& nom) {
  return QRegularExpression(u'^' + QRegularExpression::escape(nom) + QStringLiteral("\\.([0-9]{1,10})\\.[A-Za-z0-9]{6}$"));
}

// The copies the earlier writer made (the toolkit's saved file: the name, a dot and six letters or digits), which
// name no writer. A save lasts milliseconds: one left alone ten minutes is a cut save's.
QRegularExpression MotifAnciennesCopies(const QString& nom) {
  return QRegularExpression(u'^' + QRegularExpression::escape(nom) + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
}
constexpr qint64 AgeAncienneCopieAbandonnee = 10 * 60;  // seconds

bool ProcessusEnVie(qint64 pid) {
  if (pid <= 0 || pid > INT32_MAX) return false;
  return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

QString TLectureFichier::Cause(const QString& chemin, int64_t tailleMaximale) const {
  switch (Echec) {
    case TEchecLectureFichier::Aucun: return {};
    case TEchecLectureFichier::PasUnFichier:
      // A folder says so in the system's words, as a failed open of one does.
      return QFileInfo(chemin).isDir() ? TexteErreurFichier(chemin, EISDIR) : FichiersEntiers_RS_PasUnFichier.Texte();
    case TEchecLectureFichier::TropGrand:
      return Format(FichiersEntiers_RS_TropGrand_D, {int(tailleMaximale / (1024 * 1024))});
    case TEchecLectureFichier::Absent:
    case TEchecLectureFichier::Systeme: break;
  }
  return TexteErreurFichier(chemin, Code);
}

TLectureFichier LireFichierEntier(const QString& chemin, int64_t tailleMaximale) {
  TLectureFichier lecture;
  // Not blocking: a FIFO's open would wait for a writer. The kind is asked of what was opened, not of the name:
  // nothing can be swapped in between.
  TDescripteur fichier{::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (fichier.Fd < 0) {
    lecture.Code = errno;
    lecture.Echec = lecture.Code == ENOENT ? TEchecLectureFichier::Absent : TEchecLectureFichier::Systeme;
    return lecture;
  }
  struct stat etat {};
  if (::fstat(fichier.Fd, &etat) != 0) {
    lecture.Code = errno;
    lecture.Echec = TEchecLectureFichier::Systeme;
    return lecture;
  }
  if (!S_ISREG(etat.st_mode)) {
    lecture.Echec = TEchecLectureFichier::PasUnFichier;
    return lecture;
  }
  // The size announced is only a hint: the bytes read are what is counted (a file may grow while it is read).
  if (etat.st_size > tailleMaximale) {
    lecture.Echec = TEchecLectureFichier::TropGrand;
    return lecture;
  }
  QByteArray octets;
  octets.reserve(qsizetype(etat.st_size) + 1);
  char tampon[65536];
  for (;;) {
    const ssize_t lus = ::read(fichier.Fd, tampon, sizeof tampon);
    if (lus < 0 && errno == EINTR) continue;
    if (lus < 0) {
      lecture.Code = errno;
      lecture.Echec = TEchecLectureFichier::Systeme;
      return lecture;
    }
    if (lus == 0) break;
    if (octets.size() + lus > tailleMaximale) {
      lecture.Echec = TEchecLectureFichier::TropGrand;
      return lecture;
    }
    octets.append(tampon, qsizetype(lus));
  }
  lecture.Octets = std::move(octets);
  return lecture;
}

int EcrireFichierEntier(const QString& chemin, const QByteArray& octets) {
  const QString cible = CheminEcrit(chemin);
  QByteArray modele = QFile::encodeName(cible) + '.' + QByteArray::number(qint64(::getpid())) + ".XXXXXX";
  TDescripteur copie{::mkostemp(modele.data(), O_CLOEXEC)};
  if (copie.Fd < 0) return errno;
  int code = 0;
  // The file's own rights when it exists, those a new file gets otherwise (mkstemp makes it private).
  struct stat etat {};
  if (::stat(QFile::encodeName(cible).constData(), &etat) == 0 && S_ISREG(etat.st_mode)) {
    if (::fchmod(copie.Fd, etat.st_mode & 07777) != 0) code = errno;
  } else {
    const mode_t masque = ::umask(0);
    ::umask(masque);
    if (::fchmod(copie.Fd, 0666 & ~masque) != 0) code = errno;
  }
  if (code == 0 && !EcrireTout(copie.Fd, octets)) code = errno ? errno : EIO;
  if (code == 0 && ::fsync(copie.Fd) != 0) code = errno;
  if (code == 0 && ::rename(modele.constData(), QFile::encodeName(cible).constData()) != 0) code = errno;
  if (code != 0) ::unlink(modele.constData());
  return code;
}

int SupprimerCopiesOrphelines(const QString& chemin) {
  const QFileInfo info(CheminEcrit(chemin));
  const QRegularExpression motif = MotifCopies(info.fileName());
  const QRegularExpression motifAncien = MotifAnciennesCopies(info.fileName());
  const QDir dossier = info.absoluteDir();
  const QDateTime abandon = QDateTime::currentDateTimeUtc().addSecs(-AgeAncienneCopieAbandonnee);
  int supprimees = 0;
  for (const QString& nom : dossier.entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden)) {
    const QRegularExpressionMatch m = motif.match(nom);
    if (m.hasMatch()) {
      if (ProcessusEnVie(m.captured(1).toLongLong())) continue;
    } else if (!motifAncien.match(nom).hasMatch() ||
               QFileInfo(dossier.filePath(nom)).lastModified().toUTC() > abandon) {
      continue;
    }
    if (QFile::remove(dossier.filePath(nom))) ++supprimees;
  }
  return supprimees;
}
