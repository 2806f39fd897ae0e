// Small synchronous remote calls through the whole stack (proxy, invoker, interlocutor, intermediary, frames,
// communication service and thread, end point), on loopback: a local channel (Unix socket) and TCP. Beside them,
// in the same run, the floor (a raw asio echo of the same few bytes over TCP) and the peer: a gRPC unary call
// (generic byte-buffer service on 127.0.0.1, over an insecure channel and over TLS with a certificate made for the
// run, so that both sides pay for a cipher). Each run reports calls per second and the p50 and
// p99 latencies; the stack's runs also report their p50 and p99 over gRPC's, insecure and over TLS (the target: at
// most 2).

#include "Application/Attente.h"
#include "Application/ServicesApplication.h"
#include "Communication/ConnecteursPointsDAttache.h"
#include "Communication/Interlocuteurs/InterlocuteurServiceCommunication.h"
#include "Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Communication/Services/ProxyServiceInvocable.h"
#include "Communication/ServiceCommPointDAttache.h"
#include "Communication/Services/SerialisationAuto.h"
#include "Communication/CommunicationEssai.h"
#include "Communication/Interlocuteurs/UtilitaireInterlocuteursDistants.h"
#include "Reseau/Sockets/PointDAttacheSockets.h"
#include "EssaiBancs.h"

#include <benchmark/benchmark.h>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include <grpcpp/generic/async_generic_service.h>
#include <grpcpp/generic/generic_stub.h>
#include <grpcpp/grpcpp.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The benchmarks below each set up both ends of a link in one process, then hand Mesurer a closure
// that makes one blocking round trip; Mesurer times every call and publishes the counters. The
// gRPC runs leave their percentiles in variables of this file, and the whole-stack runs divide by
// them, so the gRPC benchmarks must run first. This interface is what the stack's runs call: one
// integer out, one integer back.
ORQ_INTERFACE_INVOCABLE(IServiceBenchAppels, IInterface, "{9C2D4E61-3B7A-4F08-8E15-A6D2C9B3F174}",
                        (int32_t, Doubler, (int32_t, A)))

class TServiceBenchAppels : public TServiceInvocable, public IServiceBenchAppels {
  ORQ_INTERFACES(TServiceBenchAppels, TServiceInvocable, IServiceBenchAppels)

 public:
  // Hands the interlocutor's own proxy list to the base class, so x must not be null.
  explicit TServiceBenchAppels(TInterlocuteur* x) : TServiceInvocable(x->GetListeProxies()) {}
  int32_t Doubler(int32_t a) override { return 2 * a; }

 protected:
  // Publishes a proxy built from the same type information and arguments as the one
  // BM_PileComplete makes on the client side; change the two together.
  void DeclarerProxies() override {
    Publier(CreerInterface<TProxyGeneriqueServiceInvocable>(TInfoServiceInvocableAuto::De<IServiceBenchAppels>(0).get(),
                                                            TousTypesDeClient, false)
                .get());
  }
};

using THorlogeBench = std::chrono::steady_clock;

struct TLatences {
  std::vector<double> Micro;
  // Sorts the samples in place, so their order of arrival is lost, then takes index c * n rounded
  // down. With 10 samples, 0.50 gives index 5 (the sixth smallest) and 0.99 gives index 9 (the
  // largest). The bound keeps c = 1 inside the vector, and no sample gives 0.
  double Centile(double c) {
    if (Micro.empty()) return 0;
    std::sort(Micro.begin(), Micro.end());
    return Micro[std::min(Micro.size() - 1, static_cast<size_t>(c * static_cast<double>(Micro.size())))];
  }
};

// Percentiles of the latest gRPC runs, in microseconds. Zero means not measured yet, for instance
// when a filter leaves gRPC out; the ratios are then omitted.
double GrpcP50 = 0;
double GrpcP99 = 0;
double GrpcTlsP50 = 0;
double GrpcTlsP99 = 0;

// Times each iteration's call and reports the rate and the percentiles.
void Mesurer(benchmark::State& state, const std::function<void()>& appel, bool estGrpc = false,
             bool comparerAGrpc = false, bool estGrpcTls = false) {
  TLatences latences;
  // Room for 65,536 samples up front, so that shorter runs never reallocate inside the loop.
  latences.Micro.reserve(1 << 16);
  for (auto _ : state) {
    const auto debut = THorlogeBench::now();
    appel();
    // The clock is read before push_back runs, so storing the sample stays out of the latency,
    // though it does count in the loop's time and hence in the call rate.
    latences.Micro.push_back(std::chrono::duration<double, std::micro>(THorlogeBench::now() - debut).count());
  }
  const double p50 = latences.Centile(0.50);
  const double p99 = latences.Centile(0.99);
  state.counters["appels/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["p50_us"] = p50;
  state.counters["p99_us"] = p99;
  // The library may call a benchmark several times while it looks for an iteration count; each
  // call overwrites these values, so the last one stays.
  if (estGrpc) {
    GrpcP50 = p50;
    GrpcP99 = p99;
  }
  if (estGrpcTls) {
    GrpcTlsP50 = p50;
    GrpcTlsP99 = p99;
  }
  // Testing the p50 is enough to protect both divisions: the p99 comes from the same sorted
  // samples at an equal or higher index, so it is no smaller. A p50 of 60 us against 40 us for
  // gRPC reports 1.5.
  if (comparerAGrpc && GrpcP50 > 0) {
    state.counters["p50/grpc"] = p50 / GrpcP50;
    state.counters["p99/grpc"] = p99 / GrpcP99;
  }
  if (comparerAGrpc && GrpcTlsP50 > 0) {
    state.counters["p50/grpc_tls"] = p50 / GrpcTlsP50;
    state.counters["p99/grpc_tls"] = p99 / GrpcTlsP99;
  }
}

// --- The floor: a raw echo over TCP ---

void BM_EchoAsioTcp(benchmark::State& state) {
  asio::io_context contexte;
  // Port 0 lets the system choose a free port, read back just below. The acceptor already listens
  // once constructed, so the client can connect before the thread reaches accept.
  asio::ip::tcp::acceptor accepteur(contexte, {asio::ip::make_address("127.0.0.1"), 0});
  const auto point = accepteur.local_endpoint();
  std::thread echo([&accepteur] {
    asio::ip::tcp::socket s = accepteur.accept();
    // Without no_delay on both sockets, Nagle's algorithm could hold back small writes and distort
    // the latency.
    s.set_option(asio::ip::tcp::no_delay(true));
    char tampon[32];
    asio::error_code erreur;
    // Reads full 32-byte messages, the size of the client's buffer; the two must stay equal or one
    // side waits for bytes that never come. The client's close gives a short read, which ends the
    // loop.
    while (asio::read(s, asio::buffer(tampon), erreur) == sizeof tampon && !erreur)
      asio::write(s, asio::buffer(tampon), erreur);
  });
  asio::ip::tcp::socket client(contexte);
  client.connect(point);
  client.set_option(asio::ip::tcp::no_delay(true));
  char tampon[32] = {};
  Mesurer(state, [&] {
    asio::write(client, asio::buffer(tampon));
    asio::read(client, asio::buffer(tampon));
  });
  // Closing comes before the join: the echo thread is blocked in its read, and the join would
  // otherwise never return.
  client.close();
  echo.join();
}

// --- The peer: a gRPC unary call ---

class TReacteurEcho : public grpc::ServerGenericBidiReactor {
 public:
  // The read starts at construction; its completion leads to OnReadDone, which sends the same
  // buffer back and finishes the call. FMessage is a member because it must outlive these
  // asynchronous operations.
  TReacteurEcho() { StartRead(&FMessage); }
  void OnReadDone(bool ok) override {
    if (!ok) return Finish(grpc::Status::OK);
    StartWriteAndFinish(&FMessage, grpc::WriteOptions(), grpc::Status::OK);
  }
  // OnDone is the last callback of a call, so the reactor, made with new in CreateReactor, frees
  // itself here.
  void OnDone() override { delete this; }

 private:
  grpc::ByteBuffer FMessage;
};

class TServiceGrpcEcho : public grpc::CallbackGenericService {
 public:
  // One reactor per call, whatever the method name, since the context is ignored. The reply is the
  // request's bytes unchanged: nothing is doubled on this side.
  grpc::ServerGenericBidiReactor* CreateReactor(grpc::GenericCallbackServerContext*) override {
    return new TReacteurEcho;
  }
};

// A key and a self-signed certificate for "localhost" and 127.0.0.1, made for the run, as PEM texts.
struct TCertificatBench {
  std::string Cle;
  std::string Certificat;
};

// Takes ownership of the BIO. The pointer obtained leads into the BIO's own memory, so the text is
// copied before the BIO is freed.
std::string TexteBio(BIO* bio) {
  char* donnees = nullptr;
  const long taille = BIO_get_mem_data(bio, &donnees);
  std::string texte(donnees, static_cast<size_t>(taille));
  BIO_free(bio);
  return texte;
}

TCertificatBench CertificatLocalBench() {
  EVP_PKEY* cle = EVP_EC_gen("P-256");
  X509* certificat = X509_new();
  if (!cle || !certificat) throw std::runtime_error("certificat");
  // Versions count from zero: 2 means X.509 v3, which the extensions below need.
  X509_set_version(certificat, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificat), 1);
  // Valid from one minute ago, to allow for a small clock difference, until 24 hours from now.
  X509_gmtime_adj(X509_getm_notBefore(certificat), -60);
  X509_gmtime_adj(X509_getm_notAfter(certificat), 24 * 3600);
  X509_set_pubkey(certificat, cle);
  X509_NAME* nom = X509_get_subject_name(certificat);
  X509_NAME_add_entry_by_txt(nom, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  // The issuer is the subject itself, which makes the certificate self-signed; the name must be
  // complete by this point.
  X509_set_issuer_name(certificat, nom);
  X509V3_CTX contexte;
  X509V3_set_ctx_nodb(&contexte);
  X509V3_set_ctx(&contexte, certificat, certificat, nullptr, nullptr, 0);
  // The alternative names are those the client checks the server against; CA:TRUE lets the same
  // certificate serve as the client's root.
  for (const auto& [nid, valeur] : {std::pair{NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"},
                                    std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &contexte, nid, valeur);
    if (!extension) throw std::runtime_error("certificat");
    // X509_add_ext stores a copy, so the extension is still ours to free.
    X509_add_ext(certificat, extension, -1);
    X509_EXTENSION_free(extension);
  }
  // Signing comes after every field and extension, since the signature covers them all.
  if (X509_sign(certificat, cle, EVP_sha256()) <= 0) throw std::runtime_error("certificat");
  BIO* bioCle = BIO_new(BIO_s_mem());
  PEM_write_bio_PrivateKey(bioCle, cle, nullptr, nullptr, 0, nullptr, nullptr);
  BIO* bioCertificat = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bioCertificat, certificat);
  TCertificatBench resultat{TexteBio(bioCle), TexteBio(bioCertificat)};
  X509_free(certificat);
  EVP_PKEY_free(cle);
  return resultat;
}

void GrpcUnaire(benchmark::State& state, bool tls) {
  TServiceGrpcEcho service;
  // Filled in by BuildAndStart with the port the system chose, so the channel's address can only
  // be formed after it.
  int port = 0;
  grpc::ServerBuilder constructeur;
  const TCertificatBench certificat = tls ? CertificatLocalBench() : TCertificatBench{};
  grpc::SslServerCredentialsOptions optionsServeur;
  // Without TLS this pair holds two empty strings and goes unused, as the insecure credentials are
  // chosen below.
  optionsServeur.pem_key_cert_pairs.push_back({certificat.Cle, certificat.Certificat});
  constructeur.AddListeningPort(
      "127.0.0.1:0", tls ? grpc::SslServerCredentials(optionsServeur) : grpc::InsecureServerCredentials(), &port);
  constructeur.RegisterCallbackGenericService(&service);
  const std::unique_ptr<grpc::Server> serveur = constructeur.BuildAndStart();
  grpc::SslCredentialsOptions optionsClient;
  optionsClient.pem_root_certs = certificat.Certificat;
  grpc::ChannelArguments arguments;
  if (tls) arguments.SetSslTargetNameOverride("localhost");
  const auto canal = grpc::CreateCustomChannel(
      "127.0.0.1:" + std::to_string(port),
      tls ? grpc::SslCredentials(optionsClient) : grpc::InsecureChannelCredentials(), arguments);
  grpc::GenericStub stub(canal);
  const int32_t valeur = 21;
  const grpc::Slice tranche(&valeur, sizeof valeur);
  const grpc::ByteBuffer requete(&tranche, 1);
  Mesurer(
      state,
      [&] {
        // A ClientContext serves a single call, so each iteration makes its own; the request
        // buffer is built once and shared by all.
        grpc::ClientContext contexte;
        grpc::ByteBuffer reponse;
        // The promise turns the callback call into a blocking one: the iteration waits for the
        // status, which also keeps the context and reply alive until the call is over.
        std::promise<grpc::Status> fin;
        stub.UnaryCall(&contexte, "/bench.Echo/Doubler", grpc::StubOptions(), &requete, &reponse,
                       [&fin](grpc::Status statut) { fin.set_value(std::move(statut)); });
        if (!fin.get_future().get().ok()) throw std::runtime_error("gRPC");
      },
      !tls, false, tls);
  serveur->Shutdown();
}

void BM_GrpcUnaire(benchmark::State& state) { GrpcUnaire(state, false); }
void BM_GrpcUnaireTls(benchmark::State& state) { GrpcUnaire(state, true); }

// --- The whole stack ---


class TConditionBench : public TObjetInterfacable, public IConditionFinDAttente {
  ORQ_INTERFACES(TConditionBench, TObjetInterfacable, IConditionFinDAttente)

 public:
  explicit TConditionBench(std::function<bool()> p) : TObjetInterfacable(TLiberation::AuDernierRelease), FP(std::move(p)) {}
  // Ignores both flags; the predicate alone decides when the wait ends.
  bool AttenteTerminee(bool, bool) override { return FP(); }

 private:
  std::function<bool()> FP;
};

// The inner block releases the connectors, interlocutors and proxies before
// TServicesApplication::Finaliser runs.
void BM_PileComplete(benchmark::State& state, bool tcp) {
  {
    const IPtr<IAttente> attente(CreerInterface<TAttenteApplicationConsole>());
    IPtr<IConnecteurServiceCommunication> cServeur;
    IPtr<IConnecteurServiceCommunication> cClient;
    if (tcp) {
      // The serving side's TCP end point and connector of the communication tests.
      const auto point = CreerInterface<communication_essai::TPointDAttacheServeurSocketEssai>();
      // The serving end point is made first because the client's address needs its listening port.
      cServeur = CreerInterface<communication_essai::TConnecteurPointDAttacheEssai>(
          attente, IPtr<IPointDAttacheCanauxCommunication>(point.get()), nullptr);
      const auto socket = CreerInterface<TConnecteurClientSocket>(
          attente, ChaineVersAdresseSocket(AF_INET, QStringLiteral("127.0.0.1:%1").arg(point->PortEcoute())), nullptr, 17);
      cClient = Supports<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(socket.get()));
    } else {
      // The process number in the name keeps two benchmark programs running at once from meeting
      // on the same pipe.
      const QString nom = QStringLiteral("\\\\.\\pipe\\OrqBench\\%1").arg(::getpid());
      cServeur = CreerInterface<TConnecteurServeurTubesNommes>(attente, nom, nullptr, 17, ModeOuvertureServeurTube, 0);
      cClient = CreerInterface<TConnecteurClientTubeNomme>(attente, nom, nullptr, 17, AccesClientTube, 0);
    }
    // 256 and 1024 are the roles of the server and the client; the wait below looks each of them
    // up from the opposite side.
    const auto serveur = CreerInterface<TInterlocuteurServiceCommunication>(256, cServeur, nullptr, false, nullptr, nullptr);
    const auto service = CreerInterface<TServiceBenchAppels>(serveur.get());
    const auto client = CreerInterface<TInterlocuteurServiceCommunication>(1024, cClient, nullptr, false, nullptr, nullptr);
    // The serving side is activated before the client that connects to it.
    cServeur->ChangerActivation(true);
    cClient->ChangerActivation(true);
    const IPtr<IInterlocuteur> xc(static_cast<IInterlocuteur*>(client.get()));
    const IPtr<IInterlocuteur> xs(static_cast<IInterlocuteur*>(serveur.get()));
    IPtr<IInterlocuteur> imageServeur;
    IPtr<IInterlocuteur> imageClient;
    // Waits until each side holds an image of the other. The predicate stores what it finds in the
    // captured pointers, which the code below uses.
    attente->Attendre(CreerInterface<TConditionBench>([&] {
                        imageServeur = InterlocuteurDeRole(xc, 256);
                        imageClient = InterlocuteurDeRole(xs, 1024);
                        return imageServeur && imageClient;
                      }),
                      50);
    // Both images are given the same secret, before the first remote call.
    ExigerSecretChiffrement(imageServeur, QByteArray("secret"));
    ExigerSecretChiffrement(imageClient, QByteArray("secret"));
    const auto fabrique = CreerInterface<TFabriqueInvocateursInterlocuteurs>(128, attente, nullptr);
    // The invoker targets the client's image of the server, so calls made through the proxy leave
    // from the client's side.
    const IPtr<IInvocateurService> invocateur =
        fabrique->CreerInvocateur(imageServeur.get(), imageServeur->GetIdOrigine(), 0, 0);
    const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(
        TInfoServiceInvocableAuto::De<IServiceBenchAppels>(0).get(), TousTypesDeClient, false);
    proxy->SetInvocateur(invocateur.get());
    TListeProxiesServicesInvocables liste;
    liste.AjouterProxy(proxy.get());
    // The list yields the typed interface over the generic proxy, so Doubler is called below like
    // a local method.
    const IPtr<IServiceBenchAppels> distant = liste.GetService<IServiceBenchAppels>();
    int32_t i = 0;
    // The argument changes at each call; the result is kept from being optimized away but is not
    // compared with the expected double.
    Mesurer(state, [&] { benchmark::DoNotOptimize(distant->Doubler(++i)); }, false, true);
    // Teardown runs backwards: the proxy list is emptied first, then the client is released, then
    // the server.
    liste.Vider();
    client->Liberer();
    serveur->Liberer();
  }
  TServicesApplication::Finaliser();
}

// Keep this order: the two gRPC runs must precede the BM_PileComplete runs that divide by their
// figures. Real time is used because much of each call happens on other threads, which the calling
// thread's CPU time would miss.
BENCHMARK(BM_EchoAsioTcp)->MinTime(DureeMinBanc(1.0))->UseRealTime();
BENCHMARK(BM_GrpcUnaire)->MinTime(DureeMinBanc(1.0))->UseRealTime();
BENCHMARK(BM_GrpcUnaireTls)->MinTime(DureeMinBanc(1.0))->UseRealTime();
BENCHMARK_CAPTURE(BM_PileComplete, tube_local, false)->MinTime(DureeMinBanc(1.0))->UseRealTime();
BENCHMARK_CAPTURE(BM_PileComplete, tcp, true)->MinTime(DureeMinBanc(1.0))->UseRealTime();

}  // namespace
