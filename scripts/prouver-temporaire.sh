#!/usr/bin/env bash
# Proves the check of the run's own temporary folder (scripts/temporaire-essais.sh) as a fresh machine sees it: in a
# mount namespace whose /tmp is an empty folder, and a network namespace of its own (the X servers' and the buses'
# abstract sockets then meet no other run's), the tests that FILTRE selects pass the check while another process
# writes into /tmp; a file that a test leaves in the run's folder fails it, by name.
#
#   scripts/prouver-temporaire.sh [--clone] [ARBRE [FILTRE [CIBLES]]]        (as root)
#
# ARBRE: a build tree of the clone (build by default), FILTRE: a CTest pattern (-R; by default the Java comparison,
# two smoke tests under Xvfb, one with its own bus and peers, and the run of one process per test). With --clone, a
# fresh clone of this commit is made in the private /tmp and built first, CIBLES only (the programs of the default
# FILTRE by default), with the test command's options. With ARBRE "commande", the README's whole test command
# (scripts/tester.sh) runs in that fresh clone instead (the namespace reaches no registry: the packages must be there).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
if [ "${ORQ_PREUVE_DEDANS:-}" != 1 ]; then
  [ "$(id -u)" -eq 0 ] || { echo "ÉCHEC : à lancer en root (unshare, mount)" >&2; exit 1; }
  exec env ORQ_PREUVE_DEDANS=1 unshare -m -n "$0" "$@"
fi
clone=
if [ "${1:-}" = --clone ]; then
  clone=1
  shift
fi
arbre=${1:-build}
filtre=${2:-'^(TimSort\.|Fumee\.ConsoleLocale$|Fumee\.ConsoleAssistanceJournal$|ProcessusParTest\.)'}
cibles=${3:-AdminServeurOrq DemandeArretEssai TestsObjets EssaiProcessusParTest LectureEcranEssai CaptureEcranEssai
  serveur-orq-essai}
mount --make-rprivate /
vide=$(mktemp -d /var/tmp/tmp-vide.XXXXXX)
mount --bind "$vide" /tmp
chmod 1777 /tmp
ip link set lo up
unset TMPDIR XDG_RUNTIME_DIR
echo "/tmp au départ : $(ls -A /tmp | wc -l) entrée(s)"

# Another program of the machine writes into /tmp meanwhile, files and folders, and leaves them there.
(
  i=0
  while :; do
    i=$((i + 1))
    : >"/tmp/autre-programme-$i"
    mkdir -p "/tmp/autre-dossier-$((i % 7))"
    sleep 0.3
  done
) &
ecrivain=$!
trap 'kill $ecrivain 2>/dev/null; umount /tmp; rm -rf "$vide"' EXIT

source=$racine
if [ -n "$clone" ] || [ "$arbre" = commande ]; then
  git clone -q "$racine" /tmp/clone
  source=/tmp/clone
  # The namespace reaches no registry: the npm peers come from this tree's folder when it has them.
  [ -d "$racine/build/npm/node_modules" ] && mkdir -p "$source/build" && cp -a "$racine/build/npm" "$source/build/npm"
  if [ "$arbre" = commande ]; then
    (cd "$source" && ./scripts/tester.sh) || { echo "ÉCHEC : la commande de test échoue"; exit 1; }
    echo "RÉUSSITE : la commande de test passe, /tmp vide au départ et écrit par un autre programme"
    exit 0
  fi
  export CCACHE_BASEDIR=$source CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  cmake -S "$source" -B "$source/$arbre" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORQ_TESTS=ON \
    -DORQ_BANCS_VERIFICATION=ON -DORQ_DEBOGAGE_LIGNES=ON -DORQ_OPTIMISATION=-Og >/dev/null
  # shellcheck disable=SC2086
  cmake --build "$source/$arbre" -j "${ORQ_TACHES:-4}" --target $cibles >/dev/null
fi

# The tests, as the test command runs them, then its check: it passes.
statut=0
(
  source "$source/scripts/temporaire-essais.sh"
  temporaire_ouvrir
  ctest --test-dir "$source/$arbre" -R "$filtre" --output-on-failure --timeout 600 >"$vide.ctest.txt" 2>&1 ||
    { cat "$vide.ctest.txt"; echo "ÉCHEC : des tests échouent"; exit 1; }
  grep -E 'Test +#|tests passed' "$vide.ctest.txt"
  temporaire_verifier
) || statut=1
rm -f "$vide.ctest.txt"
[ "$statut" -eq 0 ] || { echo "ÉCHEC : la vérification échoue sur une machine au /tmp vide"; exit 1; }
echo "/tmp à la fin : $(ls -A /tmp | grep -c '^autre-') entrée(s) de l'autre programme, et :" \
  "$(ls -A /tmp | grep -v '^autre-' | LC_ALL=C sort | tr '\n' ' ')"
echo "RÉUSSITE : les tests passent la vérification, /tmp vide au départ et écrit par un autre programme"

# A test that leaves a file in the run's folder (the test of the run of one process per test that leaves one, run
# without its own folder): the check fails and names it.
laisse=$(
  source "$source/scripts/temporaire-essais.sh"
  temporaire_ouvrir
  "$source/$arbre/tests/support/EssaiProcessusParTest" --gtest_filter=EssaiTemporaire.LaisseUnFichier >/dev/null 2>&1 || true
  temporaire_verifier
) && { echo "ÉCHEC : un fichier laissé par un test passe la vérification"; exit 1; }
echo "$laisse"
echo "$laisse" | grep -qx 'laisse.txt' || { echo "ÉCHEC : la vérification ne nomme pas le fichier laissé"; exit 1; }
echo "RÉUSSITE : un fichier laissé par un test dans le dossier du passage fait échouer la vérification"
