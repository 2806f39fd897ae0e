#pragma once
// The offscreen graphic application the drawing benchmarks paint with; widgets need the widget application.
//
// A benchmark program that paints makes it in its own main (ORQ_BENCHMARK_MAIN_GRAPHIQUE) and destroys it before
// main returns: an application kept in a static would be destroyed after Qt's own statics, and the program would
// crash at its exit once its results are printed. What the benchmarks keep between their runs (views, tables)
// goes before the application: they hand its release to ApresBancsGraphiques.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>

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

// Without the program block below, the application is made at the first call and kept to the end.
template <class TApplication = QGuiApplication>
inline void ApplicationGraphique() {
  static int argc = 1;
  static char nom[] = "bench";
  static char* argv[] = {nom, nullptr};
  if (!QCoreApplication::instance()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static TApplication application(argc, argv);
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
