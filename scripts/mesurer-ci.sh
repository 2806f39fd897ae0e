#!/usr/bin/env bash
# Measures the README's test command (.ci/run, that is scripts/tester.sh) as CI meets it: on a fresh clone of the
# committed tree, with an empty ccache, pinned to a few cores, and prints the wall time of each step and the total.
#
#   scripts/mesurer-ci.sh [-c CORES] [-r REVISION] [-g] [-p]
#     -c  the cores to pin the run to, as taskset reads them (default 0,1: two cores)
#     -r  the revision to clone (default HEAD)
#     -g  keep the clone, its trees and its cache (in the folder printed at the end); else only the log and the
#         trees' ninja logs (ninja-*.log: the time of each compile and link, for `ninja -t` or a sort) are kept
#     -p  only the steps that do not need the main build: the fuzz tree's build, the fuzz runs (CTest label
#         fuzz, over a configured main tree), the ThreadSanitizer build and suite
#
# The packages must be installed already (scripts/dependances.sh): their step is then a check of a few seconds.
# The clone's console tests get a runtime folder of their own, so that a console running elsewhere on the machine
# does not make theirs a second copy.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
coeurs=0,1
revision=HEAD
garder=0
partiel=0
while getopts c:r:gp option; do
  case $option in
    c) coeurs=$OPTARG ;;
    r) revision=$OPTARG ;;
    g) garder=1 ;;
    p) partiel=1 ;;
    *) echo "usage : $0 [-c cœurs] [-r révision] [-g] [-p]" >&2; exit 2 ;;
  esac
done

# The clone, its cache and the log go under $TMPDIR (default /tmp).
dossier=$(mktemp -d "${TMPDIR:-/tmp}/mesure-ci.XXXXXX")
depot=$dossier/depot
journal=$dossier/journal.txt
etapes=$dossier/etapes.tsv
git clone -q --no-local "$racine" "$depot"
git -C "$depot" checkout -q --detach "$(git -C "$racine" rev-parse "$revision")"
mkdir -m 700 "$dossier/ccache" "$dossier/xdg"
: >"$etapes"

# The machine's settings of ccache are left out: the test command sets its own, relative to the clone.
unset CCACHE_BASEDIR CCACHE_NOHASHDIR CCACHE_SLOPPINESS CCACHE_MAXSIZE CCACHE_CONFIGPATH ORQ_TACHES ORQ_FUZZ_TACHES
echo "Mesure de $(git -C "$depot" log -1 --format='%h %ad' --date=format:'%F %R') sur les cœurs $coeurs" \
  "($(taskset -c "$coeurs" nproc) cœurs), journal : $journal"
debut=$(date +%s)
charge_debut=$(cut -d' ' -f1 /proc/loadavg)
statut=0
commande=(bash .ci/run)
if [ $partiel = 1 ]; then
  # The steps of tester.sh after the main build, which they do not need: the main tree is only configured, for
  # CTest to know the fuzz tests. Run with the ccache settings of the test command.
  commande=(bash -c '
    set -euo pipefail
    export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    export ORQ_FUZZ_OPTIMISATION=-O0
    source scripts/etapes.sh
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORQ_TESTS=ON >/dev/null
    etape construction-fuzz env ORQ_FUZZ_TACHES="$(nproc)" scripts/fuzz.sh construire build/fuzz
    statut=0
    etape tests-fuzz ctest --test-dir build -L "^fuzz$" --output-on-failure --parallel "$(nproc)" --timeout 600 ||
      statut=$?
    scripts/tester-tsan.sh --sans-paquets || statut=$?
    exit $statut')
fi
(cd "$depot" && CCACHE_DIR=$dossier/ccache XDG_RUNTIME_DIR=$dossier/xdg ORQ_MESURE_ETAPES=$etapes CI=true \
   taskset -c "$coeurs" "${commande[@]}" </dev/null >"$journal" 2>&1) || statut=$?
total=$(($(date +%s) - debut))

minutes() { awk -v s="$1" 'BEGIN { printf "%d min %02d s", s / 60, s % 60 }'; }
libelle() {
  case $1 in
    paquets) echo "paquets (vérification)" ;;
    construction) echo "construction (console, tests, bancs)" ;;
    construction-fuzz) echo "construction des cibles de fuzz (clang)" ;;
    tests) echo "tests CTest, fuzz compris" ;;
    tests-fuzz) echo "cibles de fuzz (tests fuzz.*)" ;;
    fumee-relance) echo "essais de fumée et parcours relancés un par un" ;;
    construction-tsan) echo "construction ThreadSanitizer" ;;
    tests-tsan) echo "suite Concurrence sous ThreadSanitizer" ;;
    *) echo "$1" ;;
  esac
}
# The last column is the CPU time shared by two cores kept busy all along: the wall time of the step on two idle
# cores if nothing waited. On a machine whose other cores are busy, the wall time measured is longer than that (the
# cores share caches and memory bandwidth) and the CPU time too: both are upper bounds, the estimate less so.
echo
echo "| Étape | Temps réel | CPU (utilisateur + système) | Deux cœurs libres (CPU / 2) |"
echo "| --- | ---: | ---: | ---: |"
cpu_total=0
while IFS=$'\t' read -r nom reel cpu code; do
  note=""
  [ "$code" = 0 ] || note=" (échec, code $code)"
  echo "| $(libelle "$nom")$note | $(minutes "$reel") | $(minutes "$cpu") | $(minutes $((cpu / 2))) |"
  cpu_total=$((cpu_total + cpu))
done <"$etapes"
if [ $partiel = 1 ]; then
  echo "| **total des étapes mesurées** (sans la construction principale ni les autres tests) | **$(minutes "$total")** |" \
    "**$(minutes $cpu_total)** | **$(minutes $((cpu_total / 2)))** |"
else
  echo "| **total** | **$(minutes "$total")** | **$(minutes $cpu_total)** | **$(minutes $((cpu_total / 2)))** |"
fi
echo "Charge de la machine ($(nproc) cœurs) : $charge_debut au début, $(cut -d' ' -f1 /proc/loadavg) à la fin ; au-delà" \
  "de 2, les autres cœurs étaient occupés et les temps mesurés sont des majorants."
echo

# Where the time of the tests went: the fuzz runs and the slowest tests.
if grep -q 'Test *#' "$journal"; then
  awk '/Test *#[0-9]+: fuzz\./ && !/fuzz\.construction/ && / sec$/ { n++; s += $(NF - 1) }
       END { if (n) printf "Cibles de fuzz lancées : %d, %.0f s au total (somme des durées des tests fuzz.*).\n", n, s }' \
    "$journal"
  # Most tests last a fraction of a second, the start of their program (its shared libraries) for the most part.
  awk '/Test *#[0-9]+: / && / sec$/ { n++; s += $(NF - 1); if ($(NF - 1) < 1) { c++; sc += $(NF - 1) } }
       END { if (n) printf "Tests : %d, %.0f s de durée cumulée, dont %d de moins d'\''une seconde pour %.0f s.\n", n, s, c, sc }' \
    "$journal"
  grep -E 'tests passed|tests failed' "$journal" | tail -n 2 || true
  echo "Tests les plus longs :"
  # head closes the pipe early, which fails the pipeline under pipefail: the script would end there, its clone left.
  grep -E 'Test *#[0-9]+: .* sec$' "$journal" | awk '{ print $(NF - 1), $0 }' | sort -rn | head -n 8 | cut -d' ' -f2- |
    sed 's/^ */  /' || true
fi
CCACHE_DIR=$dossier/ccache ccache -s 2>/dev/null | grep -E 'Hits|Misses' | head -n 2 | sed 's/^/ccache : /' || true
if [ $statut -ne 0 ]; then
  echo "La commande de test a échoué (code $statut) : voir la fin de $journal"
fi
for arbre in build build/fuzz build-tsan; do
  [ -f "$depot/$arbre/.ninja_log" ] && cp "$depot/$arbre/.ninja_log" "$dossier/ninja-${arbre//\//-}.log"
done
if [ $garder = 0 ]; then
  rm -rf "$depot" "$dossier/ccache" "$dossier/xdg"
else
  echo "Clone, arbres et cache gardés dans $dossier"
fi
exit $statut
