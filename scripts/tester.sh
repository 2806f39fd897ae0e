#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest, then the ThreadSanitizer suite.
# Each step goes through `etape` (scripts/etapes.sh): scripts/mesurer-ci.sh times them.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
source "$racine/scripts/etapes.sh"
etape paquets "$racine/scripts/dependances.sh"
# The compiler cache, when installed, large enough to hold a whole run (console, tests, benchmarks, fuzz and
# ThreadSanitizer trees: under 1 GB compressed) so that a second run compiles only what changed. Paths are taken
# relative to the clone, so that a fresh clone elsewhere finds the same entries, and precompiled headers are cached.
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$racine} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
  export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
  taille=$(ccache -k max_size 2>/dev/null || echo 0)
  if [ "$(numfmt --from=auto "${taille%B}" 2>/dev/null || echo 0)" -lt $((4 * 1000 * 1000 * 1000)) ]; then
    export CCACHE_MAXSIZE=4G
  fi
fi
# The test command only runs the tests, for everyone and CI alike: it builds the benchmarks only to check them
# (ORQ_BANCS_VERIFICATION, cmake/Orq.cmake), keeps only line tables of the debugging information
# (ORQ_DEBOGAGE_LIGNES), compiles the libraries and tests with -Og (ORQ_OPTIMISATION) and the fuzz tree with -O0
# (ORQ_FUZZ_OPTIMISATION, scripts/fuzz.sh): about a third less compile time each (scripts/mesures-ci.md). Measured
# figures come from the tree the README describes (build-mesure), whose libraries keep -O2.
export ORQ_FUZZ_OPTIMISATION=-O0
# The run's own temporary folder (scripts/temporaire-essais.sh): every step below works in it, and what is left in
# it at the end fails the command.
source "$racine/scripts/temporaire-essais.sh"
temporaire_ouvrir
mkdir -p "$racine/build/Testing"
# The build prints no warning: a warning of the compiler or of the linker fails the command, once the build ends (the
# compiler cache shows again the warnings of the units it serves).
sans_avertissement() {
  local journal="$racine/build/Testing/avertissements-$1.txt"
  if grep -q 'warning:' "$journal"; then
    echo "ÉCHEC : la construction ($1) donne $(grep -c 'warning:' "$journal") avertissement(s) :"
    grep 'warning:' "$journal" | LC_ALL=C sort -u
    exit 1
  fi
}
# The README's measuring tree, configured only (a library it names but does not declare stops the configuration).
etape configuration-mesure cmake -S "$racine" -B "$racine/build/mesure" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORQ_TESTS=OFF >/dev/null
etape construction "$racine/scripts/construire.sh" -DORQ_TESTS=ON -DORQ_BANCS_VERIFICATION=ON \
  -DORQ_DEBOGAGE_LIGNES=ON -DORQ_OPTIMISATION=-Og 2>&1 |
  tee "$racine/build/Testing/avertissements-console.txt"
sans_avertissement console
etape paquets-npm "$racine/scripts/paquets-npm.sh" "$racine/build/npm"
# The clang tree of the fuzz targets is built here with every core, so that their short runs start with the other
# tests; the test fuzz.construction then only writes the seeds.
if ctest --test-dir "$racine/build" -N -R '^fuzz\.construction$' | grep -q 'fuzz\.construction'; then
  etape construction-fuzz env ORQ_FUZZ_TACHES="$(nproc)" "$racine/scripts/fuzz.sh" construire "$racine/build/fuzz" 2>&1 |
    tee "$racine/build/Testing/avertissements-fuzz.txt"
  sans_avertissement fuzz
fi
# A failure of the tests still lets the ThreadSanitizer suite run, so that one run shows every fault; the command
# fails at the end.
statut=0
echecs="$racine/build/Testing/Temporary/LastTestsFailed.log"
# A list left by an earlier run in a reused build folder must not stand for this run's failures.
rm -f "$echecs"
# Many tests wait more than they compute (on a window system, a server, a timer): two tests more than the cores keep
# the cores busy; the smoke tests and walks start first (cmake/Orq.cmake, orq_longs_en_premier).
etape tests env QT_QPA_PLATFORM=offscreen ctest --test-dir "$racine/build" --output-on-failure \
  --parallel "$(($(nproc) + 2))" --timeout 600 || statut=$?
# What the failed tests said, kept before a rerun replaces CTest's log, and printed again at the very end of the
# output: CI shows a long run's first failing test and its end, and a failure that passes on its rerun still shows.
resume="$racine/build/Testing/echecs-premier-passage.txt"
resume_relance="$racine/build/Testing/echecs-relance.txt"
rm -f "$resume" "$resume_relance"
[ "$statut" -ne 0 ] && { "$racine/scripts/resume-echecs.sh" "$racine/build/Testing/Temporary" >"$resume" || true; }
# The smoke tests and the walks drive a whole console by hand, and a machine loaded by every other test has lost
# their typing or clicks now and then: when they alone failed, they run once more, one at a time, on the quieter
# machine, and that second run decides. Any other failure stands as it is.
if [ "$statut" -ne 0 ] && [ -s "$echecs" ] && ! cut -d: -f2- "$echecs" | grep -qvE '^(Fumee|Parcours)\.'; then
  echo "Seuls des essais de fumée ou des parcours ont échoué ; ils sont relancés un par un :"
  cut -d: -f2- "$echecs"
  statut=0
  etape fumee-relance env QT_QPA_PLATFORM=offscreen ctest --test-dir "$racine/build" --output-on-failure \
    --rerun-failed --timeout 600 || statut=$?
  [ "$statut" -ne 0 ] && { "$racine/scripts/resume-echecs.sh" "$racine/build/Testing/Temporary" >"$resume_relance" || true; }
fi
# The tests that share objects between threads, again under ThreadSanitizer (only their libraries are built); their
# build prints no warning either.
journal_tsan="$racine/build/Testing/avertissements-tsan.txt"
"$racine/scripts/tester-tsan.sh" --sans-paquets 2>&1 | tee "$journal_tsan" || statut=$?
if grep -q 'warning:' "$journal_tsan"; then
  echo "ÉCHEC : la construction (tsan) donne $(grep -c 'warning:' "$journal_tsan") avertissement(s) :"
  grep 'warning:' "$journal_tsan" | LC_ALL=C sort -u
  statut=1
fi
# What the tests, the benchmarks' check, the fuzz runs and the ThreadSanitizer suite left in the run's folder.
temporaire_verifier || statut=1
if [ -s "$resume" ]; then
  echo "Au premier passage des tests :"
  cat "$resume"
fi
if [ -s "$resume_relance" ]; then
  echo "À la relance :"
  cat "$resume_relance"
fi
exit $statut
