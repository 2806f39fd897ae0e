// 256 MiB of framed messages streamed over loopback, on a local channel (Unix socket) and on TCP, through the
// communication sequencer, each message echoed back by a raw peer; beside a raw asio client that makes the same
// exchange with the same peer (the same headers, the same window of messages in flight): the limit. The
// counter debit/limite of the sequencer's runs is its throughput over the limit's, measured in the same run.

#include "Communication/SequenceurCommunication.h"
#include "Communication/TramesCommunication.h"
#include "Reseau/PointDAttacheSockets.h"

#include <benchmark/benchmark.h>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/local/stream_protocol.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr qsizetype kTailleMessage = 64 * 1024;
constexpr int kFenetre = 8;
constexpr int64_t kTotal = 256ll << 20;
constexpr int64_t kNombreMessages = kTotal / kTailleMessage;

// The peer: accepts one connection and sends back everything it reads.
class TEcho {
 public:
  explicit TEcho(bool local) {
    if (local) {
      FNom = QStringLiteral("\\\\.\\pipe\\OrqBancFlux_%1_%2").arg(getpid()).arg(++gNumero);
      AdresseSocketTube(FNom, FAdresse, FLongueur);
      FEcoute = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    } else {
      auto& v4 = reinterpret_cast<sockaddr_in&>(FAdresse);
      v4.sin_family = AF_INET;
      v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      FLongueur = sizeof(sockaddr_in);
      FEcoute = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    }
    ::bind(FEcoute, reinterpret_cast<sockaddr*>(&FAdresse), FLongueur);
    ::listen(FEcoute, 1);
    ::getsockname(FEcoute, reinterpret_cast<sockaddr*>(&FAdresse), &FLongueur);
    FFil = std::thread([this] {
      const int s = ::accept(FEcoute, nullptr, nullptr);
      std::vector<char> tampon(256 * 1024);
      ssize_t n;
      while ((n = ::read(s, tampon.data(), tampon.size())) > 0)
        for (ssize_t ecrits = 0, m; ecrits < n; ecrits += m)
          if ((m = ::write(s, tampon.data() + ecrits, static_cast<size_t>(n - ecrits))) <= 0) return;
      ::close(s);
    });
  }
  ~TEcho() {
    FFil.join();
    ::close(FEcoute);
  }

  QString FNom;
  sockaddr_storage FAdresse{};
  socklen_t FLongueur = 0;

 private:
  static inline int gNumero = 0;
  int FEcoute = -1;
  std::thread FFil;
};

// Keeps the window full: one message more for each one back, until all have come back.
class TAbonneBanc : public TObjetInterfacable, public IAbonneCommunication {
  ORQ_INTERFACES(TAbonneBanc, TObjetInterfacable, IAbonneCommunication)
 public:
  TAbonneBanc() : TObjetInterfacable(TLiberation::AuDernierRelease), FMessage(kTailleMessage, 'm') {}
  void TraiterActivation() override {}
  void TraiterDesactivation() override {}
  void TraiterOuvertureCanal(uint64_t canal, const QString&) override {
    for (int i = 0; i < kFenetre; ++i) Envoyer(canal);
  }
  void TraiterFermetureCanal(uint64_t) override {}
  void TraiterEnvoiDonnees(uint64_t, int32_t) override {}
  void TraiterReceptionDonnees(uint64_t canal, QByteArray& donnees) override {
    if (donnees.size() != kTailleMessage) Erreur = true;
    donnees.clear();
    if (++Recus == kNombreMessages)
      Sequenceur->DemanderArret(true);
    else if (Envoyes < kNombreMessages)
      Envoyer(canal);
  }
  void TraiterErreur(uint64_t, const QString& message, TypeGraviteErreurCommunication) override {
    Erreur = true;
    Message = message;
  }
  void TraiterTrace(const QString&) override {}

  TSequenceurCommunication* Sequenceur = nullptr;
  int64_t Recus = 0;
  int64_t Envoyes = 0;
  bool Erreur = false;
  QString Message;

 private:
  void Envoyer(uint64_t canal) {
    ++Envoyes;
    Sequenceur->DemanderEnvoiDonnees(canal, FMessage, 0);
  }
  QByteArray FMessage;
};

double Secondes(std::chrono::steady_clock::time_point debut) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

double ParLeSequenceur(bool local) {
  TEcho echo(local);
  IPtr<IPointDAttacheCanauxCommunication> point;
  if (local)
    point = CreerInterface<TPointDAttacheClientTubeNomme>(echo.FNom, 0u, 0u);
  else
    point = CreerInterface<TPointDAttacheClientSocket>(TypeAdressesSocket{echo.FAdresse});
  IPtr<TAbonneBanc> abonne = CreerInterface<TAbonneBanc>();
  const auto debut = std::chrono::steady_clock::now();
  {
    TSequenceurCommunication sequenceur(point, abonne, true);
    abonne->Sequenceur = &sequenceur;
    sequenceur.Initialiser();
    sequenceur.Boucler();
    sequenceur.Finaliser();
  }
  const double duree = Secondes(debut);
  if (abonne->Erreur || abonne->Recus != kNombreMessages) {
    std::fprintf(stderr, "%lld messages revenus sur %lld : %s\n", static_cast<long long>(abonne->Recus),
                 static_cast<long long>(kNombreMessages), qPrintable(abonne->Message));
    return -1;
  }
  return duree;
}

// The same exchange written directly on asio: each message with its header written as one buffer, each answer
// read whole, the window kept full.
template <class Socket>
void EchangerBrut(Socket& socket, asio::io_context& io) {
  const QByteArray message = EnteteFlux(kTailleMessage) + QByteArray(kTailleMessage, 'm');
  std::vector<char> reponse(message.size());
  int64_t envoyes = 0, recus = 0, enVol = 0;
  bool ecriture = false;
  std::function<void()> ecrire = [&] {
    if (ecriture || enVol >= kFenetre || envoyes >= kNombreMessages) return;
    ecriture = true;
    ++envoyes;
    ++enVol;
    asio::async_write(socket, asio::buffer(message.constData(), message.size()), [&](std::error_code e, size_t) {
      ecriture = false;
      if (!e) ecrire();
    });
  };
  std::function<void()> lire = [&] {
    asio::async_read(socket, asio::buffer(reponse), [&](std::error_code e, size_t) {
      if (e) return;
      --enVol;
      if (++recus < kNombreMessages) lire();
      ecrire();
    });
  };
  for (int i = 0; i < kFenetre; ++i) ecrire();
  lire();
  io.run();
}

double ParAsio(bool local) {
  TEcho echo(local);
  asio::io_context io;
  const auto debut = std::chrono::steady_clock::now();
  if (local) {
    asio::local::stream_protocol::socket socket(io);
    asio::local::stream_protocol::endpoint point;
    std::memcpy(point.data(), &echo.FAdresse, echo.FLongueur);
    point.resize(echo.FLongueur);
    socket.connect(point);
    EchangerBrut(socket, io);
  } else {
    asio::ip::tcp::socket socket(io);
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(echo.FAdresse);
    socket.connect(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), ntohs(v4.sin_port)));
    EchangerBrut(socket, io);
  }
  return Secondes(debut);
}

void Flux(benchmark::State& etat, bool local) {
  double sequenceur = 0, limite = 0;
  for (auto _ : etat) {
    const double s = ParLeSequenceur(local);
    if (s < 0) {
      etat.SkipWithError("échange incomplet");
      return;
    }
    sequenceur += s;
    limite += ParAsio(local);
    etat.SetIterationTime(s);
  }
  etat.SetBytesProcessed(etat.iterations() * kTotal);
  etat.counters["debit/limite"] = limite / sequenceur;
}

void BM_FluxTrames_Local(benchmark::State& etat) { Flux(etat, true); }
BENCHMARK(BM_FluxTrames_Local)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
void BM_FluxTrames_Tcp(benchmark::State& etat) { Flux(etat, false); }
BENCHMARK(BM_FluxTrames_Tcp)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
