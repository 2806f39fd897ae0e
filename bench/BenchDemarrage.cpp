// The start of the console to its first window, and the step of it that weighed most.
//
// "PremiereFenetre": the start as a user meets it: the console in remote mode (a server named on the command line,
// as a workstation administers one) on the X window system (the xcb platform, on an Xvfb server of the benchmark's
// own), and a peer, a program that only shows a main window of the same size with the same toolkit. Each is started
// as a process of its own with a hook preloaded (CrochetPremiereFenetre.cpp) that ends it when its first window is
// exposed; both in turn in each iteration (AlternanceMesures.h). Counters: "console_ms" and "pair_ms", the median
// times from the start of the process to its first window, "rapport" the console's median over the peer's, and the
// spread of each ("…_min_ms", "…_max_ms"). The target: the console under 300 ms. The server named is a loopback
// port bound and never listened on: its connection is refused at once, after the window. Each start runs with its
// configuration, run-time and temporary folders in a folder of the benchmark, removed at its end.
//
// "LectureDictionnaire": the translation dictionary read from the console's resource module and names table,
// beside its floor: the same bases decoded from UTF-8 and searched once for every key. "rapport", the target: at
// most 15 (10.6 to 12.6 measured, 6 to 8 ms for the console's 2,927 keys; the entities decoded, the keys
// lower-cased and hashed and the names table linked make the rest); a reading quadratic again in the base's length
// would be hundreds of times its floor.

#include "AlternanceMesures.h"
#include "EssaiBancs.h"
#include "Application/Langues/Traduction.h"
#include "Application/ModuleRessources.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The first display number tried: those below are the desktop's, those from 100 the smoke tests'.
constexpr int PremierAffichage = 97;
constexpr int DernierAffichage = 99;
constexpr int DelaiAffichageMs = 10000;

// An Xvfb server of the benchmark's own on the first free display from PremierAffichage, stopped at its end (it
// then removes its lock and socket). Xvfb writes its display's number on a pipe once it takes clients.
class TAffichageVirtuel {
 public:
  TAffichageVirtuel() {
    for (int numero = PremierAffichage; numero <= DernierAffichage && FNumero < 0; ++numero) Lancer(numero);
  }
  ~TAffichageVirtuel() {
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    while (waitpid(FPid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  TAffichageVirtuel(const TAffichageVirtuel&) = delete;
  TAffichageVirtuel& operator=(const TAffichageVirtuel&) = delete;

  // ":97", or empty when no server could start.
  std::string Nom() const { return FNumero < 0 ? std::string() : ":" + std::to_string(FNumero); }

 private:
  void Lancer(int ANumero) {
    int tube[2];
    if (pipe(tube) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, tube[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> arguments{"Xvfb", ":" + std::to_string(ANumero), "-displayfd", std::to_string(tube[1]),
                                       "-nolisten", "tcp", "-screen", "0", "1280x1024x24"};
    std::vector<char*> pointeurs;
    for (std::string& a : arguments) pointeurs.push_back(a.data());
    pointeurs.push_back(nullptr);
    pid_t pid = 0;
    const int erreur = posix_spawnp(&pid, "Xvfb", &actions, nullptr, pointeurs.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(tube[1]);
    if (erreur == 0) {
      // The number and its end of line written once ready (Xvfb ends when it cannot write them whole); nothing
      // when the display is taken (Xvfb then ends).
      if (LigneLue(tube[0])) {
        FPid = pid;
        FNumero = ANumero;
      } else {
        kill(pid, SIGTERM);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
      }
    }
    close(tube[0]);
  }

  static bool LigneLue(int ATube) {
    pollfd attente{ATube, POLLIN, 0};
    char caractere = 0;
    std::string ligne;
    while (poll(&attente, 1, DelaiAffichageMs) == 1 && read(ATube, &caractere, 1) == 1)
      if (caractere == '\n') return !ligne.empty();
      else ligne += caractere;
    return false;
  }

  pid_t FPid = -1;
  int FNumero = -1;
};

// A loopback TCP port bound and never listened on, for as long as the object lives: a connection to it is refused
// at once, and no other program takes it meanwhile.
class TPortRefuse {
 public:
  TPortRefuse() : FSocket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t taille = sizeof adresse;
    if (FSocket < 0 || bind(FSocket, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 ||
        getsockname(FSocket, reinterpret_cast<sockaddr*>(&adresse), &taille) != 0)
      return;
    FPort = ntohs(adresse.sin_port);
  }
  ~TPortRefuse() {
    if (FSocket >= 0) close(FSocket);
  }
  TPortRefuse(const TPortRefuse&) = delete;
  TPortRefuse& operator=(const TPortRefuse&) = delete;

  int Port() const { return FPort; }

 private:
  int FSocket;
  int FPort = 0;
};

// The median of ATemps (the mean of the two middle ones for an even count); 0 for none.
double Mediane(std::vector<double> ATemps) {
  if (ATemps.empty()) return 0;
  std::sort(ATemps.begin(), ATemps.end());
  const size_t milieu = ATemps.size() / 2;
  return ATemps.size() % 2 ? ATemps[milieu] : (ATemps[milieu - 1] + ATemps[milieu]) / 2;
}

// The folders every start is given: a running console of the machine does not count as a copy, and nothing is
// written outside the benchmark's folder.
class TEnvironnementDemarrage {
 public:
  explicit TEnvironnementDemarrage(const std::string& AAffichage) {
    const QString d = FDossier.path();
    QDir().mkpath(d + QStringLiteral("/temp"));
    QDir().mkpath(d + QStringLiteral("/execution"));
    QFile::setPermissions(d + QStringLiteral("/execution"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    FSortie = (d + QStringLiteral("/sortie.txt")).toStdString();
    const std::vector<std::pair<std::string, std::string>> reglages{
        {"QT_QPA_PLATFORM", "xcb"},
        {"DISPLAY", AAffichage},
        {"LD_PRELOAD", ORQ_CROCHET_PREMIERE_FENETRE},
        {"XDG_RUNTIME_DIR", (d + QStringLiteral("/execution")).toStdString()},
        {"XDG_CONFIG_HOME", (d + QStringLiteral("/config")).toStdString()},
        {"ORQ_RACINE_MACHINE", (d + QStringLiteral("/machine")).toStdString()},
        {"TMPDIR", (d + QStringLiteral("/temp")).toStdString()},
        // Under the address sanitizer, the hook is loaded before its run-time; the X keyboard library reads a
        // string past its end as the platform starts (scripts/lancer-xcb.sh).
        {"ASAN_OPTIONS", std::string(std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") +
                             ":verify_asan_link_order=0:strict_string_checks=0"}};
    for (char** e = environ; *e; ++e) {
      const std::string variable(*e);
      bool remplacee = false;
      for (const auto& [nom, valeur] : reglages) remplacee = remplacee || variable.rfind(nom + "=", 0) == 0;
      if (!remplacee) FVariables.push_back(variable);
    }
    for (const auto& [nom, valeur] : reglages) FVariables.push_back(nom + "=" + valeur);
    for (std::string& v : FVariables) FEnvironnement.push_back(v.data());
    FEnvironnement.push_back(nullptr);
  }

  // Starts the program with AArguments and waits for its end: true when it ended at its first window (the hook's
  // code 0). The time from its start to its end is added to ATemps.
  bool Demarrer(const char* AProgramme, const std::vector<std::string>& AArguments, std::vector<double>& ATemps) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, FSortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> mots{AProgramme};
    mots.insert(mots.end(), AArguments.begin(), AArguments.end());
    std::vector<char*> arguments;
    for (std::string& m : mots) arguments.push_back(m.data());
    arguments.push_back(nullptr);
    const auto debut = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int erreur = posix_spawn(&pid, AProgramme, &actions, nullptr, arguments.data(), FEnvironnement.data());
    posix_spawn_file_actions_destroy(&actions);
    if (erreur != 0) return false;
    int statut = 0;
    while (waitpid(pid, &statut, 0) < 0)
      if (errno != EINTR) return false;
    ATemps.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
    return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
  }

  // What the last program started wrote on its error output (the hook's line of the first window at its end).
  QByteArray Sortie() const {
    QFile f(QString::fromStdString(FSortie));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

 private:
  QTemporaryDir FDossier;
  std::string FSortie;
  std::vector<std::string> FVariables;
  std::vector<char*> FEnvironnement;
};

void BM_PremiereFenetre(benchmark::State& etat) {
  const TAffichageVirtuel affichage;
  const TPortRefuse port;
  if (affichage.Nom().empty() || port.Port() == 0) {
    etat.SkipWithError("sans serveur Xvfb libre (affichages :97 à :99) ou sans port de bouclage");
    return;
  }
  TEnvironnementDemarrage environnement(affichage.Nom());
  const std::vector<std::string> distante{"-AdminDistance", "-AdresseServeur", "127.0.0.1", "-PortServeur",
                                          std::to_string(port.Port())};
  std::vector<double> console, pair, ecartes;
  // A first start of each, not measured: the console's first run writes its settings, the files reach the cache.
  if (!environnement.Demarrer(ORQ_CONSOLE, distante, ecartes) ||
      !environnement.Demarrer(ORQ_PAIR_PREMIERE_FENETRE, {}, ecartes)) {
    etat.SkipWithError(("sans première fenêtre : " + environnement.Sortie()).constData());
    return;
  }
  TAlternanceMesures mesures;
  bool reussis = true;
  for (auto _ : etat)
    mesures.Mesurer([&] { reussis = environnement.Demarrer(ORQ_CONSOLE, distante, console) && reussis; },
                    [&] { reussis = environnement.Demarrer(ORQ_PAIR_PREMIERE_FENETRE, {}, pair) && reussis; });
  if (!reussis) {
    etat.SkipWithError(("sans première fenêtre : " + environnement.Sortie()).constData());
    return;
  }
  const double medianeConsole = Mediane(console), medianePair = Mediane(pair);
  etat.counters["console_ms"] = 1000 * medianeConsole;
  etat.counters["console_min_ms"] = 1000 * *std::min_element(console.begin(), console.end());
  etat.counters["console_max_ms"] = 1000 * *std::max_element(console.begin(), console.end());
  etat.counters["pair_ms"] = 1000 * medianePair;
  etat.counters["pair_min_ms"] = 1000 * *std::min_element(pair.begin(), pair.end());
  etat.counters["pair_max_ms"] = 1000 * *std::max_element(pair.begin(), pair.end());
  etat.counters["rapport"] = medianePair > 0 ? medianeConsole / medianePair : 0;
}
BENCHMARK(BM_PremiereFenetre)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(TailleBanc(20, 1));

const TModuleRessourcesCharge& ModuleConsole() {
  static const std::unique_ptr<TModuleRessourcesCharge> module =
      TModuleRessourcesCharge::Charger(QStringLiteral(ORQ_MODULE_RESSOURCES));
  if (!module) {
    std::fputs("Module de ressources de la console introuvable : " ORQ_MODULE_RESSOURCES "\n", stderr);
    std::abort();
  }
  return *module;
}

const QByteArray NomBases = QByteArrayLiteral("CHAINES");

// The floor: every base decoded and searched once from start to end for its keys.
int64_t ParcoursBases(const TModuleRessourcesCharge& AModule) {
  int64_t cles = 0;
  for (const uint16_t langue : AModule.LanguesRessource(NomBases)) {
    QByteArray octets;
    AModule.TrouverRessource(NomBases, langue, octets);
    const QString texte = QString::fromUtf8(octets);
    for (qsizetype i = texte.indexOf(QLatin1String("cle=\"")); i >= 0; i = texte.indexOf(QLatin1String("cle=\""), i + 5))
      ++cles;
  }
  return cles;
}

void BM_LectureDictionnaire(benchmark::State& etat) {
  const TModuleRessourcesCharge& module = ModuleConsole();
  const std::vector<TypeEntreeTableNoms> table = TableNomsProgramme();
  TAlternanceMesures mesures;
  for (auto _ : etat)
    mesures.Mesurer(
        [&] {
          const auto dictionnaire = CreerInterface<TDictionnaireTraductions>(&module, table, false);
          benchmark::DoNotOptimize(dictionnaire->GetCharge());
        },
        [&] { benchmark::DoNotOptimize(ParcoursBases(module)); });
  etat.counters["cles"] = static_cast<double>(ParcoursBases(module));
  etat.counters["rapport"] = mesures.Rapport();
}
BENCHMARK(BM_LectureDictionnaire)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(DureeMinBanc(2));

}  // namespace
