#!/bin/sh
# Starts the console, waits for its window (20 s at most), posts the stop request and expects the exit code 0.
# Run under xvfb-run; arguments: the console, the stop-request sender, then the console's own arguments. A second
# copy of the same session and mode, started meanwhile, must end at once with the code 0 and without a window.
console=$1
arret=$2
shift 2
# The system's X keyboard library trips AddressSanitizer's strict string checks as the platform starts (see
# scripts/lancer-xcb.sh); the desktop bus library's buffer kept until exit is a known leak.
racine=$(cd "$(dirname "$0")/../.." && pwd)
export ASAN_OPTIONS="${ASAN_OPTIONS:-} strict_string_checks=0"
export LSAN_OPTIONS="${LSAN_OPTIONS:-} suppressions=$racine/scripts/fuites-bibliotheques.supp"
# A runtime, configuration and machine folder of its own: the stop request reaches every copy of the console of one
# runtime folder, and the console of the other smoke chain runs meanwhile.
dossier=$(mktemp -d)
mkdir -m 700 "$dossier/execution"
export XDG_RUNTIME_DIR="$dossier/execution" XDG_CONFIG_HOME="$dossier/config" ORQ_RACINE_MACHINE="$dossier/machine"
trap 'rm -rf "$dossier"' EXIT
"$console" "$@" &
pid=$!
if ! timeout 20 xdotool search --sync --pid "$pid" >/dev/null; then
  echo "ÉCHEC : aucune fenêtre en 20 s"
  kill "$pid" 2>/dev/null
  exit 1
fi
if ! timeout 20 "$console" "$@"; then
  echo "ÉCHEC : la seconde copie ne s'est pas arrêtée d'elle-même"
  kill "$pid"
  exit 1
fi
kill -0 "$pid" 2>/dev/null || { echo "ÉCHEC : la première copie s'est arrêtée"; exit 1; }
# The window exists: the receiver of the stop request was opened before it.
essais=0
until "$arret" "$console" >/dev/null; do
  essais=$((essais + 1))
  [ "$essais" -ge 20 ] && { echo "ÉCHEC : demande d'arrêt non reçue"; kill "$pid"; exit 1; }
  sleep 0.5
done
attente=0
while kill -0 "$pid" 2>/dev/null; do
  attente=$((attente + 1))
  [ "$attente" -ge 40 ] && { echo "ÉCHEC : la console ne s'arrête pas"; kill "$pid"; break; }
  sleep 0.5
done
wait "$pid"
code=$?
echo "code de sortie : $code"
[ "$code" -eq 0 ]
