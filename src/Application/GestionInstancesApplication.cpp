/*
 * Limits how many copies of an application run by means of file locks, and lets a refused copy
 * signal the holders through Unix datagram sockets. AcquerirInstance tries the copy names in order
 * and, at the first lock it gets, keeps the descriptor in FVerrou and starts listening.
 * VerifierInstanceUnique builds on it and, when no name is free, prepares the user's message and
 * may send a datagram to each copy's socket path. The holder filters and decodes these in
 * TraiterMessages, run by a socket notifier or called directly. Both sides compute the paths on
 * their own, so name, folder and digest must agree between processes.
 */
#include "Application/GestionInstancesApplication.h"

#include "Application/AvertissementsDemarrage.h"
#include "Application/Fichiers/QzFile.h"
#include "Application/Systeme/InfosSysteme.h"
#include "Objets/MethodesMathematique.h"
#include "Objets/PaysDistribution.h"
#include "Plateforme/AdresseSocketLocale.h"
#include "Plateforme/Format.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char EnteteMessage[] = "ORQ-INSTANCE ";
// A message is short: anything longer is not one.
constexpr qsizetype TailleMaxMessage = 64;

// The machine's folder: shared by every user, each one's files protected by the sticky bit.
bool DossierPartage(const QString& dossier) {
  const QByteArray chemin = QFile::encodeName(dossier);
  // The umask trims the mode given to mkdir, so chmod sets it again, but only on a folder just
  // created here.
  if (::mkdir(chemin.constData(), 01777) == 0) ::chmod(chemin.constData(), 01777);
  struct stat etat {};
  // lstat does not follow links, so a symbolic link under that name is not a directory and is
  // refused.
  if (::lstat(chemin.constData(), &etat) != 0) return false;
  return S_ISDIR(etat.st_mode) && (etat.st_uid == ::geteuid() || etat.st_uid == 0 || (etat.st_mode & S_ISVTX));
}

}  // namespace

QByteArray EcrireMessageInstance(const TypeMessageInstance& message) {
  // For instance {49152, 2} is written "ORQ-INSTANCE 49152 2".
  return QByteArray(EnteteMessage) + QByteArray::number(message.Message) + ' ' + QByteArray::number(message.Session);
}

bool LireMessageInstance(const QByteArray& octets, TypeMessageInstance& message) {
  // The longest valid message has 34 bytes: 13 for the header, two numbers of ten digits and one
  // space.
  if (octets.size() > TailleMaxMessage || !octets.startsWith(EnteteMessage)) return false;
  const QList<QByteArray> parties = octets.mid(static_cast<qsizetype>(std::strlen(EnteteMessage))).split(' ');
  // split keeps empty parts, so a doubled or trailing space gives more than two and the message is
  // refused.
  if (parties.size() != 2) return false;
  for (const QByteArray& partie : parties) {
    // One writing per number: no sign, no leading zero.
    if (partie.isEmpty() || partie.size() > 10 || (partie.size() > 1 && partie.front() == '0')) return false;
    for (const char c : partie)
      if (c < '0' || c > '9') return false;
  }
  bool ok1 = false;
  bool ok2 = false;
  const qulonglong numero = parties[0].toULongLong(&ok1);
  const qulonglong session = parties[1].toULongLong(&ok2);
  // Ten digits can reach 9999999999, beyond 32 bits, hence the range check after a 64-bit
  // conversion. The output is written only once both numbers have passed.
  if (!ok1 || !ok2 || numero > 0xFFFFFFFFull || session > 0xFFFFFFFFull) return false;
  message.Message = static_cast<uint32_t>(numero);
  message.Session = static_cast<uint32_t>(session);
  return true;
}

// ---------------------------------------------------------------------------------------------------------------

TGestionInstancesApplication::TGestionInstancesApplication(const IPtr<IInformationApplication>& informationApplication,
                                                           bool global, int32_t nombreNumeros, const QString& suffixe,
                                                           const QString& dossier)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FNomInstance(NomInstanceDe(informationApplication, global, nombreNumeros, suffixe)),
      FMessageInstance(MessageDe(FNomInstance)),
      FGlobal(global),
      FDossier(dossier.isEmpty() ? DossierInstances(global) : dossier) {}

TGestionInstancesApplication::~TGestionInstancesApplication() {
  // The notifier goes first so that it never watches a closed descriptor. The socket file is
  // removed while the lock is still held, otherwise it could be the next holder's new socket that
  // disappears.
  FNotification.reset();
  if (FSocket >= 0) {
    ::close(FSocket);
    ::unlink(QFile::encodeName(Chemin(FCopieTenue, ".sock")).constData());
  }
  // The lock goes with its descriptor; the file stays for the next copy.
  if (FVerrou >= 0) ::close(FVerrou);
}

QString TGestionInstancesApplication::NomInstanceDe(const IPtr<IInformationApplication>& informationApplication,
                                                    bool global, int32_t nombreNumeros, const QString& suffixe) {
  // Versions that differ within the first nombreNumeros numbers get different names, so their
  // copies are counted separately.
  const QString base =
      informationApplication->GetNomApplication() +
      TypeVersion(informationApplication->GetVersion(), nombreNumeros, true).EnChaine(QStringLiteral(".")) +
      CodePaysDistribution(informationApplication->GetPaysDistribution());
  return (global ? QStringLiteral("Global") : QStringLiteral("Local")) + QLatin1Char('\\') + base + suffixe;
}

uint32_t TGestionInstancesApplication::MessageDe(const QString& nom) {
  // A CRC of 0x12345678 leaves 0x1678 and gives 0xD678. The result is never 0, but two names can
  // share a number.
  return 0xC000u + TMethodesMathematique::Crc32(nom.toUtf8()) % 0x4000u;
}

QString TGestionInstancesApplication::DossierInstances(bool global) {
  // An unusable shared folder gives an empty text, whereas the private folder raises, and that
  // exception leaves the constructor.
  if (global) {
    const QString dossier = QDir::tempPath() + QStringLiteral("/orq-instances");
    return DossierPartage(dossier) ? dossier : QString();
  }
  return DossierPriveExecution(QStringLiteral("orq-instances"));
}

QString DossierPriveExecution(const QString& nom) {
  const QString execution = qEnvironmentVariable("XDG_RUNTIME_DIR");
  QString racine;
  // The runtime folder must be set, absolute and accepted as private; failing one of these falls
  // back to the cache folder instead of raising.
  if (!execution.isEmpty() && QDir::isAbsolutePath(execution) && DossierPriveUtilisateur(execution)) {
    racine = execution;
  } else {
    racine = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (racine.isEmpty() || !QDir::isAbsolutePath(racine) || !QDir().mkpath(racine))
      throw Exception(GestionInstancesApplication_RS_DossierNonPrive_S, {racine});
  }
  const QString dossier = racine + QLatin1Char('/') + nom;
  if (!DossierPriveUtilisateur(dossier)) throw Exception(GestionInstancesApplication_RS_DossierNonPrive_S, {dossier});
  return dossier;
}

QString CreerFichierPriveExecution(const QString& dossier, const QString& nomFichier, const QByteArray& contenu) {
  QString chemin;
  try {
    chemin = QDir(DossierPriveExecution(dossier)).filePath(nomFichier);
  } catch (const Exception&) {
    return QString();
  }
  // What the name held is dropped, a link itself and not what it points to; the new file is made exclusively.
  QFile::remove(chemin);
  QFile fichier(chemin);
  if (!CreerFichierPrive(fichier)) return QString();
  // flush brings out errors that buffering hides, such as a full disk. A partial file is deleted
  // so that the caller never receives the path of truncated content.
  if (fichier.write(contenu) != contenu.size() || !fichier.flush()) {
    fichier.close();
    QFile::remove(chemin);
    return QString();
  }
  return chemin;
}

QString TGestionInstancesApplication::NomCopie(int32_t copie) const {
  return copie <= 1 ? FNomInstance : FNomInstance + QString::number(copie);
}

QString TGestionInstancesApplication::Chemin(int32_t copie, const char* extension) const {
  // The name itself holds separators and spaces: the file is named after its digest.
  const QByteArray empreinte = QCryptographicHash::hash(NomCopie(copie).toUtf8(), QCryptographicHash::Sha256);
  // Twelve bytes make 24 hexadecimal digits whatever the name's length, which helps the socket
  // path fit the short limit that Unix addresses impose.
  return FDossier + QLatin1Char('/') + QString::fromLatin1(empreinte.left(12).toHex()) +
         QString::fromLatin1(extension);
}

bool TGestionInstancesApplication::TesterNomInstance(int32_t copie, bool garder) {
  // Without its folder no name can be held: every name counts as taken.
  if (FDossier.isEmpty()) return false;
  const QByteArray chemin = QFile::encodeName(Chemin(copie, ".lock"));
  // flock works on a descriptor opened for reading only. O_CLOEXEC matters because a child program
  // that inherited the descriptor would keep the lock after this process ends.
  const int fd = ::open(chemin.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, FGlobal ? 0644 : 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  // A probe closes its only descriptor, which releases the lock it just took and leaves the file
  // behind.
  if (!garder) {
    ::close(fd);
    return true;
  }
  FVerrou = fd;
  FCopieTenue = copie;
  return true;
}

bool TGestionInstancesApplication::AcquerirInstance(int32_t nombreMax) {
  if (FVerrou >= 0) return true;
  // The lowest free number wins: if copy 1 has ended while copy 2 runs, the next one started
  // becomes copy 1.
  for (int32_t copie = 1; copie <= nombreMax; ++copie) {
    if (TesterNomInstance(copie, true)) {
      Ecouter();
      return true;
    }
  }
  return false;
}

bool TGestionInstancesApplication::AutreInstanceEnCours(int32_t nombreMax) {
  for (int32_t copie = 1; copie <= nombreMax; ++copie) {
    // flock conflicts between two separate opens even within one process, so probing the name held
    // here would report this copy as another one.
    if (copie == FCopieTenue) continue;
    if (!TesterNomInstance(copie, false)) return true;
  }
  return false;
}

bool TGestionInstancesApplication::VerifierInstanceUnique(int32_t nombreMax, QString& message, bool diffuser) {
  message.clear();
  if (AcquerirInstance(nombreMax)) return true;
  message = nombreMax == 1 ? ImplGestionInstancesApplication_RS_MessageDeuxiemeLancement.Texte()
                           : Format(ImplGestionInstancesApplication_RS_MessageNiemeLancement, {nombreMax});
  if (diffuser && FMessageInstance != 0) Diffuser(nombreMax);
  return false;
}

void TGestionInstancesApplication::Diffuser(int32_t nombreMax) {
  const QByteArray octets = EcrireMessageInstance({FMessageInstance, IdentifiantSessionCourante()});
  // Non-blocking, so that a holder whose queue is full cannot hang the refused copy.
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  for (int32_t copie = 1; copie <= nombreMax; ++copie) {
    const TAdresseSocketLocale adresse(Chemin(copie, ".sock"));
    if (!adresse.Valide()) continue;
    // A copy that does not listen any more is simply not told.
    ::sendto(fd, octets.constData(), static_cast<size_t>(octets.size()), MSG_NOSIGNAL, adresse.Adresse(),
             adresse.Taille());
  }
  ::close(fd);
}

void TGestionInstancesApplication::Ecouter() {
  const QString chemin = Chemin(FCopieTenue, ".sock");
  const QByteArray cheminSysteme = QFile::encodeName(chemin);
  const TAdresseSocketLocale adresse(chemin);
  if (!adresse.Valide()) {
    // The copy runs, only deaf to the others' calls: the user is told why.
    SignalerAvertissementDemarrage(Format(AdresseSocketLocale_RS_Impossible_S, {chemin}));
    return;
  }
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  // The name is held: whatever lies there was left by a copy that ended.
  ::unlink(cheminSysteme.constData());
  const int un = 1;
  // SO_PASSCRED precedes bind so that every datagram that can arrive carries the sender's
  // credentials; TraiterMessages drops those without them.
  if (::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &un, sizeof un) != 0 ||
      ::bind(fd, adresse.Adresse(), adresse.Taille()) != 0) {
    ::close(fd);
    return;
  }
  // Sending to a Unix socket needs write permission on its file, which the umask would normally
  // deny to other users.
  if (FGlobal) ::chmod(cheminSysteme.constData(), 0666);
  FSocket = fd;
  // Without an application object there is no notifier, and messages wait until TraiterMessages is
  // called.
  if (QCoreApplication::instance()) {
    FNotification = std::make_unique<QSocketNotifier>(static_cast<qintptr>(fd), QSocketNotifier::Read);
    QObject::connect(FNotification.get(), &QSocketNotifier::activated, [this] { TraiterMessages(); });
  }
}

int TGestionInstancesApplication::TraiterMessages() {
  int traites = 0;
  if (FSocket < 0) return traites;
  for (;;) {
    // The extra byte exposes oversized messages: 65 bytes fit and fail the length check, and
    // longer ones set MSG_TRUNC.
    char tampon[TailleMaxMessage + 1];
    alignas(cmsghdr) char controle[CMSG_SPACE(sizeof(ucred))];
    iovec morceau{tampon, sizeof tampon};
    msghdr entete{};
    entete.msg_iov = &morceau;
    entete.msg_iovlen = 1;
    entete.msg_control = controle;
    entete.msg_controllen = sizeof controle;
    const ssize_t lus = ::recvmsg(FSocket, &entete, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    // An empty queue ends the loop here with EAGAIN; only an interrupted call is retried.
    if (lus < 0) {
      if (errno == EINTR) continue;
      return traites;
    }
    // The sender's identity comes from the system, not from the message.
    const ucred* expediteur = nullptr;
    for (cmsghdr* c = CMSG_FIRSTHDR(&entete); c; c = CMSG_NXTHDR(&entete, c))
      if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS)
        expediteur = reinterpret_cast<const ucred*>(CMSG_DATA(c));
    // Rejected datagrams are skipped rather than ending the loop, so that they do not hold up
    // those queued behind them.
    if (!expediteur || (!FGlobal && expediteur->uid != ::geteuid())) continue;
    if (entete.msg_flags & MSG_TRUNC) continue;
    TypeMessageInstance message;
    if (!LireMessageInstance(QByteArray(tampon, static_cast<qsizetype>(lus)), message)) continue;
    if (message.Message != FMessageInstance) continue;
    ++traites;
    // The loop reads FSocket again after this call, so the subscriber must not destroy this
    // object.
    if (FSurMessage) FSurMessage(message.Session);
  }
}
