#!/usr/bin/env bash
# Builds into build-tsan/ with ThreadSanitizer the tests that share objects between threads (the
# Concurrence suite) and the libraries they need, and runs them. Any report of ThreadSanitizer fails the run.
# ORQ_TACHES sets the parallelism; --sans-paquets skips the packages' check (tester.sh has just made it). Only line
# tables are kept of the debugging information (-g1): the reports need no more. asio's handlers end in a fence,
# which ThreadSanitizer does not model (GCC says so at each, -Wtsan): a fence it ignores can only add reports, never
# hide one, and the run fails on any.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
source "$racine/scripts/etapes.sh"
[ "${1:-}" = --sans-paquets ] || "$racine/scripts/dependances.sh"
cd "$racine"
taches=${ORQ_TACHES:-$(nproc)}
etape construction-tsan sh -ec '
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORQ_BENCH=OFF -DORQ_TESTS_FUZZ=OFF -DORQ_TESTS_PAR_SUITE=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer -Wno-tsan" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    >/dev/null
  cmake --build build-tsan --parallel "$1" --target TestsConcurrence' construction-tsan "$taches"
export TSAN_OPTIONS="halt_on_error=1 abort_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
etape tests-tsan env QT_QPA_PLATFORM=offscreen ctest --test-dir build-tsan --output-on-failure --parallel "$taches" \
  --timeout 900 -R '^Concurrence\.'
