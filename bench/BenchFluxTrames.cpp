// 256 MiB of framed messages streamed over loopback, on a local channel (Unix socket) and on TCP, each message
// echoed back by a raw peer; beside a raw asio client that makes the same exchange with the same peer (the same
// bytes, the same headers, the same window of messages in flight): the limit. Two ways in: the communication
// sequencer alone (its bytes are 64 KiB messages), and the communication service over its thread and the
// connectors of the console, whose subscriber on the main thread sends version-17 frames (a 64 KiB payload under
// the session key) and decodes every frame that comes back, which the limit then does too with each answer (the
// same work per message on both sides: the ratio weighs the transport, not the cipher). The counter debit/limite
// is the median over the iterations of each one's throughput over the limit's on the same bytes, measured right
// after it (min and max: their spread); echo_seul, for the service, is the median ratio to the bare exchange that
// decodes nothing. The channel's session is open, as it is for any stream of the console: the sequencer asks for all
// of a message's missing bytes at once (before the session at most what has arrived: the runs *_AvantSession). Target:
// debit/limite above 0.70 in an open session.

#include "Application/Attente.h"
#include "Application/ServicesApplication.h"
#include "Communication/ConnecteursPointsDAttache.h"
#include "Communication/SequenceurCommunication.h"
#include "Communication/TramesCommunication.h"
#include "EssaiBancs.h"
#include "Reseau/Echanges/ValeursParDefaut.h"
#include "Reseau/Sockets/PointDAttacheSockets.h"

#include <benchmark/benchmark.h>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/local/stream_protocol.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include <algorithm>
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
const int64_t kTotal = TailleBanc(256ll << 20, 1ll << 20);
const int64_t kNombreMessages = kTotal / kTailleMessage;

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
      pthread_setname_np(pthread_self(), "Echo");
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
    // A stream runs in an open session: its messages are read in one piece.
    if (Session) Sequenceur->DemanderTailleMaxMessages(canal, TReglagesProtocole::TailleMaxMessage());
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
  bool Session = true;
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

double ParLeSequenceur(bool local, bool session) {
  TEcho echo(local);
  IPtr<IPointDAttacheCanauxCommunication> point;
  if (local)
    point = CreerInterface<TPointDAttacheClientTubeNomme>(echo.FNom, 0u, 0u);
  else
    point = CreerInterface<TPointDAttacheClientSocket>(TypeAdressesSocket{echo.FAdresse});
  IPtr<TAbonneBanc> abonne = CreerInterface<TAbonneBanc>();
  abonne->Session = session;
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

// What is done with each answer once read whole (nothing by default).
using TTraiterReponse = std::function<void(const std::vector<char>& reponse)>;

// The same exchange written directly on asio: each message with its header written as one buffer, each answer
// read whole and handed to traiter, the window kept full.
template <class Socket>
void EchangerBrut(Socket& socket, asio::io_context& io, const QByteArray& message, int64_t nombre,
                  const TTraiterReponse& traiter) {
  std::vector<char> reponse(message.size());
  int64_t envoyes = 0, recus = 0, enVol = 0;
  bool ecriture = false;
  std::function<void()> ecrire = [&] {
    if (ecriture || enVol >= kFenetre || envoyes >= nombre) return;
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
      if (traiter) traiter(reponse);
      --enVol;
      if (++recus < nombre) lire();
      ecrire();
    });
  };
  for (int i = 0; i < kFenetre; ++i) ecrire();
  lire();
  io.run();
}

// Each message as it travels: its header, then its bytes.
double ParAsio(bool local, const QByteArray& message, int64_t nombre = kNombreMessages,
               const TTraiterReponse& traiter = nullptr) {
  TEcho echo(local);
  asio::io_context io;
  const auto debut = std::chrono::steady_clock::now();
  if (local) {
    asio::local::stream_protocol::socket socket(io);
    asio::local::stream_protocol::endpoint point;
    std::memcpy(point.data(), &echo.FAdresse, echo.FLongueur);
    point.resize(echo.FLongueur);
    socket.connect(point);
    EchangerBrut(socket, io, message, nombre, traiter);
  } else {
    asio::ip::tcp::socket socket(io);
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(echo.FAdresse);
    socket.connect(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), ntohs(v4.sin_port)));
    EchangerBrut(socket, io, message, nombre, traiter);
  }
  return Secondes(debut);
}

// The ratios of the iterations: their median, and their spread (the machine may be busy with other work, which
// hurts a chain of threads more than the limit's single one).
void RapporterRatios(benchmark::State& etat, std::vector<double> ratios) {
  if (ratios.empty()) return;
  std::sort(ratios.begin(), ratios.end());
  etat.counters["debit/limite"] = ratios[ratios.size() / 2];
  etat.counters["min"] = ratios.front();
  etat.counters["max"] = ratios.back();
}

double Mediane(std::vector<double> valeurs) {
  std::sort(valeurs.begin(), valeurs.end());
  return valeurs.empty() ? 0 : valeurs[valeurs.size() / 2];
}

void Flux(benchmark::State& etat, bool local, bool session = true) {
  std::vector<double> ratios;
  for (auto _ : etat) {
    const double s = ParLeSequenceur(local, session);
    if (s < 0) {
      etat.SkipWithError("échange incomplet");
      return;
    }
    ratios.push_back(ParAsio(local, EnteteFlux(kTailleMessage) + QByteArray(kTailleMessage, 'm')) / s);
    etat.SetIterationTime(s);
  }
  etat.SetBytesProcessed(etat.iterations() * kTotal);
  RapporterRatios(etat, std::move(ratios));
}

// --- Through the communication service ---

const QByteArray kSecretBanc("secret de session du banc");

// The frame every message of the service's runs carries: a 64 KiB payload, ciphered under the session key.
QByteArray TrameBanc() {
  TCodeurTrames codeur;
  codeur.DefinirSecretSession(kSecretBanc);
  TypeParamEchangeARenvoyer message;
  message.IdSource = TGUID::Litteral("{11111111-2222-3333-4444-555555555555}");
  message.IdCible = TGUID::Litteral("{A0A1A2A3-B0B1-C0C1-D0D1-E0E1E2E3E4E5}");
  message.IdEchange = 7;
  message.Autorisations = FlagRequete;
  message.Donnees = QByteArray(kTailleMessage, 'm');
  return codeur.EcrireMessage(message, nullptr);
}

// Decodes a frame that came back, as both sides of the comparison do with every one: the limit does the same
// work per message as the subscriber, so that the ratio measures the transport alone.
class TLecteurTramesBanc {
 public:
  TLecteurTramesBanc() { FCodeur.DefinirSecretSession(kSecretBanc); }
  void Lire(QByteArrayView trame) {
    try {
      FCodeur.LireTrame(trame, [this](TypeParamEchangeARenvoyer& m) {
        if (m.Donnees.size() != kTailleMessage) Signaler(QStringLiteral("message tronqué"));
      });
    } catch (const Exception& e) {
      Signaler(e.Message());
    }
  }
  bool Erreur = false;
  QString Message;

 private:
  void Signaler(const QString& message) {
    Erreur = true;
    Message = message;
  }
  TCodeurTrames FCodeur;
};

// On the main thread: keeps the window full of frames and decodes each one that comes back. Each frame that came
// back (the same bytes) goes out again, handed over as the console hands over a frame it has just coded: held by
// the caller alone, not copied; the limit too writes its frame without copying it.
class TAbonneServiceBanc : public TObjetInterfacable, public IAbonneCommunication {
  ORQ_INTERFACES(TAbonneServiceBanc, TObjetInterfacable, IAbonneCommunication)
 public:
  TAbonneServiceBanc(IConnecteurServiceCommunication* connecteur, const QByteArray& trame, int64_t nombre)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FConnecteur(connecteur), FTrame(trame), FNombre(nombre) {}
  void TraiterActivation() override {}
  void TraiterDesactivation() override {}
  void TraiterOuvertureCanal(uint64_t canal, const QString&) override {
    FConnecteur->DemanderTailleMaxMessages(canal, TReglagesProtocole::TailleMaxMessage());
    for (int i = 0; i < kFenetre; ++i) {
      QByteArray trame(FTrame.constData(), FTrame.size());
      Envoyer(canal, trame);
    }
  }
  void TraiterFermetureCanal(uint64_t) override { Fini = true; }
  void TraiterEnvoiDonnees(uint64_t, int32_t) override {}
  void TraiterReceptionDonnees(uint64_t canal, QByteArray& donnees) override {
    QByteArray trame = std::exchange(donnees, QByteArray());
    FLecteur.Lire(trame);
    if (FLecteur.Erreur) Signaler(FLecteur.Message);
    if (++Recus == FNombre)
      Fini = true;
    else if (Envoyes < FNombre)
      Envoyer(canal, trame);
  }
  void TraiterErreur(uint64_t, const QString& message, TypeGraviteErreurCommunication) override { Signaler(message); }
  void TraiterTrace(const QString&) override {}

  int64_t Recus = 0;
  int64_t Envoyes = 0;
  bool Fini = false;
  bool Erreur = false;
  QString Message;

 private:
  void Signaler(const QString& message) {
    Erreur = Fini = true;
    Message = message;
  }
  void Envoyer(uint64_t canal, QByteArray& trame) {
    ++Envoyes;
    FConnecteur->DemanderEnvoiDonnees(canal, trame, 0);
  }
  IConnecteurServiceCommunication* FConnecteur;
  QByteArray FTrame;
  int64_t FNombre;
  TLecteurTramesBanc FLecteur;
};

class TConditionFluxBanc : public TObjetInterfacable, public IConditionFinDAttente {
  ORQ_INTERFACES(TConditionFluxBanc, TObjetInterfacable, IConditionFinDAttente)
 public:
  explicit TConditionFluxBanc(const bool& fini) : TObjetInterfacable(TLiberation::AuDernierRelease), FFini(fini) {}
  bool AttenteTerminee(bool, bool) override { return FFini; }

 private:
  const bool& FFini;
};

double ParLeService(bool local, const QByteArray& trame, int64_t nombre) {
  TEcho echo(local);
  double duree = -1;
  {
    const IPtr<IAttente> attente(CreerInterface<TAttenteApplicationConsole>());
    IPtr<IConnecteurServiceCommunication> connecteur;
    if (local) {
      connecteur = CreerInterface<TConnecteurClientTubeNomme>(attente, echo.FNom, nullptr, VersionProtocoleTrames,
                                                             AccesClientTube, 0u);
    } else {
      const auto socket =
          CreerInterface<TConnecteurClientSocket>(attente, echo.FAdresse, nullptr, VersionProtocoleTrames);
      connecteur = Supports<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(socket.get()));
    }
    const auto abonne = CreerInterface<TAbonneServiceBanc>(connecteur.get(), trame, nombre);
    connecteur->GetInvocateurAbonnes()->AjouterAbonne(static_cast<IAbonneCommunication*>(abonne.get()));
    const auto debut = std::chrono::steady_clock::now();
    connecteur->ChangerActivation(true);
    attente->Attendre(CreerInterface<TConditionFluxBanc>(abonne->Fini), 50);
    duree = Secondes(debut);
    connecteur->ChangerActivation(false);
    connecteur->GetInvocateurAbonnes()->RetirerAbonne(static_cast<IAbonneCommunication*>(abonne.get()));
    if (abonne->Erreur || abonne->Recus != nombre) {
      std::fprintf(stderr, "%lld trames revenues sur %lld : %s\n", static_cast<long long>(abonne->Recus),
                   static_cast<long long>(nombre), qPrintable(abonne->Message));
      duree = -1;
    }
  }
  TServicesApplication::Finaliser();
  return duree;
}

void FluxService(benchmark::State& etat, bool local) {
  const QByteArray trame = TrameBanc();
  const int64_t nombre = kTotal / trame.size();
  std::vector<double> ratios;
  std::vector<double> ratiosEchoSeul;
  for (auto _ : etat) {
    const double s = ParLeService(local, trame, nombre);
    if (s < 0) {
      etat.SkipWithError("échange incomplet");
      return;
    }
    TLecteurTramesBanc lecteur;
    const double limite = ParAsio(local, EnteteFlux(trame.size()) + trame, nombre,
                                  [&lecteur](const std::vector<char>& reponse) {
                                    lecteur.Lire(QByteArrayView(reponse.data(), qsizetype(reponse.size()))
                                                     .sliced(TailleEnteteFlux));
                                  });
    if (lecteur.Erreur) {
      etat.SkipWithError(qPrintable(lecteur.Message));
      return;
    }
    ratios.push_back(limite / s);
    ratiosEchoSeul.push_back(ParAsio(local, EnteteFlux(trame.size()) + trame, nombre) / s);
    etat.SetIterationTime(s);
  }
  etat.SetBytesProcessed(etat.iterations() * nombre * trame.size());
  RapporterRatios(etat, std::move(ratios));
  etat.counters["echo_seul"] = Mediane(std::move(ratiosEchoSeul));
}

void BM_FluxTrames_Local(benchmark::State& etat) { Flux(etat, true); }
BENCHMARK(BM_FluxTrames_Local)->UseManualTime()->Iterations(TailleBanc(7, 1))->Unit(benchmark::kMillisecond);
void BM_FluxTrames_Tcp(benchmark::State& etat) { Flux(etat, false); }
BENCHMARK(BM_FluxTrames_Tcp)->UseManualTime()->Iterations(TailleBanc(7, 1))->Unit(benchmark::kMillisecond);
// The same before the session: each message read in pieces that at most double what has arrived.
void BM_FluxTrames_Local_AvantSession(benchmark::State& etat) { Flux(etat, true, false); }
BENCHMARK(BM_FluxTrames_Local_AvantSession)
    ->UseManualTime()
    ->Iterations(TailleBanc(7, 1))
    ->Unit(benchmark::kMillisecond);
void BM_FluxTrames_Tcp_AvantSession(benchmark::State& etat) { Flux(etat, false, false); }
BENCHMARK(BM_FluxTrames_Tcp_AvantSession)
    ->UseManualTime()
    ->Iterations(TailleBanc(7, 1))
    ->Unit(benchmark::kMillisecond);
void BM_FluxService_Local(benchmark::State& etat) { FluxService(etat, true); }
BENCHMARK(BM_FluxService_Local)->UseManualTime()->Iterations(TailleBanc(7, 1))->Unit(benchmark::kMillisecond);
void BM_FluxService_Tcp(benchmark::State& etat) { FluxService(etat, false); }
BENCHMARK(BM_FluxService_Tcp)->UseManualTime()->Iterations(TailleBanc(7, 1))->Unit(benchmark::kMillisecond);

}  // namespace
