#!/bin/sh
# The console beside the substitute update service, as a user sees it: the console administers a remote server, so it
# connects to the local update service on its pipe; the service reads the console's description (component
# "adminserveur", country "FR"), then asks whether the console may stop for an update. The console shows its question
# with the seconds left before it accepts by itself; the user presses Return, which accepts at once; the console
# answers that the service may start it again, and ends.
#
#   essai-fumee-service-maj.sh CONSOLE LECTURE CAPTURE SERVEUR SERVICE SCENARIO SCRIPT
#
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus (the test is
# skipped). The screen with the question is kept in ORQ_CAPTURES_FUMEE when that names a folder.
console=$1
lecture=$2
capture=$3
serveur=$4
service=$5
scenario=$6
script=$7
racine=$(cd "$(dirname "$0")/../.." && pwd)
export ASAN_OPTIONS="${ASAN_OPTIONS:-} strict_string_checks=0"
export LSAN_OPTIONS="${LSAN_OPTIONS:-} suppressions=$racine/scripts/fuites-bibliotheques.supp"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
dossier=$(mktemp -d)
# A runtime folder of its own: a console of another test on this machine does not count as a running copy.
mkdir -m 700 "$dossier/execution"
export XDG_RUNTIME_DIR="$dossier/execution" XDG_CONFIG_HOME="$dossier/config" ORQ_RACINE_MACHINE="$dossier/machine"
# The substitute runs as this user, on a pipe of this test's own.
export ORQ_TUBE_SERVICE_MAJ='\\.\pipe\OrqFumeeServiceMaj'"$$" ORQ_UTILISATEUR_SERVICE_MAJ="$(id -u)"
pid_serveur=
pid_service=
pid_console=

finir() {
  [ -n "$pid_console" ] && kill "$pid_console" 2>/dev/null
  [ -n "$pid_serveur" ] && kill "$pid_serveur" 2>/dev/null
  [ -n "$pid_service" ] && kill "$pid_service" 2>/dev/null
  if [ -n "${ORQ_CAPTURES_FUMEE:-}" ]; then
    mkdir -p "$ORQ_CAPTURES_FUMEE" && cp "$dossier"/*.png "$ORQ_CAPTURES_FUMEE"/ 2>/dev/null
  fi
  rm -rf "$dossier"
  exit "$1"
}

echec() {
  echo "ÉCHEC : $1"
  [ -f "$dossier/service.txt" ] && cat "$dossier/service.txt"
  finir 1
}

attendre_texte() {
  "$lecture" "$1" 40000
  case $? in
    0) ;;
    2) echo "pas de bus d'accessibilité : essai ignoré"; finir 77 ;;
    *) echec "« $1 » n'est pas affiché" ;;
  esac
}

# Waits until the service's output has that line (40 s at most).
attendre_appel() {
  essais=0
  until grep -q "^appel $1" "$dossier/service.txt"; do
    essais=$((essais + 1))
    [ "$essais" -ge 200 ] && echec "le service n'a pas reçu « $1 »"
    sleep 0.2
  done
}

: >"$dossier/serveur.txt"
"$serveur" --tcp 0 --scenario "$scenario" >"$dossier/serveur.txt" &
pid_serveur=$!
: >"$dossier/service.txt"
"$service" --tube "$ORQ_TUBE_SERVICE_MAJ" --script "$script" >"$dossier/service.txt" &
pid_service=$!
essais=0
until grep -q '^port ' "$dossier/serveur.txt" && grep -q '^pret' "$dossier/service.txt"; do
  essais=$((essais + 1))
  [ "$essais" -ge 100 ] && echec "le serveur ou le service n'écoute pas"
  sleep 0.2
done
port=$(sed -n 's/^port //p' "$dossier/serveur.txt")

"$console" -AdminDistance -AdresseServeur 127.0.0.1 -PortServeur "$port" &
pid_console=$!
attendre_appel "GetInfoMaj adminserveur FR"
attendre_appel "PretAServir"
# The question's buttons (its message is a rich text): the question must wait for the user.
attendre_texte "Annuler"
debut=$(date +%s)
grep -q "^appel ArretPossiblePourMaj" "$dossier/service.txt" && echec "la question a reçu une réponse sans l'utilisateur"
"$capture" "$dossier/question-arret-pour-maj.png"
case $? in
  0) ;;
  3) echec "une image manquante (carré rouge) est affichée" ;;
  *) echec "pas de capture de l'écran" ;;
esac
# On a loaded machine reading every name of the screen can outlast the countdown: it gets 8 s, and the names it read
# by then are checked.
timeout 8 "$lecture" --tout >"$dossier/noms.txt" 2>/dev/null
guid=$(grep -E '[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}' "$dossier/noms.txt" | head -n 1)
[ -z "$guid" ] || echec "un GUID est affiché : $guid"
# The question says how long it waits before accepting by itself.
grep -q '^Validation automatique dans [0-9]* s$' "$dossier/noms.txt" || echec "la question ne dit pas le délai restant"
question=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid_console" --name 'Confirmation' 2>/dev/null | tail -n 1)
[ -n "$question" ] && xdotool windowfocus --sync "$question" 2>/dev/null
# OK is the question's default button.
xdotool key Return
attendre_appel "ArretPossiblePourMaj 1"
# The key, not the countdown, answered: the countdown would have taken its 20 s.
[ $(($(date +%s) - debut)) -lt 20 ] || echec "la touche Entrée n'a pas atteint la question : le délai a répondu"
attendre_appel "ArretPourMaj 1"
attente=0
while kill -0 "$pid_console" 2>/dev/null; do
  attente=$((attente + 1))
  [ "$attente" -ge 40 ] && echec "la console ne s'arrête pas en 20 s"
  sleep 0.5
done
wait "$pid_console"
code=$?
pid_console=
echo "code de sortie : $code"
[ "$code" -eq 0 ] || finir 1
finir 0
