// The head of every benchmark program's output says how the project's libraries were optimised. The programs
// compare the project's code with peers that the system's libraries hold, built -O2: when the libraries are built
// -Og, as the test command builds them (ORQ_OPTIMISATION), only the project's side slows down, which reads as a
// regression of the code.

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const bool ContexteDeclare = [] {
  const char* optimisation = ORQ_OPTIMISATION_BIBLIOTHEQUES;
  benchmark::AddCustomContext("optimisation_bibliotheques",
                              *optimisation ? optimisation : "celle du type de construction");
  if (*optimisation && !ORQ_BANCS_POUR_VERIFIER)
    std::fprintf(stderr,
                 "Attention : bibliothèques compilées en %s ; ces rapports ne se comparent pas à ceux d'une "
                 "construction sans ORQ_OPTIMISATION.\n",
                 optimisation);
  return true;
}();

}  // namespace
