#include "Reseau/Sockets/PortTerminaison.h"

#include "Plateforme/ClasseThread.h"
#include "Plateforme/Horloge.h"
#include "Plateforme/TickCount.h"

#include <asio/error.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

#include <array>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sched.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

int32_t CodeDepuisErrno(int erreur) {
  switch (erreur) {
    case 0: return CodeSucces;
    case EPIPE: return CodeTubeRompu;
    case ECONNRESET: return CodeSocketReinitialisee;
    case ECONNABORTED: return CodeSocketAbandonnee;
    case ECONNREFUSED: return CodeSocketRefusee;
    case ETIMEDOUT: return CodeDelaiSemaphore;
    case ECANCELED: return CodeOperationAnnulee;
    case EACCES:
    case EPERM: return CodeAccesRefuse;
    // A write on a channel closed meanwhile, or not open for writing: a channel already gone, which its owner
    // must not close a second time.
    case EBADF: return CodeHandleInvalide;
    default: return 0x20000000 | erreur;
  }
}

namespace {

// The largest write tried at once on the calling thread.
constexpr uint32_t TailleMaxEcritureImmediate = 16384;
// How long a wait for a packet looks for one before sleeping (measured best between 60 and 250).
constexpr int AttenteActiveMaxUs = 100;

int32_t CodeDepuisAsio(const std::error_code& erreur) {
  if (!erreur) return CodeSucces;
  if (erreur == asio::error::eof) return CodeTubeRompu;
  if (erreur == asio::error::operation_aborted) return CodeOperationAnnulee;
  return CodeDepuisErrno(erreur.value());
}

// The most a byte stream is given in one call. A TCP message of 64 KiB and its header written in one call measured
// slower on loopback than the same bytes in calls of 64 KiB at most, as asio writes them: the kernel then paced out
// each message's last small segment on its own (five times as many pacing timers, twice as many lone small
// segments), and its reader woke twice as often for smaller reads.
constexpr size_t TailleMaxEnvoi = 64 * 1024;

// The pieces of one call: from deja bytes on, at most TailleMaxEnvoi of them; their number.
size_t PartEnvoi(const iovec (&morceaux)[2], size_t deja, iovec (&part)[2]) {
  size_t nombre = 0;
  size_t place = TailleMaxEnvoi;
  for (const iovec& morceau : morceaux) {
    if (deja >= morceau.iov_len) {
      deja -= morceau.iov_len;
      continue;
    }
    const size_t taille = qMin(morceau.iov_len - deja, place);
    part[nombre++] = {static_cast<char*>(morceau.iov_base) + deja, taille};
    place -= taille;
    deja = 0;
    if (place == 0) break;
  }
  return nombre;
}

// One non-blocking write of both pieces: a socket's without SIGPIPE, a byte stream's (flux) in calls of
// TailleMaxEnvoi at most until one writes less than it was given (a socket that keeps message boundaries gets its
// message in one call); any other descriptor's as it comes. What was written, or -1 when nothing was.
ssize_t EcrireSansSignal(int descripteur, iovec (&morceaux)[2], bool flux) {
  const size_t total = morceaux[0].iov_len + morceaux[1].iov_len;
  size_t ecrits = 0;
  for (;;) {
    iovec part[2]{};
    msghdr entete{};
    entete.msg_iov = flux ? part : morceaux;
    entete.msg_iovlen = flux ? PartEnvoi(morceaux, ecrits, part) : 2;
    const size_t donnes = flux ? part[0].iov_len + part[1].iov_len : total;
    const ssize_t n = ::sendmsg(descripteur, &entete, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n < 0 && errno == ENOTSOCK) {
      const int drapeaux = ::fcntl(descripteur, F_GETFL);
      if (drapeaux >= 0 && !(drapeaux & O_NONBLOCK)) ::fcntl(descripteur, F_SETFL, drapeaux | O_NONBLOCK);
      return ::writev(descripteur, morceaux, 2);
    }
    if (n < 0) return ecrits > 0 ? static_cast<ssize_t>(ecrits) : -1;
    ecrits += static_cast<size_t>(n);
    if (static_cast<size_t>(n) < donnes || ecrits == total) return static_cast<ssize_t>(ecrits);
  }
}

// Puts the socket behind the value of canal, closing what was there.
bool Remplacer(int nouveau, THandleCanal canal) {
  const bool ok = dup3(nouveau, static_cast<int>(canal), O_CLOEXEC) >= 0;
  const int erreur = errno;
  ::close(nouveau);
  errno = erreur;
  return ok;
}

}  // namespace

namespace {

struct TAttenteClient {
  THandleCanal Canal;
  TOverlapped* Overlapped;
  std::function<bool(int)> Accepter;
};

struct TEcouteClients {
  explicit TEcouteClients(asio::io_context& io) : Descripteur(io) {}
  asio::posix::stream_descriptor Descripteur;
  std::deque<TAttenteClient> Clients;
  bool EnAttente = false;
};

// The socket type of a channel (SOCK_STREAM, SOCK_SEQPACKET), 0 when it is not a socket.
int TypeSocketCanal(THandleCanal canal) {
  int type = 0;
  socklen_t longueur = sizeof type;
  return getsockopt(static_cast<int>(canal), SOL_SOCKET, SO_TYPE, &type, &longueur) == 0 ? type : 0;
}

// The address family of a socket's channel (AF_UNIX, AF_INET…), AF_UNSPEC when it cannot be told.
int DomaineSocketCanal(THandleCanal canal) {
  int domaine = AF_UNSPEC;
  socklen_t longueur = sizeof domaine;
  return getsockopt(static_cast<int>(canal), SOL_SOCKET, SO_DOMAIN, &domaine, &longueur) == 0 ? domaine : AF_UNSPEC;
}

}  // namespace

struct TPortTerminaison::TEtat {

  asio::io_context Io;
  asio::executor_work_guard<asio::io_context::executor_type> Travail{Io.get_executor()};
  // Only touched on the I/O thread.
  std::unordered_map<THandleCanal, std::shared_ptr<asio::posix::stream_descriptor>> Canaux;
  std::unordered_map<THandleCanal, std::shared_ptr<TEcouteClients>> Ecoutes;
  struct TEcriture {
    TOverlapped* Overlapped;
    const void* Donnees;
    uint32_t Taille;
    const void* Suite;
    uint32_t TailleSuite;
    uint32_t DejaEcrits;  // taken at once by the calling thread
    // What is left to write.
    std::array<asio::const_buffer, 2> Morceaux() const {
      const uint32_t dansDonnees = qMin(DejaEcrits, Taille);
      return {asio::const_buffer(static_cast<const char*>(Donnees) + dansDonnees, Taille - dansDonnees),
              asio::const_buffer(static_cast<const char*>(Suite) + (DejaEcrits - dansDonnees),
                                 TailleSuite - (DejaEcrits - dansDonnees))};
    }
  };
  // The writes of each channel, the first one under way.
  std::unordered_map<asio::posix::stream_descriptor*, std::deque<TEcriture>> Ecritures;
  // Channels that keep message boundaries (local channels in message mode), and the part of a message that a
  // read's buffer could not hold: the next reads hand it out before anything else, as a pipe in message mode does.
  std::unordered_set<THandleCanal> CanauxMessages;
  std::unordered_map<THandleCanal, QByteArray> RestesMessages;
  // The TCP channels watched here, their reads under way here, and the channels taken out of the watch while
  // nothing of theirs waits here (see Liberer).
  std::unordered_set<THandleCanal> CanauxReseau;
  std::unordered_map<THandleCanal, int> LecturesEnCours;
  std::unordered_set<THandleCanal> CanauxLiberes;

  // A TCP stream that flows is read and written on the driving thread: a channel left in the watch without an
  // operation would wake this thread for each packet that arrives or leaves, and its peer would pay each wake-up in
  // its own writes. Taken out once its last operation here is done; watched again by the next one. A local
  // channel's large writes all go through here: it stays watched.
  void Liberer(THandleCanal canal) {
    const auto c = Canaux.find(canal);
    if (c == Canaux.end() || !CanauxReseau.contains(canal) || LecturesEnCours.contains(canal) ||
        Ecritures.contains(c->second.get()))
      return;
    Retirer(c);
  }
  // Takes a channel out of the watch without closing it: kept as released, closed with the port if nobody does.
  void Retirer(decltype(Canaux)::iterator c) {
    const THandleCanal canal = c->first;
    c->second->release();
    Canaux.erase(c);
    CanauxReseau.erase(canal);
    CanauxLiberes.insert(canal);
  }

  void EcrireSuivante(TPortTerminaison& port, const std::shared_ptr<asio::posix::stream_descriptor>& descripteur);
  void FinirEcriture(TPortTerminaison& port, const std::shared_ptr<asio::posix::stream_descriptor>& descripteur,
                     const TEcriture& ecriture, int32_t code);
  std::thread Fil;

  std::shared_ptr<asio::posix::stream_descriptor> Descripteur(THandleCanal canal) {
    auto& d = Canaux[canal];
    if (!d) {
      CanauxLiberes.erase(canal);
      d = std::make_shared<asio::posix::stream_descriptor>(Io);
      std::error_code ignore;
      d->assign(static_cast<int>(canal), ignore);
      const int type = TypeSocketCanal(canal);
      if (type == SOCK_SEQPACKET) CanauxMessages.insert(canal);
      if (type == SOCK_STREAM && DomaineSocketCanal(canal) != AF_UNIX) CanauxReseau.insert(canal);
    }
    return d;
  }

  void LireMessage(TPortTerminaison& port, THandleCanal canal,
                   const std::shared_ptr<asio::posix::stream_descriptor>& descripteur, TOverlapped* overlapped,
                   char* tampon, uint32_t taille);
};

namespace {

// Hands out the first taille bytes of a message: 234 while some are left.
void DonnerMorceauMessage(TPortTerminaison& port, QByteArray& message, TOverlapped* overlapped, char* tampon,
                          uint32_t taille) {
  const auto n = static_cast<uint32_t>(qMin<qsizetype>(taille, message.size()));
  std::memcpy(tampon, message.constData(), n);
  message.remove(0, n);
  port.Poster(overlapped, message.isEmpty() ? CodeSucces : CodePlusDeDonnees, n);
}

}  // namespace

// A read on a channel in message mode: the rest of the message in progress, else the next message whole, its
// length asked of the socket first so that a message longer than the buffer is never cut short and lost.
void TPortTerminaison::TEtat::LireMessage(TPortTerminaison& port, THandleCanal canal,
                                          const std::shared_ptr<asio::posix::stream_descriptor>& descripteur,
                                          TOverlapped* overlapped, char* tampon, uint32_t taille) {
  if (auto reste = RestesMessages.find(canal); reste != RestesMessages.end()) {
    DonnerMorceauMessage(port, reste->second, overlapped, tampon, taille);
    if (reste->second.isEmpty()) RestesMessages.erase(reste);
    return;
  }
  descripteur->async_wait(
      asio::posix::stream_descriptor::wait_read,
      [this, &port, canal, descripteur, overlapped, tampon, taille](const std::error_code& erreur) {
        if (erreur) {
          port.Poster(overlapped, CodeDepuisAsio(erreur), 0);
          return;
        }
        const int s = descripteur->native_handle();
        const ssize_t longueur = ::recv(s, nullptr, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
        if (longueur < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
          LireMessage(port, canal, descripteur, overlapped, tampon, taille);
          return;
        }
        if (longueur < 0) {
          port.Poster(overlapped, CodeDepuisErrno(errno), 0);
          return;
        }
        if (longueur <= static_cast<ssize_t>(taille)) {
          const ssize_t n = ::recv(s, tampon, taille, MSG_DONTWAIT);
          port.Poster(overlapped, n < 0 ? CodeDepuisErrno(errno) : CodeSucces, n < 0 ? 0 : static_cast<uint32_t>(n));
          return;
        }
        QByteArray message(longueur, Qt::Uninitialized);
        const ssize_t n = ::recv(s, message.data(), static_cast<size_t>(longueur), MSG_DONTWAIT);
        if (n < 0) {
          port.Poster(overlapped, CodeDepuisErrno(errno), 0);
          return;
        }
        message.truncate(n);
        DonnerMorceauMessage(port, message, overlapped, tampon, taille);
        if (!message.isEmpty()) RestesMessages.emplace(canal, std::move(message));
      });
}

namespace {

// The I/O threads of the ports alive. A program that ends through exit() with ports still open (its window system
// gone, say) stops them first: their handlers compare error codes against asio's categories and use its per-thread
// state, static objects that exit() destroys. Never freed, as ports may still end during that destruction; a port
// stopped there stays listed, so that what its thread held (a session's objects left to the end) is still held.
struct TFilsES {
  struct TFil {
    asio::io_context* Io;
    std::thread* Fil;
  };
  std::mutex Verrou;
  std::unordered_map<const TPortTerminaison*, TFil> Fils;
};

void ArreterFilsES();

TFilsES& FilsES() {
  static TFilsES* const fils = [] {
    // What the handlers use is made before the stop is registered, so that exit() runs the stop before it goes.
    asio::error::get_misc_category();
    asio::error::get_netdb_category();
    asio::error::get_addrinfo_category();
    asio::error::get_system_category();
    auto* nouveaux = new TFilsES;
    std::atexit(ArreterFilsES);
    return nouveaux;
  }();
  return *fils;
}

void ArreterFilsES() {
  TFilsES& fils = FilsES();
  std::lock_guard verrou(fils.Verrou);
  for (auto& [port, fil] : fils.Fils) {
    fil.Io->stop();
    if (fil.Fil->joinable() && fil.Fil->get_id() != std::this_thread::get_id()) fil.Fil->join();
  }
}

}  // namespace

TPortTerminaison::TPortTerminaison() : FEtat(std::make_unique<TEtat>()) {
  TFilsES& fils = FilsES();
  std::lock_guard verrou(fils.Verrou);
  FEtat->Fil = std::thread([this] {
    TThread::NameThreadForDebugging(QStringLiteral("PortES"));
    FEtat->Io.run();
  });
  fils.Fils.emplace(this, TFilsES::TFil{&FEtat->Io, &FEtat->Fil});
}

TPortTerminaison::~TPortTerminaison() {
  {
    // Once out of the list, the thread is this port's alone to stop.
    TFilsES& fils = FilsES();
    std::lock_guard verrou(fils.Verrou);
    fils.Fils.erase(this);
  }
  asio::post(FEtat->Io, [this] {
    std::error_code ignore;
    for (auto& [canal, descripteur] : FEtat->Canaux) descripteur->close(ignore);
    for (auto& [canal, ecoute] : FEtat->Ecoutes) ecoute->Descripteur.close(ignore);
    for (const THandleCanal canal : FEtat->CanauxLiberes) ::close(static_cast<int>(canal));
    FEtat->CanauxLiberes.clear();
    FEtat->Canaux.clear();
    FEtat->Ecoutes.clear();
    FEtat->Ecritures.clear();
    FEtat->CanauxMessages.clear();
    FEtat->CanauxReseau.clear();
    FEtat->RestesMessages.clear();
    FEtat->Travail.reset();
  });
  // Already stopped when the program is ending through exit().
  if (FEtat->Fil.joinable()) FEtat->Fil.join();
}

void TPortTerminaison::Poster(TOverlapped* overlapped, int32_t code, uint32_t octets) {
  {
    std::lock_guard verrou(FVerrou);
    FPaquets.push_back({overlapped, code, octets});
    FNombrePaquets.store(FPaquets.size(), std::memory_order_release);
  }
  FSignal.notify_one();
}

void TPortTerminaison::AttendreActivement() {
  // While packets follow each other closely (a stream, a quick answer), the next one mostly comes within a few tens
  // of microseconds: looking for it meanwhile spares the sleep and the wake-up, which cost more than that. Each turn
  // yields the processor, so that the threads that produce the packets are not kept from running.
  const auto fin = std::chrono::steady_clock::now() + std::chrono::microseconds(AttenteActiveMaxUs);
  // The reads kept on this thread are tried at each turn, the first one included.
  for (;;) {
    if (TenterLecturesSurFilAppelant() || FNombrePaquets.load(std::memory_order_acquire) != 0 ||
        std::chrono::steady_clock::now() >= fin)
      return;
    sched_yield();
  }
}

bool TPortTerminaison::TenterLecturesSurFilAppelant() {
  bool finie = false;
  for (auto lecture = FLecturesGardees.begin(); lecture != FLecturesGardees.end();) {
    const ssize_t n = ::recv(static_cast<int>(lecture->Canal), lecture->Tampon, lecture->Taille, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      ++lecture;
      continue;
    }
    Poster(lecture->Overlapped, n > 0 ? CodeSucces : n == 0 ? CodeTubeRompu : CodeDepuisErrno(errno),
           n > 0 ? static_cast<uint32_t>(n) : 0);
    lecture = FLecturesGardees.erase(lecture);
    finie = true;
  }
  return finie;
}

void TPortTerminaison::ConfierLecturesSurFilAppelant() {
  for (const TLectureSurFilAppelant& lecture : FLecturesGardees)
    LireSurFilES(lecture.Canal, lecture.Overlapped, lecture.Tampon, lecture.Taille);
  FLecturesGardees.clear();
}

bool TPortTerminaison::Attendre(uint32_t delaiMs, TOverlapped*& overlapped, int32_t& code, uint32_t& octets) {
  if (delaiMs != 0) {
    AttendreActivement();
    // Nothing came: the wait may sleep, and the reads kept here would not be done meanwhile.
    if (!FLecturesGardees.empty() && FNombrePaquets.load(std::memory_order_acquire) == 0)
      ConfierLecturesSurFilAppelant();
  }
  std::unique_lock verrou(FVerrou);
  if (FPaquets.empty() &&
      (delaiMs == 0 || !Horloge().Attendre(FSignal, verrou, delaiMs, [this] { return !FPaquets.empty(); })))
    return false;
  const TPaquet paquet = FPaquets.front();
  FPaquets.pop_front();
  FNombrePaquets.store(FPaquets.size(), std::memory_order_relaxed);
  if (!FEcrituresSurFilES.empty()) OublierEcriture(paquet.Overlapped);
  overlapped = paquet.Overlapped;
  code = paquet.Code;
  octets = paquet.Octets;
  return true;
}

int32_t TPortTerminaison::Lire(THandleCanal canal, TOverlapped* overlapped, void* tampon, uint32_t taille,
                               bool immediat) {
  if (canal == CanalInvalide) return CodeDepuisErrno(EBADF);
  // Bytes already there are taken at once: the packet is queued without a round trip through the I/O thread. A
  // channel has one read at a time, so none of its reads is under way there. Only asked while a stream flows:
  // for small exchanges, whose next read mostly finds nothing, the try measured slower. Only on a byte stream: a
  // channel that keeps message boundaries is read whole on the I/O thread.
  //
  // A TCP socket is locked whole by each call on it: read here while the I/O thread writes it, each call would sleep
  // until the other is done. It is read here only while none of its writes is under way there.
  const TGenreCanal genre = immediat && taille > 0 ? Genre(canal) : TGenreCanal::Autre;
  if (genre == TGenreCanal::FluxLocal ||
      (genre == TGenreCanal::FluxReseau && !FNombreEcrituresSurFilES.contains(canal))) {
    const ssize_t n = ::recv(static_cast<int>(canal), tampon, taille, MSG_DONTWAIT);
    if (n > 0) {
      Poster(overlapped, CodeSucces, static_cast<uint32_t>(n));
      return CodeEnAttente;
    }
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      Poster(overlapped, n == 0 ? CodeTubeRompu : CodeDepuisErrno(errno), 0);
      return CodeEnAttente;
    }
  }
  if (FLecturesSurFilAppelant && taille > 0 && Genre(canal) != TGenreCanal::Autre)
    FLecturesGardees.push_back(TLectureSurFilAppelant{canal, overlapped, tampon, taille});
  else
    LireSurFilES(canal, overlapped, tampon, taille);
  return CodeEnAttente;
}

void TPortTerminaison::LireSurFilES(THandleCanal canal, TOverlapped* overlapped, void* tampon, uint32_t taille) {
  asio::post(FEtat->Io, [this, canal, overlapped, tampon, taille] {
    auto descripteur = FEtat->Descripteur(canal);
    if (FEtat->CanauxMessages.contains(canal))
      return FEtat->LireMessage(*this, canal, descripteur, overlapped, static_cast<char*>(tampon), taille);
    ++FEtat->LecturesEnCours[canal];
    descripteur->async_read_some(
        asio::buffer(tampon, taille), [this, canal, descripteur, overlapped, taille](const std::error_code& erreur,
                                                                                   std::size_t n) {
          if (const auto l = FEtat->LecturesEnCours.find(canal); l != FEtat->LecturesEnCours.end() && --l->second == 0)
            FEtat->LecturesEnCours.erase(l);
          Poster(overlapped, CodeDepuisAsio(erreur), static_cast<uint32_t>(n));
          // A read that filled its buffer: the next one is tried at once on the driving thread.
          if (!erreur && n == taille) FEtat->Liberer(canal);
        });
  });
}

int32_t TPortTerminaison::Ecrire(THandleCanal canal, TOverlapped* overlapped, const void* donnees, uint32_t taille,
                                 const void* suite, uint32_t tailleSuite) {
  if (canal == CanalInvalide) return CodeDepuisErrno(EBADF);
  if (!suite) tailleSuite = 0;
  // A small write goes out at once when the channel's earlier writes are all out: a short exchange then spares the
  // round trip through the I/O thread and back. A large one stays there: a stream of large messages measured
  // slower over a local channel when their copy into the socket left the I/O thread, where it runs beside the
  // reads. A TCP socket is written here whatever the size, as it is read here while a stream flows: the two calls
  // never meet on its lock from two threads. Only on a byte stream, like the reads at once.
  uint32_t ecrits = 0;
  // In a dialogue (reads kept on this thread) nothing runs beside a write here: a local one too is tried at once
  // whatever its size.
  const TGenreCanal genre = FNombreEcrituresSurFilES.contains(canal) ? TGenreCanal::Autre : Genre(canal);
  if (genre == TGenreCanal::FluxReseau ||
      (genre == TGenreCanal::FluxLocal &&
       (FLecturesSurFilAppelant || taille + tailleSuite <= TailleMaxEcritureImmediate))) {
    iovec morceaux[2] = {{const_cast<void*>(donnees), taille}, {const_cast<void*>(suite), tailleSuite}};
    const ssize_t n = EcrireSansSignal(static_cast<int>(canal), morceaux, true);
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      Poster(overlapped, CodeDepuisErrno(errno), 0);
      return CodeEnAttente;
    }
    if (n > 0) ecrits = static_cast<uint32_t>(n);
    if (ecrits == taille + tailleSuite) {
      Poster(overlapped, CodeSucces, ecrits);
      return CodeEnAttente;
    }
  }
  ConfierEcriture(canal, overlapped, donnees, taille, suite, tailleSuite, ecrits);
  return CodeEnAttente;
}

TPortTerminaison::TGenreCanal TPortTerminaison::Genre(THandleCanal canal) {
  const auto connu = FGenres.find(canal);
  if (connu != FGenres.end()) return connu->second;
  TGenreCanal genre = TGenreCanal::Autre;
  if (TypeSocketCanal(canal) == SOCK_STREAM)
    genre = DomaineSocketCanal(canal) == AF_UNIX ? TGenreCanal::FluxLocal : TGenreCanal::FluxReseau;
  FGenres.emplace(canal, genre);
  return genre;
}

void TPortTerminaison::ConfierEcriture(THandleCanal canal, TOverlapped* overlapped, const void* donnees,
                                       uint32_t taille, const void* suite, uint32_t tailleSuite, uint32_t dejaEcrits) {
  FEcrituresSurFilES.emplace(overlapped, canal);
  ++FNombreEcrituresSurFilES[canal];
  asio::post(FEtat->Io, [this, canal, overlapped, donnees, taille, suite, tailleSuite, dejaEcrits] {
    auto descripteur = FEtat->Descripteur(canal);
    // A write goes out in several pieces when the peer reads slowly: the writes of a channel go one after the
    // other, so that two of them never mix their pieces on the stream.
    auto& file = FEtat->Ecritures[descripteur.get()];
    file.push_back({overlapped, donnees, taille, suite, tailleSuite, dejaEcrits});
    if (file.size() == 1) FEtat->EcrireSuivante(*this, descripteur);
  });
}

void TPortTerminaison::OublierEcriture(TOverlapped* overlapped) {
  const auto ecriture = FEcrituresSurFilES.find(overlapped);
  if (ecriture == FEcrituresSurFilES.end()) return;
  const auto nombre = FNombreEcrituresSurFilES.find(ecriture->second);
  if (nombre != FNombreEcrituresSurFilES.end() && --nombre->second == 0) FNombreEcrituresSurFilES.erase(nombre);
  FEcrituresSurFilES.erase(ecriture);
}

// Writes what it can of the channel's first write at once, the rest each time the channel has room again. A socket
// is written with MSG_NOSIGNAL: a peer gone during a large write fails that write (EPIPE), it does not end the
// program with SIGPIPE.
void TPortTerminaison::TEtat::EcrireSuivante(TPortTerminaison& port,
                                             const std::shared_ptr<asio::posix::stream_descriptor>& descripteur) {
  TEcriture ecriture = Ecritures[descripteur.get()].front();
  const uint32_t total = ecriture.Taille + ecriture.TailleSuite;
  while (ecriture.DejaEcrits < total) {
    const auto morceaux = ecriture.Morceaux();
    iovec iov[2] = {{const_cast<void*>(morceaux[0].data()), morceaux[0].size()},
                    {const_cast<void*>(morceaux[1].data()), morceaux[1].size()}};
    const int s = descripteur->native_handle();
    const ssize_t n = EcrireSansSignal(s, iov, !CanauxMessages.contains(static_cast<THandleCanal>(s)));
    if (n > 0) {
      ecriture.DejaEcrits += static_cast<uint32_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
      return FinirEcriture(port, descripteur, ecriture, CodeDepuisErrno(errno));
    // Full: the rest once the peer has read some.
    Ecritures[descripteur.get()].front().DejaEcrits = ecriture.DejaEcrits;
    descripteur->async_wait(asio::posix::stream_descriptor::wait_write,
                            [this, &port, descripteur, ecriture](const std::error_code& erreur) {
                              if (erreur) return FinirEcriture(port, descripteur, ecriture, CodeDepuisAsio(erreur));
                              EcrireSuivante(port, descripteur);
                            });
    return;
  }
  FinirEcriture(port, descripteur, ecriture, CodeSucces);
}

void TPortTerminaison::TEtat::FinirEcriture(TPortTerminaison& port,
                                            const std::shared_ptr<asio::posix::stream_descriptor>& descripteur,
                                            const TEcriture& ecriture, int32_t code) {
  port.Poster(ecriture.Overlapped, code, ecriture.DejaEcrits);
  const auto file = Ecritures.find(descripteur.get());
  if (file == Ecritures.end()) return;  // closed meanwhile
  file->second.pop_front();
  if (!file->second.empty()) return EcrireSuivante(port, descripteur);
  Ecritures.erase(file);
  if (code == CodeSucces) Liberer(static_cast<THandleCanal>(descripteur->native_handle()));
}

// One connection attempt over a list of addresses, on the I/O thread.
struct TPortTerminaison::TConnexion : std::enable_shared_from_this<TConnexion> {
  TConnexion(TPortTerminaison& port, THandleCanal canal, const QList<sockaddr_storage>& adresses, uint32_t delaiMs,
             TOverlapped* overlapped)
      : Port(port), Canal(canal), Adresses(adresses), DelaiMs(delaiMs), Overlapped(overlapped),
        Minuterie(port.FEtat->Io) {}

  TPortTerminaison& Port;
  THandleCanal Canal;
  QList<sockaddr_storage> Adresses;
  uint32_t DelaiMs;
  TOverlapped* Overlapped;
  qsizetype Suivante = 0;
  int32_t DernierCode = CodeSocketRefusee;
  bool Expiree = false;
  asio::steady_timer Minuterie;

  // In a dialogue the connected socket leaves the I/O thread's watch until that thread has an operation on it
  // again: each block received would wake it for nothing, its reads being done on the calling thread.
  void Connecte() {
    if (Port.FLecturesSurFilAppelant)
      if (auto trouve = Port.FEtat->Canaux.find(Canal); trouve != Port.FEtat->Canaux.end())
        Port.FEtat->Retirer(trouve);
    Port.Poster(Overlapped, CodeSucces, 0);
  }

  // Tries the addresses from the next one on; posts the packet when one answers or none is left.
  void Essayer() {
    auto& canaux = Port.FEtat->Canaux;
    for (;;) {
      auto trouve = canaux.find(Canal);
      if (Suivante > 0 && trouve == canaux.end()) return Port.Poster(Overlapped, CodeOperationAnnulee, 0);
      if (Suivante >= Adresses.size()) return Port.Poster(Overlapped, DernierCode, 0);
      const sockaddr_storage adresse = Adresses[Suivante++];
      if (trouve != canaux.end()) {
        trouve->second->release();
        canaux.erase(trouve);
      }
      const int s = ::socket(adresse.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      const bool remplace = s >= 0 && Remplacer(s, Canal);
      auto descripteur = Port.FEtat->Descripteur(Canal);
      if (!remplace) {
        DernierCode = CodeDepuisErrno(errno);
        continue;
      }
      const socklen_t longueur = adresse.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
      if (::connect(static_cast<int>(Canal), reinterpret_cast<const sockaddr*>(&adresse), longueur) == 0)
        return Connecte();
      if (errno != EINPROGRESS) {
        DernierCode = CodeDepuisErrno(errno);
        continue;
      }
      Expiree = false;
      Minuterie.expires_after(std::chrono::milliseconds(DelaiMs));
      auto moi = shared_from_this();
      Minuterie.async_wait([moi, descripteur](const std::error_code& erreur) {
        if (erreur) return;
        moi->Expiree = true;
        std::error_code ignore;
        descripteur->cancel(ignore);
      });
      descripteur->async_wait(asio::posix::stream_descriptor::wait_write,
                              [moi, descripteur](const std::error_code& erreur) { moi->Fin(erreur); });
      return;
    }
  }

  void Fin(const std::error_code& erreur) {
    Minuterie.cancel();
    if (erreur && !Expiree) return Port.Poster(Overlapped, CodeDepuisAsio(erreur), 0);
    int resultat = ETIMEDOUT;
    socklen_t taille = sizeof resultat;
    if (!Expiree && getsockopt(static_cast<int>(Canal), SOL_SOCKET, SO_ERROR, &resultat, &taille) != 0)
      resultat = errno;
    if (resultat == 0) return Connecte();
    DernierCode = CodeDepuisErrno(resultat);
    Essayer();
  }
};

int32_t TPortTerminaison::Connecter(THandleCanal canal, const QList<sockaddr_storage>& adresses, uint32_t delaiMs,
                                    TOverlapped* overlapped) {
  if (canal == CanalInvalide || adresses.isEmpty()) return CodeDepuisErrno(EINVAL);
  FGenres.erase(canal);
  auto connexion = std::make_shared<TConnexion>(*this, canal, adresses, delaiMs, overlapped);
  asio::post(FEtat->Io, [connexion] { connexion->Essayer(); });
  return CodeEnAttente;
}

namespace {

// Waits for the clients of a listening socket while some channels wait for one, on the I/O thread.
void AttendreClients(TPortTerminaison& port, const std::shared_ptr<TEcouteClients>& e) {
  if (e->EnAttente || e->Clients.empty()) return;
  e->EnAttente = true;
  e->Descripteur.async_wait(asio::posix::stream_descriptor::wait_read, [&port, e](const std::error_code& erreur) {
    e->EnAttente = false;
    if (erreur) {
      for (const auto& client : e->Clients) port.Poster(client.Overlapped, CodeDepuisAsio(erreur), 0);
      e->Clients.clear();
      return;
    }
    while (!e->Clients.empty()) {
      const int s = ::accept4(e->Descripteur.native_handle(), nullptr, nullptr, SOCK_CLOEXEC);
      if (s < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED) break;
        const auto client = e->Clients.front();
        e->Clients.pop_front();
        port.Poster(client.Overlapped, CodeDepuisErrno(errno), 0);
        continue;
      }
      const auto client = e->Clients.front();
      if (client.Accepter && !client.Accepter(s)) {
        ::close(s);
        continue;
      }
      e->Clients.pop_front();
      const int32_t code = Remplacer(s, client.Canal) ? CodeSucces : CodeDepuisErrno(errno);
      port.Poster(client.Overlapped, code, 0);
    }
    AttendreClients(port, e);
  });
}

}  // namespace

int32_t TPortTerminaison::Accepter(THandleCanal ecoute, THandleCanal canal, TOverlapped* overlapped,
                                   std::function<bool(int)> accepter) {
  if (ecoute == CanalInvalide || canal == CanalInvalide) return CodeDepuisErrno(EBADF);
  FGenres.erase(canal);
  asio::post(FEtat->Io, [this, ecoute, canal, overlapped, accepter = std::move(accepter)]() mutable {
    auto& e = FEtat->Ecoutes[ecoute];
    if (!e) {
      e = std::make_shared<TEcouteClients>(FEtat->Io);
      std::error_code ignore;
      e->Descripteur.assign(static_cast<int>(ecoute), ignore);
    }
    e->Clients.push_back({canal, overlapped, std::move(accepter)});
    AttendreClients(*this, e);
  });
  return CodeEnAttente;
}

int32_t TPortTerminaison::Fermer(THandleCanal canal) {
  if (canal == CanalInvalide) return CodeSucces;
  FGenres.erase(canal);
  // A read kept on this thread ends as one under way on the I/O thread would.
  for (auto lecture = FLecturesGardees.begin(); lecture != FLecturesGardees.end();)
    if (lecture->Canal == canal) {
      Poster(lecture->Overlapped, CodeOperationAnnulee, 0);
      lecture = FLecturesGardees.erase(lecture);
    } else {
      ++lecture;
    }
  // Done on the I/O thread, which alone touches the channels' state; the caller waits for the result.
  std::promise<int32_t> resultat;
  asio::post(FEtat->Io, [this, canal, &resultat] { resultat.set_value(FermerSurFilES(canal)); });
  return resultat.get_future().get();
}

int32_t TPortTerminaison::FermerSurFilES(THandleCanal canal) {
  {
    std::error_code ignore;
    if (auto e = FEtat->Ecoutes.find(canal); e != FEtat->Ecoutes.end()) {
      e->second->Descripteur.close(ignore);  // the clients waited for complete with 995
      FEtat->Ecoutes.erase(e);
      return CodeSucces;
    }
    for (auto& [ecoute, e] : FEtat->Ecoutes)
      for (auto client = e->Clients.begin(); client != e->Clients.end(); ++client)
        if (client->Canal == canal) {
          Poster(client->Overlapped, CodeOperationAnnulee, 0);
          e->Clients.erase(client);
          break;
        }
    if (auto c = FEtat->Canaux.find(canal); c != FEtat->Canaux.end()) {
      // The writes still queued behind the one under way end as cancelled, as that one will.
      if (auto file = FEtat->Ecritures.find(c->second.get()); file != FEtat->Ecritures.end()) {
        for (std::size_t i = 1; i < file->second.size(); ++i)
          Poster(file->second[i].Overlapped, CodeOperationAnnulee, 0);
        FEtat->Ecritures.erase(file);
      }
      std::error_code erreur;
      c->second->close(erreur);
      FEtat->Canaux.erase(c);
      FEtat->CanauxMessages.erase(canal);
      FEtat->CanauxReseau.erase(canal);
      FEtat->RestesMessages.erase(canal);
      return erreur ? CodeDepuisAsio(erreur) : CodeSucces;
    }
    FEtat->CanauxLiberes.erase(canal);
    return ::close(static_cast<int>(canal)) == 0 ? CodeSucces : CodeDepuisErrno(errno);
  }
}
