#!/bin/sh
# Every page of a server that the README's example scenario fills, walked as a user walks them under a real window
# system: the user logs in, then opens each page of the list in turn. Each page must show a value of the scenario
# (never an empty page), and no page may show a fallback picture (a plain red square), a raw GUID or a text of the
# system in English. The texts are read as a screen reader reads them; the screen is taken as a picture after each
# page (kept in ORQ_CAPTURES_FUMEE when that names a folder).
#
#   essai-fumee-pages.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO
#
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus (the test is
# skipped).
console=$1
arret=$2
lecture=$3
capture=$4
serveur=$5
scenario=$6
racine=$(cd "$(dirname "$0")/../.." && pwd)
export ASAN_OPTIONS="${ASAN_OPTIONS:-} strict_string_checks=0"
export LSAN_OPTIONS="${LSAN_OPTIONS:-} suppressions=$racine/scripts/fuites-bibliotheques.supp"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
dossier=$(mktemp -d)
# A runtime folder of its own: a console of another test on this machine does not count as a running copy.
mkdir -m 700 "$dossier/execution"
export XDG_RUNTIME_DIR="$dossier/execution" XDG_CONFIG_HOME="$dossier/config"
pid_serveur=
pid_console=

finir() {
  [ -n "$pid_console" ] && kill "$pid_console" 2>/dev/null
  [ -n "$pid_serveur" ] && kill "$pid_serveur" 2>/dev/null
  if [ -n "${ORQ_CAPTURES_FUMEE:-}" ]; then
    mkdir -p "$ORQ_CAPTURES_FUMEE" && cp "$dossier"/*.png "$ORQ_CAPTURES_FUMEE"/ 2>/dev/null
  fi
  rm -rf "$dossier"
  exit "$1"
}

echec() {
  echo "ÉCHEC : $1"
  finir 1
}

# Waits until the window shows that text (40 s at most: the accessibility bus is slow under load).
attendre_texte() {
  "$lecture" "$1" 40000
  case $? in
    0) ;;
    2) echo "pas de bus d'accessibilité : essai ignoré"; finir 77 ;;
    *) echec "${2:-« $1 » n'est pas affiché}" ;;
  esac
}

# What a user must never read: a GUID, or an error of the system in English.
verifier_textes() {
  "$lecture" --tout >"$dossier/noms.txt"
  guid=$(grep -E '\{?[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}' "$dossier/noms.txt" | head -n 1)
  [ -z "$guid" ] || echec "$1 : un GUID est affiché : $guid"
  anglais=$(grep -iE 'Connection refused|Connection reset|timed out|No such file|Permission denied|Broken pipe|No route to host|Network is unreachable|Operation canceled|Bad file descriptor|Invalid argument|Success$|Unknown error' \
    "$dossier/noms.txt" | head -n 1)
  [ -z "$anglais" ] || echec "$1 : un texte du système en anglais est affiché : $anglais"
}

# The screen as a picture; a plain red square is a picture that does not exist.
capturer() {
  "$capture" "$dossier/$1.png"
  case $? in
    0) ;;
    3) echec "$2 : une image manquante (carré rouge) est affichée" ;;
    *) echec "$2 : pas de capture de l'écran" ;;
  esac
}

: >"$dossier/serveur.txt"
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

# The login the server asks for: its default user.
attendre_texte "Identification" "pas de dialogue de connexion"
dialogue=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid_console" --name '^Identification$' 2>/dev/null |
  head -n 1)
[ -n "$dialogue" ] || echec "pas de dialogue de connexion"
xdotool windowfocus --sync "$dialogue"
xdotool type --delay 20 admin
xdotool key Tab
xdotool type --delay 20 admin
xdotool key Return
# The banner names the scenario's base once the session is open.
attendre_texte "/srv/orq/Bases/College.orq" "la session n'a pas été ouverte"

# Each page of the list, by its name, and a value of the scenario that it must show. The pages of the delegation
# of the authentication and of the updates are walked without a value to show. The security page shows its level
# once the server's security service has answered (until then it says that it has read nothing).
# The list of pages draws its entries itself (a screen reader does not see them): each entry is clicked at its place
# in the window at its design size, one every 45 pixels from the first, and the page's value says that the right
# page came.
fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' | head -n 1)
[ -n "$fenetre" ] || echec "pas de fenêtre principale"
numero=0
while IFS='|' read -r page attendu; do
  [ -n "$page" ] || continue
  # shellcheck disable=SC2086
  position=$("$lecture" --position "$page") && xdotool mousemove $position click 1 ||
    xdotool mousemove --window "$fenetre" 100 $((166 + 45 * numero)) click 1
  numero=$((numero + 1))
  [ -n "$attendu" ] && attendre_texte "$attendu" "la page « $page » ne montre pas « $attendu »"
  # The page has drawn itself.
  sleep 1
  capturer "page-$numero" "$page"
  verifier_textes "$page"
done <<'PAGES'
Utilisateurs connectés|Liste des utilisateurs connectés
Sauvegardes et archives|(soit 2 sauvegardes)
Paramètres de publication|49300
Déléguer l'authentification|
Paramètres de sécurité|Niveau moyen
Paramètres d'envoi des e-mails|smtp.lycee.fr:587
Mise à jour automatique|
Journal des opérations|Envoyer automatiquement les rapports d'erreurs du service à Talmeo
PAGES

essais=0
until "$arret" "$console" >/dev/null; do
  essais=$((essais + 1))
  [ "$essais" -ge 20 ] && echec "demande d'arrêt non reçue"
  sleep 0.5
done
attente=0
while kill -0 "$pid_console" 2>/dev/null; do
  attente=$((attente + 1))
  [ "$attente" -ge 20 ] && echec "la console ne s'arrête pas en 10 s"
  sleep 0.5
done
wait "$pid_console"
code=$?
pid_console=
echo "code de sortie : $code"
[ "$code" -eq 0 ] || finir 1
finir 0
