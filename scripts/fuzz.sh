#!/usr/bin/env bash
# The libFuzzer targets of tests/fuzz/: built with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# in a tree of their own, seeded with corpora that the project's writers produce, run with a memory limit of
# 500 MB and a time limit of 2 s per input.
#
#   scripts/fuzz.sh                                  builds into build/fuzz, then runs every target
#   scripts/fuzz.sh construire <tree>                builds the targets and writes the seed corpora
#   scripts/fuzz.sh lancer <tree> <target> [seconds] runs one target (seconds: $ORQ_FUZZ_DUREE, else 30)
#   scripts/fuzz.sh court <tree> <target> <seconds>  the test command's short run: as lancer, but a target whose
#                                                    program did not change since its last clean run there only
#                                                    replays its seeds and the inputs kept
#
# The targets are listed, with what each reads, in tests/fuzz/README.md; they are all linked into one program,
# <tree>/tests/fuzz/FuzzOrq, and fuzz_<target> beside it is a link to it that runs that target. Inputs found worth
# keeping stay in <tree>/corpus/<target>; an input that fails is written as <tree>/corpus/crash-<target>-*.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
duree=${ORQ_FUZZ_DUREE:-30}
taches=${ORQ_FUZZ_TACHES:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}

construire() {
  local arbre=$1
  local cxx
  cxx=$(command -v clang++-14 || command -v clang++ || true)
  if [ -z "$cxx" ]; then
    echo "clang++ absent : les cibles de fuzz ne sont pas construites (scripts/dependances.sh l'installe)" >&2
    exit 1
  fi
  # Line tables are all that the sanitizers' reports need: full debugging information took a good part of the
  # compile and link times. No precompiled headers: clang's record the absolute paths of the tree, so that a clone
  # elsewhere found none of its units in the compiler cache; without them a second clone hits every unit, for a few
  # per cent more on an empty cache. The optimisation is ORQ_FUZZ_OPTIMISATION's (default -O2, for long runs); CI
  # builds at -O0, a third less compile time, its short runs being time-boxed (scripts/mesures-ci.md).
  cmake -S "$racine" -B "$arbre" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DORQ_FUZZ=ON -DORQ_TESTS=OFF -DORQ_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="${ORQ_FUZZ_OPTIMISATION:--O2} -gline-tables-only -DNDEBUG" \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer -Wno-unknown-warning-option" \
    >/dev/null
  cmake --build "$arbre" --target orq_fuzz --parallel "$taches"
  rm -rf "$arbre/graines"
  local temporaire statut=0
  temporaire=$(mktemp -d "${TMPDIR:-/tmp}/graines-fuzz.XXXXXX")
  TMPDIR="$temporaire" "$arbre/tests/fuzz/GenererCorpus" "$arbre/graines" || statut=$?
  rm -rf "$temporaire"
  # Said at the end, where a log cut short still shows it, with the signal that ended the writer.
  if [ "$statut" -gt 128 ]; then
    echo "le générateur de graines s'est arrêté sur le signal $(kill -l $((statut - 128)))" >&2
  elif [ "$statut" -ne 0 ]; then
    echo "le générateur de graines s'est terminé avec le code $statut" >&2
  fi
  return $statut
}

lancer() {
  local arbre=$1 cible=$2 secondes=${3:-$duree}
  local journal="$arbre/journal-$cible.txt"
  mkdir -p "$arbre/corpus/$cible" "$arbre/graines/$cible"
  local statut=0
  # The run's temporary folder is its own, removed after it: a run ends by exit() or, on a fault, by _exit(), which
  # leaves the targets' folders (made before any application object, named qt_temp-*) where they are. Short, under
  # the machine's: a target's local socket is named in it.
  local temporaire
  temporaire=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-$cible.XXXXXX")
  # A smaller quarantine of freed blocks: the default one alone takes a long run past the memory limit.
  TMPDIR="$temporaire" ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=64} LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$racine/scripts/fuites-bibliotheques.supp} \
    UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$arbre/tests/fuzz/fuzz_$cible" -max_total_time="$secondes" ${ORQ_FUZZ_OPTIONS:-} -rss_limit_mb=500 -timeout=2 -print_final_stats=1 \
    -artifact_prefix="$arbre/corpus/crash-$cible-" "$arbre/corpus/$cible" "$arbre/graines/$cible" >"$journal" 2>&1 ||
    statut=$?
  rm -rf "$temporaire"
  if [ $statut -ne 0 ]; then
    tail -n 80 "$journal"
    return $statut
  fi
  echo "$cible : $(grep -m1 'stat::number_of_executed_units' "$journal" | awk '{print $2}') exécutions en $secondes s"
}

# The fingerprint of a target's program is kept after a clean short run: the same program again has nothing new to
# show in a few seconds, its inputs are replayed once (-runs=0) to catch a change of the seeds. The targets share one
# program: a change of any of them, or of a library, has every target fuzz again. The modules the program opens
# (the PDF finishing's, built beside the console's place in the tree) are part of the fingerprint.
court() {
  local arbre=$1 cible=$2 secondes=$3
  local empreinte="$arbre/empreintes/$cible" actuelle
  actuelle=$(cat "$arbre/tests/fuzz/fuzz_$cible" "$arbre"/src/AdminServeurOrq/*.so | sha256sum | cut -d' ' -f1)
  if [ -f "$empreinte" ] && [ "$(cat "$empreinte")" = "$actuelle" ]; then
    ORQ_FUZZ_OPTIONS=-runs=0 lancer "$arbre" "$cible" 0
    echo "$cible : programme inchangé, graines seules"
    return
  fi
  rm -f "$empreinte"
  lancer "$arbre" "$cible" "$secondes"
  mkdir -p "$arbre/empreintes"
  echo "$actuelle" >"$empreinte"
}

case "${1:-tout}" in
  construire) construire "$2" ;;
  lancer) lancer "$2" "$3" "${4:-$duree}" ;;
  court) court "$2" "$3" "$4" ;;
  tout)
    arbre="$racine/build/fuzz"
    construire "$arbre"
    while read -r cible; do lancer "$arbre" "$cible" </dev/null; done <"$arbre/tests/fuzz/cibles.txt"
    ;;
  *)
    echo "usage : $0 [construire <arbre> | lancer <arbre> <cible> [secondes] | court <arbre> <cible> <secondes>]" >&2
    exit 2
    ;;
esac
