#!/usr/bin/env bash
# Builds into build-asan/ with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer, and runs every CTest
# test but the fuzz ones (they have their own sanitised build: scripts/fuzz.sh), with the npm peers as the test
# command installs them, in the run's own temporary folder, which must be left empty (scripts/temporaire-essais.sh).
# The smoke tests and walks get three times their time limits (cmake/Orq.cmake, ORQ_FACTEUR_DELAIS). ORQ_TACHES sets
# the parallelism.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
"$racine/scripts/dependances.sh"
cd "$racine"
taches=${ORQ_TACHES:-$(nproc)}
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORQ_BENCH=OFF -DORQ_TESTS_FUZZ=OFF -DORQ_FACTEUR_DELAIS=3 \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" >/dev/null
cmake --build build-asan --parallel "$taches"
"$racine/scripts/paquets-npm.sh" "$racine/build-asan/npm"
source "$racine/scripts/temporaire-essais.sh"
temporaire_ouvrir
cd build-asan
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1 strict_string_checks=1 detect_stack_use_after_return=1 ${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$racine/scripts/fuites-bibliotheques.supp ${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1 ${UBSAN_OPTIONS:-}"
statut=0
ctest --output-on-failure --parallel "$taches" --timeout 900 -E '^fuzz\.' || statut=$?
temporaire_verifier || statut=1
exit $statut
