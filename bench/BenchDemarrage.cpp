// The start of the console to its first window, and the step of it that weighed most.
//
// "PremiereFenetre": the console (without switches: its main window) and a peer, a program that only shows a main
// window of the same size with the same toolkit, each started as a process of its own with a hook preloaded
// (CrochetPremiereFenetre.cpp) that ends it when its first window is exposed; both in turn in each iteration
// (AlternanceMesures.h). Counters: "console_ms" and "pair_ms", the mean times from the start of the process to its
// first window, and "rapport", the console's over the peer's. The target: the console under 500 ms (220 to 410 ms
// measured with the -Og build, where it took 600 to 975 ms with the quadratic dictionary and the key made at every
// start). Each start runs with its configuration, run-time and temporary folders in a folder of the benchmark,
// removed at its end.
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

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// The folders every start is given: a running console of the machine does not count as a copy, and nothing is
// written outside the benchmark's folder.
class TEnvironnementDemarrage {
 public:
  TEnvironnementDemarrage() {
    const QString d = FDossier.path();
    QDir().mkpath(d + QStringLiteral("/temp"));
    QDir().mkpath(d + QStringLiteral("/execution"));
    QFile::setPermissions(d + QStringLiteral("/execution"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    FSortie = (d + QStringLiteral("/sortie.txt")).toStdString();
    const std::vector<std::pair<std::string, std::string>> reglages{
        {"QT_QPA_PLATFORM", "offscreen"},
        {"LD_PRELOAD", ORQ_CROCHET_PREMIERE_FENETRE},
        {"XDG_RUNTIME_DIR", (d + QStringLiteral("/execution")).toStdString()},
        {"XDG_CONFIG_HOME", (d + QStringLiteral("/config")).toStdString()},
        {"ORQ_RACINE_MACHINE", (d + QStringLiteral("/machine")).toStdString()},
        {"TMPDIR", (d + QStringLiteral("/temp")).toStdString()},
        // Under the address sanitizer, the hook is loaded before its run-time.
        {"ASAN_OPTIONS", std::string(std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") +
                             ":verify_asan_link_order=0"}};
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

  // Starts the program and waits for its end: true when it ended at its first window (the hook's code 0).
  bool Demarrer(const char* AProgramme) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, FSortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string programme(AProgramme);
    char* arguments[] = {programme.data(), nullptr};
    pid_t pid = 0;
    const int erreur = posix_spawn(&pid, AProgramme, &actions, nullptr, arguments, FEnvironnement.data());
    posix_spawn_file_actions_destroy(&actions);
    if (erreur != 0) return false;
    int statut = 0;
    while (waitpid(pid, &statut, 0) < 0)
      if (errno != EINTR) return false;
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
  TEnvironnementDemarrage environnement;
  // A first start of each, not measured: the console's first run writes its settings, the files reach the cache.
  if (!environnement.Demarrer(ORQ_CONSOLE) || !environnement.Demarrer(ORQ_PAIR_PREMIERE_FENETRE)) {
    etat.SkipWithError(("sans première fenêtre : " + environnement.Sortie()).constData());
    return;
  }
  TAlternanceMesures mesures;
  bool reussis = true;
  int64_t demarrages = 0;
  for (auto _ : etat) {
    mesures.Mesurer([&] { reussis = environnement.Demarrer(ORQ_CONSOLE) && reussis; },
                    [&] { reussis = environnement.Demarrer(ORQ_PAIR_PREMIERE_FENETRE) && reussis; });
    ++demarrages;
  }
  if (!reussis) {
    etat.SkipWithError(("sans première fenêtre : " + environnement.Sortie()).constData());
    return;
  }
  etat.counters["console_ms"] = 1000 * mesures.SecondesNous() / static_cast<double>(demarrages);
  etat.counters["pair_ms"] = 1000 * mesures.SecondesPair() / static_cast<double>(demarrages);
  etat.counters["rapport"] = mesures.Rapport();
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
