#pragma once
// The completion port of one driving thread: a queue of completion packets (an operation block, a code and a
// byte count) that the thread waits on, and the asynchronous I/O on the channels attached to it, run by an asio
// context on the port's own I/O thread. That thread only performs the I/O and queues the packets; the packets are
// handled on the driving thread (see TSequenceurOperationsOverlapped). Waits go through the clock in force.
//
// Codes are those of the system the protocol was born on, so that every side words them the same way: 0 success,
// 997 pending, 995 cancelled, 109 channel closed by the peer, 258 time-out; other failures are mapped by
// CodeDepuisErrno.

#include <sys/socket.h>

#include <QList>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace asio {
class io_context;
}

using THandleCanal = uint64_t;
inline constexpr THandleCanal CanalInvalide = ~THandleCanal{0};

inline constexpr int32_t CodeSucces = 0;
inline constexpr int32_t CodeTubeRompu = 109;          // the peer closed the channel
inline constexpr int32_t CodeNomReseauSupprime = 64;
inline constexpr int32_t CodeDelaiSemaphore = 121;     // a connection attempt timed out
inline constexpr int32_t CodeAttenteExpiree = 258;      // a wait timed out
inline constexpr int32_t CodeTubeConnecte = 535;
inline constexpr int32_t CodePlusDeDonnees = 234;     // a read got the start of a longer message
inline constexpr int32_t CodeOperationAnnulee = 995;
inline constexpr int32_t CodeEnAttente = 997;
inline constexpr int32_t CodeConnexionAbandonnee = 1236;
inline constexpr int32_t CodeAccesRefuse = 5;
inline constexpr int32_t CodeHandleInvalide = 6;     // the channel is gone (closed under the operation)
inline constexpr int32_t CodeSocketAcces = 10013;
inline constexpr int32_t CodeSocketAbandonnee = 10053;
inline constexpr int32_t CodeSocketReinitialisee = 10054;
inline constexpr int32_t CodeSocketRefusee = 10061;

// The code of an errno value: the usual ones mapped to their counterpart, the others 0x20000000 + errno.
int32_t CodeDepuisErrno(int erreur);

// The block whose address keys an operation everywhere.
struct TOverlapped {
  uint64_t Reserve[4] = {};
};

class TPortTerminaison {
 public:
  TPortTerminaison();
  ~TPortTerminaison();
  TPortTerminaison(const TPortTerminaison&) = delete;
  TPortTerminaison& operator=(const TPortTerminaison&) = delete;

  // The handle value that end points receive; PortDepuisHandle gives the port back.
  uint64_t Handle() { return reinterpret_cast<uintptr_t>(this); }
  static TPortTerminaison* PortDepuisHandle(uint64_t handle) { return reinterpret_cast<TPortTerminaison*>(handle); }

  // Queues a packet; any thread.
  void Poster(TOverlapped* overlapped, int32_t code, uint32_t octets);
  // The next packet, waiting at most delaiMs (INFINITE: no limit) through the clock in force; false on time-out.
  bool Attendre(uint32_t delaiMs, TOverlapped*& overlapped, int32_t& code, uint32_t& octets);

  // Channel I/O. Each starts an operation whose packet comes on its block and answers 997, or answers another
  // code when it could not start (then no packet comes).
  // immediat: bytes are likely there already (the last read filled its buffer); a byte-stream channel is then
  // read at once on the calling thread, and only when nothing is there does the read go to the I/O thread.
  int32_t Lire(THandleCanal canal, TOverlapped* overlapped, void* tampon, uint32_t taille, bool immediat = false);
  // A write may be given in two pieces (a header and its message, say), written one after the other as one write;
  // its packet counts the bytes of both. On a byte stream with no write of its own under way on the I/O thread, a
  // small write (any write on a TCP socket) is tried at once on the calling thread; only what the socket cannot
  // take yet goes to the I/O thread.
  int32_t Ecrire(THandleCanal canal, TOverlapped* overlapped, const void* donnees, uint32_t taille,
                 const void* suite = nullptr, uint32_t tailleSuite = 0);
  // Connects the socket of the channel to the first address that answers within delaiMs, trying them in order;
  // each later attempt replaces the socket behind the same channel value.
  int32_t Connecter(THandleCanal canal, const QList<sockaddr_storage>& adresses, uint32_t delaiMs,
                    TOverlapped* overlapped);
  // Accepts the next connection on a listening socket into the channel (whose value it takes over); accepter,
  // when given, is asked on the I/O thread whether the connected socket may stay (false closes it and accepts the
  // next one).
  int32_t Accepter(THandleCanal ecoute, THandleCanal canal, TOverlapped* overlapped,
                   std::function<bool(int socket)> accepter);
  // Closes a channel: its pending operations complete with 995. 0 or the code of the failed close.
  int32_t Fermer(THandleCanal canal);
  // On: a read of a byte stream that finds nothing at once waits first on the calling thread, tried again during
  // each active wait for a packet; only a wait that goes to sleep hands it to the I/O thread. For the
  // communication sequencers (remote calls, streams, SMTP), whose next bytes mostly come within that wait: they
  // are then read without the I/O thread's two wakes (the read handed over, the packet queued back). Writes of
  // any size are then tried at once on a local stream too (a TCP one always is), and a connected socket stays out
  // of the I/O thread's watch until an operation goes there. Off by default; set before the first connection.
  void SetLecturesSurFilAppelant(bool actif) { FLecturesSurFilAppelant = actif; }

 private:
  // Before a wait that would sleep: looks for a packet for a short while.
  void AttendreActivement();
  void LireSurFilES(THandleCanal canal, TOverlapped* overlapped, void* tampon, uint32_t taille);
  // The reads kept on the calling thread: each one that gets bytes, the end of the stream or an error completes
  // (its packet queued); true when one did.
  bool TenterLecturesSurFilAppelant();
  // Before a sleep: the reads still kept go to the I/O thread.
  void ConfierLecturesSurFilAppelant();
  struct TLectureSurFilAppelant {
    THandleCanal Canal;
    TOverlapped* Overlapped;
    void* Tampon;
    uint32_t Taille;
  };
  bool FLecturesSurFilAppelant = false;
  std::vector<TLectureSurFilAppelant> FLecturesGardees;  // driving thread only
  int32_t FermerSurFilES(THandleCanal canal);
  struct TConnexion;

  struct TEtat;
  std::unique_ptr<TEtat> FEtat;
  std::mutex FVerrou;
  std::condition_variable FSignal;
  struct TPaquet {
    TOverlapped* Overlapped;
    int32_t Code;
    uint32_t Octets;
  };
  std::deque<TPaquet> FPaquets;
  std::atomic<std::size_t> FNombrePaquets{0};  // the size of FPaquets, read without the lock
  // Driving thread only: the writes handed to the I/O thread whose packet has not been taken yet, and their count
  // per channel. A channel with none may be written at once without mixing its bytes with an earlier write.
  std::unordered_map<TOverlapped*, THandleCanal> FEcrituresSurFilES;
  std::unordered_map<THandleCanal, int> FNombreEcrituresSurFilES;
  // Driving thread only: what each channel is, asked of the system once (until the channel is closed, connected
  // or accepted into).
  enum class TGenreCanal { Autre, FluxReseau, FluxLocal };
  std::unordered_map<THandleCanal, TGenreCanal> FGenres;
  TGenreCanal Genre(THandleCanal canal);
  void ConfierEcriture(THandleCanal canal, TOverlapped* overlapped, const void* donnees, uint32_t taille,
                       const void* suite, uint32_t tailleSuite, uint32_t dejaEcrits);
  void OublierEcriture(TOverlapped* overlapped);
};
