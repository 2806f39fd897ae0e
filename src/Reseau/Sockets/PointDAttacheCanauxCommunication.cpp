#include "Reseau/Sockets/PointDAttacheCanauxCommunication.h"

#include "Application/Systeme/MagasinRegistre.h"
#include "Plateforme/Format.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString PrefixeTube = QStringLiteral("\\\\.\\pipe\\");

int TypeSocket(bool modeMessage) { return (modeMessage ? SOCK_SEQPACKET : SOCK_STREAM) | SOCK_CLOEXEC; }

QString NomJson(const QString& nom) { return QString(nom).replace(u'\\', QStringLiteral("\\\\")); }

}  // namespace

// Pipes are objects of the machine. A machine root named by ORQ_RACINE_MACHINE (a test's or a walk's machine of its
// own) is a machine of its own: its pipes live in a namespace of their own, so that the consoles and servers of two
// such runs side by side never meet on a pipe whose name is fixed (the servers' "Declaration" and "Diffusion").
QByteArray EspaceTubesMachine() {
  if (!QDir::isAbsolutePath(qEnvironmentVariable("ORQ_RACINE_MACHINE"))) return {};
  return QCryptographicHash::hash(TMagasinRegistre::RacineMachine().toUtf8(), QCryptographicHash::Sha1).left(8).toHex() +
         ':';
}

bool AdresseSocketTube(const QString& nom, sockaddr_storage& adresse, socklen_t& longueur) {
  const QString court = nom.startsWith(PrefixeTube, Qt::CaseInsensitive) ? nom.mid(PrefixeTube.size()) : nom;
  const QByteArray nomAbstrait = "orq-tube:" + EspaceTubesMachine() + court.toUtf8();
  sockaddr_un un{};
  if (static_cast<size_t>(nomAbstrait.size()) + 1 > sizeof un.sun_path) return false;
  un.sun_family = AF_UNIX;
  std::memcpy(un.sun_path + 1, nomAbstrait.constData(), static_cast<size_t>(nomAbstrait.size()));
  std::memset(&adresse, 0, sizeof adresse);
  std::memcpy(&adresse, &un, sizeof un);
  longueur = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(nomAbstrait.size()));
  return true;
}

TPointDAttacheServeurTubesNommes::TPointDAttacheServeurTubesNommes(const QString& nom, uint32_t modeOuverture,
                                                                   uint32_t modeDonnees, uint32_t nbInstancesMax,
                                                                   uint32_t tailleTamponSortie,
                                                                   uint32_t tailleTamponEntree,
                                                                   uint32_t timeoutParDefaut, const QString& sddl)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FNom(nom),
      FModeOuverture(modeOuverture),
      FModeDonnees(modeDonnees),
      FNbInstancesMax(nbInstancesMax),
      FTailleTamponSortie(tailleTamponSortie),
      FTailleTamponEntree(tailleTamponEntree),
      FTimeoutParDefaut(timeoutParDefaut) {
  if (sddl.isEmpty()) return;
  FDroits = CreerDroitsWindows(sddl, false);
  // A local socket is never reached through a network logon: the entries naming those logons do not apply.
  QString local = sddl;
  local.remove(QRegularExpression(QStringLiteral(R"(\([^()]*;NU\))"), QRegularExpression::CaseInsensitiveOption));
  FDroitsLocaux = local == sddl ? FDroits : CreerDroitsWindows(local, false);
}

TPointDAttacheServeurTubesNommes::~TPointDAttacheServeurTubesNommes() {
  // Once handed to a port, the listening socket is the port's to close when it goes.
  if (FEcoute >= 0 && !FPort) ::close(FEcoute);
}

namespace {

// Whoever else the rights name, only the same user and the service group get in.
bool PairAutoriseSelonMode(mode_t mode, uid_t uid, gid_t gid) {
  if (uid == getuid()) return (mode & 0600) == 0600;
  if (gid == GroupeService()) return (mode & 0060) == 0060;
  return false;
}

}  // namespace

mode_t TPointDAttacheServeurTubesNommes::ModeAcces() {
  if (!FDroits) return 0600;
  return FDroitsLocaux->GetSansControleAcces() ? 0666 : FDroitsLocaux->GetAttributsSecurite()->Mode;
}

bool TPointDAttacheServeurTubesNommes::PairAutorise(uid_t uid, gid_t gid) {
  return PairAutoriseSelonMode(ModeAcces(), uid, gid);
}

int32_t TPointDAttacheServeurTubesNommes::Finaliser() {
  if (FEcoute >= 0) {
    if (FPort)
      FPort->Fermer(static_cast<THandleCanal>(FEcoute));
    else
      ::close(FEcoute);
    FEcoute = -1;
  }
  return 0;
}

int32_t TPointDAttacheServeurTubesNommes::OuvrirEcoute() {
  if (FEcoute >= 0) return CodeSucces;
  // The listening socket is this end point's first instance: when another process serves the name, it fails.
  sockaddr_storage adresse;
  socklen_t longueur = 0;
  FModeOuverture &= ~ModeOuverturePremiereInstance;
  if (!AdresseSocketTube(FNom, adresse, longueur)) return CodeDepuisErrno(ENAMETOOLONG);
  const int ecoute = ::socket(AF_UNIX, TypeSocket(EstEnModeMessage()) | SOCK_NONBLOCK, 0);
  if (ecoute < 0) return CodeDepuisErrno(errno);
  if (::bind(ecoute, reinterpret_cast<const sockaddr*>(&adresse), longueur) != 0 ||
      ::listen(ecoute, static_cast<int>(qBound<uint32_t>(1, FNbInstancesMax, 255))) != 0) {
    const int erreur = errno;
    ::close(ecoute);
    return erreur == EADDRINUSE ? CodeAccesRefuse : CodeDepuisErrno(erreur);
  }
  FEcoute = ecoute;
  return CodeSucces;
}

int32_t TPointDAttacheServeurTubesNommes::OuvrirCanal(uint64_t port, TOverlapped* overlapped, void*,
                                                      THandleCanal& canal) {
  FPort = TPortTerminaison::PortDepuisHandle(port);
  const bool modeMessage = EstEnModeMessage();
  if (const int32_t code = OuvrirEcoute(); code != CodeSucces) return code;
  // The channel's value exists before a client comes: a socket that the accepted connection replaces.
  const int attente = ::socket(AF_UNIX, TypeSocket(modeMessage), 0);
  if (attente < 0) return CodeDepuisErrno(errno);
  canal = static_cast<THandleCanal>(attente);
  const mode_t mode = ModeAcces();
  return FPort->Accepter(static_cast<THandleCanal>(FEcoute), canal, overlapped, [mode](int socket) {
    ucred pair{};
    socklen_t taille = sizeof pair;
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &pair, &taille) == 0 &&
           PairAutoriseSelonMode(mode, pair.uid, pair.gid);
  });
}

bool TPointDAttacheServeurTubesNommes::DecrireCanal(THandleCanal canal, QString& description) {
  description = Format(QStringLiteral("{\"type\":\"namedpipe\",\"role\":\"server\",\"name\":\"%0:s\",\"id\":\"CN_%1:d\"}"),
                       {NomJson(FNom), static_cast<int64_t>(canal)});
  return true;
}

int32_t TPointDAttacheServeurTubesNommes::FermerCanal(THandleCanal canal) {
  if (canal == CanalInvalide) return 0;
  if (FPort) return FPort->Fermer(canal);
  return ::close(static_cast<int>(canal)) == 0 ? 0 : CodeDepuisErrno(errno);
}

TPointDAttacheClientTubeNomme::TPointDAttacheClientTubeNomme(const QString& nom, uint32_t accesDesire, uint32_t mode)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FNom(nom), FAccesDesire(accesDesire), FMode(mode) {}

int32_t TPointDAttacheClientTubeNomme::OuvrirCanal(uint64_t port, TOverlapped*, void*, THandleCanal& canal) {
  if (FCanalOuvert) return 0;
  FCanalOuvert = true;
  FPort = TPortTerminaison::PortDepuisHandle(port);
  sockaddr_storage adresse;
  socklen_t longueur = 0;
  if (!AdresseSocketTube(FNom, adresse, longueur)) return CodeDepuisErrno(ENAMETOOLONG);
  const int s = ::socket(AF_UNIX, TypeSocket(EstEnModeMessage()), 0);
  if (s < 0) return CodeDepuisErrno(errno);
  canal = static_cast<THandleCanal>(s);
  // A local connection is made at once or refused; a busy server is not waited for.
  if (::connect(s, reinterpret_cast<const sockaddr*>(&adresse), longueur) != 0) return CodeDepuisErrno(errno);
  // Any local user may bind a free name first: nothing is sent before the server is known to be ours, by the
  // server's own rule for a channel open to the service group.
  ucred pair{};
  socklen_t taille = sizeof pair;
  if (getsockopt(s, SOL_SOCKET, SO_PEERCRED, &pair, &taille) != 0) return CodeAccesRefuse;
  if (FUtilisateurServeurExige ? pair.uid != FUtilisateurServeur : !PairAutoriseSelonMode(0660, pair.uid, pair.gid))
    return CodeAccesRefuse;
  return 0;
}

void CompleterMessageParDestination(QString& message, const QString& destination) {
  qsizetype fin = message.size();
  while (fin > 0 && message.at(fin - 1).isSpace()) --fin;
  const bool point = fin > 0 && message.at(fin - 1) == u'.' && !message.left(fin).endsWith(u"..");
  if (point) --fin;
  const QString lieu = fin == 0 ? destination.trimmed() : destination;
  message = message.left(fin) + lieu + (point ? QStringLiteral(".") : QString());
}

void TPointDAttacheClientTubeNomme::CompleterMessageErreur(QString& message, int32_t code) {
  // Nobody bound the name, or its server is gone: only a connection gets these.
  if (code == CodeDepuisErrno(ENOENT) || code == CodeSocketRefusee) {
    message = Format(PointDAttacheCanauxCommunication_RS_TubeSansServeur_S, {FNom});
    return;
  }
  CompleterMessageParDestination(message, Format(PointDAttacheCanauxCommunication_RS_SurTube_S, {FNom}));
}

bool TPointDAttacheClientTubeNomme::DecrireCanal(THandleCanal canal, QString& description) {
  description = Format(QStringLiteral("{\"type\":\"namedpipe\",\"role\":\"client\",\"name\":\"%0:s\",\"id\":\"CN_%1:d\"}"),
                       {NomJson(FNom), static_cast<int64_t>(canal)});
  return true;
}

int32_t TPointDAttacheClientTubeNomme::FermerCanal(THandleCanal canal) {
  if (canal == CanalInvalide) return 0;
  if (FPort) return FPort->Fermer(canal);
  return ::close(static_cast<int>(canal)) == 0 ? 0 : CodeDepuisErrno(errno);
}
