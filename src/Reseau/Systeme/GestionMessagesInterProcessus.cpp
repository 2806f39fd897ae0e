/*
 * Carries short datagrams between processes of one user through Unix sockets, one socket per
 * receiver, each named by its process number in a common folder. A message name is hashed to an
 * identifier; the broadcast sends it to the sockets found in that folder, and the receiving side
 * hands it to its action only if the identifier was allowed beforehand. The folder's listing is
 * the sole register of who listens, so both the sender and a newly built receiver delete entries
 * that refuse a connection.
 */
#include "Reseau/Systeme/GestionMessagesInterProcessus.h"

#include "Application/AvertissementsDemarrage.h"
#include "Application/GestionInstancesApplication.h"
#include "Application/Systeme/InfosSysteme.h"
#include "Objets/MethodesMathematique.h"
#include "Plateforme/AdresseSocketLocale.h"
#include "Plateforme/Format.h"

#include <QDir>
#include <QLocale>
#include <QMutex>
#include <QSocketNotifier>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Guards the string below, which any thread may read or set.
QMutex VerrouDossier;
// Allocated once and not freed, so it stays usable while other static objects are being destroyed.
QString& DossierDefini() {
  static QString* const dossier = new QString;
  return *dossier;
}

constexpr int TailleMessage = 12;  // identifier (4), parameter (8), little-endian

// The receivers that nobody serves any longer (a copy killed without its end): a socket no process is bound to
// refuses a connection. Only the entries named as receivers are, by a process number.
void OublierRecepteursDisparus(const QDir& dossier) {
  // Sockets are listed only under QDir::System; QDir::Files alone would miss them.
  for (const QString& entree : dossier.entryList(QDir::System | QDir::Files)) {
    bool numero = false;
    entree.toLongLong(&numero);
    if (!numero) continue;
    const TAdresseSocketLocale adresse(dossier.filePath(entree));
    if (!adresse.Valide()) continue;
    const int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return;
    // Connecting a datagram socket sends nothing, so a live receiver notices nothing. Other errors
    // leave the entry in place.
    if (::connect(s, adresse.Adresse(), adresse.Taille()) != 0 && errno == ECONNREFUSED)
      QFile::remove(dossier.filePath(entree));
    ::close(s);
  }
}

}  // namespace

QString DossierRecepteursMessages() {
  {
    // The inner block releases the lock before the default folder is worked out.
    QMutexLocker verrou(&VerrouDossier);
    if (!DossierDefini().isEmpty()) return DossierDefini();
  }
  return DossierPriveExecution(QStringLiteral("orq-messages"));
}

void DefinirDossierRecepteursMessages(const QString& dossier) {
  QMutexLocker verrou(&VerrouDossier);
  DossierDefini() = dossier;
}

QString NomMessageInterProcessus(const QString& nom, TypeOperationInterProcessus operation) {
  return QLocale().toLower(nom) + u'#' + TypeInfo<TypeOperationInterProcessus>()->NomValeur(operation);
}

uint32_t EnregistrerMessageInterProcessus(const QString& nom, TypeOperationInterProcessus operation) {
  // The remainder is 0 to 0x3FFF, so the sum stays within 0xC000 to 0xFFFF and is not zero, the
  // value AutoriserMessages skips. A CRC of 0x12345678 leaves 0x1678 and gives 0xD678. Two names
  // can share an identifier.
  return 0xC000u + TMethodesMathematique::Crc32(NomMessageInterProcessus(nom, operation).toUtf8()) % 0x4000u;
}

int DiffuserMessageInterProcessus(uint32_t message, bool avecSession) {
  char donnees[TailleMessage];
  qToLittleEndian<uint32_t>(message, donnees);
  qToLittleEndian<uint64_t>(avecSession ? IdentifiantSessionCourante() : 0, donnees + 4);
  const QDir dossier(DossierRecepteursMessages());
  const QString moi = QString::number(getpid());
  const int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s < 0) return 0;
  int atteints = 0;
  for (const QString& entree : dossier.entryList(QDir::System | QDir::Files)) {
    if (entree == moi) continue;
    const TAdresseSocketLocale adresse(dossier.filePath(entree));
    if (!adresse.Valide()) continue;
    // MSG_DONTWAIT keeps a receiver with a full queue from blocking the broadcast: it misses this
    // message, is not counted and keeps its entry.
    if (::sendto(s, donnees, sizeof donnees, MSG_DONTWAIT, adresse.Adresse(), adresse.Taille()) == TailleMessage)
      ++atteints;
    else if (errno == ECONNREFUSED)
      QFile::remove(dossier.filePath(entree));  // a receiver whose process has gone
  }
  ::close(s);
  // Counts datagrams queued, not messages read or acted on.
  return atteints;
}

TRecepteurMessagesInterProcessus::TRecepteurMessagesInterProcessus(TAction action, QObject* parent)
    : QObject(parent), FAction(std::move(action)) {
  // Each early return below leaves FSocket at -1, so EstOuvert answers false and the object
  // receives nothing.
  const QString dossier = DossierRecepteursMessages();
  if (!QDir().mkpath(dossier)) return;
  FChemin = dossier + u'/' + QString::number(getpid());
  const TAdresseSocketLocale adresse(FChemin);
  if (!adresse.Valide()) {
    SignalerAvertissementDemarrage(Format(AdresseSocketLocale_RS_Impossible_S, {FChemin}));
    return;
  }
  // A file left by an earlier process with the same number would make bind fail, as the address
  // would be in use.
  QFile::remove(FChemin);
  OublierRecepteursDisparus(QDir(dossier));
  const int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s < 0) return;
  if (::bind(s, adresse.Adresse(), adresse.Taille()) != 0) {
    ::close(s);
    return;
  }
  // Set only once bind has succeeded, so the destructor removes the socket file only when this
  // object created it.
  FSocket = s;
  FNotificateur = new QSocketNotifier(s, QSocketNotifier::Read, this);
  connect(FNotificateur, &QSocketNotifier::activated, this, [this] { LireMessages(); });
}

TRecepteurMessagesInterProcessus::~TRecepteurMessagesInterProcessus() {
  if (FSocket >= 0) {
    // The notifier goes first: it must not watch a descriptor that is closed, or whose number has
    // been reused.
    delete FNotificateur;
    ::close(FSocket);
    QFile::remove(FChemin);
  }
}

void TRecepteurMessagesInterProcessus::LireMessages() {
  if (FSocket < 0) return;
  // Larger than a message on purpose: a datagram of 13 bytes reads as 13 and is dropped, where a
  // 12-byte buffer would cut it to a valid length.
  char donnees[64];
  for (;;) {
    const ssize_t n = ::recv(FSocket, donnees, sizeof donnees, MSG_DONTWAIT);
    // The usual way out: the queue is empty. One activation thus drains everything waiting.
    if (n < 0) return;
    if (n != TailleMessage) continue;  // not one of ours
    const uint32_t message = qFromLittleEndian<uint32_t>(donnees);
    // The action runs inside the loop, which reads FSocket again afterwards, so it must not delete
    // this receiver.
    if (FAutorises.contains(message) && FAction) FAction(message, qFromLittleEndian<uint64_t>(donnees + 4));
  }
}

void AutoriserMessages(TRecepteurMessagesInterProcessus* recepteur, const QList<uint32_t>& messages) {
  // Adds to the identifiers already allowed; nothing here withdraws one.
  for (uint32_t message : messages)
    if (message != 0) recepteur->FAutorises.insert(message);
}
