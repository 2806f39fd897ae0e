#pragma once
// The offscreen graphic application the drawing benchmarks paint with; widgets need the widget application.
//
// A benchmark program that paints makes it in its own main (ORQ_BENCHMARK_MAIN_GRAPHIQUE) and destroys it before
// main returns. What the benchmarks keep between their runs (views, tables) goes before the application: they hand
// its release to ApresBancsGraphiques.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

// The releases to run before the application goes, newest first.
inline std::vector<std::function<void()>>& LiberationsBancsGraphiques() {
  static std::vector<std::function<void()>> liberations;
  return liberations;
}
inline void ApresBancsGraphiques(std::function<void()> ALiberation) {
  LiberationsBancsGraphiques().push_back(std::move(ALiberation));
}

// Checks that the program made its application (ORQ_BENCHMARK_MAIN_GRAPHIQUE): one kept in a static would be
// destroyed after Qt's own statics and crash the program at its exit.
template <class TApplication = QGuiApplication>
inline void ApplicationGraphique() {
  if (!qobject_cast<TApplication*>(QCoreApplication::instance())) {
    std::fputs("Ce banc dessine : son programme doit se terminer par ORQ_BENCHMARK_MAIN_GRAPHIQUE.\n", stderr);
    std::abort();
  }
}

// The program block: the application first, then the benchmarks, then what they kept, then the application.
template <class TApplication>
int ExecuterBancsGraphiques(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argcQt = 1;
  char nom[] = "bench";
  char* argvQt[] = {nom, nullptr};
  int code = 0;
  {
    TApplication application(argcQt, argvQt);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
      code = 1;
    } else {
      benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    std::vector<std::function<void()>>& liberations = LiberationsBancsGraphiques();
    while (!liberations.empty()) {
      const std::function<void()> liberation = std::move(liberations.back());
      liberations.pop_back();
      liberation();
    }
  }
  return code;
}

#define ORQ_BENCHMARK_MAIN_GRAPHIQUE(TApplication) \
  int main(int argc, char** argv) { return ExecuterBancsGraphiques<TApplication>(argc, argv); }
