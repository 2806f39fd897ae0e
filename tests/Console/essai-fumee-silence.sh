#!/bin/sh
# The console against a server that stops answering, as a user sees it. Logged in on the Orq test server (with its
# base), the user watches its connected users' page; the server is then stopped (SIGSTOP) and a page is asked of it
# at once: within 25 s the banner says "Serveur ne répond pas" and the wait window offers, beside its interruption,
# "Abandonner la connexion", which shows that the window still answers. Resumed (SIGCONT), the server gives its
# banner back its state ("Serveur arrêté") and its base, without asking the login again. The texts are read as a
# screen reader reads them; the user's typing and clicks go through xdotool.
#
#   essai-fumee-silence.sh CONSOLE ARRET LECTURE SERVEUR SCENARIO BASE
#
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus (the test is
# skipped).
console=$1
arret=$2
lecture=$3
serveur=$4
scenario=$5
base=$6
racine=$(cd "$(dirname "$0")/../.." && pwd)
export ASAN_OPTIONS="${ASAN_OPTIONS:-} strict_string_checks=0"
export LSAN_OPTIONS="${LSAN_OPTIONS:-} suppressions=$racine/scripts/fuites-bibliotheques.supp"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
dossier=$(mktemp -d)
# A runtime and configuration folder of its own: a console of another test on this machine does not count as a
# running copy, nor shares its settings.
mkdir -m 700 "$dossier/execution"
export XDG_RUNTIME_DIR="$dossier/execution" XDG_CONFIG_HOME="$dossier/config"
pid_serveur=
pid_console=

finir() {
  [ -n "$pid_serveur" ] && kill -CONT "$pid_serveur" 2>/dev/null
  [ -n "$pid_console" ] && kill "$pid_console" 2>/dev/null
  [ -n "$pid_serveur" ] && kill "$pid_serveur" 2>/dev/null
  rm -rf "$dossier"
  exit "$1"
}

echec() {
  echo "ÉCHEC : $1"
  finir 1
}
. "$racine/tests/Console/fumee-saisie.sh"

# Waits until the window shows that text, at most that many milliseconds (40 s by default: the accessibility bus is
# slow under load).
attendre_texte() {
  "$lecture" "$1" "${2:-40000}"
  case $? in
    0) ;;
    2) echo "pas de bus d'accessibilité : essai ignoré"; finir 77 ;;
    *) echec "« $1 » n'est pas affiché" ;;
  esac
}

"$serveur" --tcp 0 --scenario "$scenario" >"$dossier/serveur.txt" &
pid_serveur=$!
essais=0
until grep -q '^port ' "$dossier/serveur.txt"; do
  essais=$((essais + 1))
  [ "$essais" -ge 100 ] && echec "le serveur n'écoute pas"
  sleep 0.2
done
port=$(sed -n 's/^port //p' "$dossier/serveur.txt")
"$console" -AdminDistance -AdresseServeur 127.0.0.1 -PortServeur "$port" &
pid_console=$!
attendre_texte "Serveur arrêté"

# The login the server asks for: its default user.
attendre_texte "Identification"
dialogue=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid_console" --name '^Identification$' 2>/dev/null |
  head -n 1)
[ -n "$dialogue" ] || echec "pas de dialogue de connexion"
xdotool windowfocus --sync "$dialogue"
saisir admin
champ_suivant admin
saisir admin
xdotool key Return
attendre_texte "$base"
attendre_texte "Liste des utilisateurs connectés"
fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' | head -n 1)
[ -n "$fenetre" ] || echec "pas de fenêtre principale"

# The login windows known before (a window kept after use counts for none).
avant=$(xdotool search --onlyvisible --pid "$pid_console" --name '^Identification$' 2>/dev/null | sort | tr '\n' ' ')

# The server stops answering while its pages refresh; the backups page, asked at once, waits for it.
kill -STOP "$pid_serveur"
xdotool mousemove --window "$fenetre" 126 211 click 1
attendre_texte "Serveur ne répond pas" 25000
attendre_texte "Abandonner la connexion"

# Back: the state returns by itself, with the same session.
kill -CONT "$pid_serveur"
attendre_texte "Serveur arrêté"
attendre_texte "$base"
sleep 2
apres=$(xdotool search --onlyvisible --pid "$pid_console" --name '^Identification$' 2>/dev/null | sort | tr '\n' ' ')
[ "$apres" = "$avant" ] || echec "le login est redemandé"

essais=0
until "$arret" "$console" >/dev/null; do
  essais=$((essais + 1))
  [ "$essais" -ge 20 ] && echec "demande d'arrêt non reçue"
  sleep 0.5
done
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
