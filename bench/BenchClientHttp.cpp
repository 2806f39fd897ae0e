// Downloading 1 GiB from a local HTTP server: the console's HTTP client, streaming the body to a sink, beside
// the curl command (curl -o /dev/null) in the same run; wall time, since the server's threads and the curl process
// do part of the work. Counters: the peak resident memory of this process (the client, with the server's threads)
// and of the curl process. The child's peak is read from its own status while it runs: the peak that the kernel
// hands back when a child is reaped starts from the memory of the process it was spawned from (this one).

#include "Application/Attente.h"
#include "Reseau/Http/ClientHttp.h"
#include "../tests/Reseau/ServeurHttpEssai.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

extern char** environ;

namespace {

constexpr int64_t TailleTelechargement = int64_t{1} << 30;

TServeurHttpEssai& Serveur() {
  static TServeurHttpEssai serveur(
      [](const TRequeteRecueEssai&, TReponseEssai& r) { r.TailleCorpsGenere = TailleTelechargement; });
  return serveur;
}

// The peak resident size of a running process (this one by default), in MiB; 0 once it has ended.
double PicMemoireProcessus(const char* status = "/proc/self/status") {
  FILE* f = std::fopen(status, "r");
  if (f == nullptr) return 0;
  char ligne[256];
  double kio = 0;
  while (std::fgets(ligne, sizeof ligne, f) != nullptr) {
    if (std::strncmp(ligne, "VmHWM:", 6) == 0) kio = std::strtod(ligne + 6, nullptr);
  }
  std::fclose(f);
  return kio / 1024;
}

void ClientHttpVersRecepteur(benchmark::State& state) {
  TSessionClientsHttp session(TypeInfoCreationSessionClientsHttp{});
  TClientHttp client(session, QStringLiteral("127.0.0.1"), Serveur().Port());
  const IPtr<IAttente> attente = CreerInterface<TAttenteBloquante>();
  for (auto _ : state) {
    TRequeteHttp requete(client, attente, QStringLiteral("GET"), QStringLiteral("/"), false, false,
                         QStringLiteral("HTTP/1.1"));
    int64_t recus = 0;
    requete.SetRecepteurReponse([&](const char*, int64_t taille) { recus += taille; });
    requete.Executer({}, {}, false);
    if (recus != TailleTelechargement) state.SkipWithError("corps incomplet");
  }
  state.SetBytesProcessed(state.iterations() * TailleTelechargement);
  state.counters["pic_memoire_Mio"] = PicMemoireProcessus();
}

void CommandeCurl(benchmark::State& state) {
  const std::string url = "http://127.0.0.1:" + std::to_string(Serveur().Port()) + "/";
  double pic = 0;
  for (auto _ : state) {
    const char* arguments[] = {"curl", "-s", "-o", "/dev/null", url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, const_cast<char* const*>(arguments), environ) != 0) {
      state.SkipWithError("curl introuvable");
      break;
    }
    // Sampled every 5 ms until it ends: its peak only grows, and the last samples see it whole.
    const std::string status = "/proc/" + std::to_string(pid) + "/status";
    int statut = 0;
    while (waitpid(pid, &statut, WNOHANG) == 0) {
      pic = std::max(pic, PicMemoireProcessus(status.c_str()));
      usleep(5000);
    }
    if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0) state.SkipWithError("curl a échoué");
  }
  state.SetBytesProcessed(state.iterations() * TailleTelechargement);
  state.counters["pic_memoire_Mio"] = pic;
}

}  // namespace

BENCHMARK(CommandeCurl)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ClientHttpVersRecepteur)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
